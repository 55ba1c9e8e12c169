// The program shell on the scripted console, with recording forms in place of the real ones.
#include "kit/shell.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chattels/chattels_texts.hpp"
#include "kit/console/console.hpp"
#include "kit/fileinfo.hpp"
#include "notes/notes_texts.hpp"
#include "receivables/receivables_texts.hpp"
#include "tests/screen_util.hpp"
#include "tests/shell_scenario.hpp"

namespace kit {
namespace {

using test::kWrongKeyTune;

// The four record programs' own rows.
constexpr const ProgramTexts& kChattels = chattels::kProgramTexts;
constexpr const ProgramTexts& kReceivables = receivables::kProgramTexts;
constexpr const ProgramTexts& kCreditors = notes::kCreditorsTexts;
constexpr const ProgramTexts& kLenders = notes::kLendersTexts;

// Fixture whose entry and review forms only record that they were called, then run `form` if a
// test has set one, so a test can make a form draw or read keys.
class ShellTest : public test::ShellScenario {
 protected:
  // Runs the shell with recording forms until the script is used up or the program ends.
  test::RunEnd run(const ProgramTexts& texts) {
    // The entry callback records "entry " plus the mode the shell hands it, for example "entry
    // ENT" after key a in the creditors menu. The review callback records only "review".
    return test::ShellScenario::run(ProgramConfig{texts,
                                                  [this](std::string_view mode) {
                                                    calls.push_back("entry " + std::string(mode));
                                                    if (form) form();
                                                  },
                                                  [this] {
                                                    calls.push_back("review");
                                                    if (form) form();
                                                  }});
  }

  // Holds every form call across all runs of one test, in order. It is never cleared unless a test
  // clears it, so later checks also see the calls of earlier runs.
  std::vector<std::string> calls;
  // When empty, a recording form returns at once and the shell goes back to its menu.
  std::function<void()> form;
};

// Key b for creditors with no data file brings up the notice and the wrong-key tune. The cells
// checked use 1-based row and column in `cells` and 0-based indexes in `screen()`, so row 22 is
// `screen()[21]`.
TEST_F(ShellTest, MissingFileNoticeWaitsForAnyKeyAndTheMenuStillAnswers) {
  start();
  port->keys("b");
  run(kCreditors);
  EXPECT_EQ(test::cells(22, 10, 62),
            "     * CURRENT FILE DOES NOT EXIST - HIT YOUR SPACE BAR *     ");
  EXPECT_EQ(con::screen()[21][14], (con::Cell{'*', 16, 7}));
  EXPECT_EQ(con::screen()[21][65], (con::Cell{'*', 16, 7}));
  EXPECT_EQ(con::screen()[21][16].fg, 4);
  EXPECT_EQ(con::screen()[21][44].fg, 0) << "the dash of the notice is black";
  EXPECT_EQ(test::compareGolden("creditors-notice"), "");
  EXPECT_EQ(port->tones, kWrongKeyTune);
  con::uninstall();

  start();
  // The reference menu comes from a fresh start with an empty script, so it is exactly the screen
  // the shell leaves when its keys run out at the menu.
  const con::Screen menu = [&] {
    run(kCreditors);
    return con::screen();
  }();
  con::uninstall();
  start();
  // F1 is no menu key, and here it stands as the any key that clears the notice. `calls` staying
  // empty shows that neither c nor F1 started a form.
  port->keys("c").key(con::key::F(1));
  run(kCreditors);
  EXPECT_EQ(test::picture(con::screen()), test::picture(menu))
      << "the notice is gone, the menu untouched";
  EXPECT_TRUE(calls.empty()) << "the key that removes the notice does nothing else";
  // The console is not reinstalled here, so this run goes on from the cleared notice and key a
  // must reach the entry form.
  port->keys("a");
  run(kCreditors);
  EXPECT_EQ(calls, std::vector<std::string>{"entry ENT"});
}

TEST_F(ShellTest, WrongKeysSoundTheTuneAndChangeNothing) {
  struct Case {
    // Held by value, so each case carries its own copy of the program's texts.
    ProgramTexts texts;
    std::string key;
  } cases[] = {{kChattels, "C"},
               {kChattels, "c"},
               {kCreditors, con::key::F(1)},
               {kLenders, con::key::Enter},
               {kReceivables, "x"},
               {kReceivables, con::key::Up}};
  // Each case runs twice on one console. The first run, with no keys, draws the menu. The second
  // feeds the single key, which must leave the picture as it was and only sound the tune.
  for (const Case& c : cases) {
    start();
    run(c.texts);
    const std::string before = test::picture(con::screen());
    port->key(c.key);
    run(c.texts);
    EXPECT_EQ(test::picture(con::screen()), before);
    EXPECT_EQ(port->tones, kWrongKeyTune);
    EXPECT_TRUE(calls.empty());
    con::uninstall();
  }
}

TEST_F(ShellTest, ClockShowsTwelveHourTime) {
  struct Case {
    int hour, minute;
    const char* text;
  } cases[] = {{0, 7, "12:07 AM"},   {12, 0, "12:00 PM"}, {13, 45, " 1:45 PM"}, {9, 5, " 9:05 AM"},
               {11, 59, "11:59 AM"}, {23, 0, "11:00 PM"}, {22, 30, "10:30 PM"}, {1, 0, " 1:00 AM"}};
  for (const Case& c : cases) {
    start(c.hour, c.minute, 0);
    run(kLenders);
    EXPECT_EQ(test::cells(5, 65, 8), c.text);
    // The clock's first cell, even when it is the padding space, must be drawn with fg 0 and the
    // other colour 7.
    EXPECT_EQ(con::screen()[4][64], (con::Cell{static_cast<std::uint8_t>(c.text[0]), 0, 7}));
    con::uninstall();
  }
}

TEST_F(ShellTest, ClockTicksWhileAFormWaitsAndPutsCursorAndColoursBack) {
  // Timeline: start at 9:05:30, then A opens the form. At 9:05:50 a is typed, and at 9:06:50 b is
  // typed. The last advance reaches 9:07:50, so the clock must read " 9:07 AM".
  start(9, 5, 30);
  form = [] {
    con::locate(12, 30);
    con::setColor(7, 0);
    std::string typed = con::readLine("");
    EXPECT_EQ(typed, "ab");
  };
  port->keys("A")
      .advance(std::chrono::seconds(20))
      .keys("a")
      .advance(std::chrono::seconds(60))
      .keys("b");
  port->advance(std::chrono::seconds(60));
  try {
    // The entry form throws `ScriptEnd` as soon as the form body returns. This stops the shell
    // before it can redraw the menu, leaving the form's screen to be checked.
    ProgramConfig config{kCreditors,
                         [&](std::string_view) {
                           form();
                           throw con::ScriptEnd{};
                         },
                         [] {}};
    // Queued after every other key and advance, so the Enter ends `readLine` only once both ticks
    // have passed.
    port->keys("\r");
    runShell(config);
  } catch (const con::ScriptEnd&) {
  }
  EXPECT_EQ(test::cells(5, 65, 8), " 9:07 AM");
  // `locate(12, 30)` is 1-based, so the first typed letter sits at index [11][29]. Both letters
  // must keep colours 7 and 0, which shows the clock restored the form's colours after drawing.
  EXPECT_EQ(con::screen()[11][29], (con::Cell{'a', 7, 0}));
  EXPECT_EQ(con::screen()[11][30], (con::Cell{'b', 7, 0}))
      << "typing after a tick keeps the form's colours";
  EXPECT_EQ(con::cursorRow(), 12);
}

// An empty ACCOUNTS.DAT lets b reach review. Both A and C start entry, so upper and lower case
// choose alike here. Each form floods the screen in other colours, and the shell must redraw the
// identical menu afterwards.
TEST_F(ShellTest, MenuIsDrawnAnewAfterAFormReturns) {
  start();
  run(kReceivables);
  const std::string menu = test::picture(con::screen());
  { std::ofstream("ACCOUNTS.DAT"); }
  form = [] {
    con::setColor(14, 1);
    con::clearScreen();
  };
  port->keys("A");
  run(kReceivables);
  EXPECT_EQ(test::picture(con::screen()), menu);
  port->keys("bC");
  run(kReceivables);
  EXPECT_EQ(test::picture(con::screen()), menu);
  EXPECT_EQ(calls, (std::vector<std::string>{"entry ENT", "review", "entry ADD"}));
}

TEST_F(ShellTest, EscEndsQuietlyOrReportsWhereTheProgramDoesWhenNoParentIsBesideIt) {
  start();
  // An owner-executable script named after the parent, placed only in a bin folder that PATH is
  // set to for this block.
  std::filesystem::create_directory("bin");
  { std::ofstream("bin/liabilty") << "#!/bin/sh\n"; }
  std::filesystem::permissions("bin/liabilty", std::filesystem::perms::owner_all);
  const test::ScopedEnv path("PATH", (dir.path() / "bin").string());
  port->key(con::key::Esc);
  // Lenders passes over a missing parent: exit status 0, and nothing is started even though PATH
  // would find a program of that name.
  test::RunEnd end = run(kLenders);  // the parent is looked for beside the executable only
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(port->started.empty()) << "a program of the parent's name on PATH is never started";
  con::uninstall();

  start();
  port->key(con::key::Esc);
  end = run(kReceivables);  // no ASSETS anywhere
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.message, "");
  EXPECT_TRUE(port->tones.empty());
  con::uninstall();

  start();
  port->key(con::key::Esc);
  // Chattels does not pass over the missing parent. It ends with status 1, sounds the tune, and
  // writes the two-line report at the top left. The same report text is also carried in the end
  // message.
  end = run(kChattels);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(test::cells(1, 1, 23), " SAVE THIS NUMBER - 53 ");
  EXPECT_EQ(test::cells(2, 1, 23), " NOTIFY KESTRAL  <---- ");
  EXPECT_EQ(con::screen()[0][0], (con::Cell{' ', 14, 0}));
  EXPECT_EQ(con::screen()[1][17], (con::Cell{'<', 20, 0}));
  EXPECT_EQ(port->tones, kWrongKeyTune);
  EXPECT_NE(end.message.find("SAVE THIS NUMBER - 53"), std::string::npos);
}

TEST_F(ShellTest, EmptyDataFileIsPresentAndADirectoryOfThatNameFailsAtItsOpen) {
  start();
  { std::ofstream("OTHRNOTE.DAT"); }
  port->keys("B");
  run(kCreditors);
  EXPECT_EQ(calls, std::vector<std::string>{"review"});
  std::filesystem::remove("OTHRNOTE.DAT");
  // A directory under the data file's name passes the same presence check, so review starts again
  // (two calls). The failure comes only when the form's own open is attempted, giving status 1 and
  // a report.
  std::filesystem::create_directory("OTHRNOTE.DAT");
  form = [] { con::openForInput(1, "OTHRNOTE.DAT"); };
  port->keys("b");
  test::RunEnd end = run(kCreditors);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(test::cells(1, 1, 23), " SAVE THIS NUMBER - 75 ");
}

TEST_F(ShellTest, ProbeFindsExactNamesAndLeavesOpenFilesAlone) {
  start();
  { std::ofstream("MISC.DAT") << "x\r\n"; }
  // File 1 is open on MISC.DAT before the probes so the test can show they leave its read position
  // alone.
  con::openForInput(1, "MISC.DAT");
  // `fileExists` answers 0 for found and 1 for not found, and only for the exact name: "MISC"
  // without its extension and the empty name both give 1.
  EXPECT_EQ(fileExists("MISC.DAT"), 0);
  EXPECT_EQ(fileExists("MISC.DAT"), 0);
  EXPECT_EQ(fileExists("BANKNOTE.DAT"), 1);
  EXPECT_EQ(fileExists("MISC"), 1);
  EXPECT_EQ(fileExists(""), 1);
  EXPECT_EQ(con::nextByte(1), 'x') << "the open file was not disturbed";
  con::closeAll();
}

// Another program of the suite holding the current folder, as it holds it: its own lock file open.
class OtherProgram {
 public:
  // Creates the shared lock file in the current folder if needed and holds an exclusive `flock` on
  // it until `end`.
  OtherProgram() : fd_(::open(con::kFolderLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~OtherProgram() { end(); }
  // Closing releases the lock. Setting -1 keeps the destructor from closing the descriptor a
  // second time.
  void end() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The notice is the work screen with the folder's state and what to do; the clock goes on, a key
// gets the wrong-key tune and nothing else. Once the other program has ended, the menu comes.
TEST_F(ShellTest, AFolderInUseShowsItsNoticeWhileTheProgramWaits) {
  // Constructed before `start`, so the shell finds the folder already held.
  OtherProgram other;
  start();
  port->keys("a").advance(std::chrono::seconds(90));
  test::RunEnd end = run(kCreditors);
  // The script running out means the shell was still waiting at the notice. `folderHeld` being
  // empty shows it never took the folder.
  EXPECT_TRUE(end.scriptRanOut());
  EXPECT_TRUE(calls.empty()) << "menu keys mean nothing while the folder is in use";
  EXPECT_EQ(test::compareGolden("folder-in-use"), "");
  EXPECT_EQ(test::cells(8, 34, 13), "FOLDER IN USE");
  EXPECT_EQ(test::cells(13, 16, 50), "ANOTHER VELMORA PROGRAM IS WORKING IN THIS FOLDER.");
  EXPECT_EQ(test::cells(22, 17, 47), "* END THE OTHER PROGRAM - OR HIT ESC TO LEAVE *");
  EXPECT_EQ(test::at(22, 17), (con::Cell{'*', 16, 7}));
  EXPECT_EQ(test::at(22, 19).fg, 4);
  EXPECT_EQ(test::cells(5, 65, 8), " 9:07 AM") << "the clock runs while the program waits";
  EXPECT_EQ(port->tones, test::concat({kWrongKeyTune, kWrongKeyTune}));
  EXPECT_EQ(con::folderHeld(), std::nullopt);
  con::uninstall();

  // Once the lock is released, a fresh start takes the folder for writing and key a reaches entry
  // as normal.
  other.end();
  start();
  port->keys("a");
  run(kCreditors);
  EXPECT_EQ(calls, std::vector<std::string>{"entry ENT"});
  EXPECT_EQ(con::folderHeld(), con::FolderUse::Write);
}

// Esc at the notice ends the program as Esc at the menu does: quietly where the parent program is
// missing and the program passes over that, in the fatal report where it does not.
TEST_F(ShellTest, EscAtTheNoticeOfAFolderInUseLeavesAsEscAtTheMenu) {
  // Covers creditors, which ends quietly, and chattels, which ends in the report. The Esc-at-menu
  // outcome is recorded first as the expectation. The notice run must match its status and
  // message, with one extra wrong-key tune before the menu's own tones.
  for (const ProgramTexts& texts : {kCreditors, kChattels}) {
    SCOPED_TRACE(texts.dataFile);
    start();
    port->key(con::key::Esc);
    const test::RunEnd atMenu = run(texts);
    const std::vector<test::Tone> menuTones = port->tones;
    con::uninstall();

    OtherProgram other;
    start();
    port->advance(std::chrono::seconds(2)).key(con::key::Esc);
    const test::RunEnd atNotice = run(texts);
    EXPECT_TRUE(atNotice.ended);
    EXPECT_EQ(atNotice.status, atMenu.status);
    EXPECT_EQ(atNotice.message, atMenu.message);
    EXPECT_EQ(port->tones, test::concat({kWrongKeyTune, menuTones}));
    EXPECT_TRUE(calls.empty());
    con::uninstall();
  }
}

// What cannot be made in the folder is found before an entry form's first field, with the report
// the writing itself would give; the form is never started. Nothing else is left in the folder.
TEST_F(ShellTest, AnEntryFindsOutAtOnceWhatItCouldNotWrite) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    ProgramTexts texts;
    std::string key;
    std::function<void()> make;
    // An empty `code` marks a case where the folder check passes and the form starts. `failure` is
    // a substring the end message must contain.
    std::string code;  // "" when the form starts
    std::string failure;
  } cases[] = {
      {"a directory for the scratch file", kCreditors, "a",
       [] { fs::create_directory("TEMP.DAT"); }, "75",
       "TEMP.DAT: making files in this folder: a directory has that name"},
      {"a directory for the backup", kLenders, "a", [] { fs::create_directory("BANKNOTE.BAK"); },
       "75", "BANKNOTE.BAK: making files in this folder: a directory has that name"},
      {"a directory for the backup, appending", kLenders, "c",
       [] {
         // For appending with c, an existing data file plus a directory named for the backup does
         // not stop the form.
         test::writeFile("BANKNOTE.DAT", "");
         fs::create_directory("BANKNOTE.BAK");
       },
       "", ""},
      {"a FIFO for the data file", kReceivables, "c", [] { ::mkfifo("ACCOUNTS.DAT", 0600); }, "75",
       "ACCOUNTS.DAT: making files in this folder: not a regular file"},
      {"a directory for chattels' backup", kChattels, "a", [] { fs::create_directory("MISC.BAK"); },
       "75", "MISC.BAK: making files in this folder: a directory has that name"},
      {"a folder that takes files", kCreditors, "a", [] {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one temporary folder, so it is emptied before each case's `make`.
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    c.make();
    start();
    calls.clear();
    port->keys(c.key);
    const test::RunEnd end = run(c.texts);
    EXPECT_EQ(reportedCode(), c.code);
    if (c.code.empty()) {
      EXPECT_EQ(calls.size(), 1u) << "the form starts";
    } else {
      EXPECT_TRUE(calls.empty()) << "the form never starts";
      EXPECT_EQ(end.status, 1);
      EXPECT_NE(end.message.find(c.failure), std::string::npos) << end.message;
    }
    con::uninstall();
    // After every case, no file containing ".velmora-probe" may be left behind by the write check.
    for (const auto& entry : fs::directory_iterator(".")) {
      EXPECT_EQ(entry.path().filename().string().find(".velmora-probe"), std::string::npos);
    }
  }
}

// A folder the user may not write (tests run as root, who may write anywhere: the program runs as
// "nobody" in a folder of root's): A and C end in report 70 before the first field.
TEST_F(ShellTest, AFolderThatCannotBeWrittenIsReportedBeforeTheFirstField) {
  // Skipped unless running as root, since only root can drop to uid and gid 65534.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  namespace fs = std::filesystem;
  test::writeFile("OTHRNOTE.DAT", "\"OLD\"\r\n");
  // Mode 755 on a root-owned folder lets the unprivileged child read and enter it but not create
  // files in it.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  for (const char* key : {"a", "c"}) {
    SCOPED_TRACE(key);
    // The child drops privileges permanently and reports through its exit status. The parent keeps
    // root and its own state.
    const pid_t pid = fork();
    if (pid == 0) {
      // Supplementary groups are cleared first, while still root. Any failure exits with 200,
      // which the parent's check against 70 rejects.
      if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
          setresuid(65534, 65534, 65534) != 0)
        _exit(200);
      start();
      port->keys(key);
      const test::RunEnd end = run(kCreditors);
      const bool named =
          end.message.find("OTHRNOTE.DAT: making files in this folder: Permission denied") !=
          std::string::npos;
      // Codes 1 to 4 name which check failed, matching the message below. Otherwise the reported
      // code itself becomes the exit status, via `stoi`.
      _exit(!end.ended               ? 1
            : !calls.empty()         ? 2
            : !named                 ? 3
            : reportedCode().empty() ? 4
                                     : std::stoi(reportedCode()));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 70)
        << "1: went on; 2: the form started; 3: the report names no file";
  }
  // Neither attempt may have touched the existing data file.
  EXPECT_EQ(test::readFile("OTHRNOTE.DAT"), "\"OLD\"\r\n");
}

// Fixture with only the scripted console and the real `runShell`, with no recording forms.
class ProgramBackdrops : public test::ScriptedConsole {};

// The whole menu and work screens of every program, as the user sees them at 9:05 AM.
TEST_F(ProgramBackdrops, BackdropsOfEveryProgramMatchTheirPictures) {
  struct Program {
    const char* name;
    ProgramTexts texts;
  } programs[] = {{"chattels", kChattels},
                  {"receivables", kReceivables},
                  {"creditors", kCreditors},
                  {"lenders", kLenders}};
  for (const Program& p : programs) {
    // First run: A opens entry, whose callback compares the work screen and then throws. Second
    // run: with no keys the script ends at the menu, whose picture is compared. The top row must
    // still hold 80 fill characters, showing nothing scrolled.
    start(con::localTime(1992, 12, 10, 9, 5));
    port->keys("A");
    ProgramConfig config{p.texts,
                         [&](std::string_view) {
                           EXPECT_EQ(test::compareGolden(std::string(p.name) + "-work"), "");
                           throw con::ScriptEnd{};
                         },
                         [] {}};
    try {
      runShell(config);
    } catch (const con::ScriptEnd&) {
    }
    start(con::localTime(1992, 12, 10, 9, 5));
    try {
      runShell(config);
    } catch (const con::ScriptEnd&) {
    }
    EXPECT_EQ(test::compareGolden(std::string(p.name) + "-menu"), "");
    EXPECT_EQ(test::cells(1, 1, 80), std::string(80, '\xB2')) << "nothing scrolled";
  }
}

}  // namespace
}  // namespace kit
