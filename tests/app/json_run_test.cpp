// SPDX-License-Identifier: GPL-3.0-or-later
// vfdconfig --headless --json against vfdsim: standard output is one JSON document and
// nothing else, whatever boxes the run showed, and it says what the display holds.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace vfd::test {
namespace {

using nlohmann::json;

constexpr int kRunLimitMs = 120'000;

class JsonRunTest : public ProgramFixture {
 protected:
  // The whole of standard output must parse: a box line or the text report beside the
  // document would throw here.
  json Run(std::vector<std::string> switches, int expectedStatus) {
    switches.insert(switches.begin(), {"--headless", "--json"});
    const ProgramResult r = RunProgram(VFDCONFIG_PATH, switches,
                                       {{"VFDCONFIG_PORTS", Port()},
                                        {"VFDCONFIG_PORTS_ONLY", "1"},
                                        {"QT_QPA_PLATFORM", ""},
                                        {"DISPLAY", ""},
                                        {"WAYLAND_DISPLAY", ""}},
                                       kRunLimitMs);
    EXPECT_EQ(r.exitStatus, expectedStatus) << r.out << r.err;
    return json::parse(r.out);
  }
};

TEST_F(JsonRunTest, ConfiguredDisplayWithItsSettingsAndVerdict) {
  StartDisplay(VFDSIM_PATH, {"--firmware", "SHOP 2.10"});
  const json doc = Run({"/a", "/c:" WELCOME_CFG_PATH, "/v"}, 0);
  EXPECT_EQ(doc.at("port"), Port());
  EXPECT_EQ(doc.at("identity"), "PN:SHOP 2.10");
  EXPECT_EQ(doc.at("firmware"), "SHOP 2.10");
  const json& s = doc.at("settings");
  EXPECT_EQ(s.at("baudRate"), 19200);
  EXPECT_EQ(s.at("parity"), "None");
  EXPECT_EQ(s.at("dataBits"), 8);
  EXPECT_EQ(s.at("characterSet").at("value"), 3);
  EXPECT_EQ(s.at("codePage").at("value"), 2);
  EXPECT_EQ(s.at("commandType"), json::parse(R"({"value": 1, "name": "ESC/POS"})"));
  EXPECT_EQ(s.at("displayInfo"), true);
  EXPECT_EQ(s.at("message").get<std::string>().rfind("WELCOME TO OUR STORE", 0), 0u);
  const json& steps = doc.at("steps");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].at("switch"), "/a");
  EXPECT_EQ(steps[1].at("switch"), "/c:" WELCOME_CFG_PATH);
  for (const json& step : steps) {
    EXPECT_EQ(step.at("failed"), false) << step;
    EXPECT_EQ(step.at("result"), 0) << step;
    EXPECT_EQ(step.at("key"), "SUCCESS") << step;
    EXPECT_EQ(step.at("text"), "") << step;
  }
  EXPECT_EQ(doc.at("messages"), json::parse(R"([{"title": "PASS!", "text": "PASS!"}])"));
  EXPECT_EQ(doc.at("verify"), json::parse(R"({"passed": true, "text": "PASS!"})"));
  EXPECT_EQ(doc.at("exitStatus"), 0);
}

// A step that failed with a result code carries it; a failed verification has none.
TEST_F(JsonRunTest, EachStepWithItsResultCode) {
  StartDisplay(VFDSIM_PATH);
  const std::string refused = (dir_ / "refused.cfg").string();
  std::ofstream(refused, std::ios::binary) << "010152480302010056\r\nmsg=NEW\r\n";  // baud 52
  const json doc = Run({"/a", "/c:" + refused, "/v"}, 1);
  const json& steps = doc.at("steps");
  ASSERT_EQ(steps.size(), 3u) << doc;
  EXPECT_EQ(steps[0].at("failed"), false);
  EXPECT_EQ(steps[1].at("failed"), true);
  EXPECT_EQ(steps[1].at("result"), 8);
  EXPECT_EQ(steps[1].at("key"), "FILE_READ_ERROR");
  const std::string text = steps[1].at("text");
  EXPECT_EQ(text.rfind("File can't read, Please check the file is exist!\n", 0), 0u) << text;
  EXPECT_NE(text.find(refused), std::string::npos) << text;
  // The reason is the detail line alone, naming the file.
  EXPECT_EQ(text.substr(text.find('\n') + 1), steps[1].at("reason")) << doc;
  EXPECT_NE(steps[1].at("reason").get<std::string>().find(refused), std::string::npos);
  EXPECT_EQ(steps[0].at("reason"), "");
  EXPECT_EQ(steps[2], json({{"switch", "/v"}, {"failed", true}, {"result", nullptr},
                            {"key", nullptr}, {"text", "Fail! Configure File Not Read!"},
                            {"reason", "Fail! Configure File Not Read!"}, {"detail", ""},
                            {"interrupted", false}}));
  EXPECT_EQ(doc.at("verify").at("passed"), false);
  EXPECT_EQ(doc.at("port"), Port());  // still connected: its settings are reported
  EXPECT_EQ(doc.at("settings").at("baudRate"), 9600);
}

// A port that is not there ends the batch: no display, no verdict, the box in the list, the
// step with its result code and reason.
TEST_F(JsonRunTest, FailedBatchStillPrintsTheDocument) {
  StartDisplay(VFDSIM_PATH);
  const json doc = Run({"/p:ttyUSB7", "/c:" WELCOME_CFG_PATH, "/v"}, 1);
  EXPECT_EQ(doc.at("port"), nullptr);
  EXPECT_EQ(doc.at("settings"), nullptr);
  EXPECT_EQ(doc.at("verify"), nullptr);
  EXPECT_EQ(doc.at("messages"),
            json::parse(R"([{"title": "Error", "text":
                "Serial Port has invaild setting, please confirm the setting!\nthere is no port /dev/ttyUSB7"}])"));
  EXPECT_EQ(doc.at("steps"),
            json::parse(R"([{"switch": "/p:ttyUSB7", "failed": true, "result": 1,
                "key": "COMPORT_NOT_SELECT", "detail": "",
                "text": "Serial Port has invaild setting, please confirm the setting!\nthere is no port /dev/ttyUSB7",
                "reason": "there is no port /dev/ttyUSB7", "interrupted": false}])"));
  EXPECT_EQ(doc.at("exitStatus"), 1);
  EXPECT_EQ(SavedSettings().at("baudCode"), "1");  // nothing was written
}

}  // namespace
}  // namespace vfd::test
