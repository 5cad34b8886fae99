/*
 * Writes and reads files byte for byte, in binary mode, replacing whatever a file held.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// Whole-file helpers for tests on real folders.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    // Creates missing parent folders, so tests can write nested paths in one call.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out{path, std::ios::binary | std::ios::trunc};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}
