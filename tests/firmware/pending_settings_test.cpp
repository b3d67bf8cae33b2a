// SPDX-License-Identifier: GPL-3.0-or-later
// The records of settings kept over an update: one per port, found again by the port's
// stable identity or, when only one is kept, whatever the port is called now.
#include "firmware/pending_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

using ::testing::HasSubstr;

// Builds settings that can be told apart by their message alone: every byte of the message is the
// marker, and the parity and data-bit codes are fixed, so a found record is identified by
// `message[0]`.
DeviceConfig Settings(char baudCode, char marker) {
  DeviceConfig c{};
  c.baudCode = baudCode;
  c.parityCode = '0';
  c.dataBitsCode = '8';
  std::memset(c.message, marker, sizeof c.message);
  return c;
}

// The identity is moved into the record; every record gets baud code '2', so only the marker and
// `keptAt` differ between records.
KeptSettings Record(PortIdentity port, int64_t keptAt, char marker) {
  return {std::move(port), keptAt, Settings('2', marker)};
}

class PendingSettingsTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  // Members start in declaration order, so `folder` already exists when `store` is given a file
  // inside it; the store reads and writes that one file.
  PendingSettings store{folder.File("UpdateSettings.bin")};
};

TEST_F(PendingSettingsTest, TheRecordForAPortIsFoundByItsIdentityOrAsTheOnlyOne) {
  struct Case {
    const char* name;
    std::vector<KeptSettings> kept;
    PortIdentity now;
    char found;  // the message marker of the record found; 0 for none
  };
  // The three identity fields are used as the name, the by-id path and the device path; the pty
  // has only a name, so only the name or a lone record can find it.
  const KeptSettings adapterA = Record({"ttyUSB0", "/id/A", "/sys/1-2"}, 100, 'a');
  const KeptSettings adapterB = Record({"ttyUSB1", "/id/B", "/sys/1-3"}, 200, 'b');
  const KeptSettings pty = Record({"pts/4", "", ""}, 300, 'p');
  // The cases trace the precedence: a matching by-id wins over a new name ('a'); without a by-id
  // the device path still matches ('b'); the name alone serves when nothing stable is kept ('p');
  // a lone record is returned whatever the port is called; but a kept name with a different by-id
  // ("/id/C" against "/id/A") finds nothing.
  const Case cases[] = {
      {"re-plugged under another name, by-id kept", {adapterA, adapterB}, {"ttyUSB2", "/id/A", "/sys/1-4"}, 'a'},
      {"the same socket, no by-id on this boot", {adapterA, adapterB}, {"ttyUSB5", "", "/sys/1-3"}, 'b'},
      {"the same name, nothing stable", {adapterA, pty}, {"pts/4", "", ""}, 'p'},
      {"the only record, another pty", {pty}, {"pts/9", "", ""}, 'p'},
      {"the only record, another adapter", {adapterA}, {"ttyUSB0", "/id/C", ""}, 'a'},
      {"several records, none for this port", {adapterA, pty}, {"pts/9", "", ""}, 0},
      {"another adapter on a kept name", {adapterA, adapterB}, {"ttyUSB0", "/id/C", ""}, 0},
      {"nothing kept", {}, {"ttyUSB0", "/id/A", ""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same store serves every case, so clearing the file must be enough to start each case
    // with no records.
    std::filesystem::remove(folder.File("UpdateSettings.bin"));
    for (const KeptSettings& r : c.kept) ASSERT_TRUE(store.Keep(r));
    std::string why;
    const std::optional<KeptSettings> found = store.Find(c.now, &why);
    ASSERT_EQ(found.has_value(), c.found != 0) << why;
    if (found) {
      EXPECT_EQ(found->config.message[0], c.found);
    } else {
      // The reason distinguishes an empty store from a store whose records all belong to other
      // ports, and it names the port asked for.
      EXPECT_THAT(why, HasSubstr(c.kept.empty() ? "no settings are kept" : "none for " + c.now.name));
    }
  }
}

TEST_F(PendingSettingsTest, KeepReplacesTheSamePortsRecordAndDropRemovesOne) {
  ASSERT_TRUE(store.Keep(Record({"ttyUSB0", "/id/A", ""}, 100, 'a')));
  ASSERT_TRUE(store.Keep(Record({"pts/4", "", ""}, 150, 'p')));
  ASSERT_TRUE(store.Keep(Record({"ttyUSB3", "/id/A", ""}, 200, 'n')));  // A again, renamed
  // Keeping A under its new name replaced its earlier record instead of adding a third, and the
  // replacement comes after the pty's record, not in A's old place.
  std::vector<KeptSettings> records = store.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].port.name, "pts/4");
  EXPECT_EQ(records[1].port.name, "ttyUSB3");
  EXPECT_EQ(records[1].keptAt, 200);
  const DeviceConfig renamed = Settings('2', 'n');
  // The whole config is compared byte for byte, so the replacement took the new settings as well
  // as the new name and time.
  EXPECT_EQ(std::memcmp(&records[1].config, &renamed, sizeof renamed), 0);

  ASSERT_TRUE(store.Drop(records[1]));
  records = store.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].port.name, "pts/4");
  ASSERT_TRUE(store.Drop(records[0]));
  // Dropping the last record removes the file itself rather than leaving an empty one.
  EXPECT_FALSE(std::filesystem::exists(folder.File("UpdateSettings.bin")));
}

TEST_F(PendingSettingsTest, OnlySettingsReadFromADisplayAreKept) {
  std::string why;
  // A value-initialized config is refused, with a reason that says it was not read, and nothing is
  // stored.
  EXPECT_FALSE(store.Keep(KeptSettings{{"ttyUSB0", "", ""}, 1, DeviceConfig{}}, &why));
  EXPECT_THAT(why, HasSubstr("not read"));
  EXPECT_TRUE(store.Records().empty());
}

// A file kept by the earlier form of the program, during an update that did not complete,
// still gives its settings back.
TEST_F(PendingSettingsTest, TheEarlierFormIsReadAsOneRecord) {
  const DeviceConfig kept = Settings('3', 'e');
  folder.Write("UpdateSettings.bin",
               "ttyUSB0\n" + std::string(reinterpret_cast<const char*>(&kept), sizeof kept));
  // The earlier form holds one record with no stable identity, so it is found for a port with
  // another name and by-id as the only record.
  const std::optional<KeptSettings> found = store.Find({"ttyUSB1", "/id/A", ""});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->port.name, "ttyUSB0");
  EXPECT_EQ(found->keptAt, 0);
  EXPECT_EQ(found->config.baudCode, '3');
  // A kept time of 0 is described as unknown.
  EXPECT_EQ(DescribeKept(*found), "ttyUSB0, kept at an unknown time");
}

TEST_F(PendingSettingsTest, DamagedRecordsAreLeftOutAndTheRestRead) {
  struct Case {
    const char* name;
    std::string file;
    size_t records;
  };
  // A version-2 record is five lines; the settings are the config's bytes in order, two lowercase
  // hexadecimal digits each.
  const std::string good = "port=pts/4\nby-id=\ndevice=\nkept=5\nsettings=" +
                           [] {
                             const DeviceConfig c = Settings('1', 'g');
                             std::string hex;
                             char two[3];
                             for (size_t i = 0; i < sizeof c; ++i) {
                               // The buffer of three holds the two digits and the terminator that
                               // snprintf always writes.
                               std::snprintf(two, sizeof two, "%02x",
                                             reinterpret_cast<const uint8_t*>(&c)[i]);
                               hex += two;
                             }
                             return hex;
                           }() +
                           "\n";
  const std::string header = "vfdconfig pending settings 2\n";
  // In each damaged case the bad record comes before the good one, so a count of 1 shows that
  // reading goes on past the damage; a negative time counts as no number, and a record cut off at
  // the end is dropped.
  const Case cases[] = {
      {"sound", header + good, 1},
      {"settings cut short", header + "port=x\nby-id=\ndevice=\nkept=5\nsettings=3031\n" + good, 1},
      {"not hexadecimal", header + "port=x\nby-id=\ndevice=\nkept=5\nsettings=" +
                              std::string(198, 'z') + "\n" + good, 1},
      {"time not a number", header + "port=x\nby-id=\ndevice=\nkept=-5\nsettings=" +
                                good.substr(good.find("settings=") + 9) + good, 1},
      {"lines missing at the end", header + good + "port=y\nby-id=\n", 1},
      {"no header, not the earlier form", good, 0},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    folder.Write("UpdateSettings.bin", c.file);
    EXPECT_EQ(store.Records().size(), c.records) << c.name;
  }
}

TEST(DescribeKept, NamesThePortItsByIdNameAndTheTime) {
  const KeptSettings r{{"ttyUSB0", "/dev/serial/by-id/usb-Pole_A1-if00-port0", ""}, 1797157805,
                       DeviceConfig{}};
  // The by-id path appears only by its last component, and the time in UTC.
  EXPECT_EQ(DescribeKept(r), "ttyUSB0 (usb-Pole_A1-if00-port0), kept 2026-12-13 10:30:05 UTC");
}

}  // namespace
}  // namespace vfd
