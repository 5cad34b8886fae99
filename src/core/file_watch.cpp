/*
 * Detects changes to files by comparing stamps taken from stat instead of reading contents.
 * ChangeGatherer holds the last known stamp of each watched path: watch sets it, note collects the
 * paths that raised events, and flush compares and moves the stamp forward. Noted paths are always
 * among the known ones, which flush relies on. There is no lock, so calls from several threads
 * need one outside.
 */
#include "core/file_watch.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace verdel::core {

Result<std::optional<FileStamp>> file_stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR means that a parent in the path is not a folder, so no file can be there either.
        // Other failures leave the question open and stay errors.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        return os_error(errno);
    }
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::string stamp_text(const FileStamp& stamp) {
    return std::to_string(stamp.device) + ":" + std::to_string(stamp.inode) + ":" +
           std::to_string(stamp.size) + ":" + std::to_string(stamp.mtime_ns);
}

nlohmann::ordered_json file_stamps(const std::vector<std::string>& paths) {
    auto records = nlohmann::ordered_json::array();
    for (const auto& path : paths) {
        const auto stamp = file_stamp(path);
        if (!stamp) {
            records.push_back({{"error", stamp.error()}});
        } else if (!*stamp) {
            records.push_back(nullptr);
        } else {
            // 1,500,000,000 ns becomes 1500.0 ms. A double cannot hold every present-day
            // nanosecond count exactly, so comparisons belong on the stamp text.
            records.push_back(
                {{"stamp", stamp_text(**stamp)}, {"mtime", static_cast<double>((*stamp)->mtime_ns) / 1e6}});
        }
    }
    return records;
}

const char* change_kind_name(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::changed:
            return "changed";
        case ChangeKind::deleted:
            return "deleted";
        case ChangeKind::created:
            return "created";
    }
    return "changed";
}

void ChangeGatherer::watch(const std::vector<std::string>& paths) {
    std::map<std::string, std::optional<FileStamp>> known;
    for (const auto& path : paths) {
        if (known.contains(path)) continue;
        // The old stamp is carried over, since a fresh one would hide a change not yet flushed.
        if (const auto found = known_.find(path); found != known_.end()) {
            known.emplace(path, found->second);
            continue;
        }
        const auto stamp = file_stamp(path);
        known.emplace(path, stamp ? *stamp : std::nullopt);
    }
    known_ = std::move(known);
    // Dropping notes for paths no longer watched keeps the at() in flush from throwing.
    std::erase_if(noted_, [&](const std::string& path) { return !known_.contains(path); });
}

bool ChangeGatherer::note(const std::string& path) {
    if (!known_.contains(path)) return false;
    const bool first = noted_.empty();
    noted_.insert(path);
    return first;
}

std::vector<FileChange> ChangeGatherer::flush() {
    std::vector<FileChange> changes;
    // The set is emptied up front, so the next note counts as the first again.
    for (const auto& path : std::exchange(noted_, {})) {
        auto& known = known_.at(path);
        const auto now = file_stamp(path);
        // A file that cannot be looked at now is looked at again on the next event.
        if (!now || *now == known) continue;
        // The stamps differ here, so at most one side is empty.
        const ChangeKind kind = !known  ? ChangeKind::created
                                : !*now ? ChangeKind::deleted
                                        : ChangeKind::changed;
        known = *now;
        changes.push_back({path, kind});
    }
    return changes;
}

}  // namespace verdel::core
