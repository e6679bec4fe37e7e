#ifndef ZELTRIX_APP_DLL_SEARCH_H
#define ZELTRIX_APP_DLL_SEARCH_H

// Where the Windows program takes its DLLs from. It asks for administrator rights and is usually
// started from a Downloads folder, where any web page can leave a DLL named like a system one:
// every DLL that is not a KnownDLL must come from System32, never from the program's own folder,
// the current folder or PATH. wx-free, so that the tests' reference program uses the same code.

#include <cstddef>

// Drops the current folder from the search and limits it to System32. False where Windows lacks
// SetDefaultDllDirectories (Windows 7 without update KB2533623): the program's own folder then
// still comes first for a DLL loaded by name.
bool RestrictDllSearchToSystem32();

// Loads each named DLL by its full System32 path, its own imports searched from there first, so
// that a later load by name finds it already loaded. The number that could not be loaded.
std::size_t PreloadFromSystem32(const wchar_t* const* names, std::size_t count);

// Both, as the program's first act: restricts the search, or, where that is missing, preloads the
// DLLs the program loads by name later.
void LockDllSearch(const wchar_t* const* laterLoaded, std::size_t count);

#endif  // ZELTRIX_APP_DLL_SEARCH_H
