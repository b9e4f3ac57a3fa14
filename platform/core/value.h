// A tree of plain values (null, true/false, integers, numbers, text, lists, keyed maps): what a
// component's fields, handlers' arguments and references read and write, in the shapes a scene
// file holds. JSON text goes in and out through value_json.h; nothing here needs a JSON library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

class Value {
public:
    // Integers are kept apart from numbers with a fraction, and unsigned ones (as a parser reads
    // non-negative literals) apart from signed, so a value read and written back is the same text.
    enum class Kind : uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };
    using Array = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member>;  // sorted by key, each key once

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
    Value(I i) {
        if constexpr (std::is_signed_v<I>) v_ = int64_t(i);
        else v_ = uint64_t(i);
    }
    template <class F>
        requires std::is_floating_point_v<F>
    Value(F f) : v_(double(f)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}

    static Value array(std::initializer_list<Value> items = {}) { return Value(Array(items)); }
    static Value array(Array items) { return Value(std::move(items)); }
    // Later keys replace earlier ones of the same name.
    static Value object(std::initializer_list<Member> members = {}) { return object(Object(members)); }
    static Value object(Object members);

    Kind kind() const { return Kind(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int || kind() == Kind::Unsigned; }
    bool isFloat() const { return kind() == Kind::Float; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // Readers of the kind checked first; another kind gives false, 0 or "". Numbers convert
    // between integer and fraction as a C++ cast does (a fraction is cut toward zero).
    bool asBool() const { return isBool() && std::get<bool>(v_); }
    int64_t asInt() const;
    double asDouble() const;
    float asFloat() const;
    const std::string& asString() const;
    // Range-checked reads for fields from outside: a whole number in [lo, hi] (integers, and
    // numbers with no fraction), or a finite number within float range; none otherwise, and
    // never a cast that overflows.
    std::optional<int64_t> whole(int64_t lo, int64_t hi) const;
    std::optional<float> finiteFloat() const;

    // Lists and maps: their length; null 0; anything else 1.
    size_t size() const;
    const Array& elements() const;
    const Object& members() const;
    // An element of a list; past the end or not a list: null (read), or the list grown with
    // nulls to reach it (write; null becomes an empty list first).
    const Value& operator[](size_t i) const;
    Value& operator[](size_t i);
    // Appends to a list (null becomes an empty list first).
    void push(Value v);

    // A key of a map; missing or not a map: null (read) or a new null entry (write; null becomes
    // an empty map first).
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Value* find(std::string_view key) const;
    template <class K>
        requires std::is_convertible_v<const K&, std::string_view>
    const Value& operator[](const K& key) const { return member(key); }
    template <class K>
        requires std::is_convertible_v<const K&, std::string_view>
    Value& operator[](const K& key) { return member(key); }

    // Compact JSON text, as a scene file or the driver writes it.
    std::string dump() const;

private:
    const Value& member(std::string_view key) const;
    Value& member(std::string_view key);

public:
    // Numbers compare by value whatever their kind (1 == 1.0); maps by keys and values.
    friend bool operator==(const Value& a, const Value& b);

private:
    explicit Value(Array a) : v_(std::move(a)) {}
    explicit Value(Object o) : v_(std::move(o)) {}
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Array, Object> v_;
};

}  // namespace rt
