// The receivable form shared by the entry form and the review: its field table with the two kinds
// of its own (the holder-kind choice and the counts) and the computed account value, its title bar
// and its limit line. The table is also the record's line layout in ACCOUNTS.DAT: seven texts,
// payments per year (integer), payment amount (double), payments remaining (integer), account value
// (double).
#pragma once

#include <string_view>

#include "forms/forms.hpp"

namespace receivables {

// The holder kind: I or C (either case) answered, "INDIVIDUAL" or "COMPANY" kept; every other
// answer is refused with the wrong-key tune and asked again.
extern const forms::CustomKind kHolderKind;
inline constexpr std::string_view kIndividual = "INDIVIDUAL";
inline constexpr std::string_view kCompany = "COMPANY";

// A 16-bit count: the digits of the typed text as a number, shown with the kind's print template.
// A number above 32767 is refused with the wrong-key tune and asked again.
extern const forms::CustomKind kPaymentsPerYear;  // print template " ##"
extern const forms::CustomKind kPaymentsLeft;     // print template "###"

// The contract date is typed as a date field (red dashes over the typing) but a review shows it as
// it stands, without the dashes.
extern const forms::CustomKind kContractDate;

// Payments remaining times payment amount; never typed.
extern const forms::CustomKind kAccountValue;

using forms::Kind;

inline constexpr forms::Field kFields[] = {
    {"I = IND or C = CO:", 10, 12, 31, "_", Kind::Custom, 11, &kHolderKind},
    {"DATE OF CONTRACT:", 10, 44, 62, "__-__-__", Kind::Custom, 43, &kContractDate},
    {"NAME OF ACCOUNT:", 12, 12, 29, "_________________________________________", Kind::Text, 11},
    {"ACCOUNT ADDRESS:", 14, 12, 29, "_________________________________________", Kind::Text, 11},
    {"CITY:", 16, 12, 18, "________________________", Kind::Text, 11},
    {"STATE:", 16, 44, 51, "__", Kind::Upper, 43},
    {"ZIP CODE:", 16, 55, 65, "_____", Kind::TypedOver, 54},
    {"PAYMENTS PER YEAR:", 18, 12, 33, "_", Kind::Custom, 11, &kPaymentsPerYear},
    {"PAYMENT AMOUNT:  $", 18, 43, 61, "", Kind::Amount, 42},
    {"PAYMENTS REMAINING:", 20, 12, 33, "___", Kind::Custom, 11, &kPaymentsLeft},
    {"ACCOUNT VALUE:   $", 20, 43, 61, "", Kind::Computed, 42, &kAccountValue},
};

// Indexes of the record's fields.
inline constexpr std::size_t kHolder = 0;
inline constexpr std::size_t kState = 5;
inline constexpr std::size_t kPerYear = 7;
inline constexpr std::size_t kPayment = 8;
inline constexpr std::size_t kRemaining = 9;
inline constexpr std::size_t kValue = 10;

// Amounts are read as the whole typed line.
inline constexpr forms::Form kForm{kFields, forms::AmountReader::Line};

inline constexpr forms::TitleBar kTitleBar{"*                                                   *",
                                           14, "OUTSTANDING ACCOUNTS, LOANS, AND NOTES RECEIVABLE",
                                           16};
inline constexpr std::string_view kLimitLine = "    50 ACCOUNTS    ";

// The two "=" of the holder kind's label, written again in white after the labels.
void whitenHolderEquals();

}  // namespace receivables
