// Two programs of the suite started in one folder, each in its own pseudo-terminal: the second
// waits with its notice until the first has ended, then goes on by itself, and no record of either
// is lost. All of them share TEMP.DAT, so two at work at once would put one's scratch file over the
// other's data file.
#include <gtest/gtest.h>

#include "tests/e2e/program_test.hpp"
#include "tests/e2e/pty_session.hpp"

namespace {

std::string note(const std::string& name, const std::string& amount) {
  return "\"" + name +
         "\",\"1 MAIN ST\",\"SPRINGFIELD\",\"IL\",\"62701\",\"CAR\",\"A-1\",\"01-15-89\"," +
         amount + ",\"01-15-94\"," + amount + "\r\n";
}

std::string typedNote(const std::string& name, const std::string& amount) {
  std::string keys;
  for (const std::string& f :
       {name, std::string("1 MAIN ST"), std::string("SPRINGFIELD"), std::string("il"),
        std::string("62701"), std::string("CAR"), std::string("A-1"), std::string("01-15-89"),
        amount, std::string("01-15-94"), amount}) {
    keys += f + "\r";
  }
  return keys;
}

constexpr const char* kNotice = "ANOTHER VELMORA PROGRAM IS WORKING IN THIS FOLDER.";

class FolderEndToEnd : public e2e::ProgramTest {
 protected:
  // Keeps every note of a review to its end, where the program waits for Esc.
  static void keepAll(e2e::PtySession& s, int notes) {
    for (int i = 0; i < notes; ++i) {
      expectText(s, "D = DELETE THIS RECORD");
      s.send(" ");
    }
    expectText(s, "ESC = RETURN TO MENU");
  }
};

// Two reviews at once, of two programs' files, used to leave bank notes in the creditors' file.
TEST_F(FolderEndToEnd, TwoReviewsInOneFolderTakeTurnsAndKeepEveryNote) {
  const std::string creditorNotes = note("CREDITOR ONE", "1") + note("CREDITOR TWO", "2");
  const std::string bankNotes =
      note("BANK ONE", "10") + note("BANK TWO", "20") + note("BANK THREE", "30");
  write("OTHRNOTE.DAT", creditorNotes);
  write("BANKNOTE.DAT", bankNotes);

  e2e::PtySession creditors(launch(CREDITORS));
  expectText(creditors, "ANY OTHER CURRENTLY DUE NOTE");
  creditors.send("b");
  expectText(creditors, "CREDITOR ONE");

  e2e::PtySession lenders(launch(LENDERS));
  expectText(lenders, kNotice);
  lenders.send("b");  // means nothing while it waits
  keepAll(creditors, 2);
  creditors.send("\x1b");
  expectText(creditors, "A  - ENTER INFORMATION");
  lenders.settle();
  EXPECT_TRUE(lenders.screen().contains(kNotice)) << "the folder is the creditors' until they end";
  EXPECT_EQ(file("OTHRNOTE.DAT"), creditorNotes);

  leave(creditors);
  expectText(lenders, "CURRENTLY DUE BANK NOTES");
  expectText(lenders, "A  - ENTER INFORMATION");
  lenders.send("b");
  expectText(lenders, "BANK ONE");
  keepAll(lenders, 3);
  lenders.send("\x1b");
  leave(lenders);

  EXPECT_EQ(file("OTHRNOTE.DAT"), creditorNotes);
  EXPECT_EQ(file("BANKNOTE.DAT"), bankNotes);
  EXPECT_FALSE(exists("TEMP.DAT"));
}

// A note added with C by a second copy while the first reviews used to be dropped when the
// review ended. Esc at the notice leaves the folder to the first copy untouched.
TEST_F(FolderEndToEnd, ANoteAddedByASecondCopyDuringAReviewIsKept) {
  const std::string notes = note("ONE", "1") + note("TWO", "2");
  write("OTHRNOTE.DAT", notes);

  e2e::PtySession first(launch(CREDITORS));
  expectText(first, "ANY OTHER CURRENTLY DUE NOTE");
  first.send("b");
  expectText(first, "ONE");
  {
    e2e::PtySession leaving(launch(CREDITORS));
    expectText(leaving, kNotice);
    leaving.send("\x1b");
    auto exit = leaving.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->describe(), "exit 0");
    EXPECT_EQ(e2e::restoredProblems(leaving), "");
  }

  e2e::PtySession second(launch(CREDITORS));
  expectText(second, kNotice);
  second.send("c");
  expectText(first, "D = DELETE THIS RECORD");
  first.send("d");  // the first copy's review drops ONE and keeps TWO
  expectText(first, "TWO");
  first.send(" ");
  expectText(first, "ESC = RETURN TO MENU");
  first.send("\x1b");
  leave(first);
  EXPECT_EQ(file("OTHRNOTE.DAT"), note("TWO", "2"));

  expectText(second, "A  - ENTER INFORMATION");
  second.send("c");
  expectText(second, "NAME OF CREDITOR:");
  second.send(typedNote("THREE", "3"));
  expectText(second, "F = FINISHED HERE");
  second.send("f");
  leave(second);
  EXPECT_EQ(file("OTHRNOTE.DAT"), note("TWO", "2") + note("THREE", "3"));
}

}  // namespace
