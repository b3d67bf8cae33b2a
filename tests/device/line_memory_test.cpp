// SPDX-License-Identifier: GPL-3.0-or-later
// The line memory's file: what it holds, when it is written, what is ignored. The probe that
// uses it is tested on the wire (probe_memory_wire_test.cpp).
#include "device/line_memory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/debug_trace.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace vfd {
namespace {

ino_t InodeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

class LineMemoryTest : public ::testing::Test {
 protected:
  // A by-id folder whose one link leads to /dev/null: the "null" port is a USB adapter here.
  LineMemoryTest() {
    EXPECT_EQ(mkdir(byId.c_str(), 0700), 0);
    EXPECT_EQ(symlink("/dev/null", adapterLink.c_str()), 0);
  }

  test::TempFolder folder;
  const std::string byId = folder.File("by-id");
  const std::string adapterLink = byId + "/usb-Pole_Adapter_A1-if00-port0";
  const std::string file = folder.File("line-settings");
  LineMemory memory{file, byId};
};

TEST_F(LineMemoryTest, HoldsThePortsStableNameAndTheSettingOnly) {
  memory.Remember("null", "38400,n,8,1");
  EXPECT_EQ(folder.Read("line-settings"), "port=" + adapterLink + "\nsetting=38400,N,8,1\n");
  EXPECT_EQ(memory.Recall("null"), "38400,N,8,1");
  EXPECT_EQ(memory.Recall("zero"), std::nullopt);  // another port's entry is not its own

  memory.Remember("zero", "9600,E,7,1");  // a port without a link: its name is the key
  EXPECT_EQ(folder.Read("line-settings"), "port=zero\nsetting=9600,E,7,1\n");
  EXPECT_EQ(memory.Recall("zero"), "9600,E,7,1");
  EXPECT_EQ(memory.Recall("null"), std::nullopt);  // one entry: the last display found
}

TEST_F(LineMemoryTest, WritesOnlyWhenItHoldsSomethingElse) {
  memory.Remember("null", "19200,N,8,1");
  const ino_t first = InodeOf(file);
  memory.Remember("null", "19200,n,8,1");  // the same in the write's spelling
  EXPECT_EQ(InodeOf(file), first) << "rewritten without a change";
  memory.Remember("null", "4800,N,8,1");
  EXPECT_NE(InodeOf(file), first);
  EXPECT_EQ(memory.Recall("null"), "4800,N,8,1");
}

TEST_F(LineMemoryTest, ASettingTheProbeNeverTriesIsNotRemembered) {
  memory.Remember("null", "115200,n,8,1");  // the boot loader's line
  memory.Remember("null", "9600,N,8,2");
  EXPECT_EQ(access(file.c_str(), F_OK), -1);
}

TEST_F(LineMemoryTest, AnUnusableFileIsIgnoredWithATraceLine) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string port = "port=null\n";
  const Case cases[] = {
      {"empty", ""},
      {"no setting line", port},
      {"lines swapped", "setting=9600,N,8,1\n" + port},
      {"no final newline", port + "setting=9600,N,8,1"},
      {"a third line", port + "setting=9600,N,8,1\nextra=1\n"},
      {"setting the probe never tries", port + "setting=57600,N,8,1\n"},
      {"empty port", "port=\nsetting=9600,N,8,1\n"},
      {"binary", std::string("\0\xff\x01port=null\n", 14)},
      {"too large", port + "setting=9600,N,8,1\n" + std::string(5000, '#')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("line-settings", c.bytes);
    TraceCapture trace;
    EXPECT_EQ(memory.Recall("null"), std::nullopt);
    EXPECT_TRUE(trace.Contains("Remembered line settings ignored: " + file));
  }
  // A pipe in the file's place is not read (it would block).
  TraceCapture trace;
  ASSERT_EQ(unlink(file.c_str()), 0);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(memory.Recall("null"), std::nullopt);
  EXPECT_TRUE(trace.Contains("Remembered line settings ignored: " + file));
}

TEST_F(LineMemoryTest, AFileThatCannotBeWrittenCostsNothingButTheMemory) {
  LineMemory nowhere(folder.File("missing/line-settings"), byId);
  TraceCapture trace;
  nowhere.Remember("null", "9600,N,8,1");
  EXPECT_TRUE(trace.Contains("Line settings not remembered"));
  EXPECT_EQ(nowhere.Recall("null"), std::nullopt);
}

TEST(ThisUsersLineMemory, LivesInTheStateFolderUnlessTurnedOff) {
  test::TempFolder state;
  test::ScopedVariable stateHome("XDG_STATE_HOME", state.path().c_str());
  const std::string file = state.path() + "/vfdconfig/line-settings";
  for (const char* off : {static_cast<const char*>(nullptr), "0", ""}) {
    SCOPED_TRACE(off ? off : "unset");
    test::ScopedVariable noMemory(kNoMemoryVariable, off);
    std::optional<LineMemory> memory = ThisUsersLineMemory();
    ASSERT_TRUE(memory);
    unlink(file.c_str());  // each memory writes its own entry
    memory->Remember("ttyS0", "19200,N,8,1");
    EXPECT_EQ(state.Read("vfdconfig/line-settings"), "port=ttyS0\nsetting=19200,N,8,1\n");
  }
  test::ScopedVariable noMemory(kNoMemoryVariable, "1");
  EXPECT_EQ(ThisUsersLineMemory(), std::nullopt);
}

}  // namespace
}  // namespace vfd
