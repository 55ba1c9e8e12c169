/*
 * Builds, writes and reads the eleven-field note record, choosing each field's type by its index:
 * kLoanAmount and kCurrentBalance hold doubles, and every other index holds a string. writeNote
 * and readNote walk the indices in the same order, so a written line reads back field for field.
 */
#include "noterecord.hpp"

#include <vector>

#include "recordline.hpp"

namespace notes {

namespace {

bool isAmount(std::size_t index) { return index == kLoanAmount || index == kCurrentBalance; }

}  // namespace

forms::Values emptyNote() {
  forms::Values note;
  for (std::size_t i = 0; i < kNoteFieldCount; ++i) {
    if (isAmount(i)) {
      note.emplace_back(0.0);
    } else {
      note.emplace_back(std::string());
    }
  }
  return note;
}

void writeNote(int file, const forms::Values& note) {
  std::vector<kit::Item> items;
  items.reserve(kNoteFieldCount);
  for (std::size_t i = 0; i < kNoteFieldCount; ++i) {
    if (isAmount(i)) {
      // at() and std::get throw if the note is short or if a field holds the other type, for
      // example a string at index 8.
      items.push_back(kit::doubleItem(std::get<double>(note.at(i))));
    } else {
      items.push_back(kit::textItem(std::get<std::string>(note.at(i))));
    }
  }
  kit::writeRecord(file, items);
}

forms::Values readNote(int file) {
  forms::Values note;
  note.reserve(kNoteFieldCount);
  for (std::size_t i = 0; i < kNoteFieldCount; ++i) {
    if (isAmount(i)) {
      note.emplace_back(kit::readDouble(file));
    } else {
      note.emplace_back(kit::readText(file));
    }
  }
  return note;
}

}  // namespace notes
