// Slot table behind ObjectRef: index + generation, with a free list.
#include "platform/core/handle.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace rt {
namespace {
// Lets weak references detect that their object is gone. Constructing an Object takes a slot and
// destroying it returns the slot, and resolve() yields the pointer only while the generations
// match. The table is one unlocked static, so all use belongs on one thread.
struct Slot { Object* ptr = nullptr; uint32_t gen = 1; };
struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 never used
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Table& table() { static Table t; return t; }
}  // namespace

Handles::Id Handles::acquire(Object* o) {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].ptr = o;
    ++t.live;
    return {index, t.slots[index].gen};
}

void Handles::release(Id id) {
    Table& t = table();
    // An empty or outdated id is ignored, so a second release cannot put the slot on the free list
    // twice.
    if (id.index == 0 || id.index >= t.slots.size() || t.slots[id.index].gen != id.gen) return;
    Slot& s = t.slots[id.index];
    s.ptr = nullptr;
    // After slot 5 is released at generation 1, an old {5, 1} no longer matches its generation 2.
    ++s.gen;
    if (s.gen == 0) s.gen = 1;
    t.freeList.push_back(id.index);
    --t.live;
}

Object* Handles::resolve(Id id) {
    Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.gen == id.gen ? s.ptr : nullptr;
}

size_t Handles::live() { return table().live; }

Object::Object() : id_(Handles::acquire(this)) {}
Object::~Object() { Handles::release(id_); }

void logEmptyHandle(const char* what) {
    Log::error(std::string("use of an empty ") + what);
    std::abort();
}

}  // namespace rt
