// Scenario tests of the notes programs: the whole program (shell, entry form, review) on the
// scripted console, notes typed field by field, data files compared byte for byte.
#pragma once

#include <array>
#include <string>

#include "notes/note_program.hpp"
#include "tests/screen_util.hpp"
#include "tests/shell_scenario.hpp"

namespace notes {

// The eleven texts typed into the form, in field order.
using TypedNote = std::array<std::string, 11>;

// A note with commas, spaces, a lower-case state and amounts typed with signs and commas.
inline const TypedNote kAcme{
    "ACME LOANS", "12 MAIN ST, APT 4", "SPRINGFIELD", "il",      "627",   "CAR",
    "A-1",        "01-15-89",          " 2,500.75 ",  "1/15/94", "$1,200"};
inline const std::string kAcmeLine =
    "\"ACME LOANS\",\"12 MAIN ST, APT 4\",\"SPRINGFIELD\",\"IL\",\"627\",\"CAR\",\"A-1\","
    "\"01-15-89\",2500.75,\"1/15/94\",1200\r\n";

// A short note numbered n, and its line.
inline TypedNote numberedNote(int n) {
  const std::string i = std::to_string(n);
  return {"N" + i, "A" + i, "C", "TX", "75001", "P", "X" + i, "01-01-90", i + ".5", "01-01-95", i};
}
inline std::string numberedLine(int n) {
  const std::string i = std::to_string(n);
  return "\"N" + i + "\",\"A" + i + "\",\"C\",\"TX\",\"75001\",\"P\",\"X" + i + "\",\"01-01-90\"," +
         i + ".5,\"01-01-95\"," + i + "\r\n";
}
inline std::string numberedLines(int from, int to) {
  return test::numberedLines(from, to, numberedLine);
}

using test::at;

class NotesScenario : public test::ShellScenario {
 protected:
  test::RunEnd runNotes(const NoteTexts& texts = kCreditorNotes) {
    config = programConfig(texts);
    return run(config);
  }
  void typeNote(const TypedNote& note) { typeFields(note); }
  // Every field passed over in one correction pass.
  void passAllFields() { port->keys(std::string(kNoteFieldCount(), ' ')); }
  static constexpr std::size_t kNoteFieldCount() { return std::size(kNoteFields); }

  kit::ProgramConfig config;
};

}  // namespace notes
