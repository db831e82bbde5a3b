// The framework's failure messages: what() says what GetErrorMessage() says,
// and a file error the framework has no cause for keeps the system's words.
#include "framework/exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(ExceptionsTest, WhatGivesTheMessage) {
    const CFileException diskFull(CFileException::diskFull, ENOSPC, "C:\\Temp\\f.XFDF");
    EXPECT_STREQ(diskFull.what(), "File error on \"C:\\Temp\\f.XFDF\": the disk is full.");
    const CException& memory = CTooLargeException();
    EXPECT_STREQ(memory.what(), "The data is too large (2 GB or more in one piece).");
}

TEST(ExceptionsTest, UnmappedSystemErrorKeepsTheSystemsText) {
    // ENOTSUP has no cause of its own: its text is the system's, not the
    // framework's "an unexpected file error occurred".
    const CFileException unmapped(CFileException::genericException, ENOTSUP, "f.XFDF");
    EXPECT_EQ(unmapped.GetErrorMessage().Str(), "File error on \"f.XFDF\": " + std::string(std::strerror(ENOTSUP)) + ".");
    // Without an error number, and for a mapped cause, the framework's words.
    EXPECT_EQ(CFileException(CFileException::genericException, 0, "f").GetErrorMessage().Str(),
              "File error on \"f\": an unexpected file error occurred.");
    EXPECT_EQ(CFileException(CFileException::accessDenied, EACCES, "f").GetErrorMessage().Str(),
              "File error on \"f\": access was denied.");
}

}  // namespace
