// Callback order within a frame and across activation, scene loads, messages, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {

// One list shared by the recorders of a test, so the order between different objects can be seen.
// The fixture clears it at the start, and tests clear it again before the phase they want to look
// at.
std::vector<std::string> g_log;

// Writes a line of the form "tag.Callback" for each callback it receives, so a test can compare a
// whole sequence at once. The tag is read when the callback runs, so one that comes before the tag
// is set is logged without it.
class Recorder : public Behaviour<Recorder> {
public:
    std::string tag;
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    void Ping(int n) { g_log.push_back(tag + ".Ping" + std::to_string(n)); }
    void Tick() { g_log.push_back(tag + ".Tick"); }
    // Makes Ping and Tick callable by name, which is how SendMessage reaches them.
    static void DeclareOps(OpTable& ops) {
        ENGINE_OP(ops, Recorder, Ping);
        ENGINE_OP(ops, Recorder, Tick);
    }
};

// Has no handler for Ping, so it can stand between two recorders in the message test as a
// component to be passed over.
class UpdateOnly : public Behaviour<UpdateOnly> {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Lifecycle : public testing_support::EngineFixture {
protected:
    Lifecycle() { g_log.clear(); }
    // The tag is set only after AddComponent has returned. Outside BeginBuild and EndBuild, Awake
    // has already run by then and is logged as ".Awake" with no name.
    Recorder* Make(const std::string& tag, Transform* parent = nullptr) {
        auto* r = engine->CreateObject(tag, parent)->AddComponent<Recorder>();
        r->tag = tag;
        return r;
    }
};

TEST_F(Lifecycle, OneFrameRunsCallbacksInTheEngineOrder) {
    // AddComponent outside a build calls Awake at once; the tag is set after, so build instead.
    engine->BeginBuild();
    Make("a");
    engine->EndBuild();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    driver.Step(2); // 2/60 s: the second frame holds the first 0.02 s physics step
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

// With this order an OnEnable may rely on the Awake of any other object built in the same batch,
// even one created later.
TEST_F(Lifecycle, BuildRunsEveryAwakeBeforeAnyEnableInCreationOrder) {
    engine->BeginBuild();
    Recorder* a = Make("a");
    Make("b", &a->transform());
    engine->EndBuild();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
}

TEST_F(Lifecycle, ActivationTogglesEnableAndDisableDownTheTree) {
    engine->BeginBuild();
    Recorder* parent = Make("p");
    Recorder* child = Make("c", &parent->transform());
    Recorder* hidden = Make("h", &parent->transform());
    // Switched off on its own account, so it stays off whatever its parent does.
    hidden->gameObject()->SetActive(false);
    engine->EndBuild();
    g_log.clear();

    parent->gameObject()->SetActive(false);
    // The parent comes before the child, and "h" is absent because it was not enabled and so has
    // nothing to disable.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // The child's own flag remains set; it is inactive only through its parent, which is why it
    // comes back when the parent does.
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    g_log.clear();
    driver.Step(3);
    EXPECT_TRUE(g_log.empty()) << "inactive objects get no per-frame callbacks";

    parent->gameObject()->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
    g_log.clear();
    // Start comes once, before the first Update, even after a disable.
    driver.Step(1);
    // No frame ran before the parent was switched off, so both Start calls are still due here, and
    // both come before the first Update.
    EXPECT_EQ(g_log[0], "p.Start");
    EXPECT_EQ(g_log[1], "c.Start");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "h.Start"), 0);
    g_log.clear();
    child->SetEnabled(false);
    // Repeating the same state does nothing, so the log below holds a single OnDisable.
    child->SetEnabled(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(Lifecycle, ExecutionOrderPutsLateComponentsAfterOthers) {
    engine->BeginBuild();
    Recorder* last = Make("last");
    // Created first but given the highest order, so creation order alone would put it at the
    // front. The other two keep the default and run in creation order.
    last->executionOrder = 1000;
    Make("x");
    Make("y");
    engine->EndBuild();
    driver.Step(1);
    std::vector<std::string> updates;
    // The dot in ".Update" keeps LateUpdate and FixedUpdate out of the filtered list.
    for (auto& s : g_log)
        if (s.find(".Update") != std::string::npos) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"x.Update", "y.Update", "last.Update"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
    class Destroyer : public Behaviour<Destroyer> {
    public:
        Ref<GameObject> target;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            // The reference is empty once the target has gone, so later frames stop here and do
            // not destroy it twice.
            if (!target) return;
            Engine::Current().Destroy(target.Get());
            // Read straight after the call, in the same Update, to show that Destroy only marks
            // the object.
            sawAliveAfterDestroy = static_cast<bool>(target);
        }
    };
    engine->BeginBuild();
    Recorder* victim = Make("v");
    Make("vc", &victim->transform());
    auto* d = engine->CreateObject("d")->AddComponent<Destroyer>();
    d->target = victim->gameObject();
    engine->EndBuild();
    // Taken before the frame runs, because the child can no longer be looked up through its parent
    // afterwards.
    Ref<Recorder> childRef = victim->gameObject()->FindChild("vc")->GetComponent<Recorder>();
    g_log.clear();
    driver.Step(1);
    EXPECT_TRUE(d->sawAliveAfterDestroy) << "still there for the rest of the frame";
    EXPECT_FALSE(d->target);
    EXPECT_FALSE(childRef) << "children go with their parent";
    // The victim still got this frame's late callback, then went away.
    auto late = std::find(g_log.begin(), g_log.end(), "v.LateUpdate");
    auto gone = std::find(g_log.begin(), g_log.end(), "v.OnDestroy");
    ASSERT_NE(gone, g_log.end());
    // If the late callback were missing, late would be the end of the log, which is not before
    // gone, so this check fails in that case too.
    EXPECT_LT(late, gone);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    GameObject* go = engine->CreateObject("x");
    Ref<GameObject> ref = go;
    engine->Destroy(go, 0.5f);
    // 0.45 s is short of the 0.5 s delay and the further 0.1 s brings the total to 0.55 s, which
    // leaves room for whole frames on both sides.
    driver.RunSeconds(0.45f);
    EXPECT_TRUE(ref);
    driver.RunSeconds(0.1f);
    EXPECT_FALSE(ref);
}

// Loads one scene at once, marks one of its two objects as persistent, then asks for a second
// scene and watches both objects through references that empty on destruction.
TEST_F(Lifecycle, SceneLoadKeepsPersistentObjectsOnly) {
    engine->RegisterScene("One", [this](Scene&) {
        Make("keep");
        Make("drop");
    });
    engine->RegisterScene("Two", [this](Scene&) { Make("fresh"); });
    engine->LoadSceneImmediate("One");
    Ref<GameObject> keep = engine->Find("keep");
    Ref<GameObject> drop = engine->Find("drop");
    engine->DontDestroyOnLoad(keep.Get());
    engine->LoadScene("Two");
    EXPECT_TRUE(drop) << "the load waits for the end of the frame";
    driver.Step(1);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_NE(engine->Find("fresh"), nullptr);
    EXPECT_EQ(engine->activeScene().name(), "Two");
    // Two recorders are alive at this point, "keep" and "fresh", so the result depends on which
    // scene is searched first.
    EXPECT_EQ(engine->FindObjectOfType<Recorder>()->tag, "keep") << "persistent scene is searched first";
}

TEST_F(Lifecycle, FindSkipsInactiveObjectsAndChildSearchIsDepthFirst) {
    GameObject* root = engine->CreateObject("root");
    GameObject* a = engine->CreateObject("a", &root->transform());
    // Renamed after creation, so it must no longer be found as "target"; otherwise the search
    // below might return it in place of b.
    engine->CreateObject("target", &a->transform())->SetName("deep");
    GameObject* b = engine->CreateObject("target", &root->transform());
    EXPECT_EQ(root->FindChild("deep")->transform().parent(), &a->transform());
    EXPECT_EQ(engine->Find("target"), b);
    b->SetActive(false);
    // The same object is the only one with that name, so once it is inactive the search by name
    // finds nothing.
    EXPECT_EQ(engine->Find("target"), nullptr);
    EXPECT_EQ(root->FindChild("target"), b) << "child lookups see inactive children";
}

TEST_F(Lifecycle, SendMessageCallsEveryHandlerOfThatName) {
    GameObject* go = engine->CreateObject("m");
    go->AddComponent<Recorder>()->tag = "r1";
    go->AddComponent<UpdateOnly>();
    go->AddComponent<Recorder>()->tag = "r2";
    // The recorders were added outside a build and have already logged their Awake calls without a
    // tag; those lines are dropped here.
    g_log.clear();
    // The result is the number of handlers called: two of the three components answer.
    EXPECT_EQ(go->SendMessage("Ping", 7), 2);
    // A message nobody answers is reported, and calls nothing.
    EXPECT_EQ(CountUnknownNames([&] { EXPECT_EQ(go->SendMessage("Nobody"), 0); }), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r1.Ping7", "r2.Ping7"}));
}

TEST_F(Lifecycle, TemplatesNeverRunAndCopiesDo) {
    GameObject* t = engine->CreateTemplate("tpl");
    t->AddComponent<Recorder>()->tag = "t";
    driver.Step(3);
    // Not even Awake has run on the template, although it was added outside a build.
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(t->activeInHierarchy());
    engine->Instantiate(*t);
    // No frame passes after Instantiate, so both callbacks ran inside that call. The tag was
    // copied before Awake, or the first line would have no name.
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

} // namespace
