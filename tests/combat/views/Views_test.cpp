// Fighter views: bar and texts, name lines, buff markers, hit effects, the damage-number queues,
// and the figure components that follow a view's actions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/views/DamageNumberShow.h"
#include "combat/views/HeroContainer.h"
#include "combat/views/HurtShow.h"
#include "combat/views/MonsterContainer.h"
#include "combat/views/SkillName.h"
#include "combat/views/UICharacter.h"
#include "engine/Scene.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/NumContainer.h"
#include "framework/ui/Progress.h"
#include "tests/support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// The battle screen's two views, shown with no map entered (so no monster comes by itself).
class ViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    main = Main::BuildScene();
    screen = main->sceneLayer->Find("UIGamePlay");
    ASSERT_NE(screen, nullptr);
    screen->SetActive(true);
    hero = screen->Find("hero")->GetComponent<UICharacter>();
    mon = screen->Find("mon")->GetComponent<UICharacter>();
    skeleton = screen->Find("mon/figure")->GetComponent<engine::SkeletalFigure>();
    heroAnim = main->HeroController()->anim;
    ASSERT_TRUE(hero && mon && skeleton && heroAnim);
    frames.Step();  // every component has started
  }
  static std::shared_ptr<BattleUnit> Monster(int32_t type, int32_t level, const std::string& name) {
    auto u = std::make_shared<BattleUnit>();
    u->kind = 2;
    u->type = type;
    u->level = level;
    u->name = name;
    u->assetsdata = "wolf";
    u->skin = "grey";
    return u;
  }
  static Strings Markers(const UICharacter* v) {
    Strings out;
    for (auto& m : v->buffIdList) out.push_back(std::to_string(m.id) + (m.obj ? "" : "-"));
    return out;
  }
  testsupport::FrameDriver frames;
  Main* main = nullptr;
  engine::Node* screen = nullptr;
  UICharacter* hero = nullptr;
  UICharacter* mon = nullptr;
  engine::SkeletalFigure* skeleton = nullptr;
  engine::Animator* heroAnim = nullptr;
};

TEST_F(ViewsTest, BarAndHitPointText) {
  mon->SetHpProess(0, 0);  // an empty fighter
  EXPECT_FALSE(std::isnan(mon->hpProgress->mask->fillAmount));
  EXPECT_EQ(mon->hpProgress->mask->fillAmount, 0);
  EXPECT_EQ(mon->hpProgress->numTxt->text, "0/0");

  mon->SetHpProess(1500000, 3000000);
  EXPECT_FLOAT_EQ(mon->hpProgress->mask->fillAmount, 0.5f);
  EXPECT_EQ(mon->hpProgress->numTxt->text, "150万/300万");
  mon->HpChange(750000);
  EXPECT_FLOAT_EQ(mon->hpProgress->topMask->fillAmount, 0.25f);  // the slide's target
  EXPECT_EQ(mon->hpProgress->numTxt->text, "750000/300万");
  mon->SetHpProess(5, 0);
  mon->HpChange(3);
  EXPECT_EQ(mon->hpProgress->topMask->fillAmount, 0);
}

TEST_F(ViewsTest, NameLines) {
  auto h = std::make_shared<BattleUnit>();
  h->kind = 1;
  hero->SetData(h);
  EXPECT_EQ(hero->nameTxt->text, "<color='#FFC800'>英雄</color>");
  ConfigManager::nickname = "阿强";
  hero->SetData(h);
  EXPECT_EQ(hero->nameTxt->text, "<color='#FFC800'>阿强</color>");
  h->kind = 3;
  hero->SetData(h);
  EXPECT_EQ(hero->nameTxt->text, "");

  struct Case {
    int32_t type;
    std::string line;
  };
  for (const Case& c : {Case{1, "<color='#FFFFFF'>LV7 狼</color>"}, Case{2, "<color='#ff00ff'>LV7 狼</color>"},
                        Case{3, "<color='#FF6600'>LV7 狼</color>"}, Case{4, "<color='#FF7FF0'>狼</color>"},
                        Case{5, "<color='#FF0000'>狼</color>"}, Case{9, "<color='#FFFFFF'>LV7 狼</color>"}}) {
    mon->SetData(Monster(c.type, 7, "狼"));
    EXPECT_EQ(mon->nameTxt->text, c.line) << "type " << c.type;
  }
}

TEST_F(ViewsTest, BuffMarkers) {
  using V = std::vector<BuffIconVo>;
  mon->SetBuffs(7, {});
  ASSERT_EQ(Markers(mon), (Strings{"7"}));
  engine::NodeRef icon = mon->buffIdList[0].obj;
  EXPECT_EQ(icon->parent(), mon->buffBox);
  EXPECT_EQ(icon->Find("img")->GetComponent<engine::Image>()->sprite, "Talent/Icon/7");

  // Effects sit on the figure: half its height, or on top.
  mon->SetBuffs(101, V{{7, 2}});
  mon->SetBuffs(102, V{{7, 2}, {101, 1}});
  ASSERT_EQ(Markers(mon), (Strings{"7", "101", "102"}));
  EXPECT_EQ(mon->buffIdList[1].obj->parent(), mon->node());
  EXPECT_FLOAT_EQ(mon->buffIdList[1].obj->localPosition.y, mon->roleHihgt * 0.5f);
  EXPECT_FLOAT_EQ(mon->buffIdList[2].obj->localPosition.y, mon->roleHihgt);
  EXPECT_GT(mon->roleHihgt, 0);

  // A marker already shown is not added again; nothing changes.
  mon->SetBuffs(101, V{{7, 1}, {101, 1}, {102, 1}});
  EXPECT_EQ(Markers(mon), (Strings{"7", "101", "102"}));

  // Markers without an icon go (objects destroyed); the new one is added after the walk.
  engine::NodeRef effect101 = mon->buffIdList[1].obj;
  mon->SetBuffs(9, V{{101, 1}});
  EXPECT_EQ(Markers(mon), (Strings{"101", "9"}));
  EXPECT_FALSE(icon);
  EXPECT_TRUE(effect101);

  // An empty list clears every marker, then adds the new id; 0 adds nothing.
  mon->SetBuffs(3312, {});
  EXPECT_EQ(Markers(mon), (Strings{"3312"}));
  mon->SetBuffs(0, {});
  EXPECT_TRUE(mon->buffIdList.empty());

  // A marker whose object something else removed is dropped without touching it.
  mon->SetBuffs(8, {});
  engine::Node::Destroy(mon->buffIdList[0].obj.get());
  frames.Step();
  mon->SetBuffs(0, {});
  EXPECT_TRUE(mon->buffIdList.empty());

  // Buff with talent 0 leaves the markers alone.
  mon->SetBuffs(8, {});
  mon->Buff(0, {});
  EXPECT_EQ(Markers(mon), (Strings{"8"}));
}

TEST_F(ViewsTest, HitEffectIsMirroredOnTheMonsterAndRemovesItself) {
  DemageVo d;
  d.demage = 12;
  d.type = HurtType::Hurt;
  mon->Hit(d);
  hero->Hit(d);
  ASSERT_EQ(mon->skillContainer->childCount(), 1u);
  EXPECT_EQ(mon->skillContainer->GetChild(0)->localScale, (engine::Vec3{-1, 1, 0}));
  EXPECT_EQ(hero->skillContainer->GetChild(0)->localScale, (engine::Vec3{1, 1, 1}));
  frames.Advance(1.0);
  EXPECT_EQ(mon->skillContainer->childCount(), 0u);
  EXPECT_EQ(hero->skillContainer->childCount(), 0u);
}

TEST_F(ViewsTest, MonsterFigureFollowsTheView) {
  mon->SetData(Monster(1, 3, "狼"));
  EXPECT_EQ(skeleton->builds, 1);
  EXPECT_EQ(skeleton->builtData, "Monster/Source_Animations/wolf");
  EXPECT_EQ(skeleton->skin, "grey");
  EXPECT_EQ(skeleton->Current(0), "Idle");

  // An attack plays once and returns to idle by itself; a stand then changes nothing.
  skeleton->calls.clear();
  mon->Attack(0);
  EXPECT_EQ(skeleton->Current(0), "Attack");
  mon->Stand();
  EXPECT_EQ(skeleton->calls, (Strings{"set 0 Attack", "add 0 Idle loop 0"}));
  frames.Advance(1.05);
  EXPECT_EQ(skeleton->Current(0), "Idle");
  EXPECT_TRUE(skeleton->CurrentLoops(0));

  mon->Dead();
  EXPECT_EQ(skeleton->Current(0), "Dead");
  mon->Dead();
  EXPECT_EQ(skeleton->calls.back(), "set 0 Dead");
  EXPECT_EQ(skeleton->calls.size(), 3u);

  // Hidden, the figure no longer listens.
  screen->SetActive(false);
  mon->Stand();
  EXPECT_EQ(skeleton->Current(0), "Dead");
}

TEST_F(ViewsTest, HeroFigureTriggersAndSkillBanner) {
  auto h = std::make_shared<BattleUnit>();
  h->kind = 1;
  hero->SetData(h);
  hero->Attack(0);
  hero->Stand();  // a stand right after an attack does not restart idle
  hero->Attack(5);
  hero->Dead();
  EXPECT_EQ(heroAnim->triggers, (Strings{"idle", "attack", "skill", "die"}));
  EXPECT_FALSE(main->HeroController()->alive);
  hero->Stand();
  EXPECT_TRUE(main->HeroController()->alive);

  SkillName* banner = hero->skillName;
  ASSERT_TRUE(banner->node()->activeSelf());  // shown by the skill
  EXPECT_EQ(banner->namePic->sprite, "Skill/Name/5");
  EXPECT_TRUE(banner->anmis->GetBool("play"));
  frames.Advance(0.9);
  EXPECT_TRUE(banner->node()->activeSelf());
  frames.Advance(0.1);
  EXPECT_FALSE(banner->node()->activeSelf());
  EXPECT_FALSE(banner->anmis->GetBool("play"));
  // Shown again, the banner plays its whole animation again.
  hero->Attack(6);
  frames.Step();
  EXPECT_TRUE(banner->node()->activeSelf());
  EXPECT_EQ(main->HeroController()->rb->gravityScale, 5);
}

TEST(HeroControllerTest, RunJumpAndHurt) {
  testsupport::UseShippedData();
  Main* main = Main::BuildScene();
  main->sceneLayer->Find("UIGamePlay")->SetActive(true);
  HeroController* c = main->HeroController();
  c->RunLeft();
  EXPECT_LT(c->node()->localScale.x, 0);
  EXPECT_EQ(c->rb->velocity, (engine::Vec2{-10, 0}));
  EXPECT_TRUE(c->anim->GetBool("isRun"));
  c->Hurt();  // facing left: pushed right
  EXPECT_EQ(c->rb->impulses.back(), (engine::Vec2{5, 5}));
  c->Jump();
  EXPECT_TRUE(c->isJumping);
  EXPECT_EQ(c->rb->velocity.y, 15);
  c->Jump();  // once in the air
  c->OnTriggerEnter2D(nullptr);  // still rising: no landing
  EXPECT_TRUE(c->isJumping);
  c->rb->velocity.y = -1;
  c->OnTriggerEnter2D(nullptr);
  EXPECT_FALSE(c->isJumping);
  EXPECT_FALSE(c->anim->GetBool("isJump"));
  c->RunRight();
  c->RunStop();
  EXPECT_GT(c->node()->localScale.x, 0);
  EXPECT_EQ(c->rb->velocity.x, 0);
}

// The damage-number queue of the hero view. A number follows the previous one in the first frame
// at which 0.1 s have passed: on 1/32 s frames, every fourth frame.
class DamageQueueTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    show = hero->damageNumberShow;
    prefab = show->numberPrefab;
    frames.dt = 1.0f / 32;  // exact in binary
  }
  static DemageVo Hit(int64_t n, HurtType t = HurtType::Hurt) {
    DemageVo d;
    d.demage = n;
    d.type = t;
    return d;
  }
  float ContainerY() const { return show->container->localPosition.y; }
  DamageNumberShow* show = nullptr;
  engine::DamageNumber* prefab = nullptr;
};

TEST_F(DamageQueueTest, AtMostThirtyWait) {
  for (int i = 1; i <= 31; ++i) show->AddHurt(Hit(i));
  EXPECT_EQ(show->demageList.size(), 30u);
  EXPECT_EQ(show->demageList.back().demage, 30);
  frames.Step(32);  // frames 1, 5, ... 29 of one second
  EXPECT_EQ(prefab->spawned.size(), 8u);
  EXPECT_EQ(prefab->spawned[0]->text, "1");
}

TEST_F(DamageQueueTest, CloseHitsStackUpwardAndShowATenthOfASecondApart) {
  frames.Advance(1.0);  // quiet
  const float y0 = ContainerY();
  show->AddHurt(Hit(5));
  frames.Step();
  ASSERT_EQ(prefab->spawned.size(), 1u);
  EXPECT_EQ(ContainerY(), y0);  // after quiet the number shows at once, without a shift
  frames.Step();
  show->AddHurt(Hit(6));  // about 0.05 s after the first
  frames.Step(2);
  EXPECT_EQ(prefab->spawned.size(), 1u);
  frames.Step();  // 0.125 s after the first: the first frame 0.1 s on
  ASSERT_EQ(prefab->spawned.size(), 2u);
  EXPECT_EQ(ContainerY(), y0 + 20);
  EXPECT_EQ(prefab->spawned[1]->text, "6");
  // The number is anchored to the view's rectangle, shows as text and goes by itself.
  EXPECT_NE(prefab->spawned[1]->anchor.find("hero/damageNumberShow/container/rectParent"), std::string::npos);
  ASSERT_EQ(show->rectParent->childCount(), 2u);
  EXPECT_EQ(show->rectParent->GetChild(1)->GetComponent<engine::Text>()->text, "6");
  frames.Advance(1.1);
  EXPECT_EQ(show->rectParent->childCount(), 0u);
}

TEST_F(DamageQueueTest, ColourAndTextByKind) {
  struct Case {
    HurtType type;
    std::string text;
    engine::Color color;
  };
  const std::vector<Case> cases = {
      {HurtType::AddHp, "9", {0, 1, 0, 1}},     {HurtType::Hurt, "9", {1, 0, 0, 1}},
      {HurtType::MagicHurt, "9", {0, 0, 1, 1}}, {HurtType::Crit, "9", {1, 0, 1, 1}},
      {HurtType::MagicCrit, "9", {0, 1, 0, 1}}, {HurtType::Miss, "Miss", {1, 0.92f, 0.016f, 1}},
      {HurtType::Drug, "9", {0, 1, 1, 1}},      {static_cast<HurtType>(42), "9", {1, 0, 0, 1}}};
  for (const Case& c : cases) show->AddHurt(Hit(9, c.type));
  frames.Advance(1.0);
  ASSERT_EQ(prefab->spawned.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(prefab->spawned[i]->text, cases[i].text) << i;
    EXPECT_EQ(prefab->spawned[i]->color, cases[i].color) << i;
  }
}

TEST_F(DamageQueueTest, PictureDigitsShowAndRemoveThemselves) {
  engine::Node* n = engine::Node::Create("hurt", main->winLayer);
  auto* hurt = n->AddComponent<HurtShow>();
  for (int i = 0; i < 31; ++i) hurt->AddHurt(Hit(123, HurtType::Crit));
  EXPECT_EQ(hurt->demageList.size(), 30u);
  frames.Step();
  ASSERT_EQ(n->childCount(), 1u);
  engine::NodeRef first = n->GetChild(0);
  auto* num = first->GetComponent<HpNum>();
  EXPECT_EQ(num->numContainer->node()->localScale, (engine::Vec3{1.2f, 1.2f, 0}));
  frames.Step(4);
  EXPECT_EQ(n->childCount(), 2u);
  EXPECT_EQ(hurt->container.get(), n->GetChild(1));
  // Each number removes itself 1.2 s after it came; the queue's container may go with it.
  frames.Advance(1.2);
  EXPECT_FALSE(first);
  hurt->demageList.clear();
  frames.Advance(1.5);
  EXPECT_EQ(n->childCount(), 0u);
  hurt->AddHurt(Hit(1, HurtType::Miss));
  frames.Step();
  EXPECT_EQ(n->childCount(), 1u);
  num = n->GetChild(0)->GetComponent<HpNum>();
  engine::Node* pic = num->CreatePic("NumContainer", ResourceType::Root, 3, 4);
  EXPECT_EQ(pic, nullptr);  // no template by that whole path
}

}  // namespace
