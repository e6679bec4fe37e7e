// The carried starter database as a file: header fields, size and page roles.

#include "carried_db.h"

#include "payload/payload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPageSize = 1024;

// Big-endian unsigned integer of `width` bytes at `offset`, as the file format stores them.
std::uint32_t ReadBigEndian(const std::vector<unsigned char>& bytes, std::size_t offset,
                            std::size_t width) {
    // Each round moves the earlier bytes up by eight bits, so the bytes 04 00 give 4 * 256 + 0 =
    // 1024. The result holds four bytes at most. at() throws when the image is too short, which
    // fails the test and avoids a read past the end.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = (value << 8) | bytes.at(offset + i);
    }
    return value;
}

// Offset of page `page` (1-based); page 1 starts with the 100-byte file header.
std::size_t PageStart(std::size_t page) {
    // Pages count from 1, so page 3 starts at byte 2048; page 0 would wrap around.
    return (page - 1) * kPageSize;
}
// Where the b-tree header of a page begins: byte 100 for page 1, byte 1024 for page 2. It is kept
// apart from PageStart because cell offsets and overflow links count from the start of the page,
// not from this header.
std::size_t BTreeHeader(std::size_t page) {
    return PageStart(page) + (page == 1 ? 100 : 0);
}

// These are the values of the first byte of a b-tree header, which tells the kind of page.
constexpr unsigned char kInteriorTable = 0x05;
constexpr unsigned char kLeafIndex = 0x0A;
constexpr unsigned char kLeafTable = 0x0D;

TEST(ProfileDbFile, IsSixteenPagesOfTheRequiredSize) {
    EXPECT_EQ(kProfileDbImageSize % kPageSize, 0u);
    EXPECT_EQ(kProfileDbImageSize, 16 * kPageSize);
}

TEST(ProfileDbFile, HeaderFieldsHoldTheRequiredValues) {
    const std::vector<unsigned char> db = CarriedDbBytes();
    // The fixed offsets read below all lie within the first 100 bytes.
    ASSERT_GE(db.size(), 100u);
    // The literal has 15 characters, and its terminating NUL is the sixteenth byte compared, as
    // the format requires.
    EXPECT_EQ(0, std::memcmp(db.data(), "SQLite format 3", 16)) << "magic string";

    struct Field {
        const char* what;
        std::size_t offset;
        std::size_t width;
        std::uint32_t expected;
    };
    const Field fields[] = {
        {"page size", 16, 2, kPageSize},
        {"write version (1 = rollback journal)", 18, 1, 1},
        {"read version (1 = rollback journal)", 19, 1, 1},
        {"page count", 28, 4, static_cast<std::uint32_t>(db.size() / kPageSize)},
        {"first free-list trunk page", 32, 4, 0},
        {"free page count", 36, 4, 0},
        {"schema format", 44, 4, 4},
        {"largest root page (auto-vacuum)", 52, 4, 0},
        {"text encoding (1 = UTF-8)", 56, 4, 1},
        {"user version", 60, 4, 0},
        {"incremental vacuum", 64, 4, 0},
    };
    for (const Field& field : fields) {
        EXPECT_EQ(ReadBigEndian(db, field.offset, field.width), field.expected) << field.what;
    }
    // The page count in the header only counts when it was written with the last change.
    EXPECT_EQ(ReadBigEndian(db, 92, 4), ReadBigEndian(db, 24, 4))
        << "version-valid-for must equal the change counter";
}

TEST(ProfileDbFile, SqliteReadsItBackWithTheRequiredSettings) {
    CarriedDbCopy copy;
    Connection db(copy.Path(), SQLITE_OPEN_READONLY);

    struct Pragma {
        const char* query;
        std::string expected;
    };
    // QueryText returns the first column as text, so numbers are compared as strings.
    // integrity_check answers with the single row "ok" or with a list of problems, the first of
    // which then appears in the failure message.
    const Pragma pragmas[] = {
        {"PRAGMA page_size", "1024"},
        {"PRAGMA page_count", std::to_string(kProfileDbImageSize / kPageSize)},
        {"PRAGMA encoding", "UTF-8"},
        {"PRAGMA integrity_check", "ok"},
        {"PRAGMA freelist_count", "0"},
        {"PRAGMA auto_vacuum", "0"},
        {"PRAGMA user_version", "0"},
        {"SELECT count(*) FROM profile", "50"},
    };
    for (const Pragma& pragma : pragmas) {
        EXPECT_EQ(db.QueryText(pragma.query), pragma.expected) << pragma.query;
    }
}

// Page 1 the schema table, 2 the table's interior root, 3 the one-leaf unique index, 4 and 5
// the overflow of the long table statement, and the table's leaves after them.
TEST(ProfileDbFile, PagesHaveTheirRoles) {
    const std::vector<unsigned char> db = CarriedDbBytes();
    const std::size_t pageCount = db.size() / kPageSize;
    // Five pages with fixed roles and at least one leaf. The lookups with db[] below are unchecked
    // and need this.
    ASSERT_GE(pageCount, 6u);

    EXPECT_EQ(db[BTreeHeader(1)], kLeafTable) << "page 1: schema table";
    // The two bytes at offset 3 of a b-tree header count its cells. The schema table has one cell
    // for the table and one for its index.
    EXPECT_EQ(ReadBigEndian(db, BTreeHeader(1) + 3, 2), 2u) << "page 1: two schema rows";

    EXPECT_EQ(db[BTreeHeader(3)], kLeafIndex) << "page 3: unique index";
    EXPECT_EQ(ReadBigEndian(db, BTreeHeader(3) + 3, 2), 50u) << "page 3: one entry per row";

    // An overflow page has no b-tree header. Its first four bytes name the next page of the chain,
    // and 0 ends it.
    EXPECT_EQ(ReadBigEndian(db, PageStart(4), 4), 5u) << "page 4 continues on page 5";
    EXPECT_EQ(ReadBigEndian(db, PageStart(5), 4), 0u) << "page 5 ends the overflow chain";

    // The reads below fit only an interior page, whose header is 12 bytes long and has a child
    // pointer at offset 8, so any other kind stops the test.
    ASSERT_EQ(db[BTreeHeader(2)], kInteriorTable) << "page 2: table root";
    const std::size_t root = BTreeHeader(2);
    const std::size_t cellCount = ReadBigEndian(db, root + 3, 2);
    // The right-most child stands in the header and not in a cell; without it the last leaf would
    // be left out.
    std::set<std::size_t> children = {ReadBigEndian(db, root + 8, 4)};
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        // Two-byte cell pointers follow the 12-byte header, so the one for cell 3 is at 1024 + 12
        // + 6 = 1042. Each gives an offset from the start of the page, and the cell found there
        // opens with the four-byte number of its left child.
        const std::size_t cellOffset = ReadBigEndian(db, root + 12 + 2 * cell, 2);
        children.insert(ReadBigEndian(db, PageStart(2) + cellOffset, 4));
    }
    std::set<std::size_t> leaves;
    for (std::size_t page = 6; page <= pageCount; ++page) {
        leaves.insert(page);
    }
    EXPECT_EQ(children, leaves) << "the root's children are exactly pages 6 and up";

    // A table leaf has one cell per row, so the cell counts of all leaves add up to the number of
    // rows.
    std::size_t rows = 0;
    for (std::size_t page : leaves) {
        EXPECT_EQ(db[BTreeHeader(page)], kLeafTable) << "page " << page;
        rows += ReadBigEndian(db, BTreeHeader(page) + 3, 2);
    }
    EXPECT_EQ(rows, 50u);
}

}  // namespace
