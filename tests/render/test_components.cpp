// Cameras, lights, scene look, materials and mesh renderers as scenes and game code use them.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/media/image_codec.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

using namespace rt;
using namespace rt::test;

namespace {

// Makes a camera on an object of its own for the tests below, which build live objects and then
// ask shared static state what applies: the rendering camera, the enabled lights, the scene look,
// the enabled mesh renderers. That state follows switching on and off at once, while destruction
// is checked after a frame. The material tests first write content files, then load them by name,
// and the last test has a scene file set the same components. Depth is set after the camera has
// been added, so the choice between cameras has to use the value at the time of the question.
Camera* camera(const char* name, float depth, const char* tag = "Untagged") {
    GameObject* o = GameObject::Create(name);
    o->tag = tag;
    auto* c = o->AddComponent<Camera>();
    c->depth = depth;
    return c;
}

}  // namespace

using CameraTest = RenderTest;
using MaterialTest = RenderTest;

// Depth decides first and the order of switching on only breaks ties. Player and cutscene share
// depth 0, so the later one renders, and the minimap at -1 has to wait until both are gone.
TEST_F(CameraTest, HighestDepthRendersAndTheLastEnabledWinsATie) {
    Camera* player = camera("player", 0, "MainCamera");
    Camera* cut = camera("cutscene", 0);
    Camera* map = camera("minimap", -1);
    EXPECT_EQ(Camera::current(), cut) << "switched on last, same depth";
    // No frame runs between the switch and the question, so an object going inactive must take its
    // camera out of the choice at once.
    cut->gameObject().SetActive(false);
    EXPECT_EQ(Camera::current(), player) << "hidden again: the view goes back";
    cut->gameObject().SetActive(true);
    EXPECT_EQ(Camera::current(), cut);
    // A plain write to the field, with nothing switched on or off. An order sorted once at
    // enabling would still name the cutscene camera here.
    player->depth = 2;
    EXPECT_EQ(Camera::current(), player);
    player->setEnabled(false);
    EXPECT_EQ(Camera::current(), cut);
    // The player camera is the one tagged MainCamera and it is off, so main() gives the rendering
    // camera instead of null.
    EXPECT_EQ(Camera::main(), cut) << "no enabled MainCamera: the rendering one";
    player->setEnabled(true);
    EXPECT_EQ(Camera::main(), player);
    GameObject::Destroy(&cut->gameObject());
    GameObject::Destroy(&player->gameObject());
    // The result is looked at after a frame has carried out the two Destroy calls. The minimap
    // then renders although its depth is negative: depth ranks cameras and sets no minimum.
    Engine::frame(1.0f / 60);
    EXPECT_EQ(Camera::current(), map);
}

// Checks both directions, world to pixel and pixel to ray, against each other. The screen size is
// fixed first because pixel results depend on it: the middle of 1280x720 is (640, 360).
TEST_F(CameraTest, ProjectsTheWorldAsThePlayerSeesIt) {
    Camera::setScreenSize(1280, 720);
    Camera* c = camera("cam", 0);
    c->transform().setPosition({0, 2, -10});  // looking along +z
    Vec3 centre = c->worldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(centre.x, 640, 0.5f);
    EXPECT_NEAR(centre.y, 360, 0.5f);
    // z is the distance in front of the camera in world units: from -10 to 0 is 10.
    EXPECT_NEAR(centre.z, 10, 1e-3f);
    // One point 3 to the right and one 2 above the camera's height, both 10 away. The field of
    // view is left at its default, so the checks ask for a side and a rough distance, not an exact
    // pixel.
    Vec3 right = c->worldToScreenPoint({3, 2, 0}), up = c->worldToScreenPoint({0, 4, 0});
    EXPECT_GT(right.x, 700) << "+x is on the right of a camera looking along +z";
    EXPECT_LT(up.y, 300) << "screen y runs down";
    // The sign of z tells front from back. Code that places a marker on the screen has to look at
    // it before using x and y.
    EXPECT_LT(c->worldToScreenPoint({0, 2, -20}).z, 0) << "behind the camera";

    c->transform().setRotation(Quat::euler(0, 90, 0));  // now looking along +x
    CameraRay ray = c->screenPointToRay({640, 360});
    EXPECT_NEAR(ray.direction.x, 1, 1e-3f);
    // The ray starts on the near plane, not at the eye. The camera stands at x 0 and looks along
    // +x, so the start's x is the near distance itself.
    EXPECT_NEAR(ray.origin.x, c->nearClipPlane, 1e-3f);
    // There and back: any point along the middle pixel's ray has to project to that pixel again,
    // here within half a pixel.
    Vec3 hit = ray.origin + ray.direction * 10;
    Vec3 back = c->worldToScreenPoint(hit);
    EXPECT_NEAR(back.x, 640, 0.5f);
    EXPECT_NEAR(back.y, 360, 0.5f);
    CameraRay corner = c->screenPointToRay({0, 0});
    EXPECT_GT(corner.direction.y, 0) << "the top-left pixel looks up";
    EXPECT_GT(corner.direction.z, 0) << "and to the left (+z when facing +x: right turned to -z)";
}

TEST_F(CameraTest, LightsAndTheSceneLookFollowTheirComponents) {
    GameObject* o = GameObject::Create("sun");
    Light* sun = o->AddComponent<Light>();
    EXPECT_EQ(Light::enabledLights().size(), 1u);
    o->SetActive(false);
    EXPECT_TRUE(Light::enabledLights().empty());
    // Switched on again so that the list holds the light before Destroy. Otherwise the empty list
    // at the end would prove nothing about destruction.
    o->SetActive(true);

    EXPECT_TRUE(RenderSettings::current().fog) << "defaults without a settings component";
    auto* a = GameObject::Create("look a")->AddComponent<RenderSettings>();
    // fogEnd 80 on the first component and fog off on the second are marks that show which of the
    // two current() returned.
    a->fogEnd = 80;
    auto* b = GameObject::Create("look b")->AddComponent<RenderSettings>();
    b->fog = false;
    EXPECT_FALSE(RenderSettings::current().fog) << "the last enabled applies";
    // With the later component off, the earlier one applies again, not the defaults: it was
    // enabled all along.
    b->setEnabled(false);
    EXPECT_EQ(RenderSettings::current().fogEnd, 80);
    GameObject::Destroy(o);
    Engine::frame(1.0f / 60);
    EXPECT_TRUE(Light::enabledLights().empty()) << "a destroyed light leaves the list";
    (void)sun;
}

// A material name can be a definition file, the word default, or a colour with an optional shader
// prefix. A definition that can't be used in full gives no material and an error text.
TEST_F(MaterialTest, LoadsDefinitionsAndColourNames) {
    write("materials/brick.json", R"({"shader": "lit", "color": "#804020", "mainTexture": "walls/brick",
        "textureScale": [4, 2], "textureOffset": [0.5, 0], "emission": [0.1, 0, 0], "smoothness": 0.6})");
    std::vector<uint8_t> png;
    // Four RGBA pixels, 16 bytes, encoded as a real PNG, since the width checked below comes from
    // the decoded picture.
    std::vector<uint8_t> px(2 * 2 * 4, 200);
    ASSERT_TRUE(encodePng(px.data(), 2, 2, png));
    write("textures/walls/brick.png", std::string(png.begin(), png.end()));
    // Three kinds of bad definition: JSON that ends too early, valid JSON with an unknown shader,
    // and a sound definition whose texture does not exist. The last one fails as a whole instead
    // of loading without its picture.
    write("materials/broken.json", R"({"shader": "lit", "color": )");
    write("materials/typo.json", R"({"shader": "glossy"})");
    write("materials/notexture.json", R"({"mainTexture": "missing"})");

    std::string err;
    auto brick = Assets::load<Material>("brick", err);
    ASSERT_TRUE(brick) << err;
    EXPECT_EQ(brick->shader, ShaderKind::Lit);
    EXPECT_NEAR(brick->color.r, 0x80 / 255.0f, 1e-4f);
    ASSERT_TRUE(brick->mainTexture);
    EXPECT_EQ(brick->mainTexture->width, 2);
    EXPECT_EQ(brick->textureScale, (Vec2{4, 2}));
    EXPECT_EQ(brick->textureOffset, (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(brick->smoothness, 0.6f);
    // Loading again gives the same object, so a change made through one holder shows for the
    // others. This is why a renderer needs a copy of its own before it is recoloured.
    EXPECT_EQ(Assets::load<Material>("brick", err), brick) << "shared by name";

    // The shader and alpha are compared for names that load, errPart for those that fail. It is a
    // part of the message, so the wording around it may change.
    struct Case { const char* name; bool ok; ShaderKind shader; float alpha; const char* errPart; };
    // Eight digits carry alpha: #ff000080 ends in 0x80, 128 / 255 or about 0.5, and becomes
    // Transparent without a prefix. Six digits mean alpha 1 and, without a prefix, Lit.
    for (auto c : {Case{"default", true, ShaderKind::Lit, 1, ""},
                   Case{"#00ff00", true, ShaderKind::Lit, 1, ""},
                   Case{"#ff000080", true, ShaderKind::Transparent, 0x80 / 255.0f, ""},
                   Case{"unlit:#ffffff", true, ShaderKind::Unlit, 1, ""},
                   Case{"sprite:#ffffff", true, ShaderKind::Sprite, 1, ""},
                   Case{"glossy:#ffffff", false, {}, 0, "glossy"},
                   Case{"#12", false, {}, 0, "#12"},
                   Case{"broken", false, {}, 0, "not valid JSON"},
                   Case{"typo", false, {}, 0, "shader"},
                   Case{"notexture", false, {}, 0, "missing"},
                   Case{"nothing", false, {}, 0, "no material 'nothing'"},
                   Case{"../../etc/passwd", false, {}, 0, "not a valid asset name"}}) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case, so a message left by the case before can't satisfy the
        // search.
        std::string e;
        auto m = Assets::load<Material>(c.name, e);
        EXPECT_EQ(bool(m), c.ok) << e;
        if (m) {
            EXPECT_EQ(m->shader, c.shader);
            EXPECT_NEAR(m->color.a, c.alpha, 1e-4f);
        } else {
            EXPECT_NE(e.find(c.errPart), std::string::npos) << e;
        }
    }
}

// sharedMaterial() gives what the renderer draws with, while material() first puts a private copy
// in that slot. Game code that recolours one object has to go through material(), or its siblings
// change too.
TEST_F(MaterialTest, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
    write("materials/car.json", R"({"color": "#3060c0"})");
    auto* a = GameObject::Create("car a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("car b")->AddComponent<MeshRenderer>();
    // Two slots, so that an index past the end (7) can be told to fall back to slot 1 and not to
    // slot 0.
    a->materials = {Assets::ref<Material>("car"), Assets::ref<Material>("#202020")};
    b->materials = {Assets::ref<Material>("car")};
    Material* own = a->material(0);
    EXPECT_EQ(a->material(0), own) << "made once";
    own->color = {1, 0, 0, 1};
    EXPECT_EQ(a->sharedMaterial(0)->color, (Color{1, 0, 0, 1})) << "the renderer now draws its own copy";
    EXPECT_NE(b->sharedMaterial(0)->color, (Color{1, 0, 0, 1}));
    EXPECT_NE(Assets::ref<Material>("car")->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(a->sharedMaterial(7), a->sharedMaterial(1)) << "extra sub-meshes take the last material";
    auto* none = GameObject::Create("plain")->AddComponent<MeshRenderer>();
    EXPECT_EQ(none->sharedMaterial(0), &defaultMaterial());
    // With no materials set, the shared answer is the one default object. Writing green needs a
    // copy first, or the other renderers without materials would turn green as well.
    none->material(0)->color = {0, 1, 0, 1};
    EXPECT_EQ(defaultMaterial().color, (Color{1, 1, 1, 1})) << "the default is never written";
}

// Loads a scene whose fields are given as text: enums by their names, colours as hex or number
// lists, materials by asset name. It then checks them through the same static lookups the game
// uses.
TEST_F(MaterialTest, SceneFilesSetRenderComponentsByName) {
    // A colour may also be three numbers from 0 to 1. Since 0.5 has an exact float value, the
    // check below can use plain equality.
    write("materials/wall.json", R"({"color": [0.5, 0.5, 0.5]})");
    write("scenes/look.json", R"({"name": "look", "objects": [
        {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -8],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "farClipPlane": 300, "clearFlags": "SolidColor", "clearColor": "#102030"}}]},
        {"id": 2, "name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.2}}]},
        {"id": 3, "name": "Lamp", "components": [{"type": "Light", "fields": {"type": "Point", "range": 6, "color": "#ffaa55"}}]},
        {"id": 4, "name": "Wall", "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "materials": ["wall", "#ff0000"]}}]},
        {"id": 5, "name": "Look", "components": [{"type": "RenderSettings", "fields": {"fogStart": 10, "fogEnd": 60, "fogColor": "#8090a0"}}]}
    ]})");
    // Sound JSON with a single fault, a material name that no file has, so the refusal can have no
    // other cause.
    write("scenes/bad.json", R"({"name": "bad", "objects": [
        {"id": 1, "name": "Wall", "components": [{"type": "MeshRenderer", "fields": {"materials": ["nowhere"]}}]}]})");
    Scene* s = SceneManager::loadFileNow((content / "scenes/look.json").string());
    ASSERT_NE(s, nullptr);
    // No frame has run since the load: components are enabled and listed by the time loadFileNow
    // returns.
    Camera* cam = Camera::current();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->clearFlags, CameraClear::SolidColor);
    EXPECT_EQ(Camera::main(), cam);
    ASSERT_EQ(Light::enabledLights().size(), 2u);
    // The list keeps the order of switching on, here the order in the file: the sun is 0 and the
    // lamp 1.
    EXPECT_EQ(Light::enabledLights()[1]->type, LightType::Point);
    ASSERT_EQ(MeshRenderer::enabledRenderers().size(), 1u);
    MeshRenderer* wall = MeshRenderer::enabledRenderers()[0];
    EXPECT_EQ(wall->sharedMaterial(0)->color.r, 0.5f);
    EXPECT_EQ(wall->sharedMaterial(1)->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(RenderSettings::current().fogEnd, 60);

    // One unknown asset refuses the whole scene with null; it is not loaded with a gap.
    EXPECT_EQ(SceneManager::loadFileNow((content / "scenes/bad.json").string()), nullptr);
    EXPECT_GE(Log::errorCount() + Log::since(0).size(), 1u);
    bool named = false;
    // The search goes through the kept log lines because the name may stand in any of them, and |=
    // holds on to a hit once found.
    for (auto& l : Log::since(0)) named |= l.text.find("nowhere") != std::string::npos;
    EXPECT_TRUE(named) << "the refusal names the missing material";
}
