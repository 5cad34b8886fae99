#pragma once

#include <gio/gio.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/file_watch.hpp"
#include "shell/glib_owners.hpp"

namespace verdel::shell {

// Watches the files open in the page with GIO file monitors and reports
// what changed on disk, gathered: a burst of events on the main loop makes
// one report per file, `kGatherMs` after the first of them.
class FileWatcher {
  public:
    using Report = std::function<void(const core::FileChange&)>;

    static constexpr unsigned kGatherMs = 150;

    explicit FileWatcher(Report report);
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;
    ~FileWatcher();

    // Replaces the watched paths; monitors of paths still wanted are kept.
    void watch(const std::vector<std::string>& paths);

  private:
    // One monitor and the path it reports for; disconnected and cancelled
    // when it goes.
    struct Monitor {
        Monitor(FileWatcher& owner, std::string path);
        Monitor(const Monitor&) = delete;
        Monitor& operator=(const Monitor&) = delete;
        ~Monitor();

        FileWatcher& owner;
        std::string path;
        GPtr<GFileMonitor> monitor;
    };

    void noted(const std::string& path);
    void flush();

    Report report_;
    core::ChangeGatherer gatherer_;
    std::map<std::string, std::unique_ptr<Monitor>> monitors_;
    guint flush_source_ = 0;
};

}  // namespace verdel::shell
