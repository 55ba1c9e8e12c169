// The data files of creditors in a pseudo-terminal: created for the user alone, a replaced file
// kept as its backup, and a record that could not be written given back on standard error.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>

#include "tests/e2e/program_test.hpp"
#include "tests/e2e/pty_session.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kOld =
    "\"OLD ONE\",\"A\",\"C\",\"TX\",\"75001\",\"P\",\"X\",\"01-01-90\",1,\"01-01-95\",1\r\n"
    "\"OLD TWO\",\"A\",\"C\",\"TX\",\"75001\",\"P\",\"X\",\"01-01-90\",2,\"01-01-95\",2\r\n";

// Typed into the eleven fields, and the line it makes.
const std::string kTyped = "NEW\rB\rC\rtx\r75001\rP\rX\r01-01-90\r5\r01-01-95\r5\r";
const std::string kNewLine =
    "\"NEW\",\"B\",\"C\",\"TX\",\"75001\",\"P\",\"X\",\"01-01-90\",5,\"01-01-95\",5\r\n";

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SafeFilesEndToEnd : public e2e::ProgramTest {
 protected:
  // From the menu, key (A or C) into the entry, the new note typed and confirmed with F.
  static void typeTheNewNoteAndFinish(e2e::PtySession& s, const char* key) {
    expectText(s, "ANY OTHER CURRENTLY DUE NOTE");
    s.send(key);
    expectText(s, "NAME OF CREDITOR:");
    s.send(kTyped);
    expectText(s, "F = FINISHED HERE");
    s.send("f");
  }
  // The program started under a file-size limit of `bytes` (ulimit -f), which it inherits; this
  // process has its own limit back at once. Null when the limit could not be set.
  static std::unique_ptr<e2e::PtySession> startUnderFileSizeLimit(const e2e::Launch& launch,
                                                                  rlim_t bytes) {
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    rlimit small = was;
    small.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return nullptr;
    auto s = std::make_unique<e2e::PtySession>(launch);
    setrlimit(RLIMIT_FSIZE, &was);
    return s;
  }
};

// A over a file of records: the old bytes stay whole as OTHRNOTE.BAK from before the first new
// note is written; killed straight after that note, the data file holds it and the backup the
// old file, so neither is ever missing.
TEST_F(SafeFilesEndToEnd, EntryOverRecordsKeepsTheOldFileAsItsBackup) {
  write("OTHRNOTE.DAT", kOld);
  fs::permissions(at("OTHRNOTE.DAT"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  e2e::PtySession s(launch(CREDITORS));
  expectText(s, "ANY OTHER CURRENTLY DUE NOTE");
  s.send("a");
  expectText(s, "NAME OF CREDITOR:");
  s.send(kTyped);
  expectText(s, "L = LIST ANOTHER");
  EXPECT_EQ(file("OTHRNOTE.DAT"), kOld) << "nothing changes before a note is confirmed";
  EXPECT_FALSE(exists("OTHRNOTE.BAK"));
  listAnother(s);
  kill(s);
  EXPECT_EQ(file("OTHRNOTE.DAT"), kNewLine);
  EXPECT_EQ(file("OTHRNOTE.BAK"), kOld);
  EXPECT_EQ(modeOf(at("OTHRNOTE.DAT")), 0640u) << "the data file keeps its mode";
  EXPECT_EQ(modeOf(at("OTHRNOTE.BAK")), 0600u);
}

// New files are the user's alone, whatever the umask; the review's rewrite keeps the mode the data
// file had.
TEST_F(SafeFilesEndToEnd, NewFilesAreTheUsersAloneAndTheRewriteKeepsTheMode) {
  const mode_t umaskWas = ::umask(0);  // inherited by the program
  e2e::PtySession s(launch(CREDITORS));
  ::umask(umaskWas);
  typeTheNewNoteAndFinish(s, "a");
  expectText(s, "A  - ENTER INFORMATION");
  EXPECT_EQ(file("OTHRNOTE.DAT"), kNewLine);
  EXPECT_EQ(modeOf(at("OTHRNOTE.DAT")), 0600u);

  fs::permissions(at("OTHRNOTE.DAT"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  s.send("b");
  expectText(s, "D = DELETE THIS RECORD");
  s.send(" ");
  expectText(s, "ESC = RETURN TO MENU");
  s.send("\x1b");
  expectText(s, "A  - ENTER INFORMATION");
  EXPECT_EQ(file("OTHRNOTE.DAT"), kNewLine);
  EXPECT_EQ(modeOf(at("OTHRNOTE.DAT")), 0640u);
  EXPECT_FALSE(exists("TEMP.DAT"));
}

// The disk fills (a file-size limit) as the first note is written: the report on standard error
// names the file, the operation and the reason, and gives the note as its record line. The first
// note of A goes to TEMP.DAT, which takes the data file's name only once the note is on the disk.
TEST_F(SafeFilesEndToEnd, ARecordThatCouldNotBeWrittenIsGivenBackOnStandardError) {
  e2e::Launch l = launch(CREDITORS);
  l.ignoredSignals = {SIGXFSZ};
  const auto session = startUnderFileSizeLimit(l, 40);
  ASSERT_TRUE(session) << "the file-size limit could not be set";
  e2e::PtySession& s = *session;
  typeTheNewNoteAndFinish(s, "a");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code != 0) << exit->describe();
  const std::string note = kNewLine.substr(0, kNewLine.size() - 2);
  EXPECT_EQ(s.errorOutput(),
            "SAVE THIS NUMBER - 61\nNOTIFY KESTRAL\nTEMP.DAT: writing a record: File too large\n"
            "This record was confirmed but could not be written; keep it:\n" +
                note + "\n");
  EXPECT_FALSE(exists("OTHRNOTE.DAT")) << "nothing took the data file's name";
  EXPECT_FALSE(exists("TEMP.DAT")) << "the new file that failed is dropped, no half line left";
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

// A file-size limit (ulimit -f) reached in the middle of an appended note, with SIGXFSZ as the
// shell leaves it: the program is not killed part way; the write fails and is answered as the file
// error it is, with the data file cut back to the notes it held, the note given back on standard
// error and the terminal given back.
TEST_F(SafeFilesEndToEnd, AFileSizeLimitMidRecordIsAFileErrorAndLeavesNoTornRecord) {
  write("OTHRNOTE.DAT", kOld);
  // The limit falls inside the new note's line.
  const auto session = startUnderFileSizeLimit(launch(CREDITORS), kOld.size() + 30);
  ASSERT_TRUE(session) << "the file-size limit could not be set";
  e2e::PtySession& s = *session;
  typeTheNewNoteAndFinish(s, "c");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited && exit->code == 1) << exit->describe();
  const std::string note = kNewLine.substr(0, kNewLine.size() - 2);
  EXPECT_EQ(
      s.errorOutput(),
      "SAVE THIS NUMBER - 61\nNOTIFY KESTRAL\nOTHRNOTE.DAT: writing a record: File too large\n"
      "This record was confirmed but could not be written; keep it:\n" +
          note + "\n");
  EXPECT_EQ(file("OTHRNOTE.DAT"), kOld) << "cut back to the notes it held";
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

}  // namespace
