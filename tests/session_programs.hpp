// The record programs that run on the entry and review sessions, described for table tests: each
// behaviour of the sessions is checked once, over every program that uses them, with the texts,
// files and numbered records of each.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "notes/note_program.hpp"
#include "notes/notes_scenario.hpp"
#include "receivables/receivable_program.hpp"
#include "receivables/receivables_scenario.hpp"
#include "tests/shell_scenario.hpp"

namespace forms::test_programs {

// Text expected at a place of the screen.
struct Shown {
  int row, column;
  std::string text;
};

struct SessionProgram {
  std::string name;
  std::string dataFile;
  std::string backupFile;
  std::function<kit::ProgramConfig()> config;
  std::function<std::vector<std::string>(int)> numberedRecord;  // the texts typed, field by field
  std::function<std::string(int)> numberedLine;                 // the line the record is stored as
  std::size_t typedFields;
  Shown menuTitle;        // the category title on the menu
  Shown formTitle;        // the title bar of the entry form and the review
  Shown firstTemplate;    // the first field's template on a blank form
  Shown limitBox;         // the box's first line once the fiftieth record is written
  std::string limitKeys;  // the keys that confirm the fiftieth record, one case each
  // A review that changes the second of three records in one correction pass.
  std::string changeKeys;
  std::string changedLine;
  // Two correction passes on the first record, C at the after-change bar between them.
  std::string twoPassKeys;
  std::string twoPassLine;

  std::string numberedLines(int from, int to) const {
    std::string all;
    for (int n = from; n <= to; ++n) all += numberedLine(n);
    return all;
  }
  // Correction mode's keys to reach the field at index, type over it and pass the rest.
  std::string editField(std::size_t index, const std::string& typed) const {
    return std::string(index, ' ') + "\r" + typed + "\r" +
           std::string(typedFields - index - 1, ' ');
  }
};

inline std::ostream& operator<<(std::ostream& out, const SessionProgram* p) {
  return out << p->name;
}

template <class Typed>
std::vector<std::string> typed(const Typed& record) {
  return {record.begin(), record.end()};
}

inline const SessionProgram kCreditors{
    "creditors",
    "OTHRNOTE.DAT",
    "OTHRNOTE.BAK",
    [] { return notes::programConfig(notes::kCreditorNotes); },
    [](int n) { return typed(notes::numberedNote(n)); },
    notes::numberedLine,
    11,
    {10, 27, "ANY OTHER CURRENTLY DUE NOTE"},
    {8, 27, "ANY OTHER NOTE CURRENTLY DUE"},
    {10, 30, std::string(40, '_')},
    {13, 31, "\xb3   50 MISC NOTES   \xb3"},
    "l",
    " c" + std::string(10, ' ') + "\r99.5\r",
    "\"N2\",\"A2\",\"C\",\"TX\",\"75001\",\"P\",\"X2\",\"01-01-90\",2.5,\"01-01-95\",99.5\r\n",
    "c\rFIRST\r" + std::string(10, ' ') + "c\rSECOND\r" + std::string(10, ' '),
    "\"SECOND\"" + notes::numberedLine(1).substr(4),
};

inline const SessionProgram kLenders{
    "lenders",
    "BANKNOTE.DAT",
    "BANKNOTE.BAK",
    [] { return notes::programConfig(notes::kLenderNotes); },
    [](int n) { return typed(notes::numberedNote(n)); },
    notes::numberedLine,
    11,
    {10, 29, "CURRENTLY DUE BANK NOTES"},
    {8, 32, "NOTES DUE TO BANKS"},
    {10, 30, std::string(40, '_')},
    {13, 31, "\xb3   50 BANK NOTES   \xb3"},
    "F",
    " c\rJONES\r" + std::string(10, ' '),
    "\"JONES\",\"A2\",\"C\",\"TX\",\"75001\",\"P\",\"X2\",\"01-01-90\",2.5,\"01-01-95\",2\r\n",
    "c" + std::string(8, ' ') + "\r1\r  " + "c" + std::string(8, ' ') + "\r2.25\r  ",
    "\"N1\",\"A1\",\"C\",\"TX\",\"75001\",\"P\",\"X1\",\"01-01-90\",2.25,\"01-01-95\",1\r\n",
};

inline const SessionProgram kReceivables{
    "receivables",
    "ACCOUNTS.DAT",
    "ACCOUNTS.BAK",
    [] { return receivables::programConfig(); },
    [](int n) { return typed(receivables::numberedAccount(n)); },
    receivables::numberedLine,
    10,
    {10, 28, "ACCOUNTS, LOANS, AND NOTES"},
    {8, 16, "OUTSTANDING ACCOUNTS, LOANS, AND NOTES RECEIVABLE"},
    {10, 31, "_         "},
    {13, 31, "\xb3    50 ACCOUNTS    \xb3"},
    "lF",
    " c" + std::string(9, ' ') + "\r3\r",
    "\"INDIVIDUAL\",\"01-01-90\",\"N2\",\"A2\",\"C\",\"TX\",\"75001\",12,2.5,3,7.5\r\n",
    "c\rc\r" + std::string(9, ' ') + "c" + std::string(8, ' ') + "\r100\r ",
    "\"COMPANY\",\"01-01-90\",\"N1\",\"A1\",\"C\",\"TX\",\"75001\",12,100,10,1000\r\n",
};

inline const SessionProgram* const kAll[] = {&kCreditors, &kLenders, &kReceivables};

// A scenario over one program of the table, given as the test's parameter.
class SessionScenario : public test::ShellScenario,
                        public testing::WithParamInterface<const SessionProgram*> {
 protected:
  const SessionProgram& program() const { return *GetParam(); }
  test::RunEnd runProgram() {
    config = program().config();
    return run(config);
  }
  void typeRecord(int n) { typeFields(program().numberedRecord(n)); }
  std::string cellsAt(const Shown& s) const {
    return test::cells(s.row, s.column, static_cast<int>(s.text.size()));
  }
  bool backAtMenu() const { return cellsAt(program().menuTitle) == program().menuTitle.text; }

  kit::ProgramConfig config;
};

}  // namespace forms::test_programs
