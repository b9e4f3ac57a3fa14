/*
 * Gives each core test a freshly reset engine and an empty journal, one list shared by the whole
 * process that tests read back by prefix.
 */
#include "fixtures.h"

namespace rt::test {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

Recorder* makeRecorder(const std::string& id, bool active, GameObject* parent) {
    GameObject* o = GameObject::Create(id);
    if (parent) o->transform().setParent(parent);
    // Switched off before the Recorder is added, so the component starts out on an inactive
    // object.
    if (!active) o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->id = id;
    return r;
}

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry::add<Recorder>("Recorder");
    Registry::add<Quiet>("Quiet");
}

std::vector<std::string> entries(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : journal())
        if (e.rfind(prefix, 0) == 0 && (e.find(".FixedUpdate") == std::string::npos || prefix.find("Fixed") != std::string::npos))
            out.push_back(e);
    return out;
}

EngineTest::EngineTest() {
    registerTestTypes();
    Engine::reset();
    Engine::setContentDir(std::string(RT_SOURCE_DIR) + "/tests/core");
    Log::setStderr(false);
    Log::clear();
    journal().clear();
}

EngineTest::~EngineTest() {
    Engine::reset();
    Log::setStderr(true);
}

}  // namespace rt::test
