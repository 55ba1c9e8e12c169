// ENT-MISC: the property entry. Builds a new property statement on two screens, the six category
// amounts and then the five other items, and writes it to MISC.DAT. T leaves the category screen
// (no way back to it), F finishes the statement; there is no other way out.
#pragma once

namespace chattels {

void enterStatement();

}  // namespace chattels
