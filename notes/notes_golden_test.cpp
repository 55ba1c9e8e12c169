// Whole-screen pictures (character and colours of every cell) of the note forms in both programs,
// kept in tests/golden. To change one deliberately, run with VELMORA_UPDATE_GOLDEN=1 and review the
// difference of the text files.
#include <gtest/gtest.h>

#include "notes/notes_scenario.hpp"
#include "tests/screen_util.hpp"

namespace notes {
namespace {

class NotesPictures : public NotesScenario {};

TEST_F(NotesPictures, EntryFormAfterACompleteNoteAndReviewShowingANote) {
  struct Case {
    const NoteTexts* texts;
    std::string program;
  } cases[] = {{&kCreditorNotes, "creditors"}, {&kLenderNotes, "lenders"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    start();
    port->keys("a");
    typeNote(kAcme);
    EXPECT_TRUE(runNotes(*c.texts).scriptRanOut());
    EXPECT_EQ(test::compareGolden(c.program + "-entry-form"), "");

    test::writeFile(std::string(c.texts->program.dataFile), kAcmeLine);
    start();
    port->keys("b");
    EXPECT_TRUE(runNotes(*c.texts).scriptRanOut());
    EXPECT_EQ(test::compareGolden(c.program + "-review"), "");
  }
}

// Correction mode: the blinking marker beside the first field, the correction bar below.
TEST_F(NotesPictures, EntryFormInCorrectionModeWithItsMarker) {
  start();
  port->keys("a");
  typeNote(kAcme);
  port->keys("c");
  EXPECT_TRUE(runNotes(kCreditorNotes).scriptRanOut());
  EXPECT_EQ(test::compareGolden("creditors-correction"), "");
}

}  // namespace
}  // namespace notes
