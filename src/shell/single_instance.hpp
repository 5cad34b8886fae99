#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/result.hpp"
#include "core/text_files.hpp"
#include "shell/glib_owners.hpp"

namespace verdel::shell {

// What a second launch hands to the running instance.
struct Launch {
    std::vector<std::string> args;
    std::string cwd;
};

struct Primary;
// The running primary took this launch over; this process has nothing left to do.
struct HandedOver {};
using Acquired = std::variant<Primary, HandedOver>;

// Keeps the program single-instance per app-data folder: a lock file in that
// folder decides who is primary, so two primaries never share its files, and a
// per-folder local socket carries a second launch's arguments over. The socket
// lives in the abstract namespace, and the primary only accepts peers of its
// own user.
class SingleInstance {
  public:
    using Handler = std::function<void(const Launch&)>;

    // Becomes the primary, or hands `launch` to the running primary. A
    // failure to do either is the error.
    static core::Result<Acquired> acquire(const std::filesystem::path& data_dir, const Launch& launch);

    SingleInstance(SingleInstance&&) noexcept = default;
    SingleInstance& operator=(SingleInstance&&) = delete;
    SingleInstance(const SingleInstance&) = delete;
    ~SingleInstance();

    // Starts answering second launches on the default main context.
    core::Result<void> listen(Handler handler);

  private:
    SingleInstance(core::Fd lock, std::string socket_name);

    static gboolean on_incoming(GSocketService*, GSocketConnection*, GObject*, gpointer self);

    core::Fd lock_;
    std::string socket_name_;
    GPtr<GSocketService> service_;
    std::unique_ptr<Handler> handler_;
};

// This launch is the primary. When the lock file could not be opened and no
// instance answered, it runs alone and `warning` says why.
struct Primary {
    SingleInstance instance;
    std::optional<std::string> warning;
};

}  // namespace verdel::shell
