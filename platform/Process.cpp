/*
 * Runs programs through posix_spawn without a shell and waits for them, splits command lines by
 * the Windows C runtime's rules, and searches PATH for commands. RunProgramAndWait and
 * RunCommandAndWait both build a full argument list and hand it to Spawn. The two differ only in
 * whether the spawn searches PATH for the program.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Passing environ lets the child inherit this process's environment.
extern char** environ;

namespace platform {
namespace {

int Spawn(const std::string& program, const std::vector<std::string>& arguments, bool searchPath)
{
    // The pointers point into the caller's strings, which must stay unchanged until the spawn
    // returns. The const_cast is needed because the spawn calls take non-const pointers.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const int failure = searchPath
                            ? posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(),
                                           environ)
                            : posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(),
                                          environ);
    if (failure != 0)
        return -1;
    int status = 0;
    // The wait is retried when a signal interrupts it; any other wait failure gives -1.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> arguments;
    std::string current;
    // inArgument is set by quotes too, so a lone "" yields one empty argument.
    bool inArgument = false;
    bool quoted = false;
    const size_t length = commandLine.size();
    for (size_t i = 0; i < length;) {
        const char c = commandLine[i];
        // A run of backslashes is counted first. For example, three backslashes before a quote
        // give one backslash (3 / 2), and the odd one makes the quote literal.
        if (c == '\\') {
            size_t backslashes = 0;
            while (i < length && commandLine[i] == '\\') {
                ++backslashes;
                ++i;
            }
            inArgument = true;
            if (i < length && commandLine[i] == '"') {
                current.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    current += '"';
                    ++i;
                }
                // An even run leaves the quote to open or close a group.
            } else {
                current.append(backslashes, '\\');
            }
            continue;
        }
        if (c == '"') {
            inArgument = true;
            // Inside quotes, a doubled quote gives one literal quote and leaves the group open, so
            // "a""b" yields a"b.
            if (quoted && i + 1 < length && commandLine[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        current += c;
        inArgument = true;
        ++i;
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

int RunProgramAndWait(const std::string& programPath, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all;
    all.reserve(arguments.size() + 1);
    all.push_back(programPath);
    all.insert(all.end(), arguments.begin(), arguments.end());
    // Without a PATH search, a relative programPath is taken from the working directory.
    return Spawn(programPath, all, false);
}

int RunCommandAndWait(const std::vector<std::string>& arguments)
{
    // An empty list or an empty name gives -1 without starting anything.
    if (arguments.empty() || arguments[0].empty())
        return -1;
    return Spawn(arguments[0], arguments, true);
}

bool IsCommandAvailable(const std::string& name)
{
    // A name with a slash is a path, not a command to look up.
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string folders(path);
    size_t start = 0;
    // The <= bound lets a trailing colon add one more empty entry, and empty entries mean the
    // working folder. For example, "/bin::" checks /bin, then ., then . again.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        struct stat info {};
        // Only a regular file this process may execute counts, so a folder with the same name is
        // passed over.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace platform
