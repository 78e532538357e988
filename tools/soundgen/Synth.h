#pragma once

// Small building blocks for synthesising the demo's sounds: notes with an
// envelope, added into a mono buffer of float samples.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;

struct Note {
    double start = 0.0;     // seconds
    double length = 0.5;    // seconds, release included
    double frequency = 440.0;
    double amplitude = 0.2;
    double attack = 0.01;   // seconds to full level
    double release = 0.2;   // seconds of fade at the end
    // Partials: overtone n (1-based) at strength harmonics[n - 1].
    std::vector<double> harmonics{1.0};
    // Pitch glide over the note, as a factor reached at its end.
    double glide = 1.0;
    // Slow vibrato.
    double vibratoDepth = 0.0;
    double vibratoRate = 5.0;
};

// Adds the note into the buffer (grown as needed).
void AddNote(std::vector<float>& buffer, const Note& note);

// Adds a short burst of filtered noise (a click), deterministic.
void AddClick(std::vector<float>& buffer, double start, double length, double amplitude,
              uint32_t seed);

// A feedback echo over the buffer.
void AddEcho(std::vector<float>& buffer, double delay, double feedback);

// Scales the buffer so that its peak is `peak`.
void Normalise(std::vector<float>& buffer, double peak);

// Equal-tempered frequency of a MIDI note number (69 = A 440).
double NoteFrequency(int midiNote);

// Writes 16-bit WAV or Ogg Vorbis by the file's extension; false on failure.
bool WriteSound(const std::string& path, const std::vector<float>& buffer);

} // namespace soundgen
