// The built notes programs in a pseudo-terminal: keys as a terminal sends them, the screen as a
// terminal emulator shows it, the data file on disk compared byte for byte, and programs killed
// at the worst moments.
#include <gtest/gtest.h>

#include "tests/e2e/program_test.hpp"
#include "tests/e2e/pty_session.hpp"

namespace {

// Ends each field with a carriage return, the byte Enter sends through a terminal, so the result
// types a whole note into the form.
std::string noteKeys(const std::vector<std::string>& fields) {
  std::string keys;
  for (const auto& f : fields) keys += f + "\r";
  return keys;
}

// The record line a typed note becomes, with the address, city, zip, purpose, account and both
// dates fixed; only the name, state and two amounts vary.
std::string line(const std::string& name, const std::string& state, const std::string& loan,
                 const std::string& balance) {
  return "\"" + name + "\",\"1 MAIN ST, APT 2\",\"SPRINGFIELD\",\"" + state +
         "\",\"62701\",\"CAR\",\"A-1\",\"01-15-89\"," + loan + ",\"01-15-94\"," + balance + "\r\n";
}

// Types the state in lower case ("il") and the balance with a comma ("1,200"). The expected lines
// hold them as IL and 1200.
std::string typedNote(const std::string& name, const std::string& loan) {
  return noteKeys({name, "1 MAIN ST, APT 2", "SPRINGFIELD", "il", "62701", "CAR", "A-1", "01-15-89",
                   loan, "01-15-94", "1,200"});
}

class NotesEndToEnd : public e2e::ProgramTest {};

TEST_F(NotesEndToEnd, ANewUsersSessionEntersReviewsAndLeaves) {
  e2e::PtySession s(launch(CREDITORS));
  expectText(s, "ANY OTHER CURRENTLY DUE NOTE");
  s.send("a");
  expectText(s, "NAME OF CREDITOR:");
  s.send(typedNote("FIRST BANK", "2500.75"));
  expectText(s, "L = LIST ANOTHER");
  // The loan of 2500.75 is shown rounded to whole dollars with a thousands comma, while the file
  // keeps 2500.75.
  EXPECT_TRUE(s.screen().contains("$    2,501")) << s.screen().dump();
  // Row 14, column 50 is the first cell of the state field, which is already upper case though
  // "il" was typed.
  EXPECT_EQ(s.screen().cell(14, 50).text, "I");
  s.send("l");
  ASSERT_TRUE(s.waitFor(
      [](const e2e::VirtualScreen& v) { return v.contains("AMOUNTS ARE TO BE ENTERED"); }));
  s.send(typedNote("SECOND LENDER", "300"));
  expectText(s, "F = FINISHED HERE");
  s.send("F");
  expectText(s, "A  - ENTER INFORMATION");
  EXPECT_EQ(file("OTHRNOTE.DAT"), line("FIRST BANK", "IL", "2500.75", "1200") +
                                      line("SECOND LENDER", "IL", "300", "1200"));

  // Review: correct the first note's name, delete the second, leave.
  s.send("b");
  expectText(s, "D = DELETE THIS RECORD");
  expectText(s, "FIRST BANK");
  s.send("c");
  expectText(s, "ENTER KEY = EDIT FIELD");
  // Enter opens the first field for the new name, then ten spaces pass the other ten fields and
  // end the correction.
  s.send("\r");
  s.send("FIRST NATIONAL\r");
  s.send(std::string(10, ' '));
  expectText(s, "SPACE BAR = REVIEW ANOTHER");
  s.send(" ");
  expectText(s, "SECOND LENDER");
  s.send("d");
  expectText(s, "ESC = RETURN TO MENU");
  s.send("\x1b");
  expectText(s, "A  - ENTER INFORMATION");
  EXPECT_EQ(file("OTHRNOTE.DAT"), line("FIRST NATIONAL", "IL", "2500.75", "1200"));
  // The review's rewrite leaves no TEMP.DAT behind.
  EXPECT_FALSE(exists("TEMP.DAT"));

  // Esc in the menu: the parent program is not there, so the program ends quietly.
  leave(s);
}

TEST_F(NotesEndToEnd, KilledAfterThreeConfirmedNotesKeepsExactlyThose) {
  // An existing note, which the first note written by A replaces.
  write("BANKNOTE.DAT", line("OLD", "TX", "1", "1"));
  e2e::PtySession s(launch(LENDERS));
  expectText(s, "CURRENTLY DUE BANK NOTES");
  s.send("a");
  expectText(s, "NOTES DUE TO BANKS");
  for (const char* name : {"ONE", "TWO", "THREE"}) {
    s.send(typedNote(name, "10"));
    expectText(s, "L = LIST ANOTHER");
    listAnother(s);
  }
  // The fourth note is on screen but never confirmed, so after the kill the file must hold just
  // the three notes listed, with the old line gone.
  s.send("FOU");  // a fourth note half typed, never confirmed
  expectText(s, "FOU");
  kill(s);
  EXPECT_EQ(file("BANKNOTE.DAT"), line("ONE", "IL", "10", "1200") +
                                      line("TWO", "IL", "10", "1200") +
                                      line("THREE", "IL", "10", "1200"));
}

TEST_F(NotesEndToEnd, KilledMidReviewLeavesTheDataFileAndTheNextReviewStartsClean) {
  const std::string notes =
      line("ONE", "TX", "1", "1") + line("TWO", "TX", "2", "2") + line("THREE", "TX", "3", "3");
  write("OTHRNOTE.DAT", notes);
  {
    e2e::PtySession s(launch(CREDITORS));
    expectText(s, "ANY OTHER CURRENTLY DUE NOTE");
    s.send("b");
    expectText(s, "ONE");
    s.send("d");
    expectText(s, "TWO");
    s.send(" ");
    expectText(s, "THREE");
    kill(s);
  }
  // A kill mid-review leaves the data file as it was; only the scratch file holds the note kept so
  // far.
  EXPECT_EQ(file("OTHRNOTE.DAT"), notes);
  EXPECT_EQ(file("TEMP.DAT"), line("TWO", "TX", "2", "2"))
      << "the scratch file the run left behind";

  // Each case starts over a stale TEMP.DAT. "d d" deletes ONE, keeps TWO and deletes THREE; "ddd"
  // deletes all three, and that empty result removes the data file.
  struct Case {
    std::string keys;  // one key per note
    std::string file;
  } cases[] = {{"d d", line("TWO", "TX", "2", "2")}, {"ddd", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    write("OTHRNOTE.DAT", notes);
    write("TEMP.DAT", line("STALE", "TX", "9", "9"));
    e2e::PtySession s(launch(CREDITORS));
    expectText(s, "ANY OTHER CURRENTLY DUE NOTE");
    s.send("b");
    for (char k : c.keys) {
      expectText(s, "D = DELETE THIS RECORD");
      s.send(std::string(1, k));
    }
    expectText(s, "ESC = RETURN TO MENU");
    s.send("\x1b");
    expectText(s, "A  - ENTER INFORMATION");
    EXPECT_EQ(exists("OTHRNOTE.DAT"), !c.file.empty());
    EXPECT_EQ(file("OTHRNOTE.DAT"), c.file);
    EXPECT_FALSE(exists("TEMP.DAT"));
  }
}

}  // namespace
