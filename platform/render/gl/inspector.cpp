// Inspector windows drawn with Dear ImGui.
#include "platform/render/gl/inspector.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/value_json.h"

namespace rt {

namespace {
// Draws four debug windows over the running game and lets the user change live state through them.
// A click in the scene tree sets selected_, which the object window reads later in the same
// draw(), going through drawObject() to drawField() for the component fields. Edits take effect at
// once through the objects' own setters or a field's get and set. Pausing and stepping work only
// through the global time scale: a step restores it in draw(), and afterFrame() puts it back to 0.
// draw() needs an ImGui frame that has begun and not yet ended.
constexpr size_t kLogLines = 300;

// Sets n only on success, and then to 2, 3 or 4, which keeps drawField() inside its four floats.
// [1, 2, 3] gives n = 3; five numbers, or a string among them, give false and the field is edited
// as JSON text.
bool isNumberArray(const Value& j, size_t& n) {
    if (!j.isArray() || j.size() < 2 || j.size() > 4) return false;
    for (const auto& e : j.elements())
        if (!e.isNumber()) return false;
    n = j.size();
    return true;
}
}  // namespace

// Must run after the game has advanced a frame at the restored scale; called between the button
// press and that frame, it would cancel the step. Without a step pending it leaves the time scale
// alone.
void Inspector::afterFrame() {
    if (stepping_) {
        stepping_ = false;
        Time::setTimeScale(0);
    }
}

void Inspector::draw(const RenderStats& st, float frameMs) {
    // A running average that starts from the first frame's own time. With an average of 16 ms, a
    // frame of 36 ms gives 15.2 + 1.8 = 17 ms, so one slow frame barely moves the display.
    frameMsAvg_ = frameMsAvg_ <= 0 ? frameMs : frameMsAvg_ * 0.95f + frameMs * 0.05f;
    ImGuiIO& io = ImGui::GetIO();

    // ---- scene tree -----------------------------------------------------------
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, io.DisplaySize.y * 0.62f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scenes")) {
        for (Scene* s : SceneManager::loadedScenes()) {
            char label[160];
            std::snprintf(label, sizeof label, "%s  (#%d, %zu roots)", s->name.c_str(), s->buildIndex, s->roots().size());
            ImGui::PushID(s);
            if (ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_DefaultOpen)) {
                for (GameObject* o : s->roots()) drawTree(*o);
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
    }
    // ImGui wants End() even when Begin() returned false for a collapsed window, so it stands
    // outside the if.
    ImGui::End();

    // ---- selected object ---------------------------------------------------------
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 430, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, io.DisplaySize.y * 0.62f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Object")) {
        if (GameObject* o = selected_.get()) drawObject(*o);
        else ImGui::TextDisabled("Select an object in Scenes.");
    }
    ImGui::End();

    // ---- time and statistics -----------------------------------------------------
    ImGui::SetNextWindowPos(ImVec2(360, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 190), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Time")) {
        float scale = Time::timeScale();
        if (ImGui::SliderFloat("time scale", &scale, 0.0f, 3.0f, "%.3f")) Time::setTimeScale(scale);
        if (!paused_) {
            if (ImGui::Button("Pause")) {
                paused_ = true;
                // Pausing while the scale is already 0 saves 1, or Resume and Step would leave the
                // game standing still. A slow motion of 0.5 comes back as 0.5.
                savedScale_ = Time::timeScale() > 0 ? Time::timeScale() : 1.0f;
                Time::setTimeScale(0);
            }
        } else {
            if (ImGui::Button("Resume")) {
                paused_ = false;
                Time::setTimeScale(savedScale_);
            }
            ImGui::SameLine();
            if (ImGui::Button("Step one frame")) {
                // paused_ stays true, so the Resume and Step buttons remain while the single frame
                // runs.
                stepping_ = true;
                Time::setTimeScale(savedScale_);
            }
        }
        ImGui::Text("frame %llu   %.2f ms (%.0f fps)", (unsigned long long)Time::frameCount(), frameMsAvg_,
                    frameMsAvg_ > 0 ? 1000.0f / frameMsAvg_ : 0.0f);
        ImGui::Text("game time %.2f s", Time::time());
        ImGui::Text("objects %zu  invokes %zu  sequences %zu", Engine::objectCount(), Engine::pendingInvokes(), Engine::liveSequences());
        ImGui::Text("drawn %d  culled %d  calls %d", st.visible, st.culled, st.drawCalls);
        ImGui::Text("triangles %d  point lights %d  ui %d", st.triangles, st.pointLights, st.uiCommands);
    }
    ImGui::End();

    // ---- log ---------------------------------------------------------------------
    for (auto& l : Log::since(logSeq_)) {
        // Moves past this entry so that the next draw() does not fetch it again. Entries are
        // collected even while the log window is collapsed.
        logSeq_ = l.seq + 1;
        log_.push_back(std::move(l));
        if (log_.size() > kLogLines) log_.pop_front();
    }
    ImGui::SetNextWindowPos(ImVec2(10, io.DisplaySize.y * 0.66f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - 20, io.DisplaySize.y * 0.32f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log")) {
        // Taken before the lines are added: the view follows new entries only if it was already
        // within 4 pixels of the end, and someone reading further up is not pulled down.
        bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4;
        for (const auto& l : log_) {
            ImVec4 col = l.level == LogLevel::Error ? ImVec4(1, 0.45f, 0.4f, 1)
                         : l.level == LogLevel::Warning ? ImVec4(1, 0.85f, 0.4f, 1)
                                                        : ImVec4(0.85f, 0.87f, 0.9f, 1);
            ImGui::TextColored(col, "%s", l.text.c_str());
        }
        if (atBottom) ImGui::SetScrollHereY(1.0f);
    }
    ImGui::End();
}

void Inspector::drawTree(GameObject& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf has no arrow but still counts as open, so the TreePop() below is reached for it too.
    if (o.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    bool open = ImGui::TreeNodeEx(&o, flags, "%s", o.name.empty() ? "(unnamed)" : o.name.c_str());
    // Popped before the children are drawn, so they choose their own colour. The active state must
    // not change since the push, or ImGui's style stack loses its balance.
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // Refers to the last item submitted, so it has to come before the children. A click on the
    // arrow only opens or closes the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
    if (open) {
        for (GameObject* c : o.transform().children()) drawTree(*c);
        ImGui::TreePop();
    }
}

void Inspector::drawObject(GameObject& o) {
    ImGui::Text("%s", o.path().c_str());
    bool active = o.activeSelf();
    // This is the object's own switch, while the tree greys by the whole hierarchy: an object
    // under an inactive parent can be ticked here and grey there.
    if (ImGui::Checkbox("active", &active)) o.SetActive(active);
    ImGui::SameLine();
    ImGui::Text("tag %s  layer %d", o.tag.c_str(), o.layer);
    Transform& t = o.transform();
    Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.setLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.setLocalEulerAngles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.setLocalScale(s);
    if (!lastError_.empty()) ImGui::TextColored(ImVec4(1, 0.45f, 0.4f, 1), "%s", lastError_.c_str());
    int id = 0;
    for (auto& cp : o.components()) {
        Component& c = *cp;
        // Keeps the widgets of two components apart, since the "##on" label is the same for all of
        // them and field names can repeat.
        ImGui::PushID(&c);
        bool on = c.enabled();
        if (ImGui::Checkbox("##on", &on)) c.setEnabled(on);
        ImGui::SameLine();
        if (ImGui::CollapsingHeader(c.typeName(), ImGuiTreeNodeFlags_DefaultOpen) && c.type())
            for (const FieldInfo& f : c.type()->fields) drawField(c, f, id++);
        ImGui::PopID();
    }
}

void Inspector::drawField(Component& c, const FieldInfo& f, int id) {
    if (!f.get || !f.set) return;
    Value v = f.get(c);
    ImGui::PushID(id);
    std::string err;
    size_t n = 0;
    if (v.isBool()) {
        bool b = v.asBool();
        if (ImGui::Checkbox(f.name.c_str(), &b)) err = f.set(c, Value(b), nullptr);
    } else if (v.isInt()) {
        int i = int(v.asInt());
        if (ImGui::DragInt(f.name.c_str(), &i)) err = f.set(c, Value(i), nullptr);
    } else if (v.isNumber()) {
        float x = v.asFloat();
        if (ImGui::DragFloat(f.name.c_str(), &x, 0.01f)) err = f.set(c, Value(x), nullptr);
    } else if (v.isString()) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%s", v.asString().c_str());
        // The buffer is filled from the field again on each draw; ImGui holds the text being typed
        // itself, and the field is set only on Enter.
        if (ImGui::InputText(f.name.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) err = f.set(c, Value(buf), nullptr);
    } else if (isNumberArray(v, n)) {
        float x[4] = {};
        for (size_t i = 0; i < n; ++i) x[i] = v[i].asFloat();
        bool changed = n == 2 ? ImGui::DragFloat2(f.name.c_str(), x, 0.01f)
                       : n == 3 ? ImGui::DragFloat3(f.name.c_str(), x, 0.01f)
                                : ImGui::DragFloat4(f.name.c_str(), x, 0.01f);
        if (changed) {
            Value a = Value::array();
            for (size_t i = 0; i < n; ++i) a.push(x[i]);
            err = f.set(c, a, nullptr);
        }
    } else {
        // Anything else as JSON text; Enter applies it (references resolve only in scene loads).
        std::string text = v.dump();
        char buf[1024];
        std::snprintf(buf, sizeof buf, "%s", text.c_str());
        if (ImGui::InputText(f.name.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) {
            auto j = parseJson(buf, err);
            // A failed parse has left its reason in err, which is read here before being
            // overwritten; otherwise err becomes what the setter returns, empty when it has no
            // complaint.
            err = j ? f.set(c, valueOf(*j), nullptr) : "not valid JSON: " + err;
        }
    }
    if (!err.empty()) lastError_ = f.name + ": " + err;
    ImGui::PopID();
}

}  // namespace rt
