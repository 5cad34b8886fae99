/*
 * Passes a path to GIO's trash call and turns a failure's GError message into the returned error.
 */
#include "shell/trash.hpp"

#include <gio/gio.h>

#include "shell/glib_owners.hpp"

namespace verdel::shell {

core::Result<void> trash_to_desktop(const std::string& path) {
    auto file = GPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
    GOut<GError> error;
    if (g_file_trash(file.get(), nullptr, error.out())) return {};
    return core::Error{error->message};
}

}  // namespace verdel::shell
