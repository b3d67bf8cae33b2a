// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/isp_request.h"

namespace vfd {
namespace {

// Byte offsets of the header fields; value, index and length take two bytes each.
enum HeaderPos : size_t {
  kPosRequestType = 0,
  kPosRequest = 1,
  kPosValue = 2,
  kPosIndex = 4,
  kPosLength = 6,
};

// Low byte first, so 0x3000 is stored as 00 30.
void PutLittleEndian(IspHeaderBytes& bytes, size_t pos, uint16_t value) {
  bytes[pos] = static_cast<uint8_t>(value & 0xFF);
  bytes[pos + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

// For example, EraseRequest(0x3000, 1) gives C0 F2 00 30 01 00 03 00. The page count fills the
// index's low byte, and its high byte stays 0.
IspHeaderBytes HeaderBytes(const IspHeader& h) {
  IspHeaderBytes bytes{};
  bytes[kPosRequestType] = h.requestType;
  bytes[kPosRequest] = h.request;
  PutLittleEndian(bytes, kPosValue, h.value);
  PutLittleEndian(bytes, kPosIndex, h.index);
  PutLittleEndian(bytes, kPosLength, h.length);
  return bytes;
}

// The probe and the identity request differ only in value.
IspHeader SyncRequest(uint16_t value) { return {kToDisplay, kRequestSync, value, 0, 0}; }

IspHeader FlashIdRequest() {
  return {kFromDisplay, kRequestFlashId, 0, 0, static_cast<uint16_t>(kFlashIdAnswerBytes)};
}

IspHeader EraseRequest(uint16_t pageAddress, uint8_t pageCount) {
  return {kFromDisplay, kRequestErase, pageAddress, pageCount,
          static_cast<uint16_t>(kEraseAnswerBytes)};
}

IspHeader ReadRequest(uint16_t address, uint16_t length) {
  return {kFromDisplay, kRequestRead, address, 0, length};
}

IspHeader ProgramRequest(uint16_t address, uint16_t length) {
  return {kToDisplay, kRequestProgram, address, 0, length};
}

// Carries kFinalizeValue in value, with no data stage.
IspHeader FinalizeRequest() { return {kToDisplay, kRequestFinalize, kFinalizeValue, 0, 0}; }

}  // namespace vfd
