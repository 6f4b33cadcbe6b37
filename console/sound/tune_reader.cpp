/*
 * Parses a tune text into sound entries. A Reader takes one command letter at a time, and the
 * command reads its own arguments, then changes the settings or emits entries. Notes pass through
 * noteFrequencyHz and durationUnits, and unitsToTicks gives the length that the player counts
 * down. An x command runs a nested Reader with the same settings, sink and counter of named texts,
 * so what the inner text sets stays in force in the outer one.
 */
#include "console/sound/tune_reader.h"

#include <array>
#include <cmath>

#include "console/errors/errors.h"
#include "host/host.h"

namespace graf::console {
namespace {

// c of octave 6 up to b; lower octaves halve these.
constexpr std::array<std::uint32_t, 12> kTopOctaveHz = {4186, 4435, 4699, 4978, 5274, 5588,
                                                        5920, 6272, 6645, 7040, 7459, 7902};
// Semitones of the letters a..g.
constexpr std::array<int, 7> kLetterSemitone = {10, 12, 1, 3, 5, 6, 8};
// A tune text named by x may name others; these bound the chain and the whole reading,
// so that texts naming each other neither loop nor multiply without end.
constexpr int kMaxTextDepth = 16;
// Counted over one readTune call, repeats included.
constexpr int kMaxNamedTexts = 256;

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Holds a view of the text and references to the settings, sink, lookup and counter, so all of
// them must outlive run().
class Reader {
 public:
  Reader(std::string_view text, TuneSettings& settings,
         const std::function<void(const SoundEntry&)>& emit, const TuneLookup& lookup, int depth,
         int& named_texts)
      : text_(text),
        settings_(settings),
        emit_(emit),
        lookup_(lookup),
        depth_(depth),
        named_texts_(named_texts) {}

  void run() {
    while (true) {
      const std::optional<char> c = next();
      if (!c) return;
      command(lower(*c));
    }
  }

 private:
  void command(char c) {
    switch (c) {
      case 'a':
      case 'b':
      case 'c':
      case 'd':
      case 'e':
      case 'f':
      case 'g':
        letterNote(c);
        return;
      case 'l':
        settings_.default_length = requiredNumber(1, 64);
        return;
      case 'o':
        settings_.octave = requiredNumber(0, 6);
        return;
      case 't':
        settings_.tempo = requiredNumber(32, 255);
        return;
      case '<':
        if (settings_.octave > 0) --settings_.octave;
        return;
      case '>':
        if (settings_.octave < 6) ++settings_.octave;
        return;
      case 'p': {
        // The length is read before its dots: argument order is unspecified.
        const int length = requiredNumber(0, 64);
        pause(length, dots());
        return;
      }
      case 'n':
        numberedNote(requiredNumber(0, 84));
        return;
      case 'm':
        mode();
        return;
      case 'x':
        playVariable();
        return;
      default:
        raiseError(kIllegalFunctionCall);
    }
  }

  void letterNote(char letter) {
    // Semitones run from c = 1 to b = 12, so a is 10, a# is 11 and a- is 9.
    int semitone = kLetterSemitone[static_cast<std::size_t>(letter - 'a')];
    const std::optional<char> accidental = peek();
    if (accidental == '#' || accidental == '+') {
      // b and e have no sharp, or it would be the next letter.
      if (letter == 'b' || letter == 'e') raiseError(kIllegalFunctionCall);
      ++pos_;
      ++semitone;
    } else if (accidental == '-') {
      // Refusing c- here and b# above also keeps the semitone within 1..12, which noteFrequencyHz
      // needs for its table index.
      if (letter == 'c' || letter == 'f') raiseError(kIllegalFunctionCall);
      ++pos_;
      --semitone;
    }
    const std::optional<int> length = number(false);
    if (length && *length > 64) raiseError(kIllegalFunctionCall);
    // A written 0 means the default length, just as no number does.
    const int used = (!length || *length == 0) ? settings_.default_length : *length;
    // dots() can stand among the arguments here: the length is already read, and the other
    // arguments do not move pos_.
    tone(noteFrequencyHz(semitone, settings_.octave), used, dots());
  }

  void numberedNote(int n) {
    const int dot_count = dots();
    if (n == 0) {
      pause(settings_.default_length, dot_count);
      return;
    }
    // Numbers start at c of octave 0: n43 gives 42 % 12 + 1 = 7 and 42 / 12 = 3, f sharp in octave
    // 3.
    tone(noteFrequencyHz((n - 1) % 12 + 1, (n - 1) / 12), settings_.default_length, dot_count);
  }

  void mode() {
    const std::optional<char> c = next();
    // The end of the text becomes '\0', which no case takes, so a lone m raises the error.
    switch (c ? lower(*c) : '\0') {
      case 'l':
        settings_.articulation = Articulation::kLegato;
        return;
      case 'n':
        settings_.articulation = Articulation::kNormal;
        return;
      case 's':
        settings_.articulation = Articulation::kStaccato;
        return;
      case 'f':
        // PlayTune looks at this flag after the whole text is read, so the last mf or mb decides.
        settings_.background = false;
        return;
      case 'b':
        settings_.background = true;
        return;
      default:
        raiseError(kIllegalFunctionCall);
    }
  }

  void playVariable() {
    const std::string_view name = variableName();
    std::optional<std::string> tune;
    if (lookup_.text) tune = lookup_.text(name);
    // The text given to readTune has depth 0, so at most 16 named texts can be open inside one
    // another.
    if (!tune || depth_ >= kMaxTextDepth || ++named_texts_ > kMaxNamedTexts) {
      raiseError(kIllegalFunctionCall);
    }
    // The inner Reader only views the text; tune owns it until run() returns.
    Reader(*tune, settings_, emit_, lookup_, depth_ + 1, named_texts_).run();
  }

  void tone(std::uint32_t frequency_hz, int length, int dot_count) {
    // At tempo 120 a quarter note has 200 units. Normal articulation splits them into 175 sounding
    // and 25 silent, staccato into 150 and 50, and legato leaves no gap.
    const std::uint32_t u = durationUnits(settings_.tempo, length, dot_count);
    if (u == 0) return;
    std::uint32_t sounding = u;
    std::uint32_t gap = 0;
    switch (settings_.articulation) {
      case Articulation::kNormal:
        sounding = 7 * u / 8;
        gap = u / 8;
        break;
      case Articulation::kStaccato:
        sounding = 3 * u / 4;
        gap = u / 4;
        break;
      case Articulation::kLegato:
        break;
    }
    if (sounding == 0) sounding = 1;
    emit_(SoundEntry{true, true, frequency_hz, host::kTimerClockHz / frequency_hz, sounding,
                     unitsToTicks(sounding)});
    // Short notes can lose their gap to rounding: at tempo 255 and length 64, u is 5, and 5 / 8 is
    // 0.
    if (gap != 0) emit_(SoundEntry{false, false, 0, 0, gap, unitsToTicks(gap)});
  }

  void pause(int length, int dot_count) {
    if (length == 0) return;  // p0 does nothing, dots or not
    const std::uint32_t u = durationUnits(settings_.tempo, length, dot_count);
    if (u == 0) return;
    emit_(SoundEntry{false, true, 0, 0, u, unitsToTicks(u)});
  }

  // peek skips blanks, so dots may be spaced out and still count.
  int dots() {
    int count = 0;
    while (peek() == '.') {
      ++pos_;
      ++count;
    }
    return count;
  }

  int requiredNumber(int low, int high) {
    // The range test sees the number after its reduction modulo 256, so l260 is taken as l4.
    const std::optional<int> n = number(true);
    if (!n || *n < low || *n > high) raiseError(kIllegalFunctionCall);
    return *n;
  }

  // A number reduced modulo 256 to 0..255, or nothing when none is written here.
  std::optional<int> number(bool sign_allowed) {
    bool negative = false;
    std::optional<char> c = peek();
    if (sign_allowed && (c == '+' || c == '-')) {
      negative = c == '-';
      ++pos_;
      c = peek();
      // A sign must be followed by a digit or by '=', blanks aside; a bare sign is a fault.
      if (!c || (!isDigit(*c) && *c != '=')) raiseError(kIllegalFunctionCall);
    }
    if (c == '=') {
      ++pos_;
      return reduce(variableNumber(), negative);
    }
    if (!c || !isDigit(*c)) return std::nullopt;
    int value = 0;
    while ((c = peek()) && isDigit(*c)) {
      ++pos_;
      // Reducing at each digit keeps the value below 256, so no run of digits can overflow, and
      // the result is the same as reducing at the end: 300 gives 44.
      value = (value * 10 + (*c - '0')) % 256;
    }
    return reduce(value, negative);
  }

  static int reduce(long value, bool negative) {
    long r = (negative ? -value : value) % 256;
    // The remainder takes the sign of the dividend, so -10 stays -10 and becomes 246 here.
    if (r < 0) r += 256;
    return static_cast<int>(r);
  }

  long variableNumber() {
    const std::string_view name = variableName();
    std::optional<double> value;
    if (lookup_.number) value = lookup_.number(name);
    // Checked before the conversion, because lrint has no dependable result for a NaN or a value
    // beyond long.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 32767.5) {
      raiseError(kIllegalFunctionCall);
    }
    return std::lrint(*value);  // nearest, halves to even, as every integer conversion
  }

  // A variable's name runs up to the next ';', which ends the reference.
  std::string_view variableName() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    const std::size_t start = pos_;
    const std::size_t end = text_.find(';', start);
    // In =ab;8 the name is ab and reading resumes at the 8. A missing ';' or an empty name is a
    // fault. Blanks before the name are skipped, but later ones belong to it.
    if (end == std::string_view::npos || end == start) raiseError(kIllegalFunctionCall);
    pos_ = end + 1;
    return text_.substr(start, end - start);
  }

  // The next character that is not a blank or a tab, left in place.
  std::optional<char> peek() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ == text_.size()) return std::nullopt;
    return text_[pos_];
  }

  std::optional<char> next() {
    const std::optional<char> c = peek();
    if (c) ++pos_;
    return c;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  TuneSettings& settings_;
  const std::function<void(const SoundEntry&)>& emit_;
  const TuneLookup& lookup_;
  int depth_;
  int& named_texts_;
};

}  // namespace

// Each octave below 6 halves the table value once, and adding half the divisor first does the
// rounding: c in octave 4 is (4186 + 2) >> 2 = 1047. Octave 6 shifts by 0 and adds 0. The
// arguments must lie in 1..12 and 0..6, as nothing is checked here.
std::uint32_t noteFrequencyHz(int semitone, int octave) {
  const int shift = 6 - octave;
  const std::uint32_t top = kTopOctaveHz[static_cast<std::size_t>(semitone - 1)];
  // Nearest whole hertz, halves upward.
  return (top + ((1u << shift) >> 1)) >> shift;
}

// Each dot adds half of the previous addition: 200 units with two dots become 200 + 100 + 50 =
// 350. The loop ends once the halves reach 0, however many dots follow. Neither tempo nor length
// may be 0, since their product is the divisor.
std::uint32_t durationUnits(int tempo, int length, int dots) {
  const std::uint32_t u = 96000u / static_cast<std::uint32_t>(tempo * length);
  std::uint32_t total = u;
  std::uint32_t increment = u;
  for (int i = 0; i < dots && increment != 0; ++i) {
    increment /= 2;
    total += increment;
    if (total > 65535) raiseError(kIllegalFunctionCall);
  }
  return total;
}

std::uint32_t unitsToTicks(std::uint32_t units) {
  // Integer halving drops the odd half tick: 175 units give 175 + 87 = 262.
  const std::uint32_t ticks = units + units / 2;
  return ticks > 65535 ? 65535 : ticks;
}

void readTune(std::string_view tune, TuneSettings& settings,
              const std::function<void(const SoundEntry&)>& emit, const TuneLookup& lookup) {
  // Nested readers share this counter by reference, so the limit covers the whole reading and
  // starts afresh with the next call.
  int named_texts = 0;
  Reader(tune, settings, emit, lookup, 0, named_texts).run();
}

}  // namespace graf::console
