// TForm4: the bar grows three pixels per percent and only shrinks when shown again; the
// window stands 120 px right of and 200 px below the main window's corner.
#include "ui/progress_window.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QLabel>
#include <QWidget>

#include "ui/dialogs.h"

namespace vfd::test {
namespace {

const QRgb kFill = qRgb(0x32, 0xFF, 0x32);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

// Pixels of the bar's middle row that carry the fill colour, counted from the left.
int FilledWidth(const QImage& bar) {
  int width = 0;
  while (width < bar.width() && bar.pixel(width, bar.height() / 2) == kFill) ++width;
  return width;
}

TEST(ProgressWindowTest, ShowProgressFillsThreePixelsPerPercentAndNeverShrinks) {
  QWidget main;
  main.setGeometry(50, 40, 717, 603);
  TForm4 progress(main);
  EXPECT_EQ(progress.size(), QSize(318, 65));
  EXPECT_TRUE(progress.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(progress.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(progress.StatusLabel().text(), QStringLiteral("Status"));

  progress.show();
  EXPECT_EQ(progress.pos(), main.frameGeometry().topLeft() + QPoint(120, 200));

  progress.ShowProgress(33, "Scan pts/3");
  EXPECT_EQ(progress.StatusLabel().text(), QStringLiteral("Scan pts/3"));
  EXPECT_EQ(progress.PercentLabel().text(), QStringLiteral("33%"));
  EXPECT_EQ(FilledWidth(progress.Bar()), 99);
  EXPECT_EQ(progress.Bar().pixel(99, 0), kWhite);
  EXPECT_EQ(progress.Bar().pixel(98, progress.Bar().height() - 1), kFill);

  progress.ShowProgress(10, "Scan pts/4");
  EXPECT_EQ(FilledWidth(progress.Bar()), 99);
  EXPECT_EQ(progress.PercentLabel().text(), QStringLiteral("10%"));

  progress.ShowProgress(100, "Device Not Found");
  EXPECT_EQ(FilledWidth(progress.Bar()), 300);

  progress.hide();
  progress.show();
  EXPECT_EQ(FilledWidth(progress.Bar()), 0);
  EXPECT_EQ(progress.PercentLabel().text(), QStringLiteral("0%"));
}

TEST(ToolkitFilterTest, PipeFiltersBecomeTheToolkitsForm) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"cfg file|*.cfg", "cfg file (*.cfg)"},
      {"luf files (*.luf)|*.luf", "luf files (*.luf)"},  // its patterns shown once
      {"luf files (*.luf)|*.bin", "luf files (*.luf) (*.bin)"},
      {"pictures|*.bmp;*.jpg|all|*", "pictures (*.bmp *.jpg);;all (*)"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolkitFilter(QString::fromLatin1(c.in)).toStdString(), c.out) << c.in;
  }
}

}  // namespace
}  // namespace vfd::test
