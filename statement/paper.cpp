#include "statement/paper.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "kit/console/terminal/narrow_glyphs.hpp"

namespace statement {

void Output::write(std::string_view bytes) {
  if (error_ != 0) return;
  buffer_ += bytes;
  if (buffer_.size() >= 1 << 16) flush();
}

bool Output::flush() {
  std::size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return error_ == 0;
}

std::string ascii(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto g = con::term::narrowGlyph(static_cast<std::uint8_t>(c));
    // The full block is a blank in reverse video on a terminal; on paper it stays a mark.
    char a = g.solid ? '#' : g.ch;
    if (a < 0x20 || a > 0x7E) a = '?';
    out += a;
  }
  return out;
}

PaperPages::PaperPages(Output& out, std::string_view date) : out_(out), date_(date) {}

void PaperPages::section(const std::vector<Line>& heading) {
  heading_ = heading;
  headingPending_ = true;
}

void PaperPages::block(const std::vector<Line>& lines) {
  // A block that does not fit goes to the next page whole, and a schedule's heading with it.
  const int need = static_cast<int>(lines.size() + (headingPending_ ? heading_.size() : 0));
  if (used_ > pageStart_ && used_ + need > kPageLines) newPage(!headingPending_);
  if (headingPending_) {
    for (const Line& line : heading_) put(line);
    headingPending_ = false;
  }
  for (const Line& line : lines) put(line);  // longer than a page: it breaks where it must
}

void PaperPages::put(const Line& line) {
  if (used_ == kPageLines) newPage(true);
  out_.write(ascii(line.text));
  out_.write("\n");
  ++used_;
}

void PaperPages::newPage(bool withHeading) {
  ++page_;
  const std::string title = "PERSONAL FINANCIAL STATEMENT, " + date_;
  const std::string number = "PAGE " + std::to_string(page_);
  const std::size_t gap = title.size() + number.size() < 80 ? 80 - title.size() - number.size() : 1;
  out_.write("\f");
  out_.write(ascii(title));
  out_.write(std::string(gap, ' '));
  out_.write(number);
  out_.write("\n");
  used_ = 1;
  if (withHeading) {
    for (const Line& line : heading_) {
      out_.write(ascii(line.text));
      out_.write("\n");
      ++used_;
    }
  }
  pageStart_ = used_;
}

}  // namespace statement
