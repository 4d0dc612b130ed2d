#include "idle/testing/real_system.h"

#include "idle/platform/posix/posix_system.h"

namespace idle {

RealSystem::RealSystem()
    : system_(std::make_unique<posix::PosixSystem>()), installed_(system_.get()) {}

RealSystem::~RealSystem() = default;

bool RealSystem::WaitUntilQuiet(double limit_seconds) {
  return system_->WaitUntilQuiet(limit_seconds);
}

void RealSystem::CloseAudio() { system_->CloseAudio(); }

}  // namespace idle
