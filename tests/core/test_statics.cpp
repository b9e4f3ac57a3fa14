// The registry's class-wide values go back to what they held when registered, for plain values,
// optional ones and references alike; the tests' guard does it after every test.
#include <gtest/gtest.h>

#include <optional>

#include "fixtures.h"

namespace rt::test {
namespace {

struct Held {
    static inline int count = 3;
    static inline std::optional<std::string> id;
    static inline ObjectRef<GameObject> target;
};

TEST(Statics, RestoringPutsEveryValueBackToItsFirstRegisteredOne) {
    EngineTest engine;
    Registry::addStatic<&Held::count>("Held.count");
    Registry::addStatic<&Held::id>("Held.id");
    Registry::addStatic<&Held::target>("Held.target");
    Held::count = 9;
    Held::id = "key";
    Held::target = GameObject::Create("Target");
    EXPECT_EQ(Registry::findStatic("Held.id")->get(), "key");
    EXPECT_EQ(Registry::findStatic("Held.target")->get(), "Target");
    Registry::addStatic<&Held::count>("Held.count");  // registered again: the first value stays the start-up one

    EXPECT_EQ(Registry::restoreStatics(), std::vector<std::string>{});
    EXPECT_EQ(Held::count, 3);
    EXPECT_EQ(Held::id, std::nullopt);
    EXPECT_EQ(Held::target.get(), nullptr);

    EXPECT_EQ(Registry::findStatic("Held.id")->set("again", nullptr), "");
    EXPECT_EQ(Held::id, std::string("again"));
    EXPECT_NE(Registry::findStatic("Held.id")->set(4, nullptr), "") << "a number is not an id";
    EXPECT_EQ(Held::id, std::string("again")) << "a refused value leaves the old one";
}

}  // namespace
}  // namespace rt::test
