// examples/ansible/configure-tills.yml run by ansible-playbook against this machine as the
// one till (connection local), with vfdsim as its display: the batch configures the
// display, the till's JSON report is recorded, and a failed verification fails the till.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "program_fixture.h"

namespace vfd::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPlaybookLimitMs = 240'000;
constexpr int kHostsFailed = 2;  // ansible-playbook's status when a host's task failed

class AnsiblePlaybookTest : public ProgramFixture {
 protected:
  fs::path Report() const { return dir_ / "reports" / "localhost.json"; }

  // The playbook with the welcome settings file, on this machine; the till's vfdconfig
  // lists only the simulated display.
  ProgramResult RunPlaybook() const {
    const json vars = {
        {"vfd_settings_file", WELCOME_CFG_PATH},
        {"vfdconfig", VFDCONFIG_PATH},
        {"vfd_reports_dir", (dir_ / "reports").string()},
        {"vfd_environment", {{"VFDCONFIG_PORTS", Port()}, {"VFDCONFIG_PORTS_ONLY", "1"}}},
        {"ansible_python_interpreter", "/usr/bin/python3"},
    };
    return RunProgram("/usr/bin/env",
                      {"ansible-playbook", "--inventory", "localhost,", "--connection", "local",
                       "--extra-vars", vars.dump(), PLAYBOOK_PATH},
                      {{"ANSIBLE_LOCAL_TEMP", (dir_ / "ansible-local").string()},
                       {"ANSIBLE_REMOTE_TEMP", (dir_ / "ansible-remote").string()},
                       {"ANSIBLE_NOCOLOR", "1"},
                       {"TMPDIR", dir_.string()}},
                      kPlaybookLimitMs);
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

}  // namespace
}  // namespace vfd::test
