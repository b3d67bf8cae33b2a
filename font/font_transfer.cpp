#include "font/font_transfer.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "device/frame_builder.h"
#include "device/link_io.h"
#include "platform/debug_trace.h"

namespace vfd {
namespace {

// A glyph record: the code, then the five glyph bytes.
constexpr size_t kRecordCodeByte = 0;
constexpr size_t kRecordGlyphByte = 1;
constexpr size_t kRecordBytes = kRecordGlyphByte + kGlyphBytes;
using Record = std::array<uint8_t, kRecordBytes>;
constexpr uint8_t kLastRecordCode = 0xFF;
// A display that streams this many records without 0xFF's is not going to end its stream.
constexpr int kMaxGlyphRecords = 2 * 256;

// The flags answer: one bit per code 0x00..0xFF, least significant bit first.
constexpr size_t kFlagsBytes = 32;
constexpr int kBitsPerByte = 8;

constexpr uint8_t kCellAck = 0x55;

// Progress: 99 * step / 246 while the cells move, then 100.
constexpr int kProgressScale = 99;
constexpr int kProgressSteps = 246;
constexpr int kProgressDone = 100;
constexpr char kReadingText[] = "Reading...";
constexpr char kRefreshText[] = "Refresh...";
constexpr char kWritingText[] = "Writing...";
constexpr char kDoneText[] = "Done";

void Report(DeviceLink& link, int percent, const char* text) {
  if (link.progress) link.progress->ShowProgress(percent, text);
}

int StepPercent(int step) { return kProgressScale * step / kProgressSteps; }

size_t ReadAnswer(DeviceLink& link, std::span<uint8_t> answer) {
  return link.port.Read(link.linkHandle, answer.data(), answer.size());
}

// A record read in pieces is completed from what follows, so that its rest can never start
// the next record; bytes that never come stay zero.
size_t ReadRecord(DeviceLink& link, Record& record) {
  record.fill(0);
  size_t count = ReadAnswer(link, record);
  if (count > 0 && count < record.size())
    count += ReadAnswer(link, std::span(record).subspan(count));
  return count;
}

// The 32-byte flags answer into the disabled bytes of codes 0x20..0xFF.
void StoreFlags(const std::array<uint8_t, kFlagsBytes>& flags, FontTable& table) {
  for (int code = kFirstFontCode; code <= 0xFF; ++code) {
    const bool userGlyph =
        flags[static_cast<size_t>(code / kBitsPerByte)] & (1u << (code % kBitsPerByte));
    table.OfCode(static_cast<uint8_t>(code)).disabled = userGlyph ? 0 : 1;
  }
}

std::vector<uint8_t> CellFrame(uint8_t code, const FontCell& cell) {
  if (cell.disabled) return BuildFrame(kCmdDisableCharacter, code);  // 02 FD 55 00 <code>
  std::array<uint8_t, 1 + kGlyphBytes> data{code};  // 02 FD 55 02 <code> <g0..g4>
  std::copy(cell.glyph.begin(), cell.glyph.end(), data.begin() + 1);
  return BuildFrame(kCmdDefineCharacter, data);
}

// A request whose answer is read next: what was pending before it answers no request of ours.
bool Request(DeviceLink& link, CmdIndex which, int pauseMs) {
  link.port.Purge(link.linkHandle, kPurgeReceive);
  const bool sent = SendFrame(link, BuildFrame(which));
  link.sleeper.SleepMs(pauseMs);
  return sent;
}

}  // namespace

ResultCode ReadFontFromDevice(DeviceLink& link, FontTable& table) {
  if (link.linkHandle == kInvalidLink) return NOT_CONNECT;
  if (!Request(link, kCmdReadGlyphs, kFontPauses.requestMs)) return DATA_NOT_READ;
  int stored = 0;
  for (int records = 1;; ++records) {
    Record record;
    const size_t count = ReadRecord(link, record);
    link.sleeper.SleepMs(kFontPauses.recordMs);
    if (count == 0) {
      DebugTrace("Font read: the display stopped after %d of 224 characters", stored);
      return DATA_NOT_READ;
    }
    const uint8_t code = record[kRecordCodeByte];
    if (code >= kFirstFontCode) {  // a record below 0x20 carries no user glyph: skipped
      std::copy_n(record.begin() + kRecordGlyphByte, kGlyphBytes, table.OfCode(code).glyph.begin());
      ++stored;
      Report(link, StepPercent(stored), kReadingText);
      if (code == kLastRecordCode) break;
    }
    if (records == kMaxGlyphRecords) {
      DebugTrace("Font read: %d records without an end", records);
      return DATA_NOT_READ;
    }
  }
  Report(link, kProgressDone, kRefreshText);

  std::array<uint8_t, kFlagsBytes> flags{};
  Request(link, kCmdReadFlags, kFontPauses.requestMs);
  const size_t count = ReadAnswer(link, flags);
  link.sleeper.SleepMs(kFontPauses.recordMs);
  if (count == flags.size())
    StoreFlags(flags, table);
  else
    DebugTrace("Font flags: %zu of %zu bytes; every character stays enabled", count, kFlagsBytes);
  return SUCCESS;
}

ResultCode WriteFontToDevice(DeviceLink& link, const FontTable& table) {
  if (link.linkHandle == kInvalidLink) return NOT_CONNECT;
  for (int row = 0; row < kFontRows; ++row) {
    for (int column = 0; column < kFontColumns; ++column) {
      const uint8_t code = FontCode(row, column);
      link.port.Purge(link.linkHandle, kPurgeReceive);
      SendFrame(link, CellFrame(code, table.At(row, column)));
      link.sleeper.SleepMs(kFontPauses.frameMs);
      std::array<uint8_t, 1> ack{};
      const size_t count = ReadAnswer(link, ack);
      link.sleeper.SleepMs(kFontPauses.ackMs);
      if (count == 0 || ack[0] != kCellAck) {
        DebugTrace("Font write: character 0x%02X %s", code,
                   count == 0 ? "was not acknowledged" : "was refused");
        return DATA_NOT_WRITE;
      }
      Report(link, StepPercent(row * kFontColumns + column), kWritingText);
    }
  }
  Report(link, kProgressDone, kDoneText);
  return SUCCESS;
}

}  // namespace vfd
