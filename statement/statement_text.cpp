/*
 * Builds the personal financial statement from four data files in the current folder. `build` has
 * a `Builder` pass a header, one schedule per file and a summary to a `Sink` as blocks of styled
 * lines, and each schedule sets out its rows by a `Layout` (80 columns for paper, 62 for the
 * screen). `DataFile` reads one file record by record and turns a console error into a damage
 * notice, so a bad file ends its own schedule but not the statement. Each schedule returns a
 * `Subtotal` (total, read state, file name), and the summary needs all four. Console errors reach
 * `DataFile` as `ConsoleError` only once `throwConsoleError` is installed as the console's error
 * handler.
 */
#include "statement/statement_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "chattels/property_form.hpp"
#include "chattels/statement.hpp"
#include "forms/record_file.hpp"
#include "kit/console/console.hpp"
#include "kit/fileinfo.hpp"
#include "kit/programs.hpp"
#include "kit/recordline.hpp"
#include "notes/note_form.hpp"
#include "notes/notes_texts.hpp"
#include "receivables/receivable_form.hpp"
#include "receivables/receivables_texts.hpp"

namespace statement {

// Each table's column widths plus one space between columns add up to the width of 80: 65+1+14 for
// amounts, 22+10+8+8+13+14+5 for accounts, 15+10+10+8+8+11+12+6 for notes.
const Layout kPaper{
    80,
    {{65, false, ""}, {14, true, ""}},
    {{22, false, "NAME OF ACCOUNT"},
     {10, false, "HOLDER"},
     {8, false, "CONTRACT DATE"},
     {8, true, "PAYMENTS LEFT"},
     {13, true, "PAYMENT AMOUNT"},
     {14, true, "ACCOUNT VALUE"}},
    {{15, false, "CREDITOR"},
     {10, false, "PURPOSE"},
     {10, false, "ACCOUNT NUMBER"},
     {8, false, "LOAN DATE"},
     {8, false, "MATURITY DATE"},
     {11, true, "LOAN AMOUNT"},
     {12, true, "CURRENT BALANCE"}},
    7,
    0,
    true,
};

// The same tables in 62 columns. The note columns split after the third (24+16+20+2 = 62), and the
// rest go on a second row indented by 2 (2+8+8+20+20+3 = 61).
const Layout kScreen{
    62,
    {{49, false, ""}, {12, true, ""}},
    {{12, false, "NAME OF ACCOUNT"},
     {10, false, "HOLDER"},
     {8, false, "CONTRACT DATE"},
     {6, true, "PAYTS LEFT"},
     {10, true, "PAYMENT"},
     {11, true, "ACCOUNT VALUE"}},
    {{24, false, "CREDITOR"},
     {16, false, "PURPOSE"},
     {20, false, "ACCOUNT NUMBER"},
     {8, false, "LOAN DATE"},
     {8, false, "MATURITY DATE"},
     {20, true, "LOAN AMOUNT"},
     {20, true, "CURRENT BALANCE"}},
    3,
    2,
    false,
};

// Installed as the console's error handler, it makes a failing console call throw, so
// `DataFile::attempt` can catch it instead of the program stopping.
void throwConsoleError(int code) { throw ConsoleError{code}; }

// --- text helpers
// ---------------------------------------------------------------------------------

namespace {

// Cuts the text to width, then fills with spaces on the left when right is set, else on the right.
// For example, `pad("ABC", 5, true)` gives "  ABC".
std::string pad(std::string_view text, int width, bool right) {
  std::string s(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  const std::string fill(static_cast<std::size_t>(width) - s.size(), ' ');
  return right ? fill + s : s + fill;
}

// Only the left side is filled, and the right is left short. Centring the 28-letter title in 80
// columns puts 26 spaces before it. A text wider than the width gets no spaces.
std::string centred(std::string_view text, int width) {
  const int left = std::max(0, (width - static_cast<int>(text.size())) / 2);
  return std::string(static_cast<std::size_t>(left), ' ') + std::string(text);
}

// The text cut into lines of at most width: at the last space that fits where there is one (the
// space goes), else hard. An empty text is one empty line.
std::vector<std::string> wrap(std::string_view text, int width) {
  std::vector<std::string> lines;
  // A width of at least 1 keeps the loop moving: with 0, `remove_prefix(0)` would never shorten
  // the text.
  const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
  while (text.size() > w) {
    // `rfind` looks at positions up to and including w, so a space just past the last letter that
    // fits still counts. "AB CD EF" at width 5 cuts at the space at 5, giving "AB CD" and then
    // "EF".
    std::size_t cut = text.rfind(' ', w);
    // A space only at position 0 would make an empty line, so the text is cut hard at w instead.
    if (cut == std::string_view::npos || cut == 0) {
      lines.emplace_back(text.substr(0, w));
      text.remove_prefix(w);
    } else {
      lines.emplace_back(text.substr(0, cut));
      text.remove_prefix(cut + 1);
    }
  }
  // The `lines.empty()` test is what makes an empty text one empty line rather than none.
  if (!text.empty() || lines.empty()) lines.emplace_back(text);
  return lines;
}

std::vector<Line> wrapped(std::string_view text, int width, Style style) {
  std::vector<Line> lines;
  for (std::string& s : wrap(text, width)) lines.push_back({std::move(s), style});
  return lines;
}

// Whole dollars with thousands separators, rounded as the money template rounds.
std::string wholeDollars(double value) {
  std::string s = kit::formatNumber("#,#", value);  // the template's rounding and separators
  // Leading spaces and '%' signs from the formatter are dropped, so callers get only digits, sign
  // and separators and do their own padding.
  s.erase(0, s.find_first_not_of(" %"));
  return s;
}

// Counts use the same separators as money, so 1000 accounts read "1,000 ACCOUNTS".
std::string count(long n) { return wholeDollars(static_cast<double>(n)); }

std::string plural(long n, std::string_view one, std::string_view many) {
  return count(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

// One column goes to "$", so the amount gets width-1 columns. For example, 1234.5 at width 10
// gives room 9, body "1,235", and the result "$    1,235".
std::string money(double value, int width) {
  // The "$" stands at the left of the column and the amount at its right, as the money template
  // lays them out on the screens.
  const int room = std::max(width - 1, 0);
  std::string body;
  if (std::isfinite(value)) body = wholeDollars(value);
  // Infinite and NaN values skip the whole-dollar form and end up as a bare "%".
  if (!std::isfinite(value) || static_cast<int>(body.size()) > room) {
    // Too large to show in whole dollars here: "%" and the value with an exponent, as many digits
    // as fit.
    char text[64] = "%";
    if (std::isfinite(value)) {
      // Tries fewer digits until the text fits. For 12345678 at width 10 (room 9), "12,345,678" is
      // too long. "%1.234568E+07" has 13 characters, and two digits give "%1.23E+07", which is 9
      // and fits. If even 0 digits is too long, `pad` cuts the last try.
      for (int digits = 6; digits >= 0; --digits) {
        std::snprintf(text, sizeof text, "%%%.*E", digits, value);
        if (static_cast<int>(std::string_view(text).size()) <= room) break;
      }
    }
    body = text;
  }
  return "$" + pad(body, room, true);
}

// Each cell is wrapped to its column, and the row is as tall as its tallest cell, with blanks
// under the shorter ones. A missing cell counts as empty. On paper the heading "CONTRACT DATE" in
// 8 columns becomes "CONTRACT" over "DATE", so the account headings take two lines.
std::vector<std::string> tableRow(const Column* columns, int count,
                                  const std::vector<std::string>& cells, int indent) {
  std::vector<std::vector<std::string>> parts;
  std::size_t height = 1;
  for (int i = 0; i < count; ++i) {
    const std::string_view cell =
        i < static_cast<int>(cells.size()) ? std::string_view(cells[i]) : "";
    parts.push_back(wrap(cell, columns[i].width));
    height = std::max(height, parts.back().size());
  }
  std::vector<std::string> lines;
  for (std::size_t r = 0; r < height; ++r) {
    std::string line(static_cast<std::size_t>(indent), ' ');
    for (int i = 0; i < count; ++i) {
      if (i > 0) line += ' ';
      const std::string_view part = r < parts[i].size() ? std::string_view(parts[i][r]) : "";
      line += pad(part, columns[i].width, columns[i].right);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// A line above 0 names the damaged line. A line of 0 means the file failed as a whole, as in
// "MISC.DAT CANNOT BE READ: IT IS NOT A REGULAR FILE (ERROR 75)." The error code is always
// appended.
std::string damageText(std::string_view file, int line, int code, std::string_view found) {
  std::string reason;
  switch (code) {
    case con::err::InputPastEnd:
      reason = "A RECORD IS CUT SHORT";
      break;
    case con::err::TypeMismatch:
      reason = "AN ITEM IS NOT WHAT BELONGS THERE (A NUMBER THAT IS NOT A NUMBER)";
      break;
    case con::err::LineBufferOverflow:
      reason = "AN ITEM IS LONGER THAN ANY RECORD HOLDS";
      break;
    case con::err::Overflow:
      reason = "A COUNT IS BEYOND 32767";
      break;
    case con::err::PermissionDenied:
      reason = "PERMISSION DENIED";
      break;
    case con::err::PathFileAccess:
      reason = "IT IS NOT A REGULAR FILE";
      break;
    case con::err::DeviceIO:
      reason = "DEVICE I/O ERROR";
      break;
    case con::err::FileNotFound:
      reason = "IT WENT AWAY WHILE IT WAS READ";
      break;
    default:
      reason = "IT CANNOT BE READ";
      break;
  }
  // When the reader gave its own reason, that reason replaces the stock text for the code.
  if (!found.empty()) {
    // What the reader found, in the statement's capitals; its quoted bytes are already harmless.
    reason = con::upperCase(found);
  }
  std::string text(file);
  text += line > 0 ? " IS DAMAGED AT LINE " + std::to_string(line) + ": " : " CANNOT BE READ: ";
  return text + reason + " (ERROR " + std::to_string(code) + ").";
}

// --- reading a data file
// ----------------------------------------------------------------------------

namespace {

// One file number for every data file, so only one `DataFile` may be alive at a time. The
// `Builder` keeps each one local to its section method.
constexpr int kFile = forms::kDataFileNumber;

// A data file read record by record, its line counted. A console error while it is read becomes
// the damage notice: the records before it stand, nothing from that line on is read.
class DataFile {
 public:
  enum class State { Missing, Open, Damaged };

  // Any nonzero answer from `kit::fileExists` counts as missing, and nothing is opened.
  explicit DataFile(std::string_view name) : name_(name) {
    if (kit::fileExists(name) != 0) {
      state_ = State::Missing;
      return;
    }
    attempt([&] { con::openForInput(kFile, name_); });
    opened_ = state_ == State::Open;
  }
  // Closes the shared file number even for a missing file, and swallows the error that closing may
  // raise.
  ~DataFile() {
    try {
      con::closeFile(kFile);
    } catch (const ConsoleError&) {
      // Closing a file that was only read loses nothing.
    }
  }
  // Copying is disabled so that only one destructor closes the shared file number.
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  State state() const { return state_; }
  const std::string& damage() const { return damage_; }

  // The file ends where a record must still come.
  void cutShort() {
    if (state_ != State::Open) return;
    state_ = State::Damaged;
    damage_ = damageText(name_, con::readPlace(kFile).line, con::err::InputPastEnd);
  }

  // Reads the next record with read(); false at the end of the file or once it is damaged.
  template <class Read>
  bool next(Read read) {
    // Once damaged or missing, `next` never reads again, so later records from a bad file are
    // neither shown nor counted.
    if (state_ != State::Open) return false;
    bool more = false;
    attempt([&] {
      more = !kit::atEndOfRecords(kFile);
      if (more) read();
    });
    // An error inside read() returns false, so the caller's loop stops with the record it was
    // reading left out.
    return state_ == State::Open && more;
  }

 private:
  template <class Step>
  void attempt(Step step) {
    try {
      step();
    } catch (const ConsoleError& e) {
      // The reader's damage is collected after every error, so the notice for this file uses this
      // error's place and reason.
      state_ = State::Damaged;
      // The reader's own account of what is wrong where, when the error is a damaged record.
      (void)kit::takeDamage();  // the same damage, kept by the record reader too
      const std::optional<con::Damaged> found = con::takeDamaged();
      damage_ = found ? damageText(name_, found->line, e.code, found->reason)
                      : damageText(name_, opened_ ? con::readPlace(kFile).line : 0, e.code);
    }
  }

  std::string name_;
  State state_ = State::Open;
  std::string damage_;
  bool opened_ = false;  // a failure while the file is opened is the file's, not a line's
};

// `std::get` throws `std::bad_variant_access` when the field holds the other kind of value.
std::string text(const forms::Value& v) { return std::get<std::string>(v); }
double amount(const forms::Value& v) { return std::get<double>(v); }

// What a schedule gives the summary.
struct Subtotal {
  double total = 0;
  // A section starts as Missing and takes the file's state again after reading, so the summary can
  // mark it "NONE RECORDED" or "INCOMPLETE".
  DataFile::State state = DataFile::State::Missing;
  std::string file;
};

// --- the sections
// -----------------------------------------------------------------------------------

class Builder {
 public:
  Builder(const Layout& layout, Sink& sink) : l_(layout), sink_(sink) {}

  void header(std::string_view date) {
    std::vector<Line> lines;
    // Only a titled layout (the paper) gets the centred title and date. The screen starts with the
    // explanatory paragraph.
    if (l_.titled) {
      lines = {{centred("PERSONAL FINANCIAL STATEMENT", l_.width), Style::Title},
               {centred(date, l_.width), Style::Title},
               {"", Style::Body}};
    }
    for (Line& line :
         wrapped("THE ITEMS KEPT IN THIS FOLDER BY THE RECORD PROGRAMS. AMOUNTS ARE SHOWN IN WHOLE "
                 "DOLLARS; EVERY TOTAL IS ADDED FROM THE AMOUNTS WITH THEIR CENTS, SO A COLUMN OF "
                 "ROUNDED AMOUNTS MAY DIFFER FROM ITS TOTAL BY ROUNDING.",
                 l_.width, Style::Body)) {
      lines.push_back(std::move(line));
    }
    sink_.block(lines);
  }

  Subtotal property() {
    const std::string_view file = chattels::kDataFile;
    title("SCHEDULE OF MISCELLANEOUS PERSONAL PROPERTY", file, {});
    DataFile data(file);
    Subtotal sub{0, data.state(), std::string(file)};
    if (data.state() == DataFile::State::Missing) return missing(sub);
    forms::Values categories;
    forms::Values items;
    // The first record holds the category amounts, and the second holds the item pairs.
    data.next([&] { categories = chattels::readCategoryLine(); });
    if (!categories.empty()) {
      for (std::size_t i = 0; i < categories.size(); ++i) {
        amountLine(chattels::kCategoryFields[i].label, amount(categories[i]));
      }
      // `next` is false both at the end of the file and on damage. `cutShort` only acts in the
      // first case, where the items line is missing.
      if (!data.next([&] { items = chattels::readItemsLine(); })) data.cutShort();
    }
    if (!items.empty()) {
      // The heading goes with the first item, never alone at the foot of a page.
      std::vector<Line> block{{"", Style::Body}, {"OTHER PERSONAL PROPERTY", Style::Heading}};
      // Items sit in pairs: text at 2i, amount at 2i+1. The block is cleared after the first item,
      // so each later item is a block of its own.
      for (std::size_t i = 0; i < chattels::kItemCount; ++i) {
        for (Line& line : amountLines(std::to_string(i + 1) + ". " + text(items[2 * i]),
                                      amount(items[2 * i + 1]))) {
          block.push_back(std::move(line));
        }
        sink_.block(block);
        block.clear();
      }
    }
    // A file that opened but gave no categories line is empty. A damaged first line is reported by
    // `notice` instead.
    if (data.state() == DataFile::State::Open && categories.empty()) {
      sink_.block({{"NOTHING IS RECORDED: " + sub.file + " IS EMPTY.", Style::Notice}});
    }
    // The grand total as chattels computes it; of the categories alone when the items are damaged.
    const double categorySum = categories.empty() ? 0 : chattels::categorySum(categories);
    // If the items line failed, items is still empty, so the total is the categories alone. In the
    // fixture folder, 3,851.49 of categories and 370.51 of items give 4,222.
    sub.total = items.empty() ? categorySum : chattels::grandTotal(categorySum, items);
    sub.state = data.state();
    notice(data);
    total(data.state() == DataFile::State::Damaged ? "TOTAL OF THE AMOUNTS ABOVE"
                                                   : "TOTAL MISCELLANEOUS PERSONAL PROPERTY",
          sub.total);
    return sub;
  }

  Subtotal receivables() {
    const std::string_view file = receivables::kProgramTexts.dataFile;
    title("SCHEDULE OF ACCOUNTS, LOANS AND NOTES RECEIVABLE", file, headings(l_.receivable, 6));
    DataFile data(file);
    Subtotal sub{0, data.state(), std::string(file)};
    if (data.state() == DataFile::State::Missing) return missing(sub);
    long records = 0;
    forms::Values r;
    while (data.next([&] { r = forms::readRecordLine(kFile, receivables::kForm); })) {
      // The account value as the receivables program shows it: remaining payments times payment.
      forms::recompute(receivables::kForm, r);
      const double value = amount(r[receivables::kValue]);
      sub.total += value;
      ++records;
      sink_.block(
          lines(tableRow(l_.receivable, 6,
                         {text(r[2]), text(r[receivables::kHolder]), text(r[1]),
                          std::to_string(static_cast<int>(amount(r[receivables::kRemaining]))),
                          money(amount(r[receivables::kPayment]), l_.receivable[4].width),
                          money(value, l_.receivable[5].width)}),
                Style::Body));
    }
    sub.state = data.state();
    finish(data, sub, records, "ACCOUNT", "ACCOUNTS", "TOTAL OF ACCOUNT VALUES, ");
    return sub;
  }

  Subtotal notes(std::string_view heading, std::string_view file) {
    title(heading, file, noteHeadings());
    DataFile data(file);
    Subtotal sub{0, data.state(), std::string(file)};
    if (data.state() == DataFile::State::Missing) return missing(sub);
    long records = 0;
    forms::Values r;
    while (data.next([&] { r = forms::readRecordLine(kFile, notes::kNoteForm); })) {
      // The current balance is field 10. Fields 0, 5, 6, 7 and 9 are texts in heading order, and
      // the loan amount in field 8 is shown but not added.
      const double balance = amount(r[10]);
      sub.total += balance;
      ++records;
      const std::vector<std::string> cells{text(r[0]),
                                           text(r[5]),
                                           text(r[6]),
                                           text(r[7]),
                                           text(r[9]),
                                           money(amount(r[8]), l_.note[5].width),
                                           money(balance, l_.note[6].width)};
      sink_.block(lines(noteRows(cells), Style::Body));
    }
    sub.state = data.state();
    finish(data, sub, records, "NOTE", "NOTES", "TOTAL OF CURRENT BALANCES, ");
    return sub;
  }

  void summary(const Subtotal& property, const Subtotal& receivable, const Subtotal& banks,
               const Subtotal& others) {
    title("SUMMARY", "", {});
    // Missing and damaged schedules still add their total (0, or what was read before the damage).
    // In the fixture this gives 1,005,722.00 − 17,499.99 = 988,222.01, shown as 988,222.
    const double assets = property.total + receivable.total;
    const double liabilities = banks.total + others.total;
    summaryLine("MISCELLANEOUS PERSONAL PROPERTY", property);
    summaryLine("ACCOUNTS, LOANS AND NOTES RECEIVABLE", receivable);
    total("TOTAL RECORDED ASSETS", assets);
    blank();
    summaryLine("NOTES PAYABLE TO BANKS", banks);
    summaryLine("NOTES PAYABLE TO OTHERS", others);
    total("TOTAL RECORDED LIABILITIES", liabilities);
    blank();
    total("NET OF THE ITEMS RECORDED HERE (ASSETS LESS LIABILITIES)", assets - liabilities);
    std::vector<Line> note = wrapped(
        "THIS IS THE NET OF THE ITEMS THESE FOUR FILES KEEP, NOT A WHOLE NET WORTH: WHAT THEY DO "
        "NOT "
        "KEEP (CASH, HOMES, SECURITIES, OTHER DEBTS) IS NOT IN IT.",
        l_.width, Style::Body);
    std::string damaged;
    // Damaged files are listed in the order the schedules appear, separated by commas.
    for (const Subtotal* s : {&property, &receivable, &banks, &others}) {
      if (s->state == DataFile::State::Damaged) damaged += (damaged.empty() ? "" : ", ") + s->file;
    }
    if (!damaged.empty()) {
      for (Line& line : wrapped("THE TOTALS ARE INCOMPLETE: " + damaged +
                                    " COULD NOT BE READ TO THE END (SEE ITS SCHEDULE).",
                                l_.width, Style::Notice)) {
        note.push_back(std::move(line));
      }
    }
    sink_.block(note);
  }

 private:
  static std::vector<Line> lines(const std::vector<std::string>& texts, Style style) {
    std::vector<Line> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) out.push_back({t, style});
    return out;
  }

  // Headings go through `tableRow` like the cells, so they wrap within their columns and line up
  // over them.
  std::vector<Line> headings(const Column* columns, int count, int indent = 0) const {
    std::vector<std::string> titles;
    titles.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) titles.emplace_back(columns[i].heading);
    return lines(tableRow(columns, count, titles, indent), Style::Heading);
  }

  // The first `noteFirstRow` cells make one table row, and the rest make a second one indented by
  // `noteIndent`. With 7, as on paper, everything stays on one row.
  std::vector<std::string> noteRows(const std::vector<std::string>& cells) const {
    const int first = l_.noteFirstRow;
    std::vector<std::string> rows =
        tableRow(l_.note, first, {cells.begin(), cells.begin() + first});
    if (first < 7) {
      for (std::string& s : tableRow(l_.note + first, 7 - first,
                                     {cells.begin() + first, cells.end()}, l_.noteIndent)) {
        rows.push_back(std::move(s));
      }
    }
    return rows;
  }

  std::vector<Line> noteHeadings() const {
    std::vector<Line> h = headings(l_.note, l_.noteFirstRow);
    if (l_.noteFirstRow < 7) {
      for (Line& line : headings(l_.note + l_.noteFirstRow, 7 - l_.noteFirstRow, l_.noteIndent)) {
        h.push_back(std::move(line));
      }
    }
    return h;
  }

  // A schedule's title (with its file at the right), its column headings and the rule under them.
  void title(std::string_view name, std::string_view file, std::vector<Line> columnHeadings) {
    // The title line starts with an empty line, which separates the schedule from what comes
    // before it.
    std::vector<Line> heading{{"", Style::Body}};
    std::string line(name);
    if (!file.empty()) {
      // The file name is pushed to the right edge. Where the name leaves no room, one space
      // separates them and the line wraps. In 80 columns, the 43-letter property title and
      // "MISC.DAT" leave 29 spaces.
      const int room = l_.width - static_cast<int>(line.size()) - static_cast<int>(file.size());
      line += room >= 1 ? std::string(static_cast<std::size_t>(room), ' ') + std::string(file)
                        : " " + std::string(file);
    }
    for (Line& l : wrapped(line, l_.width, Style::Title)) heading.push_back(std::move(l));
    for (Line& l : columnHeadings) heading.push_back(std::move(l));
    heading.push_back({std::string(static_cast<std::size_t>(l_.width), '-'), Style::Heading});
    // The heading goes to the sink as a section rather than a block, so a sink can tell a
    // schedule's heading from its rows.
    sink_.section(heading);
  }

  void blank() { sink_.block({{"", Style::Body}}); }

  std::vector<Line> amountLines(std::string_view label, double value) const {
    return lines(tableRow(l_.property, 2, {std::string(label), money(value, l_.property[1].width)}),
                 Style::Body);
  }
  void amountLine(std::string_view label, double value) { sink_.block(amountLines(label, value)); }

  void total(const std::string& label, double value) {
    const Column& a = l_.property[1];
    // The dashes cover only the amount column. On paper that is 66 spaces and 14 dashes.
    std::vector<Line> out{{std::string(static_cast<std::size_t>(l_.width - a.width), ' ') +
                               std::string(static_cast<std::size_t>(a.width), '-'),
                           Style::Total}};
    for (std::string& s : tableRow(l_.property, 2, {label, money(value, a.width)})) {
      out.push_back({std::move(s), Style::Total});
    }
    sink_.block(out);
  }

  void summaryLine(const std::string& label, const Subtotal& s) {
    std::string text = label;
    if (s.state == DataFile::State::Missing) text += " (NONE RECORDED)";
    if (s.state == DataFile::State::Damaged) text += " (INCOMPLETE)";
    amountLine(text, s.total);
  }

  // Returns the subtotal untouched: state Missing and total 0.
  Subtotal& missing(Subtotal& sub) {
    sink_.block(wrapped("NOTHING IS RECORDED: THERE IS NO " + sub.file + " IN THIS FOLDER.",
                        l_.width, Style::Notice));
    return sub;
  }

  // Appends the fixed second sentence to the file's damage text. Nothing is written unless the
  // file is damaged.
  void notice(const DataFile& data) {
    if (data.state() != DataFile::State::Damaged) return;
    std::vector<Line> out = wrapped(data.damage(), l_.width, Style::Notice);
    for (Line& line :
         wrapped("NOTHING FROM THAT LINE ON IS SHOWN OR COUNTED.", l_.width, Style::Notice)) {
      out.push_back(std::move(line));
    }
    sink_.block(out);
  }

  void finish(const DataFile& data, const Subtotal& sub, long records, std::string_view one,
              std::string_view many, const std::string& label) {
    // This case covers an open file that ended before any record, such as one holding only empty
    // lines. A damaged file with no records gets its damage notice instead.
    if (records == 0 && data.state() == DataFile::State::Open) {
      sink_.block({{"NOTHING IS RECORDED: " + sub.file + " HOLDS NO RECORD.", Style::Notice}});
    }
    notice(data);
    total(label + plural(records, one, many), sub.total);
  }

  const Layout& l_;
  Sink& sink_;
};

}  // namespace

void build(const Layout& layout, std::string_view date, Sink& sink) {
  Builder b(layout, sink);
  b.header(date);
  // The sections run in this fixed order, and each one runs even when an earlier file is missing
  // or damaged. The summary runs last because it needs all four subtotals.
  const Subtotal property = b.property();
  const Subtotal receivable = b.receivables();
  const Subtotal banks =
      b.notes("SCHEDULE OF NOTES PAYABLE TO BANKS", notes::kLendersTexts.dataFile);
  const Subtotal others =
      b.notes("SCHEDULE OF NOTES PAYABLE TO OTHERS", notes::kCreditorsTexts.dataFile);
  b.summary(property, receivable, banks, others);
}

}  // namespace statement
