/*
 * Fingerprints a folder by hashing each regular file, sorting the results by path and hashing that
 * list into one total. The totals tell whether two contents differ; the lists of files, compared
 * by DescribeContentChanges, tell where.
 */
#include "engine/replay/content_hash.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace engine {
namespace {

constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

// FNV-1a: xor first, then multiply. The running hash goes in and comes out, so a file read in
// chunks hashes the same as in one piece. Without the unsigned cast, bytes from 0x80 up could
// sign-extend and change the upper bits.
uint64_t Mix(uint64_t hash, const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= FNV_PRIME;
    }
    return hash;
}

uint64_t HashFile(const std::filesystem::path& file) {
    uint64_t hash = FNV_OFFSET;
    std::ifstream in(file, std::ios::binary);
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually falls short and ends the loop, so gcount says how much of the
        // buffer is new. A file that cannot be opened keeps the starting value.
        hash = Mix(hash, buffer, static_cast<size_t>(in.gcount()));
    }
    return hash;
}

} // namespace

ContentHash ContentHash::Of(const std::filesystem::path& folder) {
    ContentHash out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string path = it->path().lexically_relative(folder).generic_string();
        out.files.push_back({path, static_cast<uint32_t>(HashFile(it->path()))});
    }
    // Directory order is unspecified; without the sort, equal folders could give different totals.
    std::sort(out.files.begin(), out.files.end(),
              [](const File& a, const File& b) { return a.path < b.path; });
    uint64_t total = FNV_OFFSET;
    for (const File& f : out.files) {
        total = Mix(total, f.path.data(), f.path.size() + 1); // with its terminating zero
        total = Mix(total, reinterpret_cast<const char*>(&f.hash), sizeof f.hash);
    }
    out.total = fmt::format("{:016x}", total);
    return out;
}

std::string DescribeContentChanges(const std::vector<ContentHash::File>& recorded,
                                   const std::vector<ContentHash::File>& now, size_t limit) {
    // The keys are views into `recorded`, which outlives the map.
    std::map<std::string_view, uint32_t> before;
    for (const auto& f : recorded) before.emplace(f.path, f.hash);
    std::vector<std::string> changes;
    for (const auto& f : now) {
        auto it = before.find(f.path);
        if (it == before.end())
            changes.push_back(f.path + " added");
        else if (it->second != f.hash)
            changes.push_back(f.path + " changed");
        // Matched files leave the map, so what remains after the loop was removed from the
        // content.
        if (it != before.end()) before.erase(it);
    }
    for (const auto& [path, hash] : before) changes.push_back(std::string(path) + " removed");
    std::string out;
    for (size_t i = 0; i < changes.size() && i < limit; ++i)
        out += (out.empty() ? "" : "; ") + changes[i];
    // Seven changes with a limit of 5 end in " (and 2 more)".
    if (changes.size() > limit) out += fmt::format(" (and {} more)", changes.size() - limit);
    return out;
}

} // namespace engine
