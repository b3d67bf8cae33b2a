// The Config.ini and Setup.ini that ship with the program.
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/debug_trace.h"
#include "platform/ini_file.h"
#include "ui/model/choice_lists.h"
#include "ui/model/init_lists.h"
#include "ui/model/variant_rules.h"

#ifndef VFD_RES_SOURCE_DIR
#error "VFD_RES_SOURCE_DIR must name the res folder of the source tree"
#endif

namespace vfd {
namespace {

TEST(ShippedConfigIni, GivesEveryKeyAndKeepsTheCatalogueTexts) {
  const std::optional<IniFile> ini = IniFile::Load(VFD_RES_SOURCE_DIR "/Config.ini");
  ASSERT_TRUE(ini);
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
  EXPECT_FALSE(trace.Contains("skipped")) << trace.Lines().front();
  EXPECT_FALSE(trace.Contains("cut"));
  EXPECT_EQ(lists.characterSets.back(), "31=USER-Define Character");
  ASSERT_GT(lists.charCodeCount, 1);
  EXPECT_EQ(lists.codePages[lists.charCodeCount - 1], "31=USER-Define Character");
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
  for (const char* word : {"CP-950", "CP-936", "1258", "VISCII", "Arabic", "USER-DEFINE"})
    EXPECT_FALSE(ItemsToRemove(codePages, word).empty()) << word;
}

}  // namespace
}  // namespace vfd
