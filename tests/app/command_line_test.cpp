// SPDX-License-Identifier: GPL-3.0-or-later
// The argument loop on the window itself (offscreen), with scripted boxes: what a person at
// the window does while a batch runs.
#include "control/command_line.h"

#include "tests/ui/window_fixture.h"

namespace vfd::test {
namespace {

class CommandLineTest : public WindowFixture {};

TEST_F(CommandLineTest, ExitChosenWhileTheSwitchesRunEndsTheProgramAfterThem) {
  StartWindow();
  // The person chooses "Exit" while the batch's first box is up.
  dialogs.onBox = [this](const ShownBox&) {
    if (form->isVisible()) Click(form->MenuPair(kMenuExit).caption);
  };

  const LoopEnd end = CommandLine(form->dispatcher()).Run({"/u:new.ebin", "/f:shop.luf"});

  EXPECT_EQ(end, LoopEnd::kQuit);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(dialogs.boxes.size(), 2u) << "the batch goes on to its end";
}

TEST_F(CommandLineTest, BatchLeftAloneEndsInTheMessageLoop) {
  StartWindow();
  EXPECT_EQ(CommandLine(form->dispatcher()).Run({"/u:new.ebin"}), LoopEnd::kCompleted);
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace vfd::test
