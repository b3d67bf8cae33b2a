// The window on the screen: where it opens, moving it from the keyboard (Alt+F7), boxes
// centred on it without minimise or maximise buttons, and the progress window's own frame.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"
#include "ui/window_mover.h"
#include "ui/window_placement.h"

namespace vfd {
namespace {

// PlaceInside centres on each axis where the window fits, and otherwise puts it at the available
// area's near edge. In "fits" x is (1280 - 717) / 2 = 281 and y is (1024 - 603) / 2 = 210, with
// the halves rounded down. In "too tall only" 576 < 603, so y is the area's top, 24, while x is
// still centred at 153.
TEST(WindowPlacementTest, CentredWhenItFitsElseFromTheNearEdgeOfTheAvailableArea) {
  struct Case {
    const char* name;
    QRect available;
    QSize window;
    QPoint expected;
  };
  const Case cases[] = {
      {"fits", {0, 0, 1280, 1024}, {717, 603}, {281, 210}},
      {"below a top panel", {0, 30, 1280, 994}, {717, 603}, {281, 225}},
      {"second screen", {1920, 0, 1280, 1024}, {717, 603}, {2201, 210}},
      {"scale 2 on 1280 x 1024", {0, 0, 640, 512}, {717, 603}, {0, 0}},
      {"too tall only", {0, 24, 1024, 576}, {717, 603}, {153, 24}},
      {"too wide only", {100, 0, 700, 800}, {717, 603}, {100, 98}},
      {"exactly", {0, 0, 717, 603}, {717, 603}, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceInside(c.available, c.window), c.expected) << c.name;
}

class KeyboardMoveTest : public ::testing::Test {
 protected:
  KeyboardMoveTest() {
    window_.setGeometry(200, 150, 300, 200);
    new WindowMover(&window_, {});
    window_.show();
    window_.activateWindow();
    // The keys are checked on the active window, and activation may not be immediate. Events are
    // processed for up to 100 rounds of 10 ms until the window is active, and each test asserts
    // that it became so.
    for (int i = 0; i < 100 && !window_.isActiveWindow(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&window_, static_cast<Qt::Key>(key), modifiers);
  }
  QWidget window_;
};

TEST_F(KeyboardMoveTest, AltF7ThenArrowsMoveTheWindowAndEnterEndsTheMove) {
  ASSERT_TRUE(window_.isActiveWindow());
  const QPoint start = window_.pos();
  Key(Qt::Key_Right);
  EXPECT_EQ(window_.pos(), start) << "no move before Alt+F7";
  Key(Qt::Key_F7, Qt::AltModifier);
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    QPoint by;  // from the start, after the key
  };
  // Each step gives the offset from the start after its key: a plain arrow moves 10 px, Shift with
  // an arrow moves 1 px, and a letter key leaves the window where it is.
  const Step steps[] = {{Qt::Key_Left, Qt::NoModifier, {-10, 0}},
                        {Qt::Key_Left, Qt::NoModifier, {-20, 0}},
                        {Qt::Key_Up, Qt::NoModifier, {-20, -10}},
                        {Qt::Key_Down, Qt::ShiftModifier, {-20, -9}},
                        {Qt::Key_Right, Qt::ShiftModifier, {-19, -9}},
                        {Qt::Key_A, Qt::NoModifier, {-19, -9}}};
  for (const Step& s : steps) {
    Key(s.key, s.modifiers);
    EXPECT_EQ(window_.pos(), start + s.by) << s.key;
  }
  // Enter keeps the window where the move brought it, so the arrow after it no longer moves
  // anything.
  Key(Qt::Key_Return);
  Key(Qt::Key_Left);
  EXPECT_EQ(window_.pos(), start + QPoint(-19, -9)) << "the move ended with Enter";
}

TEST_F(KeyboardMoveTest, EscapePutsTheWindowBack) {
  ASSERT_TRUE(window_.isActiveWindow());
  const QPoint start = window_.pos();
  Key(Qt::Key_F7, Qt::AltModifier);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  ASSERT_EQ(window_.pos(), start + QPoint(0, 20));
  // Escape puts the window back where it was when Alt+F7 started the move, here undoing 20 px.
  Key(Qt::Key_Escape);
  EXPECT_EQ(window_.pos(), start);
  Key(Qt::Key_Down);
  EXPECT_EQ(window_.pos(), start) << "the move ended with Escape";
}

TEST(BoxTest, ABoxIsCentredOnTheMainWindowWithoutMinimiseOrMaximise) {
  QWidget main;
  main.setGeometry(300, 200, 717, 603);
  main.show();
  QMessageBox box(QMessageBox::Information, QStringLiteral("Result"), QStringLiteral("Success"),
                  QMessageBox::Ok, &main);
  DressAsBox(box, &main);
  box.show();
  QCoreApplication::processEvents();
  const Qt::WindowFlags flags = box.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  const QPoint off = box.frameGeometry().center() - main.frameGeometry().center();
  // The two centres may differ by one pixel in all, which allows for rounding when a size
  // difference is odd.
  EXPECT_LE(off.manhattanLength(), 1) << off.x() << "," << off.y();
  box.hide();
}

TEST(ProgressFrameTest, TheProgressWindowDrawsAFrameOfItsOwn) {
  QWidget main;
  TForm4 progress(main);
  progress.show();
  const QImage shot = progress.grab().toImage();
  const int w = shot.width(), h = shot.height();
  // Corners, the top and bottom middles and the left middle are sampled, and each must be dark
  // (lightness below 128). grab() captures only the widget's own pixels, so this border is drawn
  // by the window itself.
  for (const QPoint at : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                          QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2)}) {
    const QColor colour = shot.pixelColor(at);
    EXPECT_LT(colour.lightness(), 128) << at.x() << "," << at.y();
  }
}

}  // namespace
}  // namespace vfd
