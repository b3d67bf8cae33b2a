// The settings text parser: every text the program builds, and the texts it must refuse.
#include "platform/line_settings.h"

#include <gtest/gtest.h>

#include "platform/split_fields.h"

namespace vfd {
namespace {

struct GoodText {
  const char* text;
  uint32_t baud;
  speed_t speed;
  Parity parity;
  int dataBits;
  int stopBits;
};

const GoodText kGoodTexts[] = {
    {"9600,n,8,1", 9600, B9600, Parity::kNone, 8, 1},
    {"115200,n,8,1", 115200, B115200, Parity::kNone, 8, 1},
    {"4800,N,8,1", 4800, B4800, Parity::kNone, 8, 1},
    {"4800,N,7,1", 4800, B4800, Parity::kNone, 7, 1},
    {"38400,O,7,1", 38400, B38400, Parity::kOdd, 7, 1},
    {"19200,e,8,1", 19200, B19200, Parity::kEven, 8, 1},
    {"19200,E,8,2", 19200, B19200, Parity::kEven, 8, 2},
    {"2400,o,5,1", 2400, B2400, Parity::kOdd, 5, 1},
    {"50,n,6,2", 50, B50, Parity::kNone, 6, 2},
    {"4000000,n,8,1", 4000000, B4000000, Parity::kNone, 8, 1},
    {" 9600 , n , 8 , 1 ", 9600, B9600, Parity::kNone, 8, 1},
    {"9600,\tN,\t7,\t1", 9600, B9600, Parity::kNone, 7, 1},
};

TEST(ParseLineSettings, ReadsEveryField) {
  for (const GoodText& c : kGoodTexts) {
    SCOPED_TRACE(c.text);
    const std::optional<LineSettings> s = ParseLineSettings(c.text);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->baud, c.baud);
    EXPECT_EQ(s->speed, c.speed);
    EXPECT_EQ(s->parity, c.parity);
    EXPECT_EQ(s->dataBits, c.dataBits);
    EXPECT_EQ(s->stopBits, c.stopBits);
  }
}

TEST(ParseLineSettings, RefusesMalformedTexts) {
  const char* const kBadTexts[] = {
      "",               // nothing
      "9600",           // fields missing
      "9600,n,8",       //
      "9600,n,8,1,1",   // one field too many
      "9600,n,8,1,",    //
      ",n,8,1",         // empty baud
      "9601,n,8,1",     // not a termios rate
      "0,n,8,1",        //
      "-9600,n,8,1",    // sign
      "+9600,n,8,1",    //
      "96 00,n,8,1",    // blank inside a number
      "9600x,n,8,1",    // trailing garbage
      "99999999999,n,8,1",  // beyond 32 bits
      "9600,m,8,1",     // mark parity
      "9600,s,8,1",     // space parity
      "9600,x,8,1",     //
      "9600,no,8,1",    // a word, not a letter
      "9600,,8,1",      // empty parity
      "9600,n,4,1",     // data bits out of range
      "9600,n,9,1",     //
      "9600,n,8,0",     // stop bits out of range
      "9600,n,8,3",     //
      "9600,n,8,1.5",   // one and a half stop bits
      "9600;n;8;1",     // other separators
      "9600 n 8 1",     //
  };
  for (const char* text : kBadTexts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseLineSettings(text).has_value());
  }
}

TEST(BaudOfSpeed, InvertsTheRateTable) {
  for (const GoodText& c : kGoodTexts) EXPECT_EQ(BaudOfSpeed(c.speed), c.baud) << c.text;
  EXPECT_FALSE(BaudOfSpeed(static_cast<speed_t>(0xFFFF)).has_value());
}

TEST(WireTime, CountsEveryBitOfTheFramingToTheNanosecond) {
  struct Case {
    const char* text;
    size_t bytes;
    int64_t ns;
  };
  const Case cases[] = {
      {"9600,n,8,1", 1, 1'041'666},         // 10 bits
      {"9600,n,8,1", 246, 256'250'000},     // a logo page
      {"9600,o,8,1", 12, 13'750'000},       // 11 bits with the parity bit
      {"9600,e,7,2", 3, 3'437'500},         // 1 + 7 + 1 + 2
      {"115200,n,8,1", 1, 86'805},          // not a whole number of microseconds
      {"115200,n,8,1", 4104, 356'250'000},  // a program request: no drift over the count
      {"38400,n,8,1", 3, 781'250},
      {"9600,n,8,1", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " x " + std::to_string(c.bytes));
    const std::optional<LineSettings> s = ParseLineSettings(c.text);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(WireTime(*s, c.bytes).count(), c.ns);
  }
  // A count whose bits times 10^9 exceeds 64 bits still comes out whole.
  const LineSettings slow = *ParseLineSettings("50,n,8,1");
  EXPECT_EQ(WireTime(slow, size_t{1} << 32).count(), 858'993'459'200'000'000);
}

TEST(SplitTrimmed, KeepsEmptyFieldsAndTrimsBlanks) {
  struct Case {
    const char* text;
    std::vector<std::string_view> fields;
  };
  const Case cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {" a , b ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {",", {"", ""}},
      {"\ta b\t,c", {"a b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTrimmed(c.text, ','), c.fields) << c.text;
}

}  // namespace
}  // namespace vfd
