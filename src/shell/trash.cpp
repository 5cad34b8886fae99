#include "shell/trash.hpp"

#include <gio/gio.h>

#include "shell/gobject_ptr.hpp"

namespace verdel::shell {

core::Result<void> trash_to_desktop(const std::string& path) {
    auto file = GPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
    GError* error = nullptr;
    if (g_file_trash(file.get(), nullptr, &error)) return {};
    std::string text = error->message;
    g_error_free(error);
    return core::Error{text};
}

}  // namespace verdel::shell
