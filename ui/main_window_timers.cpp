// SPDX-License-Identifier: GPL-3.0-or-later
// The How To Use marquee (Timer1) and the link indicator's blink (Timer2).
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "ui/main_window.h"

namespace vfd {

namespace {
constexpr int kBlinkTicks = 4;  // hidden, shown, hidden, then shown for good
}

// Scrolls the description one line per tick to its end and back, pausing a tick at each end.
void TForm1::Timer1Timer() {
  QScrollBar* bar = Memo1->verticalScrollBar();
  if (marqueeDown_) {
    if (marqueeLine_ < Memo1->document()->blockCount()) {
      ++marqueeLine_;
      bar->setValue(bar->value() + 1);
    } else {
      marqueeDown_ = false;
    }
  } else {
    if (marqueeLine_ > 1) {
      --marqueeLine_;
      bar->setValue(bar->value() - 1);
    } else {
      marqueeDown_ = true;
    }
  }
}

void TForm1::Timer2Timer() {
  if (--timer2Count_ != 0) {
    ShowLinkIndicator(Image28->isHidden());
    return;
  }
  ShowLinkIndicator(true);
  Timer2.stop();
}

void TForm1::StartLinkBlink() {
  timer2Count_ = kBlinkTicks;
  Timer2.start();
}

void TForm1::ShowLinkIndicator(bool visible) {
  for (QLabel* part : {Image28, Label35, Label36}) part->setVisible(visible);
}

}  // namespace vfd
