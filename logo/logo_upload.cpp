// SPDX-License-Identifier: GPL-3.0-or-later
#include "logo/logo_upload.h"

#include <string>

#include "device/exchange.h"
#include "device/frame_builder.h"

namespace vfd {

namespace {

// The data of the page frame as the table entry places it after 02 FC 01: the page number,
// then the count of column bytes that follow, high byte first.
constexpr uint8_t kPageBytesHigh = kLogoPageBytes >> 8;    // 00
constexpr uint8_t kPageBytesLow = kLogoPageBytes & 0xFF;   // F0
constexpr size_t kPageFrameLeadBytes = 3;   // 02 FC 01, from the table entry
constexpr size_t kPageHeaderDataBytes = 3;  // p, 00, F0
constexpr int kPercentDone = 100;
constexpr char kSendingText[] = "Sending...";

}  // namespace

std::vector<uint8_t> LogoPageFrame(const LogoBuffer& buffer, int page) {
  std::vector<uint8_t> data{static_cast<uint8_t>(page), kPageBytesHigh, kPageBytesLow};
  const auto columns = PageColumns(buffer, page);
  data.insert(data.end(), columns.begin(), columns.end());
  static_assert(kPageFrameLeadBytes + kPageHeaderDataBytes + kLogoPageBytes == kLogoPageFrameBytes);
  return BuildFrame(kCmdLogoPage, data);
}

Outcome SendLogoToDevice(DeviceLink& link, const LogoBuffer& buffer,
                         const std::function<void()>& betweenPages) {
  if (!link.Available()) {
    return {NOT_CONNECT, "The logo was not sent."};
  }
  for (int page = 0; page < kLogoPages; ++page) {
    if (!Send(link, LogoPageFrame(buffer, page))) {
      return {DATA_NOT_WRITE, "Page " + std::to_string(page + 1) + " of " +
                                  std::to_string(kLogoPages) +
                                  " of the logo could not be written; "
                                  "the display may show part of it. Send the logo again."};
    }
    if (link.progress)
      link.progress->ShowProgress(kPercentDone * (page + 1) / kLogoPages, kSendingText);
    if (link.StopRequested() && page + 1 < kLogoPages) {
      return {DATA_NOT_WRITE, "Stopped on request after page " + std::to_string(page + 1) +
                                  " of " + std::to_string(kLogoPages) +
                                  " of the logo; the display may show part of it."};
    }
    if (betweenPages) betweenPages();
    link.sleeper.SleepMs(kPauses.logoPageMs);
  }
  return {};
}

}  // namespace vfd
