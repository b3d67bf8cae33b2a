// Moves a borderless window when the person drags its background (or one of its handles)
// with the left button: the move starts only once the pointer has gone the toolkit's drag
// distance with the button held, so a click or a touchpad tap never starts one.
#pragma once

#include <QObject>
#include <QPointF>
#include <QVector>
#include <functional>
#include <optional>

class QWidget;

namespace vfd {

class WindowMover final : public QObject {
 public:
  // Filters window's mouse events. startMove begins the move (the window system's move
  // command by default).
  WindowMover(QWidget* window, QVector<QWidget*> handles,
              std::function<void()> startMove = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsHandle(const QPointF& position) const;

  QWidget* window_;
  QVector<QWidget*> handles_;
  std::function<void()> startMove_;
  std::optional<QPointF> pressedAt_;  // where the left button went down on a handle
};

}  // namespace vfd
