#pragma once

// A clock and a message source that tests script, so that the engine's frame
// loop runs frame by frame with exact times.

#include "platform/Clock.h"
#include "platform/EventSource.h"
#include "platform/WindowMessage.h"

#include <deque>
#include <functional>
#include <set>

class FakeClock : public platform::Clock {
public:
    // Time passes while the loop polls: a long run of readings that see no
    // change moves the clock by a millisecond, as the real one would.
    uint32_t Milliseconds() override
    {
        if (now != lastReading) {
            lastReading = now;
            sameReadings = 0;
        } else if (++sameReadings == kReadingsPerMillisecond) {
            ++now;
            lastReading = now;
            sameReadings = 0;
        }
        const uint32_t reading = now;
        now += tickPerRead;
        return reading;
    }
    void Sleep(uint32_t milliseconds) override
    {
        now += milliseconds;
        ++sleeps;
        if (onSleep)
            onSleep();
    }
    void Advance(uint32_t milliseconds) { now += milliseconds; }

    static constexpr int kReadingsPerMillisecond = 64;

    uint32_t now = 5000;
    uint32_t lastReading = 0;
    int sameReadings = 0;
    uint32_t tickPerRead = 0;
    int sleeps = 0;
    std::function<void()> onSleep;
};

class ScriptedEventSource : public platform::EventSource {
public:
    bool Poll(platform::WindowMessage& message) override
    {
        if (!messages.empty()) {
            message = messages.front();
            messages.pop_front();
            return true;
        }
        if (quitPosted) {
            quitPosted = false;
            message = platform::WindowMessage();
            message.type = platform::MessageType::Quit;
            return true;
        }
        return false;
    }
    void PostQuit() override { quitPosted = true; }
    bool IsKeyHeld(int virtualKey) override { return held.count(virtualKey) != 0; }

    void Push(const platform::WindowMessage& message) { messages.push_back(message); }

    std::deque<platform::WindowMessage> messages;
    bool quitPosted = false;
    std::set<int> held;
};
