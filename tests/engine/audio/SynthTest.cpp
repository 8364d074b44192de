/*
 * Renders short text recipes with Synth::Render and measures the samples that come back: pitch,
 * length, peak, RMS and the level at one frequency. RenderOk turns a recipe into a clip, Slice
 * cuts a time window out of it, and the audiotest helpers do the measuring. Expected values follow
 * from the arithmetic of the recipe, with limits placed between the right result and a plausible
 * wrong one. Broken recipes go through the same call, and there the whole error message is
 * compared.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/AudioTestUtil.h"

using engine::Synth;
using namespace audiotest;

namespace {

// A failed render is recorded without stopping the test and gives back a null clip, so callers
// assert on the result before they read from it.
std::shared_ptr<engine::AudioClip> RenderOk(const std::string& recipe) {
  std::string error;
  auto clip = Synth::Render(recipe, "t", &error);
  EXPECT_TRUE(clip) << error << "\nrecipe:\n" << recipe;
  return clip;
}

// Times are in seconds and the end is exclusive: 0.05 to 0.45 at 48000 Hz takes samples 2400 up to
// 21600. The index ignores the channel count, so this suits mono clips, and both times must lie
// inside the clip.
std::vector<float> Slice(const engine::AudioClip& c, double from, double to) {
  size_t a = static_cast<size_t>(from * c.frequency), b = static_cast<size_t>(to * c.frequency);
  return std::vector<float>(c.data.begin() + static_cast<long>(a), c.data.begin() + static_cast<long>(b));
}

struct ToneCase {
  const char* recipe;
  double hz;
};

class SynthPitch : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SynthPitch, ToneHasItsPitch) {
  auto clip = RenderOk(GetParam().recipe);
  ASSERT_TRUE(clip);
  // The window leaves out 50 ms at both ends of the half-second tone, where the envelope may shape
  // the level. The tolerance is 0.3 %, or 1.32 Hz at 440 Hz, far less than a semitone (about 6 %).
  EXPECT_NEAR(Frequency(Slice(*clip, 0.05, 0.45), clip->frequency), GetParam().hz, GetParam().hz * 0.003);
}

// Note names count from A4 = 440 Hz in equal temperament: C5 is three semitones up, 440 * 2^(3/12)
// = 523.251. Detune is in cents, so 1200 doubles 440 to 880. At tempo 60 a beat lasts one second,
// which makes 0.5b half a second.
INSTANTIATE_TEST_SUITE_P(Cases, SynthPitch,
                         ::testing::Values(ToneCase{"tone sine 660 0.5", 660}, ToneCase{"tone sine A4 0.5", 440},
                                           ToneCase{"tone triangle C5 0.5", 523.251}, ToneCase{"tone sine Bb3 0.5", 233.082},
                                           ToneCase{"tone sine F#4 0.5", 369.994},
                                           ToneCase{"tone sine 440 0.5 detune 1200", 880},
                                           ToneCase{"tone square 220 0.5 lowpass 400", 220},
                                           ToneCase{"tempo 60\ntone saw 330 0.5b", 330},
                                           ToneCase{"rate 22050\ntone sine 1000 0.5", 1000}));

TEST(Synth, LengthFollowsTheSoundsAndTempo) {
  struct Case {
    const char* recipe;
    double seconds;
  };
  // The looped case shows that a loop sets the length by itself: 4 beats at tempo 120 are 2.0 s,
  // though the tone ends at 0.5 s.
  const Case cases[] = {
      {"tone sine 440 0.12", 0.12},
      {"tone sine 440 0.1\ntone sine 660 0.2", 0.3},           // one after the other
      {"tone sine 440 0.1\nlayer\ntone sine 660 0.2", 0.2},    // layers start together
      {"rest 0.05\nnoise 0.1", 0.15},
      {"tone sine 440 0.1 at 0.4", 0.5},
      {"tempo 150\nseq sine 0.5b C4 - E4 ~ repeat 2", 1.6},    // 8 steps of 0.2 s
      {"tempo 120\nloop 4b\ntone sine 440 0.5", 2.0},
      {"sweep sine 200 800 0.3", 0.3},
  };
  for (const Case& c : cases) {
    auto clip = RenderOk(c.recipe);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 1);
    // The tolerance is about five samples at 48000 Hz, room for rounding to whole samples.
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4) << c.recipe;
  }
}

TEST(Synth, NormalizeSetsThePeak) {
  auto clip = RenderOk("tone sine 440 0.3 gain 0.1\nnormalize -3");
  ASSERT_TRUE(clip);
  // -3 dB is a peak of 10^(-3/20), about 0.708. The tone is made at gain 0.1, so normalize has to
  // raise it, not just hold it down.
  EXPECT_NEAR(Peak(clip->data), std::pow(10.0, -3 / 20.0), 1e-4);
  auto loud = RenderOk("tone square 440 0.3 gain 4");  // no normalize: held inside [-1, 1]
  ASSERT_TRUE(loud);
  EXPECT_LE(Peak(loud->data), 1.0f);
}

TEST(Synth, EnvelopeStartsAndEndsSilent) {
  // The release lies inside the 0.2 s of the tone: it begins at 0.15 s and reaches silence at the
  // end.
  auto clip = RenderOk("tone square 440 0.2 attack 0.01 release 0.05");
  ASSERT_TRUE(clip);
  const auto& d = clip->data;
  EXPECT_LT(std::abs(d.front()), 0.01f);
  EXPECT_LT(std::abs(d.back()), 0.01f);
  // After 2 ms of a 10 ms attack a straight rise has reached about 0.2, under the limit of 0.3.
  EXPECT_LT(Peak(Slice(*clip, 0.0, 0.002)), 0.3f);   // still rising
  EXPECT_GT(Peak(Slice(*clip, 0.05, 0.1)), 0.9f);    // full level
  // A straight-line release would still stand at 0.1 of full level at 0.195 s, so this limit also
  // asks for a curve that drops faster at first.
  EXPECT_LT(Peak(Slice(*clip, 0.195, 0.2)), 0.05f);  // almost gone
}

TEST(Synth, SequenceStepsTiesAndChords) {
  // Half a beat at tempo 120 is 0.25 s. A4 fills 0 to 0.25, the rest 0.25 to 0.5, the chord 0.5 to
  // 0.75, and the tie carries it on to 1.0.
  auto clip = RenderOk("tempo 120\nseq sine 0.5b A4 - C5+E5 ~ release 0.005 gain 0.4");
  ASSERT_TRUE(clip);
  ASSERT_NEAR(clip->length(), 1.0, 1e-6);
  EXPECT_NEAR(Frequency(Slice(*clip, 0.01, 0.24), 48000), 440, 2);
  EXPECT_LT(Peak(Slice(*clip, 0.26, 0.49)), 1e-6f);  // the rest
  // The chord holds through the tie: two notes, so louder than a single one, to the end.
  EXPECT_GT(Peak(Slice(*clip, 0.55, 0.95)), 0.6f);
  // This window is inside the tied step. One sine at gain 0.4 has an RMS of 0.283 and two together
  // about 0.4, so 0.3 fails if either note stops at the tie.
  EXPECT_GT(Rms(Slice(*clip, 0.8, 0.95)), 0.3);
}

TEST(Synth, NoiseIsDeterministicAndSeeded) {
  auto a = RenderOk("noise 0.1 lowpass 2000");
  auto b = RenderOk("noise 0.1 lowpass 2000");
  auto c = RenderOk("seed 9\nnoise 0.1 lowpass 2000");
  ASSERT_TRUE(a && b && c);
  // The comparison is sample for sample, so two renders of one recipe must agree exactly, not just
  // sound alike.
  EXPECT_EQ(a->data, b->data);
  EXPECT_NE(a->data, c->data);
  EXPECT_GT(Rms(a->data), 0.05);
}

TEST(Synth, FiltersShapeTheSpectrum) {
  // A high tone through a low cut-off loses most of its level, and the reverse.
  auto open = RenderOk("tone sine 4000 0.3");
  // A one-pole filter would leave about 500/4000, some 0.12 of the level, so the limit of 0.1
  // needs a steeper slope.
  auto lowCut = RenderOk("tone sine 4000 0.3 lowpass 500");
  auto highCut = RenderOk("tone sine 100 0.3 highpass 2000");
  ASSERT_TRUE(open && lowCut && highCut);
  EXPECT_LT(Rms(lowCut->data), Rms(open->data) * 0.1);
  // The reference is a 4000 Hz tone while this one is at 100 Hz; that is fair because the RMS of a
  // sine does not depend on its frequency.
  EXPECT_LT(Rms(highCut->data), Rms(open->data) * 0.05);
}

// The note runs from 0.3 to 0.7 s in a 0.5 s loop, so its last 0.2 s land on 0 to 0.2 s, with the
// release over the second half of that.
TEST(Synth, LoopWrapsTheTailRoundToTheStart) {
  // A note that rings past the loop's end continues at its start, so the loop point is smooth.
  auto clip = RenderOk("loop 0.5\ntone sine 100 0.4 at 0.3 release 0.1");
  ASSERT_TRUE(clip);
  ASSERT_NEAR(clip->length(), 0.5, 1e-6);
  EXPECT_GT(Peak(Slice(*clip, 0.0, 0.15)), 0.5f);        // the wrapped part
  EXPECT_LT(Peak(Slice(*clip, 0.21, 0.29)), 1e-6f);      // silent between the tail and the start
  // A full-level 100 Hz sine moves at most about 0.013 from one sample to the next, so 0.02 allows
  // an ordinary step across the loop point but no click.
  EXPECT_LT(std::abs(clip->data.back() - clip->data.front()), 0.02f);
}

// Level of one frequency in a signal (a single bin of a Fourier transform).
double Level(const std::vector<float>& s, double hz, int rate) {
  double re = 0, im = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    re += s[i] * std::cos(2 * kPi * hz * i / rate);
    im -= s[i] * std::sin(2 * kPi * hz * i / rate);
  }
  // Scaled by 2/N, a sine of amplitude 1 at this frequency reads 1 whatever its phase, provided
  // the signal holds whole cycles. The signal must not be empty.
  return 2 * std::hypot(re, im) / s.size();
}

TEST(Synth, SquareAndSawAreBandLimited) {
  // At 3100 Hz the 15th harmonic of a naive square folds back to 1500 Hz and the 13th of a
  // naive saw to 7700 Hz; the rendered waves keep those aliases far down.
  struct Case {
    const char* wave;
    double alias;
  };
  for (Case c : {Case{"square", 1500}, Case{"saw", 7700}}) {
    auto clip = RenderOk(std::string("tone ") + c.wave + " 3100 0.5 attack 0 release 0");
    ASSERT_TRUE(clip);
    // In 0.3 s the tone and both alias frequencies complete whole cycles (930, 450 and 2310), so
    // they do not leak into each other's measurement.
    auto s = Slice(*clip, 0.1, 0.4);
    std::vector<float> naive(s.size());
    for (size_t i = 0; i < naive.size(); ++i) {
      // The slice starts at 0.1 s, which is sample 4800; the offset gives the naive wave the same
      // phase.
      double p = std::fmod(3100.0 * (i + 4800) / 48000.0, 1.0);
      naive[i] = static_cast<float>(c.wave[1] == 'q' ? (p < 0.5 ? 1.0 : -1.0) : 2 * p - 1);
    }
    const double fundamental = Level(s, 3100, 48000);
    EXPECT_GT(fundamental, 0.5) << c.wave;
    EXPECT_GT(Level(naive, c.alias, 48000), 0.03) << c.wave;  // the fault the test would see
    // A quarter of the naive level means the alias is at least 12 dB lower.
    EXPECT_LT(Level(s, c.alias, 48000), Level(naive, c.alias, 48000) * 0.25) << c.wave;
  }
}

struct BadCase {
  std::string recipe;
  std::string error;
};

// 25 notes a step for 60 s: within the length limit, over the rendering limit.
std::string TooMuchToRender() {
  std::string chord = "C4";
  for (int i = 1; i < 25; ++i) chord += "+C4";
  // Sixty one-second steps make exactly the permitted 60 s, yet 25 notes in each add up to 1500
  // seconds of tone to render.
  return "seq sine 1 " + chord + " repeat 60";
}

class SynthErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SynthErrors, NameTheLineAndTheFault) {
  std::string error;
  EXPECT_EQ(Synth::Render(GetParam().recipe, "bad", &error), nullptr);
  EXPECT_EQ(error, GetParam().error);
  // The error argument may be left out; the failure is then told by the null result alone.
  EXPECT_EQ(Synth::Render(GetParam().recipe, "bad"), nullptr);
}

// Several cases fix which fault wins. "rate 1000" has no sounds either, but the bad statement is
// what gets reported. "C4+" leaves an empty name after the plus, hence the pitch ''. In "seq sine
// 1b gain 2" the word gain is taken as an option, so no notes remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynthErrors,
    ::testing::Values(
        BadCase{"", "the recipe has no sounds"}, BadCase{"# only a comment\n\n", "the recipe has no sounds"},
        BadCase{"tone sinus 440 0.1", "line 1: unknown wave 'sinus' (sine, triangle, square, saw or noise)"},
        BadCase{"tone sine 440 0.1\nbeep 3", "line 2: unknown statement 'beep'"},
        BadCase{"tone sine 440", "line 1: tone needs <wave> <pitch> <time>"},
        BadCase{"tone sine H4 0.1", "line 1: bad pitch 'H4'"},
        BadCase{"tone sine -5 0.1", "line 1: pitch '-5' out of range"},
        BadCase{"tone sine 440 abc", "line 1: bad time 'abc'"},
        BadCase{"tone sine 440 0", "line 1: a sound's time must be above 0"},
        BadCase{"tone sine 440 0.1 gain", "line 1: gain needs a value"},
        BadCase{"tone sine 440 0.1 gain loud", "line 1: bad gain 'loud'"},
        BadCase{"tone sine 440 0.1 sustain 2", "line 1: sustain out of range '2'"},
        BadCase{"tone sine 440 0.1 wobble 3", "line 1: unknown option 'wobble'"},
        BadCase{"tone noise 440 0.1", "line 1: noise has no pitch: write 'noise <time>'"},
        BadCase{"noise 0.1 repeat 2", "line 1: repeat is only for seq"},
        BadCase{"seq sine 1b ~ C4", "line 1: '~' with no note before it"},
        BadCase{"seq sine 1b C4 x", "line 1: 'x' is a noise hit: use a pitch with sine"},
        BadCase{"seq noise 1b x C4", "line 1: seq noise takes 'x', '-' or '~', not 'C4'"},
        BadCase{"seq sine 1b C4+ E4", "line 1: bad pitch ''"},
        BadCase{"seq sine 1b gain 2", "line 1: seq needs at least one note"},
        BadCase{"tempo 0\ntone sine 440 1b", "line 1: tempo must be above 0 and at most 1000"},
        BadCase{"rate 1000", "line 1: rate must be a whole number from 8000 to 192000"},
        BadCase{"loop 90\ntone sine 440 1", "line 1: loop length must be above 0 and at most 60 s"},
        BadCase{"normalize 6", "line 1: normalize level must be from -60 to 0 dB"},
        BadCase{"layer now", "line 1: layer takes no value"},
        BadCase{"tone sine 440 100", "line 1: a sound may last at most 60 s"},
        BadCase{"tone sine 440 30 at 40", "line 1: sound ends after 60 s"},
        BadCase{TooMuchToRender(), "line 1: recipe too long to render"}));

}  // namespace
