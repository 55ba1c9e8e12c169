/*
 * Plays the suite's tones through con::beep: each is a fixed list of pitches or a rising sweep,
 * one short beep per pitch.
 */
#include "kit/tones.hpp"

#include "kit/console/console.hpp"

namespace kit {

void promptTone() { con::beep(850, 1); }

void wrongKeyTune() {
  for (int hertz : {1260, 1530, 1260, 1530, 1260, 1530, 1260}) con::beep(hertz, 1);
}

void deleteTone() {
  // Length shrinks as pitch rises, so pitch times length stays 150: 550 Hz lasts about 0.27, 830
  // Hz about 0.18.
  for (int hertz = 550; hertz <= 830; hertz += 40) con::beep(hertz, 150.0 / hertz);
}

}  // namespace kit
