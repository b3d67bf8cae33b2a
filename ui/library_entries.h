// The entry points of the program's two private libraries, which hold everything that needs
// the GUI toolkit: vfdconfig itself links no Qt and loads them (dlopen) only when it opens the
// window or must read a picture file. Plain C across that border: each side keeps its own
// memory, and a library that does not match is refused by its symbol name, not by a crash.
#pragma once

#include <cstdint>

extern "C" {

// libvfdconfig-window.so: the main window with the batch switches (argv[1..] without the
// program's own options) carried out while it shows them, then the message loop. Returns the
// exit status. argc and argv are the program's, for the toolkit.
inline constexpr const char* kWindowLibrary = "libvfdconfig-window.so";
inline constexpr const char* kWindowEntry = "vfdconfig_window_main";
using WindowMain = int (*)(int argc, char** argv, const char* const* switches, int switchCount);

// libvfdconfig-picture.so: reads a picture file and hands the result to `sink` once, before it
// returns: on success code 0 (SUCCESS) with the pixels, row by row as 0xAARRGGBB; else the
// outcome code and its reason, with no pixels. The pixels and the reason belong to the
// library and live only during the call.
inline constexpr const char* kPictureLibrary = "libvfdconfig-picture.so";
inline constexpr const char* kPictureEntry = "vfdconfig_read_picture";
using PictureSink = void (*)(void* context, int code, const char* reason, int width, int height,
                             const std::uint32_t* pixels);
using ReadPicture = void (*)(const char* path, PictureSink sink, void* context);

}
