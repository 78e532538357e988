#include "platform/TerminationSignals.h"

#include <SDL2/SDL_hints.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace platform {
namespace {

// How long the loop may stay away before a signal no longer waits for it.
constexpr int64_t kPatienceMs = 3000;
constexpr unsigned kPatienceSeconds = 3;

// Set once, before the handlers that read it are installed: tests of the
// orderly exit wait for the loop however long a busy machine keeps it away.
bool patienceUnlimited = false;

// Shared with the signal handlers: lock-free atomics only.
std::atomic<int> signalsSeen{0};
std::atomic<int> firstSignal{0};
std::atomic<bool> acknowledged{false};
std::atomic<int64_t> loopAliveMs{0};
static_assert(std::atomic<int64_t>::is_always_lock_free, "used from a signal handler");

int64_t NowMs()
{
    // clock_gettime may be called from a signal handler.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Ends the process by the signal itself, so whoever waits for it sees why.
[[noreturn]] void EndNow(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal); // not reached: the default action ends the process
}

void OnTerminationSignal(int signal)
{
    const int saved = errno;
    const int count = ++signalsSeen;
    if (count > 1 || (!patienceUnlimited && NowMs() - loopAliveMs.load() > kPatienceMs))
        EndNow(signal);
    firstSignal.store(signal);
    // The loop has these seconds to take the request up.
    if (!patienceUnlimited)
        alarm(kPatienceSeconds);
    errno = saved;
}

void OnPatienceEnded(int)
{
    const int saved = errno;
    if (!acknowledged.load() && firstSignal.load() != 0)
        EndNow(firstSignal.load());
    errno = saved;
}

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

void InstallTerminationHandlers()
{
    static const bool installed = [] {
        // SDL would otherwise turn the signals into a quit event that only a
        // running frame loop ever reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const char* patience = std::getenv("VELLMOOR_SIGNAL_PATIENCE");
        patienceUnlimited = patience && std::strcmp(patience, "unlimited") == 0;
        loopAliveMs.store(NowMs());
        Handle(SIGALRM, OnPatienceEnded);
        Handle(SIGTERM, OnTerminationSignal);
        Handle(SIGINT, OnTerminationSignal);
        // The terminal that started the game was closed. Started to outlive
        // it (nohup), the game keeps ignoring that.
        struct sigaction hangup {};
        if (sigaction(SIGHUP, nullptr, &hangup) != 0 || hangup.sa_handler != SIG_IGN)
            Handle(SIGHUP, OnTerminationSignal);
        return true;
    }();
    (void)installed;
}

bool TerminationRequested()
{
    return signalsSeen.load(std::memory_order_relaxed) > 0;
}

void AcknowledgeTermination()
{
    if (!TerminationRequested() || acknowledged.exchange(true))
        return;
    alarm(0);
}

void MarkLoopAlive()
{
    loopAliveMs.store(NowMs(), std::memory_order_relaxed);
}

} // namespace platform
