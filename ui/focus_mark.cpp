/*
 * Frames the window's focused control. The constructor routes the application's focus changes to
 * Follow, which picks the target and filters its events. eventFilter calls Place on a move,
 * resize, show or hide, and Place sizes the frame before paintEvent draws it.
 */
#include "ui/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace vfd {

FocusMark::FocusMark(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("FocusMark"));
  // Clicks pass through the frame to the controls below, and the frame never takes the focus.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { Follow(now); });
}

void FocusMark::Follow(QWidget* focus) {
  // The old target is released first, so at most one control is watched.
  if (target_) target_->removeEventFilter(this);
  target_ = nullptr;
  // The window itself, widgets outside it, and controls whose marksOwnFocus property is true get
  // no frame.
  const bool ours = focus != nullptr && focus != parentWidget() &&
                    parentWidget()->isAncestorOf(focus) && !focus->property(kMarksOwnFocus).toBool();
  if (!ours) {
    hide();
    return;
  }
  target_ = focus;
  focus->installEventFilter(this);
  Place();
}

// Around the control, inside the window.
void FocusMark::Place() {
  if (!target_ || !target_->isVisible()) {
    hide();
    return;
  }
  const QRect around = QRect(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size())
                           .adjusted(-kFocusMarkWidth, -kFocusMarkWidth, kFocusMarkWidth,
                                     kFocusMarkWidth);
  // The frame is clipped to the window, so a control at the edge gets a partial frame.
  setGeometry(around.intersected(parentWidget()->rect()));
  show();
  raise();
  update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
  if (watched == target_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        Place();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int half = kFocusMarkWidth / 2;
  painter.setPen(QPen(QColor::fromRgb(kFocusMarkColour), kFocusMarkWidth, Qt::SolidLine,
                      Qt::SquareCap, Qt::MiterJoin));
  // The pen is centred on the rectangle. Insetting by half its width (1 for width 3) keeps the
  // stroke inside the widget.
  painter.drawRect(rect().adjusted(half, half, -half - 1, -half - 1));
}

}  // namespace vfd
