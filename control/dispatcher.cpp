/*
 * Builds the session state and a table from function code to function, then routes button codes,
 * busy tracking, the update thread's notifications and failure boxes through the attached view.
 * The constructor fills the table once from every family; busy is shared with a running firmware
 * update, which holds it until the update's end.
 */
#include "control/dispatcher.h"

#include <cassert>

#include "control/dispatcher_families.h"

namespace vfd {

DispatcherState::DispatcherState(LinkPort& linkPort, Sleeper& sleeper, const ChoiceLists& lists)
    : lists(lists), deviceLink(linkPort, sleeper), serialPort(deviceLink), pages(deviceConfig, lists) {
  // lineMemory is declared before deviceLink, so it exists here; the link gets a pointer only when
  // one was made.
  if (lineMemory) deviceLink.lineMemory = &*lineMemory;
}

DispatcherState& StateOf(Dispatcher& d) { return d.state_; }

// With detail COM3, text Not found becomes two lines, Not found then COM3; an empty detail returns
// the text unchanged.
std::string WithDetail(const std::string& text, const std::string& detail) {
  return detail.empty() ? text : text + "\n" + detail;
}

Dispatcher::Dispatcher(LinkPort& linkPort, Sleeper& sleeper, const MessageCatalogue& catalogue,
                       const ChoiceLists& lists)
    : state_(linkPort, sleeper, lists), catalogue_(catalogue) {
  state_.deviceLink.commandTypes = &commandTypes_;
  for (const Family family : Families()) {
    for (const FunctionEntry& entry : family()) {
      // Under NDEBUG the check vanishes and a later family's entry overwrites the earlier one.
      assert(functions_[entry.code] == nullptr && "a code served by two families");
      functions_[entry.code] = entry.run;
    }
  }
}

Dispatcher::~Dispatcher() { Shutdown(); }

void Dispatcher::Shutdown() {
  state_.notifications.SetWake({});
  state_.firmwareUpdate.reset();
  state_.deviceLink.progress = nullptr;
  state_.deviceLink.Close();
}

void Dispatcher::CommandTypesToPages::RefillCommandTypes(
    const std::array<std::string, 8>& entries) {
  d_.state_.pages.RefillCommandTypes(entries);
  if (d_.view_ != nullptr) d_.view_->ShowPageLists();
}

void Dispatcher::AttachView(DispatcherView& view) { view_ = &view; }

void Dispatcher::FuncControl(int code) {
  if (state_.firmwareUpdate) return;  // a running update has the line (and busy) until its end
  view_->ProcessPendingEvents();
  view_->HideFontSelection();
  // Codes outside the table still handle pending events and hide the font selection first.
  if (code < 0 || code >= kFuncCodeCount) return;
  if (const DispatcherFunction run = functions_[code]) run(*this);
}

bool Dispatcher::BeginAction() {
  if (state_.busy) return false;
  state_.busy = true;
  return true;
}

void Dispatcher::EndAction() {
  // During an update busy stays set; EndOfUpdate clears it.
  if (!state_.firmwareUpdate) state_.busy = false;
}

void Dispatcher::DeliverNotifications() {
  for (const Notification& n : state_.notifications.TakeAll()) FirmwareNotify(*this, n.code, n.fraction);
}

int Dispatcher::ErrControl(int code, const std::string& detail) {
  view_->HideGlyphEditor();
  view_->ShowProgressWindow(false);
  if (code == NOT_CONNECT) view_->HideLinkIndicator();
  const CatalogueEntry& entry = catalogue_.Entry(code);
  const std::string text = WithDetail(entry.text, detail);
  // Only codes ReportsFailure accepts are recorded for FailureShown; the box is shown either way.
  if (ReportsFailure(code)) failures_.push_back({code, text});
  return view_->ShowBox(text, entry.title, entry.type);
}

void Dispatcher::ShowFailure(const std::string& text, const std::string& title, int code) {
  failures_.push_back({code, text});
  view_->ShowBox(text, title, kBoxOk);
}

ReportInputs Dispatcher::ReportValues(const std::string& messageText) const {
  ReportInputs in = state_.pages.ReportTexts(messageText);
  in.versionText = state_.deviceLink.versionText;
  in.currentPort = state_.currentPort;
  return in;
}

}  // namespace vfd
