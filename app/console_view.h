// SPDX-License-Identifier: GPL-3.0-or-later
// The dispatcher's view in a run without a screen (--headless): every message box becomes one
// line "[Title] text" and is answered OK (Yes for a question). Results (the verdict, what a
// step did) go to standard output, where --json keeps them for the run's report only;
// failures and warnings go to standard error, with --json as well; file dialogs are cancelled; the window's pages,
// grid and progress window are not there. No GUI toolkit: a till without a screen needs none.
// (The run's exit status follows the codes the dispatcher showed, not titles.)
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/console_progress.h"
#include "control/dispatcher.h"
#include "control/dispatcher_view.h"

namespace vfd {

// Boxes with these titles are problems whatever their code: standard error.
inline constexpr const char* kWarningTitle = "Warning";
inline constexpr const char* kErrorTitle = "Error";

class ConsoleView final : public DispatcherView {
 public:
  // out: the results; nullptr: kept (Shown()) but not printed. err: the failures and
  // warnings. The console has no page to show, but refreshes the dispatcher's pages where the
  // window would, so that the report, the JSON document and the message the pages hand back
  // are the window's.
  ConsoleView(std::FILE* out, std::FILE* err, Dispatcher& dispatcher)
      : out_(out), err_(err), d_(dispatcher) {}

  // Where the batch's steps and the firmware update's stages report their progress (null:
  // nowhere). It must outlive the view's use of it.
  void AttachProgress(ConsoleProgress* progress) { progress_ = progress; }

  // Every message box shown, as {title, text}, in order.
  const std::vector<std::pair<std::string, std::string>>& Shown() const { return shown_; }

  // A line that is a step's result (where the display was found, what an update did).
  void ShowResult(const std::string& line);

  // --- DispatcherView ---
  void ShowLinkStatus(bool linked, const std::string&) override;
  void HideLinkIndicator() override {}
  void RefreshPages() override { d_.EditedPages().Refresh(); }
  void ClearReport() override {}
  void OpenMenu(int) override {}
  bool WindowOpen() const override { return true; }
  void ProcessPendingEvents() override {}
  std::string SelectedPort() const override { return std::string(); }
  size_t PortListCount() const override { return 0; }  // the ports found at the scan
  std::string MessageFieldText() const override { return d_.Pages().MessageText(); }
  void ShowPageLists() override {}
  void ShowProgressWindow(bool) override {}
  void StepStarted(const std::string& argument) override;
  void StepEnded() override;
  void OpenFirmwarePage() override {}
  void ShowFirmwareFile(const std::string&, const std::string&) override {}
  std::string FirmwareFileField() const override { return std::string(); }
  void ShowUpdateStatus(const std::string& stage, float fraction) override;
  void ClearUpdateStatus() override {}
  void EraseFontGrid() override {}
  void DrawFontGrid() override {}
  void HideFontSelection() override {}
  void HideGlyphEditor() override {}
  void ShowFontPage() override {}
  void ShowLogoFrame() override {}
  int ShowBox(const std::string& text, const std::string& title, unsigned type) override;
  std::optional<std::string> AskFile(bool save, const std::string& filter,
                                     const std::string& defaultExt) override;

 private:
  void PrintLine(std::FILE* stream, const std::string& line);

  std::FILE* out_;
  std::FILE* err_;
  size_t failuresSeen_ = 0;  // the dispatcher's failures that a box showed already
  Dispatcher& d_;
  ConsoleProgress* progress_ = nullptr;
  std::vector<std::pair<std::string, std::string>> shown_;
};

// "[Title] text" on one line: the text's lines joined with " | ", blank lines left out;
// both made printable (PrintableText). A text that is its own title ("PASS!") is printed
// once, without the brackets.
std::string BoxLine(const std::string& title, const std::string& text);

// UTF-8 text for a terminal: the characters a terminal would act on (controls other than tab
// and line feed, DEL, the C1 controls: ESC ] 0 ; ... BEL would retitle it) shown escaped as
// \x1b, \x7f, \u009b; a byte that the message's code page left unmapped (U+F700 + byte) as
// \x81; bytes that are not UTF-8 as U+FFFD. Backslashes stay as they are.
std::string PrintableText(const std::string& text);

// OK for the OK sets, Yes where the box asks Yes or No.
int HeadlessAnswer(unsigned type);

}  // namespace vfd
