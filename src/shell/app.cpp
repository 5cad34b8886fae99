/*
 * Runs one GTK window around one WebKit view and carries messages between the page and the native
 * side. The constructor builds the view before the window, which is made from it; run() then loads
 * the page and blocks in the GTK main loop until the window's destroy handler quits it. Page
 * requests arrive on two script channels and are answered through a PendingReply, while native
 * events go out through emit() as script evaluated in the page. Signal handlers get the App as a
 * raw pointer, and destruction of the window nulls window_ and view_, so code that may run later
 * tests them first.
 */
#include "shell/app.hpp"

#include <utility>

#include "shell/dialogs.hpp"
#include "shell/page_dispatch.hpp"
#include "shell/shell_services.hpp"
#include "shell/trash.hpp"
#include "shell/web_view.hpp"
#include "shell/window_frame.hpp"

namespace verdel::shell {

namespace {

using nlohmann::json;

// How long after a crash of the page another one is taken as a loop.
constexpr gint64 kCrashLoopWindowUs = 60 * G_USEC_PER_SEC;

}  // namespace

// Members are initialised in the order the header declares them: options_ is filled first because
// pending_ and host_ read from it, not from the moved-from parameter. page_key_ must be set before
// build_web_view() gives it to the channels.
App::App(AppOptions options)
    : options_(std::move(options)),
      pending_(options_.pending_open),
      watcher_([this](const core::FileChange& change) {
          emit("file-changed", json{{"path", change.path}, {"kind", core::change_kind_name(change.kind)}});
      }),
      host_{pending_, options_.folders, trash_to_desktop,
            [this](const std::vector<std::string>& paths) { watcher_.watch(paths); }},
      page_key_(new_page_key()) {
    build_web_view();
    build_window();
}

App::~App() = default;

// The context and the channels come first because the view is made from both. The handlers are
// connected before anything loads, since loading starts in run().
void App::build_web_view() {
    context_ = make_web_context(options_.data_dir, reads_);
    const auto channels = make_page_channels(page_key_);
    g_signal_connect(channels.get(), "script-message-with-reply-received::invoke",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self) -> gboolean {
                         static_cast<App*>(self)->on_invoke(message, {reply, jsc_value_get_context(message)});
                         // Returning TRUE claims the message, so the answer may be given after
                         // this handler has returned.
                         return TRUE;
                     }),
                     this);
    g_signal_connect(channels.get(), "script-message-with-reply-received::shell",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self) -> gboolean {
                         static_cast<App*>(self)->on_shell(message, {reply, jsc_value_get_context(message)});
                         return TRUE;
                     }),
                     this);
    view_ = make_web_view(context_.get(), channels.get(), options_.automation);
    g_signal_connect(view_, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
                         static_cast<App*>(self)->page_ended(reason);
                     }),
                     this);
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                         auto* app = static_cast<App*>(self);
                         // This is the page closing itself: the window is destroyed at once,
                         // without the question that a delete-event leads to.
                         if (app->window_) gtk_widget_destroy(GTK_WIDGET(app->window_));
                     }),
                     this);

    if (options_.automation) {
        webkit_web_context_set_automation_allowed(context_.get(), TRUE);
        g_signal_connect(context_.get(), "automation-started",
                         G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                             const GUnique<WebKitApplicationInfo> info{webkit_application_info_new()};
                             webkit_application_info_set_name(info.get(), "verdel");
                             webkit_application_info_set_version(info.get(), VERDEL_VERSION_MAJOR,
                                                                 VERDEL_VERSION_MINOR, VERDEL_VERSION_PATCH);
                             webkit_automation_session_set_application_info(session, info.get());
                             g_signal_connect(session, "create-web-view",
                                              G_CALLBACK(+[](WebKitAutomationSession*, gpointer app) {
                                                  // The driver is given the existing main view, not a
                                                  // new one, so it works on the page that run()
                                                  // loaded.
                                                  return static_cast<App*>(app)->view_;
                                              }),
                                              self);
                         }),
                         this);
    }
}

void App::build_window() {
    window_ = make_frameless_window(GTK_WIDGET(view_));
    g_signal_connect(window_, "delete-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         static_cast<App*>(self)->request_close();
                         // TRUE keeps GTK from destroying the window itself; request_close()
                         // leaves that to the page or to the watchdog.
                         return TRUE;
                     }),
                     this);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         auto* app = static_cast<App*>(self);
                         // Both pointers are cleared before the loop is told to quit, so a
                         // watchdog or a dialog answer that comes later finds null and leaves the
                         // dead widgets alone.
                         app->window_ = nullptr;
                         app->view_ = nullptr;
                         gtk_main_quit();
                     }),
                     this);
    // The page looks at its files again whenever the user comes back: a
    // change the monitors missed is caught then.
    g_signal_connect(window_, "focus-in-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         static_cast<App*>(self)->emit("window-focus", nullptr);
                         return FALSE;
                     }),
                     this);
    g_signal_connect(window_, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle* area, gpointer self) {
                         auto* app = static_cast<App*>(self);
                         // GTK may allocate the same size again, and such repeats are dropped.
                         // Both values start at 0: a first 800x600 is reported, a second 800x600
                         // is not.
                         if (area->width == app->last_width_ && area->height == app->last_height_) return;
                         app->last_width_ = area->width;
                         app->last_height_ = area->height;
                         app->emit_resized();
                     }),
                     this);
    // After GTK's own handler, so that a page asking at once sees the new state.
    g_signal_connect_after(
        window_, "window-state-event",
        G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer self) -> gboolean {
            // The mask holds the state bits that changed, so a mere focus change sends nothing.
            // The size is not compared here, because minimising can leave it as it was and the
            // page should still hear of it.
            if (event->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED)) {
                auto* app = static_cast<App*>(self);
                app->emit_resized();
            }
            return FALSE;
        }),
        this);
}

void App::run() {
    webkit_web_view_load_uri(view_, kPageUri);
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_window_present(window_);
    gtk_main();
}

void App::request_close() {
    // Every close request has its own watchdog: the page cancels the close,
    // saves its session and destroys the window itself, but a page that
    // hangs must not keep the window alive.
    g_timeout_add(
        3000,
        +[](gpointer self) -> gboolean {
            auto* app = static_cast<App*>(self);
            // window_ is null if the page has closed within the 3000 ms. Nothing cancels the
            // timer, so a window still open by then is destroyed whatever the page is doing.
            if (app->window_) gtk_widget_destroy(GTK_WIDGET(app->window_));
            return G_SOURCE_REMOVE;
        },
        this);
    emit("close-requested", nullptr);
}

void App::emit_resized() { emit("window-resized", json{{"width", last_width_}, {"height", last_height_}}); }

void App::second_launch(const Launch& launch) {
    // A launch that names no Markdown file just brings the window forward.
    if (const auto path = core::markdown_path(launch.args, launch.cwd)) emit("open-file", *path);
    if (!window_) return;
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
}

// Sends without waiting: no callback is passed, so neither a result nor a script error comes back,
// and with the view gone the event is dropped. For example, emit("window-focus", nullptr) gives
// the listeners a detail with event "window-focus" and payload null.
void App::emit(const std::string& event, const json& payload) {
    if (!view_) return;
    const std::string script = "window.dispatchEvent(new CustomEvent('verdel-host-event', {detail: " +
                               json_text(json{{"event", event}, {"payload", payload}}) + "}));";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
}

void App::page_ended(WebKitWebProcessTerminationReason reason) {
    // An end requested through the API is no crash, and without a window there is nothing to
    // reload.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !window_) return;
    const gint64 now = g_get_monotonic_time();
    // 0 stands for no crash so far; without that test a first crash while the monotonic clock is
    // still below 60 s would count as a repeat. Crashes at 100 s and 150 s make a loop, those at
    // 100 s and 160 s do not, as the comparison is strict.
    const bool again = last_crash_us_ != 0 && now - last_crash_us_ < kCrashLoopWindowUs;
    last_crash_us_ = now;
    // The page restores the session, unsaved text included, as at start.
    if (!again) {
        webkit_web_view_load_uri(view_, kPageUri);
        return;
    }
    // A text missing from crash_notice_ falls back to the one given here. The reload label is kept
    // in a variable because the dialog answers with the label pressed. It is also the first
    // button, which show_message() takes as the choice when the box is closed without one.
    const std::string reload = crash_notice_.value("reload", "再読み込み");
    json options{{"title", crash_notice_.value("title", "Verdel")},
                 {"message", crash_notice_.value("message",
                                                 "画面が 1 分以内に 2 度停止しました。保存していない文章は"
                                                 "セッションに残っています。再読み込みしますか？")},
                 {"kind", "error"},
                 {"buttons", json::array({reload, crash_notice_.value("quit", "終了")})}};
    show_dialog(window_, "message", options, [this, reload](core::Result<json> pressed) {
        // The window can go while the box is open, for instance through the close watchdog.
        if (!window_) return;
        if (pressed && *pressed == reload) {
            webkit_web_view_load_uri(view_, kPageUri);
        } else {
            gtk_widget_destroy(GTK_WIDGET(window_));
        }
    });
}

void App::on_invoke(JSCValue* message, PendingReply reply) {
    const auto request = own_request(message, view_, page_key_);
    // A message that own_request() does not accept for this view and page key is refused before
    // any command runs.
    if (!request) return reply.fail("request refused");
    run_host_command(*request, host_, std::move(reply));
}

void App::on_shell(JSCValue* message, PendingReply reply) {
    const auto request = own_request(message, view_, page_key_);
    if (!request || !window_) return reply.fail("request refused");
    // A close asked for through this channel goes through request_close() too, and so gets the
    // same watchdog as the window's own close button.
    run_shell_service(*request, {window_, view_, reads_, crash_notice_, [this] { request_close(); }},
                      std::move(reply));
}

}  // namespace verdel::shell
