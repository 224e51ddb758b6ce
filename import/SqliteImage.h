#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// An SQLite database read from its bytes in memory, read only, with SQLite's defences against a
// hostile file on: no file of the disk is written or read for it. Faults are content errors
// that name the file and the database's place in it (`where`, a member of an archive).
class SqliteImage {
public:
    SqliteImage(std::string bytes, std::string file, std::string where);
    ~SqliteImage();
    SqliteImage(const SqliteImage&) = delete;
    SqliteImage& operator=(const SqliteImage&) = delete;

    // A row of a query, its columns from 0.
    class Row {
    public:
        explicit Row(sqlite3_stmt* statement) : statement_(statement) {}
        std::int64_t integer(int column) const;
        std::string_view text(int column) const;

    private:
        sqlite3_stmt* statement_;
    };

    // Runs a prepared query and gives each row to `row`.
    void query(const std::string& sql, const std::function<void(const Row&)>& row) const;
    bool hasTable(const std::string& name) const;

    // A content error at the database: "where: what".
    [[noreturn]] void fail(const std::string& what) const;

private:
    [[noreturn]] void failWithSqlite(const std::string& doing) const;

    std::string bytes_;  // the database's pages; SQLite reads them in place
    std::string file_;
    std::string where_;
    struct Close {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Close> db_;
};
