// SPDX-License-Identifier: GPL-3.0-or-later
// The Config.ini and Setup.ini that ship with the program.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/debug_trace.h"
#include "platform/ini_file.h"
#include "control/choice_lists.h"
#include "control/init_lists.h"
#include "control/message_text.h"
#include "control/variant_rules.h"

#ifndef VFD_RES_SOURCE_DIR
#error "VFD_RES_SOURCE_DIR must name the res folder of the source tree"
#endif

namespace vfd {
namespace {

TEST(ShippedConfigIni, GivesEveryKeyAndKeepsTheCatalogueTexts) {
  const std::optional<IniFile> ini = IniFile::Load(VFD_RES_SOURCE_DIR "/Config.ini");
  ASSERT_TRUE(ini);
  // Each catalogue key in the shipped file carries its built-in text. FILE_RECOVER is the
  // exception: its shipped text joins the two sentences with a space where the built-in text
  // breaks the line.
  for (const CatalogueDefinition& d : kCatalogueDefinitions) {
    const std::string text = ini->ReadString("ERR_MSG", d.key, "<missing>");
    if (std::string(d.key) == "FILE_RECOVER") {
      EXPECT_EQ(text, "This file already exists. Would you like to replace the existing file?");
      continue;
    }
    EXPECT_EQ(text, d.builtInText) << d.key;
  }
  for (const CaptionKey& k : kPageNameKeys)
    EXPECT_NE(ini->ReadString("PAGE_NAME", k.key, ""), "") << k.key;
  for (const CaptionKey& k : kButtonNameKeys)
    EXPECT_NE(ini->ReadString("BTN_NAME", k.key, ""), "") << k.key;

  // Read through GetInitLists, the shipped file fills every description line and both titles, and
  // update status slots 2 and 3 keep their names.
  const std::optional<InitLists> lists = GetInitLists(VFD_RES_SOURCE_DIR);
  ASSERT_TRUE(lists);
  for (const std::string& line : lists->description) EXPECT_NE(line, "");
  EXPECT_NE(lists->apTitle, "");
  EXPECT_NE(lists->scanTitle, "");
  EXPECT_EQ(lists->updateStatus[1], "Program Flash");
  EXPECT_EQ(lists->updateStatus[2], "Verifying");
}

TEST(ShippedSetupIni, LoadsWithoutSkippingAndEveryCodePageConverts) {
  TraceCapture trace;
  ChoiceLists lists;
  GetInitConfig(VFD_RES_SOURCE_DIR, lists);
  // A skipped or cut line would leave a trace, so the shipped Setup.ini must give neither.
  EXPECT_FALSE(trace.Contains("skipped")) << trace.Lines().front();
  EXPECT_FALSE(trace.Contains("cut"));
  EXPECT_EQ(lists.characterSets.back(), "31=USER-Define Character");
  ASSERT_GT(lists.charCodeCount, 1);
  EXPECT_EQ(lists.codePages[lists.charCodeCount - 1], "31=USER-Define Character");
  // Each listed code page is looked up by its item number. Numbers giving 0 or the default code
  // page are passed over; any other number must name a charset other than CP1252.
  for (int i = 0; i < lists.charCodeCount; ++i) {
    const std::optional<uint8_t> number = ItemNumber(lists.codePages[i]);
    ASSERT_TRUE(number) << lists.codePages[i];
    const int platform = PlatformCodePage(lists, *number);
    if (platform == 0 || platform == kDefaultCodePage) continue;
    EXPECT_NE(CodePageCharset(platform), "CP1252") << lists.codePages[i] << " -> " << platform;
  }
  EXPECT_FALSE(trace.Contains("unknown to iconv"));
  // Every word of the variant rules finds its entries.
  std::vector<std::string> codePages(lists.codePages.begin(),
                                     lists.codePages.begin() + lists.charCodeCount);
  // ItemsToRemove must find at least one entry for each of these words among the loaded code
  // pages.
  for (const char* word : {"CP-950", "CP-936", "1258", "VISCII", "Arabic", "USER-DEFINE"})
    EXPECT_FALSE(ItemsToRemove(codePages, word).empty()) << word;
}

// A message read from the display and written back unchanged keeps every byte, whatever
// code page of the shipped list converts it: bytes the code page leaves unassigned, lead
// bytes without their trail byte, control bytes.
TEST(ShippedSetupIni, EveryCodePageWritesBackTheMessageItRead) {
  ChoiceLists lists;
  GetInitConfig(VFD_RES_SOURCE_DIR, lists);
  constexpr size_t kDisplayMessageBytes = 20;
  const std::string messages[] = {
      "\x81\x8D\x8F\x90\x9D Price \xA4\xA4\x80\xFF   \x82",  // ends on a lead byte
      "\x01\x1B\x7F\xA0\xAA\xD2\xDB\xFC\xFE\xEA\xF2\xEC\xC3\x41\xEC\xF0\xA4\x40\xF9\xFE",
  };
  // Every slot of the number table is tried as an item number, so slots without a number, which
  // convert with the default, are covered too.
  for (size_t number = 0; number < lists.codePageNumbers.size(); ++number) {
    const int platform = PlatformCodePage(lists, static_cast<uint8_t>(number));
    for (const std::string& message : messages) {
      DeviceConfig read{};
      ASSERT_EQ(message.size(), kDisplayMessageBytes);
      // The field past the 20 message bytes is spaces; only those 20 bytes are compared after the
      // round trip.
      std::memset(read.message, ' ', sizeof read.message);
      std::memcpy(read.message, message.data(), message.size());
      DeviceConfig written{};
      // The message is turned into text with the code page and written back with the same code
      // page, and its bytes must come back unchanged.
      TextToMessage(MessageToText(read, platform), platform, written);
      EXPECT_EQ(std::string_view(reinterpret_cast<char*>(written.message), message.size()),
                message)
          << "code page " << platform;
    }
  }
}

}  // namespace
}  // namespace vfd
