// The ten carried parts, laid end to end, must be the application file the build was given.

#include "payload/payload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <vector>

#ifndef ZELTRIX_APP_IMAGE_FILE
#error "ZELTRIX_APP_IMAGE_FILE must name the application file the payload was built from."
#endif

namespace {

// A file that cannot be opened gives an empty vector here, not an error. The size check in the
// test then fails and prints the path.
std::vector<unsigned char> ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

TEST(AppImage, TenPartsLaidEndToEndEqualTheInputFile) {
    const std::vector<unsigned char> input = ReadWholeFile(ZELTRIX_APP_IMAGE_FILE);
    ASSERT_EQ(input.size(), kAppImageSize) << ZELTRIX_APP_IMAGE_FILE;

    std::size_t offset = 0;
    for (std::size_t i = 0; i < std::size(kAppImageParts); ++i) {
        const CarriedPiece& part = kAppImageParts[i];
        // std::mismatch takes no end for its second range, so a part that reaches past the input
        // must stop the test before the comparison.
        ASSERT_LE(offset + part.size, input.size());
        const auto expected = input.begin() + static_cast<std::ptrdiff_t>(offset);
        const auto differs = std::mismatch(part.data, part.data + part.size, expected);
        // Equal bytes leave differs.first at the end of the part. The byte reported counts from
        // the start of the whole file: a part laid at 1000 that differs at its own byte 5 is
        // reported as 1005.
        EXPECT_EQ(differs.first, part.data + part.size)
            << "part " << i + 1 << " differs from the input at byte "
            << offset + static_cast<std::size_t>(differs.first - part.data);
        offset += part.size;
    }
    // Parts that stop short of the input pass every comparison above; this total catches the
    // absent tail.
    EXPECT_EQ(offset, input.size());
}

}  // namespace
