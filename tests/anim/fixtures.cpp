/*
 * Gives each animation test a freshly reset engine and quick ways to put an animator in it. The
 * humanoid clips are registered once per run, before the first test, while the types, content
 * folder and log are set up again for each test. The destructor resets the engine and turns stderr
 * logging back on, so neither setting leaks into other suites. Problems in a controller are
 * reported as test failures, not thrown.
 */
#include "fixtures.h"

#include <nlohmann/json.hpp>

#include "gameplay/clips/clips.h"
#include "platform/anim/register.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rt::test {

namespace {
// The game's clips, which the shipped controllers and the clip tests name, from the first test on.
struct GameClips : ::testing::Environment {
    void SetUp() override { clips::registerHumanoidClips(); }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const kGameClips = ::testing::AddGlobalTestEnvironment(new GameClips);
}  // namespace

AnimTest::AnimTest() {
    registerAnimTypes();
    Engine::reset();
    Engine::setContentDir(std::string(RT_SOURCE_DIR) + "/content");
    Log::setStderr(false);
    Log::clear();
}

AnimTest::~AnimTest() {
    Engine::reset();
    Log::setStderr(true);
}

Animator* AnimTest::animator(const char* name, std::shared_ptr<AnimatorController> c) {
    GameObject* o = GameObject::Create(name);
    auto* a = o->AddComponent<Animator>();
    // A null controller is allowed and gets an empty name, because its own name cannot be read.
    a->controller = {c ? c->name : "", c};
    return a;
}

Animator* AnimTest::animator(const char* name, const char* shipped) {
    GameObject* o = GameObject::Create(name);
    auto* a = o->AddComponent<Animator>();
    a->controller = Assets::ref<AnimatorController>(shipped);
    EXPECT_TRUE(a->controller) << "controller " << shipped;
    return a;
}

std::shared_ptr<AnimatorController> controllerFrom(const std::string& json) {
    std::string err;
    auto c = AnimatorController::fromJson(nlohmann::json::parse(json), "test", err);
    EXPECT_TRUE(c) << err;
    if (c) c->name = "test";
    return c;
}

}  // namespace rt::test
