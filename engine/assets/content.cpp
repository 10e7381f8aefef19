/*
 * Resolves paths against one root folder shared by the whole process and reads files from it
 * whole. Existence checks, text reads and JSON reads go through FullPath, so they agree on which
 * file a path means. ReadJson builds on ReadText and passes its error on unchanged. Changing the
 * root affects only the lookups made afterwards.
 */
#include "engine/assets/content.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
// Built on first use, so it is valid even when called during static initialization. An unset or
// empty variable gives "content", relative to the working directory.
std::filesystem::path& RootPath() {
    static std::filesystem::path root = [] {
        const char* env = std::getenv("MA_CONTENT_DIR");
        return std::filesystem::path(env && *env ? env : "content");
    }();
    return root;
}
} // namespace

const std::filesystem::path& Content::Root() { return RootPath(); }
void Content::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }

// Works on the text alone: "a/../b.json" becomes "b.json" without a look at the disk. A path that
// cancels out to "." gives an empty string.
std::string Content::Normalize(std::string_view path) {
    std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
    if (normal == ".") return {};
    return normal;
}

std::filesystem::path Content::FullPath(std::string_view path) {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : Root() / p;
}

bool Content::Exists(std::string_view path) {
    // The error_code overload does not throw; a failed query counts as no file.
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(path), ec);
}

bool Content::ReadText(std::string_view path, std::string& text, std::string& error) {
    std::filesystem::path full = FullPath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        error = std::string(path) + ": no such file (looked for " +
                std::filesystem::absolute(full, ec).string() + ")";
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = std::string(path) + ": cannot open " + full.string() + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = std::move(buffer).str();
    return true;
}

bool Content::ReadJson(std::string_view path, reflect::Json& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return false;
    if (!reflect::ParseJson(text, out, error)) {
        error = std::string(path) + ": " + error;
        return false;
    }
    return true;
}

} // namespace engine
