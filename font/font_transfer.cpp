// SPDX-License-Identifier: GPL-3.0-or-later
#include "font/font_transfer.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "device/exchange.h"
#include "device/frame_builder.h"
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

std::string Hex(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// The 32-byte flags answer into the disabled bytes of codes 0x20..0xFF.
void StoreFlags(const std::array<uint8_t, kFlagsBytes>& flags, FontTable& table) {
  for (int code = kFirstFontCode; code <= 0xFF; ++code) {
    const bool userGlyph = flags[static_cast<size_t>(code / kBitsPerByte)] &
                           (1u << (code % kBitsPerByte));
    table.OfCode(static_cast<uint8_t>(code)).disabled = userGlyph ? 0 : 1;
  }
}

std::vector<uint8_t> CellFrame(uint8_t code, const FontCell& cell) {
  if (cell.disabled) return BuildFrame(kCmdDisableCharacter, code);  // 02 FD 55 00 <code>
  std::array<uint8_t, 1 + kGlyphBytes> data{code};                   // 02 FD 55 02 <code> <g0..g4>
  std::copy(cell.glyph.begin(), cell.glyph.end(), data.begin() + 1);
  return BuildFrame(kCmdDefineCharacter, data);
}

}  // namespace

Outcome ReadFontFromDevice(DeviceLink& link, FontTable& table) {
  if (!link.Available()) return NOT_CONNECT;

  // Each record is read within the answer wait: a late record, or one in pieces, is read
  // whole. One that does not come whole is used as far as it came (the rest zero), and the
  // exchange discards what trails it, so its rest can never start the next record.
  Record record{};
  // The request and the first record; what was pending before it answers no request of ours.
  Answer read = Ask(link, BuildFrame(kCmdReadGlyphs), kPauses.fontRequestMs, record, kAnswerWaitMs);
  if (!read.Sent()) return {DATA_NOT_READ, "the read request could not be sent"};
  int stored = 0;
  for (int records = 1;; ++records) {
    link.sleeper.SleepMs(kPauses.fontRecordMs);
    if (read.count == 0)
      return {DATA_NOT_READ, "the display stopped sending after " + std::to_string(stored) +
                                 " of 224 characters"};
    const uint8_t code = record[kRecordCodeByte];
    if (code >= kFirstFontCode) {  // a record below 0x20 carries no user glyph: skipped
      std::copy_n(record.begin() + kRecordGlyphByte, kGlyphBytes, table.OfCode(code).glyph.begin());
      ++stored;
      Report(link, StepPercent(stored), kReadingText);
      if (code == kLastRecordCode) break;
    }
    if (records == kMaxGlyphRecords)
      return {DATA_NOT_READ, "the display sent " + std::to_string(records) +
                                 " records without ending its stream"};
    record.fill(0);
    read = ReadMore(link, record, kAnswerWaitMs);
  }
  Report(link, kProgressDone, kRefreshText);

  std::array<uint8_t, kFlagsBytes> flags{};
  const Answer flagsRead =
      Ask(link, BuildFrame(kCmdReadFlags), kPauses.fontRequestMs, flags, kAnswerWaitMs);
  link.sleeper.SleepMs(kPauses.fontRecordMs);
  if (flagsRead.Complete())
    StoreFlags(flags, table);
  else
    DebugTrace("Font flags: %zu of %zu bytes; every character stays enabled", flagsRead.count,
               kFlagsBytes);
  return SUCCESS;
}

Outcome WriteFontToDevice(DeviceLink& link, const FontTable& table) {
  if (!link.Available()) return NOT_CONNECT;
  for (int row = 0; row < kFontRows; ++row) {
    for (int column = 0; column < kFontColumns; ++column) {
      const uint8_t code = FontCode(row, column);
      std::array<uint8_t, 1> ack{};
      const Answer answer = Ask(link, CellFrame(code, table.At(row, column)),
                                kPauses.fontFrameMs, ack, kAnswerWaitMs);
      link.sleeper.SleepMs(kPauses.fontAckMs);
      if (!answer.Sent())
        return {DATA_NOT_WRITE, "character " + Hex(code) + " could not be sent"};
      if (!answer.Complete())
        return {DATA_NOT_WRITE, "the display did not acknowledge character " + Hex(code)};
      if (ack[0] != kCellAck)
        return {DATA_NOT_WRITE, "the display refused character " + Hex(code) + " (answer " +
                                    Hex(ack[0]) + ")"};
      Report(link, StepPercent(row * kFontColumns + column), kWritingText);
      const int written = row * kFontColumns + column + 1;
      if (link.StopRequested() && written < kFontRows * kFontColumns)
        return {DATA_NOT_WRITE, "stopped on request after character " + Hex(code) + " (" +
                                    std::to_string(written) + " of " +
                                    std::to_string(kFontRows * kFontColumns) +
                                    "); the display holds part of the font"};
    }
  }
  Report(link, kProgressDone, kDoneText);
  return SUCCESS;
}

}  // namespace vfd
