// Scenario tests of `receivables`: the whole program (shell, entry form, review) on the scripted
// console, receivables typed field by field, ACCOUNTS.DAT compared byte for byte.
#pragma once

#include <array>
#include <string>

#include "receivables/receivable_program.hpp"
#include "tests/screen_util.hpp"
#include "tests/shell_scenario.hpp"

namespace receivables {

// The ten texts typed into the form, in field order (the account value is never typed).
using TypedAccount = std::array<std::string, 10>;

// A company with a comma in its address, a lower-case state, a count typed with words and an amount
// typed with a sign, commas and cents.
inline const TypedAccount kAcme{"c",  "01-15-89", "ACME SUPPLY", "12 MAIN ST, APT 4", "SPRINGFIELD",
                                "il", "62701",    "12 PER YR",   " $1,250.50 ",       "24"};
inline const std::string kAcmeLine =
    "\"COMPANY\",\"01-15-89\",\"ACME SUPPLY\",\"12 MAIN ST, APT "
    "4\",\"SPRINGFIELD\",\"IL\",\"62701\","
    "12,1250.5,24,30012\r\n";

// A short receivable numbered n (n.5 dollars, ten payments left), and its line.
inline TypedAccount numberedAccount(int n) {
  const std::string i = std::to_string(n);
  return {"i", "01-01-90", "N" + i, "A" + i, "C", "TX", "75001", "12", i + ".5", "10"};
}
inline std::string numberedLine(int n) {
  const std::string i = std::to_string(n);
  return "\"INDIVIDUAL\",\"01-01-90\",\"N" + i + "\",\"A" + i + "\",\"C\",\"TX\",\"75001\",12," +
         i + ".5,10," + std::to_string(10 * n + 5) + "\r\n";
}
inline std::string numberedLines(int from, int to) {
  return test::numberedLines(from, to, numberedLine);
}

// What the scenario tests read the screen and the tones with.
using con::Cell;
using test::at;
using test::cells;
using test::concat;
using test::kPromptTone;
using test::kWrongKeyTune;

class ReceivablesScenario : public test::ShellScenario {
 protected:
  test::RunEnd runReceivables() {
    config = programConfig();
    return run(config);
  }
  void typeAccount(const TypedAccount& account) { typeFields(account); }
  // Every typed field passed over in one correction pass.
  void passAllFields() { port->keys(std::string(kTypedFields, ' ')); }
  // Correction mode's keys to reach the field at index and edit it with typed.
  static std::string editField(std::size_t index, const std::string& typed) {
    return std::string(index, ' ') + "\r" + typed + "\r" +
           std::string(kTypedFields - index - 1, ' ');
  }
  static constexpr std::size_t kTypedFields = 10;

  kit::ProgramConfig config;
};

}  // namespace receivables
