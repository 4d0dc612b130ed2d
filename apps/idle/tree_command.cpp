#include "apps/idle/tree_command.h"

#include <cstdio>
#include <optional>
#include <ostream>

#include "apps/idle/client_backend.h"
#include "apps/idle/command_output.h"
#ifndef _WIN32
#include "apps/idle/shell_link.h"
#endif
#include "apps/operations/quoted.h"
#include "substitute/scenario_file.h"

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
      return "check?";
  }
}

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
  if (node.text) out += " text " + Quoted(*node.text);
  if (node.check) out += std::string(" ") + CheckWord(*node.check);
  if (node.items) out += " items " + std::to_string(node.items->size());
  out += '\n';
  if (node.items) {
    for (const std::string& item : *node.items) out += indent + "    " + Quoted(item) + '\n';
  }
  for (const WindowNode& child : node.children) AppendNode(child, depth + 1, out);
}

}  // namespace

std::string TreeText(const std::vector<WindowNode>& windows) {
  std::string out;
  for (const WindowNode& window : windows) AppendNode(window, 0, out);
  return out;
}

int RunTree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool all = false;
  bool own_client = false;
  std::optional<Scenario> scenario;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--all") {
      all = true;
    } else if (args[i] == "--own-client") {
      own_client = true;
    } else if (args[i] == "--scenario" && i + 1 < args.size()) {
      std::string error;
      scenario = LoadScenarioFile(args[++i], &error);
      if (!scenario) {
        err << "idle: " << error << "\n";
        return 2;
      }
    } else if (args[i] == "--scenario") {
      err << "idle: tree: --scenario needs a FILE\n";
      return 2;
    } else {
      err << "idle: tree takes --scenario FILE, --own-client and --all, not " << Quoted(args[i])
          << "\n";
      return 2;
    }
  }
#ifndef _WIN32
  if (!scenario && !own_client) {
    std::vector<std::string> words{"tree"};
    if (all) words.push_back("--all");
    if (const std::optional<LinkedStep> step = StepOnShownClient(words)) {
      return WriteLinkedStep(*step, out, err);
    }
  }
#endif
  return RunAgainstClient(scenario, [&] {
    if (!all && ClientProcessId() == 0) {
      err << "idle: no client is running (no window of class \"AOL Frame25\"); "
             "idle tree --all shows every window\n";
      return 1;
    }
    return WriteOutput(out, err, TreeText(ReadTopLevelWindows(all)));
  });
}

}  // namespace idle
