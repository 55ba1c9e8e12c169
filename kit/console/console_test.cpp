// The Console core on the scripted port: the cell model, the line editor, the minute routine, the
// error dispatch and the files.
#include "kit/console/console.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/console/scripted_port.hpp"
#include "tests/scripted_console.hpp"
#include "tests/test_dir.hpp"

namespace con {
namespace {

std::string rowText(int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len; ++c) s += static_cast<char>(screen()[row - 1][c - 1].ch);
  return s;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto p = std::make_unique<ScriptedPort>(localTime(2026, 12, 12, 9, 5, 30));
    port_ = p.get();
    install(std::move(p));
    setErrorHandler([this](int code) { codes_.push_back(code); });
  }
  void TearDown() override { uninstall(); }
  ScriptedPort* port_ = nullptr;
  std::vector<int> codes_;
  test::TempDir dir_;
};

TEST_F(ConsoleTest, PrintingNeverScrollsAndWrapsPastColumn80) {
  setColor(4, 7);
  locate(25, 79);
  printText("XYZ");
  EXPECT_EQ(rowText(25, 79, 2), "XZ")
      << "row 25 column 80 takes the last characters; nothing scrolls";
  EXPECT_EQ(cursorRow(), 25);
  EXPECT_EQ(screen()[24][79].fg, 4);
  EXPECT_EQ(screen()[24][79].bg, 7);
  locate(3, 79);
  printText("ABC");
  EXPECT_EQ(rowText(3, 79, 2), "AB");
  EXPECT_EQ(rowText(4, 1, 1), "C");
  locate(10, 5);
  printLine("Q");
  EXPECT_EQ(cursorRow(), 11);
  EXPECT_EQ(cursorColumn(), 1);
  setColor(0, 1);
  clearScreen();
  EXPECT_EQ(cursorRow(), 1);
  EXPECT_EQ(screen()[24][79], (Cell{' ', 0, 1}));
}

TEST_F(ConsoleTest, BadPlacesAndColoursAreConsoleErrors) {
  locate(26, 1);
  setColor(32, 0);
  EXPECT_EQ(codes_, (std::vector<int>{err::IllegalFunctionCall, err::IllegalFunctionCall}));
}

TEST_F(ConsoleTest, LineEditorEditsAtTheCursorInTheColoursOfItsStart) {
  locate(5, 10);
  setColor(7, 0);
  printText("_____");
  locate(5, 10);
  port_->keys("ab\"c");
  port_->key(key::Left);
  port_->key(key::Left);
  port_->keys("X");
  port_->key(key::End);
  port_->keys("\x7f");  // Backspace as byte 127
  port_->key(key::Home);
  port_->key(key::Delete);
  port_->key(key::Up);
  port_->key(key::alt('a'));
  port_->key(key::Unnamed);
  port_->refused();
  port_->keys("\x01\r");
  EXPECT_EQ(readLine(""), "Xb");
  EXPECT_EQ(rowText(5, 10, 5), "Xb___") << "removed characters give back the template";
  EXPECT_EQ(port_->bells, 6)
      << "quotation mark, Up, Alt+A, an unnamed key, a character no key stands for and a control "
         "character are refused";
}

TEST_F(ConsoleTest, ACharacterNoKeyStandsForRingsTheBellAtEveryKeyFunction) {
  port_->refused().keys("a").refused();
  EXPECT_EQ(waitKey(), "a") << "waitKey passes over it";
  EXPECT_EQ(port_->bells, 1);
  EXPECT_EQ(readKey(), "");
  EXPECT_EQ(port_->bells, 2);
  port_->refused();
  EXPECT_EQ(waitInput().kind, Event::Kind::Refused) << "a wait for any key sees it";
  EXPECT_EQ(port_->bells, 2);
}

TEST_F(ConsoleTest, LineEditorStopsAtColumn80AndEscEmptiesTheLine) {
  locate(7, 77);
  port_->keys("abcde");
  port_->key(key::Esc);
  port_->keys("xy\r");
  EXPECT_EQ(readLine(""), "xy");
  EXPECT_EQ(port_->bells, 1);
  EXPECT_EQ(rowText(7, 77, 4), "xy  ");
}

TEST_F(ConsoleTest, ReadItemTrimsOuterSpacesAndKeepsCommas) {
  port_->keys("  1,250.50  \r");
  EXPECT_EQ(readItem(""), "1,250.50");
}

TEST_F(ConsoleTest, MinuteRoutineRunsWhileALineIsTypedAndTheEchoKeepsItsColours) {
  int runs = 0;
  everyMinute([&] {
    ++runs;
    locate(5, 65);
    setColor(0, 7);
    printText(currentTime().substr(0, 5));
  });
  locate(12, 20);
  setColor(7, 0);
  port_->keys("a")
      .advance(std::chrono::seconds(40))
      .keys("b")
      .advance(std::chrono::seconds(60))
      .keys("\r");
  EXPECT_EQ(readLine(""), "ab");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(rowText(5, 65, 5), "09:07");
  EXPECT_EQ(screen()[11][20], (Cell{'b', 7, 0}));
}

TEST_F(ConsoleTest, ProgramsOnPathOrElsewhereAreNeverStartedAndMissingOnesRaise53) {
  runProgram("NO-SUCH-PROGRAM-HERE");
  EXPECT_EQ(codes_, std::vector<int>{err::FileNotFound});
  runProgram("../etc");
  EXPECT_EQ(codes_.back(), err::FileNotFound);
  // A decoy of the parent's name, in both cases, first on PATH and in the current directory.
  std::filesystem::create_directory("bin");
  for (const char* name : {"bin/assets", "bin/ASSETS", "assets", "ASSETS"}) {
    { std::ofstream(name) << "#!/bin/sh\n"; }
    std::filesystem::permissions(name, std::filesystem::perms::owner_all);
  }
  {
    const test::ScopedEnv path("PATH", (std::filesystem::current_path() / "bin").string());
    runProgram("ASSETS");
  }
  EXPECT_EQ(codes_.size(), 3u);
  EXPECT_EQ(codes_.back(), err::FileNotFound);
  EXPECT_TRUE(port_->started.empty());
}

// Leaving where the screen cannot be seen ends the program, through the program's way out when it
// has one, from a blocking wait and from a polled key alike.
TEST_F(ConsoleTest, LeavingFromASmallWindowEndsTheProgramThroughItsWayOut) {
  port_->leave();
  try {
    waitKey();
    ADD_FAILURE() << "went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }

  std::vector<std::string> ran;
  setWayOut([&ran] {
    ran.push_back("way out");
    endProgram(0, "left");
  });
  port_->leave();
  try {
    readKey();
    ADD_FAILURE() << "went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.message, "left");
  }
  EXPECT_EQ(ran, std::vector<std::string>{"way out"});
}

TEST_F(ConsoleTest, FilesWriteCrLfLinesAndReportDosErrorCodes) {
  openForOutput(1, "A.DAT");
  writeLineBytes(1, "\"x\",1");
  writeLineBytes(1, "2");
  closeAll();
  const std::string written = test::readFile("A.DAT");
  EXPECT_EQ(written, "\"x\",1\r\n2\r\n");

  openForInput(1, "A.DAT");
  EXPECT_FALSE(atEndOfFile(1));
  std::string got;
  while (!atEndOfFile(1)) got += static_cast<char>(nextByte(1));
  closeFile(1);
  EXPECT_EQ(got, written);

  std::filesystem::create_directory("DIR.DAT");
  openForInput(1, "MISSING.DAT");
  openForOutput(1, "DIR.DAT");
  openForInput(2, "DIR.DAT");
  removeFile("MISSING.DAT");
  renameFile("MISSING.DAT", "B.DAT");
  openForOutput(3, "X.DAT");
  openForOutput(1, "../X.DAT");
  EXPECT_EQ(codes_, (std::vector<int>{53, 75, 75, 53, 53, 52, 64}));
  EXPECT_TRUE(atEndOfFile(1)) << "a file that failed to open stays closed";
}

// An appended line starts a line of its own, and stays where a reader of the file finds it. A last
// line without its line end was never confirmed (a record cut short by a crash leaves one): nothing
// is glued to it and it is never made whole, the file is refused as it is.
TEST_F(ConsoleTest, AppendingStartsANewLineAfterTheFilesLastLine) {
  const struct {
    const char* why;
    std::string before;
    std::string after;
    std::vector<int> codes;
  } cases[] = {
      {"ended lines", "\"a\",1\r\n", "\"a\",1\r\n\"b\",2\r\n", {}},
      {"an empty file", "", "\"b\",2\r\n", {}},
      {"a last line without its line end", "\"a\",1\r\n\"b\",1", "\"a\",1\r\n\"b\",1", {62, 52}},
      {"a last line cut between CR and LF", "\"a\",1\r", "\"a\",1\r", {62, 52}},
      {"a line fed alone", "\"a\",1\n", "\"a\",1\n\"b\",2\r\n", {}},
      {"a Ctrl-Z after the last line", "\"a\",1\r\n\x1a", "\"a\",1\r\n\"b\",2\r\n", {}},
      {"Ctrl-Z straight after the last item", "\"a\",1\x1a\x1a", "\"a\",1\r\n\"b\",2\r\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    codes_.clear();
    test::writeFile("A.DAT", c.before);
    openForAppend(1, "A.DAT");
    writeLineBytes(1, "\"b\",2");
    closeAll();
    EXPECT_EQ(test::readFile("A.DAT"), c.after);
    EXPECT_EQ(codes_, c.codes);
  }
}

// A Ctrl-Z with more of the file after it is no end marker: the file is damaged, and a record put
// behind it would be hidden from every reader. Nothing is appended; the file stays as it was and
// the report names the line, with the record that could not be written.
TEST_F(ConsoleTest, NothingIsAppendedToAFileWithAnEndMarkerThatMoreFollows) {
  const struct {
    std::string before;
    int line;
  } cases[] = {
      {"\"a\",1\r\n\x1a\"b\",2\r\n", 2},
      {"\x1a\r\n", 1},
      {"\"a\",1\r\n\n\r\x1a\x1a\r\n", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    codes_.clear();
    test::writeFile("A.DAT", c.before);
    confirmLine("\"c\",3");
    openForAppend(1, "A.DAT");
    writeLineBytes(1, "\"c\",3");
    EXPECT_EQ(codes_, (std::vector<int>{err::InputPastEnd, err::BadFileNumber}));
    closeAll();
    EXPECT_EQ(test::readFile("A.DAT"), c.before);
    try {
      setErrorHandler({});
      openForAppend(1, "A.DAT");
      ADD_FAILURE() << "no fatal report";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.message,
                "console error 62\nA.DAT: reading line " + std::to_string(c.line) +
                    ": an end marker (Ctrl-Z) with more of the file after it\nThis record was "
                    "confirmed but could not be written; keep it:\n\"c\",3");
    }
    setErrorHandler([this](int code) { codes_.push_back(code); });
  }
}

// Where reading stands, for the report on a damaged file: every kind of line end ends one line, and
// a line of blanks holds nothing. The end marker that ends the file is its end; one that more
// follows is a byte.
TEST_F(ConsoleTest, ReadingCountsLinesAndTakesOnlyAFinalCtrlZForTheEnd) {
  const struct {
    std::string bytes;
    std::string read;  // every byte up to the end
    int line;
    int lastFilledLine;
  } cases[] = {
      {"a\r\nb\nc\rd\r\n", "a\r\nb\nc\rd\r\n", 5, 4},
      {"a\r\n \t\r\n\r\n", "a\r\n \t\r\n\r\n", 4, 1},
      {"\r\n\r\nx\x1a", "\r\n\r\nx", 3, 3},
      {"x\x1a\x1a\x1a", "x", 1, 1},
      {"x\x1a\x1a\r\ny\r\n", "x\x1a\x1a\r\ny\r\n", 3, 2},
      {"", "", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    test::writeFile("A.DAT", c.bytes);
    openForInput(1, "A.DAT");
    std::string got;
    while (!atEndOfFile(1)) got += static_cast<char>(nextByte(1));
    EXPECT_EQ(got, c.read);
    EXPECT_EQ(nextByte(1), -1);
    const ReadPlace place = readPlace(1);
    EXPECT_EQ(place.name, "A.DAT");
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.lastFilledLine, c.lastFilledLine);
    closeAll();
  }
  EXPECT_TRUE(codes_.empty());
}

TEST_F(ConsoleTest, RenameReplacesTheTargetInOneStep) {
  test::writeFile("OLD.DAT", "old");
  test::writeFile("TEMP.DAT", "new");
  renameFile("TEMP.DAT", "OLD.DAT");
  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(test::readFile("OLD.DAT"), "new");
  EXPECT_FALSE(std::filesystem::exists("TEMP.DAT"));
}

// A tune is the tones sounded one straight after the other: anything else done between two tones,
// drawing above all, begins a new group, which a terminal rings as a bell of its own.
TEST_F(ConsoleTest, TonesSoundedOneAfterTheOtherAreOneGroupAnythingBetweenBeginsAnother) {
  beep(550, 0.27);
  beep(590, 0.25);
  locate(22, 10);
  printText("END");
  beep(850, 1);
  (void)readKey();
  beep(850, 1);
  beep(900, 1);
  EXPECT_EQ(port_->toneGroups, (std::vector<std::size_t>{0, 2, 3}));
}

// The program's last screen and tones reach the user before it ends: the screen is presented and
// the tones are let sound to their end, then the program ends.
TEST_F(ConsoleTest, EndingTheProgramPresentsTheScreenAndLetsTheTonesSound) {
  locate(1, 1);
  printText(" SAVE THIS NUMBER - 75 ");
  for (int i = 0; i < 7; ++i) beep(1260, 1);
  try {
    endProgram(1, "report");
    FAIL() << "endProgram returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  std::string shown;
  for (int c = 0; c < 23; ++c) shown += static_cast<char>(port_->presented[0][c].ch);
  EXPECT_EQ(shown, " SAVE THIS NUMBER - 75 ");
  EXPECT_EQ(port_->tonesFinished, 7u);
}

}  // namespace
}  // namespace con
