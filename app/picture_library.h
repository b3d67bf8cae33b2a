// Picture files for a run without a screen (/l), read by the picture decoder library, which
// is loaded only when the first picture must be read: a run without /l maps no GUI toolkit.
#pragma once

#include <memory>
#include <string>

#include "control/picture_reader.h"

namespace vfd {

class PrivateLibrary;

class PictureLibraryReader final : public PictureReader {
 public:
  explicit PictureLibraryReader(std::string programDir);
  ~PictureLibraryReader() override;

  // FILE_READ_ERROR naming the library when it cannot be loaded; else what the decoder says.
  PictureRead Read(const std::string& path) override;

 private:
  std::string programDir_;
  std::unique_ptr<PrivateLibrary> library_;
};

}  // namespace vfd
