// The dialogs of a run without a screen (--headless): every message box becomes one line
// "[Title] text" on standard output (or, for --json, is only kept for the run's report) and
// is answered OK (Yes for a question); file dialogs are cancelled. (The run's exit status
// follows the codes the dispatcher showed, not titles.)
#pragma once

#include <QString>
#include <cstdio>
#include <utility>
#include <vector>

#include "ui/dialogs.h"

namespace vfd {

class HeadlessDialogs final : public Dialogs {
 public:
  // out nullptr: the boxes are kept (Shown()) but not printed.
  explicit HeadlessDialogs(std::FILE* out = stdout) : out_(out) {}

  int MessageBox(const QString& text, const QString& title, unsigned type) override;
  std::optional<QString> OpenFile(const QString& filter, const QString& initialDir) override;
  std::optional<QString> SaveFile(const QString& filter, const QString& defaultExt,
                                  const QString& initialDir) override;

  // Every message box shown, as {title, text}, in order.
  const std::vector<std::pair<QString, QString>>& Shown() const { return shown_; }

 private:
  void PrintLine(const QString& line);

  std::FILE* out_;
  std::vector<std::pair<QString, QString>> shown_;
};

// "[Title] text" on one line: the text's lines joined with " | ", blank lines left out;
// both made printable (PrintableText).
QString BoxLine(const QString& title, const QString& text);

// Text for a terminal: the characters a terminal would act on (controls other than tab and
// line feed, DEL, the C1 controls: ESC ] 0 ; ... BEL would retitle it) shown escaped as
// \x1b, \x7f, \u009b; a byte that the message's code page left unmapped (U+F700 + byte) as
// \x81. Backslashes stay as they are.
QString PrintableText(const QString& text);

// OK for the OK sets, Yes where the box asks Yes or No.
int HeadlessAnswer(unsigned type);

}  // namespace vfd
