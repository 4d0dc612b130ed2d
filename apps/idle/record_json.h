#pragma once
// A line of the client's record as `idle call --show` prints it (RecordLine), as a JSON object
// of the same fields: {"time": 0.3, "kind": "window-opened", "class": "AOL Child", "text":
// "Send Instant Message"}, each NAME="VALUE" of the line a key of its own, in the line's order.

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace idle {

nlohmann::ordered_json RecordLineJson(std::string_view line);

}  // namespace idle
