#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

namespace verdel::shell {

// Owns one reference to a GObject; a copy holds a reference of its own.
template <class T>
class GPtr {
  public:
    GPtr() = default;
    // Takes over a reference the caller already owns.
    static GPtr adopt(T* object) { return GPtr{object}; }
    // Adds a reference of its own.
    static GPtr share(T* object) {
        if (object) g_object_ref(object);
        return GPtr{object};
    }
    GPtr(const GPtr& other) : object_(other.object_) {
        if (object_) g_object_ref(object_);
    }
    GPtr(GPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GPtr& operator=(GPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GPtr() {
        if (object_) g_object_unref(object_);
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    explicit GPtr(T* object) : object_(object) {}
    T* object_ = nullptr;
};

// How an allocation of each plain GLib, GTK or WebKit type is given back.
template <class T>
struct GDeleter;

#define VERDEL_G_DELETER(Type, release)                        \
    template <>                                                \
    struct GDeleter<Type> {                                    \
        void operator()(Type* value) const { release(value); } \
    };

VERDEL_G_DELETER(char, g_free)
VERDEL_G_DELETER(char*, g_strfreev)
VERDEL_G_DELETER(GError, g_error_free)
VERDEL_G_DELETER(GBytes, g_bytes_unref)
VERDEL_G_DELETER(GUri, g_uri_unref)
VERDEL_G_DELETER(GSList, g_slist_free)
VERDEL_G_DELETER(GtkPaperSize, gtk_paper_size_free)
VERDEL_G_DELETER(SoupMessageHeaders, soup_message_headers_unref)
VERDEL_G_DELETER(WebKitUserScript, webkit_user_script_unref)
VERDEL_G_DELETER(WebKitApplicationInfo, webkit_application_info_unref)
VERDEL_G_DELETER(WebKitScriptMessageReply, webkit_script_message_reply_unref)

#undef VERDEL_G_DELETER

// The sole owner of one allocation of a type with a deleter above; a string
// from GLib is a GUnique<char>, a string list a GUnique<char*>.
template <class T>
using GUnique = std::unique_ptr<T, GDeleter<T>>;

// An out-parameter of a GLib call, such as its GError: owns what the call
// leaves there.
template <class T>
class GOut {
  public:
    GOut() = default;
    GOut(const GOut&) = delete;
    GOut& operator=(const GOut&) = delete;
    ~GOut() { clear(); }

    // The slot to pass to the call; anything held before is given back.
    T** out() {
        clear();
        return &value_;
    }
    T* get() const { return value_; }
    T* operator->() const { return value_; }
    explicit operator bool() const { return value_ != nullptr; }

  private:
    void clear() {
        if (value_) GDeleter<T>{}(std::exchange(value_, nullptr));
    }
    T* value_ = nullptr;
};

// The GDestroyNotify of data handed to GLib with `new`.
template <class T>
void destroy_data(gpointer data) {
    delete static_cast<T*>(data);
}

}  // namespace verdel::shell
