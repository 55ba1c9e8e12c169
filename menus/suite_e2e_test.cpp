// The suite as installed (`cmake --install` into a scratch prefix): `velmora`, the one command on
// PATH, through its menus and programs in a pseudo-terminal, and its command line without one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kit/console/version.hpp"
#include "menus/launcher.hpp"
#include "tests/e2e/pty_session.hpp"
#include "tests/test_dir.hpp"

namespace {

namespace fs = std::filesystem;

// One installation for the whole suite of tests, removed at the end.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string tmpl = (fs::temp_directory_path() / "velmora-prefix-XXXXXX").string();
    prefix_ = new fs::path(mkdtemp(tmpl.data()));
    const std::string command = "cmake --install '" + std::string(VELMORA_BUILD_DIR) +
                                "' --prefix '" + prefix_->string() + "' >'" +
                                (*prefix_ / "install.log").string() + "' 2>&1";
    installStatus_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*prefix_, ec);
    delete prefix_;
  }
  void SetUp() override {
    ASSERT_EQ(installStatus_, 0) << test::readFile((*prefix_ / "install.log").string());
  }

  static fs::path prefix() { return *prefix_; }
  static std::string velmora() { return (*prefix_ / "bin" / "velmora").string(); }

  // A program of the suite's name in the current directory and in a folder on PATH, which must
  // never be the one started: each leaves a file named for it when run.
  void plantDecoys(const std::vector<std::string>& names) {
    fs::create_directory(dir.path() / "decoys");
    for (const std::string& name : names) {
      for (const fs::path& p : {dir.path() / name, dir.path() / "decoys" / name}) {
        test::writeFile(p.string(),
                        "#!/bin/sh\ntouch '" + (dir.path() / ("ran-" + name)).string() + "'\n");
        fs::permissions(p, fs::perms::owner_all);
      }
    }
  }
  bool decoyRan(const std::string& name) { return fs::exists(dir.path() / ("ran-" + name)); }

  static void expectText(e2e::PtySession& s, std::string_view text) {
    ASSERT_TRUE(s.waitForText(text)) << "waiting for " << text << "\n" << s.screen().dump();
    EXPECT_FALSE(s.screen().contains("SAVE THIS NUMBER")) << s.screen().dump();
  }

  test::TempDir dir;

 private:
  static fs::path* prefix_;
  static int installStatus_;
};

fs::path* Installed::prefix_ = nullptr;
int Installed::installStatus_ = -1;

TEST_F(Installed, OnlyVelmoraIsOnPathAsALinkToTheProgramsFolder) {
  std::vector<std::string> inBin;
  for (const auto& entry : fs::directory_iterator(prefix() / "bin"))
    inBin.push_back(entry.path().filename());
  EXPECT_EQ(inBin, std::vector<std::string>{"velmora"});
  EXPECT_TRUE(fs::is_symlink(prefix() / "bin" / "velmora"));
  EXPECT_EQ(fs::read_symlink(prefix() / "bin" / "velmora"), "../lib/velmora/velmora");
  for (const char* program : {"velmora", "assets", "liabilty", "chattels", "receivables", "lenders",
                              "creditors", "guidebook"}) {
    const fs::path p = prefix() / "lib" / "velmora" / program;
    EXPECT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_TRUE(fs::exists(prefix() / "share" / "man" / "man1" /
                           (std::string(program) == "velmora"
                                ? "velmora.1.gz"
                                : "velmora-" + std::string(program) + ".1.gz")))
        << program;
  }
  for (const auto& entry : fs::directory_iterator(prefix() / "share" / "man" / "man1")) {
    EXPECT_EQ(entry.path().filename().string().rfind("velmora", 0), 0u) << entry.path();
  }
}

// A person's way through the suite with letters and Esc alone: to a record program and back out.
TEST_F(Installed, VelmoraToAssetsToChattelsAndBackOutWithEsc) {
  plantDecoys({"assets", "chattels", "velmora"});
  e2e::Launch launch(velmora());
  launch.cwd = dir.path().string();
  launch.env = {{"PATH", (dir.path() / "decoys").string() + ":/usr/bin:/bin"}};
  e2e::PtySession s(launch);
  expectText(s, "PERSONAL FINANCIAL STATEMENT");
  expectText(s, "L  - LIABILITIES");
  s.send("a");
  expectText(s, "A  - MISCELLANEOUS PROPERTY");
  s.send("A");
  expectText(s, "A  - ENTER INFORMATION");
  EXPECT_TRUE(s.screen().contains("MISCELLANEOUS PROPERTY"));
  s.send("\x1b");
  expectText(s, "A  - MISCELLANEOUS PROPERTY");
  EXPECT_TRUE(s.screen().contains("ASSETS"));
  s.send("\x1b");
  expectText(s, "L  - LIABILITIES");
  s.send("\x1b");
  const auto exit = s.waitExit();
  ASSERT_TRUE(exit.has_value()) << s.screen().dump();
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_EQ(e2e::restoredProblems(s), "");
  EXPECT_EQ(s.errorOutput(), "");
  EXPECT_EQ(s.output().find("SAVE THIS NUMBER"), std::string::npos);
  for (const char* name : {"assets", "chattels", "velmora"}) EXPECT_FALSE(decoyRan(name)) << name;
}

// The guidebook runs under the suite menu, which comes back, whole, when it ends or is interrupted.
TEST_F(Installed, TheGuidebookComesBackToTheSuiteMenu) {
  e2e::Launch launch(velmora());
  launch.cwd = dir.path().string();
  e2e::PtySession s(launch);
  expectText(s, "G  - READ THE GUIDEBOOK");
  s.send("g");
  expectText(s, "ELECTRONIC DOCUMENTATION");
  EXPECT_FALSE(s.screen().contains("G  - READ THE GUIDEBOOK"));
  s.send("x");
  expectText(s, "HIT ANY KEY");
  s.send(" ");
  expectText(s, "G  - READ THE GUIDEBOOK");
  expectText(s, "PERSONAL FINANCIAL STATEMENT");
  // Ctrl+C interrupts the guidebook alone: the suite menu waits for it and comes back.
  s.send("g");
  expectText(s, "ELECTRONIC DOCUMENTATION");
  s.send("\x03");
  expectText(s, "G  - READ THE GUIDEBOOK");
  ASSERT_TRUE(s.running());
  s.send("\x1b");
  const auto exit = s.waitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

// A guidebook that is there but cannot be started: the terminal comes back to the menu, which
// gives its notice and goes on.
TEST_F(Installed, AGuidebookThatCannotStartIsANoticeInTheSuiteMenu) {
  const fs::path alone = dir.path() / "alone";
  fs::create_directory(alone);
  fs::copy_file(prefix() / "lib" / "velmora" / "velmora", alone / "velmora");
  test::writeFile((alone / "guidebook").string(), "#!/no/such/interpreter\n");
  fs::permissions(alone / "guidebook", fs::perms::owner_all);
  e2e::Launch launch((alone / "velmora").string());
  launch.cwd = dir.path().string();
  e2e::PtySession s(launch);
  expectText(s, "G  - READ THE GUIDEBOOK");
  s.send("g");
  expectText(s, "THAT PROGRAM IS MISSING - HIT YOUR SPACE BAR");
  EXPECT_TRUE(s.screen().contains("PERSONAL FINANCIAL STATEMENT"));
  s.send(" \x1b");
  const auto exit = s.waitExit();
  ASSERT_TRUE(exit.has_value()) << s.screen().dump();
  EXPECT_TRUE(exit->exited && exit->code == 0) << exit->describe();
  EXPECT_EQ(e2e::restoredProblems(s), "");
}

TEST_F(Installed, VelmoraRunsAProgramByNameAndListsThemAll) {
  plantDecoys({"creditors"});
  const auto version = e2e::runWithoutTerminal({velmora(), "creditors", "--version"});
  EXPECT_TRUE(version.status.exited && version.status.code == 0) << version.status.describe();
  EXPECT_EQ(version.output, "creditors " + std::string(con::kSuiteVersion) + "\n");
  EXPECT_FALSE(decoyRan("creditors"));

  const auto own = e2e::runWithoutTerminal({velmora(), "--version"});
  EXPECT_EQ(own.output, "velmora " + std::string(con::kSuiteVersion) + "\n");

  const auto help = e2e::runWithoutTerminal({velmora(), "--help"});
  EXPECT_TRUE(help.status.exited && help.status.code == 0) << help.status.describe();
  std::istringstream lines(help.output);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  for (const menus::SuiteProgram& p : menus::kSuitePrograms) {
    EXPECT_NE(help.output.find("\n  " + std::string(p.name) + " "), std::string::npos) << p.name;
  }

  // A program's own command line is its own: a usage error there is the program's.
  const auto wrong = e2e::runWithoutTerminal({velmora(), "lenders", "--bogus"});
  EXPECT_TRUE(wrong.status.exited && wrong.status.code == 2);
  EXPECT_EQ(wrong.errorOutput.rfind("lenders: unknown option '--bogus'", 0), 0u)
      << wrong.errorOutput;

  // With no terminal, the suite menu says so.
  const auto menu = e2e::runWithoutTerminal({velmora()});
  EXPECT_TRUE(menu.status.exited && menu.status.code == 1) << menu.status.describe();
  EXPECT_NE(menu.errorOutput.find("terminal"), std::string::npos) << menu.errorOutput;
}

TEST_F(Installed, AnUnknownNameIsAUsageErrorAndAMissingProgramIsNamed) {
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"creditor"}, "velmora: no program 'creditor' in the suite\n"},
      {{"CREDITORS"}, "velmora: no program 'CREDITORS' in the suite\n"},
      {{"../bin/velmora"}, "velmora: no program '../bin/velmora' in the suite\n"},
      {{"velmora"}, "velmora: no program 'velmora' in the suite\n"},
      {{""}, "velmora: no program '' in the suite\n"},
      {{"--bogus"}, "velmora: unknown option '--bogus'\n"},
      {{"--help", "creditors"}, "velmora: unexpected argument 'creditors'\n"},
      {{"\x1b[2J"}, "velmora: no program '?[2J' in the suite\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{velmora()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.says);
    const auto r = e2e::runWithoutTerminal(argv);
    EXPECT_TRUE(r.status.exited && r.status.code == 2) << r.status.describe();
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errorOutput.rfind(c.says + "Usage: velmora", 0), 0u) << r.errorOutput;
  }

  // velmora alone in a folder: a program of the suite that is not beside it is named, status 1.
  fs::create_directory(dir.path() / "alone");
  fs::copy_file(prefix() / "lib" / "velmora" / "velmora", dir.path() / "alone" / "velmora");
  plantDecoys({"receivables"});
  const auto r =
      e2e::runWithoutTerminal({(dir.path() / "alone" / "velmora").string(), "receivables"});
  EXPECT_TRUE(r.status.exited && r.status.code == 1) << r.status.describe();
  EXPECT_NE(r.errorOutput.find("cannot run receivables"), std::string::npos) << r.errorOutput;
  EXPECT_FALSE(decoyRan("receivables"));
}

}  // namespace
