/*
 * Sends one frame on the link's handle, true when every byte was written.
 */
#include "device/link_io.h"

namespace vfd {

bool SendFrame(DeviceLink& link, const std::vector<uint8_t>& frame) {
  return link.port.Write(link.linkHandle, frame.data(), frame.size()) == frame.size();
}

}  // namespace vfd
