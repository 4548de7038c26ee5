// Our text score: instruments, sections of parallel voice lines, and a play
// list. Parsed into timed MIDI-like events for the renderer.
#pragma once

#include <string>
#include <vector>

namespace music {

struct TInstrument {
  std::string name;
  int channel = 0;
  bool drums = false;
  int program = 0;
  int volume = 100, pan = 64, reverb = 40, chorus = 0;
};

struct TEvent {
  enum class EKind { NoteOff, Control, NoteOn };  // this order at equal times
  double seconds = 0.0;
  EKind kind = EKind::NoteOn;
  int channel = 0, key = 0, value = 0;  // key is the controller number for Control
};

struct TScore {
  std::vector<TInstrument> instruments;
  std::vector<TEvent> events;  // sorted by time, then kind
  double seconds = 0.0;        // length of the play list, without release tails
  bool loop = false;
};

// Fills score or returns false with a message naming the line.
bool ParseScore(const std::string& text, TScore& score, std::string& error);

}  // namespace music
