// ENT-LOAN: the receivable entry form. Takes receivables one screen at a time and writes every one
// the user confirms to ACCOUNTS.DAT: in entry mode "ENT" the first replaces the file and one use
// takes at most 50; in "ADD" they go after the file's last line, without a limit.
#pragma once

#include <string_view>

namespace receivables {

void enterAccounts(std::string_view entryMode);

}  // namespace receivables
