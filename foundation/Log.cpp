#include "foundation/Log.h"

#include <log4cplus/consoleappender.h>
#include <log4cplus/fileappender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/layout.h>
#include <log4cplus/logger.h>

#include <memory>

namespace ph {

namespace {

const char* const kLayoutPattern = "%d{%H:%M:%S.%q} %-5p: %m%n";

int verbosity = 0;
bool setUpDone = false;
LogListener listener = nullptr;
void* listenerContext = nullptr;

// Kept apart from every other process-wide variable on purpose: nothing here
// may touch the autorelease pool state.
const log4cplus::LogLevel kLevelTable[5] = {
    log4cplus::ERROR_LOG_LEVEL, log4cplus::WARN_LOG_LEVEL, log4cplus::INFO_LOG_LEVEL,
    log4cplus::DEBUG_LOG_LEVEL, log4cplus::TRACE_LOG_LEVEL,
};

string& LogFileName()
{
    static string name = "Log.log";
    return name;
}

// Never destroyed: objects that end during the process's exit, after this
// handle's first use, may still write a line.
log4cplus::Logger& RootLogger()
{
    static log4cplus::Logger* root = new log4cplus::Logger(log4cplus::Logger::getRoot());
    return *root;
}

void SetUpLogging()
{
    // The library is initialised once and never shut down: objects destroyed
    // at exit may still write a line.
    log4cplus::initialize();
    log4cplus::Logger& root = RootLogger();

    log4cplus::SharedAppenderPtr file(new log4cplus::FileAppender(
        LogFileName(), std::ios_base::out | std::ios_base::trunc, /*immediateFlush=*/true));
    file->setName("FileLogger");
    file->setLayout(std::make_unique<log4cplus::PatternLayout>(kLayoutPattern));
    root.addAppender(file);

    // Standard error stands in for a debugger output channel.
    log4cplus::SharedAppenderPtr debug(
        new log4cplus::ConsoleAppender(/*logToStdErr=*/true, /*immediateFlush=*/true));
    debug->setName("DebugLogger");
    debug->setLayout(std::make_unique<log4cplus::PatternLayout>(kLayoutPattern));
    root.addAppender(debug);

    root.log(log4cplus::INFO_LOG_LEVEL, "[Log started]");
    setUpDone = true;
}

} // namespace

int GetLogVerbosity()
{
    return verbosity;
}

void SetLogVerbosity(int value)
{
    verbosity = value;
}

void SetLogFileName(const string& fileName)
{
    LogFileName() = fileName;
}

const string& GetLogFileName()
{
    return LogFileName();
}

void SetLogListener(LogListener newListener, void* context)
{
    listener = newListener;
    listenerContext = context;
}

LogLine::LogLine(int level) : level_(level)
{
    if (!setUpDone)
        SetUpLogging();
}

LogLine::~LogLine()
{
    if (!setUpDone || level_ < 0 || level_ > 4)
        return;
    const string message = text_.str();
    RootLogger().log(kLevelTable[level_], message, nullptr, -1);
    if (listener)
        listener(level_, message, listenerContext);
}

} // namespace ph
