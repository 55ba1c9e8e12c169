// chattels' two-line statement over any MISC.DAT: either the review's reading takes the whole file
// (the category line, the items line, then only empty lines and a final end marker), or it reports
// the file damaged, with its line, and MISC.DAT stays as it was. A statement read and written anew
// as the review writes it (the grand total recomputed) is exactly two lines that read back to the
// same categories and items, with the sum as the total; written once more, the same bytes. A total
// beyond the doubles is never written: the report, and MISC.DAT as it was.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chattels/property_form.hpp"
#include "chattels/statement.hpp"
#include "forms/record_file.hpp"
#include "fuzz/fuzz_files.hpp"

namespace {

using fuzzing::check;
using fuzzing::Damaged;

struct Statement {
  forms::Values categories;
  forms::Values items;
  int error = 0;
};

Statement readStatement() {
  Statement s;
  try {
    con::openForInput(forms::kDataFileNumber, chattels::kDataFile);
    s.categories = chattels::readCategoryLine();
    s.items = chattels::readItemsLine();
    check(con::nextByte(forms::kDataFileNumber) == -1);  // every byte read
  } catch (const Damaged& d) {
    s.error = d.code;
  }
  con::closeAll();
  return s;
}

// Writes the statement as the review's Esc does; false when the writing reported an error.
bool writeStatement(Statement& s) {
  try {
    const double sum = chattels::startStatement(s.categories);
    chattels::finishStatement(s.items, sum, chattels::OldStatement::Replaced);
  } catch (const Damaged& d) {
    check(d.code == con::err::Overflow);  // a total beyond the doubles, nothing else
    con::closeAll();
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::setUp({"MISC.DAT", "TEMP.DAT"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::writeBytes("MISC.DAT", bytes);
  Statement read = readStatement();
  if (fuzzing::markerInside(bytes)) check(read.error != 0);
  fuzzing::checkDamage(read.error, "MISC.DAT", bytes);
  if (read.error != 0) {
    check(fuzzing::readBytes("MISC.DAT") == bytes);
    return 0;
  }

  if (!writeStatement(read)) {
    check(fuzzing::readBytes("MISC.DAT") == bytes);
    return 0;
  }
  const std::string written = fuzzing::readBytes("MISC.DAT");
  std::size_t lines = 0;
  for (std::size_t at = written.find("\r\n"); at != std::string::npos;
       at = written.find("\r\n", at + 2))
    ++lines;
  check(lines == 2 && written.ends_with("\r\n"));

  Statement again = readStatement();
  check(again.error == 0 && !kit::takeDamage());
  // The total written is the sum of the values written, as chattels works it out (to the 16th
  // digit), and writing what was read back gives the same bytes.
  const double total = chattels::grandTotal(chattels::categorySum(again.categories), again.items);
  const double totalRead = std::get<double>(again.items[chattels::kGrandTotal]);
  check(std::abs(totalRead - total) <= 1e-14 * std::max(1.0, std::abs(total)));
  // Written again, every value gives the same text; only the total, summed afresh from values that
  // were themselves cut to 16 digits, may differ in its last digit.
  check(writeStatement(again));
  const std::string rewritten = fuzzing::readBytes("MISC.DAT");
  const std::size_t lastItem = written.rfind(',');
  check(lastItem != std::string::npos && rewritten.compare(0, lastItem, written, 0, lastItem) == 0);
  return 0;
}
