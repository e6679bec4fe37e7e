// The schema of the carried starter database and its unique profile numbers.

#include "carried_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Column {
    std::string name;
    std::string type;
};

// The 57 columns in order: the head, then five per phase (differential before integral,
// lower-case "fanspeed").
std::vector<Column> ExpectedColumns() {
    std::vector<Column> columns = {
        {"profile_id", "INTEGER"},
        {"profile_profileNumber", "INTEGER"},
        {"profile_pidSampleRate", "INTEGER"},
        {"profile_pidProportional", "REAL"},
        {"profile_pidDifferential", "REAL"},
        {"profile_pidIntegral", "REAL"},
        {"profile_description", "TEXT"},
    };
    // Each round adds five columns to the seven above, 57 in the end. The phase number is appended
    // without a separator, as in profile_phase1 and profile_time10.
    for (int n = 1; n <= 10; ++n) {
        const std::string suffix = std::to_string(n);
        columns.push_back({"profile_phase" + suffix, "TEXT"});
        columns.push_back({"profile_beginTemperature" + suffix, "REAL"});
        columns.push_back({"profile_endTemperature" + suffix, "REAL"});
        columns.push_back({"profile_time" + suffix, "INTEGER"});
        columns.push_back({"profile_fanspeed" + suffix, "INTEGER"});
    }
    return columns;
}

TEST(ProfileDbSchema, HoldsOnlyTheProfileTableAndItsAutomaticIndex) {
    CarriedDbCopy copy;
    Connection db(copy.Path(), SQLITE_OPEN_READONLY);
    // Ordering by name fixes the sequence for the comparison below: "profile" sorts before
    // "sqlite_autoindex_profile_1".
    Statement objects(db.Get(), "SELECT type, name, tbl_name FROM sqlite_schema ORDER BY name");
    std::vector<std::string> found;
    while (objects.Step() == SQLITE_ROW) {
        found.push_back(objects.Text(0) + " " + objects.Text(1) + " on " + objects.Text(2));
    }
    // SQLite makes an index of this name itself to enforce a UNIQUE constraint. An INTEGER PRIMARY
    // KEY needs none, as it is the rowid, so one index is enough.
    const std::vector<std::string> expected = {"table profile on profile",
                                               "index sqlite_autoindex_profile_1 on profile"};
    EXPECT_EQ(found, expected);
}

TEST(ProfileDbSchema, ColumnsComeInOrderWithTheirDeclaredTypes) {
    CarriedDbCopy copy;
    Connection db(copy.Path(), SQLITE_OPEN_READONLY);
    Statement info(db.Get(),
                   "SELECT name, type, \"notnull\", pk FROM pragma_table_info('profile')");
    const std::vector<Column> expected = ExpectedColumns();

    std::size_t index = 0;
    while (info.Step() == SQLITE_ROW) {
        // Stops the test before expected[index] would read past the end when the table has extra
        // columns.
        ASSERT_LT(index, expected.size()) << "more columns than expected";
        EXPECT_EQ(info.Text(0), expected[index].name) << "column " << index + 1;
        EXPECT_EQ(info.Text(1), expected[index].type) << expected[index].name;
        // Only the first column is the key. The pk column gives the position within the primary
        // key, so it is 1 there and 0 for columns outside the key.
        const bool isKey = index == 0;
        EXPECT_EQ(sqlite3_column_int(info.Get(), 2), isKey ? 1 : 0)
            << "NOT NULL on " << info.Text(0);
        EXPECT_EQ(sqlite3_column_int(info.Get(), 3), isKey ? 1 : 0)
            << "PRIMARY KEY on " << info.Text(0);
        ++index;
    }
    // The loop alone would pass a table that ends too early; this catches absent columns.
    EXPECT_EQ(index, expected.size());
}

TEST(ProfileDbSchema, EveryProfileNumberFromOneToFiftyIsFoundOnce) {
    CarriedDbCopy copy;
    Connection db(copy.Path(), SQLITE_OPEN_READONLY);
    // Fifty rows in total, together with each of the fifty numbers found once below, leave no room
    // for a row with another number.
    EXPECT_EQ(db.QueryText("SELECT count(*) FROM profile"), "50");
    Statement lookup(db.Get(), "SELECT count(*) FROM profile WHERE profile_profileNumber = ?");
    for (int number = 1; number <= 50; ++number) {
        // SQLite refuses to bind to a statement that has been stepped and not reset. On the first
        // pass the reset changes nothing.
        sqlite3_reset(lookup.Get());
        sqlite3_bind_int(lookup.Get(), 1, number);
        ASSERT_EQ(lookup.Step(), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(lookup.Get(), 0), 1) << "profile number " << number;
    }
}

TEST(ProfileDbSchema, UniqueConstraintRefusesASecondRowWithAnExistingNumber) {
    struct Case {
        int number;
        int expectedResult;
    };
    // 51 is free: it shows the refusals come from the number alone.
    const Case cases[] = {
        {1, SQLITE_CONSTRAINT_UNIQUE},
        {3, SQLITE_CONSTRAINT_UNIQUE},
        {27, SQLITE_CONSTRAINT_UNIQUE},
        {50, SQLITE_CONSTRAINT_UNIQUE},
        {51, SQLITE_DONE},
    };
    CarriedDbCopy copy;
    // Opened for writing because the last case does insert a row, but only into this test's own
    // copy of the file.
    Connection db(copy.Path(), SQLITE_OPEN_READWRITE);
    for (const Case& c : cases) {
        // One bound value fills both places: number 27 is inserted with id 127. Ids from 101 to
        // 151 cannot meet the stored ids 1 to 50, so a refusal is about the number and not the
        // key.
        Statement insert(
            db.Get(),
            "INSERT INTO profile (profile_id, profile_profileNumber) VALUES (100 + ?1, ?1)");
        sqlite3_bind_int(insert.Get(), 1, c.number);
        // The exact code matters: a clash on the primary key would give a different extended code.
        // Connection turns extended codes on; without that the four refusals would return plain
        // SQLITE_CONSTRAINT.
        EXPECT_EQ(insert.Step(), c.expectedResult)
            << "profile number " << c.number << ": " << sqlite3_errmsg(db.Get());
    }
}

}  // namespace
