// One preferences file in SQLite: opening it (a file that is not a store of ours is moved aside
// and replaced by a fresh one; one that cannot be opened for another reason is read if it can be
// and left as it is), loading every entry, and committing a frame's changes in one transaction
// without waiting for other processes. Used by PrefsStore only.
#pragma once
#include "engine/prefs/prefs_value.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct PrefEntry {
    std::string key;
    PrefValue value;
};

// One key's new state: its value, or null when the key was deleted.
struct PrefChange {
    const std::string* key;
    const PrefValue* value;
};

class PrefsFile {
public:
    // Opens `path` (creating its folder) and appends its entries to `entries`. A corrupt file is
    // reported, renamed with a ".corrupt-N" suffix and replaced by a fresh one. A file that
    // cannot be opened for writing (permissions, a folder in the way, another process) is left
    // alone: its entries are read if it can be read, and the result is null (memory only),
    // reported too.
    static std::unique_ptr<PrefsFile> Open(const std::filesystem::path& path,
                                           std::vector<PrefEntry>& entries);
    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // One transaction: everything is deleted first when `clearAll`, then each change is
    // applied. On failure nothing is written and `error` says why. It never waits: while
    // another process holds the file it fails at once, to be retried at a later frame.
    bool Commit(bool clearAll, std::span<const PrefChange> changes, std::string& error);

    const std::filesystem::path& Path() const { return _path; }
    // How long a commit may wait for another process to let go of the file (0, the default
    // after opening: a frame never waits; the last commit at exit may).
    void SetBusyWait(int milliseconds);

private:
    struct Attempt;
    explicit PrefsFile(std::filesystem::path path) : _path(std::move(path)) {}
    static Attempt TryOpen(const std::filesystem::path& path, std::vector<PrefEntry>& entries);
    static void ReadWhatCanBeRead(const std::filesystem::path& path, const std::string& why,
                                  std::vector<PrefEntry>& entries);
    static bool ReadOnly(const std::filesystem::path& path, bool immutable,
                         std::vector<PrefEntry>& entries);
    int Prepare(std::string& error);
    void LoadEntries(sqlite3_stmt* select, std::vector<PrefEntry>& entries) const;
    bool Apply(bool clearAll, std::span<const PrefChange> changes);
    bool Exec(const char* sql);

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _remove = nullptr;
};

} // namespace engine
