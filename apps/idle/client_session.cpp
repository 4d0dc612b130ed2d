#include "idle/apps/idle/client_session.h"

namespace idle {

ClientSession::ClientSession(const Scenario& scenario) : world_(scenario) {}

}  // namespace idle
