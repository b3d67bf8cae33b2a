// SPDX-License-Identifier: GPL-3.0-or-later
// The byte scrambling of firmware containers: every bit of a byte moves to a new place.
//   bit   0 1 2 3 4 5 6 7
//   goes  7 3 2 6 5 4 1 0   (EncodeBits; DecodeBits is its exact inverse)
// "abc" (61 62 63) encodes to 92 1A 9A.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace vfd {

// Called every tenth byte with (i + 1) / (count + 1) + 0.01, i the byte about to change.
using ScrambleProgress = std::function<void(float fraction)>;

uint8_t EncodeByte(uint8_t b);
uint8_t DecodeByte(uint8_t b);

// In place.
void EncodeBits(std::span<uint8_t> bytes, const ScrambleProgress& progress = {});
void DecodeBits(std::span<uint8_t> bytes, const ScrambleProgress& progress = {});

}  // namespace vfd
