// SPDX-License-Identifier: GPL-3.0-or-later
// The vfdsim program: its command line, and a whole run (port name first, answers on the pty,
// state saved at the end).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/vfdsim_options.h"

// posix_spawn takes the environment explicitly; passing environ lets the child inherit the test's
// environment.
extern char** environ;

namespace vfd::sim {
namespace {

// The longest wait, in milliseconds, for each poll on the child's output or the pty.
constexpr int kAnswerWaitMs = 3000;

// Runs the parsed edits in order on the state, so a later edit to the same field wins. With no
// state given, the edits start from a default DisplayState.
DisplayState Apply(const VfdsimOptions& options, DisplayState state = {}) {
  for (const auto& edit : options.edits) edit(state);
  return state;
}

TEST(VfdsimOptionsTest, StartingStateFromTheCommandLine) {
  VfdsimOptions o;
  std::string error;
  ASSERT_TRUE(ParseVfdsimOptions({"--variant", "1", "--firmware=FW 2.0", "--baud", "38400",
                                  "--parity", "o", "--data-bits", "7", "--message", "WELCOME",
                                  "--command-type", "5", "--char-set", "31", "--code-page", "12",
                                  "--display-info", "1", "--boot", "--pace", "--latency-ms", "20",
                                  "--fault", "silent", "--fault", "short-message",
                                  "--fault", "ignore-command-type", "--fault", "split-answers",
                                  "--stdin-eof", "--window"},
                                 o, error))
      << error;
  const DisplayState s = Apply(o);
  EXPECT_EQ(s.variant, 1);
  EXPECT_EQ(s.firmwareText, "FW 2.0");
  EXPECT_EQ(s.settings.baudCode, kBaud38400);
  EXPECT_EQ(s.settings.parityCode, kParityOdd);
  EXPECT_EQ(s.settings.dataBitsCode, kDataBits7);
  // The message is padded with spaces to 20 characters: "WELCOME" is 7 of them and the rest are 13
  // spaces.
  EXPECT_EQ(std::string(s.settings.message.begin(), s.settings.message.end()), "WELCOME             ");
  // The command type is kept as the character '5', not the number 5.
  EXPECT_EQ(s.settings.commandType, '5');
  EXPECT_EQ(s.settings.charSet, 31);
  EXPECT_EQ(s.settings.codePage, 12);
  EXPECT_EQ(s.settings.disInfo, 1);
  EXPECT_TRUE(s.bootMode);
  EXPECT_TRUE(o.pty.wirePace);
  EXPECT_EQ(o.pty.latencyMs, 20);
  EXPECT_TRUE(o.faults.silent);
  EXPECT_TRUE(o.faults.shortMessage);
  EXPECT_TRUE(o.faults.ignoreCommandType);
  EXPECT_TRUE(o.faults.splitAnswers);
  // Faults that were not named stay false.
  EXPECT_FALSE(o.faults.noPnPrefix);
  EXPECT_TRUE(o.stdinEof);
  EXPECT_TRUE(o.window);
}

TEST(VfdsimOptionsTest, FontFaults) {
  VfdsimOptions o;
  std::string error;
  // Values may be hex (0x41) or decimal (66), written either as `--fault X` or `--fault=X`.
  // font-short-flags gives flagsBytes 31.
  ASSERT_TRUE(ParseVfdsimOptions({"--fault", "font-nak=0x41", "--fault=font-no-ack=66",
                                  "--fault", "font-early-end=0x30", "--fault", "font-low-record",
                                  "--fault", "font-short-flags"},
                                 o, error))
      << error;
  EXPECT_EQ(o.faults.font, (FontFaults{.nakCode = 0x41, .noAckCode = 66, .lowRecord = true,
                                       .earlyEndAfter = 0x30, .flagsBytes = 31}));
  ASSERT_TRUE(ParseVfdsimOptions({"--fault", "font-no-flags"}, o, error)) << error;
  EXPECT_EQ(o.faults.font.flagsBytes, 0);
  // These are refused: a code below the table, a value past one byte, an empty value, trailing
  // junk, and a missing value. Each error must quote the offending text.
  for (const char* bad : {"font-nak=0x1f", "font-nak=256", "font-nak=", "font-no-ack=12a",
                          "font-early-end"}) {
    VfdsimOptions refused;
    EXPECT_FALSE(ParseVfdsimOptions({"--fault", bad}, refused, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST(VfdsimOptionsTest, WrongOptionsAreNamed) {
  // Each case is a bad value, a missing value or an unknown option. The error must name the first
  // argument. The firmware refused here is 18 characters long and the message 21.
  const std::vector<std::vector<std::string>> cases = {
      {"--baud", "1234"},       {"--parity", "x"},        {"--data-bits", "9"},
      {"--variant", "256"},     {"--firmware", "123456789012345678"},
      {"--message", "123456789012345678901"}, {"--command-type", "8"},
      {"--fault", "loud"},      {"--latency-ms", "-1"},   {"--bogus"},
      {"--baud"},               {"--display-info", "2"},
  };
  for (const auto& args : cases) {
    VfdsimOptions o;
    std::string error;
    EXPECT_FALSE(ParseVfdsimOptions(args, o, error)) << args[0];
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
  }
}

// A run of the real program, talking through its pipes and its pty.
class VfdsimRun {
 public:
  // The program path becomes argv[0]. --stdin-eof is appended so that closing standard input in
  // End can end the run.
  explicit VfdsimRun(std::vector<std::string> args) {
    args.insert(args.begin(), VFDSIM_PATH);
    args.push_back("--stdin-eof");
    int in[2], out[2];
    // If a pipe cannot be made, the constructor returns with pid_ and both descriptors still -1.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    // argv points into args, a by-value parameter that lives until posix_spawn has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, VFDSIM_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The parent closes the child's ends first. The child then sees end of input when stdin_
    // closes, and reads here see end of file once the child exits.
    stdin_ = in[1];
    stdout_ = out[0];
  }
  // The pipes are closed before waitpid, so a child still waiting on its input can finish rather
  // than block the wait.
  ~VfdsimRun() {
    if (stdin_ >= 0) ::close(stdin_);
    if (stdout_ >= 0) ::close(stdout_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  // The first line of standard output.
  std::string FirstLine() {
    std::string line;
    char c = 0;
    pollfd p{stdout_, POLLIN, 0};
    while (::poll(&p, 1, kAnswerWaitMs) > 0 && ::read(stdout_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  // Closes its standard input and returns its exit status.
  int End() {
    ::close(stdin_);
    stdin_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // -1 means the child did not exit normally, for example because a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
};

// Opens /dev/<port> raw at 9600, writes the request and collects reads until at least answerBytes
// have arrived or a 3 s wait passes. Reads take up to 64 bytes, so the result can be longer than
// asked. It is empty if the open or the write fails.
std::vector<uint8_t> Exchange(const std::string& port, const std::vector<uint8_t>& request,
                              size_t answerBytes) {
  std::vector<uint8_t> answer;
  const int fd = ::open(("/dev/" + port).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return answer;
  termios tio{};
  ::tcgetattr(fd, &tio);
  ::cfmakeraw(&tio);
  ::cfsetspeed(&tio, B9600);
  ::tcsetattr(fd, TCSANOW, &tio);
  if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    pollfd p{fd, POLLIN, 0};
    uint8_t buffer[64];
    while (answer.size() < answerBytes && ::poll(&p, 1, kAnswerWaitMs) > 0) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      answer.insert(answer.end(), buffer, buffer + n);
    }
  }
  ::close(fd);
  return answer;
}

TEST(VfdsimProgramTest, RunsOnAPtyAndSavesItsStateAtTheEnd) {
  // The process id in the name keeps test processes that run at the same time from sharing a file.
  const std::filesystem::path statePath = std::filesystem::temp_directory_path() /
                                          ("vfdsim_program_" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(statePath);
  {
    // The scope ends the run before the file is loaded, so the save has happened by then.
    VfdsimRun run({"--state", statePath.string(), "--firmware", "RUN 1"});
    // The program prints its port name as the first line of output.
    const std::string port = run.FirstLine();
    ASSERT_EQ(port.rfind("pts/", 0), 0u) << port;
    const std::vector<uint8_t> identity = {0x02, 0xF5, 0x01, 0x00, 0x00};
    EXPECT_EQ(Exchange(port, identity, 8), (std::vector<uint8_t>{'P', 'N', ':', 'R', 'U', 'N', ' ', '1'}));
    // Character set 9: the display keeps it, and the file must too.
    Exchange(port, {0x02, 0x05, 0x54, 0x09, 0x03, 0x02, 0xF4, 0x7E, 0x00, 0x00}, 1);
    // Status 0 means the state was saved.
    EXPECT_EQ(run.End(), 0);
  }
  DisplayState saved;
  std::string error;
  ASSERT_TRUE(LoadStateFile(statePath.string(), saved, error)) << error;
  EXPECT_EQ(saved.firmwareText, "RUN 1");
  EXPECT_EQ(saved.settings.charSet, 9);
  std::filesystem::remove(statePath);
}

class VfdsimStateFileTest : public ::testing::Test {
 protected:
  // Removes the file even when a test fails. The fixture creates a FIFO at this path and, in
  // another test, a regular file.
  void TearDown() override { std::filesystem::remove(path_); }
  const std::string path_ = (std::filesystem::temp_directory_path() /
                             ("vfdsim_state_" + std::to_string(::getpid()) + ".json"))
                                .string();
};

// A named pipe would hold the start for good, waiting for a writer: refused at once.
TEST_F(VfdsimStateFileTest, AStateThatIsNoRegularFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  VfdsimRun run({"--state", path_});
  // Refused before the pty is set up, so nothing is printed.
  EXPECT_EQ(run.FirstLine(), "");
  EXPECT_EQ(run.End(), 1);
}

// Under a file-size limit the save fails with its reason and exit status 1; the program is
// not ended by the limit's signal, and the old file stays.
TEST_F(VfdsimStateFileTest, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  const std::string old = R"({"variant": 1})";
  std::ofstream(path_) << old;
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // The limit is one byte above the old file's size: the old content fits, but a full save does
  // not. rlim_max is kept so the limit can be raised again.
  const rlimit small{old.size() + 1, previous.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The child takes the soft limit at spawn. Restoring it right after leaves the test process
  // itself unlimited.
  VfdsimRun run({"--state", path_});  // started with the limit
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previous), 0);
  EXPECT_EQ(run.FirstLine().rfind("pts/", 0), 0u);
  // 1, not -1: the process exited, so the limit's signal did not end it.
  EXPECT_EQ(run.End(), 1);
  std::ifstream in(path_);
  // The old content is byte for byte unchanged.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
}

}  // namespace
}  // namespace vfd::sim
