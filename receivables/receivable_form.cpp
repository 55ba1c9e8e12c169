#include "receivables/receivable_form.hpp"

#include <algorithm>
#include <string>

#include "kit/console/console.hpp"
#include "kit/recordline.hpp"
#include "kit/tones.hpp"

namespace receivables {

namespace {

using forms::Field;
using forms::Form;
using forms::Pass;
using forms::Value;
using forms::Values;

constexpr int kValueFg = 7;
constexpr int kFieldBg = 0;
constexpr std::size_t kHolderWidth = 10;  // as wide as "INDIVIDUAL"
constexpr std::size_t kCountWidth = 3;
// Largest signed 16-bit value; counts are stored as integers.
constexpr int kLargestCount = 32767;

std::string spaces(std::size_t n) { return std::string(n, ' '); }

std::string readTypedLine(const Field& field) {
  con::locate(field.row, field.valueColumn);
  con::setColor(kValueFg, kFieldBg);
  return con::readLine("");
}

// Answers are upper-cased, so "i" is accepted. On a refusal the ten cells are blanked, and the
// template is redrawn only on the first pass, so a correction pass shows blanks.
Value readHolder(const Form&, const Field& field, Pass pass, const Values&) {
  const std::string before = pass == Pass::First ? std::string(field.templ) : spaces(kHolderWidth);
  con::put(field.row, field.valueColumn, kValueFg, kFieldBg, before);
  for (;;) {
    const std::string answer = con::upperCase(readTypedLine(field));
    if (answer == "I" || answer == "C") {
      const std::string value(answer == "I" ? kIndividual : kCompany);
      con::put(field.row, field.valueColumn, kValueFg, kFieldBg, value);
      return value;
    }
    kit::wrongKeyTune();
    con::put(field.row, field.valueColumn, kValueFg, kFieldBg, spaces(kHolderWidth));
    if (pass == Pass::First)
      con::put(field.row, field.valueColumn, kValueFg, kFieldBg, field.templ);
  }
}

// Blanks all ten cells first, so "COMPANY" written over "INDIVIDUAL" leaves no tail.
void showHolder(const Field& field, Value& value) {
  con::put(field.row, field.valueColumn, kValueFg, kFieldBg, spaces(kHolderWidth));
  con::put(field.row, field.valueColumn, kValueFg, kFieldBg, std::get<std::string>(value));
}

// Writes over whatever is there without blanking, so typing longer than the template stays visible
// after it.
void showCountText(const Field& field, double count) {
  con::put(field.row, field.valueColumn, kValueFg, kFieldBg,
           kit::formatNumber(field.custom->printTemplate, count));
}

// A count too large for 16 bits is asked again rather than stored wrong or ending the program; the
// refused typing is blanked so the field starts clean.
Value readCount(const Form&, const Field& field, Pass pass, const Values&) {
  const std::string before = pass == Pass::First ? std::string(field.templ) : spaces(kCountWidth);
  for (;;) {
    con::put(field.row, field.valueColumn, kValueFg, kFieldBg, before);
    const std::string typed = readTypedLine(field);
    // Non-digits are dropped before parsing: "-3" gives 3, "1.5" gives 15, and "12 PER YR" gives
    // 12.
    const double count = forms::leadingNumber(forms::filterChars(typed, "0123456789"));
    if (count <= kLargestCount) {
      showCountText(field, count);
      return count;
    }
    kit::wrongKeyTune();
    // Blanks at least the whole typing: "32768 PER YR" clears twelve cells before the loop redraws
    // the starting text.
    con::put(field.row, field.valueColumn, kValueFg, kFieldBg,
             spaces(std::max(typed.size(), kCountWidth)));
  }
}

void showCount(const Field& field, Value& value) {
  con::put(field.row, field.valueColumn, kValueFg, kFieldBg, spaces(kCountWidth));
  showCountText(field, std::get<double>(value));
}

// Typed like a date field, dashes and all.
Value readDate(const Form& form, const Field& field, Pass pass, const Values& record) {
  Field asDate = field;
  asDate.kind = forms::Kind::Date;
  // Without its custom hook, the copy is read by the generic reader as a plain date.
  asDate.custom = nullptr;
  return forms::readField(form, asDate, pass, record);
}

Value accountValue(const Values& record) {
  // Both entries must already hold doubles, or std::get throws. For example, 4 remaining times
  // 25.5 gives 102.
  return std::get<double>(record[kRemaining]) * std::get<double>(record[kPayment]);
}

}  // namespace

const forms::CustomKind kHolderKind{.read = readHolder, .show = showHolder};
const forms::CustomKind kPaymentsPerYear{
    .read = readCount, .show = showCount, .printTemplate = " ##", .stored = forms::Stored::Integer};
const forms::CustomKind kPaymentsLeft{
    .read = readCount, .show = showCount, .printTemplate = "###", .stored = forms::Stored::Integer};
const forms::CustomKind kContractDate{.read = readDate};  // shown as it stands, like a text
const forms::CustomKind kAccountValue{.compute = accountValue, .stored = forms::Stored::Double};

void whitenHolderEquals() {
  const Field& holder = kFields[kHolder];
  for (std::size_t i = 0; i < holder.label.size(); ++i) {
    if (holder.label[i] == '=') {
      // For the label "I = IND or C = CO:", this redraws indexes 2 and 13 in white.
      con::put(holder.row, holder.labelColumn + static_cast<int>(i), kValueFg, kFieldBg, "=");
    }
  }
}

}  // namespace receivables
