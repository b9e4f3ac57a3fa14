// The value tree's readers, writers and comparison; its JSON text is in value_json.cpp.
#include "platform/core/value.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace rt {

namespace {
// Const lookups that miss return this one shared null by reference, so chained reads such as
// v["a"][3] need no checks on the way and the reference never dangles.
const Value& nullValue() {
    static const Value v;
    return v;
}
const std::string& emptyString() {
    static const std::string s;
    return s;
}
// Compares a stored key with a string_view directly, so a lookup builds no temporary string.
bool keyLess(const Value::Member& m, std::string_view key) { return m.first < key; }
}  // namespace

// The sort must be stable, because the merge below relies on equal keys keeping their given order:
// b=1, a=2, b=3 sorts to a=2, b=1, b=3 and ends as a=2, b=3.
Value Value::object(Object members) {
    // Equal neighbours count as sorted here, so input that skips the sort still goes through the
    // merge.
    if (!std::is_sorted(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.first < b.first; })) {
        std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.first < b.first; });
    }
    // Of equal keys (now adjacent, in given order) the last one stays.
    Object out;
    out.reserve(members.size());
    for (auto& m : members) {
        if (!out.empty() && out.back().first == m.first) out.back().second = std::move(m.second);
        else out.push_back(std::move(m));
    }
    return Value(std::move(out));
}

int64_t Value::asInt() const {
    switch (kind()) {
        case Kind::Int: return std::get<int64_t>(v_);
        // Values above the int64_t maximum come out negative; jsonOf casts the result back to
        // uint64_t, which restores the original number.
        case Kind::Unsigned: return int64_t(std::get<uint64_t>(v_));
        case Kind::Float: return int64_t(std::get<double>(v_));
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (kind()) {
        case Kind::Int: return double(std::get<int64_t>(v_));
        case Kind::Unsigned: return double(std::get<uint64_t>(v_));
        case Kind::Float: return std::get<double>(v_);
        default: return 0;
    }
}

float Value::asFloat() const {
    // Straight from the stored kind: an integer through double first could round twice.
    switch (kind()) {
        case Kind::Int: return float(std::get<int64_t>(v_));
        case Kind::Unsigned: return float(std::get<uint64_t>(v_));
        case Kind::Float: return float(std::get<double>(v_));
        default: return 0;
    }
}

std::optional<int64_t> Value::whole(int64_t lo, int64_t hi) const {
    switch (kind()) {
        case Kind::Unsigned: {
            uint64_t u = std::get<uint64_t>(v_);
            // A negative hi is refused first, since casting it to uint64_t would make a huge limit
            // that lets everything through. A negative lo needs no test, as u is never below it.
            if (hi < 0 || u > uint64_t(hi) || (lo > 0 && u < uint64_t(lo))) return std::nullopt;
            return int64_t(u);
        }
        case Kind::Int: {
            int64_t v = std::get<int64_t>(v_);
            if (v < lo || v > hi) return std::nullopt;
            return v;
        }
        case Kind::Float: {
            // With hi at the int64_t maximum, double(hi) rounds up to 2^63, so only the last test
            // below refuses 2^63 itself. 3.0 gives 3, while 3.5, NaN and infinities give none.
            double d = std::get<double>(v_);
            // Compared as doubles before any cast: 2^63 and beyond never reach int64_t.
            if (!std::isfinite(d) || d != std::floor(d) || d < double(lo) || d > double(hi) || d >= 9223372036854775808.0)
                return std::nullopt;
            return int64_t(d);
        }
        default: return std::nullopt;
    }
}

std::optional<float> Value::finiteFloat() const {
    if (!isNumber()) return std::nullopt;
    double d = asDouble();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return std::nullopt;
    return float(d);
}

const std::string& Value::asString() const { return isString() ? std::get<std::string>(v_) : emptyString(); }

size_t Value::size() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Array: return std::get<Array>(v_).size();
        case Kind::Object: return std::get<Object>(v_).size();
        default: return 1;
    }
}

const Value::Array& Value::elements() const {
    static const Array none;
    return isArray() ? std::get<Array>(v_) : none;
}

const Value::Object& Value::members() const {
    static const Object none;
    return isObject() ? std::get<Object>(v_) : none;
}

const Value& Value::operator[](size_t i) const {
    const Array& a = elements();
    return i < a.size() ? a[i] : nullValue();
}

Value& Value::operator[](size_t i) {
    if (isNull()) v_ = Array();
    Array& a = std::get<Array>(v_);  // another kind: a caller's fault, as with std::get
    // Writing index 2 of an empty list leaves three elements, the first two null. Growth may move
    // the storage, so references to elements taken earlier must not be kept.
    if (i >= a.size()) a.resize(i + 1);
    return a[i];
}

void Value::push(Value v) {
    if (isNull()) v_ = Array();
    std::get<Array>(v_).push_back(std::move(v));
}

// The binary search depends on the key order that object() and the writing member() keep. A value
// that is not a map searches an empty one and gives nullptr.
const Value* Value::find(std::string_view key) const {
    const Object& o = members();
    auto it = std::lower_bound(o.begin(), o.end(), key, keyLess);
    return it != o.end() && it->first == key ? &it->second : nullptr;
}

const Value& Value::member(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

Value& Value::member(std::string_view key) {
    if (isNull()) v_ = Object();
    Object& o = std::get<Object>(v_);
    auto it = std::lower_bound(o.begin(), o.end(), key, keyLess);
    // Inserting at the lower bound keeps the keys sorted and unique; it also shifts later entries,
    // so older references into this map may no longer hold.
    if (it == o.end() || it->first != key) it = o.insert(it, Member(std::string(key), Value()));
    return it->second;
}

bool operator==(const Value& a, const Value& b) {
    using K = Value::Kind;
    if (a.isNumber() && b.isNumber()) {
        if (a.isFloat() || b.isFloat()) return a.asDouble() == b.asDouble();
        // Both integers: equal when the same number, whatever their signedness.
        if (a.kind() == b.kind()) return a.v_ == b.v_;
        int64_t s = a.kind() == K::Int ? std::get<int64_t>(a.v_) : std::get<int64_t>(b.v_);
        uint64_t u = a.kind() == K::Unsigned ? std::get<uint64_t>(a.v_) : std::get<uint64_t>(b.v_);
        // The sign test comes first, otherwise -1 would cast to 2^64 - 1 and equal that unsigned
        // value.
        return s >= 0 && uint64_t(s) == u;
    }
    // Differing kinds are unequal here. Lists and maps compare their elements through this same
    // operator, so nested numbers also match by value, and sorted keys make insertion order
    // irrelevant.
    return a.v_ == b.v_;
}

}  // namespace rt
