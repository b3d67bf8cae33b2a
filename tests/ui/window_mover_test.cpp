// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the borderless window: only a drag of a few pixels with the left button held on the
// background or a handle starts the move; a click or a tap never does.
#include "ui/window_mover.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include <gtest/gtest.h>

namespace vfd {
namespace {

class WindowMoverTest : public ::testing::Test {
 protected:
  WindowMoverTest() {
    window_.resize(200, 100);
    handle_->setGeometry(10, 10, 50, 20);
    other_->setGeometry(100, 10, 50, 20);
    new WindowMover(&window_, {handle_}, [this] { ++moves_; });
  }

  void Send(QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, window_.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &event);
  }

  QWidget window_;
  QLabel* handle_ = new QLabel(&window_);
  QLabel* other_ = new QLabel(&window_);  // a control: pressing it moves nothing
  int moves_ = 0;
};

TEST_F(WindowMoverTest, OnlyADragBeyondTheDragDistanceMovesTheWindow) {
  const qreal far = QApplication::startDragDistance();
  const qreal near = far - 1;
  struct Case {
    const char* label;
    QPointF pressAt;
    std::vector<QPointF> path;  // where the pointer goes from pressAt, button held
    bool releasedFirst;         // the button came up before the pointer moved
    int moves;
  };
  const Case cases[] = {
      {"click on the background", {180, 80}, {}, false, 0},
      {"tap that slips a little", {180, 80}, {{near, 0}, {0, near}}, false, 0},
      {"drag of the background", {180, 80}, {{near, 0}, {far, 0}, {2 * far, 0}}, false, 1},
      {"drag of a handle", {20, 15}, {{0, far}}, false, 1},
      {"drag that starts on a control", {110, 15}, {{far, far}}, false, 0},
      {"pointer moved after the release", {180, 80}, {{far, far}}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    moves_ = 0;
    Send(QEvent::MouseButtonPress, c.pressAt, Qt::LeftButton);
    if (c.releasedFirst) Send(QEvent::MouseButtonRelease, c.pressAt, Qt::NoButton);
    for (const QPointF& step : c.path)
      Send(QEvent::MouseMove, c.pressAt + step, c.releasedFirst ? Qt::NoButton : Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, c.pressAt, Qt::NoButton);
    EXPECT_EQ(moves_, c.moves);
  }
}

}  // namespace
}  // namespace vfd
