// Generation-checked handles: a reference to a destroyed object reads as empty,
// never as a dangling pointer. Every GameObject and Component owns one slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rt {

class Object;

// Slot table shared by all objects. Index 0 is never used, so a zero handle is empty.
class Handles {
public:
    struct Id { uint32_t index = 0; uint32_t gen = 0; };
    static Id acquire(Object* o);
    static void release(Id id);  // bumps the generation: every handle to it goes empty
    static Object* resolve(Id id);
    static size_t live();
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Handles::Id handleId() const { return id_; }
    // True once Destroy() has been asked for it; the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    friend class GameObject;
    // Every reference to it reads empty from now on, while its memory stays until it is freed.
    void releaseHandle() {
        Handles::release(id_);
        id_ = {};
    }
    Handles::Id id_;
    bool destroyRequested_ = false;
};

void logEmptyHandle(const char* what);

// A weak reference to a GameObject or a Component. get() is null once the target is destroyed.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* p) { reset(p); }
    ObjectRef& operator=(T* p) { reset(p); return *this; }
    void reset(T* p = nullptr) { id_ = p ? static_cast<const Object*>(p)->handleId() : Handles::Id{}; }
    T* get() const { return id_.index ? static_cast<T*>(Handles::resolve(id_)) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // For a handle the caller has just checked; an empty one logs and aborts (a programming error).
    T* operator->() const {
        T* p = get();
        if (!p) logEmptyHandle(typeid_name());
        return p;
    }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    static const char* typeid_name() { return "object reference"; }
    Handles::Id id_;
};

}  // namespace rt
