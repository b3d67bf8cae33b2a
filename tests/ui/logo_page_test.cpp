// The "LOGO Setting" page on the offscreen platform: moving and resizing the picture with the
// mouse, the upload against the simulated display, and the boxes when it cannot go out.
#include "ui/logo_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

#include "window_fixture.h"

namespace vfd {
namespace {

using namespace std::chrono_literals;

// SetUp starts a window for every test, but only the tests that send to the display connect; page
// points into that window's LogoPage.
class LogoPageTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    // Fails before any window starts if the temporary folder could not be made, since every
    // picture file goes there.
    ASSERT_TRUE(folder.isValid());
    sim::DisplayState graphic;
    graphic.firmwareText = "7QXKRT2 V1.0";
    StartWindow(graphic);
    page = &form->Logo();
  }

  // A picture file of the given size in one colour.
  QString PictureFile(const QString& name, QSize size, QRgb colour) {
    // One opaque colour fills the whole picture; QImage::save picks the file format from the
    // name's extension.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder.path()).filePath(name);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
  }

  void Load(const QString& path) {
    // The path is queued as the file dialog's answer before the click, so the page opens it
    // without a real dialog.
    dialogs.files.push_back(path);
    Click(Child<QLabel>("LoadBitmap_cmd"));
  }

  // Mouse events on LogoImage at (x, y) in its own coordinates.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButtons held) {
    QWidget* target = page->LogoImage;
    const QPointF at(x, y);
    // A move carries NoButton as the changed button while press and release name the left one;
    // held lists the buttons down after the event, so a release passes NoButton.
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    // sendEvent delivers at once, so a geometry check right after sees the result.
    QCoreApplication::sendEvent(target, &event);
  }

  // Press at `from`, move to `to`, let go.
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from.x(), from.y(), Qt::LeftButton);
    // A single move, so the page sees one jump from `from` to `to`.
    Mouse(QEvent::MouseMove, to.x(), to.y(), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to.x(), to.y(), Qt::NoButton);
  }

  QTemporaryDir folder;
  LogoPage* page = nullptr;
};

// Coordinates are in LogoImage's own frame, which itself moves: the press at (2, 2) starts a
// resize, the move to (12, 12) shifts the top-left by (12, 12), and the later move to (10, 0) adds
// (10, 0) more, giving (22, 12) while the bottom-right stays.
TEST_F(LogoPageTest, PressInTheCornerResizesWithTheFarCornerStaying) {
  Load(PictureFile("logo.bmp", {240, 64}, qRgb(0, 0, 0)));
  const QRect start = page->LogoImage->geometry();
  ASSERT_EQ(start, page->SourceImage->geometry());
  Mouse(QEvent::MouseMove, 2, 2, Qt::NoButton);  // into the corner, no button held
  Mouse(QEvent::MouseButtonPress, 2, 2, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 12, 12, Qt::LeftButton);
  EXPECT_EQ(page->LogoImage->geometry(), QRect(start.topLeft() + QPoint(12, 12), start.bottomRight()));
  // Still resizing though the pointer left the corner; then let go.
  Mouse(QEvent::MouseMove, 10, 0, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, 10, 0, Qt::NoButton);
  EXPECT_EQ(page->LogoImage->geometry(), QRect(start.topLeft() + QPoint(22, 12), start.bottomRight()));
  // After the release a move with no button held changes nothing.
  Mouse(QEvent::MouseMove, 30, 30, Qt::NoButton);
  EXPECT_EQ(page->LogoImage->geometry(), QRect(start.topLeft() + QPoint(22, 12), start.bottomRight()));
}

// The move to (500, 300) is far beyond the 240 by 64 picture's bottom-right, so the rectangle
// collapses to one pixel at that corner instead of turning inside out.
TEST_F(LogoPageTest, ResizePastTheFarCornerKeepsOnePixel) {
  Load(PictureFile("logo.bmp", {240, 64}, qRgb(0, 0, 0)));
  const QRect start = page->LogoImage->geometry();
  Mouse(QEvent::MouseMove, 1, 1, Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, 1, 1, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 500, 300, Qt::LeftButton);
  EXPECT_EQ(page->LogoImage->geometry(), QRect(start.bottomRight(), QSize(1, 1)));
}

// The press at (50, 20) lies outside the corner, so the move to (30, 25) drags the whole picture
// by (-20, 5) without resizing it.
TEST_F(LogoPageTest, PressOutsideTheCornerMovesThePicture) {
  Load(PictureFile("logo.bmp", {240, 64}, qRgb(0, 0, 0)));
  const QRect start = page->LogoImage->geometry();
  Mouse(QEvent::MouseMove, 50, 20, Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, 50, 20, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 30, 25, Qt::LeftButton);
  EXPECT_EQ(page->LogoImage->geometry(), start.translated(-20, 5));
  Mouse(QEvent::MouseButtonRelease, 30, 25, Qt::NoButton);
  Mouse(QEvent::MouseMove, 60, 40, Qt::NoButton);
  EXPECT_EQ(page->LogoImage->geometry(), start.translated(-20, 5));
}

// A black picture dragged 20 to the left: frame columns 220..239 stay white. What the display
// keeps is that image, page by page.
TEST_F(LogoPageTest, SetToDeviceSendsTheComposedFrameToTheDisplay) {
  // Only connected tests can send; the drag from 100 to 80 moves the picture 20 pixels left.
  ConnectToDisplay();
  Load(PictureFile("black.png", {240, 64}, qRgb(0, 0, 0)));
  Drag({100, 10}, {80, 10});
  Click(Child<QLabel>("SetToDevice_cmd"));
  for (int p = 0; p < kLogoPages; ++p) {
    // One stored-page effect is awaited per page, each up to two seconds, before the display's
    // memory is read.
    ASSERT_TRUE(display->WaitForEffect(sim::Effect::kLogoPageStored, 2s)) << p;
  }
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_TRUE(page->LogoImage->isHidden());
  const sim::LogoMemory logo = display->Snapshot().logo;
  for (int p = 0; p < kLogoPages; ++p) {
    for (int x = 0; x < kLogoWidth; ++x) {
      // One byte per column per page, at p * 240 + x: columns still covered by the black picture
      // read 0xFF, the 20 uncovered white ones 0x00.
      ASSERT_EQ(logo.bytes[size_t(p * 240 + x)], x < 220 ? 0xFF : 0x00) << p << "," << x;
    }
  }
  EXPECT_EQ(display->Snapshot().screen.shows, sim::DisplayScreen::Shows::kLogo);
}

TEST_F(LogoPageTest, WithoutADisplayTheBoxSaysSoAndNothingIsSent) {
  // No ConnectToDisplay here, so there is no link and the display's logo memory must stay blank.
  Click(Child<QLabel>("SetToDevice_cmd"));
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(test::Describe(dialogs.boxes[0]),
            "[Error] Please connect with device first.\nThe logo was not sent. (0)");
  EXPECT_TRUE(display->Snapshot().logo.Blank());
}

TEST_F(LogoPageTest, AFrameThatCannotBeWrittenShowsDataNotWrite) {
  ConnectToDisplay();
  // The port is open but writes fail, so the first page already fails and the box names page 1 of
  // 8.
  display->Stop();  // the line dies under the open port: writes fail
  Click(Child<QLabel>("SetToDevice_cmd"));
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].text.startsWith(
      "Write data fail, Please make sure device cable has correct plug-in.\nPage 1 of 8"))
      << dialogs.boxes[0].text.toStdString();
}

// A good picture is placed and composed first; the three bad loads after it must leave that canvas
// and placement as they were.
TEST_F(LogoPageTest, AnUnreadableBitmapNamesTheFileAndLeavesThePageAsItWas) {
  Load(PictureFile("good.bmp", {120, 32}, qRgb(0, 0, 0)));
  Drag({50, 10}, {60, 15});
  Click(Child<QLabel>("SetToDevice_cmd"));  // composes the frame (no display: one box)
  const LogoCanvas composed = page->Canvas();
  const QRect placed = page->LogoImage->geometry();
  // The canvas must hold black pixels, or the equality checks below would also pass on a canvas
  // that was never composed.
  ASSERT_NE(std::count(composed.begin(), composed.end(), kArgbBlack), 0);
  dialogs.Clear();

  const QString broken = QDir(folder.path()).filePath("broken.bmp");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("BM this is not a bitmap");
  file.close();
  // A named pipe with no writer makes a plain open for reading wait forever, so loading it must
  // fail without blocking the test.
  const QString pipe = QDir(folder.path()).filePath("pipe.bmp");  // would block a plain read
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString missing = QDir(folder.path()).filePath("gone.bmp");
  // A file with bitmap-looking junk, a pipe, and a path never created: each must give exactly one
  // Error box naming the path.
  for (const QString& bad : {broken, pipe, missing}) {
    Load(bad);
    ASSERT_EQ(dialogs.boxes.size(), 1u) << bad.toStdString();
    EXPECT_TRUE(dialogs.boxes[0].text.contains(bad)) << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(dialogs.boxes[0].title, "Error");
    EXPECT_TRUE(page->Canvas() == composed) << bad.toStdString();
    EXPECT_EQ(page->LogoImage->geometry(), placed);
    EXPECT_TRUE(page->LogoImage->isHidden());
    dialogs.Clear();
  }
}

TEST_F(LogoPageTest, TheDialogOffersEveryPictureFormatThatLoadsAndAllFiles) {
  // No file is queued, so the dialog counts as cancelled and only its request is recorded.
  Click(Child<QLabel>("LoadBitmap_cmd"));  // cancelled
  ASSERT_EQ(dialogs.fileAsks.size(), 1u);
  // Four pipe-separated parts: the pictures label, their semicolon-joined patterns, "All files"
  // and "*".
  const QStringList parts = dialogs.fileAsks[0].filter.split(u'|');
  ASSERT_EQ(parts.size(), 4) << dialogs.fileAsks[0].filter.toStdString();
  const QStringList patterns = parts[1].split(u';');
  for (const char* format : {"bmp", "png", "jpg", "jpeg"})
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.") + QLatin1String(format))) << format;
  // Every format this Qt build can read must be offered as *.ext, besides the four named above.
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.") + QString::fromLatin1(format)))
        << format.toStdString();
  EXPECT_EQ(parts[2], QStringLiteral("All files"));
  EXPECT_EQ(parts[3], QStringLiteral("*"));
  EXPECT_TRUE(page->LogoImage->isHidden());
}

}  // namespace
}  // namespace vfd
