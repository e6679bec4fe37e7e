#ifndef ZELTRIX_INSTALL_FILE_NAME_BYTES_H
#define ZELTRIX_INSTALL_FILE_NAME_BYTES_H

// Wide text and the bytes Linux names files with.

#include <string>

namespace file_names {

// UTF-8, with a byte that is not part of valid UTF-8 carried as U+DC80..U+DCFF and turned back
// into the same byte, so every existing name survives the round trip whatever the locale says.
std::string Utf8FromWide(const std::wstring& text);
std::wstring WideFromUtf8(const std::string& bytes);

// A file name as the process's file functions see it (platform::SetFileNameEncoding), UTF-8 as
// above until the GUI says otherwise.
std::string PathBytes(const std::wstring& path);
std::wstring PathText(const std::string& bytes);

std::wstring WideOrEmpty(const wchar_t* text);

}  // namespace file_names

#endif  // ZELTRIX_INSTALL_FILE_NAME_BYTES_H
