// REV-LOAN: the receivable review. Shows ACCOUNTS.DAT's records one at a time, each with its
// account value worked out afresh; the user keeps, deletes or changes each one. Kept records go to
// TEMP.DAT as the review goes, and TEMP.DAT replaces ACCOUNTS.DAT in one step when the user leaves
// after the last record. Until then ACCOUNTS.DAT is untouched.
#pragma once

namespace receivables {

void reviewAccounts();

}  // namespace receivables
