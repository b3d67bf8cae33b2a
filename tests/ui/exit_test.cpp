// Leaving while a function runs: Exit, Alt+F4 and the window manager's close all ask the same
// question once; Cancel leaves the window and its page as they were.
#include <QGroupBox>

#include "window_fixture.h"

namespace vfd::test {
namespace {

constexpr char kQuestion[] = "[Confirm] Application still on process, are you sure to leave? (1)";

struct ExitCase {
  const char* name;
  bool byExit;  // the menu's Exit; else a close request as Alt+F4 or the window manager send
  int answer;
};

class ExitTest : public WindowFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, EveryWayOutAsksOnceWhileBusyAndCancelKeepsThePage) {
  const ExitCase& c = GetParam();
  StartWindow();
  form->MenuControl(kMenuScan);
  bool tried = false;
  // The function's own box is up: the function runs meanwhile (busy).
  dialogs.onBox = [&](const ShownBox&) {
    if (tried) return;
    tried = true;
    ASSERT_TRUE(form->dispatcher().Busy());
    dialogs.answers = {c.answer};
    if (c.byExit) Click(form->MenuPair(kMenuExit).caption);
    else form->close();
  };

  Press(kFuncDemo);  // "connect first"

  ASSERT_EQ(dialogs.boxes.size(), 2u) << Describe(dialogs.boxes.back());
  EXPECT_EQ(Describe(dialogs.boxes[1]), kQuestion);
  const bool left = c.answer == kAnswerOk;
  EXPECT_EQ(form->isVisible(), !left);
  if (!left) {
    EXPECT_FALSE(Child<QGroupBox>("ScanGroup")->isHidden()) << "the page as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitTest,
                         ::testing::Values(ExitCase{"ExitCancel", true, kAnswerCancel},
                                           ExitCase{"ExitOk", true, kAnswerOk},
                                           ExitCase{"CloseCancel", false, kAnswerCancel},
                                           ExitCase{"CloseOk", false, kAnswerOk}),
                         [](const auto& info) { return std::string(info.param.name); });

class IdleExitTest : public WindowFixture {};

TEST_F(IdleExitTest, ClosingAnIdleWindowAsksNothing) {
  for (bool byExit : {false, true}) {
    StartWindow();
    dialogs.Clear();
    if (byExit) Click(form->MenuPair(kMenuExit).caption);
    else form->close();
    EXPECT_TRUE(dialogs.boxes.empty()) << byExit << " " << Describe(dialogs.boxes.front());
    EXPECT_FALSE(form->isVisible()) << byExit;
    StopWindow();
  }
}

}  // namespace
}  // namespace vfd::test
