/*
 * Feeds a WebKit view from resources built into the program and keeps it on that one page.
 * make_web_context registers the resource bundle and the app scheme, and the context it returns is
 * what make_web_view builds on. From then on WebKit calls serve_app_request for app URIs, which
 * answers from PendingReads under /read/ and from the bundle otherwise, and asks decide_policy
 * before it navigates. The two callbacks share no state; the scheme handler only gets the address
 * of the PendingReads.
 */
#include "shell/web_view.hpp"

#include <cstdio>
#include <string>
#include <string_view>

extern "C" GResource* verdel_ui_get_resource(void);

namespace verdel::shell {

namespace {

// Scripts come only from the program; inline styles are needed by the
// editor; pictures may come from the web since the live view shows them.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' http: https: data: blob:; font-src 'self' data:; connect-src 'self'; "
    "object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'";

// Matches the end of the path, case-sensitively, so "data.json" does not fall under ".js".
// Responses are sent with nosniff, so the engine does not guess a better type: a new kind of
// script or style file needs its entry here or it will not load.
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

void serve_app_request(WebKitURISchemeRequest* request, gpointer reads) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const GUnique<GUri> parsed{g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr)};
    // An unparsable URI leaves the path empty and own_host false, so it ends as not found. The
    // parser has already decoded percent escapes: "/a%20b" arrives as "/a b".
    std::string path = parsed ? g_uri_get_path(parsed.get()) : "";
    const bool own_host = parsed && g_strcmp0(g_uri_get_host(parsed.get()), "verdel") == 0;
    constexpr std::string_view read_prefix = "/read/";
    // Must come before the bundle lookup. The prefix is cut off, so "/read/7" asks the reads for
    // "7", and the reply is then left entirely to serve.
    if (own_host && path.starts_with(read_prefix)) {
        static_cast<PendingReads*>(reads)->serve(request, path.substr(read_prefix.size()));
        return;
    }
    if (path.empty() || path == "/") path = "/index.html";
    // The path keeps its leading slash, so "/index.html" becomes "/app/verdel/ui/index.html". The
    // lookup returns a reference of our own, or null when the bundle has no such entry.
    const GUnique<GBytes> bytes{own_host ? g_resources_lookup_data(("/app/verdel/ui" + path).c_str(),
                                                                   G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr)
                                         : nullptr};
    if (!bytes) {
        const GUnique<GError> error{g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", uri)};
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    const gsize size = g_bytes_get_size(bytes.get());
    // The stream holds its own reference to the bytes, so they outlive this function while WebKit
    // reads.
    auto stream = GPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = GPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    const char* type = mime_type_for(path);
    webkit_uri_scheme_response_set_content_type(response.get(), type);
    // The header list replaces what the response knew, the type included;
    // the response takes it over.
    GUnique<SoupMessageHeaders> headers{soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE)};
    soup_message_headers_append(headers.get(), "Content-Type", type);
    soup_message_headers_append(headers.get(), "Content-Security-Policy", kContentSecurityPolicy);
    soup_message_headers_append(headers.get(), "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers.release());
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

gboolean decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                       gpointer) {
    // FALSE leaves responses to WebKit's default handling. The other two decision types,
    // navigation and new window, both carry a navigation action, which the cast below relies on.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && target.starts_with(kPageOrigin)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // Web and mail links belong to the desktop's own handlers; the view
    // itself never leaves the program's page.
    if (target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:")) {
        // A view not yet placed in a window is its own toplevel, hence the check; GTK accepts a
        // null parent.
        GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
        gtk_show_uri_on_window(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, target.c_str(),
                               GDK_CURRENT_TIME, nullptr);
    }
    // Reached by handed-over links too: the desktop opens them, and the view must not load them as
    // well.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

GPtr<WebKitWebContext> make_web_context(const std::filesystem::path& data_dir, PendingReads& reads) {
    // Lookups search only registered bundles, so this has to happen before the first app request.
    g_resources_register(verdel_ui_get_resource());
    const auto web_data = data_dir / "webview";
    const GUnique<char> cache{g_build_filename(g_get_user_cache_dir(), "app.verdel.desktop", nullptr)};
    // The engine's helpers refuse to start on a data folder they cannot
    // use; then the page's storage lasts for this run only.
    std::error_code unusable;
    // A folder that already exists is no error, so only a real failure switches to the storage
    // kept in memory.
    std::filesystem::create_directories(web_data, unusable);
    if (unusable) {
        std::fprintf(stderr, "verdel: %s: %s; the page's storage is kept for this run only\n",
                     web_data.c_str(), unusable.message().c_str());
    }
    auto manager = GPtr<WebKitWebsiteDataManager>::adopt(
        unusable ? webkit_website_data_manager_new_ephemeral()
                 : webkit_website_data_manager_new("base-data-directory", web_data.c_str(),
                                                   "base-cache-directory", cache.get(), nullptr));
    auto context =
        GPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    // The sandbox setting has to be made before the context starts its first web process.
    webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
    // WebKit keeps the bare address of `reads` and nothing frees it, so `reads` must outlive the
    // context.
    webkit_web_context_register_uri_scheme(context.get(), "app", serve_app_request, &reads, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
    // Counted as secure, the page may use what the engine limits to secure contexts, as an https
    // page could.
    webkit_security_manager_register_uri_scheme_as_secure(security, "app");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
    return context;
}

WebKitWebView* make_web_view(WebKitWebContext* context, WebKitUserContentManager* content, bool automation) {
    // These three properties can be set only at construction, hence g_object_new. The view comes
    // back with a floating reference, which the container it is added to takes over.
    auto* view =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                     content, "is-controlled-by-automation", automation, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, automation);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);

    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
    // No pop-up windows: a request for one is answered with no view.
    g_signal_connect(
        view, "create",
        G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* { return nullptr; }),
        nullptr);
    // The page's own context menu is enough; the engine's reload and
    // inspect entries would only confuse.
    g_signal_connect(view, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                    gpointer) -> gboolean { return TRUE; }),
                     nullptr);
    return view;
}

}  // namespace verdel::shell
