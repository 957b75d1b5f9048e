// UTF-8 paths through std::filesystem: a narrow string would be read in the ANSI code page on Windows,
// which can't name every file.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path CheminFs(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string TexteChemin(const std::filesystem::path& chemin) {
    const std::u8string utf8 = chemin.u8string();
    return std::string(utf8.begin(), utf8.end());
}
