/*
 * Turns each message box into one printable line for a run without a screen and answers it without
 * asking. MessageBox records the box in shown_, flattens its lines through BoxLine, escapes what a
 * terminal would act on through PrintableText and writes the result through PrintLine. The file
 * dialogs only print a cancel notice and return nothing. HeadlessAnswer picks the reply from the
 * box type alone.
 */
#include "app/headless_dialogs.h"

#include <QRegularExpression>
#include <QStringList>

#include "platform/code_page.h"

namespace vfd {

QString PrintableText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || (u >= 0x20 && u < 0x7F) ||
        (u > 0x9F && (u < kKeptByteFirst || u > kKeptByteLast))) {
      out += c;
    } else if (u <= 0x7F) {
      out += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
    } else if (u <= 0x9F) {
      out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
    } else {
      // A unit in the kept range is printed as its offset from kKeptByteFirst, in two hex digits.
      const int byte = static_cast<int>(u - kKeptByteFirst);
      out += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
  }
  return out;
}

QString BoxLine(const QString& title, const QString& text) {
  // The regex is static, so it is compiled once. "\r\n" is tried first, so that a CRLF splits as
  // one break rather than two.
  static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
  QStringList lines;
  for (const QString& line : text.split(kLineBreak)) {
    if (!line.trimmed().isEmpty()) lines << line;
  }
  return PrintableText(QStringLiteral("[%1] %2").arg(title, lines.join(QStringLiteral(" | "))));
}

int HeadlessAnswer(unsigned type) {
  return type == kBoxYesNo || type == kBoxYesNoCancel ? kAnswerYes : kAnswerOk;
}

int HeadlessDialogs::MessageBox(const QString& text, const QString& title, unsigned type) {
  shown_.emplace_back(title, text);
  PrintLine(BoxLine(title, text));
  return HeadlessAnswer(type);
}

std::optional<QString> HeadlessDialogs::OpenFile(const QString& filter, const QString&) {
  PrintLine(QStringLiteral("[Open] %1: no file dialog without a screen, cancelled").arg(filter));
  return std::nullopt;
}

std::optional<QString> HeadlessDialogs::SaveFile(const QString& filter, const QString&,
                                                 const QString&) {
  PrintLine(QStringLiteral("[Save] %1: no file dialog without a screen, cancelled").arg(filter));
  return std::nullopt;
}

// Flushed at once: the lines of a batch must reach a pipe in order, even if the run dies.
void HeadlessDialogs::PrintLine(const QString& line) {
  // With out_ null the box is still recorded, because MessageBox fills shown_ before printing.
  if (out_ == nullptr) return;
  std::fputs(line.toUtf8().constData(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace vfd
