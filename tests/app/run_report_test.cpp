// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON document of a headless run: its keys and their types, as a fleet tool reads them.
#include "app/run_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vfd {
namespace {

using nlohmann::json;

// Texts in "number=name" form are reported as a value and a name, and numeric texts such as
// "19200" become JSON numbers.
ReportInputs StoreSettings() {
  ReportInputs in;
  in.baud = "19200";
  in.parity = "None";
  in.dataBits = "8";
  in.characterSet = "3=U.K.";
  in.codePage = "2=PC850 (Multilingual)";
  in.defaultCharacterSet = "0=USA";
  in.defaultCodePage = "0=PC437 (USA: Standard Europe)";
  in.commandType = "1=ESC/POS";
  in.displayInfo = true;
  in.messageComplete = true;
  in.messageText = "WELCOME TO OUR STORE";
  return in;
}

TEST(RunReportTest, ARunWithItsStepsSettingsAndVerdict) {
  RunReport r;
  r.port = "pts/4";
  r.versionText = "PN:VFD220 V1.00";
  r.settings = StoreSettings();
  r.found = FoundDisplay{"ttyUSB0", "/dev/serial/by-id/usb-0403-if00-port0", "9600,N,8,1",
                         "PN:VFD220 V1.00", false};
  // Each step holds the switch, whether it failed, the optional result code, the text, the reason,
  // the detail and, when given, whether it was interrupted (false otherwise). Codes become keys: 0
  // gives SUCCESS, 9 gives FILE_NOT_EXIST, and no code gives null.
  r.steps = {{"/p:/dev/serial/by-id/usb-0403-if00-port0", false, 0, "", "", ""},
             {"/u:new.ebin", false, 0, "", "", "programmed 7QXWT-V2.00"},
             {"/c:gone.cfg", true, 9, "File not exist, Please check the file is exist!\ngone.cfg",
              "gone.cfg", ""},
             {"/v", true, std::nullopt, "Fail! Configure File Not Read!",
              "Fail! Configure File Not Read!", ""}};
  r.messages = {{"Error", "File not exist, Please check the file is exist!\ngone.cfg"},
                {"Fail!", "Fail! Configure File Not Read!"}};
  // The verdict of /v becomes "verify" with its passed flag and text.
  r.verify = RunReport::Verdict{false, "Fail! Configure File Not Read!"};
  r.exitStatus = 1;

  const std::string text = RunReportJson(r);
  // The document ends with a newline after its closing brace.
  EXPECT_TRUE(text.ends_with("}\n"));
  // Parsed documents are compared, so key order and spacing do not matter. "firmware" is the
  // identity without its "PN:" prefix: "PN:VFD220 V1.00" gives "VFD220 V1.00".
  EXPECT_EQ(json::parse(text), json::parse(R"json({
    "version": 2,
    "program": {"name": "vfdconfig", "version": ")json" VFD_VERSION_TEXT R"json("},
    "found": {"port": "ttyUSB0", "byId": "/dev/serial/by-id/usb-0403-if00-port0",
              "lineSettings": "9600,N,8,1", "firmware": "PN:VFD220 V1.00", "bootLoader": false},
    "port": "pts/4",
    "identity": "PN:VFD220 V1.00",
    "firmware": "VFD220 V1.00",
    "settings": {
      "baudRate": 19200, "parity": "None", "dataBits": 8,
      "characterSet": {"value": 3, "name": "U.K."},
      "codePage": {"value": 2, "name": "PC850 (Multilingual)"},
      "defaultCharacterSet": {"value": 0, "name": "USA"},
      "defaultCodePage": {"value": 0, "name": "PC437 (USA: Standard Europe)"},
      "commandType": {"value": 1, "name": "ESC/POS"},
      "displayInfo": true,
      "message": "WELCOME TO OUR STORE"
    },
    "steps": [
      {"switch": "/p:/dev/serial/by-id/usb-0403-if00-port0", "failed": false, "result": 0,
       "key": "SUCCESS", "text": "", "reason": "", "detail": "", "interrupted": false},
      {"switch": "/u:new.ebin", "failed": false, "result": 0, "key": "SUCCESS", "text": "",
       "reason": "", "detail": "programmed 7QXWT-V2.00", "interrupted": false},
      {"switch": "/c:gone.cfg", "failed": true, "result": 9, "key": "FILE_NOT_EXIST",
       "text": "File not exist, Please check the file is exist!\ngone.cfg",
       "reason": "gone.cfg", "detail": "", "interrupted": false},
      {"switch": "/v", "failed": true, "result": null, "key": null,
       "text": "Fail! Configure File Not Read!", "reason": "Fail! Configure File Not Read!",
       "detail": "", "interrupted": false}
    ],
    "messages": [
      {"title": "Error", "text": "File not exist, Please check the file is exist!\ngone.cfg"},
      {"title": "Fail!", "text": "Fail! Configure File Not Read!"}
    ],
    "verify": {"passed": false, "text": "Fail! Configure File Not Read!"},
    "exitStatus": 1,
    "stoppedBy": null
  })json"));
}

// A run stopped by a signal: the step it came in is marked, the signal named.
TEST(RunReportTest, AStoppedRunMarksItsStepAndNamesTheSignal) {
  RunReport r;
  r.steps = {{"/p:pts/4", false, 0, "", "", ""},
             {"/f:shop.luf", true, 6, "Write data fail", "stopped on request", "", true}};
  // The seventh field of the second step marks it interrupted; its code 6 appears as
  // DATA_NOT_WRITE, beside the signal's name and exit status 130.
  r.exitStatus = 130;
  r.stoppedBy = "SIGINT";
  const json doc = json::parse(RunReportJson(r));
  EXPECT_EQ(doc.at("steps")[0].at("interrupted"), false);
  EXPECT_EQ(doc.at("steps")[1].at("interrupted"), true);
  EXPECT_EQ(doc.at("steps")[1].at("key"), "DATA_NOT_WRITE");
  EXPECT_EQ(doc.at("stoppedBy"), "SIGINT");
  EXPECT_EQ(doc.at("exitStatus"), 130);
}

// Nothing connected and no /v: the keys are there, with null; lists are empty.
TEST(RunReportTest, WithoutADisplayTheKeysStayWithNull) {
  // A default report still has every key. Objects are null, lists are empty, and the exit status
  // is 0.
  const json doc = json::parse(RunReportJson(RunReport{}));
  EXPECT_EQ(doc, json::parse(R"json({"version": 2,
                                 "program": {"name": "vfdconfig",
                                             "version": ")json" VFD_VERSION_TEXT R"json("},
                                 "found": null, "port": null, "identity": null, "firmware": null,
                                 "settings": null, "steps": [], "messages": [],
                                 "verify": null, "exitStatus": 0,
                                 "stoppedBy": null})json"));
}

TEST(RunReportTest, OddValuesKeepTheirTextAndBadBytesAreReplaced) {
  RunReport r;
  // With no "PN:" prefix the identity is kept but "firmware" is null.
  r.versionText = "BOOT1";  // a boot loader's answer: no firmware text
  ReportInputs in = StoreSettings();
  in.commandType = "ESC/POS";      // an item without its number
  // An empty baud stays the empty string rather than becoming a number.
  in.baud = "";                    // nothing selected
  // Without a complete message, "message" is null whatever messageText holds.
  in.messageComplete = false;      // the firmware has no message function
  // Bytes that are not valid UTF-8, here 0xff and a lone lead byte 0xc3, are each replaced by
  // U+FFFD (bytes EF BF BD).
  in.parity = "No\xff";            // not UTF-8
  r.settings = in;
  r.messages = {{"Error", "bad \xc3"}};
  // Code 99 has no key, so the step is reported as UNKNOWN.
  r.steps = {{"/x", true, 99, "", "", ""}};
  const json doc = json::parse(RunReportJson(r));
  EXPECT_EQ(doc.at("identity"), "BOOT1");
  EXPECT_EQ(doc.at("firmware"), nullptr);
  EXPECT_EQ(doc.at("settings").at("commandType"),
            json::parse(R"json({"value": null, "name": "ESC/POS"})json"));
  EXPECT_EQ(doc.at("settings").at("baudRate"), "");
  EXPECT_EQ(doc.at("settings").at("message"), nullptr);
  EXPECT_EQ(doc.at("settings").at("parity"), "No\xef\xbf\xbd");
  EXPECT_EQ(doc.at("messages").at(0).at("text"), "bad \xef\xbf\xbd");
  EXPECT_EQ(doc.at("steps").at(0).at("key"), "UNKNOWN");
}

}  // namespace
}  // namespace vfd
