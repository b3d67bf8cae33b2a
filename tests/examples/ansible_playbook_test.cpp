// examples/ansible/configure-tills.yml run by ansible-playbook against this machine as the
// one till (connection local), with vfdsim as its display. Every variable comes from the
// inventory, as an installer's tills.ini gives it: the playbook must take them as given. The
// display is written only when it differs from the settings file; --check compares only; a
// till where vfdconfig gave no report still gets a JSON report and fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace vfd::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPlaybookLimitMs = 240'000;
constexpr int kHostsFailed = 2;  // ansible-playbook's status when a host's task failed

// A count of the play recap's line for the one till ("changed=1"); -1 when there is none.
int RecapCount(const std::string& out, const std::string& field) {
  std::smatch m;
  const std::regex count("localhost +:.* " + field + "=([0-9]+)");
  return std::regex_search(out, m, count) ? std::stoi(m[1]) : -1;
}

class AnsiblePlaybookTest : public ProgramFixture {
 protected:
  fs::path Report() const { return dir_ / "reports" / "localhost.json"; }

  // The playbook with the welcome settings file (a group variable) on this machine, the
  // till's variables in the inventory; its vfdconfig lists only the simulated display.
  // hostVars adds to or replaces the till's variables.
  ProgramResult RunPlaybook(const json& hostVars = json::object(),
                            const std::vector<std::string>& options = {}) const {
    json till = {
        {"ansible_connection", "local"},
        {"ansible_python_interpreter", "/usr/bin/python3"},
        {"vfdconfig", VFDCONFIG_PATH},
        {"vfd_reports_dir", (dir_ / "reports").string()},
        {"vfd_environment", {{"VFDCONFIG_PORTS", Port()}, {"VFDCONFIG_PORTS_ONLY", "1"}}},
    };
    till.update(hostVars);
    const json inventory = {
        {"tills",
         {{"hosts", {{"localhost", till}}}, {"vars", {{"vfd_settings_file", WELCOME_CFG_PATH}}}}}};
    const fs::path inventoryFile = dir_ / "tills.yml";  // YAML holds JSON as it is
    std::ofstream(inventoryFile) << inventory.dump(2);
    std::vector<std::string> args = {"ansible-playbook", "--inventory", inventoryFile.string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(PLAYBOOK_PATH);
    return RunProgram("/usr/bin/env", args,
                      {{"ANSIBLE_LOCAL_TEMP", (dir_ / "ansible-local").string()},
                       {"ANSIBLE_REMOTE_TEMP", (dir_ / "ansible-remote").string()},
                       {"ANSIBLE_NOCOLOR", "1"},
                       {"TMPDIR", dir_.string()}},
                      kPlaybookLimitMs);
  }

  json ReadReport() const {
    EXPECT_TRUE(fs::exists(Report()));
    return json::parse(std::ifstream(Report()));
  }

  // The batch's files went to a private folder below TMPDIR, removed at the end.
  void ExpectNoBatchFolderLeft() const {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      EXPECT_EQ(entry.path().filename().string().rfind("vfdconfig-batch.", 0), std::string::npos)
          << entry.path();
    }
  }
};

TEST_F(AnsiblePlaybookTest, ConfiguresTheTillAndRecordsItsReport) {
  StartDisplay(VFDSIM_PATH);
  const ProgramResult r = RunPlaybook();
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  EXPECT_EQ(RecapCount(r.out, "changed"), 1) << r.out;
  ExpectNoBatchFolderLeft();

  ASSERT_TRUE(fs::exists(Report())) << r.out;
  const json report = json::parse(std::ifstream(Report()));
  EXPECT_EQ(report.at("port"), Port());
  EXPECT_EQ(report.at("verify").at("passed"), true) << report.dump(2);

  const json s = SavedSettings();
  EXPECT_EQ(s.at("baudCode"), "2");
  EXPECT_EQ(s.at("message"), "WELCOME TO OUR STORE");
  EXPECT_EQ(s.at("commandType"), "1");
}

// The display does not take the command type: /v fails, the program ends with status 1,
// the till's task fails, and its report is recorded all the same.
TEST_F(AnsiblePlaybookTest, AFailedVerificationFailsTheTillAndKeepsItsReport) {
  StartDisplay(VFDSIM_PATH, {"--fault", "ignore-command-type"});
  const ProgramResult r = RunPlaybook();
  EXPECT_EQ(r.exitStatus, kHostsFailed) << r.out << r.err;
  EXPECT_NE(r.out.find("failed=1"), std::string::npos) << r.out;
  ExpectNoBatchFolderLeft();

  ASSERT_TRUE(fs::exists(Report())) << r.out;
  const json report = json::parse(std::ifstream(Report()));
  EXPECT_EQ(report.at("verify").at("passed"), false) << report.dump(2);
  EXPECT_EQ(report.at("verify").at("text"), "Fail! Command Type Incorrectly!");
}

// A till that already holds the settings is compared and left alone: neither a second run
// nor a check run reports a change, and the report is that of the comparison.
TEST_F(AnsiblePlaybookTest, ATillThatIsRightIsNotChanged) {
  StartDisplay(VFDSIM_PATH);
  const ProgramResult first = RunPlaybook();
  ASSERT_EQ(first.exitStatus, 0) << first.out << first.err;
  ASSERT_EQ(RecapCount(first.out, "changed"), 1) << first.out;

  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--check"}, std::vector<std::string>{}}) {
    fs::remove(Report());
    const ProgramResult again = RunPlaybook(json::object(), options);
    EXPECT_EQ(again.exitStatus, 0) << again.out << again.err;
    EXPECT_EQ(RecapCount(again.out, "changed"), 0) << again.out;
    EXPECT_EQ(RecapCount(again.out, "failed"), 0) << again.out;
    const json report = ReadReport();
    EXPECT_EQ(report.at("verify").at("passed"), true) << report.dump(2);
    ASSERT_EQ(report.at("steps").size(), 2u) << report.dump(2);
    EXPECT_EQ(report.at("steps")[1].at("switch").get<std::string>().rfind("/v:", 0), 0u)
        << report.dump(2);
  }
  ExpectNoBatchFolderLeft();
}

// --check on a till whose display differs: the till is reported changed, nothing reaches
// the display, and the report says what differs.
TEST_F(AnsiblePlaybookTest, CheckModeReportsAWrongTillWithoutWritingIt) {
  StartDisplay(VFDSIM_PATH);
  const ProgramResult r = RunPlaybook(json::object(), {"--check"});
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  EXPECT_EQ(RecapCount(r.out, "changed"), 1) << r.out;
  ExpectNoBatchFolderLeft();

  const json report = ReadReport();
  EXPECT_EQ(report.at("verify").at("passed"), false) << report.dump(2);
  for (const json& step : report.at("steps")) {
    EXPECT_EQ(step.at("switch").get<std::string>().rfind("/c", 0), std::string::npos) << step;
  }
  const json s = SavedSettings();
  EXPECT_EQ(s.at("baudCode"), "1");  // 9600, as the display started
  EXPECT_NE(s.at("message"), "WELCOME TO OUR STORE");
}

// A till where vfdconfig gave no report of its own, or found no display, fails, and its
// report is JSON that says why; the display is not written.
TEST_F(AnsiblePlaybookTest, ATillWithoutAReportFromVfdconfigFailsWithAJsonReport) {
  struct Case {
    const char* name;
    json hostVars;
    bool ran;          // the report is vfdconfig's own
    const char* why;   // in the reason, or in the first step's text when vfdconfig ran
  };
  const std::string missing = (dir_ / "no-such-vfdconfig").string();
  const std::vector<Case> cases = {
      {"program missing", {{"vfdconfig", missing}}, false, "vfdconfig did not run"},
      {"program printing nothing", {{"vfdconfig", "/bin/false"}}, false,
       "vfdconfig printed no JSON report (exit status 1)"},
      {"port not on the till", {{"vfd_port", "ttyNONE"}}, true, "there is no port /dev/ttyNONE"},
  };
  StartDisplay(VFDSIM_PATH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Report());
    const ProgramResult r = RunPlaybook(c.hostVars);
    EXPECT_EQ(r.exitStatus, kHostsFailed) << r.out << r.err;
    EXPECT_EQ(RecapCount(r.out, "failed"), 1) << r.out;
    EXPECT_EQ(RecapCount(r.out, "changed"), 0) << r.out;
    EXPECT_NE(r.out.find(c.why), std::string::npos) << r.out;
    const json report = ReadReport();
    EXPECT_TRUE(report.at("verify").is_null()) << report.dump(2);
    if (c.ran) {
      EXPECT_EQ(report.at("exitStatus"), 1) << report.dump(2);
      EXPECT_EQ(report.at("steps")[0].at("failed"), true) << report.dump(2);
      EXPECT_NE(report.at("steps")[0].at("text").get<std::string>().find(c.why),
                std::string::npos)
          << report.dump(2);
    } else {
      EXPECT_EQ(report.at("ran"), false) << report.dump(2);
      EXPECT_NE(report.at("reason").get<std::string>().find(c.why), std::string::npos)
          << report.dump(2);
    }
  }
  ExpectNoBatchFolderLeft();
  EXPECT_NE(SavedSettings().at("message"), "WELCOME TO OUR STORE");
}

}  // namespace
}  // namespace vfd::test
