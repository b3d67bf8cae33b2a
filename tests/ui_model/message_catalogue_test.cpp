// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/message_catalogue.h"

#include <gtest/gtest.h>

#include "control/init_lists.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

class ConfigIniTest : public ::testing::Test {
 protected:
  // Writes Config.ini into the test's folder and reads it back; without the file GetInitLists
  // gives nothing.
  std::optional<InitLists> Load(std::string_view text) {
    folder_.Write("Config.ini", text);
    return GetInitLists(folder_.path());
  }
  test::TempFolder folder_;
};

// The headless exit status follows the codes shown: failures fail the run, questions and
// the success result do not.
TEST(ReportsFailureTest, OkOnlyEntriesOtherThanSuccessAreFailures) {
  struct Case {
    int code;
    bool failure;
  };
  // Codes whose entry offers only OK are failures, except SUCCESS. Question codes such as
  // FILE_RECOVER or CONFIRM_EXIT are not failures, and codes with no entry, such as 99 or -1, are.
  const Case cases[] = {{SUCCESS, false},         {COMPORT_NOT_SELECT, true},
                        {DEVICE_NOT_FOUND, true}, {NOT_CONNECT, true},
                        {DATA_NOT_READ, true},    {FILE_READ_ERROR, true},
                        {FILE_RECOVER, false},    {BIT_7, true},
                        {NOT_SUPPORT_FUNC, true}, {DATA_WILL_EARSE, false},
                        {CONFIRM_UPDATE_FW, false}, {CONFIRM_EXIT, false},
                        {UNKNOW_ERROR, true},     {99, true},
                        {-1, true}};
  for (const Case& c : cases) EXPECT_EQ(ReportsFailure(c.code), c.failure) << c.code;
}

TEST_F(ConfigIniTest, WithoutTheFileEveryTextStaysBuiltIn) {
  EXPECT_FALSE(GetInitLists(folder_.path()));
  // A catalogue that was never given a Config.ini keeps its built-in texts. Update status slots 5
  // and 6 are empty, and a code without an entry shows the unknown-error entry.
  const MessageCatalogue catalogue;
  EXPECT_EQ(catalogue.Entry(SUCCESS).text, "Success");
  EXPECT_EQ(catalogue.Entry(SUCCESS).title, "Result");
  EXPECT_EQ(catalogue.Entry(FILE_RECOVER).type, kBoxYesNoCancel);
  EXPECT_EQ(catalogue.Entry(FILE_RECOVER).text,
            "This file already exists.\nWould you like to replace the existing file?");
  EXPECT_EQ(catalogue.Entry(CONFIRM_EXIT).type, kBoxOkCancel);
  EXPECT_EQ(catalogue.UpdateStatus(2), "Program Flash");
  EXPECT_EQ(catalogue.UpdateStatus(5), "");
  EXPECT_EQ(catalogue.UpdateStatus(6), "");
  // An unknown code shows the unknown-error entry.
  EXPECT_EQ(catalogue.Entry(99).text, "Unknow Error, Please restart utility");
  EXPECT_EQ(catalogue.Entry(-1).title, "Error");
}

TEST_F(ConfigIniTest, AnEmptyFileGivesTheMissingKeyDefaults) {
  const std::optional<InitLists> lists = Load("");
  ASSERT_TRUE(lists);
  MessageCatalogue catalogue;
  // The missing-key defaults differ from the built-in texts: after Apply, SUCCESS reads "Success!"
  // where the built-in says "Success", so Apply sets the entry even when the key is absent.
  catalogue.Apply(*lists);
  EXPECT_EQ(catalogue.Entry(SUCCESS).text, "Success!");
  EXPECT_EQ(catalogue.Entry(SUCCESS).title, "Result");
  EXPECT_EQ(catalogue.Entry(FILE_EMPTY).text, "File is empty, Please check the file is correctly.");
  EXPECT_EQ(catalogue.Entry(BIT_7).text, "Data Bit is 7, Not support user defined font function");
  EXPECT_EQ(catalogue.Entry(NOT_BIN_FILE).text, "Please select BIN file.");
  EXPECT_EQ(catalogue.Entry(UNKNOW_ERROR).text, "Unknow Error, Please restart utility!");
  EXPECT_EQ(catalogue.Entry(TIME_OUT).text, "Please make sure device has a connection!");
  EXPECT_EQ(lists->apTitle, "");
  for (const std::string& line : lists->description) EXPECT_EQ(line, "");
  EXPECT_TRUE(lists->marqueeEnabled);
  EXPECT_EQ(lists->scanTitle, "");
  EXPECT_EQ(lists->scanLine1, "");
  // Without the keys the slots keep saying what happens while they are shown.
  EXPECT_EQ(catalogue.UpdateStatus(1), "Decode");
  EXPECT_EQ(catalogue.UpdateStatus(2), "Program Flash");
  EXPECT_EQ(catalogue.UpdateStatus(3), "Verifying");
  EXPECT_EQ(lists->pageNames[0], "Scan Device");
  EXPECT_EQ(lists->pageNames[1], "How to Use");
  EXPECT_EQ(lists->buttonNames[4], "Get From device");
  EXPECT_EQ(lists->buttonNames[11], "Erase All");
}

TEST_F(ConfigIniTest, KeysReplaceTextsButNeverTitlesOrButtonSets) {
  // The section is written in lower case as "[err_msg]" and the lines end in CRLF, yet the key
  // still applies.
  const std::optional<InitLists> lists = Load(
      "[err_msg]\r\nBIT_7=Seven data bits cannot carry user fonts\r\n"
      "[AP_TITLE]\r\nAP_TITLE=Pole Setup\r\nDEVICE_DESC2=second\r\nDEVICE_DESC10=last\r\n"
      "MARQUEE_ENABLE=0\r\n"
      "[SCAN_PAGE]\r\nTITLE=Plug it in\r\nLINE1=Ports:\r\n"
      "[FW_UPDATE]\r\nUPDATE_STATUS2=Prog\r\n"
      "[PAGE_NAME]\r\nEXIT_PAGE=Quit\r\n"
      "[BTN_NAME]\r\nCHK_DEMO_BTN=Show\r\nRESET_DEFAULT=Factory\r\n");
  ASSERT_TRUE(lists);
  MessageCatalogue catalogue;
  catalogue.Apply(*lists);
  EXPECT_EQ(catalogue.Entry(BIT_7).text, "Seven data bits cannot carry user fonts");
  // A key changes only the text; the entry's title and button set stay as they were built in.
  EXPECT_EQ(catalogue.Entry(BIT_7).title, "Warning");
  EXPECT_EQ(catalogue.Entry(BIT_7).type, kBoxOk);
  EXPECT_EQ(lists->apTitle, "Pole Setup");
  EXPECT_EQ(lists->description[0], "");
  // DEVICE_DESC keys count from 1: DEVICE_DESC2 fills description[1] and DEVICE_DESC10 fills
  // description[9].
  EXPECT_EQ(lists->description[1], "second");
  EXPECT_EQ(lists->description[9], "last");
  EXPECT_FALSE(lists->marqueeEnabled);
  EXPECT_EQ(lists->scanTitle, "Plug it in");
  EXPECT_EQ(lists->scanLine1, "Ports:");
  EXPECT_EQ(catalogue.UpdateStatus(2), "Prog");  // shorter text replaces the slot whole
  EXPECT_EQ(lists->pageNames[4], "Quit");
  // Captions follow the key table, whose order is not the code order.
  ASSERT_EQ(std::string(kButtonNameKeys[15].key), "RESET_DEFAULT");
  EXPECT_EQ(kButtonNameKeys[15].code, 17);
  EXPECT_EQ(lists->buttonNames[15], "Factory");
  EXPECT_EQ(lists->buttonNames[16], "Show");
}

TEST_F(ConfigIniTest, MarqueeIsOnUnlessTheValueIsTheNumberZero) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"0", false}, {"1", true}, {"7", true}, {"off", true}, {"", true}};
  for (const auto& c : cases)
    EXPECT_EQ(Load(std::string("[AP_TITLE]\nMARQUEE_ENABLE=") + c.value)->marqueeEnabled, c.on)
        << c.value;
}

TEST_F(ConfigIniTest, OverlongTextsAreCutAtACharacterBoundary) {
  std::string longText(510, 'x');
  // A message text holds at most 511 bytes. The first é takes bytes 511 and 512, so keeping 511
  // bytes would split it, and the cut falls after the 510 x's. An update status holds 31 bytes, so
  // 40 y's become 31.
  longText += "\u00e9\u00e9";  // bytes 511..514: the first é would be split at 511
  const std::optional<InitLists> lists =
      Load("[ERR_MSG]\nSUCCESS=" + longText + "\n[FW_UPDATE]\nUPDATE_STATUS1=" +
           std::string(40, 'y') + "\n");
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->messages[SUCCESS], std::string(510, 'x'));
  EXPECT_EQ(lists->updateStatus[0], std::string(31, 'y'));
}

}  // namespace
}  // namespace vfd
