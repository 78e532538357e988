/*
 * Connects log4cplus to a console. AddToRootLogger creates the appender and hands it to the root
 * logger, and append passes each message on while console_ is set. RemoveFromRootLogger clears
 * console_ before taking the appender out of the logger.
 */
#include "framework/ConsoleAppender.h"

#include "framework/Console.h"

#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

namespace wf {

ConsoleAppender* ConsoleAppender::AddToRootLogger(Console* console)
{
    ConsoleAppender* appender = new ConsoleAppender(console);
    // The shared pointer counts the new appender from here on, so the raw pointer returned is
    // usable only while the root logger holds it.
    const log4cplus::SharedAppenderPtr shared(appender);
    appender->setName("consoleLogger");
    log4cplus::Logger::getRoot().addAppender(shared);
    return appender;
}

void ConsoleAppender::RemoveFromRootLogger()
{
    // Cleared first, so a line logged while the logger lets go is dropped and never reaches the
    // console.
    console_ = nullptr;
    // Holds the appender while the logger lets it go.
    const log4cplus::SharedAppenderPtr self(this);
    log4cplus::Logger::getRoot().removeAppender(self);
}

ConsoleAppender::ConsoleAppender(Console* console) : console_(console) {}

ConsoleAppender::~ConsoleAppender()
{
    destructorImpl();
}

void ConsoleAppender::close()
{
    closed = true;
}

void ConsoleAppender::append(const log4cplus::spi::InternalLoggingEvent& event)
{
    if (console_)
        console_->Log(event.getMessage());
}

} // namespace wf
