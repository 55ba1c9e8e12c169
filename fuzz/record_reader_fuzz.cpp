// The record reader over a whole data file's bytes: whatever it reads before it stops, written
// again by the record writer, reads back to the same values, with no console error. The first
// four bytes give the record's layout (how many items, then two bits for each one's kind); the
// rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console.hpp"
#include "recordline.hpp"
#include "scripted_port.hpp"

namespace {

struct Damaged {
  int code;
};

void check(bool holds) {
  if (!holds) std::abort();
}

using Layout = std::vector<kit::Item::Kind>;

std::vector<kit::Item> readRecord(int file, const Layout& layout) {
  std::vector<kit::Item> items;
  for (kit::Item::Kind kind : layout) {
    switch (kind) {
      case kit::Item::Kind::Text: items.push_back(kit::textItem(kit::readText(file))); break;
      case kit::Item::Kind::Double: items.push_back(kit::doubleItem(kit::readDouble(file))); break;
      case kit::Item::Kind::Integer: items.push_back(kit::integerItem(kit::readInteger(file))); break;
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
    while (!con::atEndOfFile(1)) records.push_back(readRecord(1, layout));
  } catch (const Damaged& d) {
    error = d.code;
  }
  con::closeAll();
  return records;
}

bool same(const kit::Item& a, const kit::Item& b) {
  return a.kind == b.kind && a.text == b.text && a.number == b.number;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where there is a tmpfs: every file written is synced to the disk when it is closed.
  char shm[] = "/dev/shm/velmora-fuzz-XXXXXX";
  char tmp[] = "/tmp/velmora-fuzz-XXXXXX";
  const char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) std::abort();
  static std::string made = dir;
  std::atexit([] {
    for (const char* name : {"IN.DAT", "OUT.DAT"}) ::unlink(name);
    ::rmdir(made.c_str());
  });
  con::install(std::make_unique<con::ScriptedPort>(con::Clock::time_point{}));
  con::setErrorHandler([](int code) { throw Damaged{code}; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  Layout layout;
  const std::uint32_t kinds = data[1] | data[2] << 8 | data[3] << 16;
  for (std::size_t i = 0, n = 1 + data[0] % 12; i < n; ++i) {
    const unsigned k = (kinds >> (i * 2)) & 3;
    layout.push_back(k == 1 ? kit::Item::Kind::Double : k == 2 ? kit::Item::Kind::Integer : kit::Item::Kind::Text);
  }
  {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen("IN.DAT", "wb"), std::fclose);
    check(f && std::fwrite(data + 4, 1, size - 4, f.get()) == size - 4);
  }
  int error = 0;
  const auto records = readAll("IN.DAT", layout, error);

  try {
    con::openFreshForOutput(2, "OUT.DAT");
    for (const auto& record : records) kit::writeRecord(2, record);
  } catch (const Damaged&) {
    std::abort();  // whatever was read can be written
  }
  con::closeAll();

  const auto again = readAll("OUT.DAT", layout, error);
  check(error == 0);
  check(again.size() == records.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    for (std::size_t i = 0; i < layout.size(); ++i) check(same(again[r][i], records[r][i]));
  }
  return 0;
}
