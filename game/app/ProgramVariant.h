#pragma once

// The two programs built from this tree. They differ only at start-up: the
// screensaver ends at once on a settings or preview request, copies its own
// settings file, shows no warning when the audio device fails, keeps the
// command line's choice of the logo and tells the scripts through
// _SCREENSAVER.
enum class ProgramVariant {
    kGame,
    kScreensaver,
};
