#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/result.hpp"

namespace verdel::shell {

using DialogDone = std::function<void(core::Result<nlohmann::json>)>;

// The native dialogs the page may ask for: "open", "folder", "save" and
// "message". Each answers asynchronously on the main thread: a path or null
// for the file dialogs, the pressed button's label for a message box.
//
// A save request may carry "ending" {"add": extension, "keep": [extensions]}
// and "overwrite" {"title", "message", "cancel", "replace"}: the answer is
// then the chosen name with the page's ending, and when a file of that name
// exists the message box asks first ("{name}" in the message is its name);
// declining shows the dialog again.
//
// When the environment variable VERDEL_DIALOG_SCRIPT names a file, no dialog
// is shown: answers are taken from that file instead (see ScriptedDialogs).
void show_dialog(GtkWindow* parent, const std::string& kind, const nlohmann::json& options, DialogDone done);

// The scripted answers: a JSON object mapping a dialog kind ("open",
// "folder", "save", "message", "print") to a list of answers. Each dialog
// takes the first answer of its kind and the file is written back without
// it; every request is also appended as one JSON line to "<file>.log", so a
// test can check what the page asked. An empty list is an error, so a test
// that forgot an answer fails loudly.
struct ScriptedDialogs {
    static bool active();
    static core::Result<nlohmann::json> next(const std::string& kind, const nlohmann::json& request);
};

}  // namespace verdel::shell
