// The record reader over a whole data file's bytes: either every byte of the file is read (records,
// then only empty lines and a final end marker) and the records, written again by the record
// writer, read back to the same values; or the reader reports the file damaged, with its line. A
// Ctrl-Z that more follows is never passed over. Whatever was read before a report can be written
// too. The first four bytes give the record's layout (how many items, then two bits for each one's
// kind); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_files.hpp"

namespace {

using fuzzing::check;
using fuzzing::Damaged;

using Layout = std::vector<kit::Item::Kind>;

std::vector<kit::Item> readRecord(int file, const Layout& layout) {
  std::vector<kit::Item> items;
  for (kit::Item::Kind kind : layout) {
    switch (kind) {
      case kit::Item::Kind::Text:
        items.push_back(kit::textItem(kit::readText(file)));
        break;
      case kit::Item::Kind::Double:
        items.push_back(kit::doubleItem(kit::readDouble(file)));
        break;
      case kit::Item::Kind::Integer:
        items.push_back(kit::integerItem(kit::readInteger(file)));
        break;
    }
  }
  return items;
}

// Whole records until the end of the file or the first console error.
std::vector<std::vector<kit::Item>> readAll(const char* name, const Layout& layout, int& error) {
  std::vector<std::vector<kit::Item>> records;
  error = 0;
  try {
    con::openForInput(1, name);
    while (!kit::atEndOfRecords(1)) records.push_back(readRecord(1, layout));
    check(con::nextByte(1) == -1);  // every byte read
  } catch (const Damaged& d) {
    error = d.code;
  }
  con::closeAll();
  return records;
}

// again, read from the rewrite of read: the same, but that a double is written with at most 16
// digits and so reads back as the value of its text.
bool same(const kit::Item& again, const kit::Item& read) {
  if (again.kind != read.kind || again.text != read.text) return false;
  if (read.kind != kit::Item::Kind::Double) return again.number == read.number;
  return again.number == kit::numberValue(kit::numberText(read.number));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::setUp({"IN.DAT", "OUT.DAT"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  Layout layout;
  const std::uint32_t kinds = data[1] | data[2] << 8 | data[3] << 16;
  for (std::size_t i = 0, n = 1 + data[0] % 12; i < n; ++i) {
    const unsigned k = (kinds >> (i * 2)) & 3;
    layout.push_back(k == 1   ? kit::Item::Kind::Double
                     : k == 2 ? kit::Item::Kind::Integer
                              : kit::Item::Kind::Text);
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data + 4), size - 4);
  fuzzing::writeBytes("IN.DAT", bytes);
  int error = 0;
  const auto records = readAll("IN.DAT", layout, error);
  if (fuzzing::markerInside(bytes)) check(error != 0);
  fuzzing::checkDamage(error, "IN.DAT", bytes);

  try {
    con::openFreshForOutput(2, "OUT.DAT");
    for (const auto& record : records) kit::writeRecord(2, record);
  } catch (const Damaged&) {
    std::abort();  // whatever was read can be written
  }
  con::closeAll();

  const auto again = readAll("OUT.DAT", layout, error);
  check(error == 0 && !kit::takeDamage());
  check(again.size() == records.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    for (std::size_t i = 0; i < layout.size(); ++i) check(same(again[r][i], records[r][i]));
  }
  return 0;
}
