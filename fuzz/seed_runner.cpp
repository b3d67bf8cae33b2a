// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzz target as a plain program, for the test suite and for compilers without libFuzzer:
//   fuzz_NAME_seeds PATH...
// feeds every file named, and every file in every folder named, to LLVMFuzzerTestOneInput:
// first whole, then as kMutationsPerSeed variants made by a pseudo-random sequence with a
// fixed start (a byte changed, dropped or repeated, the file cut short), the same on every
// run. A target that finds a fault aborts (or its sanitizer stops it); exit status 1 when a
// path cannot be read or no seed was found, 2 without arguments.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

constexpr int kMutationsPerSeed = 200;

using Bytes = std::vector<uint8_t>;

void Run(const Bytes& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

Bytes Mutated(Bytes bytes, std::mt19937& random) {
  if (bytes.empty()) return Bytes(1, static_cast<uint8_t>(random()));
  const size_t at = random() % bytes.size();
  switch (random() % 4) {
    case 0: bytes[at] = static_cast<uint8_t>(random()); break;
    case 1: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
    case 2: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes[at]); break;
    default: bytes.resize(at); break;
  }
  return bytes;
}

bool RunSeed(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
    return false;
  }
  const Bytes seed{std::istreambuf_iterator<char>(in), {}};
  Run(seed);
  std::mt19937 random(static_cast<uint32_t>(seed.size()));
  Bytes variant = seed;
  for (int i = 0; i < kMutationsPerSeed; ++i) {
    // Every fourth variant starts again from the seed, so that changes do not pile up into
    // noise that every parser refuses on its first line.
    variant = Mutated(i % 4 == 0 ? seed : variant, random);
    Run(variant);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
    return 2;
  }
  int seeds = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<fs::path> files;
    std::error_code error;
    if (fs::is_directory(argv[i], error)) {
      for (const auto& entry : fs::directory_iterator(argv[i], error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.emplace_back(argv[i]);
    }
    if (error) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.message().c_str());
      return 1;
    }
    for (const fs::path& file : files) {
      if (!RunSeed(file)) return 1;
      ++seeds;
    }
  }
  if (seeds == 0) {
    std::fprintf(stderr, "no seed files found\n");
    return 1;
  }
  std::printf("%d seeds, %d runs each\n", seeds, 1 + kMutationsPerSeed);
  return 0;
}
