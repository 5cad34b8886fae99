#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/gobject_ptr.hpp"

namespace verdel::shell {

// What a second launch hands to the running instance.
struct Launch {
    std::vector<std::string> args;
    std::string cwd;
};

// Keeps the program single-instance per app-data folder: a lock file in that
// folder decides who is primary, so two primaries never share its files, and a
// per-folder local socket carries a second launch's arguments over. The socket
// lives in the abstract namespace, and the primary only accepts peers of its
// own user.
class SingleInstance {
  public:
    using Handler = std::function<void(const Launch&)>;

    // Becomes the primary, or hands `launch` to the running primary and
    // answers nullopt. A failure to do either is returned as text. When the
    // lock file cannot be opened and no instance answers, this one becomes a
    // lone primary and `error` says why.
    static std::optional<SingleInstance> acquire(const std::filesystem::path& data_dir, const Launch& launch,
                                                 std::string& error);

    SingleInstance(SingleInstance&&) noexcept;
    SingleInstance& operator=(SingleInstance&&) = delete;
    SingleInstance(const SingleInstance&) = delete;
    ~SingleInstance();

    // Starts answering second launches on the default main context.
    bool listen(Handler handler, std::string& error);

  private:
    SingleInstance(int lock_fd, std::string socket_name);

    static gboolean on_incoming(GSocketService*, GSocketConnection*, GObject*, gpointer self);

    int lock_fd_;
    std::string socket_name_;
    GPtr<GSocketService> service_;
    std::unique_ptr<Handler> handler_;
};

}  // namespace verdel::shell
