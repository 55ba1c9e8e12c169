/*
 * Draws the record forms on the console and reads them: readRecord walks a Form's fields in order,
 * reading typed ones through readField and filling computed ones from the values gathered so far.
 * waitAtPrompt then waits at a prompt bar and runs correct for each C, which re-reads chosen
 * fields and recomputes. Amounts are typed as text and turned into numbers by amountOf without
 * depending on the locale. The other helpers draw fixed screen pieces: labels, note box, title bar
 * and limit box.
 */
#include "forms/forms.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "kit/console/colors.hpp"
#include "kit/console/console.hpp"
#include "kit/draw.hpp"
#include "kit/layout.hpp"
#include "kit/recordline.hpp"
#include "kit/tones.hpp"

namespace forms {

namespace {

using namespace con::color;
using kit::layout::kMessageRow;
using kit::layout::kWorkLeft;

constexpr int kLabelFg = Red;
constexpr int kValueFg = White;
constexpr int kFieldBg = Black;
constexpr std::string_view kAmountChars = "0123456789.";
// Width blanked before an amount is retyped in correction, so a shorter new figure leaves no
// digits of the old one.
constexpr int kAmountBlank = 9;

// n blanks (a screen row at most), without building a string for each field shown.
std::string_view spaces(std::size_t n) {
  static const std::string kRow(80, ' ');
  return std::string_view(kRow).substr(0, n);
}

std::string readTyped(const Field& field, bool asItem) {
  con::locate(field.row, field.valueColumn);
  con::setColor(kValueFg, kFieldBg);
  return asItem ? con::readItem("") : con::readLine("");
}

double readAmount(const Form& form, const Field& field, Pass pass) {
  // Only a correction pass clears the shown figure before reading.
  if (pass == Pass::Correction)
    con::put(field.row, field.valueColumn, kValueFg, kFieldBg, spaces(kAmountBlank));
  double amount = amountOf(readTyped(field, form.amountReader == AmountReader::Item));
  showAmount(field, amount);
  return amount;
}

void drawDateDashes(const Field& field) {
  // The dashes go two and five columns past the value start and are drawn after the typing, so
  // they stand over whatever was typed there.
  con::put(field.row, field.valueColumn + 2, kLabelFg, kFieldBg, "-");
  con::put(field.row, field.valueColumn + 5, kLabelFg, kFieldBg, "-");
}

void showText(const Field& field, const std::string& text) {
  // Blanks the template's width first, so a shorter text leaves none of the template or an earlier
  // value visible.
  con::put(field.row, field.valueColumn, kValueFg, kFieldBg, spaces(field.templ.size()));
  con::put(field.row, field.valueColumn, kValueFg, kFieldBg, text);
}

}  // namespace

// One slot per field, empty text or 0.0 by how the field is stored, so record indices match field
// indices.
Values emptyRecord(const Form& form) {
  Values values;
  values.reserve(form.fields.size());
  for (const Field& f : form.fields) {
    if (storedAs(f) == Stored::Text) {
      values.emplace_back(std::string());
    } else {
      values.emplace_back(0.0);
    }
  }
  return values;
}

void recompute(const Form& form, Values& values) {
  // Computed fields are filled in field order, so each compute sees earlier computed values
  // already updated but later ones stale.
  for (std::size_t i = 0; i < form.fields.size() && i < values.size(); ++i) {
    const Field& f = form.fields[i];
    if (f.kind == Kind::Computed && f.custom && f.custom->compute)
      values[i] = f.custom->compute(values);
  }
}

void recomputeAndShow(const Form& form, Values& values) {
  recompute(form, values);
  for (std::size_t i = 0; i < form.fields.size() && i < values.size(); ++i) {
    const Field& f = form.fields[i];
    if (f.kind == Kind::Computed && onScreen(f)) showValue(f, values[i]);
  }
}

void drawLabels(const Form& form) {
  for (const Field& f : form.fields) {
    if (onScreen(f)) con::put(f.row, f.labelColumn, kLabelFg, kFieldBg, f.label);
  }
}

Value readField(const Form& form, const Field& field, Pass pass, const Values& record) {
  switch (field.kind) {
    case Kind::Amount:
      return readAmount(form, field, pass);
    case Kind::Custom:
      if (field.custom && field.custom->read) return field.custom->read(form, field, pass, record);
      break;  // a custom row without its reader is read as a text field
    default:
      break;
  }
  // The template is drawn first and typing starts at its left; the kinds below decide what
  // replaces it afterwards.
  con::put(field.row, field.valueColumn, kValueFg, kFieldBg, field.templ);
  std::string text = readTyped(field, false);
  switch (field.kind) {
    case Kind::Text:
      showText(field, text);
      break;
    case Kind::Upper:
      text = con::upperCase(text);
      con::put(field.row, field.valueColumn, kValueFg, kFieldBg, text);
      break;
    case Kind::Date:
      drawDateDashes(field);
      break;
    case Kind::TypedOver:
      break;  // the typing stands over the template
    default:
      showText(field, text);
      break;
  }
  return text;
}

Values readRecord(const Form& form) {
  Values values = emptyRecord(form);
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    const Field& f = form.fields[i];
    if (f.kind == Kind::Computed) {
      // A compute here sees only fields above it; later ones still hold their empty values.
      // Off-screen typed fields are never read and stay empty.
      if (f.custom && f.custom->compute) values[i] = f.custom->compute(values);
      if (onScreen(f)) showValue(f, values[i]);
    } else if (onScreen(f)) {
      values[i] = readField(form, f, Pass::First, values);
    }
  }
  return values;
}

// Takes the value by reference: an Upper text is upper-cased in the record too, not only on
// screen.
void showValue(const Field& field, Value& value) {
  const bool ownKind = field.kind == Kind::Custom || field.kind == Kind::Computed;
  if (ownKind && field.custom && field.custom->show) return field.custom->show(field, value);
  if (const double* amount = std::get_if<double>(&value)) {
    showAmount(field, *amount);
    return;
  }
  std::string& text = std::get<std::string>(value);
  if (field.kind == Kind::Upper) text = con::upperCase(text);
  showText(field, text);
  if (field.kind == Kind::Date) drawDateDashes(field);
}

void showRecord(const Form& form, Values& values) {
  for (std::size_t i = 0; i < form.fields.size() && i < values.size(); ++i) {
    if (onScreen(form.fields[i])) showValue(form.fields[i], values[i]);
  }
}

std::string filterChars(std::string_view text, std::string_view allowed) {
  std::string out;
  for (char c : text) {
    if (allowed.find(c) != std::string_view::npos) out += c;
  }
  return out;
}

double leadingNumber(std::string_view text) {
  // digits [ "." digits ]; whatever follows (a second point) is not part of the number
  std::size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // Example: "12.5.3" stops at the second point, giving "012.5" and so 12.5.
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  }
  // from_chars is independent of the locale, which a terminal program may have set.
  std::string number = "0";
  number.append(text.substr(0, end));
  // A trailing point with no digits is dropped: "12." becomes "012." then "012", read as 12; an
  // empty text reads as "0".
  if (number.back() == '.') number.pop_back();
  double value = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc()) return 0;  // cannot happen for a run of digits; out of range stays 0
  return value;
}

// Example: "$1,250.75" keeps "1250.75" and gives 1250.75; letters among digits are dropped, not
// stopped at, so "1a2" gives 12.
double amountOf(std::string_view typed) { return leadingNumber(filterChars(typed, kAmountChars)); }

void showAmount(const Field& field, double amount) {
  con::put(field.row, field.valueColumn - 1, kValueFg, kFieldBg,
           kit::formatNumber(kit::kMoney, amount));
}

void drawPromptBar(std::string_view literal, int row, int column) {
  con::put(row, column, Black, White, literal);
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '=') con::put(row, column + static_cast<int>(i), Red, White, "=");
  }
}

std::string waitKeyUpper() {
  std::string k = con::waitKey();
  return con::upperKey(k);
}

PromptAnswer waitAtPrompt(const PromptWait& wait, const Form& form, Values& values) {
  bool corrected = false;
  for (;;) {
    // After at least one correction, the alternative bar is shown when the caller gave one.
    drawPromptBar(corrected && !wait.afterChangeBar.empty() ? wait.afterChangeBar : wait.bar);
    if (wait.tone) kit::promptTone();
    for (;;) {
      std::string k = waitKeyUpper();
      if (k == "C") break;
      // An empty leaving list accepts every key; otherwise a key outside it sounds the wrong-key
      // tune and the next key is awaited.
      if (wait.leaving.empty() ||
          std::find(wait.leaving.begin(), wait.leaving.end(), k) != wait.leaving.end())
        return {std::move(k), corrected};
      kit::wrongKeyTune();
    }
    // C is never returned: it always opens correction, after which the bar and tone come back.
    correct(form, values);
    corrected = true;
  }
}

void correct(const Form& form, Values& values) {
  // one wider than the bars: the correction bar is the only bar that blanks its row first
  con::put(kMessageRow, kWorkLeft, Black, White, spaces(63));
  drawPromptBar(kCorrectionBar);
  kit::promptTone();
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    const Field& f = form.fields[i];
    // Computed and off-screen fields get no marker and cannot be changed directly.
    if (f.kind == Kind::Computed || !onScreen(f)) continue;
    con::put(f.row, f.markerColumn, blinking(BrightWhite), kFieldBg, "*");
    // Enter at the marker re-reads the field; any other key moves on, leaving it as it was.
    if (con::waitKey() == con::key::Enter) {
      con::put(f.row, f.markerColumn, kValueFg, kFieldBg, " ");
      Value v = readField(form, f, Pass::Correction, values);
      if (i < values.size()) values[i] = std::move(v);
    }
    con::put(f.row, f.markerColumn, kValueFg, kFieldBg, " ");
  }
  recomputeAndShow(form, values);
}

void drawNoteBox() {
  con::put(kMessageRow, 18, blinking(Red), White, "*                                            *");
  con::put(kMessageRow, 20, Black, White, "AMOUNTS ARE TO BE ENTERED AS WHOLE DOLLARS");
}

void drawTitleBar(const TitleBar& bar, int row) {
  con::put(row, bar.starsColumn, BrightWhite, Black, bar.stars);
  con::put(row, bar.titleColumn, Red, Black, bar.title);
}

void showLimitBox(std::string_view firstLine) {
  kit::clearWorkArea();
  kit::drawBox(12, 31, 21, 8, Black, White, Black, Black, 1, 0, 0);
  con::put(13, 32, Red, White, firstLine);
  con::put(14, 32, Red, White, "  MAXIMUM REACHED  ");
  // Twenty-one characters from column 31, so the 19 middle ones line up under the 19-character
  // lines at column 32.
  std::string divider = "\xc3";
  divider.append(19, '\xc4');
  divider += '\xb4';
  con::put(15, 31, Black, White, divider);
  con::put(16, 32, Black, White, "   HIT SPACE BAR   ");
  con::put(17, 32, Black, White, "    TO CONTINUE    ");
  kit::wrongKeyTune();
  con::waitKey();
}

}  // namespace forms
