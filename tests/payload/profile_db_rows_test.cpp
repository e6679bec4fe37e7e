// Every stored value of every starter profile, with its storage class, against the data model.

#include "carried_db.h"
#include "expected_profiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks one column of the current row for storage class and value.
class RowChecker {
  public:
    // Keeps a reference, so the statement must outlive the checker. The checks read whatever row
    // the statement is on, so they must run before the next Step().
    RowChecker(const Statement& row, int number) : row_(row), number_(number) {}

    void Integer(int column, int expected) const {
        // The class is tested first because SQLite converts silently: a stored real 8.0 read as an
        // integer gives 8 and would pass. On a wrong class the value is not compared, so a column
        // reports one failure, not two.
        if (HasClass(column, SQLITE_INTEGER, "integer")) {
            EXPECT_EQ(sqlite3_column_int(row_.Get(), column), expected) << Where(column);
        }
    }
    void Real(int column, double expected) const {
        if (HasClass(column, SQLITE_FLOAT, "real")) {
            // Exact comparison works because the expected values are all small whole numbers,
            // which a double holds exactly.
            EXPECT_EQ(sqlite3_column_double(row_.Get(), column), expected) << Where(column);
        }
    }
    void Text(int column, const std::string& expected) const {
        if (HasClass(column, SQLITE_TEXT, "text")) {
            EXPECT_EQ(row_.Text(column), expected) << Where(column);
        }
    }

  private:
    bool HasClass(int column, int storageClass, const char* name) const {
        const bool matches = sqlite3_column_type(row_.Get(), column) == storageClass;
        EXPECT_TRUE(matches) << Where(column) << " is not stored as " << name;
        return matches;
    }
    std::string Where(int column) const {
        return "profile " + std::to_string(number_) + ", " +
               sqlite3_column_name(row_.Get(), column);
    }

    const Statement& row_;
    int number_;
};

TEST(ProfileDbRows, EveryRowFollowsTheDataModel) {
    CarriedDbCopy copy;
    Connection db(copy.Path(), SQLITE_OPEN_READONLY);
    Statement rows(db.Get(), "SELECT * FROM profile ORDER BY rowid");
    // Seven head columns and ten phases of five make 57. The column indexes below depend on this
    // layout.
    ASSERT_EQ(sqlite3_column_count(rows.Get()), 57);

    int expectedId = 1;
    while (rows.Step() == SQLITE_ROW) {
        // The number chooses the expected profile, so it is checked before the rest of the row.
        // ExpectedProfileFor throws outside 1 to 50, hence the range asserts.
        ASSERT_EQ(sqlite3_column_type(rows.Get(), 1), SQLITE_INTEGER) << "row " << expectedId;
        const int number = sqlite3_column_int(rows.Get(), 1);
        ASSERT_GE(number, 1) << "row " << expectedId;
        ASSERT_LE(number, 50) << "row " << expectedId;
        const ExpectedProfile expected = ExpectedProfileFor(number);
        const RowChecker check(rows, number);

        // In rowid order the ids must run 1, 2, 3 and so on, which is not the order of the
        // numbers: the first row is profile 4, and profiles 1 to 3 fill rows 48 to 50.
        EXPECT_EQ(expected.id, expectedId) << "profile " << number << " is stored out of order";
        check.Integer(0, expected.id);
        check.Integer(2, expected.sampleRate);
        check.Real(3, expected.proportional);
        check.Real(4, expected.differential);
        check.Real(5, expected.integral);
        check.Text(6, expected.description);
        for (int k = 0; k < 10; ++k) {
            const ExpectedPhase& phase = expected.phases[k];
            // Phase index 0 starts at column 7 and index 9 at column 52, whose fifth value is
            // column 56, the last.
            const int first = 7 + 5 * k;
            check.Text(first, phase.name);
            check.Real(first + 1, phase.beginTemperature);
            check.Real(first + 2, phase.endTemperature);
            check.Integer(first + 3, phase.time);
            check.Integer(first + 4, phase.fanspeed);
        }
        ++expectedId;
    }
    // The counter starts at 1 and grows once per row, so fifty rows leave 51. It also catches a
    // Step() that failed midway, since an error ends the loop just as the last row does.
    EXPECT_EQ(expectedId, 51) << "rows found: " << expectedId - 1;
}

}  // namespace
