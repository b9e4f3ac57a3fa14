// Pickups, checkpoints and hazards in a mission scene, the laser-beam kit behind the mine,
// and the decoration scripts (sprite sheet, blinking light, environment placer).
#include <cmath>

#include "fixtures.h"
#include "gameplay/GameManager.h"
#include "missions/AnimatedMaterial.h"
#include "missions/Change_Color.h"
#include "missions/FireLaser_Mine.h"
#include "missions/Flickering_0020light_0020Blink.h"
#include "missions/Key_Partical.h"
#include "missions/ObjectiveHandler.h"
#include "missions/PositionChecker.h"
#include "missions/Spawner.h"
#include "missions/Start1.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kits/LaserBeam.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace rt::test {
namespace {

// Takes the beam's damage as an int handler, as a game's damage receiver would.
class DamageTaker final : public Component {
public:
    // taken adds up the damage and hits counts the calls, so a wrong amount can be told from a
    // wrong number of shots.
    int taken = 0, hits = 0;
    void ApplyDamage(int amount) { taken += amount; ++hits; }
    // Makes the method reachable by the name "ApplyDamage", which is how the beam's damage arrives
    // without the beam knowing this class.
    static void describe(Describe<DamageTaker>& d) { d.handler<&DamageTaker::ApplyDamage>("ApplyDamage"); }
};

struct World : MissionTest {
    // Registers the receiver before the scene is loaded, so its name is known by then. The hammer
    // test calls this again by hand to get a new scene within one test.
    void SetUp() override {
        Registry::add<DamageTaker>("DamageTaker");
        ASSERT_NE(loadFixture("world.json"), nullptr);
        frames(1);
    }
    ObjectiveHandler& tracker() { return component<ObjectiveHandler>("Mission"); }
    // The hero's body goes there; three physics steps report what it touched.
    void heroTo(Vec3 p) {
        at("Hero").transform().setPosition(p);
        Engine::runFrames(3, 0.02f);
    }
    // Counts root objects by exact name across the loaded scenes and leaves out those already
    // marked for destruction, which can still be listed until the engine removes them.
    static int count(const char* name) {
        int n = 0;
        for (Scene* s : SceneManager::loadedScenes())
            for (GameObject* r : s->roots()) n += r->name == name && !r->destroyRequested();
        return n;
    }
};

TEST_F(World, CheckpointCountsOnceForAnyPartOfTheHero) {
    tracker().InitObjeiveMech();
    // The two swap places: the hero has to be well away before the guard steps onto the
    // checkpoint, or his touch could be mistaken for the guard's.
    heroTo({-100, 0, 0.5f});  // the guard's place: an enemy reaching it counts for nothing
    at("Guard").transform().setPosition({0, 0, 0});
    Engine::runFrames(3, 0.02f);
    EXPECT_EQ(tracker().Progress, 0);
    EXPECT_TRUE(on("Check"));

    heroTo({0.5f, 0, 0});  // the body is an untagged part of the tagged hero
    EXPECT_EQ(tracker().Progress, 1);
    EXPECT_FALSE(on("Check"));

    at("Check").SetActive(true);  // even switched on again, a touch in the same place is over
    // The hero leaves before a physics step has run with the checkpoint back on, and it is off
    // again when he returns, so neither move may add to Progress.
    heroTo({100, 0, 0});
    at("Check").SetActive(false);
    heroTo({0.5f, 0, 0});
    EXPECT_EQ(tracker().Progress, 1);
}

TEST_F(World, PromptZoneShowsItsTextOnEveryNewSolidContact) {
    for (int contact = 0; contact < 2; ++contact) {
        SCOPED_TRACE(contact);
        // Blanked in both passes; otherwise the text left by the first contact would satisfy the
        // check for the second.
        at("PromptText").GetComponent<Text>()->text = "";
        heroTo({0, 0, 10 - 1.2f});  // the body's face against the sign's
        EXPECT_EQ(text("PromptText"), "Read me");
        run(0.2f);
        EXPECT_TRUE(on("PromptPanel"));
        heroTo({100, 0, 0});
        run(5);
        EXPECT_FALSE(on("PromptPanel"));
    }
    EXPECT_TRUE(on("Sign")) << "the zone stays";
}

TEST_F(World, HammerLastsThirtySecondsOfGameTime) {
    // At scale 0.5 the 30 s of game time take 60 s of frames, so a timer that ran on unscaled time
    // would fail the second pass.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        fresh();
        SetUp();
        Time::setTimeScale(scale);
        heroTo({0, 0, 20});
        EXPECT_TRUE(on("Hammer"));
        EXPECT_FALSE(at("Pickup").GetComponent<CapsuleCollider>()->enabled());
        EXPECT_FALSE(at("Pickup").GetComponent<MeshRenderer>()->enabled());
        EXPECT_FALSE(on("Pickup/Glow")) << "the first child goes";
        EXPECT_TRUE(on("Pickup/Base"));
        // The hero stays in contact for several physics steps, yet the pickup must react to the
        // first alone.
        EXPECT_EQ(Log::count("This is trigger"), 1u);
        EXPECT_EQ(Log::count("call"), 1u);
        // Counts the frames until the hammer goes. The limit of 10000 is about 156 s, well above
        // the 60 s of the slower pass, and ends the loop if it stays.
        int n = 0;
        while (on("Hammer") && n < 10000) frames(1), ++n;
        // Real seconds from the pickup (inside the 3 steps of heroTo) to the hammer going.
        EXPECT_NEAR(n * kDt, 30 / scale, 0.08f);
        heroTo({100, 0, 0});
        heroTo({0, 0, 20});
        EXPECT_FALSE(on("Hammer")) << "used once";
        Time::setTimeScale(1);
    }
}

TEST_F(World, PickupSpinsTenDegreesEveryFrameEvenWhenPaused) {
    Time::setTimeScale(0);
    const float before = at("Pickup").transform().eulerAngles().y;
    frames(3);
    float turned = at("Pickup").transform().eulerAngles().y - before;
    // The angle wraps at 360: going from 350 to 20 gives -330, which becomes the 30 degrees really
    // turned.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 30, 1e-3f);
    Time::setTimeScale(1);
}

// Switching the crate off and disabling its component both leave a copy, while unloading the scene
// or quitting must not, though objects are torn down there too. The logged line serves as the sign
// that the respawner acted.
TEST_F(World, RespawnerLeavesACopyWhenSwitchedOffButNotWhenTheSceneGoes) {
    at("Crate").SetActive(false);
    ASSERT_EQ(count("Crate(Clone)"), 1);
    GameObject* copy = GameObject::Find("Crate(Clone)");
    EXPECT_NEAR(copy->transform().position().x, 5, 1e-4f);
    EXPECT_NEAR(copy->transform().position().z, 30, 1e-4f);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_TRUE(Log::contains("Thjis is die"));

    at("Crate").SetActive(true);
    at("Crate").GetComponent<Hammer_Spawn>()->setEnabled(false);
    EXPECT_EQ(count("Crate(Clone)"), 2) << "disabling the component counts too";
    at("Crate").GetComponent<Hammer_Spawn>()->setEnabled(true);

    // Emptied so that the line logged by the two respawns above cannot be taken for one from the
    // unload.
    Log::clear();
    ASSERT_NE(loadFixture("world.json"), nullptr);  // the old scene unloads
    EXPECT_EQ(count("Crate(Clone)"), 0);
    EXPECT_FALSE(Log::contains("Thjis is die"));
    frames(1);
    Engine::quit();
    Engine::reset();
    EXPECT_FALSE(Log::contains("Thjis is die"));
}

TEST_F(World, SpawnerDropsCopiesFromAboveWhileFewerEnemiesThanItsCount) {
    Spawner& sp = component<Spawner>("Spawner");
    EXPECT_FALSE(at("Spawner").GetComponent<MeshRenderer>()->enabled()) << "invisible";
    // SetUp has already run a frame, so this stops one frame short of 20 s and the next frame
    // reaches it.
    run(20 - 2 * kDt);
    EXPECT_EQ(sp.spawned, 0);
    frames(1);
    ASSERT_EQ(sp.spawned, 1) << "first copy when game time reaches TimeSpawn";
    GameObject* thug = GameObject::Find("Thug(Clone)");
    ASSERT_NE(thug, nullptr);
    const Vec3 p = thug->transform().position();
    EXPECT_EQ(p, (Vec3{0, 20, -20})) << "radius 0: straight above";
    const float s = thug->transform().localScale().x;
    EXPECT_GE(s, 5);
    EXPECT_LE(s, 19);
    // The size is random but a whole number from 5 to 19, so the test checks the range and the
    // absence of a fraction rather than one value.
    EXPECT_EQ(s, std::floor(s));

    run(20);
    EXPECT_EQ(sp.spawned, 2);  // the guard and two copies: three enemies
    run(40);
    EXPECT_EQ(sp.spawned, 2) << "three enemies tagged, ObjectCount 3";
    // Taking the tag away leaves the two copies as enemies, below the limit of 3. The interval ran
    // out long ago, so a copy comes on the very next frame.
    at("Guard").tag = "Untagged";
    frames(1);
    EXPECT_EQ(sp.spawned, 3) << "one fewer: the next frame spawns";
    at("Guard").tag = "Enemy";
    for (int i = 0; i < 2; ++i) {
        GameObject::Destroy(GameObject::Find("Thug(Clone)"));
        // Destruction takes effect with the frame. Without one in between, the second Find could
        // return the copy that is already on its way out.
        frames(1);
    }  // the guard and one copy are left
    // 19 s and the few frames since the last spawn are short of the 20 s interval, though there is
    // room for another enemy. The 1.1 s below carry it past.
    run(19);
    EXPECT_EQ(sp.spawned, 3) << "the interval counts from the last spawn";
    run(1.1f);
    EXPECT_EQ(sp.spawned, 4);
}

TEST_F(World, SpawnerRadiusPicksWholeMetresBelowTheUpperBound) {
    Spawner& sp = component<Spawner>("Spawner");
    // With radius 2 the offsets are the whole numbers -2, -1, 0 and 1; the upper bound itself is
    // not drawn. The high ObjectCount and the zero interval keep the other two conditions from
    // holding back a spawn.
    sp.Radiun = 2;
    sp.ObjectCount = 1000;
    sp.TimeSpawn = 0;
    frames(200);
    int seen[4] = {};
    for (GameObject* r : SceneManager::GetActiveScene()->roots()) {
        if (r->name != "Thug(Clone)") continue;
        const Vec3 d = r->transform().position() - Vec3{0, 20, -20};
        EXPECT_EQ(d.x, std::floor(d.x));
        // ASSERT and not EXPECT, because the offset becomes an index below: -2 to 1 map to 0 to 3,
        // and another value would write outside the array.
        ASSERT_GE(d.x, -2);
        ASSERT_LE(d.x, 1);
        EXPECT_GE(d.z, -2);
        EXPECT_LE(d.z, 1);
        ++seen[int(d.x) + 2];
    }
    for (int n : seen) EXPECT_GT(n, 0) << "every offset from -2 to 1 turns up";
}

// The first call of startfirelaser arms the mine for automatic fire; the second ends that and
// fires one shot, and a later one fires a single shot again. Seven hits at the end are 5 automatic
// shots and 2 single ones.
TEST_F(World, LaserMineArmsFirstThenFiresSingleShots) {
    at("Target").AddComponent<DamageTaker>();
    FireLaser_Mine& mine = component<FireLaser_Mine>("Mine");
    LaserBeam& beam = component<LaserBeam>("Mine/Emitter");
    EXPECT_FALSE(on("Mine/Emitter/Beam"));

    mine.startfirelaser();
    EXPECT_EQ(mine.count, 1);
    EXPECT_TRUE(beam.AutoFire);
    EXPECT_EQ(beam.shots, 0) << "arming fires nothing";

    frames(1);
    EXPECT_EQ(beam.shots, 1);
    EXPECT_NEAR(beam.lastDistance, 11, 1e-3f) << "through the trigger in front, stopped by the box";
    EXPECT_EQ(beam.lastHit.get(), &at("Target"));
    EXPECT_EQ(at("Target").GetComponent<DamageTaker>()->taken, 7);
    ASSERT_TRUE(on("Mine/Emitter/Beam"));
    Transform& bar = at("Mine/Emitter/Beam").transform();
    // The bar is stretched between emitter and hit: centred at 45.5 and 11 long, it runs from z =
    // 40 to z = 51.
    EXPECT_NEAR(bar.position().z, 45.5f, 1e-3f);
    EXPECT_NEAR(bar.lossyScale().z, 11, 1e-3f);
    EXPECT_NEAR(bar.lossyScale().x, 0.1f, 1e-4f);
    run(0.3f);
    EXPECT_FALSE(on("Mine/Emitter/Beam")) << "a shot shows for 0.25 s";

    // With the first shot at the start, 2 s hold shots at 0, 0.5, 1, 1.5 and 2 s, which makes 5.
    run(1.7f);  // 2 s armed: a shot every 0.5 s
    EXPECT_EQ(beam.shots, 5);

    mine.startfirelaser();
    EXPECT_FALSE(beam.AutoFire);
    EXPECT_EQ(beam.shots, 6) << "one shot, at once";
    run(2);
    EXPECT_EQ(beam.shots, 6);
    mine.startfirelaser();
    EXPECT_EQ(beam.shots, 7);
    EXPECT_EQ(at("Target").GetComponent<DamageTaker>()->hits, 7);

    // With the target gone from the ray, lastHit must be emptied too and not keep the object from
    // the shot before.
    at("Target").SetActive(false);
    beam.Fire();
    EXPECT_NEAR(beam.lastDistance, 20, 1e-3f) << "nothing hit: the full range";
    EXPECT_EQ(beam.lastHit.get(), nullptr);
}

TEST_F(World, CameraZonesSetTheFarRange) {
    struct Case { const char* zone; float far; };
    for (Case c : {Case{"NearZone", 50}, Case{"FarZone", 100}, Case{"BothZone", 100}, Case{"NoneZone", 1000}}) {
        SCOPED_TRACE(c.zone);
        Camera& cam = component<Camera>("CamHolder");
        // Reset for each zone, so that NoneZone shows it leaves the range alone and BothZone
        // cannot pass on the 100 left by FarZone.
        cam.farClipPlane = 1000;
        heroTo(at(c.zone).transform().position());
        EXPECT_EQ(cam.farClipPlane, c.far);
        heroTo({100, 0, 0});
    }
    Camera& cam = component<Camera>("CamHolder");
    cam.farClipPlane = 1000;
    at("Guard").transform().setPosition(at("NearZone").transform().position());
    Engine::runFrames(3, 0.02f);
    EXPECT_EQ(cam.farClipPlane, 1000) << "only the hero";
}

// In each frame red moves an eighth of the pulse's share of the way to 1. From 0 with the pulse at
// 0.5 it becomes 0.0625. The test repeats that sum from the last colour read, so an error does not
// add up over the frames.
TEST_F(World, DestroyedColourCreepsTowardsItsTintWithThePulse) {
    Change_Color& cc = component<Change_Color>("Wreck");
    MeshRenderer& r = component<MeshRenderer>("Wreck");
    frames(10);
    EXPECT_EQ(r.materials[1]->color, (Color{0, 0, 0, 1})) << "nothing before Set_Destroyed_Color";
    cc.Set_Destroyed_Color();
    float last = 0;
    for (int i = 0; i < 64; ++i) {
        frames(1);
        const Color c = r.materials[1]->color;
        const float p = pingPong(Time::time(), 1);
        EXPECT_NEAR(c.r, last + (1 - last) * p * 0.125f, 1e-5f);
        EXPECT_EQ(c.g, 0);
        last = c.r;
    }
    // The distance still to go shrinks by 1 - p/8 a frame. With p averaging a half over the 64
    // frames, about 2 percent is left.
    EXPECT_GT(last, 0.9f);
    EXPECT_EQ(r.materials[0]->color, (Color{1, 1, 1, 1})) << "the other material keeps its colour";
    EXPECT_EQ(r.sharedMaterial(1) != nullptr, true);
    std::string err;
    // The renderer tints its own copy of the material. Were the asset itself changed, whatever
    // else uses it would change colour as well.
    EXPECT_EQ(Assets::load<Material>("#000000", err)->color, (Color{0, 0, 0, 1})) << "the shared asset is untouched";
}

// The value repeats every two lengths: 2.75 is 0.75 into the second round and gives 0.75, while
// 1.5 is on the way down and gives 2 - 1.5 = 0.5.
TEST(PingPong, RisesAndFallsOverTwoLengths) {
    struct Case { double t; float want; };
    for (Case c : {Case{0, 0}, Case{0.25, 0.25f}, Case{1, 1}, Case{1.5, 0.5f}, Case{2, 0}, Case{2.75, 0.75f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(pingPong(c.t, 1), c.want, 1e-6f);
    }
}

TEST(SpriteSheet, CellsGoRowByRowFromTheTop) {
    struct Case { int cell; Vec2 offset; };
    // A 4 x 4 sheet: each cell a quarter each way; row 0 is the top, at v = 0.75.
    for (Case c : {Case{0, {0, 0.75f}}, Case{1, {0.25f, 0.75f}}, Case{3, {0.75f, 0.75f}}, Case{4, {0, 0.5f}},
                   Case{9, {0.25f, 0.25f}}, Case{15, {0.75f, 0}}}) {
        SCOPED_TRACE(c.cell);
        // Cell 9 of four columns is row 2, column 1, so u = 1/4 and v = 1 - 3/4 = 0.25, since v
        // grows upwards while rows count down from the top.
        auto w = AnimatedMaterial::window(c.cell, 4, 4, 0, 0);
        EXPECT_NEAR(w.offset.x, c.offset.x, 1e-6f);
        EXPECT_NEAR(w.offset.y, c.offset.y, 1e-6f);
        EXPECT_EQ(w.scale, (Vec2{0.25f, 0.25f}));
    }
    auto shifted = AnimatedMaterial::window(0, 4, 4, 1, 2);  // the first cell moved by a column and two rows
    EXPECT_NEAR(shifted.offset.x, 0.25f, 1e-6f);
    EXPECT_NEAR(shifted.offset.y, 0.25f, 1e-6f);
}

TEST_F(World, SpriteSheetWalksSixteenCellsInOnePointSixSecondsAndHoldsWhenPaused) {
    std::string err;
    // Loading the same name hands back the material the scene's script is animating, so its
    // offsets can be read here without going through the object.
    auto mat = Assets::load<Material>("#102030", err);
    ASSERT_TRUE(mat);
    // Times on whole frames of 1/64 s just past each tenth; the cell is floor(10 t) mod 16.
    struct Case { int frame; Vec2 offset; };
    for (Case c : {Case{7, {0.25f, 0.75f}}, Case{26, {0, 0.5f}}, Case{97, {0.75f, 0}}, Case{103, {0, 0.75f}}}) {
        SCOPED_TRACE(c.frame);
        // Frames still to run: the target frame less those already behind, found from the clock.
        // Frame 26 is at 0.406 s, which is cell 4, and frame 103 at 1.609 s, which is cell 16 and
        // so back to 0.
        frames(c.frame - int(std::lround(Time::time() * 64)));
        EXPECT_NEAR(mat->textureOffset.x, c.offset.x, 1e-6f);
        EXPECT_NEAR(mat->textureOffset.y, c.offset.y, 1e-6f);
        EXPECT_EQ(mat->textureScale, (Vec2{0.25f, 0.25f}));
    }
    Time::setTimeScale(0);
    const Vec2 held = mat->textureOffset;
    frames(30);
    EXPECT_EQ(mat->textureOffset, held);
    Time::setTimeScale(1);
}

TEST_F(World, LightBlinksEverySecondUntilTold) {
    Light& light = component<Light>("Lamp");
    auto& blink = component<Flickering_0020light_0020Blink>("Lamp");
    // Whole seconds since the start -> intensity half a second later.
    struct Step { float at; float intensity; };
    // The light changes on whole seconds and is read halfway between, clear of the change itself.
    // It starts at 2, its first flash is 10 and the later ones are 8.
    for (Step s : {Step{0.5f, 2}, Step{1.5f, 10}, Step{2.5f, 0}, Step{3.5f, 8}, Step{4.5f, 0}, Step{5.5f, 8}}) {
        SCOPED_TRACE(s.at);
        run(s.at - float(Time::time()));
        EXPECT_EQ(light.intensity, s.intensity);
    }
    Time::setTimeScale(0);
    // About 3 s of frames, enough for several changes if the blink went by unscaled time.
    frames(200);
    EXPECT_EQ(light.intensity, 8) << "stands still at time scale 0";
    Time::setTimeScale(1);
    blink.flickering = false;  // cleared while lit: dark a second later, and it stays dark
    run(1);
    EXPECT_EQ(light.intensity, 0);
    run(4);
    EXPECT_EQ(light.intensity, 0);
}

TEST_F(World, EnvironmentPlacedAtThePlacersPose) {
    GameObject* block = GameObject::Find("Block(Clone)");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->scene(), SceneManager::GetActiveScene());
    EXPECT_NEAR(block->transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(block->transform().position().z, 4, 1e-5f);
    EXPECT_NEAR(block->transform().eulerAngles().y, 45, 1e-3f);
    // A child of the template has to come along with the copy.
    EXPECT_NE(block->transform().find("Wall"), nullptr);
}

// The second check is made only when the first succeeds, so a target behind or to the side gives a
// single line. At (0, 0, 5) a yaw of 180 turns the target back towards the checker and a yaw of 0
// turns it away.
TEST_F(World, FacingCheckLogsBothDirections) {
    struct Case { Vec3 target; float targetYaw; const char* first; const char* second; };
    // The checker stands at the origin looking along +z.
    for (Case c : {Case{{0, 0, 5}, 180, "Player is facing", "enemy is facing"},
                   Case{{0, 0, 5}, 0, "Player is facing", "enemy is not facing"},
                   Case{{0, 0, -5}, 0, "player is not facing", nullptr},
                   Case{{5, 0, 0}, -90, "player is not facing", nullptr}}) {
        SCOPED_TRACE(c.first);
        GameObject* self = GameObject::Create("Checker");
        GameObject* other = GameObject::Create("Other");
        other->transform().setPosition(c.target);
        other->transform().setEulerAngles({0, c.targetYaw, 0});
        self->AddComponent<PositionChecker>()->target = other;
        // Cleared after the set-up and followed by one frame, so the lines collected are those of
        // a single check.
        Log::clear();
        frames(1);
        std::vector<std::string> lines;
        for (auto& l : Log::since(0))
            if (l.text.find("facing") != std::string::npos) lines.push_back(l.text);
        // Stops the test here if the count is off, because the lines are read by index next.
        ASSERT_EQ(lines.size(), c.second ? 2u : 1u);
        EXPECT_EQ(lines[0], c.first);
        if (c.second) {
            EXPECT_EQ(lines[1], c.second);
        }
        GameObject::Destroy(self);
        GameObject::Destroy(other);
        // Lets the destruction take effect, so the checker of this case does not log into the next
        // one.
        frames(1);
    }
}

TEST_F(World, PiecesMissingTheirSceneValuesSayWhatIsMissingOnce) {
    // Each is left without what the scene should have given it, then run for a while.
    struct Case { const char* name; const char* logged; };
    // The text is a part of the message expected from that component. Thirty frames pass before
    // counting, so a message repeated in each frame would fail the test.
    for (Case c : {Case{"respawner", "no Prefab to spawn"}, Case{"mine", "no LaserBeams"},
                   Case{"pulse", "no material 3"}, Case{"sheet", "must be at least 1"}, Case{"placer", "no Envirement"}}) {
        SCOPED_TRACE(c.name);
        Log::clear();
        GameObject* o = GameObject::Create(c.name);
        if (std::string(c.name) == "respawner") {
            o->AddComponent<Hammer_Spawn>();
            // The respawner acts when it is switched off, so that is the moment it finds it has no
            // prefab.
            o->SetActive(false);
        } else if (std::string(c.name) == "mine") {
            o->AddComponent<FireLaser_Mine>()->startfirelaser();
        } else if (std::string(c.name) == "pulse") {
            o->AddComponent<MeshRenderer>();
            auto* cc = o->AddComponent<Change_Color>();
            cc->materialIndex = 3;
            cc->Set_Destroyed_Color();
        } else if (std::string(c.name) == "sheet") {
            auto* am = o->AddComponent<AnimatedMaterial>();
            am->MaterialToAnimate = Assets::ref<Material>("#405060");
            // With 0 columns there is no cell width to work out, so the script has to refuse the
            // value instead of dividing by it.
            am->colCount = 0;
        } else {
            o->AddComponent<Start1>();
        }
        frames(30);
        size_t n = 0;
        for (auto& l : Log::since(0)) n += l.text.find(c.logged) != std::string::npos;
        EXPECT_EQ(n, 1u);
    }
    // An interval of 0 lets the spawner try from the first frame on, and with no template it must
    // do nothing and log no error.
    GameObject::Create("spawner")->AddComponent<Spawner>()->TimeSpawn = 0;  // no template: nothing, quietly
    frames(30);
    EXPECT_EQ(Log::errorCount(), 0u);
}

}  // namespace
}  // namespace rt::test
