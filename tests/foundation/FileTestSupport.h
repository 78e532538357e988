#pragma once

// Helpers for tests that work with real files: a private temporary folder,
// whole-file reads and writes, and a capture of the log's messages.

#include "foundation/Log.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace testfiles {

// A fresh folder under the test temporary folder, removed with everything in
// it when the object ends. path() ends with "/".
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "vellmoor-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        path_ = pattern + "/";
    }
    ~TempFolder() { RemoveAll(); }

    // The folder and everything in it. For processes that end without
    // unwinding to the destructor (a test's fresh program copy ends with exit).
    void RemoveAll() const
    {
        nftw(path_.c_str(),
             [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); },
             16, FTW_DEPTH | FTW_PHYS);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    // Creates the folders of `relative` and the file with `contents`.
    void AddFile(const std::string& relative, const std::string& contents) const
    {
        AddFolder(ph::GetDirectory(relative));
        std::ofstream(path_ + relative, std::ios::binary) << contents;
    }
    void AddFolder(const std::string& relative) const
    {
        std::string partial;
        for (const std::string& piece : ph::SplitString(relative, "/")) {
            partial += piece + "/";
            mkdir((path_ + partial).c_str(), 0777);
        }
    }

private:
    std::string path_;
};

inline bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Collects the messages of the log lines written while it lives.
class LogCapture {
public:
    LogCapture() { ph::SetLogListener(&LogCapture::Receive, this); }
    ~LogCapture() { ph::SetLogListener(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    static void Receive(int, const ph::string& message, void* context)
    {
        static_cast<LogCapture*>(context)->lines_.push_back(message);
    }

    std::vector<std::string> lines_;
};

} // namespace testfiles
