// The picture decoder's entry point in libvfdconfig-picture.so, which a run without a screen
// loads for the logo's picture (/l): the toolkit's image reader without any application
// object, window or display server.
#include "ui/library_entries.h"
#include "ui/picture_file.h"

extern "C" __attribute__((visibility("default"))) void vfdconfig_read_picture(
    const char* path, PictureSink sink, void* context) {
  const vfd::PictureRead read = vfd::PictureFileReader().Read(path);
  const vfd::LogoPicture& picture = read.picture;
  sink(context, read.outcome.code, read.outcome.detail.c_str(), picture.width, picture.height,
       picture.pixels.data());
}
