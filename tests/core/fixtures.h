// Test components that record what the engine called on them, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rt::test {

// One shared journal of "<name>.<step>" entries across every recorder.
std::vector<std::string>& journal();
void registerTestTypes();

class Recorder : public Component {
public:
    std::string id;  // journal label; the object name when empty
    int count = 0;
    float speed = 1.5f;
    std::vector<int> list;
    ObjectRef<GameObject> other;
    ObjectRef<Recorder> peer;
    Vec3 point;
    Color tint;
    Event onPoke;

    std::string label() const { return id.empty() ? gameObject().name : id; }
    void Awake() override { journal().push_back(label() + ".Awake"); }
    void OnEnable() override { journal().push_back(label() + ".OnEnable"); }
    void Start() override { journal().push_back(label() + ".Start"); }
    void FixedUpdate() override { journal().push_back(label() + ".FixedUpdate"); }
    void Update() override { journal().push_back(label() + ".Update"); }
    void LateUpdate() override { journal().push_back(label() + ".LateUpdate"); }
    void OnDisable() override { journal().push_back(label() + ".OnDisable"); }
    void OnDestroy() override { journal().push_back(label() + ".OnDestroy"); }

    void Ping() { journal().push_back(label() + ".Ping"); }
    void Pong() { journal().push_back(label() + ".Pong"); }
    void Add(int n) { count += n; }
    void AddOne() { count += 1; }
    void AddName(std::string n) { count += int(n.size()); }
    void Poke() { onPoke.invoke(); }
    void ScheduleZero() { journal().push_back(label() + ".ScheduleZero"); Invoke("Ping", 0); }

    static void describe(Describe<Recorder>& d) {
        d.field<&Recorder::id>("id");
        d.field<&Recorder::count>("count");
        d.field<&Recorder::speed>("speed");
        d.field<&Recorder::list>("list");
        d.field<&Recorder::other>("other");
        d.field<&Recorder::peer>("peer");
        d.field<&Recorder::point>("point");
        d.field<&Recorder::tint>("tint");
        d.field<&Recorder::onPoke>("onPoke");
        d.handler<&Recorder::Ping>("Ping");
        d.handler<&Recorder::Pong>("Pong");
        d.handler<&Recorder::Add>("Add");
        d.handler<&Recorder::AddOne>("Add");   // overloads of one name, told apart by argument
        d.handler<&Recorder::AddName>("Add");
        d.handler<&Recorder::Poke>("Poke");
        d.handler<&Recorder::ScheduleZero>("ScheduleZero");
    }
};

// A component with no per-frame steps: it must not join the update lists.
class Quiet : public Component {
public:
    int value = 0;
    static void describe(Describe<Quiet>& d) { d.field<&Quiet::value>("value"); }
};

// Entries of the journal that start with prefix, in order; physics steps only when the prefix names them.
std::vector<std::string> entries(const std::string& prefix);

// A new object with a recorder labelled id, switched off when !active, under parent if given.
Recorder* makeRecorder(const std::string& id, bool active = true, GameObject* parent = nullptr);

struct EngineTest {
    EngineTest();
    ~EngineTest();
};

}  // namespace rt::test
