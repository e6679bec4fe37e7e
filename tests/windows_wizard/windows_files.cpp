/*
 * Renames a folder out of the way for a scope, and copies a window's client area from the screen
 * itself, so whatever covers the window is captured too.
 */
#include "windows_files.h"

#include <windows.h>

// The rename fails if the folder is missing or the ".aside" name is taken. m_moved is declared
// last, so both paths are built before MoveFileW uses them.
FolderMovedAside::FolderMovedAside(const std::wstring& folder)
    : m_folder(folder),
      m_aside(folder + L".aside"),
      m_moved(MoveFileW(m_folder.c_str(), m_aside.c_str()) != FALSE) {}

FolderMovedAside::~FolderMovedAside() {
    // After a failed move, an existing ".aside" folder is not ours to rename.
    if (m_moved) {
        MoveFileW(m_aside.c_str(), m_folder.c_str());
    }
}

// A window's client area as the screen shows it now, one 32-bit pixel each (0x00RRGGBB).
std::vector<DWORD> Capture(HWND frame, RECT* where) {
    POINT origin = {0, 0};
    ClientToScreen(frame, &origin);
    RECT client;
    GetClientRect(frame, &client);
    *where = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) {
        return {};
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // Negative height stores rows top down: pixel (x, y) is at y * width + x, so (5, 2) at width
    // 100 is 205.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    // GDI may batch the BitBlt, so it is flushed before the bits are read directly.
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                              static_cast<const DWORD*>(bits) + width * height);
    // The bits die with the bitmap, hence the copy first; a bitmap must be deselected before
    // deletion.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}
