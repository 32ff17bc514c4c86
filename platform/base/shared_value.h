#pragma once
// SharedValue<T>: a value its copies share. Copying one costs a reference,
// not the value, which never changes while it is shared; it is read through
// * and -> and compared as the value. For what many records hold alike and
// can be large: the notes of every occurrence of a calendar series.
#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace wf {

template <class T>
class SharedValue {
 public:
  // An empty T, shared by every default-made value of the type.
  SharedValue() : value_(none()) {}
  // A T made of `value` (a T, or what makes one).
  template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, SharedValue>) && std::constructible_from<T, U&&>
  explicit(!std::is_convertible_v<U&&, T>) SharedValue(U&& value)
      : value_(std::make_shared<const T>(std::forward<U>(value))) {}
  // Shares what `owner` holds, for as long as this lives (null: an empty T).
  explicit SharedValue(std::shared_ptr<const T> owner) : value_(owner ? std::move(owner) : none()) {}

  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_.get(); }
  // The one copy, for sharing a part of it (an aliasing shared_ptr).
  const std::shared_ptr<const T>& owner() const { return value_; }

  // The value to change for this holder alone: it is copied first, so
  // whoever shared it keeps it as it was.
  T& edit() {
    auto own = std::make_shared<T>(*value_);
    T& editable = *own;
    value_ = std::move(own);
    return editable;
  }

  friend bool operator==(const SharedValue& a, const SharedValue& b) {
    return a.value_ == b.value_ || *a.value_ == *b.value_;
  }
  template <class U>
    requires(!std::same_as<U, SharedValue>) && requires(const T& t, const U& u) { t == u; }
  friend bool operator==(const SharedValue& a, const U& b) {
    return *a.value_ == b;
  }

 private:
  static const std::shared_ptr<const T>& none() {
    static const auto none = std::make_shared<const T>();
    return none;
  }

  std::shared_ptr<const T> value_;
};

}  // namespace wf
