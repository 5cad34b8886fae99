#include "shell/clipboard.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "core/base64.hpp"
#include "shell/gobject_ptr.hpp"

namespace verdel::shell {

namespace {

// Clipboard types kept as they come, most wanted first, with the type the
// page is told.
struct KeptType {
    const char* target;
    const char* mime;
};
constexpr KeptType kKeptTypes[]{
    {"image/png", "image/png"},   {"image/jpeg", "image/jpeg"}, {"image/jpg", "image/jpeg"},
    {"image/gif", "image/gif"},   {"image/webp", "image/webp"}, {"image/svg+xml", "image/svg+xml"},
    {"image/bmp", "image/bmp"},
};

// One read in flight: owned by the GTK callbacks, which always run once each.
struct ClipboardRead {
    ClipboardDone done;
    std::string mime;
};

nlohmann::json image_json(const std::string& mime, std::string_view bytes) {
    return {{"mime", mime}, {"base64", core::encode_base64(bytes)}};
}

void read_as_png(GtkClipboard* clipboard, std::unique_ptr<ClipboardRead> read) {
    gtk_clipboard_request_image(
        clipboard,
        +[](GtkClipboard*, GdkPixbuf* pixbuf, gpointer data) {
            std::unique_ptr<ClipboardRead> read{static_cast<ClipboardRead*>(data)};
            if (!pixbuf) return read->done(nlohmann::json(nullptr));
            gchar* buffer = nullptr;
            gsize size = 0;
            GError* error = nullptr;
            if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", &error, nullptr)) {
                std::string message = error ? error->message : "the picture could not be stored as PNG";
                g_clear_error(&error);
                return read->done(core::Error{std::move(message)});
            }
            const GString_ owned{buffer};
            read->done(image_json("image/png", {buffer, size}));
        },
        read.release());
}

void read_kept_type(GtkClipboard* clipboard, GdkAtom target, std::unique_ptr<ClipboardRead> read) {
    gtk_clipboard_request_contents(
        clipboard, target,
        +[](GtkClipboard* clipboard, GtkSelectionData* selection, gpointer data) {
            std::unique_ptr<ClipboardRead> read{static_cast<ClipboardRead*>(data)};
            gint length = 0;
            const guchar* bytes = selection ? gtk_selection_data_get_data_with_length(selection, &length) : nullptr;
            // An owner that offers a type and then gives nothing may still
            // give a picture through another one.
            if (!bytes || length <= 0) return read_as_png(clipboard, std::move(read));
            read->done(image_json(read->mime, {reinterpret_cast<const char*>(bytes),
                                               static_cast<std::size_t>(length)}));
        },
        read.release());
}

}  // namespace

void read_clipboard_image(ClipboardDone done) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_request_targets(
        clipboard,
        +[](GtkClipboard* clipboard, GdkAtom* atoms, gint count, gpointer data) {
            std::unique_ptr<ClipboardRead> read{static_cast<ClipboardRead*>(data)};
            for (const KeptType& kept : kKeptTypes) {
                const GdkAtom wanted = gdk_atom_intern_static_string(kept.target);
                for (gint i = 0; i < count; ++i) {
                    if (atoms[i] != wanted) continue;
                    read->mime = kept.mime;
                    return read_kept_type(clipboard, wanted, std::move(read));
                }
            }
            if (atoms && gtk_targets_include_image(atoms, count, FALSE)) {
                return read_as_png(clipboard, std::move(read));
            }
            read->done(nlohmann::json(nullptr));
        },
        new ClipboardRead{std::move(done), {}});
}

}  // namespace verdel::shell
