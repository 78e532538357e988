#pragma once

#include "foundation/String.h"

#include <sstream>

namespace ph {

// Log levels. A line is opened only when the process-wide verbosity is at
// least its level; the verbosity starts at 0 (errors only).
enum LogLevel : int {
    kLogError = 0,
    kLogWarning = 1,
    kLogInfo = 2,
    kLogDebug = 3,
    kLogTrace = 4,
};

int GetLogVerbosity();
void SetLogVerbosity(int verbosity);

// The file the log opens on its first line ("Log.log" by default). Changing
// it after the first line has no effect on the open file.
void SetLogFileName(const string& fileName);
const string& GetLogFileName();

// Receives every emitted line's message (without the layout); the in-game
// console listens here. Pass null to stop listening.
using LogListener = void (*)(int level, const string& message, void* context);
void SetLogListener(LogListener listener, void* context);

// One log line under construction; emitted when it ends. The first line of the
// process sets the log up: the log file is created (emptied) and starts with
// "[Log started]". Lines also go to standard error.
class LogLine {
public:
    explicit LogLine(int level);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    template <class T>
    LogLine& operator<<(const T& value)
    {
        text_ << value;
        return *this;
    }

private:
    std::ostringstream text_;
    int level_;
};

} // namespace ph

// PH_LOG(ph::kLogError) << "file not found " << path;
// The verbosity test comes first, so a suppressed line builds no text.
#define PH_LOG(level) \
    if (::ph::GetLogVerbosity() < (level)) { \
    } else \
        ::ph::LogLine(level)
