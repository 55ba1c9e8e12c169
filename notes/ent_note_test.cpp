// The note entry form, run through the program's menu on the scripted console.
#include "notes/note_program.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "notes/notes_scenario.hpp"
#include "tests/screen_util.hpp"

namespace notes {
namespace {

using con::Cell;
using test::cells;
namespace fs = std::filesystem;

class EntryForm : public NotesScenario {};

TEST_F(EntryForm, ValuesShowAsTheirKindsFinishThem) {
  start();
  port->keys("a");
  typeNote(kAcme);
  runNotes();
  EXPECT_EQ(cells(14, 50, 2), "IL");
  EXPECT_EQ(cells(14, 65, 5), "627__");
  EXPECT_EQ(cells(18, 27, 8), "01-15-89");
  EXPECT_EQ(at(18, 29), (Cell{'-', 4, 0}));
  EXPECT_EQ(cells(18, 60, 10), "$    2,501");
  EXPECT_EQ(cells(20, 27, 8), "1/-5/-4_");
  EXPECT_EQ(cells(20, 60, 10), "$    1,200");
  EXPECT_EQ(cells(12, 30, 41), "12 MAIN ST, APT 4" + std::string(24, ' '));
}

TEST_F(EntryForm, CorrectionPassesWalkEveryFieldAndReturnToTheChoiceBar) {
  start();
  port->keys("a");
  typeNote(TypedNote{});             // every field left empty
  port->keys("c        \r750\r  ");  // Enter on AMOUNT OF LOAN
  EXPECT_TRUE(runNotes().scriptRanOut());
  EXPECT_EQ(cells(18, 60, 10), "$      750");
  EXPECT_EQ(cells(22, 10, 62), kChoiceBar)
      << "the choice bar is drawn again over the correction bar";
  EXPECT_EQ(at(22, 72), (Cell{' ', 0, 7})) << "the 63rd column of the correction bar is blank";
  for (const forms::Field& f : kNoteFields)
    EXPECT_EQ(at(f.row, f.markerColumn), (Cell{' ', 7, 0})) << f.label;

  start();
  port->keys("a");
  typeNote(TypedNote{});
  port->keys("c        \r750\r  ");
  port->keys("c");
  passAllFields();
  port->keys("\r");  // Enter at the choice bar is a wrong key, not an edit
  port->keys("c\rJONES\r");
  port->keys(std::string(9, ' ') + "\r 1.5 \r");
  port->keys("f");
  EXPECT_TRUE(runNotes().scriptRanOut());
  EXPECT_EQ(port->tones, test::concat({test::kPromptTone, test::kPromptTone, test::kPromptTone,
                                       test::kPromptTone, test::kPromptTone, test::kWrongKeyTune,
                                       test::kPromptTone, test::kPromptTone}));
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"),
            "\"JONES\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",750,\"\",1.5\r\n");
}

TEST_F(EntryForm, TheNextNoteAfterLHasTheLabelsAndTheWholeDollarsBar) {
  start();
  port->keys("a");
  typeNote(kAcme);
  port->keys("l");
  EXPECT_TRUE(runNotes().scriptRanOut());
  EXPECT_EQ(cells(12, 30, 40), std::string(40, ' ')) << "later templates come with their turn";
  EXPECT_EQ(cells(18, 60, 10), "$         ") << "amounts never show a template";
  EXPECT_EQ(cells(12, 12, 16), "MAILING ADDRESS:");
  EXPECT_EQ(cells(22, 20, 42), "AMOUNTS ARE TO BE ENTERED AS WHOLE DOLLARS");
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), kAcmeLine);
}

TEST_F(EntryForm, TheClockTicksWhileANoteIsTypedWithoutDisturbingTheTyping) {
  start();
  port->keys("a").keys("AC").advance(std::chrono::seconds(60)).keys("ME\r");
  port->keys("x").advance(std::chrono::seconds(60)).keys("\r");
  EXPECT_TRUE(runNotes().scriptRanOut());
  EXPECT_EQ(cells(5, 65, 8), " 9:07 AM");
  EXPECT_EQ(cells(10, 30, 5), "ACME ");
  for (int col = 30; col <= 33; ++col) EXPECT_EQ(at(10, col).fg, 7) << col;
  EXPECT_EQ(cells(12, 30, 2), "x ") << "the second field, typed across a tick, in its place";
  EXPECT_EQ(at(12, 30), (Cell{'x', 7, 0}));
  EXPECT_EQ(cells(14, 18, 23), std::string(23, '_'))
      << "the third field's template, where typing goes on";
}

// Failures while the data file is written end in the fatal report; what was written stays.
TEST_F(EntryForm, ADataFileThatCannotBeWrittenEndsInTheFatalReport) {
  struct Case {
    std::string menuKey;
    std::function<void()> prepare;
    std::string code;
  } cases[] = {
      {"a", [] { fs::create_directory("OTHRNOTE.DAT"); }, "75"},
      {"c", [] { fs::create_directory("OTHRNOTE.DAT"); }, "75"},
      {"a", [] { fs::create_symlink("/dev/full", "OTHRNOTE.DAT"); },
       "75"},  // a device is no data file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuKey + " " + c.code);
    fs::remove_all("OTHRNOTE.DAT");
    c.prepare();
    start();
    port->keys(c.menuKey);
    typeNote(kAcme);
    port->keys("f");
    test::RunEnd end = runNotes();
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(reportedCode(), c.code);
    EXPECT_EQ(cells(2, 1, 23), " NOTIFY KESTRAL  <---- ");
  }
  EXPECT_TRUE(fs::is_symlink("OTHRNOTE.DAT"));
}

// C on a file whose end marker (Ctrl-Z) is not at its end puts nothing behind it, where no review
// would ever find the note: the file is damaged, it stays as it was, and standard error names its
// line and gives the typed note to keep. A marker that ends the file is taken away first.
TEST_F(EntryForm, AddPutsNoNoteBehindAnEndMarker) {
  const std::string damaged = numberedLine(1) + "\x1a" + numberedLine(2);
  test::writeFile("OTHRNOTE.DAT", damaged);
  start();
  port->keys("c");
  typeNote(kAcme);
  port->keys("f");
  test::RunEnd end = runNotes();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(reportedCode(), "62");
  EXPECT_EQ(end.message,
            "SAVE THIS NUMBER - 62\nNOTIFY KESTRAL\nOTHRNOTE.DAT: reading line 2: an end marker "
            "(Ctrl-Z) with more "
            "of the file after it\nThis record was confirmed but could not be written; keep it:\n" +
                kAcmeLine.substr(0, kAcmeLine.size() - 2));
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), damaged);

  test::writeFile("OTHRNOTE.DAT", numberedLine(1) + "\r\n\x1a");
  start();
  port->keys("c");
  typeNote(kAcme);
  port->keys("f");
  EXPECT_TRUE(runNotes().scriptRanOut());
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), numberedLine(1) + "\r\n" + kAcmeLine);
}

// Runs body in a child process as the unprivileged user "nobody" (tests run as root, who may
// write anywhere) and returns its exit status.
int asNobody(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0)
      _exit(200);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 300;
}

TEST_F(EntryForm, AReadOnlyDirectoryEndsInTheFatalReportWithTheFileUnchanged) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  // The directory and the data file belong to root; the program runs as nobody.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  struct Case {
    std::string menuKey;
    bool fileThere;
  } cases[] = {{"a", true}, {"c", true}, {"a", false}};
  const std::string old = numberedLines(1, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuKey + (c.fileThere ? " with a data file" : " without a data file"));
    fs::remove("OTHRNOTE.DAT");
    if (c.fileThere) test::writeFile("OTHRNOTE.DAT", old);
    int code = asNobody([&] {
      start();
      port->keys(c.menuKey);
      typeNote(kAcme);
      port->keys("f");
      test::RunEnd end = runNotes();
      if (!end.ended) return 1;
      const std::string reported = reportedCode();
      return reported.empty() ? 2 : std::stoi(reported);
    });
    EXPECT_EQ(code, 70) << "permission denied";
    if (c.fileThere) {
      EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), old);
    } else {
      EXPECT_FALSE(fs::exists("OTHRNOTE.DAT"));
    }
  }
}

TEST_F(EntryForm, AFileSizeLimitReachedMidLineKeepsEveryWholeLineWritten) {
  // The limit falls inside the second appended line: that line must not be left half written.
  const std::string old = numberedLines(1, 2);
  test::writeFile("OTHRNOTE.DAT", old);
  const std::string first = numberedLine(3);
  const rlim_t limit = old.size() + first.size() + 10;
  int code = [&] {
    pid_t pid = fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit rl{};
      getrlimit(RLIMIT_FSIZE, &rl);
      rl.rlim_cur = limit;
      if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(200);
      start();
      port->keys("c");
      typeNote(numberedNote(3));
      port->keys("l");
      typeNote(numberedNote(4));
      port->keys("f");
      test::RunEnd end = runNotes();
      if (!end.ended) _exit(1);
      const std::string reported = reportedCode();
      _exit(reported.empty() ? 2 : std::stoi(reported));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 300;
  }();
  EXPECT_NE(code, 1) << "the program went on as if the note had been written";
  EXPECT_NE(code, 2);
  EXPECT_NE(code, 200);
  RecordProperty("reported_code", code);
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), old + first);
}

}  // namespace
}  // namespace notes
