// PrefsStore: typed integer, float and string entries under string keys. Writes are visible at
// once; a store backed by a file keeps the keys changed since the last commit and writes them
// all in one transaction on Commit (the end of each frame, and when the store is closed).
// When the file cannot be written (a full or read-only disk, its folder removed, a folder in its
// place) the entries stay in memory, the store says so once (IsWriteFailing) and keeps trying:
// once the file can be written again everything it missed is written to it.
#pragma once
#include "engine/prefs/prefs_value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class PrefsFile;
struct PrefChange;

class PrefsStore {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite";
    static constexpr int EXIT_BUSY_WAIT_MS = 2000; // closing waits this long for a busy file
    // While writing fails for another reason than a busy file, the file is opened again every
    // this many commits (frames with changes), not at every one.
    static constexpr int REOPEN_EVERY_COMMITS = 30;

    // A store in memory only (tests, and the fallback when no file can be used).
    PrefsStore();
    // A store backed by `file`. Never fails: an unusable file is reported and moved aside, and
    // when no file can be used the store keeps its entries in memory until one can.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    // The store file FILE_NAME in `dataDir`.
    static std::unique_ptr<PrefsStore> OpenInDirectory(const std::filesystem::path& dataDir);
    // Commits what is pending, waiting up to EXIT_BUSY_WAIT_MS for a file another process holds.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetInt(const std::string& key, int32_t value) { Set(key, value); }
    void SetFloat(const std::string& key, float value) { Set(key, value); }
    void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
    // Reads of an absent key, or of an entry of another kind, return the default.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    // The entry under `key`, or null; valid until the next write to the store.
    const PrefValue* Find(const std::string& key) const;
    bool HasKey(const std::string& key) const { return Find(key) != nullptr; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every key, sorted.
    std::vector<std::string> Keys() const;

    // Writes the changes since the last commit in one transaction. On failure they stay
    // pending for the next commit; the first failure of a run of them is logged.
    bool Commit();
    bool HasPendingChanges() const { return _clearAll || !_dirty.empty(); }
    // The backing file (also while it cannot be written); empty for a store in memory only.
    std::filesystem::path FilePath() const { return _path; }
    // Whether changes wait in memory because the file cannot be written now.
    bool IsWriteFailing() const { return _commitFailing; }
    // How many times writing has stopped working since the store opened (a run of failed
    // commits counts once), so that the player is told once per run.
    int WriteFailureRuns() const { return _failureRuns; }

private:
    void Set(const std::string& key, PrefValue value);
    void MarkDirty(const std::string& key);
    // The file at _path, open and still the one there; false when there is none to write now.
    bool EnsureFile();
    // Drops the file after a failure: every entry is written again once one is open.
    void LoseFile();
    void ReportFailure(const std::string& error);

    std::unordered_map<std::string, PrefValue> _entries;
    std::filesystem::path _path; // empty: memory only
    std::unique_ptr<PrefsFile> _file;
    std::unordered_set<std::string> _dirty;         // keys written or deleted since the last commit
    std::unordered_set<std::string> _committedKeys; // the nodes of keys committed, for reuse
    std::vector<PrefChange> _changes; // the commit's list, kept so that a commit reuses it
    bool _clearAll = false;           // DeleteAll since the last commit
    bool _commitFailing = false;
    int _failureRuns = 0;
    int _commitsUntilReopen = 0;
    bool _closing = false;
};

} // namespace engine
