// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture for tests that run the real programs: a scratch folder of the test's own, named
// after it and removed at the end, and a simulated display (vfdsim) whose state file lives
// there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_run.h"

namespace vfd::test {

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("vfdconfig_" + std::string(info->test_suite_name()) + "_" +
            std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    display_.reset();
    std::filesystem::remove_all(dir_);
  }

  void StartDisplay(const std::string& vfdsimPath, const std::vector<std::string>& options = {}) {
    display_ = std::make_unique<SimulatedDisplayProcess>(vfdsimPath, StatePath(), options);
    ASSERT_EQ(display_->PortName().rfind("pts/", 0), 0u) << display_->PortName();
  }
  std::string Port() const { return display_->PortName(); }
  std::string StatePath() const { return (dir_ / "display.json").string(); }

  // Stops the display, which saves its state, and returns its settings.
  nlohmann::json SavedSettings() {
    EXPECT_EQ(display_->Stop(), 0);
    return nlohmann::json::parse(std::ifstream(StatePath())).at("settings");
  }

  std::filesystem::path dir_;
  std::unique_ptr<SimulatedDisplayProcess> display_;
};

}  // namespace vfd::test
