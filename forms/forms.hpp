// The form entry conventions every record program follows: field tables, the field reader with its
// field kinds, the amount reader, correction mode with its blinking marker, prompt bars and the key
// wait, the note box, the title bar, the limit box and the character filter.
//
// A form is described by fixed data: a constexpr array of Field rows (one per field, in typing
// order) wrapped in a Form together with the program's amount reader. The record on the form is a
// Values vector with one Value per field row, in the same order.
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
// template) gives that row Kind::Custom and a pointer to a CustomKind holding its reader and, for
// reviews, how a stored value is shown.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "draw.hpp"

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
};

// Whether a field is typed for the first time or edited again in correction mode.
enum class Pass { First, Correction };

// How a program reads the text of an amount field: the whole line as typed, or as one item with
// its outer spaces removed.
enum class AmountReader { Line, Item };

struct Form;
struct Field;

struct CustomKind {
  // Writes what the kind writes before reading, reads, finishes and returns the value.
  Value (*read)(const Form& form, const Field& field, Pass pass) = nullptr;
  // Shows a stored value in a review; the value may be replaced by the form it is shown in (as an
  // upper-case field's is). Null: the value is shown like a Text field's.
  void (*show)(const Field& field, Value& value) = nullptr;
  // Free for the kind's own use, such as a count's print template.
  std::string_view printTemplate = {};
};

struct Field {
  std::string_view label;  // written in 4 on 0 at row, labelColumn
  int row = 0;
  int labelColumn = 0;
  int valueColumn = 0;     // where the template is written and typing starts
  std::string_view templ;  // underscores, "__-__-__" for a date, "" for an amount
  Kind kind = Kind::Text;
  int markerColumn = 0;    // the correction marker's column, as a rule labelColumn - 1
  const CustomKind* custom = nullptr;  // for Kind::Custom; without one the row acts as a Text field
};

struct Form {
  std::span<const Field> fields;
  AmountReader amountReader = AmountReader::Line;
};

// --- screen writes --------------------------------------------------------------------------------

// One write as every form makes it: place, both colours, text (the kit's, named here for forms).
using kit::put;

// The labels of every field row, in 4 on 0.
void drawLabels(const Form& form);

// --- the field reader -----------------------------------------------------------------------------

// Reads one field: template, line, finishing step of its kind. In correction mode an amount field
// first blanks its typing place.
Value readField(const Form& form, const Field& field, Pass pass);

// Reads every field of the form in table order, as the first typing of a record.
Values readRecord(const Form& form);

// Shows a stored record in a review: each value blanked over its template's width and written
// again, dates with their red dashes, amounts with the money template one column left of the
// value column. Upper-case fields' values are replaced by their upper-case form.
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
std::string upperCase(std::string_view text);

// --- bars, keys and boxes -----------------------------------------------------------------------

// A prompt bar: the literal in 0 on 7, then each of its "=" again in 4 on 7.
void drawPromptBar(std::string_view literal, int row = 22, int column = 10);

// Waits for the next key (the minute clock keeps running) and gives it with a single letter
// upper-cased; an extended key (two bytes) comes back unchanged and matches no letter.
std::string waitKeyUpper();

// Correction mode: its bar and the prompt tone, then every field once with the blinking marker;
// only Enter edits a field, any other key passes it. The form draws its own bar afterwards.
inline constexpr std::string_view kCorrectionBar =
    "  SPACE BAR = NEXT FIELD               ENTER KEY = EDIT FIELD  ";
void correct(const Form& form, Values& values);

// The note shown on row 22 while a record's fields are first typed.
void drawNoteBox();

struct TitleBar {
  std::string_view stars;  // the asterisk line, in 15 on 0
  int starsColumn = 0;
  std::string_view title;  // in 4 on 0
  int titleColumn = 0;
};
void drawTitleBar(const TitleBar& bar, int row = 8);

// The box after the last record an entry form takes in one use: clears the work area, draws the
// box with the form's first line (19 characters), sounds the wrong-key tune and waits for any key.
void showLimitBox(std::string_view firstLine);

}  // namespace forms
