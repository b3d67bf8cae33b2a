// SPDX-License-Identifier: GPL-3.0-or-later
// The generated pictures start from a cleared image: nothing of the memory they were drawn
// in shows where the drawing leaves the picture alone (the sanitizer build fills new memory
// with a pattern, so an uncleared image shows it).
#include <QImage>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct PictureCase {
  const char* name;
  bool transparent;  // the icon's background is transparent, a picture's is white
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class SkinPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SkinPicture, ItsUntouchedCornersAreClear) {
  const QImage image(QStringLiteral(VFD_RES_OUTPUT_DIR "/") + QString::fromLatin1(GetParam().name));
  ASSERT_FALSE(image.isNull()) << GetParam().name;
  const int w = image.width(), h = image.height();
  // The plates are rounded and the pictures leave their edges free: every corner is
  // background.
  for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
    const QColor pixel = image.pixelColor(corner);
    if (GetParam().transparent) {
      EXPECT_EQ(pixel.alpha(), 0) << GetParam().name << " at " << corner.x() << "," << corner.y();
    } else {
      // JPEG compression moves white by a few steps at most.
      EXPECT_GE(std::min({pixel.red(), pixel.green(), pixel.blue()}), 240)
          << GetParam().name << " at " << corner.x() << "," << corner.y();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generated, SkinPicture,
    ::testing::Values(PictureCase{"Link.ico", true}, PictureCase{"bottom.jpg", false},
                      PictureCase{"motion.jpg", false}, PictureCase{"btn.jpg", false},
                      PictureCase{"btn_click.jpg", false}, PictureCase{"index.jpg", false},
                      PictureCase{"interface.jpg", false}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == '.') c = '_';
      return name;
    });

}  // namespace
