/*
 * Reports disk changes to watched files in batches. watch() brings the map of monitors in line
 * with the wanted paths and gives the gatherer the same list. Each GIO event reaches noted(),
 * which may arm a timer, and the timer's flush() hands the gathered changes to the report
 * callback. flush_source_ is nonzero exactly while a timer is pending.
 */
#include "shell/file_watcher.hpp"

#include <set>
#include <utility>

namespace verdel::shell {

FileWatcher::Monitor::Monitor(FileWatcher& owner, std::string path) : owner(owner), path(std::move(path)) {
    auto file = GPtr<GFile>::adopt(g_file_new_for_path(this->path.c_str()));
    // A monitor of one file watches its folder for that name, so it keeps
    // reporting after the file is deleted, re-created or replaced by a rename.
    monitor =
        GPtr<GFileMonitor>::adopt(g_file_monitor_file(file.get(), G_FILE_MONITOR_NONE, nullptr, nullptr));
    if (!monitor) return;
    g_signal_connect(monitor.get(), "changed",
                     G_CALLBACK(+[](GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer data) {
                         auto* self = static_cast<Monitor*>(data);
                         self->owner.noted(self->path);
                     }),
                     this);
}

FileWatcher::Monitor::~Monitor() {
    if (!monitor) return;
    // The handler holds a bare pointer to this Monitor, so it must be gone before the object is.
    g_signal_handlers_disconnect_by_data(monitor.get(), this);
    g_file_monitor_cancel(monitor.get());
}

FileWatcher::FileWatcher(Report report) : report_(std::move(report)) {}

FileWatcher::~FileWatcher() {
    // A pending timer would otherwise fire with a dangling watcher pointer.
    if (flush_source_ != 0) g_source_remove(flush_source_);
}

void FileWatcher::watch(const std::vector<std::string>& paths) {
    const std::set<std::string> wanted(paths.begin(), paths.end());
    std::erase_if(monitors_, [&](const auto& entry) { return !wanted.contains(entry.first); });
    for (const auto& path : wanted) {
        if (!monitors_.contains(path)) monitors_.emplace(path, std::make_unique<Monitor>(*this, path));
    }
    gatherer_.watch(paths);
}

void FileWatcher::noted(const std::string& path) {
    // Only the first noted event arms the timer, and later ones do not postpone it: events at 0
    // and 100 ms both go out at about 150 ms.
    if (!gatherer_.note(path) || flush_source_ != 0) return;
    flush_source_ = g_timeout_add(
        kGatherMs,
        +[](gpointer self) -> gboolean {
            auto* watcher = static_cast<FileWatcher*>(self);
            // Cleared before flushing, so that an event noted during a report can arm a new timer.
            watcher->flush_source_ = 0;
            watcher->flush();
            return G_SOURCE_REMOVE;
        },
        this);
}

void FileWatcher::flush() {
    for (const auto& change : gatherer_.flush()) report_(change);
}

}  // namespace verdel::shell
