#pragma once

#include "foundation/String.h"
#include "framework/Element.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace wf {

class ConsoleAppender;
class InputEvent;

// The in-game command line for developers, drawn over the scene: the last
// lines of the log and of the command replies, an input line with history
// and Tab completion, and commands run by the scripts' global
// "ProcessConsoleCommand". Typed text is never run as Lua by itself: the
// scripts look the first word up in their command table.
//
// One console serves the game, the main console; it receives every log line
// and takes keys while the application has made it the key responder.
class Console : public Element {
public:
    static constexpr size_t kKeptLines = 25;
    // Longest output line and longest input line, in bytes; longer text is
    // cut at a character boundary.
    static constexpr size_t kMaxLineBytes = 1024;

    // The one console: created on first use, hidden, paused, z 1000, named
    // "MainConsole", with a log appender that shows every log line in it.
    static Console& GetMainConsole();

    // A console of its own, not attached to the log.
    Console();
    // Detaches its log appender first, so no line reaches it while it dies.
    ~Console() override;

    void Draw() override;
    // When paused: unpauses and clears the input line.
    void Go() override;
    bool KeyDown(InputEvent* event) override;
    bool AcceptsKeyFocus() override { return true; }

    // Appends the text's pieces between line feeds (empty ones kept), then
    // keeps the newest kKeptLines lines.
    void Log(const ph::string& text);
    // Adds the name to those Tab completes, unless it is there already.
    void RegisterCommand(const ph::string& name);

    // Shows the console and runs the engine's frame loop on the console alone
    // (key presses reach it, the scene is drawn, nothing else runs) until the
    // line "y" is entered, the window is closed or the program is asked to
    // end. where names the script position that asked, for the prompt.
    void BlockExecution(const ph::string& where);
    bool IsBlocked() const { return (state_ & kBlocked) != 0; }

    // Backspace, Tab, Enter, up, down and Ctrl+V; true when the key was used
    // up here.
    bool HandleKey(InputEvent* event);
    // Runs one command line; true when it was run (or answered the block).
    bool Execute(const ph::string& line);
    // Replaces the input line with the first registered command (byte order)
    // that begins with it, followed by a blank.
    void CompleteCommand();

    const ph::string& GetInputLine() const { return inputLine_; }
    void SetInputLine(const ph::string& line);
    const std::deque<ph::string>& GetOutputLines() const { return outputLines_; }
    const std::vector<ph::string>& GetHistory() const { return history_; }
    const std::vector<ph::string>& GetCommands() const { return commands_; }

    // The engine's frame function while execution is blocked.
    static bool BlockedFrame();

private:
    enum : uint32_t {
        kBlocked = 0x1,
    };

    void AppendToInput(const ph::string& text);
    void PasteClipboard();
    void AttachAppender();
    void DetachAppender();

    uint32_t state_ = 0;
    ph::string inputLine_;
    std::vector<ph::string> history_;
    std::deque<ph::string> outputLines_;
    std::vector<ph::string> commands_;
    uint32_t historyIndex_ = 0;
    // Only the main console has one; it points back here until detached.
    ConsoleAppender* appender_ = nullptr;
};

} // namespace wf
