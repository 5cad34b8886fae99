/*
 * Reads a picture or HTML from the desktop clipboard through asynchronous GTK requests and hands
 * the result to a ClipboardDone. For a picture the offered types are asked for first, one is
 * chosen, and its bytes are then requested and answered as base64, unchanged or converted to PNG.
 * HTML is requested directly and turned into UTF-8. The state of a read travels as a raw pointer
 * in GTK's user data, and each callback first takes it back into a unique_ptr, so that every
 * return path frees it.
 */
#include "shell/clipboard.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "core/base64.hpp"
#include "shell/glib_owners.hpp"

namespace verdel::shell {

namespace {

// Clipboard types kept as they come, most wanted first, with the type the
// page is told. Other pictures GDK can load are converted to PNG.
struct KeptType {
    const char* target;
    const char* mime;
};
// The order is the preference used by read_clipboard_image(). image/jpg is accepted as another
// spelling and told to the page as image/jpeg.
constexpr KeptType kKeptTypes[]{
    {"image/png", "image/png"}, {"image/jpeg", "image/jpeg"}, {"image/jpg", "image/jpeg"},
    {"image/gif", "image/gif"}, {"image/webp", "image/webp"}, {"image/svg+xml", "image/svg+xml"},
    {"image/bmp", "image/bmp"},
};

// One read in flight: owned by the GTK callbacks, which always run once each.
struct ClipboardRead {
    ClipboardDone done;
    std::string mime;
    // Answer the bytes as they are, or converted to PNG.
    bool keep = true;
};

nlohmann::json image_json(const std::string& mime, std::string_view bytes) {
    return {{"mime", mime}, {"base64", core::encode_base64(bytes)}};
}

// Whether GDK can load pictures of this type.
bool loadable(const char* mime) {
    // The list is ours to free, but the formats in it belong to GDK-Pixbuf; the arrays of type
    // names below are copies and are freed too.
    const GUnique<GSList> formats{gdk_pixbuf_get_formats()};
    bool found = false;
    for (GSList* f = formats.get(); f && !found; f = f->next) {
        const GUnique<char*> types{gdk_pixbuf_format_get_mime_types(static_cast<GdkPixbufFormat*>(f->data))};
        for (char** t = types.get(); t && *t && !found; ++t) found = g_strcmp0(*t, mime) == 0;
    }
    return found;
}

// A picture in a type the page cannot show, stored as PNG.
core::Result<nlohmann::json> as_png(const std::string& mime, const guchar* bytes, gsize length) {
    GOut<GError> error;
    auto loader =
        GPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_mime_type(mime.c_str(), error.out()));
    // The chain stops at the first failure, so the error is set at most once. Closing is part of
    // loading: a picture that is cut short may be reported only there.
    const bool loaded = loader && gdk_pixbuf_loader_write(loader.get(), bytes, length, error.out()) &&
                        gdk_pixbuf_loader_close(loader.get(), error.out());
    // The loader owns this pixbuf, so the loader has to live until the picture is saved.
    GdkPixbuf* pixbuf = loaded ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    GOut<char> buffer;
    gsize size = 0;
    if (!pixbuf || !gdk_pixbuf_save_to_buffer(pixbuf, buffer.out(), &size, "png", error.out(), nullptr)) {
        // The error is empty when loading succeeded but gave no pixbuf, hence the fallback text.
        return core::Error{error ? error->message : "the picture on the clipboard could not be read"};
    }
    return image_json("image/png", {buffer.get(), size});
}

void read_target(GtkClipboard* clipboard, GdkAtom target, std::unique_ptr<ClipboardRead> read) {
    gtk_clipboard_request_contents(
        clipboard, target,
        +[](GtkClipboard*, GtkSelectionData* selection, gpointer data) {
            std::unique_ptr<ClipboardRead> read{static_cast<ClipboardRead*>(data)};
            gint length = 0;
            const guchar* bytes =
                selection ? gtk_selection_data_get_data_with_length(selection, &length) : nullptr;
            // No selection, no data and a negative length, GTK's sign of a failed retrieval, all
            // count as no picture: the answer is null, not an error.
            if (!bytes || length <= 0) return read->done(nlohmann::json(nullptr));
            if (!read->keep) return read->done(as_png(read->mime, bytes, static_cast<gsize>(length)));
            read->done(image_json(read->mime,
                                  {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)}));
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
            // The outer loop runs over the kept types, so their order decides and not the order of
            // the offer: BMP offered before PNG still gives PNG. Atoms are interned, so comparing
            // them directly compares the names.
            for (const KeptType& kept : kKeptTypes) {
                const GdkAtom wanted = gdk_atom_intern_static_string(kept.target);
                for (gint i = 0; i < count; ++i) {
                    if (atoms[i] != wanted) continue;
                    read->mime = kept.mime;
                    return read_target(clipboard, wanted, std::move(read));
                }
            }
            // Reached when no kept type is offered. The first image type GDK can load wins, in the
            // order offered; keep = false then sends its bytes through as_png().
            for (gint i = 0; i < count; ++i) {
                const GUnique<char> name{gdk_atom_name(atoms[i])};
                if (!name || !g_str_has_prefix(name.get(), "image/") || !loadable(name.get())) continue;
                read->mime = name.get();
                read->keep = false;
                return read_target(clipboard, atoms[i], std::move(read));
            }
            read->done(nlohmann::json(nullptr));
        },
        new ClipboardRead{std::move(done), {}});
}

namespace {

// Clipboard HTML is UTF-8, or UTF-16 with a byte-order mark as some browsers
// write it; bytes that are neither become replacement characters.
std::string html_text(const guchar* bytes, gsize length) {
    // The mark gives the byte order and is not part of the text: FF FE 41 00 is little-endian and
    // becomes "A".
    const bool little = length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool big = length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (little || big) {
        const GUnique<char> utf8{g_convert(reinterpret_cast<const char*>(bytes + 2),
                                           static_cast<gssize>(length - 2), "UTF-8",
                                           little ? "UTF-16LE" : "UTF-16BE", nullptr, nullptr, nullptr)};
        // Conversion fails on input such as an odd number of bytes; the raw bytes, mark included,
        // then go through the UTF-8 repair below, which yields a string for any input.
        if (utf8) return utf8.get();
    }
    const GUnique<char> valid{
        g_utf8_make_valid(reinterpret_cast<const char*>(bytes), static_cast<gssize>(length))};
    return valid.get();
}

}  // namespace

// The callback is a plain function pointer and can capture nothing, so the std::function is moved
// to the heap and passed as its user data.
void read_clipboard_html(ClipboardDone done) {
    gtk_clipboard_request_contents(
        gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), gdk_atom_intern_static_string("text/html"),
        +[](GtkClipboard*, GtkSelectionData* selection, gpointer data) {
            const std::unique_ptr<ClipboardDone> done{static_cast<ClipboardDone*>(data)};
            gint length = 0;
            const guchar* bytes =
                selection ? gtk_selection_data_get_data_with_length(selection, &length) : nullptr;
            if (!bytes || length <= 0) return (*done)(nlohmann::json(nullptr));
            (*done)(nlohmann::json(html_text(bytes, static_cast<gsize>(length))));
        },
        new ClipboardDone{std::move(done)});
}

}  // namespace verdel::shell
