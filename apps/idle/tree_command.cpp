#include "idle/apps/idle/tree_command.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "idle/apps/idle/client_backend.h"
#include "idle/apps/idle/command_options.h"
#include "idle/apps/idle/command_output.h"
#include "idle/apps/idle/outcome.h"
#include "idle/apps/idle/step_watch.h"
#ifndef _WIN32
#include "idle/apps/idle/shell_link.h"
#endif
#include "idle/apps/operations/quoted.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

const char* CheckWord(LRESULT check) {
  switch (check) {
    case BST_UNCHECKED:
      return "unchecked";
    case BST_CHECKED:
      return "checked";
    case BST_INDETERMINATE:
      return "indeterminate";
    default:
      // Another state still gets a word, so the line shows that the control has a check state at
      // all.
      return "check?";
  }
}

// Gives ten characters for a 32-bit handle, such as 0x00000010, which fit the buffer with their
// terminating zero.
std::string Handle(Hwnd hwnd) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", hwnd);
  return text;
}

void AppendNode(const WindowNode& node, int depth, std::string& out) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out += indent + Handle(node.hwnd) + " " + Quoted(node.class_name) + " " + Quoted(node.caption) +
         " pid " + std::to_string(node.process_id);
  if (!node.visible) out += " hidden";
  // A text that is present but empty prints as text "", unlike a control that has no text to show.
  if (node.text) out += " text " + Quoted(*node.text);
  if (node.check) out += std::string(" ") + CheckWord(*node.check);
  if (node.items) out += " items " + std::to_string(node.items->size());
  out += '\n';
  if (node.items) {
    // Items stand four spaces in from their window, children two: at depth 2 the window has 4
    // spaces, its items 8 and its children 6.
    for (const std::string& item : *node.items) out += indent + "    " + Quoted(item) + '\n';
  }
  for (const WindowNode& child : node.children) AppendNode(child, depth + 1, out);
}

nlohmann::ordered_json NodeJson(const WindowNode& node) {
  nlohmann::ordered_json json = {{"handle", Handle(node.hwnd)},
                                 {"class", node.class_name},
                                 {"caption", node.caption},
                                 {"pid", node.process_id},
                                 {"visible", node.visible}};
  if (node.text) json["text"] = *node.text;
  if (node.check) json["check"] = CheckWord(*node.check);
  if (node.items) json["items"] = *node.items;
  if (!node.children.empty()) json["children"] = TreeJson(node.children);
  return json;
}

}  // namespace

std::string TreeText(const std::vector<WindowNode>& windows) {
  std::string out;
  for (const WindowNode& window : windows) AppendNode(window, 0, out);
  return out;
}

nlohmann::ordered_json TreeJson(const std::vector<WindowNode>& windows) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const WindowNode& window : windows) list.push_back(NodeJson(window));
  return list;
}

std::string_view TreeUsage() {
  return "usage: idle tree [--scenario FILE | --own-client] [--all]\n"
         "  The client's windows, one a line, indented by depth: handle, class, caption,\n"
         "  process, control text, list items, check state. --all: every top-level window,\n"
         "  not only the client's. --scenario FILE: the substitute client of a scenario file\n"
         "  (default: the Lobby; on Windows, the client that runs; on Linux, while the panel\n"
         "  program runs, the client it shows, unless --own-client).\n";
}

int RunTree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static constexpr OptionSpec kSpecs[] = {
      {"--scenario", "FILE"}, {"--own-client", ""}, {"--all", ""}};
  std::string error;
  const auto options = ReadCommandOptions("tree", args, kSpecs, &error);
  if (!options) {
    err << "idle: " << error << "\n";
    return 2;
  }
  if (options->help)
    return WriteOutput(out, err, std::string(TreeUsage()) + "\n" + std::string(OutcomeUsage()));
  if (!options->operands.empty()) {
    err << "idle: tree takes --scenario FILE, --own-client and --all, not "
        << Quoted(options->operands[0]) << "\n";
    return 2;
  }
  const bool all = options->Has("--all");
  std::optional<Scenario> scenario;
  if (const auto file = options->Value("--scenario")) {
    scenario = LoadScenarioFile(*file, &error);
    if (!scenario) {
      err << "idle: " << error << "\n";
      return 2;
    }
  }
#ifndef _WIN32
  if (!scenario && !options->Has("--own-client")) {
    std::vector<std::string> words{"tree"};
    if (all) words.push_back("--all");
    if (std::optional<LinkedStep> step = StepOnShownClient(words)) {
      // As below: without a client, the way to the windows there are.
      if (step->outcome == OutcomeName(Outcome::kNoClient) && step->err.ends_with('\n')) {
        step->err.pop_back();
        step->err += "; idle tree --all shows every window\n";
      }
      return WriteLinkedStep(*step, out, err);
    }
  }
#endif
  return RunAgainstClient(scenario, [&] {
    if (!all && ClientProcessId() == 0) {
      err << "idle: tree: no client: " << NoClientOutcome().message
          << "; idle tree --all shows every window\n";
      return ExitStatus(Outcome::kNoClient);
    }
    return WriteOutput(out, err, TreeText(ReadTopLevelWindows(all)));
  });
}

}  // namespace idle
