#include "platform/whole_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace vfd {

WholeFile ReadWholeFile(const std::string& path, size_t maxBytes) {
  WholeFile f;
  const auto fail = [&f](WholeFileError error, std::string why) {
    f.error = error;
    f.why = std::move(why);
    return f;
  };
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
    return fail(WholeFileError::kMissing, path + " does not exist");
  if (!S_ISREG(info.st_mode))
    return fail(WholeFileError::kNotRegular, path + " is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(WholeFileError::kMissing, "cannot open " + path + ": " + std::strerror(errno));
  f.bytes.assign(maxBytes + 1, '\0');
  in.read(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
  if (in.bad())
    return fail(WholeFileError::kUnreadable, "cannot read " + path + ": " + std::strerror(errno));
  f.bytes.resize(static_cast<size_t>(in.gcount()));
  if (f.bytes.size() > maxBytes) {
    f.bytes.clear();
    return fail(WholeFileError::kTooLarge, path + " is larger than " + std::to_string(maxBytes) +
                                               " bytes");
  }
  return f;
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace vfd
