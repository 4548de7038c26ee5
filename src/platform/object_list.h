// ObjectList<T>: the game's per-kind lists of shared objects, walked in insertion order.
//
// Walk rules, which nested walks over one list rely on:
// - An object removed while walks are running is skipped by every one of them from then on.
// - Objects appended during a walk are not visited by the walks already running; the next walk
//   sees them (an object spawned in one pass is first updated by the following pass).
// - Removal leaves a tombstone; the list compacts once no walk is running, so positions never
//   shift under a walk. Walks hold their own reference to the object they are on, so an object
//   removed during its own visit stays alive until the visit ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

template <class T>
class ObjectList {
  struct Slot {
    std::shared_ptr<T> object;
    bool removed = false;
  };

 public:
  // Walks from first to last: for (const auto& obj : list) ... .
  class Iterator {
   public:
    explicit Iterator(ObjectList* list) : owner(list), stop(list->slots.size()) {
      ++owner->walks;
      Settle();
    }
    ~Iterator() { owner->EndWalk(); }
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    const std::shared_ptr<T>& operator*() const { return current; }
    Iterator& operator++() {
      ++index;
      Settle();
      return *this;
    }
    bool operator!=(std::nullptr_t) const { return index < stop; }

   private:
    void Settle() {
      while (index < stop && owner->slots[index].removed) ++index;
      if (index < stop)
        current = owner->slots[index].object;
      else
        current.reset();
    }

    ObjectList* owner;
    size_t index = 0;
    size_t stop;
    std::shared_ptr<T> current;
  };

  // Range-for needs these exact names.
  Iterator begin() { return Iterator(this); }  // NOLINT(readability-identifier-naming)
  std::nullptr_t end() { return nullptr; }     // NOLINT(readability-identifier-naming)

  void Append(std::shared_ptr<T> object) {
    if (!object) return;
    slots.push_back({std::move(object), false});
    ++live;
  }

  // Removes the first live entry holding this object; false when it is not in the list.
  bool Remove(const T* object) {
    for (auto& slot : slots) {
      if (!slot.removed && slot.object.get() == object) {
        Drop(slot);
        Compact();
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (auto& slot : slots)
      if (!slot.removed) Drop(slot);
    Compact();
  }

  int32_t Length() const { return static_cast<int32_t>(live); }
  bool Contains(const T* object) const {
    for (const auto& slot : slots)
      if (!slot.removed && slot.object.get() == object) return true;
    return false;
  }
  // The first and last live objects, Null when the list is empty.
  std::shared_ptr<T> First() const {
    for (const auto& slot : slots)
      if (!slot.removed) return slot.object;
    return nullptr;
  }
  std::shared_ptr<T> Last() const {
    for (auto it = slots.rbegin(); it != slots.rend(); ++it)
      if (!it->removed) return it->object;
    return nullptr;
  }
  // Slots held, tombstones included; for tests of compaction.
  size_t SlotCount() const { return slots.size(); }

 private:
  // The list lets go of the object at once; a running walk keeps its own reference to the object
  // it is on, and a caller removing an object from inside one of its methods must hold one too.
  void Drop(Slot& slot) {
    slot.removed = true;
    --live;
    slot.object.reset();
  }

  void EndWalk() {
    --walks;
    Compact();
  }

  void Compact() {
    if (walks != 0 || live == slots.size()) return;
    std::vector<Slot> kept;
    kept.reserve(live);
    for (auto& slot : slots)
      if (!slot.removed) kept.push_back(std::move(slot));
    slots.swap(kept);
  }

  std::vector<Slot> slots;
  size_t live = 0;
  int32_t walks = 0;
};

template <class T, class U>
void ListAppend(ObjectList<T>& list, std::shared_ptr<U> object) {
  list.Append(std::move(object));
}
template <class T, class U>
bool ListRemoveValue(ObjectList<T>& list, const std::shared_ptr<U>& object) {
  return list.Remove(object.get());
}
template <class T, class U>
bool ListRemoveValue(ObjectList<T>& list, const U* object) {
  return list.Remove(object);
}
template <class T>
int32_t ListLength(const ObjectList<T>& list) {
  return list.Length();
}
template <class T>
void ListClearAll(ObjectList<T>& list) {
  list.Clear();
}

// The object as a U, or Null when it is not one.
template <class U, class T>
std::shared_ptr<U> DowncastOrNull(const std::shared_ptr<T>& object) {
  return std::dynamic_pointer_cast<U>(object);
}

// A pass over the objects of one class within a list, in list order; the others are skipped.
template <class U, class T, class F>
void ListIterate(ObjectList<T>& list, F&& visit) {
  for (const auto& object : list)
    if (auto as = std::dynamic_pointer_cast<U>(object)) visit(as);
}
template <class T, class F>
void ListIterate(ObjectList<T>& list, F&& visit) {
  for (const auto& object : list) visit(object);
}
