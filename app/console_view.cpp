// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console_view.h"

#include <cstdio>

#include "control/message_buttons.h"
#include "control/verification.h"
#include "platform/code_page.h"

namespace vfd {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of text at i (i moves past it); kReplacement for a byte that does not
// start a whole, shortest UTF-8 sequence.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) length = 2, c = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, c = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, c = lead & 0x07;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendEscaped(std::string& out, const char* format, unsigned value) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, format, value);
  out += escaped;
}

bool Blank(const std::string& line) {
  return line.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

std::string PrintableText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == U'\t' || c == U'\n' || (c >= 0x20 && c < 0x7F) ||
        (c > 0x9F && (c < kKeptByteFirst || c > kKeptByteLast))) {
      AppendUtf8(out, c);
    } else if (c <= 0x7F) {
      AppendEscaped(out, "\\x%02x", static_cast<unsigned>(c));
    } else if (c <= 0x9F) {
      AppendEscaped(out, "\\u%04x", static_cast<unsigned>(c));
    } else {
      AppendEscaped(out, "\\x%02x", static_cast<unsigned>(c - kKeptByteFirst));
    }
  }
  return out;
}

// Lines end at "\r\n", "\r" or "\n".
std::string BoxLine(const std::string& title, const std::string& text) {
  if (text == title) return PrintableText(text);
  std::string joined;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    if (!Blank(line)) joined += (joined.empty() ? "" : " | ") + line;
    if (end == std::string::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return PrintableText("[" + title + "] " + joined);
}

int HeadlessAnswer(unsigned type) {
  return type == kBoxYesNo || type == kBoxYesNoCancel ? kAnswerYes : kAnswerOk;
}

void ConsoleView::ShowLinkStatus(bool linked, const std::string&) {
  if (linked) RefreshPages();
}

// A failure the dispatcher recorded, or a warning, is no result; the verification's verdict
// is one, whichever way it went.
int ConsoleView::ShowBox(const std::string& text, const std::string& title, unsigned type) {
  shown_.emplace_back(title, text);
  const bool failure = d_.FailuresShown().size() > failuresSeen_;
  failuresSeen_ = d_.FailuresShown().size();
  const bool problem =
      (failure && title != kFailTitle) || title == kWarningTitle || title == kErrorTitle;
  PrintLine(problem ? err_ : out_, BoxLine(title, text));
  return HeadlessAnswer(type);
}

void ConsoleView::StepStarted(const std::string& argument) {
  if (progress_) progress_->BeginStep(argument);
}

void ConsoleView::StepEnded() {
  if (progress_) progress_->EndStep();
}

// The end of an update shows the bar full without a stage: nothing to tell.
void ConsoleView::ShowUpdateStatus(const std::string& stage, float fraction) {
  if (progress_ && !stage.empty()) progress_->ShowStage(stage, fraction);
}

void ConsoleView::ShowResult(const std::string& line) { PrintLine(out_, PrintableText(line)); }

std::optional<std::string> ConsoleView::AskFile(bool save, const std::string& filter,
                                                const std::string&) {
  PrintLine(err_, std::string(save ? "[Save] " : "[Open] ") + filter +
            ": no file dialog without a screen, cancelled");
  return std::nullopt;
}

// Flushed at once: the lines of a batch must reach a pipe in order, even if the run dies.
void ConsoleView::PrintLine(std::FILE* stream, const std::string& line) {
  if (stream == nullptr) return;
  if (progress_) progress_->BreakLine();  // a progress line in the same terminal ends first
  std::fputs(line.c_str(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace vfd
