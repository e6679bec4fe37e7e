#ifndef ZELTRIX_TESTS_PLATFORM_DESKTOP_ENTRY_READER_H
#define ZELTRIX_TESTS_PLATFORM_DESKTOP_ENTRY_READER_H

// Reads Desktop Entry files back by the freedesktop Desktop Entry Specification, strictly:
// whatever a lenient launcher might guess at is an error here, so escaping faults show.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform_test {

// The still-escaped Key=Value pairs of a file holding only a [Desktop Entry] group. Fails on a
// line that is neither the group header nor a key, on a repeated key and on a missing last newline.
testing::AssertionResult ReadDesktopEntry(const std::string& text,
                                          std::map<std::string, std::string>& values);

// A string value with \s \n \t \r \\ undone; any other escape is an error.
testing::AssertionResult UnescapeString(const std::string& raw, std::string& text);

// An (already string-unescaped) Exec value split into its arguments: double-quoted arguments
// with \" \` \$ \\ undone, %% read as %. A field code, an unquoted reserved character, a bare
// $ or ` inside quotes, a stray backslash or an open quote is an error.
testing::AssertionResult SplitExec(const std::string& command, std::vector<std::string>& argv);

// Exec of the file as the argv a launcher would run.
testing::AssertionResult CommandOfEntry(const std::map<std::string, std::string>& values,
                                        std::vector<std::string>& argv);

}  // namespace platform_test

#endif  // ZELTRIX_TESTS_PLATFORM_DESKTOP_ENTRY_READER_H
