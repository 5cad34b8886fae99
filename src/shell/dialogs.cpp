/*
 * Shows file choosers and message boxes described by JSON options and hands a DialogDone the
 * chosen path, the label of the pressed button, or null for a cancelled chooser. show_dialog()
 * sends a save request with an "overwrite" object through ask_save_path(), which repeats chooser
 * and question until a name is settled, the chooser is cancelled or an error comes; other requests
 * go straight to ask(). ask() alone picks between native dialogs and scripted answers, so the save
 * flow is the same with both. A scripted answer arrives before ask() returns, a native one later
 * from a GTK signal.
 */
#include "shell/dialogs.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/text_files.hpp"
#include "shell/glib_owners.hpp"

namespace verdel::shell {

namespace {

using nlohmann::json;

const char* script_path() { return std::getenv("VERDEL_DIALOG_SCRIPT"); }

// "md" becomes "*.[mM][dD]": file names keep their case on this platform, so
// the filter should not.
std::string any_case_pattern(const std::string& extension) {
    if (extension == "*") return "*";
    std::string pattern = "*.";
    for (const char c : extension) {
        if (g_ascii_isalpha(c)) {
            pattern += '[';
            pattern += g_ascii_tolower(c);
            pattern += g_ascii_toupper(c);
            pattern += ']';
        } else {
            // Characters other than ASCII letters stay as they are: "mp3" becomes "*.[mM][pP]3".
            pattern += c;
        }
    }
    return pattern;
}

void add_filters(GtkFileChooser* chooser, const json& options) {
    const auto filters = options.find("filters");
    if (filters == options.end() || !filters->is_array()) return;
    for (const auto& f : *filters) {
        if (!f.is_object()) continue;
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.value("name", "").c_str());
        if (const auto exts = f.find("extensions"); exts != f.end() && exts->is_array()) {
            for (const auto& ext : *exts) {
                if (ext.is_string()) {
                    gtk_file_filter_add_pattern(filter, any_case_pattern(ext.get<std::string>()).c_str());
                }
            }
        }
        // The chooser takes over the new filter's floating reference, so it is not released here.
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// A missing option and one that is not a string both give the empty string, so callers need no
// type checks of their own.
std::string text_option(const json& options, const char* name) {
    const auto found = options.find(name);
    return found != options.end() && found->is_string() ? found->get<std::string>() : "";
}

// The "overwrite" object holds the texts of the question, and its mere presence switches the
// question on.
bool asks_before_replacing(const json& options) {
    const auto texts = options.find("overwrite");
    return texts != options.end() && texts->is_object();
}

void show_file_dialog(GtkWindow* parent, const std::string& kind, const json& options, DialogDone done) {
    const bool save = kind == "save";
    // Any kind other than "save" and "folder" opens an existing file.
    const GtkFileChooserAction action = save               ? GTK_FILE_CHOOSER_ACTION_SAVE
                                        : kind == "folder" ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                           : GTK_FILE_CHOOSER_ACTION_OPEN;
    const std::string title = text_option(options, "title");
    auto dialog = GPtr<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
        title.empty() ? nullptr : title.c_str(), parent, action, nullptr, nullptr));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    // With a question of its own the page's final name is checked after the
    // dialog (see ask_save_path); otherwise the dialog checks the typed name.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, !asks_before_replacing(options));
    add_filters(chooser, options);
    const std::string default_path = text_option(options, "defaultPath");
    if (!default_path.empty()) {
        // A save path is split: "/a/b.md" starts in "/a" with "b.md" filled in as the name. For
        // the other kinds the whole path is the folder to start in.
        if (save) {
            GUnique<char> folder{g_path_get_dirname(default_path.c_str())};
            GUnique<char> name{g_path_get_basename(default_path.c_str())};
            gtk_file_chooser_set_current_folder(chooser, folder.get());
            gtk_file_chooser_set_current_name(chooser, name.get());
        } else {
            gtk_file_chooser_set_current_folder(chooser, default_path.c_str());
        }
    }
    // The dialog lives until it answers once; then it goes with its request.
    struct Pending {
        GPtr<GtkFileChooserNative> dialog;
        DialogDone done;
    };
    // The copy of the pointer held in Pending keeps the chooser alive after this function returns;
    // without it the chooser would go before the user could answer.
    auto* pending = new Pending{dialog, std::move(done)};
    g_signal_connect(dialog.get(), "response",
                     G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
                         const std::unique_ptr<Pending> pending{static_cast<Pending*>(data)};
                         // Stays null when the user cancels or closes the chooser, and also when
                         // the chosen item has no local path.
                         json answer = nullptr;
                         if (response == GTK_RESPONSE_ACCEPT) {
                             const GUnique<char> path{gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))};
                             if (path) answer = path.get();
                         }
                         pending->done(answer);
                     }),
                     pending);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog.get()));
}

void show_message(GtkWindow* parent, const json& options, DialogDone done) {
    const std::string kind = text_option(options, "kind");
    const GtkMessageType type = kind == "error"     ? GTK_MESSAGE_ERROR
                                : kind == "warning" ? GTK_MESSAGE_WARNING
                                                    : GTK_MESSAGE_INFO;
    // The message goes in through "%s" because GTK reads this argument as a printf format; a
    // percent sign in the text would otherwise be taken as a directive.
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s",
                                               text_option(options, "message").c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), text_option(options, "title").c_str());
    // A label's position here is also its button's response number, which is how the handler finds
    // the label again.
    auto labels = std::make_shared<std::vector<std::string>>();
    const auto buttons = options.find("buttons");
    if (buttons != options.end() && buttons->is_array()) {
        for (const auto& b : *buttons) {
            if (b.is_string()) labels->push_back(b.get<std::string>());
        }
    }
    // Reached when "buttons" is missing, is a plain string, or is an array without any string.
    // "okCancel" gives Cancel as 0 and Ok as 1, anything else a lone Ok as 0. The answer is the
    // plain label, not the button's text with its mnemonic underscore.
    if (labels->empty()) {
        const bool cancel = buttons != options.end() && *buttons == "okCancel";
        if (cancel) labels->push_back("Cancel");
        labels->push_back("Ok");
        if (cancel) {
            gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", 0);
            gtk_dialog_add_button(GTK_DIALOG(dialog), "_OK", 1);
        } else {
            gtk_dialog_add_button(GTK_DIALOG(dialog), "_OK", 0);
        }
    } else {
        for (std::size_t i = 0; i < labels->size(); ++i) {
            gtk_dialog_add_button(GTK_DIALOG(dialog), (*labels)[i].c_str(), static_cast<gint>(i));
        }
    }
    struct Pending {
        DialogDone done;
        std::shared_ptr<std::vector<std::string>> labels;
    };
    auto* pending = new Pending{std::move(done), labels};
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                         std::unique_ptr<Pending> pending{static_cast<Pending*>(data)};
                         // The box is destroyed before the answer is passed on, so a dialog opened
                         // from done does not appear while this one is still up.
                         gtk_widget_destroy(GTK_WIDGET(d));
                         const auto& labels = *pending->labels;
                         // Closing the box without a button counts as its
                         // first, cancelling choice.
                         const std::size_t index =
                             response >= 0 && static_cast<std::size_t>(response) < labels.size()
                                 ? static_cast<std::size_t>(response)
                                 : 0;
                         // Index 0 exists even for a box closed without a button, since
                         // show_message() adds "Ok" when the request brings no labels.
                         pending->done(json(labels[index]));
                     }),
                     pending);
    gtk_widget_show_all(dialog);
}

// The scripted answer when a script is set, else the native dialog.
void ask(GtkWindow* parent, const std::string& kind, const json& options, DialogDone done) {
    if (ScriptedDialogs::active()) {
        done(ScriptedDialogs::next(kind, options));
    } else if (kind == "message") {
        show_message(parent, options, std::move(done));
    } else {
        show_file_dialog(parent, kind, options, std::move(done));
    }
}

bool ends_with_extension(const std::string& path, const std::string& extension) {
    const std::string ending = "." + extension;
    // The size test keeps the pointer inside the string. With extension "md", "a.MD" matches,
    // while "amd" does not, because the dot is part of the comparison.
    return path.size() >= ending.size() &&
           g_ascii_strcasecmp(path.c_str() + path.size() - ending.size(), ending.c_str()) == 0;
}

// The chosen name as the page will write it: kept when it ends in one of the
// kept extensions (in any case), else with the added one.
std::string with_ending(const std::string& path, const json& options) {
    const auto ending = options.find("ending");
    if (ending == options.end() || !ending->is_object()) return path;
    const std::string add = text_option(*ending, "add");
    // Without an extension to add, the name stays as chosen and the kept ones do not matter.
    if (add.empty()) return path;
    if (const auto keep = ending->find("keep"); keep != ending->end() && keep->is_array()) {
        for (const auto& extension : *keep) {
            if (extension.is_string() && ends_with_extension(path, extension.get<std::string>())) return path;
        }
    }
    // The extension is appended, not swapped: with "md" to add and kept, "notes.txt" becomes
    // "notes.txt.md" and "notes.MD" is returned above unchanged.
    return path + "." + add;
}

std::string with_name(std::string text, const std::string& name) {
    const std::string placeholder = "{name}";
    // Just the first placeholder is replaced, and the inserted name is not searched again, so a
    // file that is itself called "{name}" does no harm.
    if (const auto at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), name);
    }
    return text;
}

// The save dialog when the page asks before replacing: the name it answers is
// the final one, and an existing file there is replaced only after the page's
// own question. Declining returns to the dialog, as the desktop's own check does.
void ask_save_path(GtkWindow* parent, json options, DialogDone done) {
    // A native dialog answers after this call has returned, so options and done are captured as
    // copies. The lambda is mutable because both may be changed or moved on into the next round.
    ask(parent, "save", options, [parent, options, done](core::Result<json> chosen) mutable {
        // A cancelled chooser (null) or an error ends the flow and reaches the caller as it is.
        if (!chosen || !chosen->is_string()) {
            done(std::move(chosen));
            return;
        }
        const std::string path = with_ending(chosen->get<std::string>(), options);
        // The test uses the name with its ending: choosing "a" with "md" to add looks for "a.md".
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
            done(json(path));
            return;
        }
        // show_dialog() starts this flow only when "overwrite" is an object, and the later rounds
        // pass the same options on, so the lookup finds it.
        const json& texts = options["overwrite"];
        // A file name need not be valid UTF-8; the display form is, and it serves for the question
        // alone, while path keeps the real bytes.
        GUnique<char> name{g_filename_display_basename(path.c_str())};
        const std::string replace = text_option(texts, "replace");
        const json question = {
            {"message", with_name(text_option(texts, "message"), name.get())},
            {"title", text_option(texts, "title")},
            {"kind", "warning"},
            // The cancelling choice first: closing the box counts as it.
            {"buttons", json::array({text_option(texts, "cancel"), replace})},
        };
        ask(parent, "message", question,
            [parent, options, done, path, replace](core::Result<json> pressed) mutable {
                // The answer is compared by label, so the "cancel" and "replace" texts must
                // differ; if they were equal, declining would count as replacing.
                if (!pressed) {
                    done(std::move(pressed));
                } else if (*pressed == replace) {
                    done(json(path));
                } else {
                    // The chooser opens again at the declined name, ending included. In a scripted
                    // run each such round uses up one "save" and one "message" answer, so the loop
                    // ends at the latest when the script runs out.
                    options["defaultPath"] = path;
                    ask_save_path(parent, std::move(options), std::move(done));
                }
            });
    });
}

}  // namespace

// A variable set to the empty string counts as not set, and the native dialogs are used.
bool ScriptedDialogs::active() {
    const char* path = script_path();
    return path != nullptr && *path != '\0';
}

// The script file is itself the queue: an object with one array of answers per dialog kind. With
// {"save": ["a", "b"]} the first save dialog gets "a" and leaves ["b"] in the file for the next.
// active() must be true beforehand, as the path is made from the variable without a null check.
core::Result<json> ScriptedDialogs::next(const std::string& kind, const json& request) {
    const std::string path = script_path();
    {
        // The request is logged before the script is read, so it is recorded even when no answer
        // is found. The inner block closes the log before going on.
        std::ofstream log{path + ".log", std::ios::app};
        log << json{{"kind", kind}, {"request", request}}.dump() << '\n';
    }
    auto text = core::read_all_bytes(path);
    if (!text) return core::Error{"dialog script: " + text.error()};
    // Parsing without exceptions gives a discarded value on bad input, which the object test below
    // turns into an error.
    json script = json::parse(*text, nullptr, false);
    if (!script.is_object()) return core::Error{"dialog script is not a JSON object"};
    auto answers = script.find(kind);
    if (answers == script.end() || !answers->is_array() || answers->empty()) {
        return core::Error{"no scripted answer for the " + kind + " dialog"};
    }
    json answer = answers->front();
    answers->erase(answers->begin());
    // If the shortened queue cannot be stored, the answer is withheld, since the next call would
    // otherwise give it a second time.
    if (auto written = core::write_all_bytes(path, script.dump(2)); !written) {
        return core::Error{"dialog script: " + written.error()};
    }
    return answer;
}

void show_dialog(GtkWindow* parent, const std::string& kind, const json& options, DialogDone done) {
    if (kind == "save" && asks_before_replacing(options)) {
        ask_save_path(parent, options, std::move(done));
    } else {
        ask(parent, kind, options, std::move(done));
    }
}

}  // namespace verdel::shell
