/*
 * Reads a picture file through the one entry point of the decoder library, which is loaded on the
 * first Read and then kept for every later call. The decoder answers through the TakePicture
 * callback, which copies the code, the reason and the pixels into a PictureRead that lives in
 * Read's frame. If the decoder never calls back, the preset FILE_READ_ERROR answer is what Read
 * returns.
 */
#include "app/picture_library.h"

#include "app/private_library.h"
#include "ui/library_entries.h"

namespace vfd {

namespace {

// The decoder's answer, copied while the call lasts.
void TakePicture(void* context, int code, const char* reason, int width, int height,
                 const std::uint32_t* pixels) {
  PictureRead& read = *static_cast<PictureRead*>(context);
  read.outcome = Outcome(static_cast<ResultCode>(code), reason == nullptr ? "" : reason);
  if (!read.outcome.Ok()) return;
  read.picture.width = width;
  read.picture.height = height;
  // The count is taken in size_t so that the int product cannot overflow; a 240x64 picture copies
  // 15360 values from the decoder's buffer before the call returns.
  read.picture.pixels.assign(pixels, pixels + size_t(width) * size_t(height));
}

}  // namespace

PictureLibraryReader::PictureLibraryReader(std::string programDir)
    : programDir_(std::move(programDir)) {}

PictureLibraryReader::~PictureLibraryReader() = default;

PictureRead PictureLibraryReader::Read(const std::string& path) {
  // A failed load is kept as well, so every later Read gives the same reason without trying to
  // load again.
  if (!library_) library_ = std::make_unique<PrivateLibrary>(programDir_, kPictureLibrary, kPictureEntry);
  if (library_->Entry() == nullptr) {
    return {Outcome(FILE_READ_ERROR, "Cannot read the picture " + path + ": " + library_->Why()),
            {}};
  }
  PictureRead read{Outcome(FILE_READ_ERROR, "The picture decoder gave no answer."), {}};
  reinterpret_cast<ReadPicture>(library_->Entry())(path.c_str(), TakePicture, &read);
  return read;
}

}  // namespace vfd
