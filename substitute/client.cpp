#include "substitute/client.h"

#include <utility>

namespace idle {

SubstituteClient::SubstituteClient(Host& host, ClientSettings settings)
    : core_(host, std::move(settings)) {}

// The families still live while the core closes: their windows hear WM_DESTROY.
SubstituteClient::~SubstituteClient() { core_.Close(); }

}  // namespace idle
