#ifndef ZELTRIX_TESTS_PAYLOAD_CARRIED_DB_H
#define ZELTRIX_TESTS_PAYLOAD_CARRIED_DB_H

// Opening the carried starter database with SQLite, the way the installed application would:
// as a file on disk.

#include <sqlite3.h>

#include <string>
#include <vector>

// The whole carried database image.
std::vector<unsigned char> CarriedDbBytes();

// The carried image written to a file named after the running test, removed again at the end.
class CarriedDbCopy {
  public:
    CarriedDbCopy();
    ~CarriedDbCopy();
    CarriedDbCopy(const CarriedDbCopy&) = delete;
    CarriedDbCopy& operator=(const CarriedDbCopy&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A prepared statement that finalises itself.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Get() const { return stmt_; }
    int Step() { return sqlite3_step(stmt_); }
    std::string Text(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A connection that closes itself. Throws when the file cannot be opened.
class Connection {
  public:
    Connection(const std::string& path, int flags);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Get() const { return db_; }
    // The first column of the first row as text, or "" when there is no row.
    std::string QueryText(const std::string& sql) const;

  private:
    sqlite3* db_ = nullptr;
};

#endif  // ZELTRIX_TESTS_PAYLOAD_CARRIED_DB_H
