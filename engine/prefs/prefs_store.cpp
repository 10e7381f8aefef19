#include "engine/prefs/prefs_store.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs_file.h"

#include <algorithm>

namespace engine {

PrefsStore::PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
    auto store = std::make_unique<PrefsStore>();
    std::vector<PrefEntry> entries;
    store->_path = file;
    store->_file = PrefsFile::Open(file, entries);
    for (auto& e : entries) store->_entries.insert_or_assign(std::move(e.key), std::move(e.value));
    if (!store->_file) { // the open said why; memory holds what could be read
        store->LoseFile();
        store->_commitFailing = true;
        store->_failureRuns = 1;
    }
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInDirectory(const std::filesystem::path& dataDir) {
    return Open(dataDir / FILE_NAME);
}

// The last commit is the one chance left for what is pending: it may wait a little for another
// process holding the file, where a frame's commit would not.
PrefsStore::~PrefsStore() {
    _closing = true; // the last chance: the file is tried now, however recently it failed
    if (HasPendingChanges() && EnsureFile()) _file->SetBusyWait(EXIT_BUSY_WAIT_MS);
    if (!Commit())
        Log::Error("preferences file '{}' could not be written before closing: {} changes are lost",
                   _path.string(), _dirty.size() + (_clearAll ? 1 : 0));
}

void PrefsStore::Set(const std::string& key, PrefValue value) {
    _entries.insert_or_assign(key, std::move(value));
    MarkDirty(key);
}

void PrefsStore::MarkDirty(const std::string& key) {
    if (_path.empty() || _dirty.contains(key)) return;
    // A key written before takes its old node back: saving the same keys again and again (the
    // coins, the last sound played) allocates nothing.
    if (auto node = _committedKeys.extract(key))
        _dirty.insert(std::move(node));
    else
        _dirty.insert(key);
}

const PrefValue* PrefsStore::Find(const std::string& key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const PrefValue* v = Find(key);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    const PrefValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const PrefValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : defaultValue;
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (_entries.erase(key)) MarkDirty(key);
}

void PrefsStore::DeleteAll() {
    _entries.clear();
    _dirty.clear();
    _committedKeys.clear();
    _clearAll = !_path.empty();
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (auto& [key, value] : _entries) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool PrefsStore::Commit() {
    if (_path.empty() || !HasPendingChanges()) return true;
    if (!EnsureFile()) return false;
    _changes.clear();
    for (const std::string& key : _dirty) _changes.push_back({&key, Find(key)});
    std::string error;
    if (!_file->Commit(_clearAll, _changes, error)) {
        ReportFailure(error);
        // Another process holding the file lets go soon: the same file is tried next frame.
        // Any other failure may come from the file itself (read-only, on a full disk): it is
        // opened afresh later.
        if (!_file->LastFailureWasBusy()) LoseFile();
        return false;
    }
    if (_commitFailing) Log::Info("preferences file '{}' written again", _path.string());
    _commitFailing = false;
    while (!_dirty.empty()) _committedKeys.insert(_dirty.extract(_dirty.begin()));
    _clearAll = false;
    return true;
}

bool PrefsStore::EnsureFile() {
    if (_file && !_file->StillAtPath()) {
        ReportFailure("it was removed or replaced while the game ran");
        LoseFile();
    }
    if (_file) return true;
    if (!_closing && _commitsUntilReopen-- > 0) return false;
    std::string error;
    _file = PrefsFile::Reopen(_path, error);
    if (_file) return true;
    ReportFailure(error);
    _commitsUntilReopen = REOPEN_EVERY_COMMITS;
    return false;
}

void PrefsStore::LoseFile() {
    _file.reset();
    _commitsUntilReopen = REOPEN_EVERY_COMMITS;
    // A file opened later may be a fresh one, or one that missed the last commits.
    for (const auto& [key, value] : _entries) MarkDirty(key);
}

void PrefsStore::ReportFailure(const std::string& error) {
    if (_commitFailing) return;
    _commitFailing = true;
    ++_failureRuns;
    Log::Error("preferences file '{}' could not be written ({}); progress is kept in memory and "
               "written once it can be",
               _path.string(), error);
}

} // namespace engine
