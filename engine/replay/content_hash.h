// ContentHash: a fingerprint of every file under a content folder, so that a replay knows it
// runs on the content it was recorded with and can name the files that changed.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ContentHash {
    struct File {
        std::string path; // content-relative, '/' separated
        uint32_t hash;
    };
    std::vector<File> files; // sorted by path
    std::string total;       // 16 hexadecimal digits over every path and byte

    // Of the folder's regular files; unreadable files count by their path alone.
    static ContentHash Of(const std::filesystem::path& folder);
};

// "Resources/Weapons/Sword1.json changed; templates/A.json added" (at most `limit` named), or
// empty when the lists agree.
std::string DescribeContentChanges(const std::vector<ContentHash::File>& recorded,
                                   const std::vector<ContentHash::File>& now, size_t limit = 5);

} // namespace engine
