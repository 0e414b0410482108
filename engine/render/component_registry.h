#pragma once
// The enabled components of one kind, kept in creation order, so the renderer walks exactly what
// it draws without searching the scene. Components add themselves in OnEnable and remove
// themselves in OnDisable (and, as a safety net, in their destructor).

#include <algorithm>
#include <vector>

#include "engine/core/change_count.h"

namespace engine {

template <class T>
class ComponentRegistry {
  public:
    void Add(T* c) {
        auto it = std::lower_bound(items_.begin(), items_.end(), c, Before);
        if (it != items_.end() && *it == c) return;
        items_.insert(it, c);
        ChangeCount::Bump();
    }
    void Remove(T* c) {
        auto it = std::find(items_.begin(), items_.end(), c);
        if (it == items_.end()) return;
        items_.erase(it);
        ChangeCount::Bump();
    }
    const std::vector<T*>& items() const { return items_; }

  private:
    static bool Before(const T* a, const T* b) { return a->instanceId() < b->instanceId(); }
    std::vector<T*> items_;
};

}  // namespace engine
