// The hold on the current folder: who may share it, the lock file it keeps, and the wait of a
// program that finds the folder in use.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"
#include "tests/test_dir.hpp"

namespace con {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Another program of the suite holding the folder: its own open lock file, as a second program has.
class OtherProgram {
 public:
  explicit OtherProgram(std::optional<FolderUse> use) {
    if (!use) return;
    fd_ = ::open(kFolderLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, *use == FolderUse::Write ? LOCK_EX : LOCK_SH), 0);
  }
  ~OtherProgram() { end(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  void end() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool running() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A scripted port that tells how the program waited: every wait's deadline, and the screen as it
// was presented at the first one. After `endAfter` waits, the other program ends.
class WatchingPort : public ScriptedPort {
 public:
  WatchingPort(OtherProgram& other, int endAfter)
      : ScriptedPort(localTime(2026, 12, 12, 9, 5, 30)), other_(other), endAfter_(endAfter) {}
  Event wait(Clock::time_point deadline) override {
    if (waits == 0) firstWaitScreen = presented;
    if (deadline <= now()) ++polls;
    if (++waits == endAfter_) other_.end();
    return ScriptedPort::wait(deadline);
  }
  int waits = 0;
  int polls = 0;
  Screen firstWaitScreen{};

 private:
  OtherProgram& other_;
  int endAfter_;
};

std::string rowText(const Screen& s, int row) {
  std::string text;
  for (const Cell& c : s[row - 1]) text += static_cast<char>(c.ch);
  return text;
}

class Folder : public ::testing::Test {
 protected:
  void TearDown() override { uninstall(); }
  WatchingPort& start(OtherProgram& other, int endAfter) {
    auto p = std::make_unique<WatchingPort>(other, endAfter);
    WatchingPort& port = *p;
    install(std::move(p));
    setErrorHandler([this](int code) {
      codes.push_back(code);
      endProgram(1, "SAVE THIS NUMBER - " + std::to_string(code));
    });
    return port;
  }
  test::TempDir dir;
  std::vector<int> codes;
};

// Readers share the folder with readers; a writer shares it with nobody.
TEST_F(Folder, ReadersShareTheFolderAndAWriterHoldsItAlone) {
  struct Case {
    std::optional<FolderUse> other;
    FolderUse ours;
    bool held;
  } cases[] = {
      {std::nullopt, FolderUse::Write, true},     {std::nullopt, FolderUse::Read, true},
      {FolderUse::Read, FolderUse::Read, true},   {FolderUse::Read, FolderUse::Write, false},
      {FolderUse::Write, FolderUse::Read, false}, {FolderUse::Write, FolderUse::Write, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "other " << (c.other ? static_cast<int>(*c.other) : -1)
                                    << ", ours " << static_cast<int>(c.ours));
    OtherProgram other(c.other);
    start(other, 1000);
    EXPECT_EQ(tryHoldFolder(c.ours), c.held);
    EXPECT_EQ(folderHeld(), c.held ? std::optional(c.ours) : std::nullopt);
    uninstall();
    EXPECT_EQ(folderHeld(), std::nullopt);
  }
  EXPECT_TRUE(codes.empty());
}

// The hold goes with the program: given up, it lets the next one in; a reader that becomes the
// writer keeps others out from then on.
TEST_F(Folder, TheHoldIsGivenUpAndChangedAsTheProgramGoes) {
  OtherProgram none(std::nullopt);
  start(none, 1000);
  ASSERT_TRUE(tryHoldFolder(FolderUse::Read));
  {
    OtherProgram reader(FolderUse::Read);
    EXPECT_TRUE(reader.running());
  }
  ASSERT_TRUE(tryHoldFolder(FolderUse::Write));
  const int other = ::open(kFolderLockFile, O_RDONLY | O_CLOEXEC);
  EXPECT_NE(::flock(other, LOCK_SH | LOCK_NB), 0) << "the writer keeps a reader out";
  releaseFolder();
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "given up, the folder is free";
  EXPECT_FALSE(tryHoldFolder(FolderUse::Read));
  ::close(other);
  EXPECT_TRUE(tryHoldFolder(FolderUse::Read));
}

// The lock file is the user's alone, empty and left in place; one that is no regular file is
// refused with the fatal report, never followed or read.
TEST_F(Folder, TheLockFileIsTheUsersAloneAndAnythingElseUnderItsNameIsRefused) {
  OtherProgram none(std::nullopt);
  const mode_t umaskWas = ::umask(0);
  start(none, 1000);
  EXPECT_TRUE(tryHoldFolder(FolderUse::Write));
  ::umask(umaskWas);
  struct stat st {};
  ASSERT_EQ(::lstat(kFolderLockFile, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_size, 0);
  uninstall();
  EXPECT_TRUE(fs::exists(kFolderLockFile)) << "the file stays; the lock went with the program";

  const std::pair<const char*, std::function<void()>> hostile[] = {
      {"directory", [] { fs::create_directory(kFolderLockFile); }},
      {"fifo", [] { ::mkfifo(kFolderLockFile, 0600); }},
      {"link to a file",
       [] {
         test::writeFile("target", "keep");
         fs::create_symlink("target", kFolderLockFile);
       }},
      {"dangling link", [] { fs::create_symlink("nowhere", kFolderLockFile); }},
  };
  for (const auto& [what, make] : hostile) {
    SCOPED_TRACE(what);
    fs::remove_all(kFolderLockFile);
    make();
    start(none, 1000);
    std::string report;
    try {
      tryHoldFolder(FolderUse::Write);
    } catch (const ProgramEnd& end) {
      report = end.message;
    }
    EXPECT_EQ(codes, std::vector<int>{75});
    EXPECT_NE(report.find(std::string(kFolderLockFile) + ": holding the folder for this program: "),
              std::string::npos)
        << report;
    EXPECT_EQ(folderHeld(), std::nullopt);
    codes.clear();
    uninstall();
  }
  EXPECT_EQ(test::readFile("target"), "keep");
  EXPECT_FALSE(fs::exists("nowhere"));
}

// A second program waits blocked in the console's wait, one retry after another, with its notice on
// the screen and the minute routine running, and goes on by itself once the first has ended.
TEST_F(Folder, ASecondProgramWaitsWithItsNoticeAndGoesOnWhenTheFolderIsFree) {
  OtherProgram first(FolderUse::Write);
  const int endAfter = 25;
  WatchingPort& port = start(first, endAfter);
  int minutes = 0;
  everyMinute([&] { ++minutes; });
  port.advance(10s).keys("x");  // 100 retries' time; the other program ends long before
  int notices = 0;
  int refused = 0;
  holdFolder(FolderUse::Write, {[&] {
                                  ++notices;
                                  locate(12, 20);
                                  printText("IN USE");
                                },
                                [&] { ++refused; }});
  EXPECT_EQ(folderHeld(), FolderUse::Write);
  EXPECT_FALSE(first.running());
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(rowText(port.firstWaitScreen, 12).substr(19, 6), "IN USE")
      << "the notice is up while it waits";
  EXPECT_EQ(port.waits, endAfter)
      << "one look after each wait, and on at the first look that finds it free";
  EXPECT_EQ(port.polls, 0) << "every wait blocks until its retry";
  EXPECT_EQ(port.now(), localTime(2026, 12, 12, 9, 5, 30) + endAfter * kFolderRetry);
  EXPECT_EQ(minutes, 0);
  EXPECT_EQ(refused, 0);
  EXPECT_TRUE(codes.empty());
}

TEST_F(Folder, KeysWhileWaitingAreRefusedAndTheMinuteRoutineRuns) {
  OtherProgram first(FolderUse::Write);
  WatchingPort& port = start(first, 1000);
  int minutes = 0;
  everyMinute([&] { ++minutes; });
  port.keys("a").advance(70s).key(key::F(1));
  int refused = 0;
  EXPECT_THROW(holdFolder(FolderUse::Read, {[] {}, [&] { ++refused; }}), ScriptEnd);
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(minutes, 1);
  EXPECT_EQ(folderHeld(), std::nullopt);
}

// Esc leaves as at the notice of a small window: the way out, then the end; the folder stays the
// other program's.
TEST_F(Folder, EscWhileWaitingTakesTheWayOut) {
  OtherProgram first(FolderUse::Write);
  WatchingPort& port = start(first, 1000);
  int wayOut = 0;
  setWayOut([&] { ++wayOut; });
  port.advance(1s).key(key::Esc);
  std::optional<ProgramEnd> end;
  try {
    holdFolder(FolderUse::Write, {});
  } catch (const ProgramEnd& e) {
    end = e;
  }
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 0);
  EXPECT_EQ(wayOut, 1);
  EXPECT_EQ(folderHeld(), std::nullopt);
  EXPECT_TRUE(first.running());
}

}  // namespace
}  // namespace con
