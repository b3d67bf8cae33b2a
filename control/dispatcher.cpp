#include "control/dispatcher.h"

#include <cassert>

#include "control/dispatcher_families.h"

namespace vfd {

Dispatcher::Dispatcher(LinkPort& linkPort, Sleeper& sleeper, DispatcherView& view,
                       const MessageCatalogue& catalogue)
    : deviceLink(linkPort, sleeper), serialPort(deviceLink), view_(view), catalogue_(catalogue) {
  updateEnded.Set();  // no update runs yet
  if (lineMemory) deviceLink.lineMemory = &*lineMemory;
  for (const Family family : Families()) {
    for (const FunctionEntry& entry : family()) {
      assert(functions_[entry.code] == nullptr && "a code served by two families");
      functions_[entry.code] = entry.run;
    }
  }
}

void Dispatcher::FuncControl(int code) {
  if (firmwareUpdate) return;  // a running update has the line (and busy) until its end
  view_.ProcessPendingEvents();
  view_.HideFontSelection();
  if (code < 0 || code >= kFuncCodeCount) return;
  if (const DispatcherFunction run = functions_[code]) run(*this);
}

int Dispatcher::ErrControl(int code, const std::string& detail) {
  view_.HideGlyphEditor();
  view_.ShowProgressWindow(false);
  if (code == NOT_CONNECT) view_.HideLinkIndicator();
  const CatalogueEntry& entry = catalogue_.Entry(code);
  const std::string text = detail.empty() ? entry.text : entry.text + "\n" + detail;
  if (ReportsFailure(code)) failures_.push_back({code, text});
  return view_.ShowBox(text, entry.title, entry.type);
}

std::optional<std::string> Dispatcher::ImportFile(const std::string& filter) {
  if (automationMode) return commandFileName;
  return view_.AskFile(false, filter, std::string());
}

void Dispatcher::ShowFailure(const std::string& text, const std::string& title, int code) {
  failures_.push_back({code, text});
  view_.ShowBox(text, title, kBoxOk);
}

}  // namespace vfd
