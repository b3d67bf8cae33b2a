// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_file.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/whole_file.h"

namespace vfd {

namespace {

// 32u << 20 is 33,554,432 bytes, the cap handed to ReadWholeFile.
constexpr size_t kMaxPictureFileBytes = 32u << 20;  // far beyond any logo, bounded all the same

}  // namespace

QImage ReadPictureImage(const std::string& path, std::string& why) {
  const WholeFile file = ReadWholeFile(path, kMaxPictureFileBytes);
  // On a read failure only why is set and a null image returns, so callers test isNull.
  if (file.error != WholeFileError::kNone) {
    why = file.why;
    return {};
  }
  // Reading from an in-memory buffer with no format set lets the reader detect the format from the
  // bytes themselves.
  QImageReader reader;
  QBuffer bytes;
  bytes.setData(file.bytes.data(), qsizetype(file.bytes.size()));
  reader.setDevice(&bytes);
  const QImage image = reader.read();
  if (image.isNull()) {
    why = "Cannot read the picture " + path + ": " + reader.errorString().toStdString() +
          ". Choose a .bmp, .png or .jpg picture.";
  }
  return image;
}

LogoPicture PictureOf(const QImage& loaded) {
  // Converting to ARGB32 first makes each scan line QRgb values, whatever the source format.
  const QImage image = loaded.convertToFormat(QImage::Format_ARGB32);
  LogoPicture picture{image.width(), image.height(), {}};
  picture.pixels.reserve(size_t(image.width()) * size_t(image.height()));
  // Appending width pixels per row gives a packed vector: a 3×2 image yields 6 entries, row by
  // row.
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    picture.pixels.insert(picture.pixels.end(), line, line + image.width());
  }
  return picture;
}

PictureRead PictureFileReader::Read(const std::string& path) {
  std::string why;
  const QImage image = ReadPictureImage(path, why);
  // A failure pairs FILE_READ_ERROR and why with an empty picture.
  if (image.isNull()) return {Outcome(FILE_READ_ERROR, why), {}};
  return {SUCCESS, PictureOf(image)};
}

}  // namespace vfd
