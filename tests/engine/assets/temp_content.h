// A throw-away content folder for a test: files written on demand, the content root pointed at
// it while the fixture lives.
#pragma once
#include "engine/assets/content.h"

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
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _previous;
    std::filesystem::path _root;
};
