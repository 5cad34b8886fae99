#pragma once

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/commands.hpp"
#include "shell/glib_owners.hpp"
#include "shell/pending_reply.hpp"

namespace verdel::shell {

// A fresh random key for the program's own page, as hex digits.
std::string new_page_key();

// The page's two message channels, "invoke" for host commands and "shell"
// for window, dialog and view services, with `key` given to the page's top
// frame only: a frame inside the page, such as an iframe in a rendered
// document, never sees it and so cannot speak for the program.
GPtr<WebKitUserContentManager> make_page_channels(const std::string& key);

// The request object {name, args, key} of a message, when `view` shows the
// program's page and the message carries its key.
std::optional<nlohmann::json> own_request(JSCValue* message, WebKitWebView* view, const std::string& key);

// Runs the host command a request names, inline or, for a folder walk, on
// GLib's worker pool, and answers on the main thread.
void run_host_command(const nlohmann::json& request, core::HostContext& host, PendingReply reply);

}  // namespace verdel::shell
