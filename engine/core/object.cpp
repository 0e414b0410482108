/*
 * Gives each live object a slot in a growing table and reuses freed slots, last freed first,
 * through a list linked by nextFree that ends at 0.
 */
#include "engine/core/object.h"

namespace engine {

namespace detail {
std::vector<HandleSlot>& HandleTable() {
    static std::vector<HandleSlot> table(1);
    return table;
}
namespace {
uint32_t g_freeHead = 0;
uint64_t g_nextInstanceId = 1;
}  // namespace
}  // namespace detail

Object::Object() {
    auto& t = detail::HandleTable();
    if (detail::g_freeHead != 0) {
        index_ = detail::g_freeHead;
        detail::g_freeHead = t[index_].nextFree;
    } else {
        index_ = static_cast<uint32_t>(t.size());
        t.emplace_back();
    }
    t[index_].ptr = this;
    generation_ = t[index_].generation;
    instanceId_ = detail::g_nextInstanceId++;
}

Object::~Object() {
    auto& t = detail::HandleTable();
    t[index_].ptr = nullptr;
    // A Ref that stored generation 1 no longer matches 2, even when a new object takes this slot.
    ++t[index_].generation;
    t[index_].nextFree = detail::g_freeHead;
    detail::g_freeHead = index_;
}

}  // namespace engine
