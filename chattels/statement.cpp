/*
 * Writes and reads the statement's two record lines: startStatement creates the scratch file,
 * writes the category line and returns the sum that finishStatement, called next, needs to put a
 * fresh grand total into the items line before the scratch file replaces the data file.
 */
#include "chattels/statement.hpp"

#include "chattels/property_form.hpp"
#include "forms/record_file.hpp"
#include "kit/console/console.hpp"
#include "kit/recordline.hpp"

namespace chattels {

double categorySum(const forms::Values& categories) {
  double sum = 0;
  for (const forms::Value& amount : categories) sum += std::get<double>(amount);
  return sum;
}

double grandTotal(double categorySum, const forms::Values& items) {
  double itemSum = 0;
  // Only the amount fields below the grand-total index are summed, so descriptions and the stored
  // total itself never count.
  for (std::size_t i = 0; i < kGrandTotal; ++i) {
    if (kItemFields[i].kind == Kind::Amount) itemSum += std::get<double>(items.at(i));
  }
  return categorySum + itemSum;
}

double startStatement(const forms::Values& categories) {
  forms::openScratchFile(kDataFile);
  forms::writeRecordLine(forms::kScratchFileNumber, kCategoryForm, categories);
  return categorySum(categories);
}

void finishStatement(forms::Values& items, double categorySum, OldStatement old) {
  items.at(kGrandTotal) = grandTotal(categorySum, items);
  forms::writeRecordLine(forms::kScratchFileNumber, kItemsForm, items);
  if (old == OldStatement::KeptAsBackup) con::keepBackup(kDataFile);
  forms::replaceDataFile(kDataFile, true);
}

forms::Values readCategoryLine() {
  return forms::readRecordLine(forms::kDataFileNumber, kCategoryForm);
}

forms::Values readItemsLine() {
  forms::Values items = forms::readRecordLine(forms::kDataFileNumber, kItemsForm);
  kit::expectEndOfRecords(forms::kDataFileNumber);
  return items;
}

}  // namespace chattels
