#pragma once
// Owning handles for GLib-allocated things the calendar backend keeps: one
// reference to a GObject (released with g_object_unref), a string from
// g_malloc (released with g_free), a GError; and the token an asynchronous
// GLib call carries back to its owner, which may be gone by then. Only the
// GLib-facing backend files use them.
#include <gio/gio.h>
#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace wf {

template <class T>
class GRef {
 public:
  GRef() = default;
  // Takes over a reference the caller owns (a "transfer full" result).
  static GRef adopt(T* object) {
    GRef ref;
    ref.object_ = object;
    return ref;
  }
  // Adds a reference of its own to a borrowed object.
  static GRef retain(T* object) { return adopt(object ? static_cast<T*>(g_object_ref(object)) : nullptr); }

  GRef(GRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GRef& operator=(GRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  GRef(const GRef& other) : object_(other.object_ ? static_cast<T*>(g_object_ref(other.object_)) : nullptr) {}
  GRef& operator=(const GRef& other) {
    if (this != &other) *this = retain(other.object_);
    return *this;
  }
  ~GRef() { reset(); }

  void reset() {
    if (auto* object = std::exchange(object_, nullptr)) g_object_unref(object);
  }
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};
// A string the caller must g_free.
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

// The text of a g_malloc'ed string, freeing it; "" for none.
inline std::string takeGString(char* text) {
  GCharPtr owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

// A GError the caller owns.
struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

// The user data of an asynchronous call: a weak reference to its owner.
// The callback redeems it exactly once, whether or not the owner lives.
template <class T>
gpointer weakToken(const std::shared_ptr<T>& owner) {
  return new std::weak_ptr<T>(owner);
}
template <class T>
std::shared_ptr<T> redeemToken(gpointer token) {
  std::unique_ptr<std::weak_ptr<T>> owned(static_cast<std::weak_ptr<T>*>(token));
  return owned->lock();
}

// Whether an asynchronous call ended because it was cancelled.
inline bool wasCancelled(const GError* error) {
  return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace wf
