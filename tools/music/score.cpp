/*
 * Turns score text, line by line, into a time-sorted list of channel events. Outside a section a
 * line takes effect at once; inside one, its tokens are stored by instrument until "end", when
 * they are expanded and parsed into notes measured in beats. A play line then converts a section's
 * beats to seconds at the current tempo and appends events at a running clock. Order therefore
 * matters: an instrument must be declared before the section using it, and a section must be
 * closed before it is played. Parsing stops at the first fault, which is reported through the
 * shared error string.
 */
#include "music/score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace music {

namespace {

// Times are in beats from the start of the section, so one section can be played at several
// tempos. For a controller, velocity carries the value.
struct TNote {
  double beat = 0.0, length = 0.0;  // length is how long the key is held
  int key = 0, velocity = 0;
  bool control = false;  // a controller value (key = controller)
};

// The instrument is an index into score.instruments, which stays valid because that list only
// grows.
struct TVoice {
  int instrument = -1;
  std::vector<TNote> notes;
  double beats = 0.0;
};

struct TSection {
  std::vector<TVoice> voices;
  double beats = 0.0;
};

struct TParser {
  TParser(TScore& s, std::string& e) : score(s), error(e) {}
  TScore& score;
  std::string& error;
  // Counts blank and comment lines too, so it matches the line shown in an editor.
  int line = 0;
  std::map<std::string, TSection> sections;
  // Raw tokens by instrument name. Several lines for one instrument are joined in order, so a long
  // part can be split.
  std::map<std::string, std::vector<std::string>> pendingVoices;
  // Doubles as the parser's mode: while it is not empty, lines are read as voices or "end".
  std::string openSection;
  // Read when a section is played, not when it is written, so a change affects later play lines
  // only. barBeats is read when a section closes.
  double tempo = 120.0;
  double barBeats = 4.0;
  double now = 0.0;  // seconds into the play list

  // Returns false so that callers can fail in one statement. Voice tokens are parsed at "end", so
  // their faults carry that line's number; CloseSection adds the section and instrument names.
  bool Fail(const std::string& message) {
    error = "line " + std::to_string(line) + ": " + message;
    return false;
  }

  int FindInstrument(const std::string& name) const {
    for (size_t i = 0; i < score.instruments.size(); ++i)
      if (score.instruments[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // Accepts a plain number or one fraction: "3/4" gives 0.75, while "3/", "1/0" and "1/2/3" fail
  // because a part is empty, zero or not fully consumed. Negative numbers pass, so callers check
  // the range. value may be overwritten even on failure.
  static bool Number(const std::string& text, double& value) {
    if (text.empty()) return false;
    const size_t slash = text.find('/');
    char* end = nullptr;
    if (slash != std::string::npos) {
      const std::string top = text.substr(0, slash), bottom = text.substr(slash + 1);
      const double a = std::strtod(top.c_str(), &end);
      if (*end || top.empty()) return false;
      const double b = std::strtod(bottom.c_str(), &end);
      if (*end || bottom.empty() || b == 0.0) return false;
      value = a / b;
      return true;
    }
    value = std::strtod(text.c_str(), &end);
    return *end == 0;
  }

  static int DrumKey(const std::string& name) {
    static const std::map<std::string, int> drums = {
        {"kick", 36}, {"rim", 37},    {"snare", 38}, {"clap", 39}, {"tom3", 43},
        {"hat", 42},  {"tom2", 47},   {"ohat", 46},  {"tom1", 50}, {"crash", 49},
        {"ride", 51}, {"crash2", 57}, {"tamb", 54},  {"roll", 40}};
    const auto it = drums.find(name);
    return it == drums.end() ? -1 : it->second;
  }

  // "c4", "f#3", "bb2": MIDI key, or -1.
  static int PitchKey(const std::string& name) {
    static constexpr int classes[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
    if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') return -1;
    // "c4" is 12 * 5 + 0 = 60 and "bb2" is 12 * 3 + 10 = 46. A 'b' after the letter counts as a
    // flat only if something follows it; "b2" has a digit there and stays natural.
    int pitch = classes[name[0] - 'a'];
    size_t pos = 1;
    if (name[pos] == '#')
      ++pitch, ++pos;
    else if (name[pos] == 'b' && pos + 1 < name.size())
      --pitch, ++pos;
    if (pos >= name.size()) return -1;
    char* end = nullptr;
    const long octave = std::strtol(name.c_str() + pos, &end, 10);
    if (*end || octave < 0 || octave > 8) return -1;
    return static_cast<int>(12 * (octave + 1) + pitch);
  }

  // Expands "( ... )xN" groups.
  bool Expand(const std::vector<std::string>& raw, std::vector<std::string>& out) {
    // "(kick" and "snare)x4" are read as "(", "kick" and "snare", ")x4".
    std::vector<std::string> in;
    for (std::string token : raw) {
      while (token.size() > 1 && token[0] == '(') in.push_back("("), token.erase(0, 1);
      // Only the last ")x" of a token is split off, so two closing groups need a space between
      // them: "kick)x2 )x3".
      const size_t close = token.rfind(")x");
      if (close != std::string::npos && close > 0) {
        in.push_back(token.substr(0, close));
        in.push_back(token.substr(close));
      } else {
        in.push_back(token);
      }
    }
    // The bottom entry collects the result and each "(" opens a new level. A closing token appends
    // its copies to the level beneath, so nesting multiplies: "(a (b)x2 )x3" yields "a b b" three
    // times.
    std::vector<std::vector<std::string>> stack(1);
    for (const auto& token : in) {
      if (token == "(") {
        stack.emplace_back();
      } else if (token.size() >= 2 && token[0] == ')' && token[1] == 'x') {
        double count = 0;
        // A stack of one means there is no open group to close. Fractional counts are cut down, so
        // 2.9 repeats twice.
        if (stack.size() < 2 || !Number(token.substr(2), count) || count < 1)
          return Fail("bad repeat " + token);
        std::vector<std::string> group = std::move(stack.back());
        stack.pop_back();
        for (int i = 0; i < static_cast<int>(count); ++i)
          stack.back().insert(stack.back().end(), group.begin(), group.end());
      } else {
        stack.back().push_back(token);
      }
    }
    if (stack.size() != 1) return Fail("unclosed repeat");
    out = std::move(stack.back());
    return true;
  }

  bool ParseVoice(const std::vector<std::string>& raw, TVoice& voice, bool drums) {
    std::vector<std::string> tokens;
    if (!Expand(raw, tokens)) return false;
    // Length, gate and velocity persist from token to token until changed, and start afresh for
    // each voice. By default a key is held for 92% of its one beat.
    double beat = 0.0, duration = 1.0, gate = 0.92;
    int velocity = 80;
    bool inChord = false;
    std::vector<int> chord;
    for (const auto& token : tokens) {
      if (token == "|") {
        // Bar lines are checked, so a slip in a long line is found where it is.
        const double into = std::fmod(beat, barBeats);
        // Sums of fractions may land just under a bar, so a remainder close to either end passes.
        // In a meter of 4, beat 7.9999999 is accepted and beat 7.5 is refused.
        if (into > 1e-6 && barBeats - into > 1e-6)
          return Fail("a bar line falls at beat " + std::to_string(beat));
        continue;
      }
      if (token[0] == 'v' && token.size() > 1 &&
          std::isdigit(static_cast<unsigned char>(token[1]))) {
        double v;
        if (!Number(token.substr(1), v)) return Fail("bad velocity " + token);
        // The minimum is 1 because MIDI treats a note-on with velocity 0 as a note-off.
        velocity = std::clamp(static_cast<int>(v), 1, 127);
        continue;
      }
      if (token[0] == '~' && token.size() > 1) {
        double g;
        if (!Number(token.substr(1), g)) return Fail("bad gate " + token);
        // The value is a percentage. Staying below 1 releases a key before the next note starts,
        // so a repeated key is not cut off by the earlier note's release.
        gate = std::clamp(g / 100.0, 0.05, 0.99);
        continue;
      }
      if (token.size() > 2 && token[0] == 'e' && token[1] == 'x') {
        // exN: expression now; exA>B:D: a swell from A to B over D beats.
        const std::string body = token.substr(2);
        const size_t arrow = body.find('>');
        double from, to = 0, over = 0;
        if (arrow == std::string::npos) {
          if (!Number(body, from)) return Fail("bad expression " + token);
          voice.notes.push_back({beat, 0.0, 11, std::clamp(static_cast<int>(from), 0, 127), true});
          continue;
        }
        const size_t colon = body.find(':');
        if (colon == std::string::npos || !Number(body.substr(0, arrow), from) ||
            !Number(body.substr(arrow + 1, colon - arrow - 1), to) ||
            !Number(body.substr(colon + 1), over) || over <= 0)
          return Fail("bad swell " + token);
        // Sixteen steps a beat with both ends included: "ex40>100:2" sends 33 values, with 70 at
        // its midpoint. beat is not advanced, so the notes that follow sound under the swell.
        const int steps = std::max(1, static_cast<int>(over * 16));
        for (int s = 0; s <= steps; ++s) {
          const double f = static_cast<double>(s) / steps;
          voice.notes.push_back({beat + over * f, 0.0, 11,
                                 std::clamp(static_cast<int>(from + (to - from) * f), 0, 127),
                                 true});
        }
        continue;
      }
      std::string word = token;
      bool opens = false, closes = false;
      // The order of stripping matters: "[" first, then the length, then "]". In "[c4 e4 g4]:2"
      // the last token splits into "g4]" and "2" before its bracket is removed.
      if (word[0] == '[') opens = true, word = word.substr(1);
      std::string length;
      const size_t colon = word.find(':');
      if (colon != std::string::npos) length = word.substr(colon + 1), word = word.substr(0, colon);
      if (!word.empty() && word.back() == ']') closes = true, word.pop_back();
      if (opens) {
        if (inChord) return Fail("chord inside a chord");
        inChord = true;
        chord.clear();
      }
      if (!length.empty() && !Number(length, duration)) return Fail("bad length " + token);
      if (duration <= 0) return Fail("bad length " + token);
      if (!length.empty() && inChord && !closes) return Fail("length inside a chord: " + token);
      const bool rest = word == "r";
      // A lone "[" or "]" leaves an empty word, which adds no key but still opens or closes the
      // chord.
      if (!rest && !word.empty()) {
        const int key = drums ? DrumKey(word) : PitchKey(word);
        if (key < 0) return Fail("unknown note " + word);
        chord.push_back(key);
      }
      if (rest && inChord) return Fail("rest inside a chord");
      if (inChord && !closes) continue;
      if (closes && !inChord) return Fail("] without [");
      inChord = false;
      // A plain note is a chord of one key. Holding is shortened by the gate but the beat moves by
      // the full length: "c4:2" at 0.92 is held for 1.84 beats and the next note starts 2 beats
      // later.
      for (int key : chord) voice.notes.push_back({beat, duration * gate, key, velocity, false});
      chord.clear();
      beat += duration;
    }
    if (inChord) return Fail("unclosed chord");
    voice.beats = beat;
    return true;
  }

  bool CloseSection() {
    TSection section;
    for (const auto& [name, tokens] : pendingVoices) {
      TVoice voice;
      voice.instrument = FindInstrument(name);
      if (voice.instrument < 0)
        return Fail("unknown instrument " + name + " in section " + openSection);
      if (!ParseVoice(tokens, voice, score.instruments[voice.instrument].drums)) {
        error += " (section " + openSection + ", " + name + ")";
        return false;
      }
      section.voices.push_back(std::move(voice));
    }
    // The longest voice sets the length and the others must match it, so short parts need written
    // rests. The tolerance absorbs rounding in summed fractions.
    for (const auto& voice : section.voices) section.beats = std::max(section.beats, voice.beats);
    for (const auto& voice : section.voices)
      if (std::fabs(voice.beats - section.beats) > 1e-6)
        return Fail("in section " + openSection + " " + score.instruments[voice.instrument].name +
                    " lasts " + std::to_string(voice.beats) + " beats, the section " +
                    std::to_string(section.beats));
    sections[openSection] = std::move(section);
    pendingVoices.clear();
    openSection.clear();
    return true;
  }

  bool Play(const std::string& name, int repeats, int transpose) {
    const auto it = sections.find(name);
    if (it == sections.end()) return Fail("no section " + name);
    // At tempo 120 a beat lasts 0.5 s, so playing an 8-beat section twice moves the clock by 8 s.
    const double secondsPerBeat = 60.0 / tempo;
    for (int r = 0; r < repeats; ++r) {
      for (const auto& voice : it->second.voices) {
        const TInstrument& instrument = score.instruments[voice.instrument];
        for (const auto& note : voice.notes) {
          const double start = now + note.beat * secondsPerBeat;
          if (note.control) {
            score.events.push_back(
                {start, TEvent::EKind::Control, instrument.channel, note.key, note.velocity});
            continue;
          }
          // Drum keys select sounds rather than pitches, so they are not transposed. The note-off
          // reuses the clamped key and so matches its note-on.
          const int key = std::clamp(note.key + (instrument.drums ? 0 : transpose), 0, 127);
          score.events.push_back(
              {start, TEvent::EKind::NoteOn, instrument.channel, key, note.velocity});
          score.events.push_back({start + note.length * secondsPerBeat, TEvent::EKind::NoteOff,
                                  instrument.channel, key, 0});
        }
      }
      // Moves by the section's full length rather than to its last release, so closing rests keep
      // their time.
      now += it->second.beats * secondsPerBeat;
    }
    return true;
  }

  bool Instrument(std::istringstream& in) {
    TInstrument instrument;
    if (!(in >> instrument.name)) return Fail("instrument without a name");
    if (FindInstrument(instrument.name) >= 0)
      return Fail("instrument " + instrument.name + " twice");
    std::string key;
    while (in >> key) {
      if (key == "drums") {
        instrument.drums = true;
        continue;
      }
      int value;
      if (!(in >> value) || value < 0 || value > 127) return Fail("bad value for " + key);
      if (key == "program")
        instrument.program = value;
      else if (key == "volume")
        instrument.volume = value;
      else if (key == "pan")
        instrument.pan = value;
      else if (key == "reverb")
        instrument.reverb = value;
      else if (key == "chorus")
        instrument.chorus = value;
      else
        return Fail("unknown instrument setting " + key);
    }
    if (instrument.drums) {
      // Zero-based channel 9 is the General MIDI percussion channel. Melodic instruments skip it:
      // the ninth gets 8, the tenth gets 10, and a sixteenth is refused.
      instrument.channel = 9;
    } else {
      int melodic = 0;
      for (const auto& other : score.instruments) melodic += other.drums ? 0 : 1;
      instrument.channel = melodic < 9 ? melodic : melodic + 1;
      if (instrument.channel > 15) return Fail("too many instruments");
    }
    for (const auto& other : score.instruments)
      if (other.drums && instrument.drums) return Fail("one drum kit only");
    score.instruments.push_back(instrument);
    return true;
  }

  bool Statement(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    if (!openSection.empty()) {
      if (word == "end") return CloseSection();
      // The colon must end the word, so "bass: c4" is read and "bass:c4" is refused. The name
      // itself is checked when the section closes.
      const size_t colon = word.find(':');
      if (colon == std::string::npos || colon + 1 != word.size())
        return Fail("expected <instrument>: or end");
      auto& tokens = pendingVoices[word.substr(0, colon)];
      std::string token;
      while (in >> token) tokens.push_back(token);
      return true;
    }
    if (word == "tempo") {
      if (!(in >> tempo) || tempo < 20 || tempo > 400) return Fail("bad tempo");
      return true;
    }
    if (word == "meter") {
      if (!(in >> barBeats) || barBeats <= 0 || barBeats > 32) return Fail("bad meter");
      return true;
    }
    if (word == "loop") {
      score.loop = true;
      return true;
    }
    if (word == "instrument") return Instrument(in);
    if (word == "section") {
      if (!(in >> openSection)) return Fail("section without a name");
      if (sections.count(openSection)) return Fail("section " + openSection + " twice");
      return true;
    }
    if (word == "play") {
      std::string name, option;
      if (!(in >> name)) return Fail("play what?");
      int repeats = 1, transpose = 0;
      while (in >> option) {
        if (option.size() > 1 && option[0] == 'x') {
          // atoi gives 0 for text that is not a number, which the next check refuses.
          repeats = std::atoi(option.c_str() + 1);
          if (repeats < 1) return Fail("bad repeat count");
        } else if (option == "transpose") {
          if (!(in >> transpose) || std::abs(transpose) > 24) return Fail("bad transpose");
        } else {
          return Fail("unknown play option " + option);
        }
      }
      return Play(name, repeats, transpose);
    }
    return Fail("unknown statement " + word);
  }
};

}  // namespace

bool ParseScore(const std::string& text, TScore& score, std::string& error) {
  score = TScore{};
  TParser parser(score, error);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    ++parser.line;
    const size_t first = line.find_first_not_of(" \t\r");
    // A '#' opens a comment only at the start of a line, since elsewhere it marks a sharp.
    // Skipping '\r' makes blank lines with Windows endings count as blank.
    if (first == std::string::npos || line[first] == '#') continue;
    if (!parser.Statement(line.substr(first))) return false;
  }
  if (!parser.openSection.empty())
    return parser.Fail("section " + parser.openSection + " has no end");
  if (score.instruments.empty() || score.events.empty())
    return parser.Fail("the score plays nothing");
  // The length is where the play list ends, not the last event; Render uses it as the loop length.
  score.seconds = parser.now;
  // Events were appended voice by voice and Render needs them in time order. Ties go by the order
  // of the EKind values, and the stable sort keeps equal events as written.
  std::stable_sort(score.events.begin(), score.events.end(), [](const TEvent& a, const TEvent& b) {
    if (a.seconds != b.seconds) return a.seconds < b.seconds;
    return a.kind < b.kind;
  });
  return true;
}

}  // namespace music
