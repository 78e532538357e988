/*
 * Checks that ProgramFolder is absolute and ends in a slash. ProgramPath must be that folder plus
 * the test binary's name, which must be a regular file.
 */
#include "platform/SystemServices.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(SystemServices, ProgramFolderHoldsTheRunningProgram)
{
    const std::string folder = platform::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(platform::ProgramPath(), folder + "platform_tests");
    struct stat info;
    EXPECT_TRUE(stat((folder + "platform_tests").c_str(), &info) == 0 && S_ISREG(info.st_mode))
        << folder;
}
