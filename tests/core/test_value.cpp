// Field values: JSON text read into a Value and written back is the same text (number kinds,
// key order, nesting), and the readers codecs rely on answer as documented.
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/describe.h"
#include "platform/core/value_json.h"

namespace rt {
namespace {

TEST(ValueTest, JsonTextRoundTripsUnchanged) {
    const char* cases[] = {
        "null", "true", "false", "0", "-7", "18446744073709551615", "-9223372036854775808",
        "1.0", "0.10000000149011612", "1e+300", "-0.0", "\"\"", "\"caf\\u00e9 \\\"q\\\"\"",
        "[]", "{}", "[1,2.5,\"x\",null,[true]]",
        "{\"a\":{\"b\":[{\"ref\":3}]},\"b\":1,\"z\":\"last\"}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Json parsed = Json::parse(text);
        Value v = valueOf(parsed);
        EXPECT_EQ(v.dump(), parsed.dump());
        EXPECT_EQ(jsonOf(v), parsed);
    }
}

TEST(ValueTest, KindsAndReadersFollowTheStoredNumber) {
    Value big = valueOf(Json::parse("18446744073709551615"));
    EXPECT_EQ(big.kind(), Value::Kind::Unsigned);
    EXPECT_TRUE(big.isInt());
    EXPECT_FLOAT_EQ(big.asFloat(), 1.8446744e19f);  // not the wrapped signed value
    Value f = 2.75;
    EXPECT_TRUE(f.isNumber() && !f.isInt());
    EXPECT_EQ(f.asInt(), 2);
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_EQ(Value(3), valueOf(Json::parse("3")));  // signed and unsigned 3 are one number
    EXPECT_FALSE(Value(-1) == Value(uint64_t(-1)));
    EXPECT_EQ(Value("x").asInt(), 0);
    EXPECT_EQ(Value(4).asString(), "");
}

TEST(ValueTest, ListsAndMapsReadMissingAsNullAndWriteInKeyOrder) {
    Value m = Value::object({{"b", 1}, {"a", 2}, {"b", 3}});  // a later key replaces an earlier one
    EXPECT_EQ(m.dump(), "{\"a\":2,\"b\":3}");
    const Value& cm = m;
    EXPECT_TRUE(cm["missing"].isNull());
    EXPECT_FALSE(m.contains("missing")) << "reading a key adds nothing";
    m["c"]["d"] = "deep";
    EXPECT_EQ(m.dump(), "{\"a\":2,\"b\":3,\"c\":{\"d\":\"deep\"}}");

    Value l = Value::array({1, "two"});
    EXPECT_TRUE(std::as_const(l)[5].isNull());
    EXPECT_EQ(l.size(), 2u);
    l[3] = true;  // grows with nulls, as a JSON list written by index does
    EXPECT_EQ(l.dump(), "[1,\"two\",null,true]");
    EXPECT_EQ(Value().size(), 0u);
    EXPECT_EQ(Value(5).size(), 1u);
}

TEST(ValueTest, CodecErrorsShowTheValueAsJson) {
    float x = 0;
    EXPECT_EQ(Codec<float>::fromValue(Value::object({{"k", "v"}}), x, nullptr), "expected a number within float range, got {\"k\":\"v\"}");
    int i = 0;
    EXPECT_EQ(Codec<int>::fromValue(2.0, i, nullptr), "");
    EXPECT_EQ(i, 2);
    EXPECT_NE(Codec<int>::fromValue(2.5, i, nullptr), "");
}

}  // namespace
}  // namespace rt
