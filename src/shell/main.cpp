/*
 * Starts the program: it settles which process is the primary one, then opens the display, gathers
 * the options and runs the app. A launch that was handed over to a running instance ends before
 * GTK is initialised. The arguments and the working folder are read once at the start and serve
 * both the handover and the file to open. Failures to acquire the instance or open the display end
 * with status 1, while a failure to listen for later launches is only printed.
 */
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "core/startup.hpp"
#include "shell/app.hpp"
#include "shell/single_instance.hpp"

namespace {

std::optional<std::filesystem::path> folder_or_none(const char* path) {
    if (path == nullptr || *path == '\0') return std::nullopt;
    return std::filesystem::path{path};
}

std::string current_dir() {
    std::error_code ec;
    auto path = std::filesystem::current_path(ec);
    return ec ? "" : path.string();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace verdel;
    // Copied before gtk_init_check(), which may remove the options it recognises from argv.
    const std::vector<std::string> args(argv, argv + argc);
    bool automation = false;
    for (std::size_t i = 1; i < args.size(); ++i) automation |= args[i] == "--automation";

    g_set_prgname("app.verdel.desktop");
    g_set_application_name("Verdel");
    const std::filesystem::path data_dir =
        std::filesystem::path{g_get_user_data_dir()} / "app.verdel.desktop";

    const std::string cwd = current_dir();
    auto acquired = shell::SingleInstance::acquire(data_dir, {args, cwd});
    if (!acquired) {
        std::fprintf(stderr, "verdel: %s\n", acquired.error().c_str());
        return 1;
    }
    if (std::holds_alternative<shell::HandedOver>(*acquired)) return 0;
    // These names refer into `acquired`, which therefore has to live as long as the instance is
    // used, here until main returns.
    auto& [instance, warning] = std::get<shell::Primary>(*acquired);
    if (warning) std::fprintf(stderr, "verdel: %s\n", warning->c_str());

    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "verdel: cannot open the display\n");
        return 1;
    }

    shell::AppOptions options;
    options.data_dir = data_dir;
    options.folders.documents = folder_or_none(g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS));
    options.folders.home = folder_or_none(g_get_home_dir());
    options.folders.data_home = folder_or_none(g_get_user_data_dir());
    // The page may read the path long after this folder stopped being ours.
    options.pending_open = core::markdown_path(args, cwd);
    // A file was named but no path came of it; the launch goes on without the file.
    if (const auto typed = core::markdown_argument(args); typed && !options.pending_open) {
        std::fprintf(stderr, "verdel: %s is not opened: the working folder is unknown\n", typed->c_str());
    }
    options.automation = automation;

    shell::App app{std::move(options)};
    // Without the channel, later launches start windows of their own; this
    // one works all the same.
    if (auto listening = instance.listen([&app](const shell::Launch& launch) { app.second_launch(launch); });
        !listening) {
        std::fprintf(stderr, "verdel: cannot listen for further launches: %s\n", listening.error().c_str());
    }
    app.run();
    return 0;
}
