// One preferences file in SQLite: opening it (a file that is not a store of ours is moved aside
// and replaced by a fresh one; one that cannot be opened for another reason is read if it can be
// and left as it is), loading every entry, and committing a frame's changes in one transaction
// without waiting for other processes. Used by PrefsStore only.
#pragma once
#include "engine/prefs/prefs_value.h"

#include <cstdint>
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
    // Opens `path` again after writing it stopped working (its folder removed, a folder in the
    // way, a read-only or full disk): the store in memory is the newer one, so nothing is read.
    // Null, with `error` saying why and nothing logged, while it still cannot be written; a file
    // that is not a store of ours is moved aside as at start.
    static std::unique_ptr<PrefsFile> Reopen(const std::filesystem::path& path, std::string& error);
    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // One transaction: everything is deleted first when `clearAll`, then each change is
    // applied. On failure nothing is written and `error` says why. It never waits: while
    // another process holds the file it fails at once, to be retried at a later frame.
    bool Commit(bool clearAll, std::span<const PrefChange> changes, std::string& error);

    const std::filesystem::path& Path() const { return _path; }
    // Whether the file opened is still the one at Path(): false once it was deleted (its folder
    // removed) or replaced, when commits would go to a file nobody will read again.
    bool StillAtPath() const;
    // Whether the last failed commit failed only because another process held the file.
    bool LastFailureWasBusy() const { return _lastFailureBusy; }
    // How long a commit may wait for another process to let go of the file (0, the default
    // after opening: a frame never waits; the last commit at exit may).
    void SetBusyWait(int milliseconds);

    // Faults of the disk, for tests: every file opened from now on is read-only, or may not grow
    // beyond `maxPages` pages of SQLite (a full disk). Real faults take the same paths.
    struct SimulatedFaults {
        bool readOnly = false;
        int64_t maxPages = 0; // 0: no limit
    };
    static SimulatedFaults& Faults();

private:
    struct Attempt;
    explicit PrefsFile(std::filesystem::path path) : _path(std::move(path)) {}
    static Attempt TryOpen(const std::filesystem::path& path, std::vector<PrefEntry>& entries);
    static bool CreateFolder(const std::filesystem::path& path, std::string& error);
    static std::unique_ptr<PrefsFile> Replace(const std::filesystem::path& path,
                                              const std::string& why, std::string& error);
    void RememberIdentity();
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
    uint64_t _device = 0, _inode = 0; // of the file at Path() when it was opened
    bool _lastFailureBusy = false;
};

} // namespace engine
