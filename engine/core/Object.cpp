// The object table and the clone-time reference remap.
#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace engine {

// Issues, binds and retires slots in the object table, and redirects ids while a tree is cloned.
// Reserve picks a slot and moves its generation on, Bind attaches the object, and Unregister,
// which the Object destructor also calls, empties the slot and moves the generation again. The
// remap is filled, sealed by sorting, then searched.
thread_local const RefRemap* RefRemap::active = nullptr;

ObjectTable::Table& ObjectTable::Instance() {
    static Table table;
    return table;
}

ObjectId ObjectTable::Reserve() {
    Table& t = Instance();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.objects.size());
        t.objects.push_back(nullptr);
        t.generations.push_back(0);
    }
    t.generations[index] += 1;
    // Generation 0 is skipped when the counter wraps. Normally a slot's first issue gets 1,
    // unregistering makes it 2 and the next issue gets 3.
    if (t.generations[index] == 0) t.generations[index] = 1;
    return {index, t.generations[index]};
}

void ObjectTable::Bind(ObjectId id, Object* object) {
    Table& t = Instance();
    assert(id.index != 0 && id.index < t.objects.size() && t.generations[id.index] == id.generation);
    assert(t.objects[id.index] == nullptr && object->id_.index == 0);
    t.objects[id.index] = object;
    object->id_ = id;
    t.live += 1;
}

ObjectId ObjectTable::Register(Object* object) {
    ObjectId id = Reserve();
    Bind(id, object);
    return id;
}

void ObjectTable::ReuseSlotsInOrder() {
    std::vector<uint32_t>& free = Instance().freeSlots;
    // Taken from the back: highest first in the list.
    std::sort(free.begin(), free.end(), std::greater<>());
}

void ObjectTable::Unregister(Object* object) {
    // Index 0 means never bound or already unregistered; going on would put slot 0 on the free
    // list.
    if (object->id_.index == 0) return;
    Table& t = Instance();
    uint32_t index = object->id_.index;
    t.objects[index] = nullptr;
    t.generations[index] += 1; // stale for every outstanding Ref
    t.freeSlots.push_back(index);
    t.live -= 1;
    object->id_ = {};
}

Object::~Object() {
    ObjectTable::Unregister(this);
}

void RefRemap::Seal() {
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
}

ObjectId RefRemap::Map(ObjectId id) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), id.index,
                               [](const auto& e, uint32_t i) { return e.first.index < i; });
    // The search compares indexes only, so the generation is checked here; an id outside the map
    // comes back unchanged.
    if (it != entries.end() && it->first == id) return it->second;
    return id;
}

} // namespace engine
