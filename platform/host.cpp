#include "platform/host.h"

namespace idle {
namespace {

Host*& Installed() {
  static Host* installed = nullptr;
  return installed;
}

}  // namespace

Host* InstalledHost() { return Installed(); }

ScopedHost::ScopedHost(Host* host) : previous_(Installed()) { Installed() = host; }
ScopedHost::~ScopedHost() { Installed() = previous_; }

}  // namespace idle
