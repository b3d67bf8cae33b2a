// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/frame_builder.h"

#include <algorithm>

namespace vfd {

std::vector<uint8_t> BuildFrame(CmdIndex which, std::span<const uint8_t> data) {
  const CmdFrame& entry = kCmdFrames[which];
  std::vector<uint8_t> frame(entry.length, 0);
  // min keeps the template copy inside the frame when an entry is shorter than its cmd array.
  const size_t templateBytes = std::min<size_t>(entry.length, sizeof entry.cmd);
  std::copy_n(entry.cmd, templateBytes, frame.begin());
  // A Data_Pos at or past the length writes no data. Otherwise data is cut to the room left:
  // length 10, Data_Pos 6 and 8 data bytes copy only 4.
  if (entry.Data_Pos < frame.size()) {
    const size_t room = frame.size() - entry.Data_Pos;
    std::copy_n(data.begin(), std::min(room, data.size()), frame.begin() + entry.Data_Pos);
  }
  return frame;
}

}  // namespace vfd
