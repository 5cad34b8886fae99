#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "shell/file_reads.hpp"
#include "shell/pending_reply.hpp"

namespace verdel::shell {

// What the shell services act on: the window, its view, the files opened for
// the page to fetch, and the texts of the message shown when the page keeps
// crashing, which the page supplies.
struct ShellTarget {
    GtkWindow* window;
    WebKitWebView* view;
    PendingReads& reads;
    nlohmann::json& crash_notice;
    // Asks the page to close, as the window's close button does.
    std::function<void()> request_close;
};

// Runs the service a request {name, args} names once its arguments are
// checked against the service's parameters; an unknown name or an argument
// of the wrong kind is answered with an error and nothing runs.
void run_shell_service(const nlohmann::json& request, const ShellTarget& target, PendingReply reply);

}  // namespace verdel::shell
