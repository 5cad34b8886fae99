#include "shell/app.hpp"

#include <gio/gunixinputstream.h>
#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "core/text_files.hpp"
#include "core/unicode.hpp"
#include "shell/clipboard.hpp"
#include "shell/dialogs.hpp"
#include "shell/trash.hpp"

extern "C" GResource* verdel_ui_get_resource(void);

namespace verdel::shell {

namespace {

using nlohmann::json;

constexpr const char* kOrigin = "app://verdel/";
constexpr int kResizeBorder = 6;

// Cursor names in the order of GdkWindowEdge.
constexpr const char* kEdgeCursors[]{"nw-resize", "n-resize",  "ne-resize", "w-resize",
                                     "e-resize",  "sw-resize", "s-resize",  "se-resize"};

// Scripts come only from the program; inline styles are needed by the
// editor; pictures may come from the web since the live view shows them.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' http: https: data: blob:; font-src 'self' data:; connect-src 'self'; "
    "object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'";

const char* mime_type_for(const std::string& path) {
    struct Entry {
        const char* ext;
        const char* type;
    };
    static constexpr Entry types[]{
        {".html", "text/html"},    {".js", "text/javascript"}, {".css", "text/css"},
        {".svg", "image/svg+xml"}, {".png", "image/png"},      {".json", "application/json"},
        {".woff2", "font/woff2"},  {".woff", "font/woff"},     {".ico", "image/x-icon"},
    };
    for (const auto& e : types) {
        if (path.ends_with(e.ext)) return e.type;
    }
    return "application/octet-stream";
}

template <class Json>
std::string dump(const Json& value) {
    // File names on this platform need not be UTF-8; never let one abort a reply.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

json message_json(JSCValue* value) {
    GString_ text{jsc_value_to_json(value, 0)};
    if (!text) return json{};
    // A page string may hold a lone surrogate (pasted, or from a broken
    // file); it arrives as U+FFFD rather than spoiling the whole request.
    return json::parse(core::json_with_paired_surrogates(text.get()), nullptr, false);
}

// A fresh random key for the program's own page, as hex digits.
std::string new_page_key() {
    unsigned char bytes[16];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        for (auto& b : bytes) b = static_cast<unsigned char>(g_random_int());
    }
    std::string key;
    for (const unsigned char b : bytes) {
        key += "0123456789abcdef"[b >> 4];
        key += "0123456789abcdef"[b & 15];
    }
    return key;
}

// How long after a crash of the page another one is taken as a loop.
constexpr gint64 kCrashLoopWindowUs = 60 * G_USEC_PER_SEC;

void reply_text(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& text) {
    auto result = GPtr<JSCValue>::adopt(jsc_value_new_from_json(context, text.c_str()));
    webkit_script_message_reply_return_value(reply, result.get());
}

template <class Json>
void reply_json(WebKitScriptMessageReply* reply, JSCContext* context, const Json& value) {
    reply_text(reply, context, dump(value));
}

template <class Json>
void reply_result(WebKitScriptMessageReply* reply, JSCContext* context, const core::Result<Json>& result) {
    if (result) {
        reply_json(reply, context, *result);
    } else {
        webkit_script_message_reply_return_error_message(reply, result.error().c_str());
    }
}

// A host command's answer: its JSON text, or its error text.
void reply_command(WebKitScriptMessageReply* reply, JSCContext* context,
                   const core::Result<std::string>& result) {
    if (result) {
        reply_text(reply, context, *result);
    } else {
        webkit_script_message_reply_return_error_message(reply, result.error().c_str());
    }
}

// One folder walk on GLib's worker pool, answered on the main thread.
struct WorkerJob {
    core::PreparedCommand command;
    GPtr<JSCContext> context;
    WebKitScriptMessageReply* reply;
    core::Result<std::string> result = core::Error{"the job did not run"};
};

void run_on_worker(core::PreparedCommand command, JSCContext* context, WebKitScriptMessageReply* reply) {
    auto* job = new WorkerJob{std::move(command), GPtr<JSCContext>::share(context),
                              webkit_script_message_reply_ref(reply)};
    GTask* task = g_task_new(
        nullptr, nullptr,
        +[](GObject*, GAsyncResult* res, gpointer) {
            auto* j = static_cast<WorkerJob*>(g_task_get_task_data(G_TASK(res)));
            reply_command(j->reply, j->context.get(), j->result);
        },
        nullptr);
    g_task_set_task_data(
        task, job, +[](gpointer data) {
            auto* j = static_cast<WorkerJob*>(data);
            webkit_script_message_reply_unref(j->reply);
            delete j;
        });
    g_task_run_in_thread(
        task, +[](GTask* t, gpointer, gpointer data, GCancellable*) {
            auto* j = static_cast<WorkerJob*>(data);
            try {
                j->result = j->command.run();
            } catch (const std::exception& e) {
                j->result = core::Error{std::string{"the folder job failed: "} + e.what()};
            }
            g_task_return_boolean(t, TRUE);
        });
    g_object_unref(task);
}

// The edge of a frameless window under a point of its view, if any.
bool edge_at(GtkWindow* window, double x, double y, GdkWindowEdge& edge) {
    if (gtk_window_is_maximized(window)) return false;
    const int w = gtk_widget_get_allocated_width(GTK_WIDGET(window));
    const int h = gtk_widget_get_allocated_height(GTK_WIDGET(window));
    const bool left = x < kResizeBorder, right = x >= w - kResizeBorder;
    const bool top = y < kResizeBorder, bottom = y >= h - kResizeBorder;
    if (top && left)
        edge = GDK_WINDOW_EDGE_NORTH_WEST;
    else if (top && right)
        edge = GDK_WINDOW_EDGE_NORTH_EAST;
    else if (bottom && left)
        edge = GDK_WINDOW_EDGE_SOUTH_WEST;
    else if (bottom && right)
        edge = GDK_WINDOW_EDGE_SOUTH_EAST;
    else if (top)
        edge = GDK_WINDOW_EDGE_NORTH;
    else if (bottom)
        edge = GDK_WINDOW_EDGE_SOUTH;
    else if (left)
        edge = GDK_WINDOW_EDGE_WEST;
    else if (right)
        edge = GDK_WINDOW_EDGE_EAST;
    else
        return false;
    return true;
}

// One print request of the page, answered once: when printing ends, fails
// or is cancelled.
struct PrintJob {
    PrintJob(WebKitScriptMessageReply* r, JSCContext* c)
        : reply(webkit_script_message_reply_ref(r)), context(GPtr<JSCContext>::share(c)) {}
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    ~PrintJob() { webkit_script_message_reply_unref(reply); }

    void answer(const char* error) {
        if (std::exchange(answered, true)) return;
        if (error) {
            webkit_script_message_reply_return_error_message(reply, error);
        } else {
            reply_json(reply, context.get(), nlohmann::json(nullptr));
        }
    }

    WebKitScriptMessageReply* reply;
    GPtr<JSCContext> context;
    bool answered = false;
};

std::string text_arg(const json& args, const char* name) {
    const auto found = args.find(name);
    return found != args.end() && found->is_string() ? found->get<std::string>() : "";
}

}  // namespace

App::App(AppOptions options)
    : options_(std::move(options)),
      pending_(options_.pending_open),
      watcher_([this](const core::FileChange& change) {
          emit("file-changed", json{{"path", change.path}, {"kind", core::change_kind_name(change.kind)}});
      }),
      host_{pending_, options_.folders, trash_to_desktop,
            [this](const std::vector<std::string>& paths) { watcher_.watch(paths); }},
      page_key_(new_page_key()) {
    g_resources_register(verdel_ui_get_resource());
    build_web_view();
    build_window();
}

App::~App() = default;

void App::build_web_view() {
    const auto web_data = options_.data_dir / "webview";
    const GString_ cache{g_build_filename(g_get_user_cache_dir(), "app.verdel.desktop", nullptr)};
    // The engine's helpers refuse to start on a data folder they cannot
    // use; then the page's storage lasts for this run only.
    std::error_code unusable;
    std::filesystem::create_directories(web_data, unusable);
    if (unusable) {
        std::fprintf(stderr, "verdel: %s: %s; the page's storage is kept for this run only\n",
                     web_data.c_str(), unusable.message().c_str());
    }
    auto manager = GPtr<WebKitWebsiteDataManager>::adopt(
        unusable ? webkit_website_data_manager_new_ephemeral()
                 : webkit_website_data_manager_new("base-data-directory", web_data.c_str(),
                                                   "base-cache-directory", cache.get(), nullptr));
    context_ = GPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);
    webkit_web_context_register_uri_scheme(context_.get(), "app", on_app_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, "app");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Requests are answered only when they carry this key, which only the
    // top frame of the program's page is given: a frame inside the page, such
    // as an iframe in a rendered document, cannot speak for the program.
    const std::string key_script =
        "Object.defineProperty(window, '__verdelHostKey', {value: '" + page_key_ + "'});";
    auto key = webkit_user_script_new(key_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, key);
    webkit_user_script_unref(key);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "invoke", nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "shell", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::invoke",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer self) -> gboolean {
                         static_cast<App*>(self)->on_invoke(value, reply);
                         return TRUE;
                     }),
                     this);
    g_signal_connect(content, "script-message-with-reply-received::shell",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer self) -> gboolean {
                         static_cast<App*>(self)->on_shell(value, reply);
                         return TRUE;
                     }),
                     this);

    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                         "user-content-manager", content, "is-controlled-by-automation",
                                         options_.automation, nullptr));
    g_object_unref(content);

    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_developer_extras(settings, options_.automation);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);

    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    // No pop-up windows: a request for one is answered with no view.
    g_signal_connect(
        view_, "create",
        G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* { return nullptr; }),
        nullptr);
    // The page's own context menu is enough; the engine's reload and
    // inspect entries would only confuse.
    g_signal_connect(view_, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                    gpointer) -> gboolean { return TRUE; }),
                     nullptr);
    g_signal_connect(view_, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
                         static_cast<App*>(self)->page_ended(reason);
                     }),
                     this);
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                         auto* app = static_cast<App*>(self);
                         if (app->window_) gtk_widget_destroy(GTK_WIDGET(app->window_));
                     }),
                     this);

    if (options_.automation) {
        webkit_web_context_set_automation_allowed(context_.get(), TRUE);
        g_signal_connect(context_.get(), "automation-started",
                         G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                             WebKitApplicationInfo* info = webkit_application_info_new();
                             webkit_application_info_set_name(info, "verdel");
                             webkit_application_info_set_version(info, 0, 1, 0);
                             webkit_automation_session_set_application_info(session, info);
                             webkit_application_info_unref(info);
                             g_signal_connect(session, "create-web-view",
                                              G_CALLBACK(+[](WebKitAutomationSession*, gpointer app) {
                                                  return static_cast<App*>(app)->view_;
                                              }),
                                              self);
                         }),
                         this);
    }
}

void App::build_window() {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, "Verdel");
    gtk_window_set_default_size(window_, 1200, 800);
    GdkGeometry hints{};
    hints.min_width = 720;
    hints.min_height = 480;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_decorated(window_, FALSE);
    gtk_window_set_icon_name(window_, "app.verdel.desktop");
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    g_signal_connect(window_, "delete-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         static_cast<App*>(self)->request_close();
                         return TRUE;
                     }),
                     this);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         auto* app = static_cast<App*>(self);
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
            if (event->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED)) {
                auto* app = static_cast<App*>(self);
                app->emit_resized();
            }
            return FALSE;
        }),
        this);

    // Without a native frame the window is resized from a thin band along its
    // edges, taken before the page sees the press.
    gtk_widget_add_events(GTK_WIDGET(view_), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK);
    g_signal_connect(view_, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, gpointer self) -> gboolean {
                         auto* window = static_cast<App*>(self)->window_;
                         GdkWindowEdge edge;
                         if (event->button != 1 || event->type != GDK_BUTTON_PRESS ||
                             !edge_at(window, event->x, event->y, edge)) {
                             return FALSE;
                         }
                         gtk_window_begin_resize_drag(window, edge, 1, static_cast<int>(event->x_root),
                                                      static_cast<int>(event->y_root), event->time);
                         return TRUE;
                     }),
                     this);
    g_signal_connect(view_, "motion-notify-event",
                     G_CALLBACK(+[](GtkWidget* widget, GdkEventMotion* event, gpointer self) -> gboolean {
                         auto* window = static_cast<App*>(self)->window_;
                         GdkWindowEdge edge;
                         if (!edge_at(window, event->x, event->y, edge)) return FALSE;
                         GdkWindow* gdk = gtk_widget_get_window(widget);
                         auto cursor = GPtr<GdkCursor>::adopt(
                             gdk_cursor_new_from_name(gdk_window_get_display(gdk), kEdgeCursors[edge]));
                         gdk_window_set_cursor(gdk, cursor.get());
                         return TRUE;
                     }),
                     this);
}

void App::run() {
    webkit_web_view_load_uri(view_, "app://verdel/index.html");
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
            if (app->window_) gtk_widget_destroy(GTK_WIDGET(app->window_));
            return G_SOURCE_REMOVE;
        },
        this);
    emit("close-requested", nullptr);
}

void App::emit_resized() { emit("window-resized", json{{"width", last_width_}, {"height", last_height_}}); }

void App::second_launch(const Launch& launch) {
    if (const auto path = core::markdown_path(launch.args, launch.cwd)) emit("open-file", *path);
    if (!window_) return;
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
}

void App::emit(const std::string& event, const json& payload) {
    if (!view_) return;
    const std::string script = "window.dispatchEvent(new CustomEvent('verdel-host-event', {detail: " +
                               dump(json{{"event", event}, {"payload", payload}}) + "}));";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
}

bool App::from_own_page() const {
    const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
    return uri != nullptr && std::strncmp(uri, kOrigin, std::strlen(kOrigin)) == 0;
}

std::optional<json> App::own_request(JSCValue* message) const {
    if (!from_own_page()) return std::nullopt;
    json request = message_json(message);
    if (!request.is_object()) return std::nullopt;
    const auto key = request.find("key");
    if (key == request.end() || !key->is_string() || key->get_ref<const std::string&>() != page_key_) {
        return std::nullopt;
    }
    return request;
}

void App::page_ended(WebKitWebProcessTerminationReason reason) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !window_) return;
    const gint64 now = g_get_monotonic_time();
    const bool again = last_crash_us_ != 0 && now - last_crash_us_ < kCrashLoopWindowUs;
    last_crash_us_ = now;
    // The page restores the session, unsaved text included, as at start.
    if (!again) {
        webkit_web_view_load_uri(view_, "app://verdel/index.html");
        return;
    }
    const std::string reload = crash_notice_.value("reload", "再読み込み");
    json options{{"title", crash_notice_.value("title", "Verdel")},
                 {"message", crash_notice_.value("message",
                                                 "画面が 1 分以内に 2 度停止しました。保存していない文章は"
                                                 "セッションに残っています。再読み込みしますか？")},
                 {"kind", "error"},
                 {"buttons", json::array({reload, crash_notice_.value("quit", "終了")})}};
    show_dialog(window_, "message", options, [this, reload](core::Result<json> pressed) {
        if (!window_) return;
        if (pressed && *pressed == reload) {
            webkit_web_view_load_uri(view_, "app://verdel/index.html");
        } else {
            gtk_widget_destroy(GTK_WIDGET(window_));
        }
    });
}

void App::on_invoke(JSCValue* message, WebKitScriptMessageReply* reply) {
    const auto own = own_request(message);
    if (!own) {
        webkit_script_message_reply_return_error_message(reply, "request refused");
        return;
    }
    const json& request = *own;
    const json name = request.value("name", json{});
    if (!name.is_string()) {
        webkit_script_message_reply_return_error_message(reply, "invalid request: no command name");
        return;
    }
    const json args = request.value("args", json::object());
    auto prepared = core::prepare_command(name.get<std::string>(), args, host_);
    JSCContext* context = jsc_value_get_context(message);
    if (!prepared) {
        webkit_script_message_reply_return_error_message(reply, prepared.error().c_str());
    } else if (prepared->runs == core::Runs::on_worker) {
        run_on_worker(std::move(*prepared), context, reply);
    } else {
        reply_command(reply, context, prepared->run());
    }
}

void App::on_shell(JSCValue* message, WebKitScriptMessageReply* reply) {
    const auto own = own_request(message);
    if (!own || !window_) {
        webkit_script_message_reply_return_error_message(reply, "request refused");
        return;
    }
    const json& request = *own;
    const json name_value = request.value("name", json{});
    const std::string name = name_value.is_string() ? name_value.get<std::string>() : "";
    const json args = request.value("args", json::object());
    JSCContext* context = jsc_value_get_context(message);
    auto answer = [&](const json& value) { reply_json(reply, context, value); };

    if (name == "app_version") {
        answer(VERDEL_VERSION);
    } else if (name == "path_separator") {
        answer(G_DIR_SEPARATOR_S);
    } else if (name == "window_minimize") {
        gtk_window_iconify(window_);
        answer(nullptr);
    } else if (name == "window_toggle_maximize") {
        if (gtk_window_is_maximized(window_))
            gtk_window_unmaximize(window_);
        else
            gtk_window_maximize(window_);
        answer(nullptr);
    } else if (name == "window_is_maximized") {
        answer(static_cast<bool>(gtk_window_is_maximized(window_)));
    } else if (name == "window_close") {
        answer(nullptr);
        request_close();
    } else if (name == "window_destroy") {
        answer(nullptr);
        gtk_widget_destroy(GTK_WIDGET(window_));
    } else if (name == "window_set_title") {
        gtk_window_set_title(window_, text_arg(args, "title").c_str());
        answer(nullptr);
    } else if (name == "window_start_drag") {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
        int x = 0, y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        gtk_window_begin_move_drag(window_, 1, x, y, GDK_CURRENT_TIME);
        answer(nullptr);
    } else if (name == "set_zoom") {
        const auto factor = args.find("factor");
        if (factor == args.end() || !factor->is_number() || *factor <= 0) {
            webkit_script_message_reply_return_error_message(reply, "invalid zoom factor");
            return;
        }
        webkit_web_view_set_zoom_level(view_, factor->get<double>());
        answer(nullptr);
    } else if (name == "dialog_open" || name == "dialog_save" || name == "dialog_message") {
        std::string kind = name.substr(std::strlen("dialog_"));
        if (kind == "open" && args.value("directory", false)) kind = "folder";
        auto* pending = webkit_script_message_reply_ref(reply);
        auto held = GPtr<JSCContext>::share(context);
        show_dialog(window_, kind, args, [pending, held](core::Result<json> result) {
            reply_result(pending, held.get(), result);
            webkit_script_message_reply_unref(pending);
        });
    } else if (name == "set_crash_notice") {
        // The page's own words for the message shown when it keeps crashing,
        // in the language it shows.
        crash_notice_ = json::object();
        for (const char* field : {"title", "message", "reload", "quit"}) {
            crash_notice_[field] = text_arg(args, field);
        }
        answer(nullptr);
    } else if (name == "open_read") {
        // A file to be read through the page's own scheme: its bytes stream
        // to the page instead of travelling as one message, so the page can
        // show its progress and never holds a second copy as JSON.
        auto opened = core::open_for_reading(text_arg(args, "path"));
        if (!opened) {
            webkit_script_message_reply_return_error_message(reply, opened.error().c_str());
            return;
        }
        std::string ticket = new_page_key();
        answer(json{{"url", std::string(kOrigin) + "read/" + ticket}, {"size", opened->size}});
        if (reads_.size() >= kPendingReads) reads_.erase(reads_.begin());
        reads_.emplace_back(std::move(ticket), std::move(*opened));
    } else if (name == "print") {
        print(reply, context);
    } else if (name == "clipboard_image" || name == "clipboard_html") {
        auto* pending = webkit_script_message_reply_ref(reply);
        auto held = GPtr<JSCContext>::share(context);
        auto answer_later = [pending, held](core::Result<json> result) {
            reply_result(pending, held.get(), result);
            webkit_script_message_reply_unref(pending);
        };
        if (name == "clipboard_image")
            read_clipboard_image(answer_later);
        else
            read_clipboard_html(answer_later);
    } else {
        webkit_script_message_reply_return_error_message(reply, ("unknown shell service: " + name).c_str());
    }
}

void App::print(WebKitScriptMessageReply* reply, JSCContext* context) {
    WebKitPrintOperation* operation = webkit_print_operation_new(view_);
    auto page = GPtr<GtkPageSetup>::adopt(gtk_page_setup_new());
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(page.get(), a4);
    gtk_paper_size_free(a4);
    // The engine lays pages out inside these margins and ignores the page
    // rule's own, so they repeat the print stylesheet's: 35 mm on top, 30 mm
    // elsewhere.
    gtk_page_setup_set_top_margin(page.get(), 35, GTK_UNIT_MM);
    gtk_page_setup_set_left_margin(page.get(), 30, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(page.get(), 30, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(page.get(), 30, GTK_UNIT_MM);
    webkit_print_operation_set_page_setup(operation, page.get());

    auto job = std::make_unique<PrintJob>(reply, context);
    if (ScriptedDialogs::active()) {
        auto target = ScriptedDialogs::next("print", json::object());
        if (!target || !target->is_string()) {
            job->answer(target ? nullptr : target.error().c_str());
            g_object_unref(operation);
            return;
        }
        auto settings = GPtr<GtkPrintSettings>::adopt(gtk_print_settings_new());
        GString_ uri{g_filename_to_uri(target->get<std::string>().c_str(), nullptr, nullptr)};
        gtk_print_settings_set_printer(settings.get(), "Print to File");
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
        webkit_print_operation_set_print_settings(operation, settings.get());
    } else if (webkit_print_operation_run_dialog(operation, window_) ==
               WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
        job->answer(nullptr);
        g_object_unref(operation);
        return;
    }
    // From here the operation owns the job and ends with "finished", after
    // "failed" when printing failed.
    g_signal_connect(operation, "failed",
                     G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                         static_cast<PrintJob*>(data)->answer(error->message);
                     }),
                     job.get());
    g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* op, gpointer data) {
                         std::unique_ptr<PrintJob> finished{static_cast<PrintJob*>(data)};
                         finished->answer(nullptr);
                         g_object_unref(op);
                     }),
                     job.release());
    if (ScriptedDialogs::active()) webkit_print_operation_print(operation);
}

void App::on_app_request(WebKitURISchemeRequest* request, gpointer self) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    std::string path = parsed ? g_uri_get_path(parsed) : "";
    const bool own_host = parsed && g_strcmp0(g_uri_get_host(parsed), "verdel") == 0;
    if (parsed) g_uri_unref(parsed);
    if (own_host && path.starts_with("/read/")) {
        static_cast<App*>(self)->serve_read(request, path.substr(std::strlen("/read/")));
        return;
    }
    if (path.empty() || path == "/") path = "/index.html";
    GBytes* bytes = own_host ? g_resources_lookup_data(("/app/verdel/ui" + path).c_str(),
                                                       G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr)
                             : nullptr;
    if (!bytes) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", uri);
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    const gsize size = g_bytes_get_size(bytes);
    auto stream = GPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    auto response = GPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    const char* type = mime_type_for(path);
    webkit_uri_scheme_response_set_content_type(response.get(), type);
    // The header list replaces what the response knew, the type included.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type);
    soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void App::serve_read(WebKitURISchemeRequest* request, const std::string& ticket) {
    // Each ticket is served once: a page that did not ask for it cannot read it.
    const auto found = std::ranges::find(reads_, ticket, &PendingRead::first);
    if (found == reads_.end()) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such read");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    auto stream = GPtr<GInputStream>::adopt(g_unix_input_stream_new(found->second.fd.release(), TRUE));
    reads_.erase(found);
    // The length is left open: the file may have changed since it was opened.
    auto response = GPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), -1));
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", "application/octet-stream");
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

gboolean App::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               gpointer self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && target.starts_with(kOrigin)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // Web and mail links belong to the desktop's own handlers; the view
    // itself never leaves the program's page.
    if (target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:")) {
        auto* app = static_cast<App*>(self);
        gtk_show_uri_on_window(app->window_, target.c_str(), GDK_CURRENT_TIME, nullptr);
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace verdel::shell
