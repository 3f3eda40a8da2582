/*
 * Builds small node trees, changes them, steps frames and compares the callbacks that ran with an
 * exact expected order. Probe components write their callbacks into one shared log, so the order
 * between nodes shows as well as the order within one. A test typically sets up its tree, clears
 * the log to drop the wake-up lines, acts, then compares. Nodes live in the current scene, which
 * is global, and updates run when the frame driver steps. The random test swaps fixed expectations
 * for a plain walk of the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "tests/support/TestSupport.h"

using engine::Behaviour;
using engine::Node;

namespace {
// One log for the whole program: it outlives a test, so the fixture empties it before each one.
std::vector<std::string> g_log;

// Writes lines such as "a.enable", the tag telling probes apart. The counter gives the number of
// updates without searching the log.
struct Probe : Behaviour {
  explicit Probe(std::string t) : tag(std::move(t)) {}
  std::string tag;
  int updates = 0;
  void Awake() override { g_log.push_back(tag + ".awake"); }
  void OnEnable() override { g_log.push_back(tag + ".enable"); }
  void Start() override { g_log.push_back(tag + ".start"); }
  void Update() override {
    ++updates;
    g_log.push_back(tag + ".update");
  }
  void OnDisable() override { g_log.push_back(tag + ".disable"); }
  void OnDestroy() override { g_log.push_back(tag + ".destroy"); }
  void OnApplicationPause(bool p) override { g_log.push_back(tag + (p ? ".pause" : ".resume")); }
};

// The log without the per-frame update lines.
std::vector<std::string> Events() {
  std::vector<std::string> out;
  for (auto& e : g_log)
    if (e.find(".update") == std::string::npos) out.push_back(e);
  return out;
}

// On an active node the probe wakes inside this call, so its awake and enable lines are already
// logged when it returns; on an inactive one nothing is logged yet.
Probe* AddProbe(Node* n, const std::string& tag) { return n->AddComponent<Probe>(tag); }
}  // namespace

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  testsupport::FrameDriver frames;
};

TEST_F(NodeTest, ChildrenPathsAndFinding) {
  Node* root = Node::Create("root");
  Node* a = Node::Create("a", root);
  Node* b = Node::Create("b", a);
  Node* c = Node::Create("c", root);
  EXPECT_EQ(root->childCount(), 2u);
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(root->Find("a/x"), nullptr);
  EXPECT_EQ(root->FindDeep("b"), b);
  // The deep search looks only below the node it starts from, so a node does not find itself.
  EXPECT_EQ(root->FindDeep("root"), nullptr);
  EXPECT_EQ(b->Path(), "root/a/b");
  EXPECT_EQ(b->PathFrom(root), "a/b");
  // A node that is not an ancestor gives an empty path rather than a partial one.
  EXPECT_EQ(c->PathFrom(a), "");
  EXPECT_TRUE(b->IsChildOf(root));
  EXPECT_EQ(engine::Scene::Current().FindAnywhere("b"), b);
}

TEST_F(NodeTest, SiblingOrder) {
  Node* root = Node::Create("root");
  Node* a = Node::Create("a", root);
  Node* b = Node::Create("b", root);
  Node* c = Node::Create("c", root);
  // The order goes from a, b, c to b, c, a; the others close the gap.
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(root->GetChild(2), a);
  EXPECT_EQ(a->GetSiblingIndex(), 2);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), c);
  c->SetSiblingIndex(99);  // clamped to the last place
  EXPECT_EQ(root->GetChild(2), c);
  // The order is already b, a, c here, so this also covers a move to the place the node holds.
  b->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), b);
}

TEST_F(NodeTest, ReparentKeepsWorldPlacementAndRefusesCycles) {
  Node* p1 = Node::Create("p1");
  p1->localPosition = {100, 50, 0};
  p1->localScale = {2, 2, 1};
  Node* p2 = Node::Create("p2");
  p2->localPosition = {-10, 0, 0};
  Node* child = Node::Create("child", p1);
  child->localPosition = {5, 5, 0};
  // The parent's scale applies to the child's offset before its position is added: 100 + 2 * 5 =
  // 110 and 50 + 2 * 5 = 60.
  EXPECT_EQ(child->WorldPosition(), (engine::Vec3{110, 60, 0}));
  // Keeping the world placement rewrites the local values: under p2 the position becomes 110 + 10
  // = 120 and 60, and the scale takes over the factor 2 that p1 used to supply.
  child->SetParent(p2, true);
  EXPECT_EQ(child->parent(), p2);
  EXPECT_EQ(child->WorldPosition(), (engine::Vec3{110, 60, 0}));
  EXPECT_EQ(child->localScale, (engine::Vec3{2, 2, 1}));
  p2->SetParent(child);  // would make a cycle
  EXPECT_EQ(p2->parent(), nullptr);
  // Without keeping the world placement the local values stay as they are, so the 120, 60 worked
  // out under p2 carries over and the node moves in the world.
  child->SetParent(p1, false);
  EXPECT_EQ(child->localPosition, (engine::Vec3{120, 60, 0}));
}

TEST_F(NodeTest, ActiveInHierarchyAndEnableDisableOrder) {
  Node* root = Node::Create("root");
  Node* mid = Node::Create("mid", root);
  Node* leaf = Node::Create("leaf", mid);
  // Switched off before the probes are added, so adding them cannot wake anything.
  root->SetActive(false);
  AddProbe(root, "r");
  AddProbe(leaf, "l");
  EXPECT_TRUE(g_log.empty()) << "inactive nodes do not wake";
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());

  root->SetActive(true);
  // Each node gets both awake and enable before the walk goes down to its children; awake is not
  // run for the whole tree first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.awake", "r.enable", "l.awake", "l.enable"}));
  g_log.clear();

  mid->SetActive(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"l.disable"}));
  g_log.clear();
  root->SetActive(false);  // leaf already inactive through mid: nothing more
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.disable"}));
  g_log.clear();
  mid->SetActive(true);  // root still off: leaf stays inactive
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(leaf->activeInHierarchy());
  root->SetActive(true);
  // Waking happens once in a component's life: a second activation logs enable without awake. The
  // leaf joins in because mid was switched on meanwhile.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.enable", "l.enable"}));
}

TEST_F(NodeTest, ComponentEnabledFlagAndStartBeforeFirstUpdate) {
  Node* n = Node::Create("n");
  Probe* p = AddProbe(n, "p");
  // The probe woke enabled when it was added, so this logs a disable after the enable. Start is
  // put off to a frame and does not happen while the component is disabled.
  p->SetEnabled(false);
  frames.Step(3);
  EXPECT_EQ(p->updates, 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.awake", "p.enable", "p.disable"}));
  g_log.clear();
  p->SetEnabled(true);
  frames.Step(2);
  // Two frames ran but start appears once, ahead of the first update.
  EXPECT_EQ(Events(), (std::vector<std::string>{"p.enable", "p.start"}));
  EXPECT_EQ(p->updates, 2);
}

TEST_F(NodeTest, DestroyRunsChildrenLastToFirstAndDetachesAtOnce) {
  Node* root = Node::Create("root");
  AddProbe(root, "root");
  Node* a = Node::Create("a", root);
  AddProbe(a, "a");
  Node* b = Node::Create("b", root);
  AddProbe(b, "b");
  g_log.clear();
  Node::Destroy(root);
  // No frame is stepped before this check: destruction runs inside the call. Children go before
  // their parent, so a parent's destroy callback runs when those of its children are over.
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.disable", "b.destroy", "a.disable", "a.destroy", "root.disable",
                                             "root.destroy"}));
  EXPECT_EQ(engine::Scene::Current().FindRoot("root"), nullptr);
}

namespace {
// Destroys its sibling and itself during its update, and creates a new node.
struct Wrecker : Behaviour {
  // Doubles as the trigger: while it is null the update does nothing, and it is cleared once used.
  Node* victim = nullptr;
  Node* spawned = nullptr;
  void Update() override {
    if (!victim) return;
    Node::Destroy(victim);
    victim = nullptr;
    // The parent must be read while this node is still in the tree.
    spawned = Node::Create("spawned", node()->parent());
    AddProbe(spawned, "s");
    // Comes last because the lines above still use this component and its node; nothing may touch
    // them after this call.
    Node::Destroy(node());
  }
};
}  // namespace

TEST_F(NodeTest, DestroyDuringAFrameKeepsTheIterationValid) {
  Node* root = Node::Create("root");
  Node* w = Node::Create("w", root);
  Node* v = Node::Create("v", root);
  AddProbe(v, "v");
  auto* wr = w->AddComponent<Wrecker>();
  wr->victim = v;
  g_log.clear();
  frames.Step();  // the victim comes after the wrecker in the same frame: it must not update
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "v.update"), 0);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "v.destroy"), g_log.end());
  EXPECT_EQ(root->childCount(), 1u);
  // The new node is fetched from the tree, since the component that holds the pointer to it was
  // destroyed in the frame.
  Node* spawned = root->GetChild(0);
  EXPECT_EQ(spawned->name(), "spawned");
  auto* sp = spawned->GetComponent<Probe>();
  EXPECT_EQ(sp->updates, 0) << "a node made during a frame starts the next one";
  frames.Step();
  EXPECT_EQ(sp->updates, 1);
}

namespace {
// The update lines of one frame, in order.
std::vector<std::string> UpdatesOfAFrame(testsupport::FrameDriver& frames) {
  g_log.clear();
  frames.Step();
  std::vector<std::string> out;
  // The suffix ".update" has 7 characters, so "a2.update" passes with length 9 and is cut to "a2".
  // Other events are dropped.
  for (auto& e : g_log)
    if (e.size() > 7 && e.compare(e.size() - 7, 7, ".update") == 0) out.push_back(e.substr(0, e.size() - 7));
  return out;
}

struct Quiet : Behaviour {};  // no update of its own

// Turns another node on or off during its update, and enables another component.
struct Switcher : Behaviour {
  // Both requests are cleared once carried out, so each assignment acts in a single frame.
  Node* target = nullptr;
  bool on = false;
  Behaviour* enable = nullptr;
  void Update() override {
    if (target) target->SetActive(on);
    target = nullptr;
    if (enable) enable->SetEnabled(true);
    enable = nullptr;
  }
};
}  // namespace

TEST_F(NodeTest, TheFrameUpdatesInTreeOrderAsTheTreeChanges) {
  Node* root = Node::Create("root");
  Node* a = Node::Create("a", root);
  Node* b = Node::Create("b", root);
  Node* c = Node::Create("c", b);
  Node* quiet = Node::Create("quiet", root);
  quiet->AddComponent<Quiet>();
  AddProbe(a, "a");
  AddProbe(b, "b");
  AddProbe(c, "c");
  using V = std::vector<std::string>;
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"a", "b", "c"}));
  // Moving c below a puts it ahead of b, since a node's whole subtree updates before its next
  // sibling.
  c->SetParent(a);
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"a", "c", "b"}));
  b->SetAsFirstSibling();
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"b", "a", "c"}));
  a->SetActive(false);
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"b"}));
  EXPECT_FALSE(c->activeInHierarchy());
  c->SetParent(quiet);  // out from under the inactive node
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"b", "c"}));
  a->SetActive(true);
  // Two probes on one node update in the order they were added.
  Probe* second = AddProbe(a, "a2");
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"b", "a", "a2", "c"}));
  a->DestroyComponent(second);
  b->GetComponent<Probe>()->SetEnabled(false);
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"a", "c"}));

  // Within a frame: a node switched on by an earlier update waits for the next frame, one
  // switched off is skipped at once, and a component enabled earlier in the frame updates.
  auto* sw = Node::Create("first")->AddComponent<Switcher>();
  // This node is a root, so it becomes the first root and its update runs before those of the
  // whole tree under test.
  sw->node()->SetAsFirstSibling();
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"a", "c"}));
  b->SetActive(false);
  sw->target = a;
  sw->on = false;
  sw->enable = b->GetComponent<Probe>();
  // The node is on again but its probe is still disabled from before, so b can update only through
  // the switcher's enable request.
  b->SetActive(true);
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"b", "c"}));
  sw->target = a;
  sw->on = true;
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"b", "c"}));
  EXPECT_EQ(UpdatesOfAFrame(frames), (V{"b", "a", "c"}));
}

// Random changes of a tree: after each, every node's activeInHierarchy is the walk to the root,
// and a frame updates the probes that a full walk of the tree finds, in its order.
TEST_F(NodeTest, KeptHierarchyStateMatchesAWalkOfTheTreeUnderRandomChanges) {
  // The fixed seed makes a failing step happen again on every run.
  std::mt19937 rng(7);
  // Plain pointers to live nodes; a destroyed node and its descendants must leave this list or
  // later steps would use dead ones.
  std::vector<Node*> nodes;
  int made = 0;
  auto pick = [&]() -> Node* {
    return nodes.empty() ? nullptr : nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
  };
  // Must run before the destroy call, because it asks the nodes themselves who their ancestors
  // are.
  auto forget = [&](Node* gone) { std::erase_if(nodes, [gone](Node* n) { return n == gone || n->IsChildOf(gone); }); };
  auto walkActive = [](const Node* n) {
    for (; n; n = n->parent())
      if (!n->activeSelf()) return false;
    return true;
  };
  // The reference order: a node's own enabled probes, then its children by index, with an inactive
  // node cutting off its whole subtree. It is a std::function because it calls itself.
  std::function<void(const Node*, std::vector<std::string>&)> walk = [&](const Node* n, std::vector<std::string>& out) {
    if (!n->activeSelf()) return;
    for (auto& c : n->components())
      if (auto* p = dynamic_cast<Probe*>(c.get()); p && p->enabled()) out.push_back(p->tag);
    for (size_t i = 0; i < n->childCount(); ++i) walk(n->GetChild(i), out);
  };
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    int op = std::uniform_int_distribution<int>(0, 9)(rng);
    Node* n = pick();
    // Three draws in ten create a node: 0 makes a root, 1 a child with a probe, 2 a bare child. An
    // empty list also ends up here, whatever was drawn.
    if (op <= 2 || !n) {
      nodes.push_back(Node::Create("n" + std::to_string(made++), op == 0 ? nullptr : n));
      if (op == 1) AddProbe(nodes.back(), nodes.back()->name());
    } else if (op == 3) {
      n->SetActive(!n->activeSelf());
    } else if (op == 4) {
      Node* p = pick();
      // A choice that would close a cycle, the node itself or one of its descendants, turns into a
      // move to the root.
      n->SetParent(p == n || (p && p->IsChildOf(n)) ? nullptr : p);
    } else if (op == 5) {
      // The index can exceed the number of siblings, which exercises the clamping too.
      n->SetSiblingIndex(std::uniform_int_distribution<int>(0, 3)(rng));
    } else if (op == 6 && nodes.size() > 20) {
      // Nodes are destroyed only above 20, so the tree keeps enough shape to test. Below that,
      // draw 6 falls through to the last branch and adds a Quiet.
      forget(n);
      Node::Destroy(n);
    } else if (op == 7) {
      if (auto* p = n->GetComponent<Probe>()) p->SetEnabled(!p->enabled());
      else AddProbe(n, n->name());
    } else if (op == 8) {
      if (auto* p = n->GetComponent<Probe>()) n->DestroyComponent(p);
    } else {
      n->AddComponent<Quiet>();
    }
    for (Node* k : nodes) ASSERT_EQ(k->activeInHierarchy(), walkActive(k)) << k->Path();
    std::vector<std::string> expected;
    for (auto& r : engine::Scene::Current().roots()) walk(r.get(), expected);
    // Comparing the full sequence catches a missing, an extra and a misplaced update alike.
    ASSERT_EQ(UpdatesOfAFrame(frames), expected);
  }
}

TEST_F(NodeTest, DelayedCallsRunOnGameTimeAndCanBeCancelled) {
  Node* n = Node::Create("n");
  Probe* p = AddProbe(n, "p");
  int fired = 0;
  // Quarters add up exactly in binary, so the second frame lands on 0.5 precisely: a call is due
  // as soon as the time reaches its delay.
  p->Invoke(0.5f, [&] { ++fired; });
  EXPECT_TRUE(p->IsInvoking());
  frames.StepDt(0.25f, 1);
  EXPECT_EQ(fired, 0);
  frames.StepDt(0.25f, 1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(p->IsInvoking());

  p->Invoke(0.1f, [&] { ++fired; });
  p->CancelInvoke();
  frames.StepDt(1.0f, 1);
  EXPECT_EQ(fired, 1);

  p->Invoke(0.1f, [&] { ++fired; });
  Node::Destroy(n);
  frames.StepDt(1.0f, 1);
  EXPECT_EQ(fired, 1) << "a destroyed component's delayed call never runs";
}

TEST_F(NodeTest, PauseReachesActiveComponentsAndPostedWorkRunsOnTheFrame) {
  Node* n = Node::Create("n");
  AddProbe(n, "p");
  Node* off = Node::Create("off");
  off->SetActive(false);
  AddProbe(off, "o");
  g_log.clear();
  engine::Scene::Current().SetPaused(true);
  engine::Scene::Current().SetPaused(false);
  // Pausing calls the components at once, without a frame. The probe on the inactive node stays
  // silent.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.pause", "p.resume"}));

  int ran = 0;
  std::thread t([&] { engine::Scene::Current().Post([&] { ++ran; }); });
  // Joining first makes the read of the counter free of a race, and the zero after it shows that
  // the work did not run on the posting thread.
  t.join();
  EXPECT_EQ(ran, 0);
  frames.Step();
  EXPECT_EQ(ran, 1);
}

TEST_F(NodeTest, FrameTimeAdvances) {
  engine::Time::SetFixedDeltaTime(0.02f);
  frames.StepDt(0.4f, 3);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.4f);
  // Three frames of 0.4 give 1.2; the tolerance takes up the rounding of 0.4 as a float.
  EXPECT_NEAR(engine::Time::time(), 1.2, 1e-6);
  EXPECT_EQ(engine::Time::frameCount(), 3);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(NodeTest, FrameServicesRunByRankBetweenTheHooksAndTheDelayedCalls) {
  engine::Scene::Reset();
  auto& scene = engine::Scene::Current();
  Node* n = Node::Create("n");
  Probe* p = AddProbe(n, "p");
  scene.AddFrameHook([] { g_log.push_back("hook"); });
  // Services outlive a scene reset, so their ids are kept for removal at the end.
  std::vector<int> ids;
  auto add = [&](int rank, std::string tag) {
    ids.push_back(scene.AddFrameService(rank, [tag] { g_log.push_back(tag); }));
    return ids.back();
  };
  // The highest rank is registered first, so registration order alone could not give the expected
  // result.
  add(20, "s20");
  bool added = false;
  ids.push_back(scene.AddFrameService(10, [&] {
    g_log.push_back("s10a");
    if (!added) add(0, "s0");  // joins from the next frame
    added = true;
  }));
  // Shares rank 10 with the service before it, and runs after it because it was added later.
  int b = add(10, "s10b");
  // A delay of zero still waits for the end of the frame's services, but fires in the same frame.
  p->Invoke(0, [] { g_log.push_back("delayed"); });
  g_log.clear();
  frames.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.start", "p.update", "hook", "s10a", "s10b", "s20", "delayed"}));

  scene.RemoveFrameService(b);
  g_log.clear();
  frames.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.update", "hook", "s0", "s10a", "s20"}));

  // Reset drops the nodes and the hooks; the services stay registered.
  engine::Scene::Reset();
  g_log.clear();
  frames.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"s0", "s10a", "s20"}));
  // The services must go before this test returns, since one of them refers to its local
  // variables. The list still holds the id removed earlier, so removing an id twice is covered as
  // well.
  for (int id : ids) scene.RemoveFrameService(id);
  g_log.clear();
  frames.Step();
  EXPECT_TRUE(g_log.empty());
}
