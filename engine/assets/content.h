// The content folder: where it is (MA_CONTENT_DIR, --content, else ./content), content-relative
// paths, and reading its files and JSON (comments allowed) with errors that name the file.
#pragma once
#include "engine/reflect/json.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Content {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    // "./templates//A.json" -> "templates/A.json"; absolute paths stay absolute.
    static std::string Normalize(std::string_view path);
    static std::filesystem::path FullPath(std::string_view path);
    static bool Exists(std::string_view path);

    // False with "path: why" in `error`.
    static bool ReadText(std::string_view path, std::string& text, std::string& error);
    static bool ReadJson(std::string_view path, reflect::Json& out, std::string& error);
};

} // namespace engine
