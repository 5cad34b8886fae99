#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace verdel::core {

// Tells one version of a file from another without reading it: where the
// file lives on its device, its size and its modification time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtime_ns = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path`; nothing when no file is there
// (missing, or a folder or another kind of entry took its place).
Result<std::optional<FileStamp>> file_stamp(const std::string& path);

// The stamp as one text, compared whole by the page.
std::string stamp_text(const FileStamp& stamp);

// One record per path, in order: {"stamp", "mtime" in milliseconds} for a
// file, null where there is none, {"error"} where it cannot be told.
nlohmann::ordered_json file_stamps(const std::vector<std::string>& paths);

enum class ChangeKind { changed, deleted, created };

const char* change_kind_name(ChangeKind kind);

struct FileChange {
    std::string path;
    ChangeKind kind;

    bool operator==(const FileChange&) const = default;
};

// Turns what the file monitors saw into one report per file. However many
// events a burst of writes raises between two flushes, a flush names each
// path once, and only when its stamp differs from the one it had at the
// last flush (or when watching began).
class ChangeGatherer {
  public:
    // Replaces the watched paths; a path watched before keeps what was known of it.
    void watch(const std::vector<std::string>& paths);
    bool watches(const std::string& path) const { return known_.contains(path); }
    // A monitor saw something at `path`. True when it is the first note since
    // the last flush, so that the caller schedules one.
    bool note(const std::string& path);
    bool pending() const { return !noted_.empty(); }
    std::vector<FileChange> flush();

  private:
    std::map<std::string, std::optional<FileStamp>> known_;
    std::set<std::string> noted_;
};

}  // namespace verdel::core
