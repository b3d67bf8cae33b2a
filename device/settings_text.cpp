// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/settings_text.h"

#include <array>

#include "device/frame_builder.h"
#include "device/variant.h"
#include "platform/ascii_case.h"

namespace vfd {
namespace {

// Indexed by the record's parity code less '0': none, even, odd.
constexpr std::array<const char*, 3> kLowerParityTexts = {",n", ",e", ",o"};
constexpr std::array<const char*, 3> kUpperParityTexts = {",N", ",E", ",O"};
// Index 0 is 8 data bits, so each baud and parity pair is probed with 8 bits before 7.
constexpr std::array<const char*, 2> kProbeDataBitsTexts = {",8", ",7"};
constexpr const char* kStopBitsText = ",1";

// Variant 1's line codes, indexed by the record's code ('0'-based).
constexpr std::array<char, 4> kVariant1BaudCodes = {'1', '0', '7', '6'};
// Indexed like kLowerParityTexts: the variant-1 codes for none, even and odd.
constexpr std::array<char, 3> kVariant1ParityCodes = {'1', '3', '5'};

// The table index of a code '0'..'0'+count-1, or count when it lies outside.
size_t CodeIndex(char code, size_t count) {
  // A code below '0' gives a negative index and also maps to count; for example '2' with count 4
  // gives 2, and '4' gives 4.
  const int index = code - '0';
  return (index >= 0 && static_cast<size_t>(index) < count) ? static_cast<size_t>(index) : count;
}

}  // namespace

// Example: '2', '1', '8' in lower case builds "19200" + ",e" + ",8" + ",1", so "19200,e,8,1". A
// bad field is skipped, yet ",1" is always appended.
std::string SettingsTextFromCodes(char baudCode, char parityCode, char dataBitsCode,
                                  ParityLetters letters) {
  const auto& parityTexts =
      letters == ParityLetters::kLower ? kLowerParityTexts : kUpperParityTexts;
  std::string text;
  if (const size_t b = CodeIndex(baudCode, kBaudTexts.size()); b < kBaudTexts.size())
    text += kBaudTexts[b];
  if (const size_t p = CodeIndex(parityCode, parityTexts.size()); p < parityTexts.size())
    text += parityTexts[p];
  if (dataBitsCode == '7' || dataBitsCode == '8') text += std::string(",") + dataBitsCode;
  return text + kStopBitsText;
}

std::string LineCodeOutsideSettings(char baudCode, char parityCode, char dataBitsCode) {
  // Shows the code as its character number, so the code '4' reads as 52.
  const auto value = [](char code) { return std::to_string(static_cast<unsigned char>(code)); };
  if (CodeIndex(baudCode, kBaudTexts.size()) == kBaudTexts.size())
    return "the baud rate value " + value(baudCode) + " is none of the display's 48 to 51 " +
           "(4800, 9600, 19200, 38400 baud)";
  // Both parity tables have three entries, so the lower table's size stands for either.
  if (CodeIndex(parityCode, kLowerParityTexts.size()) == kLowerParityTexts.size())
    return "the parity value " + value(parityCode) + " is none of the display's 48 to 50 " +
           "(none, even, odd)";
  if (dataBitsCode != '7' && dataBitsCode != '8')
    return "the data bits value " + value(dataBitsCode) + " is none of the display's 55 or 56 " +
           "(7 or 8 data bits)";
  return {};
}

// Example: attempt 23 gives data bits 23 % 2 = 1 (",7"), parity 11 % 3 = 2 (",O") and baud 23 / 6
// = 3 ("38400"). An attempt of 24 or more wraps the baud rate round.
std::string ProbeSettingsText(size_t attempt) {
  const size_t dataBits = attempt % kProbeDataBitsTexts.size();
  const size_t parity = attempt / kProbeDataBitsTexts.size() % kUpperParityTexts.size();
  const size_t baud = attempt / (kProbeDataBitsTexts.size() * kUpperParityTexts.size());
  return std::string(kBaudTexts[baud % kBaudTexts.size()]) + kUpperParityTexts[parity] +
         kProbeDataBitsTexts[dataBits] + kStopBitsText;
}

std::optional<size_t> ProbeAttemptOf(std::string_view settingsText) {
  for (size_t attempt = 0; attempt < kProbeSettingsCount; ++attempt) {
    // Compares ignoring case, so a lower-case parity letter still finds its attempt.
    if (EqualsIgnoringCase(settingsText, ProbeSettingsText(attempt))) return attempt;
  }
  return std::nullopt;
}

LineCodes DisplayLineCodes(const DeviceConfig& config, int32_t variant) {
  LineCodes codes{config.dataBitsCode, config.baudCode, config.parityCode};
  // Any other variant takes the record's codes unchanged.
  if (variant != kVariant1) return codes;
  // A code outside the variant-1 table is passed through as the record holds it; for example baud
  // '2' (19200) becomes '7'.
  if (const size_t b = CodeIndex(config.baudCode, kVariant1BaudCodes.size());
      b < kVariant1BaudCodes.size())
    codes.baud = kVariant1BaudCodes[b];
  if (const size_t p = CodeIndex(config.parityCode, kVariant1ParityCodes.size());
      p < kVariant1ParityCodes.size())
    codes.parity = kVariant1ParityCodes[p];
  return codes;
}

std::vector<uint8_t> LineFrame(const LineCodes& codes) {
  // The data order dataBits, baud, parity matches the header's 02 F6 frame layout.
  const uint8_t data[] = {static_cast<uint8_t>(codes.dataBits), static_cast<uint8_t>(codes.baud),
                          static_cast<uint8_t>(codes.parity)};
  return BuildFrame(kCmdLineFrame, data);
}

}  // namespace vfd
