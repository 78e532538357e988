/*
 * Checks that SharedLibrary::Open loads a library by its file name and gives null for a missing or
 * empty name. Find must return a callable exported symbol, and null for an unknown or null name.
 */
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SharedLibrary, LoadsByNameAndFindsExportedSymbols)
{
    // zlib is on every machine that builds this program.
    const std::unique_ptr<platform::SharedLibrary> zlib = platform::SharedLibrary::Open("libz.so.1");
    ASSERT_NE(zlib, nullptr);
    using VersionFunction = const char* (*)();
    const auto version = reinterpret_cast<VersionFunction>(zlib->Find("zlibVersion"));
    ASSERT_NE(version, nullptr);
    // Calling the found pointer and reading a plausible result shows it is the named function.
    EXPECT_EQ(version()[0], '1');
    EXPECT_EQ(zlib->Find("noSuchFunctionHere"), nullptr);
    EXPECT_EQ(zlib->Find(nullptr), nullptr);
}

TEST(SharedLibrary, MissingLibrariesGiveNull)
{
    EXPECT_EQ(platform::SharedLibrary::Open("libvellmoor-no-such-library.so"), nullptr);
    EXPECT_EQ(platform::SharedLibrary::Open(""), nullptr);
}

} // namespace
