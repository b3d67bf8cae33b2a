// SPDX-License-Identifier: GPL-3.0-or-later
// vfd_example_files: writes the example files the package carries into FOLDER, made by the
// program's own code: a font file of currency signs and box-drawing pieces, to try the font
// tab and /f with, and a logo picture to try the "LOGO Setting" page with.
//   vfd_example_files FOLDER      writes FOLDER/currency-and-boxes.luf, FOLDER/logo-240x64.bmp
#include <cstdio>
#include <string>

#include "font/font_file.h"
#include "platform/atomic_file.h"
#include "tools/example_font.h"
#include "tools/example_logo.h"

namespace {

int Usage(FILE* to = stderr) {
  std::fprintf(to, "usage: vfd_example_files FOLDER\n"
                   "  writes FOLDER/currency-and-boxes.luf and FOLDER/logo-240x64.bmp\n");
  return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Usage();
  const std::string folder = argv[1];
  // An option where the folder belongs is a question or a slip, never a folder to write in.
  if (folder == "--help" || folder == "-h") return Usage(stdout);
  if (folder.starts_with("-")) return Usage();
  const vfd::Outcome font =
      vfd::SaveFontFile(folder + "/currency-and-boxes.luf", vfd::tools::ExampleFont());
  std::string why = font.detail;
  if (!font.Ok() ||
      !vfd::WriteFileAtomically(folder + "/logo-240x64.bmp", vfd::tools::ExampleLogoBmp(), &why)) {
    std::fprintf(stderr, "vfd_example_files: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
