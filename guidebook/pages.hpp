// The topic pages: writing a page over the page frame, the wait after a page, the final wait after
// the last page, and the read-all chain that shows every topic in turn.
#pragma once

#include "guidebook/texts.hpp"

namespace guide {

// The page of a menu letter B to W, or the introduction page for ' '.
const Page& pageFor(char letter);

// Writes a page over a page frame the caller has drawn.
void writePage(const Page& page);

// The page prompt over row 20: page W opened from the menu ends like every other page.
void writePagePrompt();

// Returns when the user goes on (any key but X, or a click on "HIT SPACE BAR"); X, or a click on
// "HIT X TO EXIT", ends the program through the closing screen.
void pageWait();

// After page W of the read-all chain: any key, or a click on its prompt, goes on.
void finalWait();

// Pages B to W, one after another, then the closing screen.
[[noreturn]] void readAll();

}  // namespace guide
