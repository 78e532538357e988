#pragma once

// Runs the real game program headless in a folder of the test's own:
//   <temp>/program/   the program (a hard link, or a copy), its data/ with the
//                     system font and the scripts the test writes;
//   <temp>/work/      the working folder (app.ini, journal.txt);
//   <temp>/home/      the desktop's data home, so the player data folder is
//                     <temp>/home/Tarnwick/Vellmoor - Quillhaven CE/.
// Scripts note what happens with note("text"), which appends a line to
// work/journal.txt (see kJournalLua).

#include "tests/foundation/FileTestSupport.h"
#include "tests/support/LeakSuppressions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace programtest {

// Defines note(text) for any chunk: each call appends a line to
// journal.txt in the working folder.
const char* const kJournalLua =
    "function note(text) local f = io.open('journal.txt', 'a') f:write(tostring(text), '\\n') "
    "f:close() end ";

// Ends the run after `frames` frames: a counter object on the application.
inline std::string ExitAfterFramesLua(int frames)
{
    return "local left = " + std::to_string(frames) +
           " local exitTimer = CreateTimer(0, function() left = left - 1 "
           "if left <= 0 then GetApplication():PerformExit() end end) "
           "exitTimer.cyclic = true GetApplication():Add(exitTimer) ";
}

struct ProgramResult {
    int exitCode = -1;
    int signal = 0; // the signal that ended the program, when one did
    bool timedOut = false;
    // Standard output and standard error, interleaved.
    std::string output;
};

class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& program)
    {
        folder_.AddFolder("program/data/scripts");
        folder_.AddFolder("work");
        folder_.AddFolder("home");
        const std::string installed = folder_ / "program/vellmoor";
        if (link(program.c_str(), installed.c_str()) != 0) {
            std::ifstream in(program, std::ios::binary);
            std::ofstream(installed, std::ios::binary) << in.rdbuf();
            chmod(installed.c_str(), 0755);
        }
        for (const char* file : {"SystemFont.fnt", "SystemFont.png"})
            folder_.AddFile(std::string("program/data/fonts/") + file,
                            testfiles::ReadFile(std::string(VELLMOOR_SOURCE_DIR) + "/data/fonts/" +
                                                file));
        folder_.AddFile("suppressions.txt", LeakSuppressions());
        AddScript("preinit.lua", "GetApplication():SetPreinitFullScreen(false)\n");
    }

    // A file below program/data/scripts/.
    void AddScript(const std::string& name, const std::string& text)
    {
        folder_.AddFile("program/data/scripts/" + name, text);
    }
    // Any file below the test's folder.
    void AddFile(const std::string& relative, const std::string& text)
    {
        folder_.AddFile(relative, text);
    }

    std::string Path(const std::string& relative) const { return folder_ / relative; }
    std::string PlayerFolder() const { return folder_ / "home/Tarnwick/Vellmoor - Quillhaven CE/"; }

    // The lines noted so far.
    std::vector<std::string> Journal() const
    {
        std::vector<std::string> lines;
        std::ifstream in(folder_ / "work/journal.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string Log() const { return testfiles::ReadFile(PlayerFolder() + "Log.log"); }

    // Runs the program with these arguments from work/, headless, and waits
    // for it (killed after the timeout).
    ProgramResult Run(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& extraEnvironment = {},
                      int timeoutSeconds = 120,
                      const std::function<void(pid_t)>& whileRunning = {}) const
    {
        std::map<std::string, std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const size_t equals = text.find('=');
            if (equals != std::string::npos)
                environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
        environment["SDL_VIDEODRIVER"] = "offscreen";
        environment["SDL_AUDIODRIVER"] = "dummy";
        environment["ALSOFT_DRIVERS"] = "null";
        environment["XDG_DATA_HOME"] = folder_ / "home";
        environment["VELLMOOR_DESKTOP_SIZE"] = "1920x1080";
        environment["LSAN_OPTIONS"] = "suppressions=" + (folder_ / "suppressions.txt");
        // Options given by the person running the tests come last and win.
        std::string& sanitizer = environment["ASAN_OPTIONS"];
        sanitizer = sanitizer.empty() ? SanitizerOptions()
                                      : std::string(SanitizerOptions()) + ":" + sanitizer;
        for (const auto& entry : extraEnvironment)
            environment[entry.first] = entry.second;

        std::vector<std::string> texts;
        for (const auto& entry : environment)
            texts.push_back(entry.first + "=" + entry.second);
        std::vector<char*> envp;
        for (std::string& text : texts)
            envp.push_back(&text[0]);
        envp.push_back(nullptr);

        const std::string program = folder_ / "program/vellmoor";
        std::vector<std::string> words = arguments;
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);

        const std::string outputPath = folder_ / "output.txt";
        const std::string workFolder = folder_ / "work";
        ProgramResult result;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
            return result;
        }

        if (whileRunning)
            whileRunning(child);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                result.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status) && !result.timedOut)
            result.signal = WTERMSIG(status);
        result.output = testfiles::ReadFile(outputPath);
        return result;
    }

private:
    testfiles::TempFolder folder_;
};

} // namespace programtest
