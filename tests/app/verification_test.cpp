// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict of /v: the chain of settings, the command type over the chain, the chain over
// the firmware version, and what happens without a display.
#include "control/verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace vfd {
namespace {

// Every compared field gets a value a test can change away from. The message's 24 bytes end in
// "1234" past the 20th byte, which the case for bytes 21 to 24 depends on.
DeviceConfig SampleConfig() {
  DeviceConfig c{};
  c.baudCode = '2';
  c.parityCode = '0';
  c.dataBitsCode = '8';
  c._DisInfo = 1;
  std::memcpy(c.message, "WELCOME TO OUR STORE1234", sizeof c.message);
  c.charSet = 3;
  c.codePage = 2;
  c.DL1 = 4;
  c.DL2 = 5;
  // '1' is character code 49, the "File::49" of the trace test below.
  c.commandType = '1';
  return c;
}

// Both sides read, the display linked, reporting firmware "V1.00".
VerifyInput Linked(const DeviceConfig& file, const DeviceConfig& device) {
  // The configuration side is given and both records are present, so the chain and the command
  // type decide. firmwareGiven is left at its default, so the firmware version plays no part
  // unless a test sets it.
  VerifyInput in;
  in.configGiven = true;
  in.fileConfig = file;
  in.deviceConfig = device;
  in.linked = true;
  in.versionText = "PN:V1.00";
  return in;
}

using Change = std::function<void(DeviceConfig&)>;

// Only the display's copy is changed, so the verdict and its text come from that one difference
// against an untouched file record.
TEST(VerificationTest, EachFieldOfTheChain) {
  struct Case {
    const char* name;
    Change change;  // applied to the display's side
    bool pass;
    const char* text;
  };
  // The message counts only up to its 20th byte: index 19 differing fails, indexes 20 to 23
  // differing passes. DL1, DL2, firmwareText and variant lie outside the comparison.
  const Case cases[] = {
      {"same", [](DeviceConfig&) {}, true, ""},
      {"baud", [](DeviceConfig& c) { c.baudCode = '1'; }, false, "Fail! Baud Rate Incorrectly!"},
      {"parity", [](DeviceConfig& c) { c.parityCode = '2'; }, false, "Fail! Parity Incorrectly!"},
      {"data bits", [](DeviceConfig& c) { c.dataBitsCode = '7'; }, false,
       "Fail! Data Bit Incorrectly!"},
      {"display info", [](DeviceConfig& c) { c._DisInfo = 0; }, false,
       "Fail! Display Information Incorrectly!"},
      {"20th message byte", [](DeviceConfig& c) { c.message[19] = 'X'; }, false,
       "Fail! Message Incorrectly!"},
      {"message bytes 21 to 24", [](DeviceConfig& c) { std::memset(c.message + 20, ' ', 4); },
       true, ""},
      {"character set", [](DeviceConfig& c) { c.charSet = 31; }, false,
       "Fail! International Character Incorrectly!"},
      {"code page", [](DeviceConfig& c) { c.codePage = 0; }, false,
       "Fail! International Code Incorrectly!"},
      {"command type", [](DeviceConfig& c) { c.commandType = '0'; }, false,
       "Fail! Command Type Incorrectly!"},
      {"DL1 and DL2 are not compared", [](DeviceConfig& c) { c.DL1 = 0; c.DL2 = 0; }, true, ""},
      {"nor the firmware text and variant",
       [](DeviceConfig& c) { std::strcpy(c.firmwareText, "PN:X"); c.variant = 1; }, true, ""},
      // The chain stops at its first difference.
      {"baud and code page", [](DeviceConfig& c) { c.baudCode = '0'; c.codePage = 9; }, false,
       "Fail! Baud Rate Incorrectly!"},
      // The command type is compared whatever the chain found, and its text wins.
      {"parity and command type", [](DeviceConfig& c) { c.parityCode = '1'; c.commandType = '5'; },
       false, "Fail! Command Type Incorrectly!"},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so one case's change does not carry into the next.
    DeviceConfig device = SampleConfig();
    c.change(device);
    const Verdict v = VerifyDisplay(Linked(SampleConfig(), device));
    EXPECT_EQ(v.pass, c.pass) << c.name;
    EXPECT_EQ(v.failureText, c.text) << c.name;
  }
}

TEST(VerificationTest, TraceLinesNameTheDifferences) {
  DeviceConfig device = SampleConfig();
  // Only the first 20 bytes are overwritten; the trace line shows 20 characters on each side. The
  // command type '4' is code 52, so both the message difference and the command type difference
  // appear, each on its own line.
  std::memcpy(device.message, "WELCOME TO THE STORE", 20);
  device.commandType = '4';
  const Verdict v = VerifyDisplay(Linked(SampleConfig(), device));
  EXPECT_EQ(v.traceLines, (std::vector<std::string>{
                              "Firmware Version:PN:V1.00",
                              "File::WELCOME TO OUR STORE, Device::WELCOME TO THE STORE",
                              "File::49 \t Dev::52",
                          }));
}

// No configuration is given, so only the version decides. The expected trace "Device: V1.00" shows
// the "PN:" of versionText is not part of the compared version.
TEST(VerificationTest, FirmwareVersion) {
  VerifyInput in;
  in.linked = true;
  in.versionText = "PN:V1.00";
  in.firmwareGiven = true;
  in.fileVersion = "V1.00";
  EXPECT_TRUE(VerifyDisplay(in).pass);

  in.fileVersion = "V1.01";
  const Verdict differs = VerifyDisplay(in);
  EXPECT_FALSE(differs.pass);
  EXPECT_EQ(differs.failureText, "Fail! Firmware Version Incorrectly!");
  // The trace puts the device's version first, then the file's.
  EXPECT_EQ(differs.traceLines.back(), "Device: V1.00 \t File: V1.01");

  // The chain's text replaces the firmware's; a matching chain leaves the firmware's.
  VerifyInput both = Linked(SampleConfig(), SampleConfig());
  both.firmwareGiven = true;
  both.fileVersion = "V2.00";
  EXPECT_EQ(VerifyDisplay(both).failureText, "Fail! Firmware Version Incorrectly!");
  // deviceConfig is an optional, hence the arrow. Breaking data bits makes the chain fail, and its
  // text replaces the firmware's even though the firmware also differs.
  both.deviceConfig->dataBitsCode = '7';
  const Verdict chainWins = VerifyDisplay(both);
  EXPECT_FALSE(chainWins.pass);
  EXPECT_EQ(chainWins.failureText, "Fail! Data Bit Incorrectly!");

  // A /u whose file gave no version never passes unchecked, even with matching settings.
  VerifyInput unread = Linked(SampleConfig(), SampleConfig());
  // fileVersion stays unset, so the run fails with its own text although both records match.
  unread.firmwareGiven = true;
  const Verdict notRead = VerifyDisplay(unread);
  EXPECT_FALSE(notRead.pass);
  EXPECT_EQ(notRead.failureText, kFirmwareVersionUnreadText);
}

// Not being linked alone does not fail when nothing was asked for; the "no link, firmware only"
// case below fails because a version was asked for.
TEST(VerificationTest, WithoutAnythingToCompareItPasses) {
  VerifyInput in;  // neither /c nor /u came, no display either
  const Verdict v = VerifyDisplay(in);
  EXPECT_TRUE(v.pass);
  EXPECT_EQ(v.failureText, "");
}

TEST(VerificationTest, NothingIsComparedWithoutADisplayOrItsSettings) {
  struct Case {
    const char* name;
    std::function<void(VerifyInput&)> change;
    const char* text;
  };
  // Each case starts from a linked, matching input and takes one thing away. Each fails with its
  // own constant, not with a comparison text.
  const Case cases[] = {
      {"no link", [](VerifyInput& in) { in.linked = false; in.deviceConfig.reset(); },
       kNotConnectedText},
      {"no link, firmware only",
       [](VerifyInput& in) {
         in = VerifyInput{};
         // A version text is present but linked is false, so the link flag, not the text, decides
         // "not connected".
         in.firmwareGiven = true;
         in.fileVersion = "V1.00";
         in.versionText = "PN:V1.00";  // a stale text of an earlier link
       },
       kNotConnectedText},
      {"settings file unreadable", [](VerifyInput& in) { in.fileConfig.reset(); },
       kConfigFileUnreadableText},
      {"display settings not read", [](VerifyInput& in) { in.deviceConfig.reset(); },
       kDeviceUnreadText},
  };
  for (const Case& c : cases) {
    VerifyInput in = Linked(SampleConfig(), SampleConfig());
    c.change(in);
    const Verdict v = VerifyDisplay(in);
    EXPECT_FALSE(v.pass) << c.name;
    EXPECT_EQ(v.failureText, c.text) << c.name;
  }
}

}  // namespace
}  // namespace vfd
