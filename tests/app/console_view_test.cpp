// Boxes of a headless run: one line each, answered OK (Yes).
#include "app/console_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sleeper.h"
#include "tests/device/fake_link_port.h"
#include "tests/support/memory_stream.h"

namespace vfd {
namespace {

TEST(ConsoleViewTest, EveryBoxIsOneLine) {
  EXPECT_EQ(BoxLine("PASS!", "PASS!"), "PASS!");  // a text that is its own title: once
  EXPECT_EQ(BoxLine("Confirm", "This file already exists.\nWould you like to replace it?"),
            "[Confirm] This file already exists. | Would you like to replace it?");
  EXPECT_EQ(BoxLine("Error", "File can't read\r\n\r\nstore.cfg line 1: too short\n"),
            "[Error] File can't read | store.cfg line 1: too short");
  EXPECT_EQ(BoxLine("Result", ""), "[Result] ");
}

// Nothing a terminal would act on reaches it: a file's ESC ] 0 ; ... BEL would retitle the
// installer's terminal, a C1 CSI start a control sequence.
TEST(ConsoleViewTest, CharactersATerminalWouldActOnAreShownEscaped) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;  // UTF-8
    const char* shown;
  };
  const Case cases[] = {
      {"\x1b]0;owned\x07"sv, "\\x1b]0;owned\\x07"},
      {"bell\x07 null\x00x"sv, "bell\\x07 null\\x00x"},
      {"del\x7f c1\u009b\u0085"sv, "del\\x7f c1\\u009b\\u0085"},
      {"kept byte \uF781"sv, "kept byte \\x81"},
      {"tab\tand\nline, \u00e9\u20ac\u4e2d \\x41"sv, "tab\tand\nline, \u00e9\u20ac\u4e2d \\x41"},
      // Bytes that are no UTF-8 (a lone continuation, a cut sequence, an over-long form).
      {"a\x80" "b \xe2\x82 \xc0\xafz"sv, "a\uFFFDb \uFFFD\uFFFD \uFFFD\uFFFDz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintableText(std::string(c.text)), c.shown) << c.shown;
  }
  EXPECT_EQ(BoxLine("Error", "msg=\x1b[2J"), "[Error] msg=\\x1b[2J");
}

// Results on standard output, failures and warnings on standard error; the verdict is a
// result either way.
TEST(ConsoleViewTest, PrintsEveryBoxOnItsStreamAndAnswersOkOrYes) {
  test::MemoryStream out;
  test::MemoryStream err;
  ASSERT_NE(out.File(), nullptr);
  ASSERT_NE(err.File(), nullptr);
  test::FakeLinkPort port;
  MessageCatalogue catalogue;
  ChoiceLists lists;
  Dispatcher dispatcher(port, port.sleeper(), catalogue, lists);
  ConsoleView console(out.File(), err.File(), dispatcher);
  dispatcher.AttachView(console);

  EXPECT_EQ(console.ShowBox("Success", "Result", kBoxOk), kAnswerOk);
  EXPECT_EQ(console.ShowBox("Sure?", "Warning", kBoxOkCancel), kAnswerOk);
  EXPECT_EQ(console.ShowBox("Close?", "Close Serial Port", kBoxYesNo), kAnswerYes);
  EXPECT_EQ(console.ShowBox("Replace?", "Confirm", kBoxYesNoCancel), kAnswerYes);
  EXPECT_FALSE(console.AskFile(false, "cfg file|*.cfg", "").has_value());
  EXPECT_FALSE(console.AskFile(true, "cfg file|*.cfg", "cfg").has_value());
  dispatcher.ShowFailure("Write failed", "Write Device");  // a failure under any title
  console.ShowResult("found the display on pts/4");
  EXPECT_EQ(console.ShowBox("PASS!", "PASS!", kBoxOk), kAnswerOk);
  dispatcher.ShowFailure("Fail! Parity Incorrectly!", "Fail!");

  EXPECT_EQ(out.Text(),
            "[Result] Success\n"
            "[Close Serial Port] Close?\n"
            "[Confirm] Replace?\n"
            "found the display on pts/4\n"
            "PASS!\n"
            "[Fail!] Fail! Parity Incorrectly!\n");
  EXPECT_EQ(err.Text(),
            "[Warning] Sure?\n"
            "[Open] cfg file|*.cfg: no file dialog without a screen, cancelled\n"
            "[Save] cfg file|*.cfg: no file dialog without a screen, cancelled\n"
            "[Write Device] Write failed\n");
}

}  // namespace
}  // namespace vfd
