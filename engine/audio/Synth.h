#pragma once
// Sound recipes: short sounds and music loops written as text beside the code, rendered to a
// mono clip when loaded. Rendering is deterministic (the noise generator is seeded).
//
// Format. One statement per line; words are separated by spaces or tabs; a word starting with
// '#' begins a comment that runs to the end of the line.
//   Times    are seconds ("0.12", "0.12s") or beats at the current tempo ("2b", "0.5b").
//   Pitches  are hertz ("660") or note names: a letter A-G, an optional '#' or 'b', an octave
//            ("A4" = 440 Hz, "C#5", "Bb3"). Where a pitch is taken, a chord of pitches joined
//            by '+' ("C4+E4+G4") plays them together.
//
// Settings. Each applies from its line on; times written before a `tempo` line keep the tempo
// they were read with.
//   rate <hz>            sample rate of the clip (default 48000)
//   tempo <bpm>          beats per minute for beat times (default 120)
//   seed <n>             seed of the noise generator (default 1)
//   loop <time>          the clip is exactly this long and is meant to loop: whatever sounds past
//                        its end is wrapped round onto its start, so the loop point has no gap
//                        and no click. Put it on a bar boundary ("loop 32b" is 8 bars of 4/4).
//   normalize <db>       scale the finished clip so that its peak is at this level in dBFS
//   layer                start a new layer: the time cursor returns to 0 (layers are mixed)
//   rest <time>          move the time cursor on
//
// Sounds. Each starts at the time cursor (or at the time given by `at`) and moves the cursor to
// its own end, so the sounds of one layer follow each other.
//   tone <wave> <pitch or chord> <time> [options]
//   sweep <wave> <pitch> <pitch> <time> [options]   the pitch glides (exponentially) from one to
//                                                   the other
//   noise <time> [options]                           white noise; shape it with the filters
//   seq <wave> <step> <token>... [options]           one token per step:
//                                                      a pitch or a chord;
//                                                      "x" a hit (for `seq noise`);
//                                                      "-" a rest;
//                                                      "~" holds the previous note one more step.
//                                                   The options apply to every note.
// Waves: sine, triangle, square, saw (square and saw are band-limited), and noise for `seq`.
//
// Options (any order, after the fixed words):
//   gain <g>             amplitude factor (default 1)
//   attack <time>        rise from silence (default 0.002)
//   decay <time>         fall from the peak to the sustain level (default 0)
//   sustain <level>      level held after the decay, 0..1 (default 1)
//   release <time>       fall to silence at the end (default 0.01). The whole envelope fits
//                        inside the sound's time; attack and release shrink when they do not.
//   at <time>            start time inside the layer
//   lowpass <hz> [<hz>]  two-pole low-pass filter; a second value sweeps the cut-off over the sound
//   highpass <hz> [<hz>] two-pole high-pass filter, likewise
//   vibrato <hz> <cents> pitch wobble
//   detune <cents>       pitch offset
//   bend <semitones>     the pitch moves by this much over the sound (negative falls)
//   repeat <n>           (seq) play the pattern n times
//
// Example:
//   tempo 128
//   loop 32b
//   seq triangle 1b  C3 C3 A2 A2  F2 F2 G2 G2  decay 0.3 sustain 0.4 gain 0.8 repeat 2
//   layer
//   seq noise 0.5b  - x - x  - x - x  highpass 7000 decay 0.04 sustain 0 gain 0.2 repeat 8
//   normalize -11
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class Synth {
 public:
  // Renders a recipe to a mono clip named `name`. On a bad recipe: null, and `*error` (when
  // given) says which line and what is wrong ("line 3: unknown wave 'sinus'").
  static std::shared_ptr<AudioClip> Render(std::string_view recipe, const std::string& name,
                                           std::string* error = nullptr);

  // Limits that keep a mistyped recipe from rendering for minutes or eating memory.
  static constexpr double kMaxSeconds = 60.0;         // clip length and the end of any sound
  static constexpr double kMaxRenderSeconds = 1200.0;  // sum of the lengths of all sounds
};

}  // namespace engine
