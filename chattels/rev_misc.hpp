// REV-MISC: the property review. Shows the statement in MISC.DAT on the entry's two screens, lets
// the user correct any amount and description, and writes it anew through TEMP.DAT with the grand
// total recomputed, whether or not anything changed. MISC.DAT stays untouched until TEMP.DAT takes
// its name in one step.
#pragma once

namespace chattels {

void reviewStatement();

}  // namespace chattels
