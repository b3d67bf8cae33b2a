// SPDX-License-Identifier: GPL-3.0-or-later
// The display's user-defined characters, fed with the font frames byte for byte.
#include "sim/font_memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/display_model.h"

namespace vfd::sim {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kReadGlyphs = {0x02, 0xFD, 0x55, 0x04, 0x00};
const Bytes kReadFlags = {0x02, 0xFD, 0x55, 0x06, 0x00};
Bytes Define(uint8_t code, const Glyph& g) {
  return {0x02, 0xFD, 0x55, 0x02, code, g[0], g[1], g[2], g[3], g[4]};
}
Bytes Disable(uint8_t code) { return {0x02, 0xFD, 0x55, 0x00, code}; }

// The 6-byte records of a glyph stream, as (code, glyph).
std::vector<std::pair<uint8_t, Glyph>> Records(const Bytes& stream) {
  // A stream whose length is not a multiple of six fails here, but parsing goes on: the loop bound
  // `i + 6 <= size` keeps every whole record and drops a trailing partial one without reading past
  // the end.
  EXPECT_EQ(stream.size() % 6, 0u);
  std::vector<std::pair<uint8_t, Glyph>> records;
  for (size_t i = 0; i + 6 <= stream.size(); i += 6)
    records.push_back({stream[i], {stream[i + 1], stream[i + 2], stream[i + 3], stream[i + 4],
                                   stream[i + 5]}});
  return records;
}

// 0xFF - 0x20 + 1 = 224 records, one per code from 0x20 up. The flags answer is 32 bytes, which is
// 256 bits, one for each code from 0x00 to 0xFF.
TEST(FontMemoryTest, FreshDisplayHasNoUserGlyphs) {
  DisplayModel model;
  const auto records = Records(model.Feed(kReadGlyphs).answer);
  ASSERT_EQ(records.size(), 224u);
  for (size_t i = 0; i < records.size(); ++i) {
    // Records come in ascending code order, so record i is code 0x20 + i; for example, record 0x21
    // is 'A' (0x41).
    EXPECT_EQ(records[i].first, 0x20 + i);
    EXPECT_EQ(records[i].second, Glyph{});
  }
  EXPECT_EQ(model.Feed(kReadFlags).answer, Bytes(32, 0));
}

TEST(FontMemoryTest, DefineAndDisableAreAcknowledgedAndRead) {
  DisplayModel model;
  const Glyph a = {0x80, 0x01, 0x02, 0x03, 0x21};
  // A stored define is answered by the single byte 0x55 and reports the store as an effect.
  FeedResult defined = model.Feed(Define(0x41, a));
  EXPECT_EQ(defined.answer, Bytes{0x55});
  EXPECT_EQ(defined.effects, std::vector<Effect>{Effect::kFontCellStored});
  // 0xFF and 0x20 are the two ends of the user table, and both are accepted.
  EXPECT_EQ(model.Feed(Define(0xFF, a)).answer, Bytes{0x55});
  EXPECT_EQ(model.Feed(Define(0x20, a)).answer, Bytes{0x55});

  // The flag for code c is bit c % 8 of byte c / 8. For example, 0x41 = 65 gives byte 8, bit 1,
  // and 0xFF = 255 gives byte 31, bit 7.
  Bytes flags(32, 0);
  flags[4] = 0x01;   // 0x20: byte 4, bit 0
  flags[8] = 0x02;   // 0x41: byte 8, bit 1
  flags[31] = 0x80;  // 0xFF: byte 31, bit 7
  EXPECT_EQ(model.Feed(kReadFlags).answer, flags);
  // Index 0x21 is 0x41 - 0x20, the record of 'A'.
  EXPECT_EQ(Records(model.Feed(kReadGlyphs).answer)[0x21].second, a);

  // Disabling clears only the flag bit; the stored glyph stays in the stream.
  EXPECT_EQ(model.Feed(Disable(0x41)).answer, Bytes{0x55});
  flags[8] = 0;
  EXPECT_EQ(model.Feed(kReadFlags).answer, flags);
  EXPECT_EQ(Records(model.Feed(kReadGlyphs).answer)[0x21].second, a) << "the glyph is kept";
  // Two frames glued together are two answers.
  const Bytes both = [&] {
    Bytes b = Define(0x42, a);
    const Bytes d = Disable(0x43);
    b.insert(b.end(), d.begin(), d.end());
    return b;
  }();
  // One Feed over two frames returns both acknowledgements, in frame order.
  EXPECT_EQ(model.Feed(both).answer, (Bytes{0x55, 0x55}));
}

TEST(FontMemoryTest, CodesBelowTheTableAreNoise) {
  DisplayModel model;
  // 0x1F lies just below the table. Codes there get no answer at all, and the font memory still
  // equals a default one.
  EXPECT_TRUE(model.Feed(Define(0x1F, Glyph{1, 2, 3, 4, 5})).answer.empty());
  EXPECT_TRUE(model.Feed(Disable(0x00)).answer.empty());
  EXPECT_EQ(model.State().font, FontMemory{});
}

TEST(FontMemoryTest, StateFollowsTheFramesAndFaults) {
  struct Case {
    const char* name;
    FontFaults faults;
    Bytes request;
    Bytes answer;
    bool stored;
  };
  const Glyph g = {1, 2, 3, 4, 5};
  // A NAK (0x15) or silence applies only to the faulted code, and it applies to disable as well as
  // define. A refused frame stores nothing.
  const Case cases[] = {
      {"nak at the code", {.nakCode = 0x41}, Define(0x41, g), {0x15}, false},
      {"nak at another code", {.nakCode = 0x42}, Define(0x41, g), {0x55}, true},
      {"no answer at the code", {.noAckCode = 0x41}, Define(0x41, g), {}, false},
      {"nak on disable", {.nakCode = 0x41}, Disable(0x41), {0x15}, false},
  };
  for (const Case& c : cases) {
    DisplayModel model({}, Faults{.font = c.faults});
    EXPECT_EQ(model.Feed(c.request).answer, c.answer) << c.name;
    // Only a define that was acknowledged changes the memory. Disabling a code that was never
    // enabled leaves it equal to the default in any case.
    const bool changed = !(model.State().font == FontMemory{});
    EXPECT_EQ(changed, c.stored && c.request[3] == 0x02) << c.name;
  }
}

TEST(FontMemoryTest, GlyphStreamAndFlagsFaults) {
  // With the early end after 0x30, the stream runs through 0x20..0x30 (17 records) and then jumps
  // to 0xFF, making 18 records.
  DisplayModel early({}, Faults{.font = {.earlyEndAfter = 0x30}});
  const auto records = Records(early.Feed(kReadGlyphs).answer);
  ASSERT_EQ(records.size(), 18u);  // 0x20..0x30, then 0xFF
  EXPECT_EQ(records[16].first, 0x30);
  EXPECT_EQ(records[17].first, 0xFF);

  // The low record is one extra record placed after code 0x40. It shifts 0x41 to index 0x22 and
  // brings the total to 225.
  DisplayModel low({}, Faults{.font = {.lowRecord = true}});
  const auto withLow = Records(low.Feed(kReadGlyphs).answer);
  ASSERT_EQ(withLow.size(), 225u);
  EXPECT_EQ(withLow[0x20].first, 0x40);
  EXPECT_EQ(withLow[0x21].first, kLowRecordCode);
  EXPECT_EQ(withLow[0x22].first, 0x41);
  EXPECT_EQ(withLow.back().first, 0xFF);

  // flagsBytes cuts the flags answer to that many bytes; 0 leaves no answer.
  DisplayModel shortFlags({}, Faults{.font = {.flagsBytes = 31}});
  EXPECT_EQ(shortFlags.Feed(kReadFlags).answer.size(), 31u);
  DisplayModel noFlags({}, Faults{.font = {.flagsBytes = 0}});
  EXPECT_TRUE(noFlags.Feed(kReadFlags).answer.empty());
}

// Under seven data bits the glyph byte 0xFF comes back as 0x7F, because bit 7 is dropped. The 0x55
// acknowledgement has bit 7 clear, so it is unchanged.
TEST(FontMemoryTest, SevenDataBitsMaskTheStream) {
  DisplayState state;
  state.settings.dataBitsCode = kDataBits7;
  DisplayModel model(state);
  EXPECT_EQ(model.Feed(Define(0x41, Glyph{0xFF, 0, 0, 0, 0})).answer, Bytes{0x55});
  EXPECT_EQ(Records(model.Feed(kReadGlyphs).answer)[0x21].second, (Glyph{0x7F, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace vfd::sim
