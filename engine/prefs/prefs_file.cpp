#include "engine/prefs/prefs_file.h"

#include "engine/core/log.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* SCHEMA = "CREATE TABLE IF NOT EXISTS prefs ("
                               "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                               "WITHOUT ROWID";

// SQLite keeps these next to the database; they belong to it when it is moved.
constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// Failures that show the file's content is not a store of ours (damaged, another format,
// another table layout). Only such a file is moved aside; any other failure (no permission, a
// folder in the way, another process holding it, a full disk) leaves the file as it is.
bool IsBadContent(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR: return true; // e.g. "table prefs has no column named kind"
    default: return false;
    }
}

// A read-only URI for `path` ('%', '?' and '#' escaped); `immutable` reads a file that no other
// connection may change without needing its -shm file (a folder that cannot be written).
std::string ReadOnlyUri(const fs::path& path, bool immutable) {
    std::string uri = "file:";
    for (char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.string() + suffix);
}

// A side file left behind would be replayed into the fresh database, so it must go too.
bool MoveSideFiles(const fs::path& from, const fs::path& to, std::string& error) {
    for (const char* side : SIDE_FILES) {
        fs::path file = WithSuffix(from, side);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file, ec))) continue;
        fs::rename(file, WithSuffix(to, side), ec);
        if (ec) fs::remove(file, ec);
        if (ec) {
            error = file.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Renames the file to "<name>.corrupt-N" with the first free N.
bool MoveAside(const fs::path& path, fs::path& moved, std::string& error) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        moved = WithSuffix(path, ".corrupt-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(moved, ec))) break;
    }
    fs::rename(path, moved, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return MoveSideFiles(path, moved, error);
}

int ExecFirstRow(sqlite3* db, const char* sql, std::string& firstValue) {
    auto keepFirst = [](void* out, int columns, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && columns > 0 && values[0]) text = values[0];
        return 0;
    };
    return sqlite3_exec(db, sql, keepFirst, &firstValue, nullptr);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The row's value as its kind, or false when the row does not hold a valid value of it.
bool ReadValue(sqlite3_stmt* row, PrefValue& out) {
    int64_t kind = sqlite3_column_int64(row, 1);
    int type = sqlite3_column_type(row, 2);
    if (kind == int64_t(PrefKind::Int) && type == SQLITE_INTEGER) {
        int64_t v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return false;
        out = int32_t(v);
        return true;
    }
    if (kind == int64_t(PrefKind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        out = float(sqlite3_column_double(row, 2));
        return true;
    }
    if (kind == int64_t(PrefKind::Float) && type == SQLITE_NULL) {
        out = std::numeric_limits<float>::quiet_NaN(); // SQLite stores NaN as NULL
        return true;
    }
    if (kind == int64_t(PrefKind::String) && type == SQLITE_TEXT) {
        out = ColumnText(row, 2);
        return true;
    }
    return false;
}

std::string StoredKindName(sqlite3_stmt* row) {
    int64_t kind = sqlite3_column_int64(row, 1);
    if (kind >= 0 && kind <= int64_t(PrefKind::String))
        return std::string(KindName(PrefKind(kind)));
    return "unknown kind " + std::to_string(kind);
}

} // namespace

struct PrefsFile::Attempt {
    std::unique_ptr<PrefsFile> file;
    std::string error;
    bool badContent = false; // the file is not a store of ours: it may be moved aside
};

bool PrefsFile::CreateFolder(const fs::path& path, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) error = "folder '" + path.parent_path().string() + "': " + ec.message();
    return !ec;
}

std::unique_ptr<PrefsFile> PrefsFile::Open(const fs::path& path, std::vector<PrefEntry>& entries) {
    std::string error;
    if (!CreateFolder(path, error)) {
        Log::Error("preferences folder '{}' cannot be created ({}); preferences are kept in memory "
                   "until it can be",
                   path.parent_path().string(), error);
        return nullptr;
    }
    Attempt first = TryOpen(path, entries);
    if (first.file) return std::move(first.file);
    if (!first.badContent) {
        ReadWhatCanBeRead(path, first.error, entries);
        return nullptr;
    }
    std::unique_ptr<PrefsFile> fresh = Replace(path, first.error, error);
    if (!fresh)
        Log::Error("preferences file '{}' is unusable and no fresh one can be made ({}); "
                   "preferences are kept in memory until it can be",
                   path.string(), error);
    return fresh;
}

std::unique_ptr<PrefsFile> PrefsFile::Reopen(const fs::path& path, std::string& error) {
    if (!CreateFolder(path, error)) return nullptr;
    std::vector<PrefEntry> ignored;
    Attempt attempt = TryOpen(path, ignored);
    if (attempt.file) return std::move(attempt.file);
    error = attempt.error;
    return attempt.badContent ? Replace(path, attempt.error, error) : nullptr;
}

// Moves a file that is not a store of ours aside and starts a fresh one in its place.
std::unique_ptr<PrefsFile> PrefsFile::Replace(const fs::path& path, const std::string& why,
                                              std::string& error) {
    fs::path moved;
    if (!MoveAside(path, moved, error)) {
        error = why + "; it cannot be moved aside: " + error;
        return nullptr;
    }
    Log::Error("preferences file '{}' is unusable ({}); moved it to '{}' and started a fresh store",
               path.string(), why, moved.string());
    std::vector<PrefEntry> none;
    Attempt fresh = TryOpen(path, none);
    error = fresh.error;
    return std::move(fresh.file);
}

PrefsFile::SimulatedFaults& PrefsFile::Faults() {
    static SimulatedFaults faults;
    return faults;
}

void PrefsFile::RememberIdentity() {
    struct stat st {};
    if (::stat(_path.c_str(), &st) != 0) return;
    _device = uint64_t(st.st_dev);
    _inode = uint64_t(st.st_ino);
}

bool PrefsFile::StillAtPath() const {
    struct stat st {};
    return ::stat(_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           uint64_t(st.st_dev) == _device && uint64_t(st.st_ino) == _inode;
}

// A file that cannot be opened for writing is read if it can be (saved progress is not lost
// from view), and the player is told that changes will not be saved; it is never moved.
void PrefsFile::ReadWhatCanBeRead(const fs::path& path, const std::string& why,
                                  std::vector<PrefEntry>& entries) {
    std::error_code ec;
    bool exists = fs::is_regular_file(path, ec);
    size_t before = entries.size();
    // Immutable reading ignores a -wal file, which may hold the newest frames: only without one.
    bool read =
        exists && (ReadOnly(path, false, entries) ||
                   (!fs::exists(WithSuffix(path, "-wal"), ec) && ReadOnly(path, true, entries)));
    if (read)
        Log::Error(
            "preferences file '{}' cannot be opened for writing ({}); the saved entries ({}) are "
            "read, changes are kept in memory until it can be written; the file is left as it "
            "is",
            path.string(), why, entries.size() - before);
    else
        Log::Error("preferences file '{}' cannot be opened ({}); it is left as it is and "
                   "preferences are kept in memory until it can be written",
                   path.string(), why);
}

bool PrefsFile::ReadOnly(const fs::path& path, bool immutable, std::vector<PrefEntry>& entries) {
    PrefsFile reader(path);
    std::string uri = ReadOnlyUri(path, immutable);
    if (sqlite3_open_v2(uri.c_str(), &reader._db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(reader._db, "SELECT key, kind, value FROM prefs", -1, &select,
                           nullptr) != SQLITE_OK)
        return false;
    std::vector<PrefEntry> loaded;
    reader.LoadEntries(select, loaded);
    if (sqlite3_finalize(select) != SQLITE_OK) return false;
    entries.insert(entries.end(), std::make_move_iterator(loaded.begin()),
                   std::make_move_iterator(loaded.end()));
    return true;
}

PrefsFile::Attempt PrefsFile::TryOpen(const fs::path& path, std::vector<PrefEntry>& entries) {
    Attempt attempt;
    std::unique_ptr<PrefsFile> file(new PrefsFile(path));
    const SimulatedFaults& faults = Faults();
    int mode = faults.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &file->_db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK && faults.maxPages > 0) {
        std::string pages;
        rc = ExecFirstRow(file->_db,
                          fmt::format("PRAGMA max_page_count={}", faults.maxPages).c_str(), pages);
    }
    if (rc != SQLITE_OK) {
        attempt.error = sqlite3_errstr(rc);
        attempt.badContent = IsBadContent(rc);
        return attempt;
    }
    sqlite3_extended_result_codes(file->_db, 1);
    sqlite3_busy_timeout(file->_db, 200); // at start only: another process briefly holding it

    rc = file->Prepare(attempt.error);
    sqlite3_stmt* select = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(file->_db, "SELECT key, kind, value FROM prefs", -1, &select,
                                nullptr);
    std::vector<PrefEntry> loaded;
    if (rc == SQLITE_OK) {
        file->LoadEntries(select, loaded);
        rc = sqlite3_finalize(select);
    }
    if (rc != SQLITE_OK) {
        if (attempt.error.empty()) attempt.error = sqlite3_errmsg(file->_db);
        attempt.badContent = IsBadContent(rc);
        return attempt;
    }
    entries.insert(entries.end(), std::make_move_iterator(loaded.begin()),
                   std::make_move_iterator(loaded.end()));
    sqlite3_busy_timeout(file->_db, 0); // from now on a busy file is retried next frame
    file->RememberIdentity();
    attempt.file = std::move(file);
    return attempt;
}

// WAL with synchronous NORMAL: a commit is atomic and survives the process being killed at any
// point; after a power cut the last few frames may be lost, never the file. Without WAL (some
// file systems), a rollback journal with FULL syncing gives the same guarantees.
int PrefsFile::Prepare(std::string& error) {
    std::string mode;
    int rc = ExecFirstRow(_db, "PRAGMA journal_mode=WAL", mode);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(_db,
                          mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(_db, SCHEMA, nullptr, nullptr, nullptr);
    std::string check;
    if (rc == SQLITE_OK) rc = ExecFirstRow(_db, "PRAGMA quick_check", check);
    if (rc == SQLITE_OK && check != "ok") {
        error = "integrity check failed: " + check;
        return SQLITE_CORRUPT;
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db,
                                "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                                -1, &_put, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_remove, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(_db);
    return rc;
}

void PrefsFile::LoadEntries(sqlite3_stmt* select, std::vector<PrefEntry>& entries) const {
    while (sqlite3_step(select) == SQLITE_ROW) {
        PrefEntry entry{ColumnText(select, 0), {}};
        if (ReadValue(select, entry.value))
            entries.push_back(std::move(entry));
        else
            Log::Error("preferences file '{}': entry '{}' does not hold a valid value of its kind "
                       "({}); ignored",
                       _path.string(), entry.key, StoredKindName(select));
    }
}

PrefsFile::~PrefsFile() {
    sqlite3_finalize(_put);
    sqlite3_finalize(_remove);
    sqlite3_close_v2(_db);
}

void PrefsFile::SetBusyWait(int milliseconds) { sqlite3_busy_timeout(_db, milliseconds); }

bool PrefsFile::Exec(const char* sql) {
    return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsFile::Commit(bool clearAll, std::span<const PrefChange> changes, std::string& error) {
    _lastFailureBusy = false;
    bool begun = Exec("BEGIN IMMEDIATE");
    if (begun && Apply(clearAll, changes) && Exec("COMMIT")) return true;
    error = sqlite3_errmsg(_db);
    int rc = sqlite3_extended_errcode(_db) & 0xff;
    _lastFailureBusy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
    if (begun) Exec("ROLLBACK");
    return false;
}

bool PrefsFile::Apply(bool clearAll, std::span<const PrefChange> changes) {
    if (clearAll && !Exec("DELETE FROM prefs")) return false;
    for (const PrefChange& change : changes) {
        const std::string& key = *change.key;
        sqlite3_stmt* stmt = change.value ? _put : _remove;
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (change.value) {
            const PrefValue& value = *change.value;
            sqlite3_bind_int(stmt, 2, int(value.index()));
            if (auto* i = std::get_if<int32_t>(&value))
                sqlite3_bind_int(stmt, 3, *i);
            else if (auto* f = std::get_if<float>(&value))
                sqlite3_bind_double(stmt, 3, *f);
            else {
                auto& s = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 3, s.data(), int(s.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

} // namespace engine
