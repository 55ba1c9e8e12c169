// The personal financial statement of what the current folder holds: the schedules of the four data
// files and their summary, as lines of text for a given width (80 columns on paper, the 62 of the
// work area on the screen). Nothing here writes a file or touches the screen: the lines go to a
// sink, which pages them (paper) or keeps them (the viewer).
//
// Every data file is read through the record reader the record programs use, by the same field
// tables, and MISC.DAT's grand total is recomputed as chattels computes it, so the statement shows
// what the programs would show. A missing file is a schedule that says nothing is recorded; a
// damaged one is named with the line and what is wrong, and the rest of the statement is still
// built. Memory stays flat whatever the files hold: a record's lines go to the sink and are gone.
//
//   statement::PaperPages pages(out, date);
//   statement::build(statement::kPaper, date, pages);
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace statement {

// What a line is, for the screen's colours; paper prints them all alike.
enum class Style : unsigned char { Title, Heading, Body, Total, Notice };

struct Line {
  std::string text;  // code page 437 bytes, at most the layout's width
  Style style = Style::Body;
};

class Sink {
 public:
  virtual ~Sink() = default;
  // A schedule begins: its heading lines, which a page that continues the schedule repeats. The
  // heading is never left alone at the foot of a page: it comes with the first block after it.
  virtual void section(const std::vector<Line>& heading) = 0;
  // Lines that stay together on one page (a record whose texts wrap, a total with its rule).
  virtual void block(const std::vector<Line>& lines) = 0;
};

// One table column: its width, whether its cells stand to the right (amounts), and its heading,
// which wraps within the width like any text.
struct Column {
  int width = 0;
  bool right = false;
  std::string_view heading;
};

// The columns of each schedule for one width. A note takes one row of noteColumns, and on a narrow
// layout a second row of noteSecond (empty: one row).
struct Layout {
  int width = 80;
  Column property[2];    // description, amount (also the summary's label and amount)
  Column receivable[6];  // name, holder, contract date, payments left, payment, account value
  Column note[7];        // creditor, purpose, account number, loan date, maturity, amount, balance
  int noteFirstRow = 7;  // how many of note[] stand on the first row; the rest on a second
  int noteIndent = 0;    // blank columns before the second row
  bool titled = true;    // the statement's title and date at its head (the screen has its own)
};

extern const Layout kPaper;   // 80 columns, one line per note
extern const Layout kScreen;  // 62 columns (the work area), a note on two rows

// Builds the whole statement of the current folder into the sink. date: as the backdrops show it
// ("DEC 13, 2026"). Console errors while a file is read are answered here (the program's error
// handler must throw, see ConsoleError); the data files are read as console file 1 and closed
// again.
void build(const Layout& layout, std::string_view date, Sink& sink);

// The statement program's console error: its handler throws this, so that a failing read can be
// answered where it happened instead of in a fatal report.
struct ConsoleError {
  int code = 0;
};
[[noreturn]] void throwConsoleError(int code);

// What is wrong with a data file, for the statement: where (line 0: the file as a whole) and the
// reason: what the record reader found (found), else the suite's words for the code. The one place
// that turns a reader's failure into words.
std::string damageText(std::string_view file, int line, int code, std::string_view found = {});

// Money as on the screens (whole dollars, thousands separators, a "$" in front) right-aligned in
// width columns; a value too large for them is shown after "%" with an exponent, as the money
// template marks a value it cannot hold.
std::string money(double value, int width);

// Texts laid out in columns: each cell wraps within its column (at a space where it can), an
// amount column's lines stand to the right, and the row has as many lines as its tallest cell.
// Columns are one space apart; indent blank columns come first.
std::vector<std::string> tableRow(const Column* columns, int count,
                                  const std::vector<std::string>& cells, int indent = 0);

}  // namespace statement
