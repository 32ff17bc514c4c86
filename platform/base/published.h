#pragma once
// Published<T>: a field that views observe. A subscriber gets the current
// value at once, then every written value before the field holds it; the
// owner's ChangeSignal (its "will change") fires before each write. Writes
// made with setInitial (the owner's constructor) run no write effect.
// Main-thread only, like the objects that own them.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace wf {

// Keeps a connection alive; dropping it disconnects.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }
  void reset() {
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
  }

 private:
  std::function<void()> cancel_;
};

namespace detail {
template <class... Args>
class Slots {
 public:
  using Handler = std::function<void(Args...)>;
  Subscription add(Handler handler) {
    auto id = nextId_++;
    slots_->push_back({id, std::move(handler)});
    std::weak_ptr<std::vector<Entry>> weak = slots_;
    return Subscription([weak, id] {
      if (auto slots = weak.lock())
        std::erase_if(*slots, [id](const Entry& e) { return e.id == id; });
    });
  }
  void emit(Args... args) const {
    // A copy, so a handler may disconnect itself or others while we run.
    auto snapshot = *slots_;
    for (auto& entry : snapshot) entry.handler(args...);
  }
  bool empty() const { return slots_->empty(); }

 private:
  struct Entry {
    unsigned long id;
    Handler handler;
  };
  std::shared_ptr<std::vector<Entry>> slots_ = std::make_shared<std::vector<Entry>>();
  unsigned long nextId_ = 0;
};
}  // namespace detail

// An object's "will change" signal.
class ChangeSignal {
 public:
  Subscription connect(std::function<void()> handler) { return slots_.add(std::move(handler)); }
  void emit() const { slots_.emit(); }

 private:
  detail::Slots<> slots_;
};

// A signal whose handlers receive what happened.
template <class... Args>
class Signal {
 public:
  Subscription connect(std::function<void(Args...)> handler) { return slots_.add(std::move(handler)); }
  void emit(Args... args) const { slots_.emit(args...); }

 private:
  detail::Slots<Args...> slots_;
};

template <class T>
class Published {
 public:
  explicit Published(T initial = T{}, const ChangeSignal* willChange = nullptr)
      : value_(std::move(initial)), willChange_(willChange) {}

  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& value() const { return value_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }

  // Subscribes; the handler receives the current value immediately.
  Subscription subscribe(std::function<void(const T&)> handler) {
    handler(value_);
    return subscribers_.add(std::move(handler));
  }

  // The write effect (the owner's "did set"), called with the old value
  // after each set(). Not run by setInitial().
  void onDidSet(std::function<void(const T& oldValue)> effect) { didSet_ = std::move(effect); }

  void set(T newValue) {
    if (willChange_) willChange_->emit();
    subscribers_.emit(newValue);
    T old = std::exchange(value_, std::move(newValue));
    if (didSet_) didSet_(old);
  }

  // A write in the owner's constructor: no signal, no effect.
  void setInitial(T newValue) { value_ = std::move(newValue); }

 private:
  T value_;
  const ChangeSignal* willChange_;
  detail::Slots<const T&> subscribers_;
  std::function<void(const T&)> didSet_;
};

}  // namespace wf
