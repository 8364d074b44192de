/*
 * Renders a text recipe to a mono clip in two stages. Parser takes one line at a time, keeps a
 * time cursor and appends Events; a bad word throws ParseError, which Render turns into an error
 * with the line number. Render then sizes the buffer and RenderEvent adds each event to it: wave
 * or noise, filters, envelope and gain. The rate, seed, loop and normalize settings hold for the
 * whole recipe wherever they stand, while tempo affects only times read after it. Event order
 * matters, because noise events draw from one shared generator.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A filter's cut-off over the length of a sound. Equal ends mean a fixed cut-off, which
// RenderEvent then sets once instead of per sample.
struct Sweep {
  bool on = false;
  double from = 0.0;
  double to = 0.0;
};

// Everything the options of a sound line can set.
struct Options {
  double gain = 1.0;
  double attack = 0.002;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.01;
  // Start in seconds from the beginning of the recipe. Empty means the cursor, which is not the
  // same as a given 0.
  std::optional<double> at;
  Sweep lowpass;
  Sweep highpass;
  double vibratoRate = 0.0;
  double vibratoCents = 0.0;
  double detuneCents = 0.0;
  double bendSemitones = 0.0;
  int repeat = 1;
};

// One sound, ready to render.
struct Event {
  double start = 0.0;
  double duration = 0.0;
  Wave wave = Wave::Sine;
  // Both pitches are 0 for noise, and RenderEvent must not divide by them.
  double fromHz = 0.0;
  double toHz = 0.0;
  Options opt;
};

struct ParseError {
  std::string text;
};

using Words = std::vector<std::string_view>;

// The words are views into the recipe text and must not outlive it. A carriage return counts as a
// blank, so files with CRLF line ends parse alike.
Words Split(std::string_view line) {
  Words words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string Quote(std::string_view w) { return "'" + std::string(w) + "'"; }

std::optional<double> ToNumber(std::string_view w) {
  double v = 0.0;
  const char* b = w.data();
  const char* e = w.data() + w.size();
  // std::from_chars does not accept a leading plus sign, so it is skipped here.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // The whole word must be used up, so "12x" is no number. std::from_chars also reads "inf" and
  // "nan", which the last test refuses.
  if (ec != std::errc() || p != e || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool IsNumber(std::string_view w) { return ToNumber(w).has_value(); }

class Parser {
 public:
  std::vector<Event> events;
  int rate = 48000;
  double tempo = 120.0;
  uint32_t seed = 1;
  std::optional<double> loop;
  std::optional<double> normalizeDb;
  // Sum of the durations of all events, overlapping ones included; Push checks it to limit the
  // rendering work.
  double renderSeconds = 0.0;

  void Line(std::string_view line) {
    Words w = Split(line);
    // A word starting with '#' begins a comment ('#' inside a word is a sharp: "F#4").
    auto comment = std::find_if(w.begin(), w.end(), [](std::string_view x) { return x[0] == '#'; });
    w.erase(comment, w.end());
    if (w.empty()) return;
    const std::string_view cmd = w[0];
    if (cmd == "rate") {
      Count(w, 2);
      double r = Number(w[1], "rate");
      if (r < 8000 || r > 192000 || r != std::floor(r)) Fail("rate must be a whole number from 8000 to 192000");
      rate = static_cast<int>(r);
    } else if (cmd == "tempo") {
      Count(w, 2);
      // Times in beats become seconds as they are read, so sounds already parsed keep their old
      // timing.
      tempo = Number(w[1], "tempo");
      if (tempo <= 0 || tempo > 1000) Fail("tempo must be above 0 and at most 1000");
    } else if (cmd == "seed") {
      Count(w, 2);
      double s = Number(w[1], "seed");
      if (s < 0 || s > 4294967295.0 || s != std::floor(s)) Fail("seed must be a whole number from 0 to 4294967295");
      seed = static_cast<uint32_t>(s);
    } else if (cmd == "loop") {
      Count(w, 2);
      double t = Time(w[1]);
      if (t <= 0 || t > Synth::kMaxSeconds) Fail("loop length must be above 0 and at most 60 s");
      loop = t;
    } else if (cmd == "normalize") {
      Count(w, 2);
      double db = Number(w[1], "level");
      if (db > 0 || db < -60) Fail("normalize level must be from -60 to 0 dB");
      normalizeDb = db;
    } else if (cmd == "layer") {
      Count(w, 1);
      // Returns to the start, so the sounds that follow play on top of the earlier ones.
      cursor_ = 0.0;
    } else if (cmd == "rest") {
      Count(w, 2);
      cursor_ += Time(w[1]);
    } else if (cmd == "tone") {
      if (w.size() < 4) Fail("tone needs <wave> <pitch> <time>");
      Wave wave = PitchedWave(w[1]);
      std::vector<double> chord = Chord(w[2]);
      double d = Duration(w[3]);
      Options o = ParseOptions(w, 4, false);
      const double start = o.at ? *o.at : cursor_;
      // Calls Push directly because Add would move the cursor after each note and turn the chord
      // into a run of notes. A bend of 12 doubles the end pitch: 440 Hz glides to 880.
      for (double f : chord) Push(wave, f, f * std::exp2(o.bendSemitones / 12.0), start, d, o);
      cursor_ = start + d;
    } else if (cmd == "sweep") {
      if (w.size() < 5) Fail("sweep needs <wave> <pitch> <pitch> <time>");
      Wave wave = PitchedWave(w[1]);
      double f0 = Pitch(w[2]);
      double f1 = Pitch(w[3]);
      double d = Duration(w[4]);
      Options o = ParseOptions(w, 5, false);
      // The bend shifts only the end of the sweep, on top of its second pitch.
      Add(wave, f0, f1 * std::exp2(o.bendSemitones / 12.0), d, o);
    } else if (cmd == "noise") {
      if (w.size() < 2) Fail("noise needs <time>");
      double d = Duration(w[1]);
      Options o = ParseOptions(w, 2, false);
      Add(Wave::Noise, 0.0, 0.0, d, o);
    } else if (cmd == "seq") {
      Sequence(w);
    } else {
      Fail("unknown statement " + Quote(cmd));
    }
  }

 private:
  double cursor_ = 0.0;

  // Leaves Line at once. Events pushed earlier stay in the list, but Render gives up on the whole
  // recipe.
  [[noreturn]] static void Fail(std::string text) { throw ParseError{std::move(text)}; }

  static void Count(const Words& w, size_t n) {
    if (w.size() != n) {
      Fail(std::string(w[0]) + (n == 1 ? " takes no value" : " takes one value"));
    }
  }

  static double Number(std::string_view w, const char* what) {
    auto v = ToNumber(w);
    if (!v) Fail(std::string("bad ") + what + " " + Quote(w));
    return *v;
  }

  double Time(std::string_view w) const {
    // A trailing b means beats: at tempo 120, "1b" is 0.5 s. A lone "b" is too short for this
    // branch and fails as a number below.
    if (w.size() > 1 && w.back() == 'b') {
      auto v = ToNumber(w.substr(0, w.size() - 1));
      if (!v || *v < 0) Fail("bad time " + Quote(w));
      return *v * 60.0 / tempo;
    }
    // The s is optional: "0.5s" and "0.5" are the same time.
    if (w.size() > 1 && w.back() == 's') w = w.substr(0, w.size() - 1);
    auto v = ToNumber(w);
    if (!v || *v < 0) Fail("bad time " + Quote(w));
    return *v;
  }

  double Duration(std::string_view w) const {
    double d = Time(w);
    if (d <= 0) Fail("a sound's time must be above 0");
    if (d > Synth::kMaxSeconds) Fail("a sound may last at most 60 s");
    return d;
  }

  // Hertz or a note name.
  double Pitch(std::string_view w) const {
    double hz = 0.0;
    // Numbers are tried first, so "440" is hertz; a note name starts with a letter and cannot be
    // read as a number.
    if (auto v = ToNumber(w)) {
      hz = *v;
    } else {
      // Semitones above C of the same octave. The table is indexed from A, but octaves begin at C,
      // so A and B have the highest values among the naturals.
      static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
      char letter = w.empty() ? '\0' : w[0];
      if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
      if (letter < 'A' || letter > 'G') Fail("bad pitch " + Quote(w));
      int semitone = kSemitone[letter - 'A'];
      size_t i = 1;
      if (i < w.size() && w[i] == '#') {
        ++semitone;
        // Only the second character can be a flat, so in "bb4" the first b is the note and the
        // second lowers it: B flat 4.
        ++i;
      } else if (i < w.size() && w[i] == 'b') {
        --semitone;
        ++i;
      }
      int octave = 0;
      std::string_view digits = w.substr(i);
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), octave);
      if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || octave < -1 || octave > 9) {
        Fail("bad pitch " + Quote(w));
      }
      // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C4 gives 60, about 261.6 Hz. A flat on C
      // needs no special case: Cb4 gives 59, the same as B3.
      int midi = 12 * (octave + 1) + semitone;
      hz = 440.0 * std::exp2((midi - 69) / 12.0);
    }
    if (hz <= 0 || hz > 40000) Fail("pitch " + Quote(w) + " out of range");
    return hz;
  }

  // One pitch, or several joined by '+'.
  std::vector<double> Chord(std::string_view t) const {
    std::vector<double> pitches;
    size_t p = 0;
    // Runs once more when the text ends in '+', so "C4+" hands Pitch an empty word and is refused,
    // not silently accepted.
    while (p <= t.size()) {
      size_t plus = t.find('+', p);
      if (plus == std::string_view::npos) plus = t.size();
      pitches.push_back(Pitch(t.substr(p, plus - p)));
      p = plus + 1;
    }
    return pitches;
  }

  static Wave ParseWave(std::string_view w) {
    if (w == "sine") return Wave::Sine;
    if (w == "triangle") return Wave::Triangle;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    Fail("unknown wave " + Quote(w) + " (sine, triangle, square, saw or noise)");
  }

  static Wave PitchedWave(std::string_view w) {
    Wave wave = ParseWave(w);
    if (wave == Wave::Noise) Fail("noise has no pitch: write 'noise <time>'");
    return wave;
  }

  // Tells Sequence where its notes stop and its options begin. A new option needs its name here as
  // well as a branch in ParseOptions, or seq would read it as a note.
  static bool IsOption(std::string_view w) {
    static constexpr std::string_view kNames[] = {"gain",    "attack",  "decay",  "sustain", "release",
                                                  "at",      "lowpass", "highpass", "vibrato", "detune",
                                                  "bend",    "repeat"};
    return std::find(std::begin(kNames), std::end(kNames), w) != std::end(kNames);
  }

  // Reads name and value pairs from word `from` to the end of the line. An option given twice
  // keeps its last value.
  Options ParseOptions(const Words& w, size_t from, bool sequence) const {
    Options o;
    size_t i = from;
    // Moves the shared index i on to the value it returns, so the loop's own ++i then lands on the
    // next option name.
    auto value = [&](std::string_view name) -> std::string_view {
      if (i + 1 >= w.size()) Fail(std::string(name) + " needs a value");
      return w[++i];
    };
    // Checks the limits passed in, both inclusive; detune and bend pass a negative lower limit.
    auto positive = [&](std::string_view name, std::string_view v, double lo, double hi) {
      double x = Number(v, std::string(name).c_str());
      if (x < lo || x > hi) Fail(std::string(name) + " out of range " + Quote(v));
      return x;
    };
    for (; i < w.size(); ++i) {
      const std::string_view name = w[i];
      if (name == "gain") {
        o.gain = positive(name, value(name), 0.0, 16.0);
      } else if (name == "attack") {
        o.attack = Time(value(name));
      } else if (name == "decay") {
        o.decay = Time(value(name));
      } else if (name == "sustain") {
        o.sustain = positive(name, value(name), 0.0, 1.0);
      } else if (name == "release") {
        o.release = Time(value(name));
      } else if (name == "at") {
        o.at = Time(value(name));
      } else if (name == "lowpass" || name == "highpass") {
        Sweep& s = name == "lowpass" ? o.lowpass : o.highpass;
        s.on = true;
        s.from = positive(name, value(name), 1.0, 100000.0);
        s.to = s.from;
        // The second cut-off is optional. "lowpass 800 200" sweeps, while in "lowpass 800 gain
        // 0.5" the next word is not a number and is left to be read as an option.
        if (i + 1 < w.size() && IsNumber(w[i + 1])) s.to = positive(name, w[++i], 1.0, 100000.0);
      } else if (name == "vibrato") {
        // Two values in fixed order, rate in hertz and then depth in cents; both must be present.
        o.vibratoRate = positive(name, value(name), 0.0, 100.0);
        o.vibratoCents = positive(name, value(name), 0.0, 2400.0);
      } else if (name == "detune") {
        o.detuneCents = positive(name, value(name), -2400.0, 2400.0);
      } else if (name == "bend") {
        o.bendSemitones = positive(name, value(name), -96.0, 96.0);
      } else if (name == "repeat") {
        if (!sequence) Fail("repeat is only for seq");
        double n = positive(name, value(name), 1.0, 1000.0);
        if (n != std::floor(n)) Fail("repeat needs a whole number");
        o.repeat = static_cast<int>(n);
      } else {
        Fail("unknown option " + Quote(name));
      }
    }
    return o;
  }

  // The cursor moves to the end of this sound even when `at` placed it, so the next sound follows
  // on from there.
  void Add(Wave wave, double fromHz, double toHz, double duration, const Options& o) {
    double start = o.at ? *o.at : cursor_;
    Push(wave, fromHz, toHz, start, duration, o);
    cursor_ = start + duration;
  }

  // Every event passes through here, so both limits are enforced in one place. Each note of a
  // chord counts towards the render limit: three notes of 2 s add 6 s.
  void Push(Wave wave, double fromHz, double toHz, double start, double duration, const Options& o) {
    if (start + duration > Synth::kMaxSeconds) Fail("sound ends after 60 s");
    renderSeconds += duration;
    if (renderSeconds > Synth::kMaxRenderSeconds) Fail("recipe too long to render");
    Event e;
    e.start = start;
    e.duration = duration;
    e.wave = wave;
    e.fromHz = fromHz;
    e.toHz = toHz;
    e.opt = o;
    events.push_back(e);
  }

  void Sequence(const Words& w) {
    if (w.size() < 4) Fail("seq needs <wave> <step> and at least one note");
    Wave wave = ParseWave(w[1]);
    double step = Duration(w[2]);
    size_t end = 3;
    while (end < w.size() && !IsOption(w[end])) ++end;
    if (end == 3) Fail("seq needs at least one note");

    // A step is a rest (empty), a tie, or a chord of one or more pitches (0 = a noise hit).
    struct Step {
      bool tie = false;
      std::vector<double> pitches;
    };
    std::vector<Step> steps;
    for (size_t i = 3; i < end; ++i) {
      std::string_view t = w[i];
      Step s;
      // A rest keeps its place in the list as an empty step, so the notes after it still start on
      // time.
      if (t == "-") {
      } else if (t == "~") {
        // A tie may follow a note or another tie, but not a rest or the start of the sequence. The
        // first step therefore is never a tie.
        if (steps.empty() || (steps.back().pitches.empty() && !steps.back().tie)) Fail("'~' with no note before it");
        s.tie = true;
      } else if (t == "x") {
        if (wave != Wave::Noise) Fail("'x' is a noise hit: use a pitch with " + std::string(w[1]));
        // The value is not used as a pitch; it makes the step non-empty so that the loop below
        // pushes one event for it.
        s.pitches.push_back(0.0);
      } else {
        if (wave == Wave::Noise) Fail("seq noise takes 'x', '-' or '~', not " + Quote(t));
        s.pitches = Chord(t);
      }
      steps.push_back(std::move(s));
    }
    Options o = ParseOptions(w, end, true);
    const double base = o.at ? *o.at : cursor_;
    const size_t n = steps.size();
    for (int r = 0; r < o.repeat; ++r) {
      for (size_t i = 0; i < n; ++i) {
        if (steps[i].pitches.empty()) continue;
        // Ties lengthen the note before them. With a step of 0.25 s, "C4 ~ ~ D4" holds C4 for 0.75
        // s and starts D4 at 0.75. The count stops at the end of the list, so a note does not run
        // on into the next repeat.
        size_t held = 1;
        while (i + held < n && steps[i + held].tie) ++held;
        // Computed from the base each time instead of added up, so rounding errors do not grow
        // over many repeats.
        double start = base + (static_cast<double>(r) * n + i) * step;
        double duration = step * held;
        for (double f : steps[i].pitches) {
          Push(wave, f, f * std::exp2(o.bendSemitones / 12.0), start, duration, o);
        }
      }
    }
    // Counts every step, rests at the end included: 4 steps of 0.25 s repeated twice move the
    // cursor 2 s past the base.
    cursor_ = base + static_cast<double>(o.repeat) * n * step;
  }
};

// Two-pole state-variable filter (trapezoidal form; stable while the cut-off moves).
class Svf {
 public:
  // Changes the coefficients but not the filter's memory, so a moving cut-off does not restart the
  // filter. The upper limit, 21600 Hz at a rate of 48000, keeps the tangent away from its pole at
  // half the rate.
  void Set(double cutoff, double rate) {
    cutoff = std::clamp(cutoff, 5.0, rate * 0.45);
    double g = std::tan(kPi * cutoff / rate);
    a1_ = 1.0 / (1.0 + g * (g + kK));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  // Returns the low-pass output; high-pass is available from High() after the call.
  double Low(double v0) {
    Step(v0);
    return low_;
  }
  // Steps the filter itself. Calling both Low and High for one sample would advance the state
  // twice, which is why RenderEvent keeps a separate filter for each.
  double High(double v0) {
    Step(v0);
    return v0 - kK * band_ - low_;
  }

 private:
  static constexpr double kK = 1.4142135623730951;  // 1/Q with Q = 0.707: no resonant peak
  double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0;
  void Step(double v0) {
    double v3 = v0 - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // ic1_ and ic2_ carry the state to the next sample, so samples must be fed in order, once
    // each.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    low_ = v2;
    band_ = v1;
  }
};

// Smooths the jump of a square or saw edge (polynomial band-limited step).
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0.0;
  // t is the phase in [0, 1) and dt its step per sample; only samples within one step of the wrap
  // are changed. At t = 0 the result is -1, which puts a saw at 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Expects a phase already wrapped into [0, 1). dt is used just for smoothing the edges of square
// and saw.
double Oscillator(Wave wave, double phase, double dt) {
  switch (wave) {
    case Wave::Sine: return std::sin(2.0 * kPi * phase);
    case Wave::Triangle: {
      double p = phase + 0.25;  // starts at 0 rising, like the sine
      p -= std::floor(p);
      // Phase 0 gives p = 0.25 and level 0; phase 0.25 gives p = 0.5 and the peak of 1.
      return 1.0 - 4.0 * std::abs(p - 0.5);
    }
    case Wave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      double half = phase + 0.5;
      half -= std::floor(half);
      // The square rises at phase 0 and falls at 0.5. The falling edge is corrected with the phase
      // shifted by half a turn and the opposite sign.
      return v + PolyBlep(phase, dt) - PolyBlep(half, dt);
    }
    case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Noise: return 0.0;
  }
  return 0.0;
}

struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
    // From state 0 the shifts below would yield 0 for good.
    if (state == 0) state = 1;
  }
  double Next() {  // xorshift32, uniform in [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// Envelope level at `t` seconds into a sound of `duration` seconds.
struct Envelope {
  double attack, decay, sustain, release, duration;
  Envelope(const Options& o, double d) : attack(o.attack), decay(o.decay), sustain(o.sustain), release(o.release), duration(d) {
    double edges = attack + release;
    // When attack and release do not fit, both shrink by the same factor. Attack 0.3 and release
    // 0.1 in a sound of 0.2 s are halved to 0.15 and 0.05, so the release still ends with the
    // sound.
    if (edges > duration && edges > 0) {
      attack *= duration / edges;
      release *= duration / edges;
    }
  }
  // The level before any release. An attack or decay of 0 fails its comparison, so neither
  // division can be by zero.
  double Held(double t) const {
    if (t < attack) return t / attack;
    double x = t - attack;
    if (x < decay) {
      // The decay is quadratic, fast at first: with sustain 0.5 the level halfway through is 0.5 +
      // 0.5 * 0.25 = 0.625.
      double k = 1.0 - x / decay;
      return sustain + (1.0 - sustain) * k * k;
    }
    return sustain;
  }
  double At(double t) const {
    double releaseStart = duration - release;
    if (t < releaseStart || release <= 0) return Held(t);
    double k = 1.0 - (t - releaseStart) / release;
    // Fades from the level reached when the release starts, so there is no jump even if the decay
    // was still running. Halfway through, a quarter of that level is left.
    return Held(releaseStart) * std::max(0.0, k) * std::max(0.0, k);
  }
};

// Adds one event to `out` without clearing it. `noise` is shared between events and moves on by
// one value for each noise sample rendered.
void RenderEvent(const Event& e, int rate, Noise& noise, std::vector<float>& out, bool wrap) {
  const size_t total = out.size();
  const size_t first = static_cast<size_t>(std::llround(e.start * rate));
  const size_t frames = static_cast<size_t>(std::llround(e.duration * rate));
  if (frames == 0 || total == 0) return;
  const Options& o = e.opt;
  const Envelope env(o, e.duration);
  const double detune = std::exp2(o.detuneCents / 1200.0);
  // The logarithm of the pitch ratio makes the glide even in musical intervals: from 220 to 880 Hz
  // the middle is 440, not 550.
  const double glide = e.fromHz > 0 ? std::log(e.toHz / e.fromHz) : 0.0;
  const double nyquist = rate * 0.5;
  Svf low, high;
  const bool lowSweeps = o.lowpass.on && o.lowpass.from != o.lowpass.to;
  const bool highSweeps = o.highpass.on && o.highpass.from != o.highpass.to;
  if (o.lowpass.on) low.Set(o.lowpass.from, rate);
  if (o.highpass.on) high.Set(o.highpass.from, rate);
  double phase = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = static_cast<double>(i) / static_cast<double>(frames);
    double v;
    if (e.wave == Wave::Noise) {
      v = noise.Next();
    } else {
      double f = glide != 0.0 ? e.fromHz * std::exp(glide * x) * detune : e.fromHz * detune;
      // Cents are hundredths of a semitone; a depth of 100 swings the pitch by up to one semitone
      // either way.
      if (o.vibratoCents > 0) f *= std::exp2(o.vibratoCents / 1200.0 * std::sin(2.0 * kPi * o.vibratoRate * t));
      const double dt = f / rate;
      // A pitch at or above half the sample rate would fold back as a false tone, so it is silent.
      // The phase still runs on, and the wave returns if the pitch drops.
      v = f < nyquist ? Oscillator(e.wave, phase, dt) : 0.0;
      // Added up step by step: a phase computed from t times the current pitch would jump whenever
      // glide or vibrato changes that pitch.
      phase += dt;
      phase -= std::floor(phase);
    }
    if (o.lowpass.on) {
      // Moves by equal ratios like the pitch: from 8000 to 500 Hz the middle is 2000.
      if (lowSweeps) low.Set(o.lowpass.from * std::pow(o.lowpass.to / o.lowpass.from, x), rate);
      v = low.Low(v);
    }
    if (o.highpass.on) {
      if (highSweeps) high.Set(o.highpass.from * std::pow(o.highpass.to / o.highpass.from, x), rate);
      v = high.High(v);
    }
    size_t at = first + i;
    if (wrap) {
      // What runs past the loop's end is added at its beginning, so tails carry over the seam. In
      // a 1 s loop, a sound of 0.3 s starting at 0.9 puts its last 0.2 s at the start.
      at %= total;
    } else if (at >= total) {
      break;
    }
    out[at] += static_cast<float>(v * env.At(t) * o.gain);
  }
}

}  // namespace

std::shared_ptr<AudioClip> Synth::Render(std::string_view recipe, const std::string& name, std::string* error) {
  Parser parser;
  int lineNumber = 0;
  try {
    size_t pos = 0;
    // The comparison includes the end so that a last line without a newline is parsed. After a
    // final newline this gives one more, empty line, which Parser ignores.
    while (pos <= recipe.size()) {
      size_t nl = recipe.find('\n', pos);
      if (nl == std::string_view::npos) nl = recipe.size();
      ++lineNumber;
      parser.Line(recipe.substr(pos, nl - pos));
      pos = nl + 1;
    }
  } catch (const ParseError& e) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + e.text;
    return nullptr;
  }
  if (parser.events.empty()) {
    if (error) *error = "the recipe has no sounds";
    return nullptr;
  }

  const int rate = parser.rate;
  size_t frames = 0;
  if (parser.loop) {
    // The loop length alone sets the size, even when sounds end earlier or later.
    frames = static_cast<size_t>(std::llround(*parser.loop * rate));
  } else {
    for (const Event& e : parser.events) {
      // Start and duration are rounded separately, just as in RenderEvent; rounding their sum
      // could leave the buffer one frame short.
      frames = std::max(frames, static_cast<size_t>(std::llround(e.start * rate)) +
                                    static_cast<size_t>(std::llround(e.duration * rate)));
    }
  }
  if (frames == 0) {
    if (error) *error = "the recipe renders to no samples";
    return nullptr;
  }

  auto clip = MakeClip(name, rate, 1, static_cast<int>(frames));
  // One generator for the whole recipe, so a noise sound added early changes the noise of those
  // after it.
  Noise noise(parser.seed);
  for (const Event& e : parser.events) RenderEvent(e, rate, noise, clip->data, parser.loop.has_value());

  float peak = 0.0f;
  for (float v : clip->data) peak = std::max(peak, std::abs(v));
  // A silent result has no peak to divide by. At -6 dB with a peak of 2, the scale is 0.501 / 2,
  // about 0.251.
  if (parser.normalizeDb && peak > 0.0f) {
    const float scale = static_cast<float>(std::pow(10.0, *parser.normalizeDb / 20.0) / peak);
    for (float& v : clip->data) v *= scale;
  }
  // Without normalize, overlapping sounds can add up past 1 and are cut off here. ClipCache::Read
  // refuses samples outside this range, so a stored clip relies on it.
  for (float& v : clip->data) v = std::clamp(v, -1.0f, 1.0f);
  return clip;
}

}  // namespace engine
