// A form's record in its data file: one record line per record, each field stored as its table
// says (storedAs), in the form's file order; and the file steps every record program shares: the
// data file and the scratch file TEMP.DAT by number, and the rewrite that puts the scratch file in
// the data file's place.
//
//   forms::writeRecordLine(forms::kDataFileNumber, kForm, record);
//   forms::Values record = forms::readRecordLine(forms::kDataFileNumber, kForm);
#pragma once

#include <string_view>

#include "forms/forms.hpp"
#include "kit/console/console.hpp"

namespace forms {

inline constexpr int kDataFileNumber = 1;
inline constexpr int kScratchFileNumber = 2;
inline constexpr std::string_view kScratchFile = con::kScratchFile;

// Writes one record line (CR LF ended) to file 1 or 2: every field of the table in file order, a
// Text as a quoted text, a Double as number text, an Integer as the nearest 16-bit integer (one out
// of range raises console error 6, the record is not written).
void writeRecordLine(int file, const Form& form, const Values& record);

// Hands the record's line to the console before its file is opened: should the open fail, the
// fatal report on standard error still gives the user the record (con::confirmLine).
void confirmRecordLine(const Form& form, const Values& record);

// Reads the next record of an input file, field by field in file order by the stored types; the
// values come back in table order. A record cut short or a number that is not a number is a console
// error (the program's fatal report), never a half-understood record. Computed fields hold what the
// file held: recompute them where the program trusts only its own product.
Values readRecordLine(int file, const Form& form);

// Opens TEMP.DAT for output as file 2: a new, empty file, made afresh (a stale one or a link of
// that name is removed first, never written through), to take the data file's place: it gets the
// data file's permissions, and a failure before it does says the data file is unchanged.
void openScratchFile(std::string_view dataFile);

// Puts the kept records in the data file's place: closes every file; with anything kept, TEMP.DAT
// is renamed over the data file in one step, so there is never a moment without one of them. With
// nothing kept, the data file goes, and so does any TEMP.DAT an earlier, interrupted run left
// behind: a stale scratch file must never become the data file. A missing file here is passed over
// by the program's error handler.
void replaceDataFile(std::string_view dataFile, bool anythingKept);

}  // namespace forms
