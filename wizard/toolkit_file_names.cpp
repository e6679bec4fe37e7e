/*
 * Hands the platform layer two converters built on wxConvFileName, one for each direction between
 * wide file names and bytes; on Windows the function is empty.
 */
#include "wizard/toolkit_file_names.h"

#ifndef _WIN32
#include <string>

#include <wx/strconv.h>

#include "install/platform.h"

namespace {

std::string ToolkitFileNameBytes(const std::wstring& name) {
    const wxCharBuffer bytes = wxConvFileName->cWC2MB(name.c_str());
    // A null buffer means the conversion failed, which gives an empty string.
    return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

std::wstring ToolkitFileNameText(const std::string& bytes) {
    const wxWCharBuffer text = wxConvFileName->cMB2WC(bytes.c_str());
    return text.data() ? std::wstring(text.data(), text.length()) : std::wstring();
}

}  // namespace
#endif

void UseToolkitFileNames() {
#ifndef _WIN32
    platform::SetFileNameEncoding(ToolkitFileNameBytes, ToolkitFileNameText);
#endif
}
