// The property statement and MISC.DAT: exactly two record lines, the six category amounts, then the
// five other items (a description and an amount each) and the grand total. The statement printer
// reads the same file, so these bytes are an external interface.
//
// A new statement is always written whole to TEMP.DAT first, and TEMP.DAT then takes MISC.DAT's
// name in one step: MISC.DAT is at every moment either the old complete statement or the new one,
// whether the program is killed, the terminal closed or the disk fills half way. Both the entry and
// the review write through here.
#pragma once

#include <string_view>

#include "chattels/chattels_texts.hpp"
#include "forms/forms.hpp"

namespace chattels {

inline constexpr std::string_view kDataFile = kProgramTexts.dataFile;

// The category amounts added in order.
double categorySum(const forms::Values& categories);

// The grand total: the category sum plus the item amounts added in order. A total read from a file
// is never used; this one replaces it whenever the statement is written.
double grandTotal(double categorySum, const forms::Values& items);

// Starts a new statement: TEMP.DAT created afresh as the scratch file and the category line written
// to it. Gives the category sum, which the items line will need.
double startStatement(const forms::Values& categories);

// What becomes of the statement MISC.DAT held when a new one takes its place: a new statement
// from the entry keeps it once as MISC.BAK; the review's rewrite of the same statement does not.
enum class OldStatement { KeptAsBackup, Replaced };

// Finishes it: the grand total computed into items, the items line written, the old statement kept
// as its backup where asked, every file closed and TEMP.DAT renamed over MISC.DAT (the directory
// synced).
void finishStatement(forms::Values& items, double categorySum, OldStatement old);

// The lines of MISC.DAT opened as the data file; a line cut short or an amount that is not a number
// ends in the fatal report, never in a half-understood statement. After the items line only empty
// lines and a final Ctrl-Z may follow: anything more is a damaged file too, since the rewrite
// would drop it unseen.
forms::Values readCategoryLine();
forms::Values readItemsLine();

}  // namespace chattels
