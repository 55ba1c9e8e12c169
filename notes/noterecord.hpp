// The note record: eleven fields kept one record per line in the program's data file (OTHRNOTE.DAT
// or BANKNOTE.DAT), in the order they were entered: eight texts, the loan amount, the maturity date
// and the current balance.
#pragma once

#include <string_view>

#include "forms.hpp"

namespace notes {

inline constexpr int kDataFileNumber = 1;
inline constexpr int kScratchFileNumber = 2;
inline constexpr std::string_view kScratchFile = "TEMP.DAT";

inline constexpr std::size_t kNoteFieldCount = 11;
inline constexpr std::size_t kLoanAmount = 8;      // index of the first double
inline constexpr std::size_t kCurrentBalance = 10;  // index of the second double

// A record with every text empty and both amounts 0.
forms::Values emptyNote();

// One record line: eight texts, a double, a text, a double.
void writeNote(int file, const forms::Values& note);

// Reads the next record of an input file; a record cut short or an amount that is not a number is
// a console error (the program's fatal report), never a half-understood record.
forms::Values readNote(int file);

}  // namespace notes
