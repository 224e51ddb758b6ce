#include "import/SqliteImage.h"

#include <sqlite3.h>

#include "platform/ProgramError.h"

namespace {

constexpr std::string_view kHeader{"SQLite format 3\0", 16};
constexpr std::size_t kHeaderSize = 100;

}  // namespace

void SqliteImage::Close::operator()(sqlite3* db) const { sqlite3_close(db); }

SqliteImage::SqliteImage(std::string bytes, std::string file, std::string where)
    : bytes_(std::move(bytes)), file_(std::move(file)), where_(std::move(where)) {
    if (bytes_.size() < kHeaderSize || std::string_view(bytes_).substr(0, kHeader.size()) != kHeader)
        fail("it is no SQLite database, so no Anki collection.");
    // A database left in write-ahead mode reads as one in rollback mode: there is no log to
    // replay, and SQLite would otherwise look for one.
    if (bytes_[18] == 2) bytes_[18] = 1;
    if (bytes_[19] == 2) bytes_[19] = 1;
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    db_.reset(db);
    if (opened != SQLITE_OK) failWithSqlite("opening it");
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    auto* pages = reinterpret_cast<unsigned char*>(bytes_.data());
    const auto size = static_cast<sqlite3_int64>(bytes_.size());
    if (sqlite3_deserialize(db, "main", pages, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        failWithSqlite("opening it");
    // A damaged page is found as it is read, never trusted.
    query("PRAGMA cell_size_check = ON", [](const Row&) {});
    query("SELECT count(*) FROM sqlite_master", [](const Row&) {});
}

SqliteImage::~SqliteImage() = default;

std::int64_t SqliteImage::Row::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string_view SqliteImage::Row::text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

void SqliteImage::query(const std::string& sql, const std::function<void(const Row&)>& row) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        failWithSqlite("reading it");
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    const Row current(raw);
    for (;;) {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE) return;
        if (step != SQLITE_ROW) failWithSqlite("reading it");
        row(current);
    }
}

bool SqliteImage::hasTable(const std::string& name) const {
    sqlite3_stmt* raw = nullptr;
    const char* sql = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1";
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) != SQLITE_OK) failWithSqlite("reading it");
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    sqlite3_bind_text(raw, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(raw);
    if (step != SQLITE_ROW && step != SQLITE_DONE) failWithSqlite("reading it");
    return step == SQLITE_ROW;
}

void SqliteImage::fail(const std::string& what) const { throw ProgramError::content(file_, 0, where_ + ": " + what); }

void SqliteImage::failWithSqlite(const std::string& doing) const {
    const char* message = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    fail("SQLite fails " + doing + " (" + message + "), so it is no Anki collection the import can read.");
}
