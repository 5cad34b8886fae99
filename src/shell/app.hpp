#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/commands.hpp"
#include "core/startup.hpp"
#include "shell/file_reads.hpp"
#include "shell/file_watcher.hpp"
#include "shell/glib_owners.hpp"
#include "shell/pending_reply.hpp"
#include "shell/single_instance.hpp"

namespace verdel::shell {

struct AppOptions {
    std::filesystem::path data_dir;
    core::UserFolders folders;
    std::optional<std::string> pending_open;
    // Lets WebKitWebDriver drive the main view.
    bool automation = false;
};

// The one window `main` with its web view, the page's two message channels
// ("invoke" for host commands, "shell" for window, dialog and view services)
// and the events sent to the page.
class App {
  public:
    explicit App(AppOptions options);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // Shows the window and runs until it is destroyed.
    void run();

    // A second launch of the program: open its Markdown file, bring the
    // window forward.
    void second_launch(const Launch& launch);

    // Sends an event with a JSON payload to every listener in the page.
    void emit(const std::string& event, const nlohmann::json& payload);

  private:
    void build_web_view();
    void build_window();
    void request_close();
    void emit_resized();
    // The page's web process ended: reload the page once, and ask when it
    // ends again within a minute.
    void page_ended(WebKitWebProcessTerminationReason reason);

    void on_invoke(JSCValue* message, PendingReply reply);
    void on_shell(JSCValue* message, PendingReply reply);

    AppOptions options_;
    core::PendingOpen pending_;
    FileWatcher watcher_;
    core::HostContext host_;
    GtkWindow* window_ = nullptr;  // owned by GTK once shown
    WebKitWebView* view_ = nullptr;
    // Served by the context's scheme, so made before it and gone after it.
    PendingReads reads_;
    GPtr<WebKitWebContext> context_;
    std::string page_key_;
    gint64 last_crash_us_ = 0;
    nlohmann::json crash_notice_ = nlohmann::json::object();
    int last_width_ = 0;
    int last_height_ = 0;
};

}  // namespace verdel::shell
