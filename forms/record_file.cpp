#include "record_file.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "console.hpp"
#include "recordline.hpp"

namespace forms {

namespace {

// The table index of the field at position i of the record line.
std::size_t fieldAt(const Form& form, std::size_t i) { return form.fileOrder.empty() ? i : form.fileOrder[i]; }

}  // namespace

void writeRecordLine(int file, const Form& form, const Values& record) {
  std::vector<kit::Item> items;
  items.reserve(form.fields.size());
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    const std::size_t f = fieldAt(form, i);
    const Value& value = record.at(f);
    switch (storedAs(form.fields[f])) {
      case Stored::Text: items.push_back(kit::textItem(std::get<std::string>(value))); break;
      case Stored::Double: items.push_back(kit::doubleItem(std::get<double>(value))); break;
      case Stored::Integer: {
        const double rounded = std::round(std::get<double>(value));
        if (!(rounded >= -32768 && rounded <= 32767)) {
          con::raise(con::err::Overflow);
          return;
        }
        items.push_back(kit::integerItem(static_cast<std::int16_t>(rounded)));
        break;
      }
    }
  }
  kit::writeRecord(file, items);
}

namespace {

Value readStored(int file, const Field& field) {
  switch (storedAs(field)) {
    case Stored::Double: return kit::readDouble(file);
    case Stored::Integer: return static_cast<double>(kit::readInteger(file));
    case Stored::Text: break;
  }
  return kit::readText(file);
}

}  // namespace

Values readRecordLine(int file, const Form& form) {
  Values record;
  if (form.fileOrder.empty()) {
    record.reserve(form.fields.size());
    for (const Field& f : form.fields) record.push_back(readStored(file, f));
  } else {
    record = emptyRecord(form);
    for (std::size_t f : form.fileOrder) record[f] = readStored(file, form.fields[f]);
  }
  return record;
}

void openScratchFile() { con::openForOutput(kScratchFileNumber, kScratchFile); }

void replaceDataFile(std::string_view dataFile, bool anythingKept) {
  con::closeAll();
  if (anythingKept) {
    con::renameFile(kScratchFile, dataFile);
  } else {
    con::removeFile(dataFile);
    con::removeFile(kScratchFile);
  }
}

}  // namespace forms
