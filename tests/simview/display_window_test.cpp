// SPDX-License-Identifier: GPL-3.0-or-later
// The display's window against the simulated display on a pty: what a till program writes,
// and a settings write, reach the window at once, without anything but the display's own
// change notice asking it to repaint.
#include "simview/display_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <array>
#include <string>

#include "platform/posix_link_port.h"
#include "sim/pty_display.h"

namespace vfd::simview {
namespace {

class DisplayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::DisplayState state;
    state.settings.disInfo = 1;
    display = std::make_unique<sim::PtyDisplay>(state);
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
    window = std::make_unique<DisplayWindow>([this] {
      painted = sim::ContentOf(display->Snapshot());
      return painted;
    });
    display->SetChangeListener([w = window.get()] { w->Refresh(); });
    window->show();
    line = port.Open(display->PortName());
    ASSERT_NE(line, kInvalidLink);
    ASSERT_TRUE(port.ApplySettings(line, "9600,n,8,1"));
  }
  void TearDown() override {
    display->SetChangeListener({});
    if (line != kInvalidLink) port.Close(line);
    display->Stop();
  }

  void Write(const std::string& bytes) {
    ASSERT_EQ(port.Write(line, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              bytes.size());
  }
  // The text the window last painted: upper line, "|", lower line.
  std::string PaintedLines() const {
    return std::string(painted.cells.begin(), painted.cells.begin() + 20) + "|" +
           std::string(painted.cells.begin() + 20, painted.cells.end());
  }
  bool PaintedBecomes(const std::string& lines) {
    return QTest::qWaitFor([&] { return PaintedLines() == lines; }, 3000);
  }

  PosixLinkPort port;
  LinkHandle line = kInvalidLink;
  std::unique_ptr<sim::PtyDisplay> display;
  std::unique_ptr<DisplayWindow> window;
  sim::ScreenContent painted;
};

TEST_F(DisplayWindowTest, TillTextAppearsAtOnce) {
  ASSERT_TRUE(PaintedBecomes("                    |VFDSIM V1.00        "));  // power-up
  Write("TOTAL   12.50\r\nTHANK YOU");
  EXPECT_TRUE(PaintedBecomes("TOTAL   12.50       |THANK YOU           ")) << PaintedLines();
  Write("\x0C" "NEXT");
  EXPECT_TRUE(PaintedBecomes("NEXT                |                    ")) << PaintedLines();
}

TEST_F(DisplayWindowTest, SettingsWriteOfTheMessageShowsAtOnce) {
  ASSERT_TRUE(PaintedBecomes("                    |VFDSIM V1.00        "));
  // The message frame: 02 05 31, twenty bytes, 03.
  Write(std::string("\x02\x05\x31", 3) + "WELCOME TO THE SHOP " + "\x03");
  EXPECT_TRUE(PaintedBecomes("WELCOME TO THE SHOP |VFDSIM V1.00        ")) << PaintedLines();
  // Set default: the factory message (blank) with the power-up screen again.
  Write(std::string("\x02\xF4\x02\x00\x00", 5));
  ASSERT_TRUE(display->WaitForEffect(sim::Effect::kFactoryReset, std::chrono::seconds(2)));
  EXPECT_TRUE(PaintedBecomes("                    |                    ")) << PaintedLines();
}

// A character defined by a font write draws with its new glyph at once; a code the display
// keeps built in does not change.
TEST_F(DisplayWindowTest, FontWriteShowsTheUserGlyphAtOnce) {
  ASSERT_TRUE(PaintedBecomes("                    |VFDSIM V1.00        "));
  const std::array<uint8_t, sim::kUserGlyphBytes> glyph = {0xFF, 0x00, 0xAA, 0x55, 0xF0};
  const sim::GlyphRows builtinB = painted.GlyphOf('B');
  // Define character 'A': 02 FD 55 02, the code, the five glyph bytes.
  Write(std::string("\x02\xFD\x55\x02\x41", 5) + std::string(glyph.begin(), glyph.end()));
  ASSERT_TRUE(display->WaitForEffect(sim::Effect::kFontCellStored, std::chrono::seconds(2)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return painted.GlyphOf('A') == sim::UserGlyphRows(glyph); },
                              3000));
  EXPECT_EQ(painted.GlyphOf('B'), builtinB);
}

}  // namespace
}  // namespace vfd::simview
