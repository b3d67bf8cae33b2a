// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration page without a window: the lists follow the record as the page's combo
// boxes do, the user's choices change the record, and the variant rules trim the lists.
#include "control/settings_pages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vfd {
namespace {

class SettingsPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { pages.FillLists(); }
  void SetFirmware(const char* text) {
    std::snprintf(config.firmwareText, sizeof config.firmwareText, "%s", text);
  }

  DeviceConfig config{};
  ChoiceLists lists;
  SettingsPages pages{config, lists};
};

TEST_F(SettingsPagesTest, SelectionsFollowTheRecord) {
  config.baudCode = '2';
  config.parityCode = '9';  // outside the list: no selection
  config.dataBitsCode = '8';
  config.charSet = 3;
  config.commandType = '1';
  pages.SelectFromConfig();
  EXPECT_EQ(pages.CurrentText(kListBaud), "19200");
  EXPECT_EQ(pages.Current(kListParity), -1);
  EXPECT_EQ(pages.CurrentText(kListParity), "");
  EXPECT_EQ(pages.CurrentText(kListDataBits), "8");
  EXPECT_EQ(pages.CurrentText(kListCharSet), lists.characterSets[3]);
  EXPECT_EQ(pages.Current(kListCommandType), 1);

  // A number no item has leaves the selection where it was.
  config.charSet = 200;
  pages.SelectFromConfig();
  EXPECT_EQ(pages.CurrentText(kListCharSet), lists.characterSets[3]);
}

TEST_F(SettingsPagesTest, TheUsersChoiceChangesTheRecordAtOnce) {
  struct Case {
    PageList list;
    int position;
    char DeviceConfig::*field;
    char expected;
  };
  const Case cases[] = {
      {kListBaud, 3, &DeviceConfig::baudCode, '3'},
      {kListParity, 2, &DeviceConfig::parityCode, '2'},
      {kListDataBits, 0, &DeviceConfig::dataBitsCode, '7'},
      {kListCommandType, 7, &DeviceConfig::commandType, '7'},
  };
  for (const Case& c : cases) {
    pages.Choose(c.list, c.position);
    EXPECT_EQ(config.*c.field, c.expected) << c.list;
  }
  const int user = kCharacterSetEntries - 1;
  EXPECT_FALSE(pages.DefaultListEnabled(kListDefaultCharSet));
  pages.Choose(kListCharSet, user);
  EXPECT_EQ(config.charSet, kUserDefinedNumber);
  EXPECT_TRUE(pages.DefaultListEnabled(kListDefaultCharSet));
}

// Rules remove items from the back; the selected item's removal selects the one that took
// its place, and an earlier removal moves the selection with its item.
TEST_F(SettingsPagesTest, VariantRulesTrimTheListsAndKeepASelection) {
  config.charSet = kUserDefinedNumber;  // the last item, which the graphic variant removes
  pages.SelectFromConfig();
  ASSERT_EQ(pages.Current(kListCharSet), kCharacterSetEntries - 1);
  SetFirmware("7QXKRT0 test");
  const VariantEffects effects = pages.Refresh();
  EXPECT_TRUE(effects.showLogoTab);
  EXPECT_TRUE(effects.hideUserFontTab);
  for (const std::string& item : pages.Items(kListCharSet))
    EXPECT_FALSE(ItemContainsWord(item, "USER-DEFINE")) << item;
  const int count = static_cast<int>(pages.Items(kListCharSet).size());
  EXPECT_EQ(pages.Current(kListCharSet), count - 1);
  EXPECT_EQ(pages.CurrentText(kListCharSet), pages.Items(kListCharSet).back());
}

TEST_F(SettingsPagesTest, TakeIntoConfigKeepsTheCheckBoxOverALaterRead) {
  config._DisInfo = 1;
  pages.SelectFromConfig();
  EXPECT_TRUE(pages.DisplayInfo());
  config._DisInfo = 0;  // a read that the page was not refreshed from
  pages.TakeIntoConfig();
  EXPECT_EQ(config._DisInfo, 1);
}

}  // namespace
}  // namespace vfd
