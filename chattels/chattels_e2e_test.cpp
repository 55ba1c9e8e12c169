// The built `chattels` in a pseudo-terminal: keys as a terminal sends them, the screen as a
// terminal emulator shows it, MISC.DAT compared byte for byte, and the program killed between T and
// F.
#include <gtest/gtest.h>

#include "tests/e2e/program_test.hpp"
#include "tests/e2e/pty_session.hpp"

namespace {

const std::string kOld = "1,2,3,4,5,6\r\n\"OLD\",7,\"\",0,\"\",0,\"\",0,\"\",0,28\r\n";

std::string fields(const std::vector<std::string>& typed) {
  std::string keys;
  for (const auto& f : typed) keys += f + "\r";
  return keys;
}

class ChattelsEndToEnd : public e2e::ProgramTest {};

TEST_F(ChattelsEndToEnd, AUsersSessionEntersReviewsAndLeavesThroughTheFatalReport) {
  e2e::PtySession s(launch(CHATTELS));
  expectText(s, "MISCELLANEOUS PROPERTY");
  s.send("a");
  expectText(s, "FURNITURE (INCLUDE TVs, VCRs & STEREOs)");
  s.send(fields({"$1,250.75", "", "2000", "12.3.4", "", "300"}));
  expectText(s, "T = TO CONTINUE");
  EXPECT_TRUE(s.screen().contains("$    1,251")) << s.screen().dump();
  s.send("t");
  expectText(s, "LIST ALL OTHER PERSONAL PROPERTY BELOW (1-5)");
  s.send(fields({"STAMPS, COINS", "250", "Boat", "99.5", "", "", "", "", "", ""}));
  expectText(s, "F = FINISHED HERE");
  s.send("f");
  expectText(s, "A  - ENTER INFORMATION");
  EXPECT_EQ(file("MISC.DAT"),
            "1250.75,0,2000,12.3,0,300\r\n\"STAMPS, "
            "COINS\",250,\"Boat\",99.5,\"\",0,\"\",0,\"\",0,3912.55\r\n");

  // Review: correct the second category, move on, rename the second item, leave with Esc.
  s.send("b");
  expectText(s, "SPACE BAR = REVIEW ANOTHER");
  s.send("c");
  expectText(s, "ENTER KEY = EDIT FIELD");
  s.send(" \r");
  s.send("40\r    ");
  expectText(s, "$       40");
  expectText(s, "SPACE BAR = REVIEW ANOTHER");
  s.send(" ");
  expectText(s, "ALL OTHER PERSONAL PROPERTY");
  expectText(s, "ESC = RETURN TO MENU");
  s.send("c");
  expectText(s, "ENTER KEY = EDIT FIELD");
  s.send("  \rSAILBOAT\r" + std::string(7, ' '));
  expectText(s, "ESC = RETURN TO MENU");
  s.send("\x1b");
  expectText(s, "A  - ENTER INFORMATION");
  EXPECT_EQ(file("MISC.DAT"),
            "1250.75,40,2000,12.3,0,300\r\n\"STAMPS, "
            "COINS\",250,\"SAILBOAT\",99.5,\"\",0,\"\",0,\"\",0,3952.55\r\n");
  EXPECT_FALSE(exists("TEMP.DAT"));

  // Esc in the menu: the parent program is not there, and chattels reports it.
  s.send("\x1b");
  auto exit = s.waitExit();
  ASSERT_TRUE(exit);
  EXPECT_NE(exit->describe(), "exit 0");
  EXPECT_NE(s.errorOutput().find("SAVE THIS NUMBER - 53"), std::string::npos) << s.errorOutput();
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST_F(ChattelsEndToEnd, KilledBetweenTAndFLeavesTheOldStatementAsItWas) {
  write("MISC.DAT", kOld);
  e2e::PtySession s(launch(CHATTELS));
  expectText(s, "MISCELLANEOUS PROPERTY");
  s.send("a");
  expectText(s, "FURNITURE");
  s.send(fields({"100", "200", "300", "400", "500", "600"}));
  expectText(s, "T = TO CONTINUE");
  s.send("t");
  expectText(s, "LIST ALL OTHER PERSONAL PROPERTY BELOW (1-5)");
  s.send(fields({"PIANO", "900"}) + "HALF TYP");
  expectText(s, "HALF TYP");
  kill(s);
  EXPECT_EQ(file("MISC.DAT"), kOld);
  EXPECT_EQ(file("TEMP.DAT"), "100,200,300,400,500,600\r\n") << "T had written the category line";
}

// Keys no prompt names, as terminals send them (Alt+X the old way and as a "CSI u" report, F13):
// keys all the same. The menu answers them with the wrong-key tune (a bell on a terminal); a
// correction stop and the review's category prompt move on.
TEST_F(ChattelsEndToEnd, KeysWithoutADosCodeAreKeysAtEveryKindOfPrompt) {
  for (const std::string key : {"\x1bx", "\x1b[120;3u", "\x1b[25~"}) {
    SCOPED_TRACE(key.substr(1));
    write("MISC.DAT", kOld);
    e2e::PtySession s(launch(CHATTELS));
    expectText(s, "A  - ENTER INFORMATION");
    s.settle();
    const std::string menu = s.screen().dump();
    int bells = s.screen().bells();
    s.send(key);
    ASSERT_TRUE(s.waitFor([&](const e2e::VirtualScreen& v) { return v.bells() > bells; }))
        << "the wrong-key tune";
    s.settle();
    EXPECT_EQ(s.screen().dump(), menu) << "the menu stays as it was";

    s.send("b");
    expectText(s, "SPACE BAR = REVIEW ANOTHER");
    s.send("c");
    expectText(s, "ENTER KEY = EDIT FIELD");
    s.send(key + std::string(5, ' '));  // the six stops of the category screen
    expectText(s, "SPACE BAR = REVIEW ANOTHER");
    s.send(key);
    expectText(s, "ALL OTHER PERSONAL PROPERTY");
    expectText(s, "ESC = RETURN TO MENU");
    s.send("\x1b");
    expectText(s, "A  - ENTER INFORMATION");
    EXPECT_EQ(file("MISC.DAT"), kOld) << "nothing changed";
  }
}

}  // namespace
