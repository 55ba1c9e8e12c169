// Scenario tests of `chattels`: the whole program (shell, entry, review) on the scripted console,
// amounts and descriptions typed field by field, MISC.DAT compared byte for byte.
#pragma once

#include <array>
#include <string>

#include "chattels/chattels_program.hpp"
#include "chattels/property_form.hpp"
#include "tests/screen_util.hpp"
#include "tests/shell_scenario.hpp"

namespace chattels {

// What is typed on each screen, in field order: six category amounts; a description and an amount
// for each of the five other items.
using TypedCategories = std::array<std::string, 6>;
using TypedItems = std::array<std::string, 10>;

// A statement typed the way people type: a dollar sign and commas, cents, a description with
// commas, items left blank.
inline const TypedCategories kHome{"$1,500", "", "2000", "300.25", "", "0"};
inline const TypedItems kHomeItems{
    "STAMP COLLECTION, 1920-1950", "250", "boat", "1,200.5", "", "", "", "", "", ""};
inline const std::string kHomeFile =
    "1500,0,2000,300.25,0,0\r\n"
    "\"STAMP COLLECTION, 1920-1950\",250,\"boat\",1200.5,\"\",0,\"\",0,\"\",0,5250.75\r\n";

// The statement with nothing typed.
inline const std::string kEmptyFile = "0,0,0,0,0,0\r\n\"\",0,\"\",0,\"\",0,\"\",0,\"\",0,0\r\n";

using test::at;

class ChattelsScenario : public test::ShellScenario {
 protected:
  test::RunEnd runChattels() { return run(config); }

  template <std::size_t N>
  void type(const std::array<std::string, N>& fields) {
    typeFields(fields);
  }
  // A whole entry from the menu: A, the categories, T, the items, F.
  void enter(const TypedCategories& categories, const TypedItems& items) {
    port->keys("a");
    type(categories);
    port->keys("t");
    type(items);
    port->keys("f");
  }

  const kit::ProgramConfig config = programConfig();
};

}  // namespace chattels
