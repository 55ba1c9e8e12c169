// The note form shared by the entry form and the review: its field table (which is also the record
// line of OTHRNOTE.DAT and BANKNOTE.DAT: eight texts, the loan amount, the maturity date and the
// current balance, in the order they are typed), and the texts in which `creditors` and `lenders`
// differ. The entry and the review are the record sessions of forms/ run with these.
#pragma once

#include <string_view>

#include "forms/entry_session.hpp"
#include "forms/forms.hpp"
#include "forms/review_session.hpp"
#include "notes/notes_texts.hpp"

namespace notes {

using forms::Kind;

inline constexpr forms::Field kNoteFields[] = {
    {"NAME OF CREDITOR:", 10, 12, 30, "________________________________________", Kind::Text, 11},
    {"MAILING ADDRESS:", 12, 12, 30, "________________________________________", Kind::Text, 11},
    {"CITY:", 14, 12, 18, "_______________________", Kind::Text, 11},
    {"STATE:", 14, 43, 50, "__", Kind::Upper, 42},
    {"ZIP CODE:", 14, 55, 65, "_____", Kind::TypedOver, 54},
    {"PURPOSE:", 16, 12, 21, "____________________", Kind::Text, 11},
    {"ACCT NO:", 16, 43, 52, "__________________", Kind::Text, 42},
    {"DATE OF LOAN:", 18, 12, 27, "__-__-__", Kind::Date, 11},
    {"AMOUNT OF LOAN:  $", 18, 43, 61, "", Kind::Amount, 42},
    {"MATURITY DATE:", 20, 12, 27, "__-__-__", Kind::Date, 11},
    {"CURRENT BALANCE: $", 20, 43, 61, "", Kind::Amount, 42},
};

// Amounts are read as one item: outer spaces go, and the character filter does the rest.
inline constexpr forms::Form kNoteForm{kNoteFields, forms::AmountReader::Item};

using forms::kAfterChangeBar;
using forms::kChoiceBar;
using forms::kRecordBar;

// Everything in which the two notes programs differ.
struct NoteTexts {
  kit::ProgramTexts program;  // the shell's constants, with the data file's name
  forms::TitleBar titleBar;
  std::string_view limitLine;  // first line of the limit box, 19 characters
};

inline constexpr NoteTexts kCreditorNotes{
    kCreditorsTexts,
    {"*                              *", 25, "ANY OTHER NOTE CURRENTLY DUE", 27},
    "   50 MISC NOTES   ",
};

inline constexpr NoteTexts kLenderNotes{
    kLendersTexts,
    {"   *                    *  ", 27, "NOTES DUE TO BANKS", 32},
    "   50 BANK NOTES   ",
};

inline constexpr forms::EntryProgram entryProgram(const NoteTexts& texts) {
  return {kNoteForm, texts.program, texts.titleBar, texts.limitLine, kChoiceBar};
}

inline constexpr forms::ReviewProgram reviewProgram(const NoteTexts& texts) {
  return {kNoteForm, texts.program, texts.titleBar, kRecordBar, kAfterChangeBar};
}

}  // namespace notes
