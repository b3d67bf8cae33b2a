// Boxes of a headless run: one line each, answered OK (Yes).
#include "app/headless_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vfd {
namespace {

// BoxLine puts the title in brackets and joins the text's lines with " | ": the blank line in
// "\r\n\r\n" and the trailing newline add no separator, and an empty text leaves just "[title] ".
TEST(HeadlessDialogsTest, EveryBoxIsOneLine) {
  EXPECT_EQ(BoxLine("PASS!", "PASS!"), "[PASS!] PASS!");
  EXPECT_EQ(BoxLine("Confirm", "This file already exists.\nWould you like to replace it?"),
            "[Confirm] This file already exists. | Would you like to replace it?");
  EXPECT_EQ(BoxLine("Error", "File can't read\r\n\r\nstore.cfg line 1: too short\n"),
            "[Error] File can't read | store.cfg line 1: too short");
  EXPECT_EQ(BoxLine("Result", ""), "[Result] ");
}

TEST(HeadlessDialogsTest, PrintsEveryBoxAndAnswersOkOrYes) {
  char* buffer = nullptr;
  size_t size = 0;
  // open_memstream gives buffer and size their final values only once the stream is flushed or
  // closed; the buffer is the caller's to free.
  std::FILE* out = open_memstream(&buffer, &size);
  ASSERT_NE(out, nullptr);
  HeadlessDialogs dialogs(out);

  EXPECT_EQ(dialogs.MessageBox("Success", "Result", kBoxOk), kAnswerOk);
  // With no one to ask, each box takes its affirmative answer: OK for OK/Cancel, Yes for Yes/No
  // and Yes/No/Cancel.
  EXPECT_EQ(dialogs.MessageBox("Sure?", "Warning", kBoxOkCancel), kAnswerOk);
  EXPECT_EQ(dialogs.MessageBox("Close?", "Close Serial Port", kBoxYesNo), kAnswerYes);
  EXPECT_EQ(dialogs.MessageBox("Replace?", "Confirm", kBoxYesNoCancel), kAnswerYes);
  // File dialogs return no path and print a "cancelled" line instead.
  EXPECT_FALSE(dialogs.OpenFile("cfg file|*.cfg", "/opt").has_value());
  EXPECT_FALSE(dialogs.SaveFile("cfg file|*.cfg", "cfg", "/opt").has_value());
  EXPECT_EQ(dialogs.MessageBox("Fail! Parity Incorrectly!", "Fail!", kBoxOk), kAnswerOk);
  // Closing first is needed: before it, buffer and size may not hold the whole output.
  std::fclose(out);

  EXPECT_EQ(std::string(buffer, size),
            "[Result] Success\n"
            "[Warning] Sure?\n"
            "[Close Serial Port] Close?\n"
            "[Confirm] Replace?\n"
            "[Open] cfg file|*.cfg: no file dialog without a screen, cancelled\n"
            "[Save] cfg file|*.cfg: no file dialog without a screen, cancelled\n"
            "[Fail!] Fail! Parity Incorrectly!\n");
  std::free(buffer);
}

}  // namespace
}  // namespace vfd
