// The tones of the record programs, one place for the forms and the shell.
#pragma once

namespace kit {

// One 850 Hz tick: a bar is waiting for a key.
void promptTone();

// Seven ticks alternating 1260 and 1530 Hz: a key that means nothing here, a full form, an error.
void wrongKeyTune();

// Eight rising tones, 550 to 830 Hz in steps of 40, each 150 / hertz ticks: a record dropped.
void deleteTone();

}  // namespace kit
