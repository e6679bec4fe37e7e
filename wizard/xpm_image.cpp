#include "wizard/xpm_image.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <wx/image.h>

namespace {

// Pictures beyond this are not ours; the general reader may take them.
constexpr int kLargestSide = 1 << 14;
constexpr std::uint32_t kKnownKey = 1u << 24;

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Colours by their two-character key: a row of 256 entries for each first character in use
// (sixteen rows, 16 KiB, for hexadecimal keys), each entry 0 or 0x01RRGGBB.
class ColourTable {
  public:
    ColourTable() { m_rowOf.fill(-1); }

    // False when the key was given before; the later colour is kept.
    bool Add(const char* key, std::uint32_t rgb) {
        std::int16_t& row = m_rowOf[static_cast<unsigned char>(key[0])];
        if (row < 0) {
            row = static_cast<std::int16_t>(m_entries.size() / 256);
            m_entries.resize(m_entries.size() + 256, 0);
        }
        std::uint32_t& entry = m_entries[Index(row, key)];
        const bool fresh = entry == 0;
        entry = kKnownKey | rgb;
        return fresh;
    }

    // 0 for a key of no colour.
    std::uint32_t Find(const char* key) const {
        const int row = m_rowOf[static_cast<unsigned char>(key[0])];
        return row < 0 ? 0 : m_entries[Index(row, key)];
    }

  private:
    static std::size_t Index(int row, const char* key) {
        return static_cast<std::size_t>(row) * 256 + static_cast<unsigned char>(key[1]);
    }

    std::array<std::int16_t, 256> m_rowOf;
    std::vector<std::uint32_t> m_entries;
};

// "w h colours 2" and nothing after it (no hot spot, no extensions).
bool ReadHeader(const char* line, int& width, int& height, int& colours) {
    int charsPerPixel = 0;
    int end = 0;
    if (std::sscanf(line, "%d %d %d %d%n", &width, &height, &colours, &charsPerPixel, &end) != 4 ||
        line[end] != '\0') {
        return false;
    }
    return charsPerPixel == 2 && width > 0 && width <= kLargestSide && height > 0 &&
           height <= kLargestSide && colours > 0 && colours <= 1 << 16;
}

// "KK c #RRGGBB" exactly.
bool ReadColour(const char* line, ColourTable& table, bool& keyTwice) {
    static const char kForm[] = "KK c #RRGGBB";
    if (std::strlen(line) != sizeof kForm - 1 || std::memcmp(line + 2, " c #", 4) != 0) {
        return false;
    }
    std::uint32_t rgb = 0;
    for (int i = 6; i < 12; ++i) {
        const int digit = HexValue(line[i]);
        if (digit < 0) {
            return false;
        }
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    keyTwice = !table.Add(line, rgb) || keyTwice;
    return true;
}

// Whether the header and the colour table are in the wizard's form; the table is filled.
bool IsTwoCharHex(const char* const* xpm, int& width, int& height, int& colours, ColourTable& table,
                  bool& keyTwice) {
    if (xpm == nullptr || xpm[0] == nullptr || !ReadHeader(xpm[0], width, height, colours)) {
        return false;
    }
    for (int i = 1; i <= colours; ++i) {
        if (xpm[i] == nullptr || !ReadColour(xpm[i], table, keyTwice)) {
            return false;
        }
    }
    return true;
}

// The pixels of an image in the wizard's form, the rows following the colour table. Like the
// library's reader, it gives no image for a row too short or a pixel of no colour, and reads
// only the first `width` pixels of a longer row.
wxImage DecodePixels(const char* const* rows, int width, int height, const ColourTable& table) {
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    const std::size_t rowLength = static_cast<std::size_t>(width) * 2;
    for (int y = 0; y < height; ++y) {
        const char* row = rows[y];
        if (row == nullptr || std::strlen(row) < rowLength) {
            return wxImage();
        }
        for (const char* pixel = row; pixel != row + rowLength; pixel += 2) {
            const std::uint32_t entry = table.Find(pixel);
            if (entry == 0) {
                return wxImage();
            }
            *out++ = static_cast<unsigned char>(entry >> 16);
            *out++ = static_cast<unsigned char>(entry >> 8);
            *out++ = static_cast<unsigned char>(entry);
        }
    }
    return image;
}

}  // namespace

wxImage ImageFromXpm(const char* const* xpm) {
    int width = 0, height = 0, colours = 0;
    ColourTable table;
    bool keyTwice = false;
    if (!IsTwoCharHex(xpm, width, height, colours, table, keyTwice)) {
        return wxImage(xpm);
    }
    // The library's reader refuses a colour key given twice with an assertion; no image here.
    return keyTwice ? wxImage() : DecodePixels(xpm + 1 + colours, width, height, table);
}
