// Wide text and file-name bytes. wchar_t is UTF-32 here and file names are bytes.

#include "install/file_name_bytes.h"

#include "install/platform.h"

namespace {

// An undecodable byte is added to this base, so 0x80..0xFF land on U+DC80..U+DCFF. Those are
// surrogates, which valid UTF-8 never yields, so an escape cannot be mistaken for a real
// character.
constexpr char32_t kEscapedByteBase = 0xDC00;

// Both stay null until SetFileNameEncoding sets them; PathBytes and PathText then use the UTF-8
// pair below.
platform::NameToBytes g_toBytes = nullptr;
platform::NameFromBytes g_fromBytes = nullptr;

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

namespace file_names {

std::string Utf8FromWide(const std::wstring& text) {
    std::string out;
    for (const wchar_t unit : text) {
        const auto code = static_cast<char32_t>(unit);
        // Tested before the surrogate range that contains it, or escaped bytes would turn into
        // U+FFFD. U+DCE9 becomes the single byte 0xE9.
        if (code >= kEscapedByteBase + 0x80 && code <= kEscapedByteBase + 0xFF) {
            out += static_cast<char>(code - kEscapedByteBase);
        } else if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            AppendUtf8(out, 0xFFFD);  // not a character; nothing better to write
        } else {
            AppendUtf8(out, code);
        }
    }
    return out;
}

std::wstring WideFromUtf8(const std::string& bytes) {
    std::wstring out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t smallest = 0;  // below it the sequence is overlong
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            smallest = 0x10000;
        }
        // A stray continuation byte leaves length 0, and a sequence cut off by the end fails here,
        // before the loop could read past the text.
        bool valid = length != 0 && at + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[at + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Encoded surrogates are refused too: ED B2 80 would decode to U+DC80 and come back as the
        // one byte 80. C0 80 gives 0, below 0x80, so it is overlong.
        valid =
            valid && code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out += static_cast<wchar_t>(code);
            at += length;
        } else {
            // Only the lead is escaped and the next byte is tried afresh, so C3 41 gives U+DCC3
            // and then "A". ASCII always passes the checks, so lead is at least 0x80 here.
            out += static_cast<wchar_t>(kEscapedByteBase + lead);
            ++at;
        }
    }
    return out;
}

std::wstring WideOrEmpty(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

std::string PathBytes(const std::wstring& path) {
    return g_toBytes ? g_toBytes(path) : Utf8FromWide(path);
}

std::wstring PathText(const std::string& bytes) {
    return g_fromBytes ? g_fromBytes(bytes) : WideFromUtf8(bytes);
}

}  // namespace file_names

// The two functions should be inverses of each other, since names read through one are turned back
// through the other. A null puts that direction back to UTF-8.
void platform::SetFileNameEncoding(NameToBytes toBytes, NameFromBytes fromBytes) {
    g_toBytes = toBytes;
    g_fromBytes = fromBytes;
}
