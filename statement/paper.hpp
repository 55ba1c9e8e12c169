// The statement on paper: plain ASCII lines of at most 80 columns, pages of 60 lines with a form
// feed between them, written as they come (nothing of the statement is held but the heading of the
// schedule under way, which a page that continues it repeats).
//
//   statement::Output out(STDOUT_FILENO);
//   statement::PaperPages pages(out, date);
//   statement::build(statement::kPaper, date, pages);
//   if (!out.flush()) ... out.error() ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "statement/statement_text.hpp"

namespace statement {

inline constexpr int kPageLines = 60;

// Bytes to a file descriptor through a buffer; the first failure is kept and later writes are
// dropped.
class Output {
 public:
  explicit Output(int fd) : fd_(fd) {}
  void write(std::string_view bytes);
  bool flush();                         // false once anything failed
  int error() const { return error_; }  // the errno of the first failure, or 0

 private:
  int fd_;
  std::string buffer_;
  int error_ = 0;
};

// A code page 437 text as ASCII: each glyph its nearest ASCII character, so that no byte reaches a
// printer or a terminal as a control.
std::string ascii(std::string_view cp437);

class PaperPages : public Sink {
 public:
  PaperPages(Output& out, std::string_view date);
  void section(const std::vector<Line>& heading) override;
  void block(const std::vector<Line>& lines) override;

 private:
  void put(const Line& line);
  void newPage(bool withHeading);

  Output& out_;
  std::string date_;
  std::vector<Line> heading_;
  bool headingPending_ = false;
  int used_ = 0;       // lines on the page so far
  int pageStart_ = 0;  // lines the page's own header and repeated heading take
  int page_ = 1;
};

}  // namespace statement
