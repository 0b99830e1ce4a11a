// Loading scenes, templates and assets from content, instantiation and errors.
#include "engine/core/Content.h"

#include "engine/core/Required.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

// The values leave a gap on purpose of the tests: 7 is valid although there are only two entries,
// and a number that is not listed is refused.
enum class Shade { Light = 1, Dark = 7 };

// Lists the number and name pairs that content may use for the enumeration. It specialises an
// engine template, so it stands outside the unnamed namespace, and so does the enumeration it
// names.
template <> struct engine::EnumNames<Shade> {
    static constexpr std::pair<Shade, const char*> values[] = {{Shade::Light, "Light"},
                                                               {Shade::Dark, "Dark"}};
};

namespace {

struct Tuning : engine::Asset {
    float speed = 1;
    std::vector<int> prices;
    // Hands each JSON key with its member pointer to the visitor, so a key left out here is
    // unknown to the loader even if the member exists.
    template <class F> static void Fields(F& f) {
        f("speed", &Tuning::speed);
        f("prices", &Tuning::prices);
    }
};

// Holds one field for each kind of value the loader has to resolve: an object, a transform, a
// component of its own type, an asset and a colour, next to a plain number.
struct Linker : engine::Component {
    int hits = 3;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Linker> peer;
    // A plain pointer that this component never frees; it stays null until content names an asset
    // id.
    const Tuning* tuning = nullptr;
    engine::Color tint;
    template <class F> static void Fields(F& f) {
        f("hits", &Linker::hits);
        f("target", &Linker::target);
        f("anchor", &Linker::anchor);
        f("peer", &Linker::peer);
        f("tuning", &Linker::tuning);
        f("tint", &Linker::tint);
    }
};

struct Painter : engine::Component {
    Shade shade = Shade::Light;
    float weight = 0;
    template <class F> static void Fields(F& f) {
        f("shade", &Painter::shade);
        f("weight", &Painter::weight);
    }
};

struct Waker : engine::Component {
    // Static, so the count can still be read after a failed load has removed the objects.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class ContentTest : public ::testing::Test {
protected:
    // The names given here are the strings that "type" takes in the JSON. They must be registered
    // before a test parses content that uses them.
    static void SetUpTestSuite() {
        engine::TypeRegistry::Global().RegisterComponent<Linker>("Linker");
        engine::TypeRegistry::Global().RegisterAsset<Tuning>("Tuning");
        engine::TypeRegistry::Global().RegisterComponent<Painter>("Painter");
    }
    // The folder does not exist, so what these tests load has to come from their own strings. The
    // world is declared first because the content reference points into it.
    engine::World world{{.contentDir = "/nonexistent-content"}};
    engine::Content& content = world.content();

    void Load(const char* text) {
        // The last argument is only a label for the text, and it comes back as the file name at
        // the front of error messages.
        content.LoadSceneJson(world.scene(), nlohmann::json::parse(text), "test.json");
    }
    std::string LoadError(const char* text) {
        try {
            Load(text);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        // None of the expected messages occurs in this text, so a case that wrongly loads fails
        // its check instead of passing unseen.
        return "no error";
    }
};

TEST_F(ContentTest, BuildsObjectsResolvesReferencesAndAssets) {
    // The asset goes in before the scene, because "tuning":"fast" is looked up by id while the
    // scene loads.
    content.AddAsset(nlohmann::json::parse(R"({"type":"Tuning","id":"fast","speed":5,"prices":[1,2]})"), "a");
    Load(R"({"objects":[
        {"name":"A","id":"a","position":[1,2,3],"components":[
            {"type":"Linker","hits":7,"target":"#b","anchor":"#b/Child","peer":"#b","tuning":"fast","tint":"#ff0000"}]},
        {"name":"B","id":"b","active":false,"components":[{"type":"Linker"}],
         "children":[{"name":"Child"}]}]})");
    auto* a = world.scene().Find("A");
    ASSERT_NE(a, nullptr);
    auto* link = a->GetComponent<Linker>();
    EXPECT_EQ(link->hits, 7);
    // A is listed before B and still finds it, so references are resolved without regard to the
    // order of the objects in the file.
    EXPECT_EQ(link->target.Get(), world.scene().Find("B"));
    // "#b/Child" is an id followed by a path down from that object, and a transform field takes
    // the transform of the object it reaches.
    EXPECT_EQ(link->anchor.Get(), &world.scene().Find("B/Child")->transform());
    // A field of component type is given the object's id and receives the matching component on
    // it.
    EXPECT_EQ(link->peer.Get(), world.scene().Find("B")->GetComponent<Linker>());
    ASSERT_NE(link->tuning, nullptr);
    EXPECT_EQ(link->tuning->speed, 5);
    // Six hex digits carry no alpha, so it comes out as 1; ff becomes 1 and 00 becomes 0.
    EXPECT_EQ(link->tint, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(world.scene().Find("B")->activeSelf());
}

TEST_F(ContentTest, InstantiateCopiesFieldsAndRepointsInternalReferences) {
    auto& root = content.DefineTemplate("Pair", nlohmann::json::parse(R"({"name":"Pair","id":"root",
        "components":[{"type":"Linker","hits":2,"target":"#root/Leaf","peer":"#leaf"}],
        "children":[{"name":"Leaf","id":"leaf","components":[{"type":"Linker","hits":9}]}]})"));
    auto& outside = world.scene().CreateObject("Outside");
    // Set on the template after it is defined, as this object belongs to the scene and has no id
    // inside the template.
    root.GetComponent<Linker>()->anchor = outside.transform();

    auto& copy = world.scene().Instantiate(root, {5, 0, 0}, engine::math::Identity);
    auto* link = copy.GetComponent<Linker>();
    auto* leaf = copy.transform().Find("Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(link->hits, 2);
    // The target must be the leaf of the copy. Pointing at the template's own leaf would tie every
    // copy to the same object.
    EXPECT_EQ(link->target.Get(), &leaf->gameObject());
    EXPECT_EQ(link->peer.Get(), leaf->gameObject().GetComponent<Linker>());
    EXPECT_EQ(link->anchor.Get(), &outside.transform()); // outside refs stay
    EXPECT_EQ(leaf->gameObject().GetComponent<Linker>()->hits, 9);
    // The position passed to Instantiate decides where the copy stands.
    EXPECT_EQ(copy.transform().position(), engine::Vec3(5, 0, 0));
}

TEST_F(ContentTest, ErrorsNameTheFileThePlaceAndTheReasonAndLeaveNothingBehind) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is searched for within the message, so it may leave out the beginning or
    // the end. The paths count from zero: /objects/1/id is the id of the second object.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
         "test.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","hits":"x"}]}]})",
         "test.json: /objects/0/components/0/hits: expected a whole number"},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","hitz":1}]}]})",
         "test.json: /objects/0/components/0/hitz: unknown field \"hitz\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","target":"#missing"}]}]})",
         "test.json: /objects/0/components/0/target: no object with id \"missing\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","tuning":"none"}]}]})",
         "test.json: /objects/0/components/0/tuning: no asset \"none\""},
        {R"({"objects":[{"name":"A","position":[1,2]}]})",
         "test.json: /objects/0/position: expected an array of 3"},
        {R"({"objects":[{"name":"A","colour":1}]})", "test.json: /objects/0/colour: unknown field"},
        {R"({"objects":[{"id":"x"},{"id":"x"}]})", "test.json: /objects/1/id: duplicate object id \"x\""},
        // Values that parse but do not fit where they go.
        {R"({"objects":[{"layer":1099511627776}]})",
         "test.json: /objects/0/layer: the whole number 1099511627776 is out of range"},
        {R"({"objects":[{"layer":40}]})", "test.json: /objects/0/layer: a layer is 0..31"},
        {R"({"objects":[{"components":[{"type":"Linker","hits":18446744073709551615}]}]})",
         "/objects/0/components/0/hits: the whole number 18446744073709551615 is out of range"},
        {R"({"objects":[{"position":[0,1e39,0]}]})",
         "test.json: /objects/0/position: the number 1e+39 is too large"},
        {R"({"objects":[{"position":[0,0,-2e6]}]})",
         "test.json: /objects/0/position: each value must lie within -1e6..1e6"},
        {R"({"objects":[{"scale":1e300}]})", "test.json: /objects/0/scale: the number 1e+300 is too large"},
        {R"({"objects":[{"components":[{"type":"Painter","weight":1e39}]}]})",
         "/objects/0/components/0/weight: the number 1e+39 is too large"},
        {R"({"objects":[{"components":[{"type":"Painter","shade":987654}]}]})",
         "/objects/0/components/0/shade: no value 987654 in this enumeration"},
        {R"({"objects":[{"components":[{"type":"Linker","tint":[1,1,1e39]}]}]})",
         "/objects/0/components/0/tint: the number 1e+39 is too large"},
    };
    // The number cases differ in which limit they break. 1099511627776 is 2^40, too big for a
    // 32-bit integer; 1e39 fits a double but exceeds the largest float, about 3.4e38; -2e6 fits a
    // float but lies outside the range allowed for positions.
    for (const auto& c : cases) {
        // The text after << is evaluated only when the check fails, so a passing case loads once.
        EXPECT_NE(LoadError(c.text).find(c.expected), std::string::npos) << LoadError(c.text);
        // The cases share one scene, so an object left behind by one would also upset the count in
        // those after it.
        EXPECT_EQ(world.scene().objectCount(), 0u) << c.text;
    }
}

TEST_F(ContentTest, EnumerationsTakeTheirListedNumbersAndNames) {
    // A is given the number and B the name, and both must end up as the same value.
    Load(R"({"objects":[{"name":"A","components":[{"type":"Painter","shade":7}]},
                        {"name":"B","components":[{"type":"Painter","shade":"Dark"}]}]})");
    EXPECT_EQ(world.scene().Find("A")->GetComponent<Painter>()->shade, Shade::Dark);
    EXPECT_EQ(world.scene().Find("B")->GetComponent<Painter>()->shade, Shade::Dark);
}

TEST_F(ContentTest, AHalfLoadedSceneNeverWakes) {
    engine::TypeRegistry::Global().RegisterComponent<Waker>("Waker");
    Waker::awakes = 0;
    // The first object is valid and the second refers to a missing id. The count stays 0 only if
    // Awake waits until the references of the whole scene have been resolved.
    LoadError(
        R"({"objects":[{"components":[{"type":"Waker"}]},{"components":[{"type":"Linker","peer":"#x"}]}]})");
    EXPECT_EQ(Waker::awakes, 0);
    // The same component in a sound scene does wake, which shows that the zero above came from the
    // failed load.
    Load(R"({"objects":[{"components":[{"type":"Waker"}]}]})");
    EXPECT_EQ(Waker::awakes, 1);
}

TEST_F(ContentTest, MissingFilesAreReportedWithTheirPath) {
    try {
        content.LoadScene(world.scene(), "/nonexistent-content/scenes/none.json");
        // Reached only if nothing was thrown; FAIL then ends the test.
        FAIL();
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("none.json"), std::string::npos);
    }
}

} // namespace

namespace {

class IncludeTest : public ::testing::Test {
protected:
    // The test name keeps the tests in this fixture apart, and the process id does the same for
    // runs in parallel.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string("millstead-include-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
         "-" + std::to_string(::getpid())); // other checkouts run the same tests at the same time
    void SetUp() override {
        engine::TypeRegistry::Global().RegisterComponent<Linker>("Linker");
        // Creates the parent folder as well, so tests can write straight into either one.
        std::filesystem::create_directories(dir / "parts");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // world reads it. The folder in the name must already exist.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(IncludeTest, IncludedObjectsStandInPlaceAndShareIds) {
    // The zone points at an id that only the including file defines, and the main file points back
    // at the zone, so ids are tested in both directions.
    Write("parts/zone.json",
          R"({"objects":[{"name":"Zone","id":"zone","components":[{"type":"Linker","target":"#hub"}]}]})");
    Write("main.json", R"({"objects":[{"name":"Hub","id":"hub","children":[{"include":"parts/zone.json"}]},
                                      {"name":"Tail","components":[{"type":"Linker","target":"#zone"}]}]})");
    engine::World world{{.contentDir = dir}};
    world.LoadSceneNow(dir / "main.json");
    // The included object takes the place of the include entry and so becomes a child of Hub.
    auto* zone = world.scene().Find("Hub/Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetComponent<Linker>()->target.Get(), world.scene().Find("Hub"));
    EXPECT_EQ(world.scene().Find("Tail")->GetComponent<Linker>()->target.Get(), zone);
}

TEST_F(IncludeTest, ErrorsInAnIncludedFileNameThatFile) {
    Write("parts/bad.json",
          R"({"objects":[{"name":"B","components":[{"type":"Linker","peer":"#nobody"}]}]})");
    Write("main.json", R"({"objects":[{"include":"parts/bad.json"}]})");
    engine::World world{{.contentDir = dir}};
    try {
        world.LoadSceneNow(dir / "main.json");
        FAIL();
    } catch (const engine::ContentError& e) {
        // The path starts at the root of the included file, not at the entry in main.json that
        // pulled it in.
        EXPECT_NE(
            std::string(e.what()).find("parts/bad.json: /objects/0/components/0/peer: no object with id"),
            std::string::npos)
            << e.what();
    }
    EXPECT_EQ(world.scene().objectCount(), 0u);
}

} // namespace

namespace {

TEST_F(IncludeTest, ABrokenTemplateLeavesTheTemplatesItLoadedAndNothingElse) {
    std::filesystem::create_directories(dir / "prefabs");
    Write("prefabs/Leaf.json", R"({"name":"Leaf","components":[{"type":"Linker","hits":4}]})");
    // The first child pulls in Leaf successfully; the second then fails, because a position needs
    // three numbers.
    Write("prefabs/Branch.json",
          R"({"name":"Branch","children":[{"prefab":"Leaf"},{"name":"Bad","position":[1]}]})");
    engine::World world{{.contentDir = dir}};
    EXPECT_THROW(world.content().GetTemplate("Branch"), engine::ContentError);
    // Fatal on a mismatch, because the next line indexes the first root.
    ASSERT_EQ(world.templates().rootTransforms().size(), 1u);
    // Asking again must give the object that is already there, so a template that loaded well
    // survives the failure of the one that used it.
    EXPECT_EQ(&world.templates().rootTransforms()[0]->gameObject(), &world.content().GetTemplate("Leaf"));
    EXPECT_EQ(world.content().GetTemplate("Leaf").GetComponent<Linker>()->hits, 4);
}

} // namespace

namespace {

// Nested("[", "]", 3) gives "[[[]]]".
std::string Nested(const std::string& open, const std::string& close, int levels) {
    std::string out;
    for (int i = 0; i < levels; ++i) {
        out += open;
    }
    for (int i = 0; i < levels; ++i) {
        out += close;
    }
    return out;
}

// `levels` objects, each the only child of the one before, with `inner` inside the last.
std::string Chain(int levels, const std::string& inner = R"({"name":"leaf"})") {
    std::string out = inner;
    for (int i = 0; i < levels; ++i) {
        // Each turn wraps the text in an object and an array, so one object level costs two JSON
        // levels. Chain(70) has about 143 JSON levels, under 256, and so reaches the limit of 64
        // objects first; Chain(5000) fails on JSON depth.
        out = R"({"name":"n","children":[)" + out + "]}";
    }
    return out;
}

// Files that break the reader itself rather than a field: each is refused as content, naming the file.
TEST_F(IncludeTest, HostileFilesAreContentErrorsNamingTheFile) {
    std::filesystem::create_directories(dir / "prefabs");
    // Folders with names like content files: the path exists, but there is no text to read from
    // it.
    std::filesystem::create_directories(dir / "folder.json");
    std::filesystem::create_directories(dir / "prefabs/Hollow.json");
    Write("prefabs/Tall.json", Chain(40)); // 41 levels
    Write("prefabs/Linked.json", R"({"name":"Linked","components":[{"type":"Linker"}]})");
    struct Case {
        std::string main;
        std::string expected;
    };
    // Tall is 41 levels high. Under a chain of 30 that makes 71, above the limit of 64; under a
    // chain of 20 it makes 61 and must load.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","position":[0,1e400,0]}]})", "main.json: /: not usable JSON"},
        {"{\"objects\":[" + Nested("[", "]", 20000) + "]}", "main.json: /: nested deeper than 256 levels"},
        {R"({"objects":[)" + Chain(5000) + "]}", "main.json: /: nested deeper than 256 levels"},
        {R"({"objects":[)" + Chain(70) + "]}", "objects nest deeper than 64 levels"},
        // A template placed deep counts with its own height.
        {R"({"objects":[)" + Chain(30, R"({"prefab":"Tall"})") + "]}", "objects nest deeper than 64 levels"},
        {R"({"objects":[)" + Chain(20, R"({"prefab":"Tall"})") + "]}", ""},
        {R"({"objects":[{"include":"folder.json"}]})", "folder.json: /: is a folder, not a content file"},
        {R"({"objects":[{"prefab":"Hollow"}]})", "Hollow.json: /: is a folder, not a content file"},
        {R"({"objects":[{"prefab":"Linked","override":{"Linker":{"enabled":5}}}]})",
         "main.json: /objects/0/override/Linker/enabled: expected true or false"},
    };
    for (const auto& c : cases) {
        Write("main.json", c.main);
        // A new world for each case, so templates loaded by an earlier one cannot affect the
        // result.
        engine::World world{{.contentDir = dir}};
        std::string error = "no error";
        try {
            world.LoadSceneNow(dir / "main.json");
        } catch (const engine::ContentError& e) {
            error = e.what();
        }
        // An empty expectation means that the file must load without an error.
        if (c.expected.empty()) {
            EXPECT_EQ(error, "no error");
        } else {
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        }
    }
    engine::World world{{.contentDir = dir}};
    // Here the folder is given as the scene file itself, not reached through an include.
    EXPECT_THROW(world.LoadSceneNow(dir / "folder.json"), engine::ContentError);
}

// Chains of templates, each holding the next (as its child, as its root, or
// by a reference): refused at the depth limit before recursing any deeper,
// where 5,000 of them used to overflow the stack.
TEST_F(IncludeTest, AChainOfTemplatesIsRefusedAtTheDepthLimit) {
    std::filesystem::create_directories(dir / "prefabs");
    constexpr int Links = 2500;
    for (int i = 0; i < Links; ++i) {
        const std::string next = std::to_string(i + 1);
        Write("prefabs/Child" + std::to_string(i) + ".json",
              R"({"name":"c","children":[{"prefab":"Child)" + next + R"("}]})");
        Write("prefabs/Root" + std::to_string(i) + ".json", R"({"prefab":"Root)" + next + R"("})");
        Write("prefabs/Ref" + std::to_string(i) + ".json",
              R"({"name":"r","components":[{"type":"Linker","target":"@Ref)" + next + R"("}]})");
    }
    const std::pair<const char*, const char*> cases[] = {
        {"Child0", "objects nest deeper than 64 levels, counting the templates that hold them"},
        {"Root0", "objects nest deeper than 64 levels, counting the templates that hold them"},
        {"Ref0", "templates nest deeper than 64 levels"},
    };
    for (const auto& [first, expected] : cases) {
        Write("main.json", std::string(R"({"objects":[{"prefab":")") + first + R"("}]})");
        engine::World world{{.contentDir = dir}};
        std::string error = "no error";
        try {
            world.LoadSceneNow(dir / "main.json");
        } catch (const engine::ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(expected), std::string::npos) << first << ": " << error;
    }
}

} // namespace

namespace {

TEST(RefTest, ReadingAnEmptyOrDeadHandleIsANamedErrorNotACrash) {
    engine::World world{{.contentDir = "/nonexistent-content"}};
    engine::GameObject& object = world.scene().CreateObject("Gone");
    engine::Ref<engine::GameObject> empty, dead(object);
    // Destroyed at once and not at the end of a frame, so the second handle is already dead when
    // it is read below.
    world.scene().DestroyImmediate(object);
    // A handle that was never set and one whose object is gone must give the same message.
    for (const auto* ref : {&empty, &dead}) {
        try {
            (void)(*ref)->name;
            // Not fatal, so the other handle is still checked if this one fails to throw.
            ADD_FAILURE();
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "a reference to engine::GameObject is not set");
        }
    }
    try {
        // The caller's own text takes the place of the type name in the message.
        engine::Required(empty, "Zone ZoneFiller");
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Zone ZoneFiller is not set");
    }
}

} // namespace
