#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/pending_reply.hpp"

namespace verdel::shell {

// Prints the view's page on A4 through the print dialog, which also saves
// PDF; answers null when printing ends or the dialog is cancelled, or the
// engine's error. With scripted dialogs the page goes to the scripted PDF
// file without a dialog.
void print_view(WebKitWebView* view, GtkWindow* parent, PendingReply reply);

}  // namespace verdel::shell
