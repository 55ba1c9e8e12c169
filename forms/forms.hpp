// The form entry conventions every record program follows: field tables, the field reader with its
// field kinds, the amount reader, computed fields, correction mode with its blinking marker, prompt
// bars and the key wait, the note box, the title bar, the limit box and the character filter.
//
// A form is described by fixed data: a constexpr array of Field rows (one per field, in typing
// order) wrapped in a Form together with the program's amount reader. The record on the form is a
// Values vector with one Value per field row, in the same order. The table also says how each value
// is stored in the data file (storedAs, record_file.hpp), so one pair of routines writes and reads
// the record of any form.
//
//   constexpr forms::Field kFields[] = {
//       {"NAME OF CREDITOR:", 10, 12, 30, "________", forms::Kind::Text, 11},
//       {"AMOUNT OF LOAN:  $", 18, 43, 61, "", forms::Kind::Amount, 42},
//   };
//   constexpr forms::Form kForm{kFields, forms::AmountReader::Item};
//   forms::drawLabels(kForm);
//   forms::Values record = forms::readRecord(kForm);
//   forms::correct(kForm, record);
//
// A form with a field kind of its own (a choice between two answers, a count with its own print
// template) gives that row Kind::Custom and a pointer to a CustomKind holding its reader, how it is
// stored and, for reviews, how a stored value is shown. Its reader sees the whole record.
//
// A computed field (Kind::Computed, with a CustomKind whose compute gives the value from the other
// values of the record) is never typed: readRecord computes and shows it when its row comes,
// correction mode passes it over and computes and shows every computed field again at the end of
// each pass, and a review recomputes it for each record read (recompute). It is stored like any
// other field.
//
//   double accountValue(const forms::Values& r) { return std::get<double>(r[9]) *
//   std::get<double>(r[8]); } constexpr forms::CustomKind kAccountValue{.compute = accountValue,
//   .stored = forms::Stored::Double};
//   {"ACCOUNT VALUE:   $", 20, 43, 61, "", forms::Kind::Computed, 42, &kAccountValue},
//
// A row with row 0 is stored but not on the screen: never drawn, typed or passed by correction mode
// (a computed total the screen never shows, say).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/layout.hpp"

namespace forms {

// A field's value: the text as typed (after the kind's finishing step), or a number for an amount.
// Kinds of a form's own may hold either; a 16-bit count fits a double exactly.
using Value = std::variant<std::string, double>;
using Values = std::vector<Value>;

enum class Kind {
  Text,       // blank the template's width after reading, then show the value
  Upper,      // upper-case the value and show it over the template
  TypedOver,  // the typed text stays over the template
  Date,       // the two dashes are drawn again in red over the typed text
  Amount,     // no template; cleaned to digits and points, shown with the money template
  Custom,     // read and shown by the row's CustomKind
  Computed,  // never typed: the row's CustomKind computes it from the record; shown as its value is
};

// How a field's value is kept in a record line: a quoted text, a double or a 16-bit signed integer
// (held in the record as a double, which holds every such integer exactly).
enum class Stored { Text, Double, Integer };

// Whether a field is typed for the first time or edited again in correction mode.
enum class Pass { First, Correction };

// How a program reads the text of an amount field: the whole line as typed, or as one item with
// its outer spaces removed.
enum class AmountReader { Line, Item };

struct Form;
struct Field;

struct CustomKind {
  // Writes what the kind writes before reading, reads, finishes and returns the value. record is
  // the record on the form as it stands (fields not yet typed hold their empty value, see
  // emptyRecord).
  Value (*read)(const Form& form, const Field& field, Pass pass, const Values& record) = nullptr;
  // Shows a stored value in a review; the value may be replaced by the form it is shown in (as an
  // upper-case field's is). Null: the value is shown like a Text field's.
  void (*show)(const Field& field, Value& value) = nullptr;
  // Free for the kind's own use, such as a count's print template.
  std::string_view printTemplate = {};
  // For Kind::Computed: the value from the other values of the record.
  Value (*compute)(const Values& record) = nullptr;
  // How the kind's values are kept in the data file.
  Stored stored = Stored::Text;
};

struct Field {
  std::string_view label;  // written in 4 on 0 at row, labelColumn
  int row = 0;
  int labelColumn = 0;
  int valueColumn = 0;     // where the template is written and typing starts
  std::string_view templ;  // underscores, "__-__-__" for a date, "" for an amount
  Kind kind = Kind::Text;
  int markerColumn = 0;  // the correction marker's column, as a rule labelColumn - 1
  // For Kind::Custom (without one the row acts as a Text field) and Kind::Computed (required).
  const CustomKind* custom = nullptr;
};

struct Form {
  std::span<const Field> fields;
  AmountReader amountReader = AmountReader::Line;
  // The order of the fields in the record line, as indexes into fields; empty: table order. Every
  // row appears exactly once.
  std::span<const std::size_t> fileOrder = {};
};

// How a field is stored: Amount -> Double; Custom and Computed -> their CustomKind's stored (a
// Custom row without one: Text); every other kind -> Text.
constexpr Stored storedAs(const Field& field) {
  switch (field.kind) {
    case Kind::Amount:
      return Stored::Double;
    case Kind::Custom:
    case Kind::Computed:
      return field.custom ? field.custom->stored : Stored::Text;
    default:
      return Stored::Text;
  }
}

// Whether the form has a computed field.
constexpr bool hasComputed(const Form& form) {
  for (const Field& f : form.fields) {
    if (f.kind == Kind::Computed) return true;
  }
  return false;
}

// Whether a row is on the screen (row != 0).
constexpr bool onScreen(const Field& field) { return field.row != 0; }

// A record with every text empty and every number 0, by the stored types of the table.
Values emptyRecord(const Form& form);

// Computes every computed field of the record from the others, in table order.
void recompute(const Form& form, Values& values);
// Computes and shows every computed field that is on the screen.
void recomputeAndShow(const Form& form, Values& values);

// --- screen writes
// --------------------------------------------------------------------------------

// One write as every form makes it: place, both colours, text (the kit's, named here for forms).

// The labels of every field row, in 4 on 0.
void drawLabels(const Form& form);

// --- the field reader
// -----------------------------------------------------------------------------

// Reads one field: template, line, finishing step of its kind. In correction mode an amount field
// first blanks its typing place. record is handed to a custom kind's reader (see CustomKind).
Value readField(const Form& form, const Field& field, Pass pass, const Values& record = {});

// Reads every field of the form in table order, as the first typing of a record, starting from
// emptyRecord: computed fields are computed and shown when their row comes, rows not on the screen
// keep their empty value (or are computed).
Values readRecord(const Form& form);

// Shows a stored record in a review: each value on the screen blanked over its template's width and
// written again, dates with their red dashes, amounts and computed doubles with the money template
// one column left of the value column. Upper-case fields' values are replaced by their upper-case
// form. Computed values are shown as they stand (recompute first).
void showRecord(const Form& form, Values& values);
void showValue(const Field& field, Value& value);

// --- amounts and the character filter -----------------------------------------------------------

// The characters of text that occur anywhere in allowed, in text's order, repeats kept.
std::string filterChars(std::string_view text, std::string_view allowed);

// The decimal number that a text of digits and points begins with: digits, one point, digits;
// a second point ends it. Empty, or no digit before a second point, gives 0.
double leadingNumber(std::string_view digitsAndPoints);

// The amount a typed text stands for: every character but digits and points dropped, then the
// leading number. Never negative.
double amountOf(std::string_view typed);

// The money template's text at valueColumn - 1 (the label's "$") in 7 on 0.
void showAmount(const Field& field, double amount);

// ASCII letters to upper case; other code page 437 bytes unchanged.

// --- bars, keys and boxes -----------------------------------------------------------------------

// A prompt bar: the literal in 0 on 7, then each of its "=" again in 4 on 7.
void drawPromptBar(std::string_view literal, int row = kit::layout::kMessageRow,
                   int column = kit::layout::kWorkLeft);

// Waits for the next key (the minute clock keeps running) and gives it with a single letter
// upper-cased; an extended key (two bytes) comes back unchanged and matches no letter.
std::string waitKeyUpper();

// Correction mode: its bar and the prompt tone, then every typed field on the screen once with the
// blinking marker; only Enter edits a field, any other key passes it. Computed fields are passed
// over, then computed and shown again at the end of the pass, whether or not a field changed. The
// form draws its own bar afterwards.
inline constexpr std::string_view kCorrectionBar =
    "  SPACE BAR = NEXT FIELD               ENTER KEY = EDIT FIELD  ";
void correct(const Form& form, Values& values);

// A prompt bar that waits for a key: C runs correction mode over the form and brings the bar back
// (the after-change bar when there is one); a leaving key ends the wait; any other key sounds the
// wrong-key tune and waits on. With no leaving keys named, every key but C ends the wait.
struct PromptWait {
  std::string_view bar;
  std::string_view afterChangeBar = {};  // empty: the same bar after a correction pass
  bool tone = false;                     // the prompt tone each time the bar is drawn
  std::vector<std::string_view> leaving = {};
};
struct PromptAnswer {
  std::string key;         // the key that ended the wait, upper-cased
  bool corrected = false;  // a correction pass ran before it
};
PromptAnswer waitAtPrompt(const PromptWait& wait, const Form& form, Values& values);

// The note shown on row 22 while a record's fields are first typed.
void drawNoteBox();

struct TitleBar {
  std::string_view stars;  // the asterisk line, in 15 on 0
  int starsColumn = 0;
  std::string_view title;  // in 4 on 0
  int titleColumn = 0;
};
void drawTitleBar(const TitleBar& bar, int row = kit::layout::kTitleRow);

// The box after the last record an entry form takes in one use: clears the work area, draws the
// box with the form's first line (19 characters), sounds the wrong-key tune and waits for any key.
void showLimitBox(std::string_view firstLine);

}  // namespace forms
