// The entries of the text operations, the decorations among them, and of files, settings and
// sound. None of them touches the client.

#include <string>
#include <utility>

#include "idle/apps/operations/operation_entries.h"
#include "idle/text/decorations.h"
#include "idle/text/text_utils.h"
#include "idle/util/files.h"
#include "idle/util/settings.h"
#include "idle/util/sound.h"

namespace idle::operation_entries {

std::vector<Operation> TextOperations() {
  std::vector<Operation> table = {
      {"ReplaceText",
       {{"text", K::kText}, {"sought", K::kText}, {"replacement", K::kText}},
       R::kText,
       [](A a) { return TextOf(ReplaceText(a.Text(0), a.Text(1), a.Text(2))); }},
      {"ContainsText",
       {{"text", K::kText}, {"sought", K::kText}},
       R::kTruth,
       [](A a) { return TruthOf(ContainsText(a.Text(0), a.Text(1))); }},
      {"SwapText",
       {{"text", K::kText}, {"first", K::kText}, {"second", K::kText}},
       R::kText,
       [](A a) { return TextOf(SwapText(a.Text(0), a.Text(1), a.Text(2))); }},
      {"CountLines",
       {{"text", K::kText}},
       R::kNumber,
       [](A a) { return NumberOf(CountLines(a.Text(0))); }},
      {"GetLine",
       {{"text", K::kText}, {"n", K::kNumber}},
       R::kText,
       [](A a) { return TextOf(GetLine(a.Text(0), a.Number(1))); }},
      Transforms("ReverseText", ReverseText),
      Transforms("DoubleChars", DoubleChars),
      {"GetCharAt",
       {{"text", K::kText}, {"n", K::kNumber}},
       R::kText,
       [](A a) { return TextOf(GetCharAt(a.Text(0), a.Number(1))); }},
      Transforms("GetTextBeforeColon", GetTextBeforeColon),
      Transforms("GetTextAfterTab", GetTextAfterTab),
      {"JoinListItems",
       {{"items", K::kItems}},
       R::kText,
       [](A a) { return TextOf(JoinListItems(MemoryListControl(a.Items(0)))); }},
  };
  // The decorations under the names their one list gives them.
  for (const NamedDecoration& decoration : AllDecorations()) {
    table.push_back(Transforms(decoration.name, decoration.apply));
  }
  return WithoutClient(std::move(table));
}

std::vector<Operation> FileOperations() {
  return WithoutClient({
      {"FileExists",
       {{"path", K::kPath}},
       R::kTruth,
       [](A a) { return TruthOf(FileExists(a.Text(0))); }},
      {"ReadFileAttributes",
       {{"path", K::kPath}},
       R::kNumber,
       [](A a) { return NumberOf(ReadFileAttributes(a.Text(0))); }},
      OnPath("MakeFileReadOnly", MakeFileReadOnly),
      OnPath("ClearFileAttributes", ClearFileAttributes),
      OnPath("HideFile", HideFile),
      {"SaveTextControl",
       {{"text", K::kText}, {"path", K::kPath}},
       R::kNone,
       [](A a) {
         SaveTextControl(MemoryTextControl(a.Text(0)), a.Text(1));
         return Done();
       }},
      {"LoadTextControl",
       {{"path", K::kPath}},
       R::kText,
       [](A a) {
         MemoryTextControl control;
         LoadTextControl(control, a.Text(0));
         return TextOf(control.Text());
       }},
      {"SaveList",
       {{"path", K::kPath}, {"items", K::kItems}},
       R::kNone,
       [](A a) {
         SaveList(a.Text(0), MemoryListControl(a.Items(1)));
         return Done();
       }},
      {"LoadList",
       {{"path", K::kPath}},
       R::kItems,
       [](A a) { return FilledList([&](ListControl& l) { LoadList(a.Text(0), l); }); }},
      {"SaveListPair",
       {{"path", K::kPath}, {"first", K::kItems}, {"second", K::kItems}},
       R::kNone,
       [](A a) {
         SaveListPair(a.Text(0), MemoryListControl(a.Items(1)), MemoryListControl(a.Items(2)));
         return Done();
       }},
      {"LoadListPair",
       {{"path", K::kPath}},
       R::kPairs,
       [](A a) {
         MemoryListControl first, second;
         LoadListPair(a.Text(0), first, second);
         return Result{R::kPairs, {}, 0, first.items(), second.items()};
       }},
      // Settings and sound.
      {"WriteIni",
       {{"section", K::kText}, {"key", K::kText}, {"value", K::kText}, {"file", K::kPath}},
       R::kNone,
       [](A a) {
         WriteIni(a.Text(0), a.Text(1), a.Text(2), a.Text(3));
         return Done();
       }},
      {"ReadIni",
       {{"section", K::kText}, {"key", K::kText}, {"file", K::kPath}},
       R::kText,
       [](A a) { return TextOf(ReadIni(a.Text(0), a.Text(1), a.Text(2))); }},
      OnPath("PlayWave", PlayWave),
      OnPath("PlayMedia", PlayMedia),
      OnPath("StopMedia", StopMedia),
  });
}

}  // namespace idle::operation_entries
