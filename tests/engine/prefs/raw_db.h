// A second SQLite connection to a store file, to see what has really been committed.
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine::test {

class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db));
    }
    ~RawDb() { sqlite3_close(_db); }
    // The destructor closes the handle, so a copy would close the same connection twice.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before sqlite3_free, since SQLite allocated the buffer and the
            // exception outlives it.
            std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + message);
        }
    }
    int64_t Count() {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(_db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr);
        // Gives -1 when no row comes back, for example when there is no prefs table: prepare then
        // leaves stmt null, step does not return SQLITE_ROW, and finalize accepts null.
        int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return n;
    }

private:
    sqlite3* _db = nullptr;
};

} // namespace engine::test
