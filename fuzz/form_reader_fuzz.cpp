// The record reader by a form's table, over a whole data file: either every byte of the file is
// read as records (then only empty lines and a final end marker), or the reader reports the file
// damaged, with its line. The records read, written by the form's record writer, read back to the
// same values, and written once more give the same bytes. A form with a file order takes each field
// from its place in the line: the same values as a form whose table lists the fields in that order.
// The first byte chooses the form (the notes, the receivables, chattels' two lines, or the
// receivables in another file order); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "chattels/property_form.hpp"
#include "forms/record_file.hpp"
#include "fuzz/fuzz_files.hpp"
#include "fuzz/written_values.hpp"
#include "kit/recordline.hpp"
#include "notes/note_form.hpp"
#include "receivables/receivable_form.hpp"

namespace {

using fuzzing::check;
using fuzzing::Damaged;

constexpr std::size_t kOrder[] = {7, 10, 0, 9, 2, 8, 1, 3, 6, 4, 5};
constexpr forms::Field kFieldsInFileOrder[] = {
    receivables::kFields[7], receivables::kFields[10], receivables::kFields[0],
    receivables::kFields[9], receivables::kFields[2],  receivables::kFields[8],
    receivables::kFields[1], receivables::kFields[3],  receivables::kFields[6],
    receivables::kFields[4], receivables::kFields[5]};
static_assert(std::size(kOrder) == std::size(receivables::kFields));
constexpr forms::Form kReordered{receivables::kFields, forms::AmountReader::Line, kOrder};
constexpr forms::Form kInFileOrder{kFieldsInFileOrder, forms::AmountReader::Line};

const forms::Form* const kForms[] = {&notes::kNoteForm, &receivables::kForm,
                                     &chattels::kCategoryForm, &chattels::kItemsForm, &kReordered};

struct Read {
  std::vector<forms::Values> records;
  int error = 0;
};

// Whole records until the end of the records or the first console error.
Read readAll(const char* name, const forms::Form& form) {
  Read read;
  try {
    con::openForInput(forms::kDataFileNumber, name);
    while (!kit::atEndOfRecords(forms::kDataFileNumber)) {
      read.records.push_back(forms::readRecordLine(forms::kDataFileNumber, form));
    }
    check(con::nextByte(forms::kDataFileNumber) == -1);  // every byte read
  } catch (const Damaged& d) {
    read.error = d.code;
  }
  con::closeAll();
  return read;
}

// The records written by the form's writer; the bytes written.
std::string writeAll(const char* name, const forms::Form& form,
                     const std::vector<forms::Values>& records) {
  try {
    con::openFreshForOutput(forms::kScratchFileNumber, name);
    for (const forms::Values& record : records)
      forms::writeRecordLine(forms::kScratchFileNumber, form, record);
  } catch (const Damaged&) {
    std::abort();  // whatever was read can be written
  }
  con::closeAll();
  return fuzzing::readBytes(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::setUp({"IN.DAT", "OUT.DAT", "AGAIN.DAT"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const forms::Form& form = *kForms[data[0] % std::size(kForms)];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzzing::writeBytes("IN.DAT", bytes);
  const Read read = readAll("IN.DAT", form);
  if (fuzzing::markerInside(bytes)) check(read.error != 0);
  fuzzing::checkDamage(read.error, "IN.DAT", bytes);

  if (&form == &kReordered) {
    const Read plain = readAll("IN.DAT", kInFileOrder);
    kit::takeDamage();
    con::takeDamaged();
    check(plain.error == read.error && plain.records.size() == read.records.size());
    for (std::size_t r = 0; r < read.records.size(); ++r) {
      for (std::size_t i = 0; i < std::size(kOrder); ++i)
        check(read.records[r][kOrder[i]] == plain.records[r][i]);
    }
  }

  const std::string written = writeAll("OUT.DAT", form, read.records);
  const Read again = readAll("OUT.DAT", form);
  check(again.error == 0 && !kit::takeDamage());
  for (std::size_t r = 0; r < read.records.size(); ++r)
    check(again.records[r] == fuzzing::asWritten(read.records[r]));
  check(writeAll("AGAIN.DAT", form, again.records) == written);
  return 0;
}
