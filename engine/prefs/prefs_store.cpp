#include "engine/prefs/prefs_store.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs_file.h"

#include <algorithm>

namespace engine {

PrefsStore::PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
    auto store = std::make_unique<PrefsStore>();
    std::vector<PrefEntry> entries;
    store->_file = PrefsFile::Open(file, entries);
    for (auto& e : entries) store->_entries.insert_or_assign(std::move(e.key), std::move(e.value));
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInDirectory(const std::filesystem::path& dataDir) {
    return Open(dataDir / FILE_NAME);
}

// The last commit is the one chance left for what is pending: it may wait a little for another
// process holding the file, where a frame's commit would not.
PrefsStore::~PrefsStore() {
    if (_file && HasPendingChanges()) _file->SetBusyWait(EXIT_BUSY_WAIT_MS);
    Commit();
}

std::filesystem::path PrefsStore::FilePath() const {
    return _file ? _file->Path() : std::filesystem::path();
}

void PrefsStore::Set(const std::string& key, PrefValue value) {
    _entries.insert_or_assign(key, std::move(value));
    if (_file) _dirty.insert(key);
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
    if (_entries.erase(key) && _file) _dirty.insert(key);
}

void PrefsStore::DeleteAll() {
    _entries.clear();
    _dirty.clear();
    _clearAll = _file != nullptr;
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (auto& [key, value] : _entries) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool PrefsStore::Commit() {
    if (!_file || !HasPendingChanges()) return true;
    std::vector<PrefChange> changes;
    changes.reserve(_dirty.size());
    for (const std::string& key : _dirty) changes.push_back({&key, Find(key)});
    std::string error;
    if (!_file->Commit(_clearAll, changes, error)) {
        if (!_commitFailing)
            Log::Error("preferences file '{}' could not be written ({}); will retry at the end of "
                       "the next frame",
                       _file->Path().string(), error);
        _commitFailing = true;
        return false;
    }
    if (_commitFailing) Log::Info("preferences file '{}' written again", _file->Path().string());
    _commitFailing = false;
    _dirty.clear();
    _clearAll = false;
    return true;
}

} // namespace engine
