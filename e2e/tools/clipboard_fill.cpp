// Puts several types on the desktop clipboard at once, as a web browser or a
// screenshot tool does, for the end-to-end tests:
//
//   verdel_clipboard_fill TYPE=FILE...
//
// "text/plain" is offered under every text target GTK knows; any other type
// is served as the file's bytes. Prints "ready" once the clipboard is ours
// and ends when another program takes it over.

#include <gtk/gtk.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string type;
    std::string bytes;
};

std::vector<Entry> entries;
constexpr guint kTextInfo = 1000;

void serve(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer) {
    if (info == kTextInfo) {
        for (const Entry& e : entries) {
            if (e.type == "text/plain") {
                gtk_selection_data_set_text(selection, e.bytes.data(), static_cast<gint>(e.bytes.size()));
                return;
            }
        }
        return;
    }
    const Entry& e = entries.at(info);
    gtk_selection_data_set(selection, gdk_atom_intern(e.type.c_str(), FALSE), 8,
                           reinterpret_cast<const guchar*>(e.bytes.data()),
                           static_cast<gint>(e.bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto equals = arg.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "usage: %s TYPE=FILE...\n", argv[0]);
            return 2;
        }
        std::ifstream in{arg.substr(equals + 1), std::ios::binary};
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", arg.substr(equals + 1).c_str());
            return 2;
        }
        entries.push_back({arg.substr(0, equals), {std::istreambuf_iterator<char>{in}, {}}});
        if (entries.back().type == "text/plain") {
            gtk_target_list_add_text_targets(targets, kTextInfo);
        } else {
            gtk_target_list_add(targets, gdk_atom_intern(entries.back().type.c_str(), FALSE), 0,
                                static_cast<guint>(entries.size() - 1));
        }
    }
    gint count = 0;
    GtkTargetEntry* table = gtk_target_table_new_from_list(targets, &count);
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    const gboolean owned = gtk_clipboard_set_with_data(
        clipboard, table, static_cast<guint>(count), serve, +[](GtkClipboard*, gpointer) { gtk_main_quit(); },
        nullptr);
    gtk_target_table_free(table, count);
    gtk_target_list_unref(targets);
    if (!owned) {
        std::fprintf(stderr, "the clipboard could not be taken\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    gtk_main();
    return 0;
}
