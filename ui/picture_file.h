// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files for the logo, read with the toolkit's image reader. QImage needs no
// application object, no window and no display server, so a run without a screen reads
// pictures the same way the logo page does.
#pragma once

#include <QImage>
#include <string>

#include "control/picture_reader.h"

namespace vfd {

// Any picture the toolkit reads (.bmp as the dialog offers, .png, .jpg, ...), read whole and
// bounded first, so that a pipe or a huge file cannot stall the program. A null image with
// `why` naming the file and the remedy when it cannot be read.
QImage ReadPictureImage(const std::string& path, std::string& why);

// The pixels of an image, row by row, as 0xAARRGGBB.
LogoPicture PictureOf(const QImage& image);

class PictureFileReader final : public PictureReader {
 public:
  PictureRead Read(const std::string& path) override;
};

}  // namespace vfd
