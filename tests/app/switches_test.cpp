// SPDX-License-Identifier: GPL-3.0-or-later
// Which switch an argument is, the value it carries, and the --headless option taken out
// before the switches are looked at.
#include "control/switches.h"

#include <gtest/gtest.h>

#include "app/start_arguments.h"

namespace vfd {
namespace {

TEST(SwitchesTest, RecognisedByTheirFirstTwoCharacters) {
  struct Case {
    const char* argument;
    std::optional<SwitchKind> kind;
    const char* value;
  };
  const Case cases[] = {
      {"/p:COM3", SwitchKind::kPort, "COM3"},
      {"/p=pts/4", SwitchKind::kPort, "pts/4"},      // any one separator
      {"/pXttyUSB0", SwitchKind::kPort, "ttyUSB0"},
      {"/port:x", SwitchKind::kPort, "rt:x"},        // the value starts at the 4th character
      {"/u:new.ebin", SwitchKind::kUpdate, "new.ebin"},
      {"/c:a b.cfg", SwitchKind::kConfigure, "a b.cfg"},
      {"/f:shop.luf", SwitchKind::kFont, "shop.luf"},
      {"/v", SwitchKind::kVerify, ""},
      {"/verify", SwitchKind::kVerify, "rify"},
      {"/a", SwitchKind::kAutoScan, ""},
      {"/q", SwitchKind::kQuit, ""},
      {"/c", SwitchKind::kConfigure, ""},            // shorter than 3: empty value
      {"/c:", SwitchKind::kConfigure, ""},
      {"/P:COM3", std::nullopt, ""},                 // case-sensitive
      {"-p:COM3", std::nullopt, ""},
      {"p/:COM3", std::nullopt, ""},
      {"/x", std::nullopt, ""},
      {"/", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const std::optional<Switch> s = RecogniseSwitch(c.argument);
    ASSERT_EQ(s.has_value(), c.kind.has_value()) << c.argument;
    if (!s) continue;
    EXPECT_EQ(s->kind, *c.kind) << c.argument;
    EXPECT_EQ(s->value, c.value) << c.argument;
  }
}

TEST(StartArgumentsTest, HeadlessIsTakenOutWhereverItStands) {
  const StartArguments none = ReadStartArguments({});
  EXPECT_FALSE(none.headless);
  EXPECT_TRUE(none.switches.empty());

  const StartArguments first = ReadStartArguments({"--headless", "/a", "/v"});
  EXPECT_TRUE(first.headless);
  EXPECT_EQ(first.switches, (std::vector<std::string>{"/a", "/v"}));

  const StartArguments middle = ReadStartArguments({"/p:pts/3", "--headless", "/q"});
  EXPECT_TRUE(middle.headless);
  EXPECT_EQ(middle.switches, (std::vector<std::string>{"/p:pts/3", "/q"}));

  // Only the exact option: anything else is left for the loop (which ignores it).
  const StartArguments near = ReadStartArguments({"--Headless", "-headless"});
  EXPECT_FALSE(near.headless);
  EXPECT_EQ(near.switches.size(), 2u);
}

TEST(StartArgumentsTest, JsonIsTakenOutLikeHeadless) {
  const StartArguments both = ReadStartArguments({"/a", "--json", "--headless", "/v"});
  EXPECT_TRUE(both.json);
  EXPECT_TRUE(both.headless);
  EXPECT_EQ(both.switches, (std::vector<std::string>{"/a", "/v"}));

  const StartArguments near = ReadStartArguments({"--JSON", "/a"});
  EXPECT_FALSE(near.json);
  EXPECT_EQ(near.switches.size(), 2u);
}

}  // namespace
}  // namespace vfd
