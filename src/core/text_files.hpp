#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace verdel::core {

// Well-known folders of the user, as the platform layer found them.
struct UserFolders {
    std::optional<std::filesystem::path> documents;
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> data_home;
};

// Files larger than this are refused instead of being held in memory whole.
inline constexpr std::uint64_t max_file_size = std::uint64_t{256} << 20;

inline constexpr const char* not_a_regular_file_text = "通常のファイルではありません";
inline constexpr const char* file_too_large_text = "ファイルが大きすぎます（上限 256 MiB）";

Result<std::string> read_text_file(const std::string& path);

// Replaces the file at `path` (through symbolic links, at their target) with
// `contents`: the text goes to a new file in the same folder, which is
// flushed to the disk and renamed over the target, keeping the target's
// permission bits and owner. A failure leaves the old file as it was.
//
// Where a rename would not give the same file back, the target is written in
// place instead: the folder does not let us create a file, the file has other
// hard links, its owner cannot be kept, or it is a mount point. The space for
// the new text is reserved first, and the old text is written back when the
// write fails nonetheless.
Result<void> write_text_file(const std::string& path, const std::string& contents);

Result<std::string> default_save_dir(const UserFolders& folders);

// The whole content of a regular file of at most `max_file_size` bytes. The
// file is opened without blocking, so a named pipe or a device is refused
// instead of stalling the caller.
Result<std::string> read_all_bytes(const std::filesystem::path& path);

// Writes `bytes` to `path`, created or truncated.
Result<void> write_all_bytes(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` to `temporary`, flushes it to the disk, renames it over
// `target` and flushes the folder, so that after a crash or a power cut the
// target holds either its old content or the new one.
Result<void> replace_durably(const std::filesystem::path& target, const std::filesystem::path& temporary,
                             std::string_view bytes);

}  // namespace verdel::core
