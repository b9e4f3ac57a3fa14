// Values to and from nlohmann::json; a value's text is its JSON's, so what the driver and the
// scene files show of a field is written one way.
#include "platform/core/value_json.h"

namespace rt {

Value valueOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean: return j.get<bool>();
        case Json::value_t::number_integer: return j.get<int64_t>();
        case Json::value_t::number_unsigned: return j.get<uint64_t>();
        case Json::value_t::number_float: return j.get<double>();
        case Json::value_t::string: return j.get_ref<const std::string&>();
        case Json::value_t::array: {
            Value::Array a;
            a.reserve(j.size());
            for (const Json& e : j) a.push_back(valueOf(e));
            return Value::array(std::move(a));
        }
        case Json::value_t::object: {
            Value::Object o;  // a JSON object's keys come sorted
            o.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), valueOf(it.value()));
            return Value::object(std::move(o));
        }
        default: return nullptr;  // null, and binary or discarded values, which no reader makes
    }
}

Json jsonOf(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Bool: return v.asBool();
        case Value::Kind::Int: return v.asInt();
        case Value::Kind::Unsigned: return uint64_t(v.asInt());
        case Value::Kind::Float: return v.asDouble();
        case Value::Kind::String: return v.asString();
        case Value::Kind::Array: {
            Json a = Json::array();
            for (const Value& e : v.elements()) a.push_back(jsonOf(e));
            return a;
        }
        case Value::Kind::Object: {
            Json o = Json::object();
            for (const auto& [k, e] : v.members()) o[k] = jsonOf(e);
            return o;
        }
    }
    return nullptr;
}

std::string Value::dump() const { return jsonOf(*this).dump(); }

}  // namespace rt
