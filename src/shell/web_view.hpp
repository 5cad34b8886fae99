#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

#include "shell/file_reads.hpp"
#include "shell/glib_owners.hpp"

namespace verdel::shell {

// The program's page is served by the "app" scheme from the resources built
// into the program, and nothing else is ever shown in the view.
inline constexpr const char* kPageOrigin = "app://verdel/";
inline constexpr const char* kPageUri = "app://verdel/index.html";

// A web context with the "app" scheme, which serves the page and the
// pending `reads`, and whose storage is kept under `data_dir`, or for this
// run only when that folder cannot be used.
GPtr<WebKitWebContext> make_web_context(const std::filesystem::path& data_dir, PendingReads& reads);

// A view of `context` that stays on the program's page: navigation elsewhere
// is refused, web and mail links go to the desktop's own handlers, pop-ups
// and the engine's context menu never appear. With `automation` the view is
// marked as driven by WebDriver and has the developer tools.
WebKitWebView* make_web_view(WebKitWebContext* context, WebKitUserContentManager* content, bool automation);

}  // namespace verdel::shell
