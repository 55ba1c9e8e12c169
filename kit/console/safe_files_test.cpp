// Files that hold a person's finances: created for the user alone, a replaced data file kept whole
// as its backup, and a failure reported with the file, the operation, the reason and the record
// that could not be written.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"
#include "tests/test_dir.hpp"

namespace con {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const char* name) {
  struct stat st {};
  return ::lstat(name, &st) == 0 ? st.st_mode & 07777 : 0;
}

class SafeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    install(std::make_unique<ScriptedPort>(localTime(2026, 12, 12, 9, 5, 30)));
    setErrorHandler([this](int code) { codes.push_back(code); });
  }
  void TearDown() override { uninstall(); }

  // Ends the program as the fatal report does and returns what goes to standard error.
  static std::string reportText() {
    try {
      endProgram(1, "SAVE THIS NUMBER");
    } catch (const ProgramEnd& end) {
      return end.message;
    }
    return {};
  }

  test::TempDir dir;
  std::vector<int> codes;
};

TEST_F(SafeFiles, NewFilesAreTheUsersAloneAndARewriteKeepsTheDataFilesMode) {
  const mode_t umaskWas = ::umask(0);  // even with no umask at all
  const std::vector<std::pair<const char*, std::function<void()>>> makers{
      {"OUT.DAT", [] { openForOutput(1, "OUT.DAT"); }},
      {"ADD.DAT", [] { openForAppend(1, "ADD.DAT"); }},
      {"ENT.DAT",
       [] {
         openForOutputKeepingBackup(1, "ENT.DAT");
         writeLineBytes(1, "\"e\",1");
       }},
      {"TEMP.DAT", [] { openFreshForOutput(1, "TEMP.DAT"); }},
  };
  for (const auto& [name, make] : makers) {
    make();
    closeAll();
    EXPECT_EQ(modeOf(name), 0600u) << name;
  }
  test::writeFile("OTHRNOTE.DAT", "old\r\n");
  ::chmod("OTHRNOTE.DAT", 0640);
  renameFile("TEMP.DAT", "OTHRNOTE.DAT");
  EXPECT_EQ(modeOf("OTHRNOTE.DAT"), 0640u) << "the data file's mode outlives the rewrite";
  ::umask(umaskWas);
  EXPECT_TRUE(codes.empty());
}

TEST_F(SafeFiles, ReplacingADataFileThatHoldsRecordsKeepsItsBytesAsTheBackup) {
  std::string old = "\"A\",1\r\n\"B\",2\r\n";
  old += std::string(100000, 'x') + "\r\n";  // more than one block
  test::writeFile("OTHRNOTE.DAT", old);
  test::writeFile("OTHRNOTE.BAK", "an older generation");
  ::chmod("OTHRNOTE.DAT", 0640);
  openForOutputKeepingBackup(1, "OTHRNOTE.DAT");
  EXPECT_EQ(test::readFile("OTHRNOTE.BAK"), old) << "one generation: the newest";
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), old) << "never emptied in place";
  writeLineBytes(1, "\"C\",3");
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), "\"C\",3\r\n")
      << "replaced in one step by the first record";
  EXPECT_FALSE(fs::exists("TEMP.DAT")) << "the scratch file took the data file's name";
  writeLineBytes(1, "\"D\",4");
  closeAll();
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), "\"C\",3\r\n\"D\",4\r\n");
  EXPECT_EQ(modeOf("OTHRNOTE.DAT"), 0640u) << "the replaced file's permissions stay";
  EXPECT_EQ(test::readFile("OTHRNOTE.BAK"), old);
  EXPECT_EQ(modeOf("OTHRNOTE.BAK"), 0600u);
  EXPECT_FALSE(fs::exists(".OTHRNOTE.BAK")) << "no scratch copy left";

  // An empty data file holds no records: nothing to keep, and the backup stays as it was.
  test::writeFile("OTHRNOTE.DAT", "");
  openForOutputKeepingBackup(1, "OTHRNOTE.DAT");
  writeLineBytes(1, "\"E\",5");
  closeAll();
  EXPECT_EQ(test::readFile("OTHRNOTE.BAK"), old);
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), "\"E\",5\r\n");

  // Closed before its first record (the program ended), the replacement is dropped: the data file
  // stays as it was.
  openForOutputKeepingBackup(1, "OTHRNOTE.DAT");
  closeAll();
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), "\"E\",5\r\n");
  EXPECT_FALSE(fs::exists("TEMP.DAT"));

  // No data file: a new one, and no backup of anything.
  fs::remove("BANKNOTE.DAT");
  openForOutputKeepingBackup(1, "BANKNOTE.DAT");
  writeLineBytes(1, "\"F\",6");
  closeAll();
  EXPECT_TRUE(fs::exists("BANKNOTE.DAT"));
  EXPECT_FALSE(fs::exists("BANKNOTE.BAK"));

  // A backup name that is a link is replaced, never written through.
  test::writeFile("BANKNOTE.DAT", "bank\r\n");
  test::writeFile("MINE", "mine");
  fs::create_symlink("MINE", "BANKNOTE.BAK");
  openForOutputKeepingBackup(1, "BANKNOTE.DAT");
  closeAll();
  EXPECT_EQ(test::readFile("MINE"), "mine");
  EXPECT_FALSE(fs::is_symlink("BANKNOTE.BAK"));
  EXPECT_EQ(test::readFile("BANKNOTE.BAK"), "bank\r\n");
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(backupName("ACCOUNTS.DAT"), "ACCOUNTS.BAK");
  EXPECT_EQ(backupName("MISC.DAT"), "MISC.BAK");
}

// A data file that is a symbolic link, even to a regular file, is refused by every operation with
// the same report; the link and what it points to stay exactly as they were.
TEST_F(SafeFiles, ADataFileThatIsALinkIsRefusedByEveryOperation) {
  const std::vector<std::pair<const char*, std::function<void()>>> operations{
      {"read (B)", [] { openForInput(1, "OTHRNOTE.DAT"); }},
      {"appended to (C)", [] { openForAppend(1, "OTHRNOTE.DAT"); }},
      {"replaced (A)", [] { openForOutputKeepingBackup(1, "OTHRNOTE.DAT"); }},
      {"kept as its backup (chattels A)", [] { keepBackup("OTHRNOTE.DAT"); }},
      {"emptied", [] { openForOutput(1, "OTHRNOTE.DAT"); }},
      {"renamed over (the rewrite)",
       [] {
         test::writeFile("TEMP.DAT", "new\r\n");
         renameFile("TEMP.DAT", "OTHRNOTE.DAT");
       }},
  };
  for (const auto& [why, operation] : operations) {
    SCOPED_TRACE(why);
    for (const char* name : {"OTHRNOTE.DAT", "OTHRNOTE.BAK", "ELSEWHERE", "TEMP.DAT"})
      fs::remove(name);
    test::writeFile("ELSEWHERE", "\"A\",1\r\n");
    fs::create_symlink("ELSEWHERE", "OTHRNOTE.DAT");
    codes.clear();
    operation();
    closeAll();
    EXPECT_EQ(codes, std::vector<int>{75});
    EXPECT_NE(reportText().find("symbolic link"), std::string::npos) << reportText();
    EXPECT_EQ(test::describe("OTHRNOTE.DAT"), "link to ELSEWHERE");
    EXPECT_EQ(test::readFile("ELSEWHERE"), "\"A\",1\r\n");
    EXPECT_FALSE(fs::exists("OTHRNOTE.BAK"));
  }
}

// Whatever step of keeping the backup fails, the data file is as it was: there is never a moment
// with neither the old data file nor its backup.
TEST_F(SafeFiles, ABackupThatCannotBeKeptLeavesTheDataFileAsItWas) {
  const std::string old(50000, 'r');
  struct Case {
    const char* name;
    std::function<void()> prepare;
    rlim_t sizeLimit;  // 0: none
  } cases[] = {
      {"the backup's name is a directory", [] { fs::create_directory("OTHRNOTE.BAK"); }, 0},
      {"the disk fills while copying", [] {}, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("OTHRNOTE.BAK");
    test::writeFile("OTHRNOTE.DAT", old);
    c.prepare();
    const pid_t pid = fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit rl{};
      getrlimit(RLIMIT_FSIZE, &rl);
      if (c.sizeLimit) rl.rlim_cur = c.sizeLimit;
      if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(200);
      codes.clear();
      openForOutputKeepingBackup(1, "OTHRNOTE.DAT");
      _exit(codes.size() == 1 ? codes[0] : 100);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100) << "one console error";
    EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), old);
    EXPECT_FALSE(fs::exists(".OTHRNOTE.BAK"));
  }
}

TEST_F(SafeFiles, TheReportNamesTheFileTheOperationAndTheReasonAndKeepsTheUnwrittenRecord) {
  fs::create_directory("OTHRNOTE.DAT");
  openForInput(1, "OTHRNOTE.DAT");
  EXPECT_EQ(reportText(),
            "SAVE THIS NUMBER\nOTHRNOTE.DAT: opening for input: not a regular file (a directory, "
            "device, FIFO "
            "or a link to one)");

  ::chmod(dir.path().c_str(), 0500);
  if (::access(".", W_OK) != 0) {  // not as root, who may write anywhere
    openForOutput(1, "NEW.DAT");
    EXPECT_EQ(reportText(), "SAVE THIS NUMBER\nNEW.DAT: opening for output: Permission denied");
  }
  ::chmod(dir.path().c_str(), 0700);

  // A record line that never reached its file is printed whole, so that the user can keep it.
  writeLineBytes(1, "\"ACME\",2500.75");
  EXPECT_EQ(reportText(),
            "SAVE THIS NUMBER\nwriting a record: the file is not open for writing\n"
            "This record was confirmed but could not be written; keep it:\n\"ACME\",2500.75");
  confirmLine("\"FIRST\",1");
  fs::create_directory("DIR.DAT");
  openForOutputKeepingBackup(1, "DIR.DAT");
  EXPECT_EQ(
      reportText(),
      "SAVE THIS NUMBER\nDIR.DAT: opening for output: not a regular file (a directory, device, "
      "FIFO or a "
      "link to one)\nThis record was confirmed but could not be written; keep it:\n\"FIRST\",1");
  openForOutput(1, "GOOD.DAT");
  writeLineBytes(1, "\"WRITTEN\",1");
  closeAll();
  locate(30, 1);
  EXPECT_EQ(reportText(), "SAVE THIS NUMBER") << "a record written is no longer reported";

  // A report that no file failure led to says nothing more; a failure passed over is forgotten.
  removeFile("MISSING.DAT");
  locate(30, 1);
  EXPECT_EQ(reportText(), "SAVE THIS NUMBER");
}

// A scratch file made to replace a data file takes that file's mode on the open file, before a
// byte is written; and when writing it fails, the report says the data file is unchanged and
// calls a record lost only when that file does not hold it.
TEST_F(SafeFiles, AFailedRewriteSaysTheDataFileIsUnchangedAndLosesNoRecordItHolds) {
  test::writeFile("OTHRNOTE.DAT", "\"A\",1\r\n\"B\",2\r\n");
  ::chmod("OTHRNOTE.DAT", 0640);
  openFreshForOutput(2, "TEMP.DAT", "OTHRNOTE.DAT");
  EXPECT_EQ(modeOf("TEMP.DAT"), 0640u) << "set on the open file";
  closeAll();
  ::chmod("OTHRNOTE.DAT", 0600);

  struct Case {
    const char* name;
    std::vector<std::string> lines;  // written in order to TEMP.DAT; the limit falls in the last
    const char* dataFile;            // the file TEMP.DAT replaces
    std::string report;
  } cases[] = {
      {"a record carried over as it was",
       {"\"A\",1", "\"B\",2"},
       "OTHRNOTE.DAT",
       "SAVE THIS NUMBER\nTEMP.DAT: writing a record: File too large\n"
       "OTHRNOTE.DAT was not changed; it still holds every record it held before."},
      {"a record changed in the review",
       {"\"A\",1", "\"B\",22"},
       "OTHRNOTE.DAT",
       "SAVE THIS NUMBER\nTEMP.DAT: writing a record: File too large\n"
       "OTHRNOTE.DAT was not changed; it still holds every record it held before.\n"
       "This record was confirmed but could not be written; keep it:\n\"B\",22"},
      {"a new data file",
       {"\"A\",1", "\"B\",2"},
       "NEW.DAT",
       "SAVE THIS NUMBER\nTEMP.DAT: writing a record: File too large\n"
       "This record was confirmed but could not be written; keep it:\n\"B\",2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t pid = fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit was{};
      getrlimit(RLIMIT_FSIZE, &was);
      rlimit small = was;
      small.rlim_cur = 12;  // the first line and part of the second
      if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(200);
      codes.clear();
      openFreshForOutput(2, "TEMP.DAT", c.dataFile);
      for (const std::string& line : c.lines) writeLineBytes(2, line);
      setrlimit(RLIMIT_FSIZE, &was);
      test::writeFile("REPORT", reportText());
      _exit(codes == std::vector<int>{61} ? 0 : 100);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "one console error, disk full";
    EXPECT_EQ(test::readFile("REPORT"), c.report);
    EXPECT_EQ(test::readFile("TEMP.DAT"), "\"A\",1\r\n") << "cut back to its last whole record";
    EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), "\"A\",1\r\n\"B\",2\r\n");
  }

  // The rename itself fails: the data file is as it was.
  fs::remove("TEMP.DAT");
  renameFile("TEMP.DAT", "OTHRNOTE.DAT");
  EXPECT_EQ(
      reportText(),
      "SAVE THIS NUMBER\nTEMP.DAT: giving it the name OTHRNOTE.DAT: No such file or directory\n"
      "OTHRNOTE.DAT was not changed; it still holds every record it held before.");
}

}  // namespace
}  // namespace con
