// The statement: its paper text for a fixture folder against a golden text whose totals were worked
// out by hand, the shape of paper (80 columns, ASCII, pages of 60 lines), the viewer's keys on the
// scripted console, and P writing STATEMENT.TXT.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/console/console.hpp"
#include "statement/paper.hpp"
#include "statement/statement_text.hpp"
#include "statement/viewer.hpp"
#include "tests/screen_util.hpp"
#include "tests/scripted_console.hpp"
#include "tests/test_dir.hpp"

namespace {

const std::string kDate = "DEC 10, 1992";  // the scripted console's day

// The fixture folder. Totals, worked out by hand:
//   MISC.DAT     categories 1500.25 + 0 + 2000.75 + 300.50 + 49.99 + 0 = 3851.49
//                items 250.50 + 0 + 120.01 + 0 + 0 = 370.51; grand total 4222.00 (the file says 1:
//                a stored total is never used). Rounded lines add up to 4,223: the rounding note.
//   ACCOUNTS.DAT 1,000 accounts, account n: 2 payments of n + .25, so a value of 2n + .50;
//                total 2 * 500,500 + 1,000 * .50 = 1,001,500.00.
//   BANKNOTE.DAT balances 15,000.50 and 2,499.49 = 17,499.99; after an empty line 3, line 4 holds
//                a loan amount that is no number: damaged at line 4, not counted.
//   OTHRNOTE.DAT missing: nothing recorded, 0.
//   Summary      assets 4,222.00 + 1,001,500.00 = 1,005,722.00; liabilities 17,499.99;
//                net 988,222.01, shown 988,222.
void writeFixture() {
  test::writeFile(
      "MISC.DAT",
      "1500.25,0,2000.75,300.5,49.99,0\r\n"
      "\"STAMP COLLECTION, WITH ALBUMS\",250.5,\"\",0,\"BICYCLE\",120.01,\"\",0,\"\",0,1\r\n");
  std::string accounts;
  for (int n = 1; n <= 1000; ++n) {
    const std::string value = std::to_string(2 * n) + ".5";
    accounts += std::string(n % 2 ? "\"INDIVIDUAL\"" : "\"COMPANY\"") + ",\"01-15-92\",\"ACCOUNT " +
                std::to_string(n) + "\",\"1 MAIN ST\",\"SPRINGFIELD\",\"IL\",\"62701\",12," +
                std::to_string(n) + ".25,2," + value + "\r\n";
  }
  test::writeFile("ACCOUNTS.DAT", accounts);
  test::writeFile(
      "BANKNOTE.DAT",
      "\"FIRST NATIONAL BANK OF SPRINGFIELD\",\"1 BANK PLAZA\",\"SPRINGFIELD\",\"IL\",\"62701\","
      "\"CAR LOAN\",\"4410-22-1987\",\"03-15-91\",20000,\"03-15-96\",15000.5\r\n"
      "\"PRAIRIE SAVINGS\",\"2 ELM ST\",\"DECATUR\",\"IL\",\"62521\",\"BOAT\",\"77-1\","
      "\"06-01-92\",3000,\"06-01-95\",2499.49\r\n"
      "\r\n"
      "\"THIRD BANK\",\"3 OAK ST\",\"PEORIA\",\"IL\",\"61602\",\"ROOF\",\"9\","
      "\"07-04-92\",12O0,\"07-04-94\",800\r\n"
      "\"FOURTH BANK\",\"4 ASH ST\",\"PEKIN\",\"IL\",\"61554\",\"TRUCK\",\"8\","
      "\"08-01-92\",5000,\"08-01-97\",4000\r\n");
}

// Everything a sink is given, line by line.
struct Collect : statement::Sink {
  std::vector<statement::Line> lines;
  void section(const std::vector<statement::Line>& heading) override { block(heading); }
  void block(const std::vector<statement::Line>& b) override {
    lines.insert(lines.end(), b.begin(), b.end());
  }
};

class StatementTest : public test::ScriptedConsole {
 protected:
  void SetUp() override {
    start();
    con::setErrorHandler(statement::throwConsoleError);
  }

  // The paper statement of the current folder, as --text and P write it.
  static std::string paper() {
    const std::string name = "paper.out";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    statement::Output out(fd);
    statement::PaperPages pages(out, kDate);
    statement::build(statement::kPaper, kDate, pages);
    EXPECT_TRUE(out.flush());
    ::close(fd);
    std::string text = test::readFile(name);
    std::remove(name.c_str());
    return text;
  }

  // The line of the paper text that begins with label, "" when there is none.
  static std::string lineOf(const std::string& text, const std::string& label) {
    const std::size_t at = text.find("\n" + label);
    if (at == std::string::npos) return {};
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  }

  test::TempDir dir;
};

TEST_F(StatementTest, FixtureFolderGivesTheGoldenTextWithTheTotalsWorkedOutByHand) {
  writeFixture();
  const std::string text = paper();
  const std::string golden = std::string(STATEMENT_GOLDEN) + "/fixture.txt";
  if (std::getenv("VELMORA_UPDATE_GOLDEN")) test::writeFile(golden, text);
  EXPECT_EQ(text, test::readFile(golden)) << "the statement's text changed; see " << golden;

  // The hand-worked totals, each on its line, right-aligned at column 80.
  const struct {
    std::string label;
    std::string amount;
  } totals[] = {
      {"TOTAL MISCELLANEOUS PERSONAL PROPERTY", "$        4,222"},
      {"TOTAL OF ACCOUNT VALUES, 1,000 ACCOUNTS", "$    1,001,500"},
      {"TOTAL OF CURRENT BALANCES, 2 NOTES", "$       17,500"},
      {"TOTAL RECORDED ASSETS", "$    1,005,722"},
      {"TOTAL RECORDED LIABILITIES", "$       17,500"},
      {"NET OF THE ITEMS RECORDED HERE", "$      988,222"},
  };
  for (const auto& t : totals) {
    const std::string line = lineOf(text, t.label);
    ASSERT_EQ(line.size(), 80u) << t.label;
    EXPECT_EQ(line.substr(80 - t.amount.size()), t.amount) << line;
  }
  EXPECT_NE(text.find("BANKNOTE.DAT IS DAMAGED AT LINE 4: "), std::string::npos);
  EXPECT_NE(text.find("NOTHING IS RECORDED: THERE IS NO OTHRNOTE.DAT IN THIS FOLDER."),
            std::string::npos);
  EXPECT_EQ(text.find("FOURTH BANK"), std::string::npos)
      << "nothing after the damaged line is shown";
}

TEST_F(StatementTest, PaperIsAsciiOf80ColumnsInPagesOf60LinesWithHeadingsCarriedOver) {
  writeFixture();
  // Texts a record program takes from the keyboard in code page 437 (an accented letter, a box
  // piece) and a control byte a hand-edited file might hold: ASCII on paper.
  test::writeFile("OTHRNOTE.DAT",
                  "\"CR\x82"
                  "DIT \xC4\x01\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,\"\",1\r\n");
  const std::string text = paper();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text.find("CReDIT -o"), std::string::npos);
  int pages = 1;
  int lines = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] == '\f') {
      EXPECT_LE(lines, statement::kPageLines);
      ++pages;
      lines = 0;
      line.erase(0, 1);
      EXPECT_NE(line.find("PAGE " + std::to_string(pages)), std::string::npos) << line;
    }
    ++lines;
    EXPECT_LE(line.size(), 80u) << line;
    for (char c : line)
      EXPECT_TRUE(c >= 0x20 && c < 0x7F)
          << "byte " << int(static_cast<unsigned char>(c)) << " in " << line;
  }
  EXPECT_LE(lines, statement::kPageLines);
  EXPECT_GE(pages, 1000 / 60) << "a thousand accounts take many pages";
  // A page that goes on with the accounts starts with their heading again.
  const std::size_t second = text.find('\f');
  ASSERT_NE(second, std::string::npos);
  const std::string page2 = text.substr(second, text.find('\f', second + 1) - second);
  EXPECT_NE(page2.find("SCHEDULE OF ACCOUNTS, LOANS AND NOTES RECEIVABLE"), std::string::npos)
      << page2;
  EXPECT_NE(page2.find("NAME OF ACCOUNT"), std::string::npos);
}

// What each file can be, and what its schedule then says.
TEST_F(StatementTest, EachFileMissingEmptyOrDamagedIsSaidSoAndTheRestStillShown) {
  const struct {
    const char* file;
    std::string bytes;  // "" with directory: a directory of that name
    bool directory;
    std::string says;
  } cases[] = {
      {"MISC.DAT", "", false, "NOTHING IS RECORDED: MISC.DAT IS EMPTY."},
      {"MISC.DAT", "1,2,3,4,5,6\r\n", false,
       "MISC.DAT IS DAMAGED AT LINE 2: A RECORD IS CUT SHORT (ERROR 62)."},
      {"MISC.DAT", "", true, "MISC.DAT CANNOT BE READ: IT IS NOT A REGULAR FILE (ERROR 75)."},
      {"ACCOUNTS.DAT", "\r\n\r\n\x1a", false, "NOTHING IS RECORDED: ACCOUNTS.DAT HOLDS NO RECORD."},
      {"ACCOUNTS.DAT", "\"COMPANY\",\"\",\"A\",\"\",\"\",\"\",\"\",1,2,40000,0\r\n", false,
       "ACCOUNTS.DAT IS DAMAGED AT LINE 1: A WHOLE NUMBER OUT OF RANGE (-32768 TO 32767): 40000 "
       "(ERROR 6)."},
      {"OTHRNOTE.DAT", "\"A\",\"B\"\r\n", false,
       "OTHRNOTE.DAT IS DAMAGED AT LINE 1: A RECORD CUT SHORT: THE FILE ENDS AFTER THIS LINE, "
       "WHERE "
       "THE RECORD'S NEXT ITEM SHOULD BE (ERROR 62)."},
      {"OTHRNOTE.DAT",
       "\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,\"\",1\r\n\x1a"
       "more\r\n",
       false, "OTHRNOTE.DAT IS DAMAGED AT LINE 2: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    test::TempDir folder;
    writeFixture();
    std::remove(c.file);
    if (c.directory) {
      ::mkdir(c.file, 0700);
    } else {
      test::writeFile(c.file, c.bytes);
    }
    Collect all;
    statement::build(statement::kScreen, kDate, all);
    std::string text;
    for (const auto& line : all.lines) {
      EXPECT_LE(line.text.size(), 62u) << line.text;
      text += line.text + " ";
    }
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find("SUMMARY"), std::string::npos) << "the rest of the statement is there";
    if (std::string(c.file) != "ACCOUNTS.DAT") {
      EXPECT_NE(text.find("ACCOUNT 1000"), std::string::npos);
    }
  }
}

TEST(Money, WholeDollarsAsOnTheScreensAndTooLargeAfterAPercentSign) {
  const struct {
    double value;
    int width;
    std::string shown;
  } cases[] = {
      {1234.5, 10, "$    1,235"},   {0, 10, "$        0"},       {-1500, 10, "$   -1,500"},
      {12345678, 10, "$%1.23E+07"}, {1e300, 12, "$%1.000E+300"}, {999999999, 12, "$999,999,999"},
  };
  for (const auto& c : cases) EXPECT_EQ(statement::money(c.value, c.width), c.shown) << c.value;
}

// --- the viewer
// --------------------------------------------------------------------------------------

class ViewerTest : public StatementTest {
 protected:
  struct End {
    bool ended = false;
    int status = 0;
  };
  End view(const std::string& from = "") {
    try {
      statement::runViewer(from);
    } catch (const con::ScriptEnd&) {
      return {};
    } catch (const con::ProgramEnd& e) {
      return {true, e.status};
    }
  }
  // The statement as the screen lays it out.
  static std::vector<statement::Line> screenLines() {
    Collect all;
    statement::build(statement::kScreen, kDate, all);
    return all.lines;
  }
};

TEST_F(ViewerTest, KeysMoveAPageOrALineAndStopAtBothEnds) {
  writeFixture();
  const auto lines = screenLines();
  const int last = static_cast<int>((lines.size() - 1) / 11 * 11);
  ASSERT_GT(last, 22);
  const std::string space = " ";
  const struct {
    std::vector<std::string> keys;
    int top;  // the statement's line on row 10
  } cases[] = {
      {{}, 0},
      {{space}, 11},
      {{con::key::PageDown, con::key::PageDown}, 22},
      {{space, space, con::key::PageUp}, 11},
      {{con::key::Right, con::key::Left}, 0},
      {{con::key::Down, con::key::Down, con::key::Up}, 1},
      {{con::key::Up, con::key::PageUp}, 0},
      {{con::key::End}, last},
      {{con::key::End, space, con::key::Down}, last},
      {{con::key::End, con::key::Home}, 0},
      {{con::key::End, con::key::PageUp}, last - 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    start();
    for (const auto& k : c.keys) port->key(k);
    EXPECT_FALSE(view().ended);
    for (int r = 0; r < 11; ++r) {
      const std::size_t i = static_cast<std::size_t>(c.top + r);
      std::string want = i < lines.size() ? lines[i].text : "";
      want.resize(62, ' ');
      EXPECT_EQ(test::cells(10 + r, 10, 62), want) << "row " << 10 + r;
    }
    EXPECT_TRUE(port->tones.empty());
  }
}

TEST_F(ViewerTest, TheWorkBackdropTitleColoursAndBar) {
  writeFixture();
  port->keys("");
  view("assets");
  EXPECT_EQ(test::cells(8, 27, 28), "PERSONAL FINANCIAL STATEMENT");
  EXPECT_EQ(test::at(8, 27).fg, 4);
  EXPECT_EQ(test::cells(5, 9, 12), kDate);
  EXPECT_EQ(test::cells(10, 10, 6), "THE IT");
  EXPECT_EQ(test::at(10, 10).fg, 7);
  EXPECT_EQ(test::cells(15, 10, 43), "SCHEDULE OF MISCELLANEOUS PERSONAL PROPERTY");
  EXPECT_EQ(test::at(15, 10).fg, 15) << "a schedule's title bright";
  EXPECT_EQ(test::at(16, 10).fg, 4) << "its rule red";
  EXPECT_NE(test::cells(22, 10, 62).find("ESC = MENU"), std::string::npos);
  EXPECT_EQ(test::at(1, 1).ch, 178);
  EXPECT_EQ(test::compareGolden("statement-first-page"), "");
}

TEST_F(ViewerTest, EscGoesBackToTheMenuThatStartedItOrEndsAndOtherKeysSoundTheTune) {
  writeFixture();
  port->keys("x");
  port->key(con::key::Esc);
  const End end = view();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(port->tones,
            (std::vector<test::Tone>{
                {1260, 1}, {1530, 1}, {1260, 1}, {1530, 1}, {1260, 1}, {1530, 1}, {1260, 1}}));
  EXPECT_TRUE(port->started.empty());

  // With a menu that is not installed beside the program, Esc ends it as well.
  start();
  port->key(con::key::Esc);
  EXPECT_EQ(view("liabilty").status, 0);
  EXPECT_TRUE(port->started.empty());
}

TEST_F(ViewerTest, PWritesTheStatementToStatementTxtForItsOwnerOnlyAndSaysWhere) {
  // A folder whose name is not ASCII is shown in the screen's own glyphs (É is 144).
  ::mkdir("CAF\xC3\x89", 0700);
  ASSERT_EQ(::chdir("CAF\xC3\x89"), 0);
  writeFixture();
  test::writeFile("STATEMENT.TXT", "an older statement");
  ::symlink("MISC.DAT",
            "STATEMENT.TMP");  // a scratch name taken by a link is never written through
  const std::string misc = test::readFile("MISC.DAT");
  ::umask(022);
  port->keys("p");
  view();
  EXPECT_EQ(test::readFile("STATEMENT.TXT"), paper());
  struct stat st {};
  ASSERT_EQ(::stat("STATEMENT.TXT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(test::describe("STATEMENT.TMP"), "missing");
  EXPECT_EQ(test::readFile("MISC.DAT"), misc);
  EXPECT_EQ(test::cells(12, 12, 25), "STATEMENT.TXT            ");
  EXPECT_NE(test::cells(14, 12, 58).find(dir.path().filename().string() + "/CAF\x90"),
            std::string::npos)
      << test::cells(14, 12, 58);

  // Where it cannot be written, it says why and the folder stays as it was.
  start();
  con::setErrorHandler(statement::throwConsoleError);
  std::remove("STATEMENT.TXT");
  ::mkdir("STATEMENT.TXT", 0700);
  port->keys("P");
  view();
  EXPECT_EQ(test::cells(11, 12, 34), "STATEMENT.TXT COULD NOT BE WRITTEN");
  EXPECT_EQ(test::describe("STATEMENT.TXT"), "directory");
  EXPECT_EQ(test::describe("STATEMENT.TMP"), "missing");
}

}  // namespace
