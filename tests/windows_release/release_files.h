#ifndef ZELTRIX_TESTS_WINDOWS_RELEASE_RELEASE_FILES_H
#define ZELTRIX_TESTS_WINDOWS_RELEASE_RELEASE_FILES_H

// Files and shell folders as the driver checks them, and the text it reports them in.

#include <optional>
#include <string>
#include <vector>

// A whole file's bytes; nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::wstring> FolderEntries(const std::wstring& folder);
// A shell special folder (CSIDL_DESKTOP, CSIDL_STARTMENU) as the shell resolves it; empty when not.
std::wstring SpecialFolder(int csidl);

// UTF-8 for the console.
std::string Narrow(const std::wstring& text);
// One line: carriage returns and line feeds written as \r and \n, the whole in quotes.
std::string Quoted(const std::wstring& text);

#endif  // ZELTRIX_TESTS_WINDOWS_RELEASE_RELEASE_FILES_H
