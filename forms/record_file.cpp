#include "forms/record_file.hpp"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "kit/console/console.hpp"
#include "kit/recordline.hpp"

namespace forms {

namespace {

// The table index of the field at position i of the record line.
std::size_t fieldAt(const Form& form, std::size_t i) {
  return form.fileOrder.empty() ? i : form.fileOrder[i];
}

}  // namespace

namespace {

// The items of a record's line; false (console error 6 raised) when an Integer is out of range.
bool recordItems(const Form& form, const Values& record, std::vector<kit::Item>& items) {
  items.reserve(form.fields.size());
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    const std::size_t f = fieldAt(form, i);
    const Value& value = record.at(f);
    switch (storedAs(form.fields[f])) {
      case Stored::Text:
        items.push_back(kit::textItem(std::get<std::string>(value)));
        break;
      case Stored::Double:
        items.push_back(kit::doubleItem(std::get<double>(value)));
        break;
      case Stored::Integer: {
        const double rounded = std::round(std::get<double>(value));
        if (!(rounded >= -32768 && rounded <= 32767)) {
          con::raise(con::err::Overflow);
          return false;
        }
        items.push_back(kit::integerItem(static_cast<std::int16_t>(rounded)));
        break;
      }
    }
  }
  return true;
}

}  // namespace

void writeRecordLine(int file, const Form& form, const Values& record) {
  std::vector<kit::Item> items;
  if (recordItems(form, record, items)) kit::writeRecord(file, items);
}

void confirmRecordLine(const Form& form, const Values& record) {
  std::vector<kit::Item> items;
  if (recordItems(form, record, items)) con::confirmLine(kit::encodeRecord(items));
}

namespace {

// The next stored value of a field, appended to values.
void readStored(int file, const Field& field, Values& values) {
  switch (storedAs(field)) {
    case Stored::Text:
      values.emplace_back(std::in_place_type<std::string>, kit::readText(file));
      break;
    case Stored::Double:
      values.emplace_back(kit::readDouble(file));
      break;
    case Stored::Integer:
      values.emplace_back(static_cast<double>(kit::readInteger(file)));
      break;
  }
}

}  // namespace

Values readRecordLine(int file, const Form& form) {
  Values record;
  record.reserve(form.fields.size());
  if (form.fileOrder.empty()) {
    for (const Field& f : form.fields) readStored(file, f, record);
    return record;
  }
  // Read in file order, then put each value in its table place.
  for (std::size_t f : form.fileOrder) readStored(file, form.fields[f], record);
  Values inTableOrder(form.fields.size());
  for (std::size_t i = 0; i < form.fileOrder.size(); ++i)
    inTableOrder[form.fileOrder[i]] = std::move(record[i]);
  return inTableOrder;
}

void openScratchFile(std::string_view dataFile) {
  con::openFreshForOutput(kScratchFileNumber, kScratchFile, dataFile);
}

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
