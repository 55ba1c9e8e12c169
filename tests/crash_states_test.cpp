// Every file protocol of the record programs against every state a crash can leave on the disk.
//
// Each protocol runs once on the console with its file layer recorded (recording_files.hpp); then
// each crash state is put in a folder of its own and read as the next run reads it. A state passes
// when no confirmed record is lost, no record cut short is taken for a whole one, the old data is
// whole in the data file or its backup where it must be, and a data file the next run cannot read
// is reported (the fatal report, never a silent misreading). The figures are printed per protocol.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "chattels/property_form.hpp"
#include "chattels/statement.hpp"
#include "forms/record_file.hpp"
#include "kit/console/console.hpp"
#include "kit/console/file_system.hpp"
#include "kit/console/scripted_port.hpp"
#include "tests/recording_files.hpp"
#include "tests/test_dir.hpp"

namespace {

namespace fs = std::filesystem;
using forms::Values;

// A record as the record programs' are: quoted texts and a number at the end of the line, where a
// record cut short can still look like a whole one.
constexpr forms::Field kFields[] = {
    {"NAME", 10, 12, 20, "________", forms::Kind::Text, 11},
    {"BALANCE", 12, 12, 20, "", forms::Kind::Amount, 11},
};
constexpr forms::Form kForm{kFields, forms::AmountReader::Line};
constexpr const char* kData = "OTHRNOTE.DAT";
constexpr const char* kBackup = "OTHRNOTE.BAK";

Values note(const char* name, double balance) { return {std::string(name), balance}; }
using Records = std::vector<Values>;

// The statement's items record: the items named, the other lines blank, then the grand total.
Values itemsRecord(const std::vector<std::pair<const char*, double>>& named, double grandTotal) {
  Values items;
  for (std::size_t i = 0; i < chattels::kItemCount; ++i) {
    items.emplace_back(std::string(i < named.size() ? named[i].first : ""));
    items.emplace_back(i < named.size() ? named[i].second : 0.0);
  }
  items.emplace_back(grandTotal);
  return items;
}

// The bytes the record lines of the form take, as the console writes them.
std::string linesOf(const forms::Form& form, const Records& records) {
  con::openForOutput(2, "LINES.PRB");
  for (const Values& r : records) forms::writeRecordLine(2, form, r);
  con::closeAll();
  const std::string bytes = test::readFile("LINES.PRB");
  fs::remove("LINES.PRB");
  return bytes;
}

// What the next run finds in a data file.
struct Reading {
  bool missing = false;
  int reported = 0;  // the console error of the fatal report; 0: read whole
  Records records;
};

class CrashStates : public ::testing::Test {
 protected:
  void SetUp() override {
    con::install(std::make_unique<con::ScriptedPort>(con::localTime(2026, 12, 13, 9, 0, 0)));
    con::setErrorHandler([this](int code) {
      codes.push_back(code);
      if (reading) con::endProgram(1, "report");
    });
  }
  void TearDown() override {
    con::setFileSystem(nullptr);
    con::uninstall();
  }

  // Reads a data file of `lines` records of the form (0: to its end) as a review does.
  Reading read(const char* name, const std::vector<const forms::Form*>& lines) {
    Reading r;
    if (!fs::exists(name)) {
      r.missing = true;
      return r;
    }
    reading = true;
    codes.clear();
    try {
      con::openForInput(1, name);
      if (lines.size() == 1) {
        while (!con::atEndOfFile(1)) r.records.push_back(forms::readRecordLine(1, *lines[0]));
      } else {
        for (const forms::Form* form : lines) r.records.push_back(forms::readRecordLine(1, *form));
      }
      con::closeAll();
    } catch (const con::ProgramEnd&) {
      con::closeAll();
      r.reported = codes.empty() ? -1 : codes.front();
    }
    reading = false;
    return r;
  }

  // Puts a crash state in the (emptied) folder.
  static void lay(const test::Folder& files) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) test::writeFile(name, bytes);
  }

  struct Figures {
    std::size_t states = 0;
    std::size_t lost = 0;        // a confirmed record gone, a record cut short taken, old data gone
    std::size_t unreported = 0;  // a data file that cannot be read without the report saying so
    std::size_t reported =
        0;  // a last line cut short, named by the report; nothing confirmed in it
  };

  // Runs the protocol recorded, then judges every crash state: judge says what is wrong ("" when
  // nothing) given the folder laid out and the confirmations made.
  Figures replay(
      const char* protocol, const std::function<void(test::RecordingFiles&)>& run,
      const std::function<std::string(const test::Folder&, int confirmed, Figures&)>& judge) {
    test::RecordingFiles rec;
    con::setFileSystem(&rec);
    run(rec);
    con::setFileSystem(nullptr);
    EXPECT_TRUE(codes.empty()) << protocol << ": the protocol itself failed";
    Figures f;
    f.states = test::forEachCrashState(rec, [&](const test::Folder& files, int confirmed) {
      lay(files);
      const std::string wrong = judge(files, confirmed, f);
      if (!wrong.empty()) {
        ++f.lost;
        if (f.lost <= 3) ADD_FAILURE() << protocol << ", " << confirmed << " confirmed: " << wrong;
      }
    });
    std::printf(
        "%-28s %5zu crash states: %zu lost, %zu unreadable unreported, %zu cut-short last lines "
        "reported\n",
        protocol, f.states, f.lost, f.unreported, f.reported);
    return f;
  }

  // Judges a data file of records: acceptable when it reads as one of `allowed`; a last line cut
  // short may instead be reported, when what stands before it is acceptable.
  std::string judgeRecords(const char* name, const std::vector<std::optional<Records>>& allowed,
                           const std::vector<const forms::Form*>& lines, Figures& f) {
    const Reading r = read(name, lines);
    auto acceptable = [&](const Reading& got) {
      for (const auto& a : allowed) {
        if (!a ? got.missing : !got.missing && got.reported == 0 && got.records == *a) return true;
      }
      return false;
    };
    if (r.reported != 0) {
      const std::string bytes = test::readFile(name);
      const std::size_t end = bytes.rfind('\n');
      if (r.reported != con::err::InputPastEnd || end == bytes.size() - 1) {
        ++f.unreported;
        return std::string(name) + " cannot be read (console error " + std::to_string(r.reported) +
               ")";
      }
      // Only a last line without its line end: the lines before it must hold what was confirmed.
      test::writeFile(name, bytes.substr(0, end == std::string::npos ? 0 : end + 1));
      if (!acceptable(read(name, lines)))
        return std::string(name) + ": the lines before a cut-short one are wrong";
      ++f.reported;
      return {};
    }
    if (!acceptable(r)) {
      return std::string(name) + (r.missing ? " is missing"
                                            : " holds " + std::to_string(r.records.size()) +
                                                  " records that were never confirmed together");
    }
    return {};
  }

  test::TempDir dir;
  std::vector<int> codes;
  bool reading = false;
};

// The first records of `all`, from `from` records on.
std::vector<std::optional<Records>> prefixes(const Records& all, std::size_t from,
                                             const Records& before = {}) {
  std::vector<std::optional<Records>> out;
  for (std::size_t k = from; k <= all.size(); ++k) {
    Records r = before;
    r.insert(r.end(), all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k));
    out.emplace_back(std::move(r));
  }
  return out;
}

const Records kOld{note("OLD ONE", 100), note("OLD TWO", 200)};
const Records kNew{note("NEW ONE", 1234.5), note("NEW TWO", 2), note("NEW THREE", 30000)};

TEST_F(CrashStates, EntryReplacingTheDataFileLosesNothingConfirmedAndKeepsTheOldFileWhole) {
  const std::string old = linesOf(kForm, kOld);
  test::writeFile(kData, old);
  test::writeFile(kBackup, "an older generation\r\n");
  const Figures f = replay(
      "A (new data file)",
      [&](test::RecordingFiles& rec) {
        forms::confirmRecordLine(kForm, kNew[0]);
        con::openForOutputKeepingBackup(1, kData);
        for (const Values& r : kNew) {
          forms::writeRecordLine(1, kForm, r);
          rec.confirmed();
        }
        con::closeAll();
      },
      [&](const test::Folder& files, int confirmed, Figures& fig) {
        auto allowed = prefixes(kNew, static_cast<std::size_t>(confirmed));
        if (confirmed == 0) allowed.emplace_back(kOld);
        std::string wrong = judgeRecords(kData, allowed, {&kForm}, fig);
        const bool oldInPlace = files.count(kData) && files.at(kData) == old;
        if (wrong.empty() && !oldInPlace && !(files.count(kBackup) && files.at(kBackup) == old)) {
          wrong = "neither the data file nor its backup holds the old records";
        }
        return wrong;
      });
  EXPECT_GT(f.states, 0u);
  EXPECT_EQ(f.lost, 0u);
  EXPECT_EQ(f.unreported, 0u);
}

TEST_F(CrashStates, AppendingLosesNothingConfirmedAndNeverTakesALineCutShort) {
  const struct {
    const char* protocol;
    std::string before;  // the data file's bytes
  } cases[] = {
      {"C (append)", linesOf(kForm, kOld)},
      {"C after an end marker", linesOf(kForm, kOld) + "\x1a"},
      {"C after a marker ending a line",
       linesOf(kForm, kOld).substr(0, linesOf(kForm, kOld).size() - 2) + "\x1a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.protocol);
    lay({{kData, c.before}});
    const Figures f = replay(
        c.protocol,
        [&](test::RecordingFiles& rec) {
          forms::confirmRecordLine(kForm, kNew[0]);
          con::openForAppend(1, kData);
          for (const Values& r : kNew) {
            forms::writeRecordLine(1, kForm, r);
            rec.confirmed();
          }
          con::closeAll();
        },
        [&](const test::Folder&, int confirmed, Figures& fig) {
          return judgeRecords(kData, prefixes(kNew, static_cast<std::size_t>(confirmed), kOld),
                              {&kForm}, fig);
        });
    EXPECT_EQ(f.lost, 0u);
    EXPECT_EQ(f.unreported, 0u);
  }
}

TEST_F(CrashStates, TheReviewsRewriteAndDeleteAllGiveTheOldFileOrTheNewOne) {
  const Records all{note("ONE", 1), note("TWO", 2.5), note("THREE", 3)};
  const struct {
    const char* protocol;
    Records kept;
  } cases[] = {
      {"review rewrite", {all[0], all[2]}},
      {"review deleting all", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.protocol);
    lay({{kData, linesOf(kForm, all)}, {"TEMP.DAT", "a scratch file left behind\r\n"}});
    const Figures f = replay(
        c.protocol,
        [&](test::RecordingFiles& rec) {
          con::openForInput(1, kData);
          bool first = true;
          for (const Values& r : c.kept) {
            if (first) forms::openScratchFile(kData);
            first = false;
            forms::writeRecordLine(forms::kScratchFileNumber, kForm, r);
          }
          forms::replaceDataFile(kData, !c.kept.empty());
          rec.confirmed();
        },
        [&](const test::Folder&, int confirmed, Figures& fig) {
          std::vector<std::optional<Records>> allowed;
          allowed.push_back(c.kept.empty() ? std::nullopt : std::optional<Records>(c.kept));
          if (confirmed == 0) allowed.emplace_back(all);
          return judgeRecords(kData, allowed, {&kForm}, fig);
        });
    EXPECT_EQ(f.lost, 0u);
    EXPECT_EQ(f.unreported, 0u);
  }
}

TEST_F(CrashStates, TheStatementIsAlwaysTheOldOneOrTheNewOneAndTheOldOneIsKept) {
  const char* misc = "MISC.DAT";
  const Values oldCategories{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  const Values oldItems = itemsRecord({{"BOAT", 10.0}}, 31.0);
  const Values newCategories{10.0, 20.0, 30.0, 40.0, 50.0, 60.0};
  const Values newItems = itemsRecord({{"PIANO", 700.0}, {"HARP", 8.5}}, 0.0);
  const std::string old =
      linesOf(chattels::kCategoryForm, {oldCategories}) + linesOf(chattels::kItemsForm, {oldItems});
  Values finished = newItems;
  finished[chattels::kGrandTotal] =
      chattels::grandTotal(chattels::categorySum(newCategories), newItems);
  const std::vector<const forms::Form*> lines{&chattels::kCategoryForm, &chattels::kItemsForm};

  const struct {
    const char* protocol;
    chattels::OldStatement old;
  } cases[] = {
      {"chattels T and F (entry)", chattels::OldStatement::KeptAsBackup},
      {"chattels F (review)", chattels::OldStatement::Replaced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.protocol);
    lay({{misc, old}, {"MISC.BAK", "an older generation\r\n"}});
    const Figures f = replay(
        c.protocol,
        [&](test::RecordingFiles& rec) {
          const double sum = chattels::startStatement(newCategories);
          Values items = newItems;
          chattels::finishStatement(items, sum, c.old);
          rec.confirmed();
        },
        [&](const test::Folder& files, int confirmed, Figures& fig) {
          std::vector<std::optional<Records>> allowed{Records{newCategories, finished}};
          if (confirmed == 0) allowed.emplace_back(Records{oldCategories, oldItems});
          std::string wrong = judgeRecords(misc, allowed, lines, fig);
          const bool oldInPlace = files.count(misc) && files.at(misc) == old;
          if (wrong.empty() && c.old == chattels::OldStatement::KeptAsBackup && !oldInPlace &&
              !(files.count("MISC.BAK") && files.at("MISC.BAK") == old)) {
            wrong = "neither MISC.DAT nor MISC.BAK holds the old statement";
          }
          return wrong;
        });
    EXPECT_EQ(f.lost, 0u);
    EXPECT_EQ(f.unreported, 0u);
  }
}

TEST_F(CrashStates, KeepingTheBackupNeverTouchesTheDataFileAndLeavesOneWholeGeneration) {
  const std::string old = linesOf(kForm, kOld);
  const std::string older = "an older generation\r\n";
  lay({{kData, old}, {kBackup, older}});
  const Figures f = replay(
      "the backup",
      [&](test::RecordingFiles& rec) {
        con::keepBackup(kData);
        rec.confirmed();
      },
      [&](const test::Folder& files, int confirmed, Figures& fig) {
        std::string wrong = judgeRecords(kData, {kOld}, {&kForm}, fig);
        const std::string backup = files.count(kBackup) ? files.at(kBackup) : "missing";
        if (wrong.empty() && backup != old && (confirmed > 0 || backup != older)) {
          wrong = std::string("the backup holds neither generation whole");
        }
        return wrong;
      });
  EXPECT_EQ(f.lost, 0u);
  EXPECT_EQ(f.unreported, 0u);
}

}  // namespace
