#pragma once

// A FIFO standing where a file is expected. Should a reader block on it, a
// guard thread opens its other end after a minute, which lets the reader go
// on: the test then fails instead of hanging. Not sooner: a reader that only
// opens the FIFO without blocking to look at its type, held up by a busy
// machine as the guard looks, would be taken for one that blocked.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class FifoFile {
public:
    explicit FifoFile(std::string path) : path_(std::move(path))
    {
        EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << path_;
        guard_ = std::thread([this] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!done_ && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done_)
                return;
            // Opening the writing end succeeds only while a reader waits;
            // every reader that comes is let go until the test ends.
            while (!done_) {
                const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    close(fd);
                    readerBlocked_ = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoFile()
    {
        done_ = true;
        guard_.join();
        unlink(path_.c_str());
    }
    FifoFile(const FifoFile&) = delete;
    FifoFile& operator=(const FifoFile&) = delete;

    // True when something waited on the FIFO and had to be let go.
    bool ReaderBlocked() const { return readerBlocked_; }

private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> readerBlocked_{false};
    std::thread guard_;
};

} // namespace testsupport
