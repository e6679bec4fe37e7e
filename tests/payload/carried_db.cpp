/*
 * Hands the payload tests the carried database as bytes in memory or as a file on disk, and ties
 * SQLite handles to C++ lifetimes. A test makes a CarriedDbCopy, opens a Connection on its path
 * and prepares Statements on that connection. Declared in that order they are destroyed in
 * reverse, which matters: sqlite3_close refuses a connection that still has unfinalised
 * statements, and the file should go last. A constructor that fails throws std::runtime_error.
 */
#include "carried_db.h"

#include "payload/payload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

std::vector<unsigned char> CarriedDbBytes() {
    return std::vector<unsigned char>(kProfileDbImage, kProfileDbImage + kProfileDbImageSize);
}

CarriedDbCopy::CarriedDbCopy() {
    // GoogleTest returns null here when no test is running, so a copy can be made only during a
    // test. Two copies alive in one test would share one path.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = ::testing::TempDir() + "zeltrix_payload_" + test->test_suite_name() + "_" +
            test->name() + ".db";
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(kProfileDbImage),
              static_cast<std::streamsize>(kProfileDbImageSize));
    if (!out) {
        throw std::runtime_error("cannot write " + path_);
    }
}

CarriedDbCopy::~CarriedDbCopy() {
    std::remove(path_.c_str());
    // SQLite keeps its rollback journal beside the database under this name. Usually there is
    // none, and the failed removal is ignored.
    std::remove((path_ + "-journal").c_str());
}

Statement::Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot prepare \"" + sql + "\": " + sqlite3_errmsg(db));
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    // SQL NULL comes back as a null pointer, which must not reach std::string. NULL and empty text
    // therefore look the same to the caller.
    return text ? reinterpret_cast<const char*>(text) : "";
}

Connection::Connection(const std::string& path, int flags) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message is read before
        // the close, and the close is done here because the destructor does not run after a
        // throwing constructor.
        const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + path + ": " + reason);
    }
    // Makes Step() return SQLITE_CONSTRAINT_UNIQUE where it would otherwise return the general
    // SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() {
    sqlite3_close(db_);
}

std::string Connection::QueryText(const std::string& sql) const {
    Statement statement(db_, sql);
    // An error while stepping also gives "", just as an empty result does.
    return statement.Step() == SQLITE_ROW ? statement.Text(0) : "";
}
