#pragma once
// What the table of operations is built with: short ways to write an entry of each common
// shape, the results of each kind, and the families of entries, one function each.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "idle/apps/operations/operations.h"

namespace idle::operation_entries {

using K = ParameterKind;
using R = ResultKind;
using A = const Arguments&;

inline Result Done() { return {}; }
inline Result TextOf(std::string text) { return {R::kText, std::move(text)}; }
inline Result NumberOf(std::int64_t number) { return {R::kNumber, {}, number}; }
inline Result TruthOf(bool truth) { return {R::kTruth, {}, truth ? 1 : 0}; }
inline Result WindowOf(Hwnd hwnd) { return {R::kWindow, {}, hwnd}; }
inline Result ItemsOf(const MemoryListControl& list) { return {R::kItems, {}, 0, list.items()}; }

// A list box of the command's own, filled by `fill`.
inline Result FilledList(const std::function<void(ListControl&)>& fill) {
  MemoryListControl list;
  fill(list);
  return ItemsOf(list);
}

// A form of the command's own that keeps every caption it is given, or hands it to the caption
// sink that listens (ScopedCaptionSink).
class CaptionLog : public MemoryForm {
 public:
  CaptionLog() : MemoryForm(0, "idle", 0, 0, 0, 0) {}
  void SetCaption(const std::string& caption) override {
    if (const ScopedCaptionSink::Sink* sink = ScopedCaptionSink::Current()) {
      (*sink)(caption);
    } else {
      captions_.push_back(caption);
    }
    MemoryForm::SetCaption(caption);
  }
  Result TakeResult() { return {R::kCaptions, {}, 0, std::move(captions_)}; }

 private:
  std::vector<std::string> captions_;
};

inline Result CaptionsOf(const std::function<void(Form&)>& run) {
  CaptionLog form;
  run(form);
  return form.TakeResult();
}

// An operation without parameters.
inline Operation Plain(std::string_view name, void (*run)()) {
  return {name, {}, R::kNone, [run](A) {
            run();
            return Done();
          }};
}
// An operation of one text parameter and no result.
inline Operation OnText(std::string_view name, std::string_view parameter,
                        void (*run)(const std::string&), K kind = K::kText) {
  return {name, {{parameter, kind}}, R::kNone, [run](A a) {
            run(a.Text(0));
            return Done();
          }};
}
// An operation of one number parameter and no result.
inline Operation OnNumber(std::string_view name, std::string_view parameter, void (*run)(int)) {
  return {name, {{parameter, K::kNumber}}, R::kNone, [run](A a) {
            run(a.Number(0));
            return Done();
          }};
}
// An operation of one window parameter and no result.
inline Operation OnWindow(std::string_view name, void (*run)(Hwnd)) {
  return {name, {{"hwnd", K::kWindow}}, R::kNone, [run](A a) {
            run(a.Window(0));
            return Done();
          }};
}
inline Operation ReadsWindow(std::string_view name, std::string (*read)(Hwnd)) {
  return {
      name, {{"hwnd", K::kWindow}}, R::kText, [read](A a) { return TextOf(read(a.Window(0))); }};
}
inline Operation FindsWindow(std::string_view name, Hwnd (*find)()) {
  return {name, {}, R::kWindow, [find](A) { return WindowOf(find()); }};
}
inline Operation GivesText(std::string_view name, std::string (*read)()) {
  return {name, {}, R::kText, [read](A) { return TextOf(read()); }};
}
inline Operation Counts(std::string_view name, int (*count)()) {
  return {name, {}, R::kNumber, [count](A) { return NumberOf(count()); }};
}
// A text read by a number: an item's field by its index, a line by its number.
inline Operation ReadsField(std::string_view name, std::string (*read)(int),
                            std::string_view parameter = "index") {
  return {
      name, {{parameter, K::kNumber}}, R::kText, [read](A a) { return TextOf(read(a.Number(0))); }};
}
inline Operation FillsList(std::string_view name, void (*fill)(ListControl&)) {
  return {name, {}, R::kItems, [fill](A) { return FilledList(fill); }};
}
inline Operation OnPath(std::string_view name, void (*run)(const std::string&)) {
  return OnText(name, "path", run, K::kPath);
}
// A text transformation: one text in, one out.
inline Operation Transforms(std::string_view name, std::string (*apply)(std::string_view)) {
  return {name, {{"text", K::kText}}, R::kText, [apply](A a) { return TextOf(apply(a.Text(0))); }};
}

// The entry, or each entry of a family, marked as one that does without the client.
inline Operation WithoutClient(Operation operation) {
  operation.needs_client = false;
  return operation;
}
inline std::vector<Operation> WithoutClient(std::vector<Operation> family) {
  for (Operation& operation : family) operation.needs_client = false;
  return family;
}

// The families, in the table's order.
std::vector<Operation> ClientOperations();
std::vector<Operation> RoomOperations();
std::vector<Operation> MailOperations();
std::vector<Operation> TextOperations();
std::vector<Operation> FileOperations();

}  // namespace idle::operation_entries
