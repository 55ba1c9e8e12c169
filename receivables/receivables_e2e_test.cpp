// The built `receivables` in a pseudo-terminal: keys as a terminal sends them, the screen as a
// terminal emulator shows it, ACCOUNTS.DAT on disk compared byte for byte, and the program killed
// after confirmed records.
#include <gtest/gtest.h>

#include "tests/e2e/program_test.hpp"
#include "tests/e2e/pty_session.hpp"

namespace {

// The keys that type one receivable: I or C, then the other nine fields.
std::string accountKeys(const std::string& holder, const std::string& name,
                        const std::string& amount, const std::string& remaining) {
  std::string keys;
  for (const std::string& f :
       {holder, std::string("03-01-91"), name, std::string("9 ELM ST, APT 2"),
        std::string("AUSTIN"), std::string("tx"), std::string("78701"), std::string("12 A YEAR"),
        amount, remaining})
    keys += f + "\r";
  return keys;
}

std::string line(const std::string& holder, const std::string& name, const std::string& amount,
                 const std::string& remaining, const std::string& value) {
  return "\"" + holder + "\",\"03-01-91\",\"" + name +
         "\",\"9 ELM ST, APT 2\",\"AUSTIN\",\"TX\",\"78701\",12," + amount + "," + remaining + "," +
         value + "\r\n";
}

class ReceivablesEndToEnd : public e2e::ProgramTest {
 protected:
  std::string dataFile() const { return file("ACCOUNTS.DAT"); }
};

TEST_F(ReceivablesEndToEnd, ANewUsersSessionEntersAddsReviewsAndLeaves) {
  e2e::PtySession s(launch(RECEIVABLES));
  expectText(s, "ACCOUNTS, LOANS, AND NOTES");
  s.send("a");
  expectText(s, "I = IND or C = CO:");
  s.send("IND\r");  // refused: the field is asked again
  s.send(accountKeys("i", "ANN BAKER", "125.50", "24"));
  expectText(s, "L = LIST ANOTHER");
  EXPECT_TRUE(s.screen().contains("INDIVIDUAL")) << s.screen().dump();
  EXPECT_TRUE(s.screen().contains("$    3,012")) << s.screen().dump();
  s.send("l");
  ASSERT_TRUE(s.waitFor([](const e2e::VirtualScreen& v) { return !v.contains("ANN BAKER"); }));
  s.send(accountKeys("c", "BOLT HARDWARE", "1,000", "6"));
  expectText(s, "F = FINISHED HERE");
  s.send("F");
  expectText(s, "A  - ENTER INFORMATION");
  const std::string ann = line("INDIVIDUAL", "ANN BAKER", "125.5", "24", "3012");
  const std::string bolt = line("COMPANY", "BOLT HARDWARE", "1000", "6", "6000");
  EXPECT_EQ(dataFile(), ann + bolt);

  // C appends one more.
  s.send("c");
  expectText(s, "I = IND or C = CO:");
  s.send(accountKeys("c", "CORK AND SONS", "40", "3"));
  expectText(s, "F = FINISHED HERE");
  s.send("f");
  expectText(s, "A  - ENTER INFORMATION");
  const std::string cork = line("COMPANY", "CORK AND SONS", "40", "3", "120");
  EXPECT_EQ(dataFile(), ann + bolt + cork);

  // Review: correct the first account's payments remaining, delete the second, keep the third.
  s.send("b");
  expectText(s, "D = DELETE THIS RECORD");
  expectText(s, "ANN BAKER");
  s.send("c");
  expectText(s, "ENTER KEY = EDIT FIELD");
  s.send(std::string(9, ' '));
  s.send("\r");
  s.send("20\r");
  expectText(s, "SPACE BAR = REVIEW ANOTHER");
  EXPECT_TRUE(s.screen().contains("$    2,510")) << s.screen().dump();
  s.send(" ");
  expectText(s, "BOLT HARDWARE");
  s.send("d");
  expectText(s, "CORK AND SONS");
  s.send(" ");
  expectText(s, "ESC = RETURN TO MENU");
  s.send("\x1b");
  expectText(s, "A  - ENTER INFORMATION");
  EXPECT_EQ(dataFile(), line("INDIVIDUAL", "ANN BAKER", "125.5", "20", "2510") + cork);
  EXPECT_FALSE(exists("TEMP.DAT"));

  // Esc in the menu: the parent program is not there, so the program ends quietly.
  leave(s);
}

TEST_F(ReceivablesEndToEnd, KilledAfterThreeConfirmedAccountsKeepsExactlyThose) {
  write("ACCOUNTS.DAT", line("COMPANY", "OLD", "1", "1", "1"));
  e2e::PtySession s(launch(RECEIVABLES));
  expectText(s, "ACCOUNTS, LOANS, AND NOTES");
  s.send("a");
  expectText(s, "OUTSTANDING ACCOUNTS, LOANS, AND NOTES RECEIVABLE");
  for (const char* name : {"ONE", "TWO", "THREE"}) {
    s.send(accountKeys("i", name, "10", "5"));
    expectText(s, "L = LIST ANOTHER");
    listAnother(s);
  }
  s.send("c\rFOU");  // a fourth account half typed, never confirmed
  expectText(s, "FOU");
  kill(s);
  EXPECT_EQ(dataFile(), line("INDIVIDUAL", "ONE", "10", "5", "50") +
                            line("INDIVIDUAL", "TWO", "10", "5", "50") +
                            line("INDIVIDUAL", "THREE", "10", "5", "50"));
}

}  // namespace
