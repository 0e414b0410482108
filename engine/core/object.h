#pragma once
// Base of everything the scene owns, and the weak references that point at it.
//
// Each Object takes a slot in one global handle table; the slot's generation changes when the
// object dies, so a Ref<T> to a dead object reads as empty instead of dangling. Refs are cheap to
// copy and to test; a Ref is the only way to keep a pointer to a destroyable object across frames.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct HandleSlot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
// Index 0 is never used, so a default Ref is empty.
std::vector<HandleSlot>& HandleTable();
inline bool HandleAlive(uint32_t index, uint32_t generation) {
    const auto& t = HandleTable();
    return index != 0 && index < t.size() && t[index].generation == generation &&
           t[index].ptr != nullptr;
}
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }
    // Stable id for ordering and logs; never reused within a run.
    uint64_t instanceId() const { return instanceId_; }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    uint64_t instanceId_ = 0;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.get());
    }

    // Null once the object has been destroyed.
    T* get() const { return ptr_ && detail::HandleAlive(index_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        index_ = generation_ = 0;
        if (!p) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = static_cast<const Object*>(p);
        } else {
            o = dynamic_cast<const Object*>(p);
        }
        if (!o) {
            ptr_ = nullptr;
            return;
        }
        index_ = o->handleIndex();
        generation_ = o->handleGeneration();
    }

  private:
    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
