#pragma once

#include <log4cplus/appender.h>

namespace wf {

class Console;

// Hands every log line's message (without time or level) to a console. The
// console takes it out of the log before it dies; until then every line
// that passes the log's threshold reaches it.
class ConsoleAppender : public log4cplus::Appender {
public:
    // A new appender named "consoleLogger" in the log's root logger, which
    // owns it.
    static ConsoleAppender* AddToRootLogger(Console* console);
    // Out of the root logger, and deaf from now on.
    void RemoveFromRootLogger();

    ~ConsoleAppender() override;
    void close() override;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override;

private:
    explicit ConsoleAppender(Console* console);

    // Not counted: cleared when the console removes this appender.
    Console* console_;
};

} // namespace wf
