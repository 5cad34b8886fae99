#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace verdel::shell {

// Owns one reference to a GObject.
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

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};

// A string allocated by GLib.
using GString_ = std::unique_ptr<char, GFreeDeleter>;

}  // namespace verdel::shell
