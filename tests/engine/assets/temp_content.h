// A throw-away content folder for a test: files written on demand, the content root pointed at
// it while the fixture lives.
#pragma once
#include "engine/assets/content.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TempContent {
public:
    TempContent() : _previous(engine::Content::Root()) {
        static int counter = 0;
        _root = std::filesystem::temp_directory_path() /
                ("ma_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(_root);
        engine::Content::SetRoot(_root);
    }
    ~TempContent() {
        engine::Content::SetRoot(_previous);
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::path full = _root / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }
    // Write for a watched folder: the file's time moves a second on past the previous edit, as
    // the file clock is coarse and an edit of the same size within its tick would look unchanged.
    void Edit(const std::string& path, const std::string& text) {
        Write(path, text);
        std::filesystem::path full = _root / path;
        std::filesystem::last_write_time(full, std::filesystem::last_write_time(full) +
                                                   std::chrono::seconds(++_edits));
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    int _edits = 0;
    std::filesystem::path _previous;
    std::filesystem::path _root;
};
