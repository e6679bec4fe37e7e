// The carried pictures are decoded exactly as the library's XPM reader decodes them, whichever
// way the wizard's own decoder takes.

#include <gtest/gtest.h>

#include <cstring>

#include <wx/image.h>
#include <wx/log.h>

#include "wizard/pictures/zeltrix_icon.xpm"
#include "wizard/pictures/zeltrix_picture.xpm"
#include "wizard/xpm_image.h"

namespace {

// Same validity, size, pixels, mask and alpha as the library's own reader.
void ExpectSameAsLibrary(const char* const* xpm) {
    const wxLogNull quiet;  // the library logs its complaints about broken data
    // The library's result is the yardstick: the expected values below are taken from this image
    // and not written out by hand.
    const wxImage library(xpm);
    const wxImage ours = ImageFromXpm(xpm);
    ASSERT_EQ(ours.IsOk(), library.IsOk());
    // Both readers refused the data, which counts as agreement, and there are no pixels to
    // compare.
    if (!library.IsOk()) {
        return;
    }
    // Must stop the test on a difference: the byte count below comes from the library's image, and
    // memcmp would run past the end of a smaller one.
    ASSERT_EQ(ours.GetSize(), library.GetSize());
    // wxImage keeps three bytes for each pixel, so the 400 by 297 picture gives 400 * 297 * 3 =
    // 356400 bytes. The cast comes first so that the product is worked out in size_t.
    const size_t bytes = static_cast<size_t>(library.GetWidth()) * library.GetHeight() * 3;
    EXPECT_EQ(std::memcmp(ours.GetData(), library.GetData(), bytes), 0);
    EXPECT_EQ(ours.HasMask(), library.HasMask());
    // The mask colour has a meaning only when there is a mask.
    if (library.HasMask()) {
        EXPECT_EQ(ours.GetMaskRed(), library.GetMaskRed());
        EXPECT_EQ(ours.GetMaskGreen(), library.GetMaskGreen());
        EXPECT_EQ(ours.GetMaskBlue(), library.GetMaskBlue());
    }
    EXPECT_EQ(ours.HasAlpha(), library.HasAlpha());
}

TEST(PicturesTest, CarriedPicturesDecodeAsTheLibraryDoes) {
    const struct {
        const char* name;
        const char* const* xpm;
        wxSize size;
    } pictures[] = {{"picture", kPictureXpm, wxSize(400, 297)},
                    {"icon", kIconXpm, wxSize(106, 113)}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const wxImage image = ImageFromXpm(picture.xpm);
        ASSERT_TRUE(image.IsOk());
        // A fixed size catches a wrong picture file, which both readers would decode alike.
        EXPECT_EQ(image.GetSize(), picture.size);
        EXPECT_FALSE(image.HasMask());  // fully opaque
        ExpectSameAsLibrary(picture.xpm);
    }
}

TEST(PicturesTest, TwoCharacterHexColoursGiveTheirPixels) {
    // The header reads width 3, height 2, 3 colours, 2 characters per pixel. Row "ccaabb" is thus
    // blue, red and #00ff80, which ends the expected bytes as 0, 0, 255, 255, 0, 0, 0, 255, 128.
    // Upper and lower case digits are mixed on purpose.
    static const char* const kSmall[] = {"3 2 3 2",      "aa c #FF0000", "bb c #00ff80",
                                         "cc c #0000FF", "aabbcc",       "ccaabb"};
    const wxImage image = ImageFromXpm(kSmall);
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetSize(), wxSize(3, 2));
    const unsigned char expected[] = {255, 0, 0,   0,   255, 128, 0, 0,   255,
                                      0,   0, 255, 255, 0,   0,   0, 255, 128};
    EXPECT_EQ(std::memcmp(image.GetData(), expected, sizeof expected), 0);
    ExpectSameAsLibrary(kSmall);
}

// Other forms and broken data: each result must be the library's, good or not.
TEST(PicturesTest, OtherFormsAndBrokenDataEndAsTheLibrarysReading) {
    static const char* const kOneCharPerPixel[] = {"2 1 2 1", "a c #102030", "b c #405060", "ab"};
    static const char* const kTransparent[] = {"2 1 2 2", "aa c None", "bb c #405060", "aabb"};
    static const char* const kNamedColour[] = {"2 1 2 2", "aa c red", "bb c #405060", "aabb"};
    static const char* const kShortHex[] = {"1 1 1 2", "aa c #F80", "aa"};
    static const char* const kHotSpot[] = {"1 1 1 2 0 0", "aa c #123456", "aa"};
    static const char* const kTwoVisuals[] = {"1 1 1 2", "aa m white c #123456", "aa"};
    static const char* const kLongRow[] = {"1 1 1 2", "aa c #123456", "aaaa"};
    // The header promises two pixels of two characters, but the row holds only one key; a decoder
    // that trusts the header would read beyond the string.
    static const char* const kShortRow[] = {"2 1 1 2", "aa c #123456", "aa"};
    // The row uses "bb", while the only colour line defines "aa".
    static const char* const kUnknownKey[] = {"1 1 1 2", "aa c #123456", "bb"};
    static const char* const kBadHeader[] = {"1 x 1 2", "aa c #123456", "aa"};
    static const char* const kNotHex[] = {"1 1 1 2", "aa c #12345G", "aa"};
    const struct {
        const char* name;
        const char* const* xpm;
    } cases[] = {
        {"one character per pixel", kOneCharPerPixel},
        {"transparent entry", kTransparent},
        {"named colour", kNamedColour},
        {"three-digit colour", kShortHex},
        {"hot spot in the header", kHotSpot},
        {"two visuals", kTwoVisuals},
        {"row longer than the width", kLongRow},
        {"row shorter than the width", kShortRow},
        {"pixel of no colour", kUnknownKey},
        {"header not numbers", kBadHeader},
        {"colour not hexadecimal", kNotHex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsLibrary(c.xpm);
    }
}

// The library's reader stops such data with an assertion rather than an answer.
TEST(PicturesTest, ColourKeyGivenTwiceGivesNoImage) {
    // The header announces two colours and both lines carry the key "aa", so the pixel has no
    // single colour. Only the wizard's decoder is called here.
    static const char* const kKeyTwice[] = {"1 1 2 2", "aa c #111111", "aa c #222222", "aa"};
    EXPECT_FALSE(ImageFromXpm(kKeyTwice).IsOk());
}

}  // namespace
