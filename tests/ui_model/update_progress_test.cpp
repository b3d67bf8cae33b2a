// SPDX-License-Identifier: GPL-3.0-or-later
// The progress display's bar and percentage for the fractions the update reports.
#include "ui/model/update_progress.h"

#include <gtest/gtest.h>

namespace vfd {
namespace {

TEST(UpdateProgressTest, BarAndPercentageFollowTheFraction) {
  struct Case {
    float fraction;
    int width;
    const char* percent;
  };
  const Case cases[] = {
      {0.0f, 0, "0%"},      {0.5f, 251, "50%"},   {1.0f, 503, "100%"},
      {0.999f, 502, "99%"}, {1.02f, 503, "100%"},  // the scrambler's progress runs 1% ahead
      {-0.5f, 0, "0%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateBarWidth(kUpdateBarWidth, c.fraction), c.width) << c.fraction;
    EXPECT_EQ(UpdatePercentText(c.fraction), c.percent) << c.fraction;
  }
}

}  // namespace
}  // namespace vfd
