// Synthesises the demo game's sounds into a folder (data/sounds/):
//   menu_theme.ogg   a calm minor-key loop for the menu, 24 seconds
//   button_click.wav the press of a menu button
//   button_over.wav  a soft tick after the press
//   slider_tick.wav  a short tone when the volume slider is let go
// Everything is computed here; the same code always gives the same sound.
#include "Synth.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using soundgen::AddClick;
using soundgen::AddEcho;
using soundgen::AddNote;
using soundgen::Note;
using soundgen::NoteFrequency;

// Four bars of six seconds over A minor, F, C and G: a low pad holds the
// chord, a plucked arpeggio walks up and down it. The last bar leads back
// to the first, so the piece loops.
std::vector<float> MenuTheme()
{
    std::vector<float> buffer;
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 55, 64}, {55, 59, 62}};
    const double bar = 6.0;
    for (int b = 0; b < 4; ++b) {
        for (int v = 0; v < 3; ++v) {
            Note pad;
            pad.start = b * bar;
            pad.length = bar;
            pad.frequency = NoteFrequency(chords[b][v] - 12);
            pad.amplitude = 0.07;
            pad.attack = 1.2;
            pad.release = 1.2;
            pad.harmonics = {1.0, 0.35, 0.12};
            pad.vibratoDepth = 0.002;
            pad.vibratoRate = 4.0 + v;
            AddNote(buffer, pad);
        }
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step) {
            const int i = pattern[step];
            Note pluck;
            pluck.start = b * bar + step * (bar / 8);
            pluck.length = 1.4;
            pluck.frequency = NoteFrequency(chords[b][i] + (step >= 4 ? 12 : 0));
            pluck.amplitude = 0.09;
            pluck.attack = 0.005;
            pluck.release = 1.3;
            pluck.harmonics = {1.0, 0.5, 0.2, 0.08};
            AddNote(buffer, pluck);
        }
    }
    AddEcho(buffer, 0.375, 0.3);
    // The loop is exactly four bars; what rang past the end wraps to the start.
    const size_t loop = static_cast<size_t>(4 * bar * soundgen::kRate);
    for (size_t i = loop; i < buffer.size(); ++i)
        buffer[i - loop] += buffer[i];
    buffer.resize(loop);
    soundgen::Normalise(buffer, 0.7);
    return buffer;
}

std::vector<float> ButtonClick()
{
    std::vector<float> buffer;
    AddClick(buffer, 0.0, 0.03, 0.6, 7);
    Note body;
    body.length = 0.09;
    body.frequency = 660.0;
    body.amplitude = 0.4;
    body.attack = 0.002;
    body.release = 0.08;
    body.glide = 0.7;
    body.harmonics = {1.0, 0.3};
    AddNote(buffer, body);
    soundgen::Normalise(buffer, 0.8);
    return buffer;
}

std::vector<float> ButtonOver()
{
    std::vector<float> buffer;
    Note tick;
    tick.length = 0.12;
    tick.frequency = 1320.0;
    tick.amplitude = 0.3;
    tick.attack = 0.003;
    tick.release = 0.11;
    tick.harmonics = {1.0, 0.15};
    AddNote(buffer, tick);
    soundgen::Normalise(buffer, 0.5);
    return buffer;
}

std::vector<float> SliderTick()
{
    std::vector<float> buffer;
    for (int i = 0; i < 2; ++i) {
        Note tone;
        tone.start = i * 0.07;
        tone.length = 0.15;
        tone.frequency = NoteFrequency(81 + i * 7);
        tone.amplitude = 0.3;
        tone.attack = 0.004;
        tone.release = 0.12;
        tone.harmonics = {1.0, 0.2};
        AddNote(buffer, tone);
    }
    soundgen::Normalise(buffer, 0.6);
    return buffer;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = soundgen::WriteSound(folder + "menu_theme.ogg", MenuTheme());
    ok = soundgen::WriteSound(folder + "button_click.wav", ButtonClick()) && ok;
    ok = soundgen::WriteSound(folder + "button_over.wav", ButtonOver()) && ok;
    ok = soundgen::WriteSound(folder + "slider_tick.wav", SliderTick()) && ok;
    return ok ? 0 : 1;
}
