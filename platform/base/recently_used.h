#pragma once
// RecentlyUsed<Key, Value>: what was made for the keys most recently asked
// for, for whatever is dear to make again and too large to keep for every
// key (the laid-out rows of a list of a hundred thousand notes). Two bounds:
//
// - at most `capacity` values, whatever they weigh: putting one more lets
//   go of the least recently used;
// - trim(budget) lets go of the least recently used values not used since
//   the previous trim while all held weigh more than `budget`. What was used
//   since (the rows of the last frame) stays even over the budget, so a
//   working set larger than the budget is not made again and again.
//
// Not thread-safe.
#include <cstddef>
#include <functional>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace wf {

template <class Key, class Value, class Hash = std::hash<Key>>
class RecentlyUsed {
 public:
  explicit RecentlyUsed(std::size_t capacity) : capacity_(capacity) {
    if (capacity == 0) throw std::invalid_argument("RecentlyUsed: a capacity of at least one");
  }
  RecentlyUsed(const RecentlyUsed&) = delete;
  RecentlyUsed& operator=(const RecentlyUsed&) = delete;

  // The value held for `key`, now the most recently used; null when none is.
  Value* find(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    found->second->usedSinceTrim = true;
    return &found->second->value;
  }

  // Whether a value is held for `key`; it is not counted as a use.
  bool contains(const Key& key) const { return index_.contains(key); }

  // Holds `value` for `key`, in place of any value held for it, as the most
  // recently used; the least recently used goes when more than capacity
  // would be held. `weight` counts towards trim's budget.
  Value& put(const Key& key, Value value, std::size_t weight = 1) {
    if (auto found = index_.find(key); found != index_.end()) erase(found->second);
    order_.push_front(Held{key, std::move(value), weight, true});
    index_.emplace(key, order_.begin());
    weight_ += weight;
    while (order_.size() > capacity_) erase(std::prev(order_.end()));
    return order_.front().value;
  }

  void trim(std::size_t budget) {
    for (auto at = order_.end(); weight_ > budget && at != order_.begin();) {
      --at;
      if (!at->usedSinceTrim) at = erase(at);
    }
    for (Held& held : order_) held.usedSinceTrim = false;
  }

  void clear() {
    order_.clear();
    index_.clear();
    weight_ = 0;
  }

  std::size_t size() const { return order_.size(); }
  std::size_t weight() const { return weight_; }
  std::size_t capacity() const { return capacity_; }

 private:
  struct Held {
    Key key;
    Value value;
    std::size_t weight = 0;
    bool usedSinceTrim = false;
  };
  using Order = std::list<Held>;

  typename Order::iterator erase(typename Order::iterator at) {
    weight_ -= at->weight;
    index_.erase(at->key);
    return order_.erase(at);
  }

  std::size_t capacity_;
  std::size_t weight_ = 0;
  // Most recently used first.
  Order order_;
  std::unordered_map<Key, typename Order::iterator, Hash> index_;
};

}  // namespace wf
