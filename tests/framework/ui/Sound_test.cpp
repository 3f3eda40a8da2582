/*
 * Checks the music and effect players, each reached through its Ist() instance, and the sound
 * switch that mutes both and stores the choice in the preferences. Shipped templates and the built
 * scene show how the players attach to the main camera. Nodes made by hand cover playback, a
 * missing audio source and destruction.
 */
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/ui/MusicBase.h"
#include "framework/ui/SoundBase.h"
#include "liveops/main_screen/SettingModel.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::AudioSource;
using engine::Node;

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    // Set before the reload, so that the preferences come from this test's own directory and a
    // sound setting stored by another test can't leak in.
    engine::Files::SetPersistentDir(dir.str());
    engine::Preferences::Reload();
    camera = Node::Create("Main Camera");
    // Away from the origin, so a player that kept its world position when moved under the camera
    // would show a local position of (-5, -6, -7) instead of zero.
    camera->localPosition = {5, 6, 7};
    camera->AddComponent<engine::Camera>()->isMain = true;
  }
  testsupport::TempDir dir;
  Node* camera = nullptr;
};

TEST_F(Sound, ShippedAudioObjectsBindTheirClipsAndMoveUnderTheCamera) {
  // Both are loaded without a parent, which is the case in which a player attaches itself to the
  // main camera.
  auto music = engine::Templates::LoadChecked("Audio/Music", nullptr);
  auto sound = engine::Templates::LoadChecked("Audio/Sound", nullptr);
  ASSERT_TRUE(music.errors.empty()) << music.errors.front();
  ASSERT_TRUE(sound.errors.empty()) << sound.errors.front();
  ASSERT_NE(MusicBase::Ist(), nullptr);
  ASSERT_NE(SoundBase::Ist(), nullptr);
  for (Node* n : {music.node, sound.node}) {
    EXPECT_EQ(n->parent(), camera);
    EXPECT_EQ(n->localPosition, (engine::Vec3{0, 0, 0}));
  }
  EXPECT_EQ(MusicBase::Ist()->myAudio, music.node->GetComponent<AudioSource>());
  EXPECT_EQ(SoundBase::Ist()->myAudio, sound.node->GetComponent<AudioSource>());
  EXPECT_FALSE(MusicBase::Ist()->boss.empty());
  SoundBase* s = SoundBase::Ist();
  for (const std::string* clip : {&s->click, &s->openWindows, &s->upLevel, &s->equipUpLevel, &s->stren, &s->soulComp,
                                  &s->buy, &s->reBorn, &s->cure})
    EXPECT_FALSE(clip->empty());
}

TEST_F(Sound, TheGameSceneHoldsBothPlayers) {
  Main::BuildScene();
  ASSERT_NE(MusicBase::Ist(), nullptr);
  ASSERT_NE(SoundBase::Ist(), nullptr);
  ASSERT_NE(engine::Camera::main(), nullptr);
  // Compared with the current main camera rather than the fixture's, since building the scene may
  // decide which one that is.
  EXPECT_EQ(SoundBase::Ist()->node()->parent(), engine::Camera::main()->node());
}

TEST_F(Sound, AnObjectWithAParentStaysWhereItIs) {
  Node* holder = Node::Create("holder");
  Node* n = Node::Create("music", holder);
  // A position other than zero shows that a player with a parent is neither moved nor reset.
  n->localPosition = {1, 2, 3};
  auto* src = n->AddComponent<AudioSource>();
  auto* m = n->AddComponent<MusicBase>();
  EXPECT_EQ(n->parent(), holder);
  EXPECT_EQ(n->localPosition, (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(m->myAudio, src);
  EXPECT_EQ(MusicBase::Ist(), m);
  Node::Destroy(holder);
  // After the flush the instance has to read as null, since callers reach the player through Ist()
  // and would otherwise hold a dead object.
  engine::Scene::Current().FlushDestroyed();
  EXPECT_EQ(MusicBase::Ist(), nullptr);
}

TEST_F(Sound, MusicReplacesTheCurrentClipAndEffectsPlayOverIt) {
  Node* mn = Node::Create("music");
  auto* msrc = mn->AddComponent<AudioSource>();
  auto* music = mn->AddComponent<MusicBase>();
  Node* sn = Node::Create("sound");
  auto* ssrc = sn->AddComponent<AudioSource>();
  auto* sound = sn->AddComponent<SoundBase>();

  music->PlaySound("Music/normal");
  music->PlaySound("Music/boss");
  // An empty name is ignored: the boss clip stays current and the list of played clips doesn't
  // grow.
  music->PlaySound("");
  EXPECT_EQ(music->GetCurrentSound(), "Music/boss");
  EXPECT_TRUE(msrc->isPlaying);
  EXPECT_EQ(msrc->played, (std::vector<std::string>{"Music/normal", "Music/boss"}));

  // Gives the effect source a clip of its own, to show that playing an effect neither replaces it
  // nor marks the source as playing.
  ssrc->clip = "Sound/loop";
  sound->PlaySound("Sound/buy");
  sound->PlaySound("");
  sound->PlaySound("Sound/buy");
  EXPECT_EQ(ssrc->clip, "Sound/loop");
  EXPECT_FALSE(ssrc->isPlaying);
  // The same effect played twice gives two entries, and the empty name between them gives none.
  EXPECT_EQ(ssrc->played, (std::vector<std::string>{"Sound/buy", "Sound/buy"}));

  music->Mute(true);
  sound->Mute(true);
  EXPECT_TRUE(msrc->mute);
  EXPECT_TRUE(ssrc->mute);
  music->Mute(false);
  EXPECT_FALSE(msrc->mute);
}

// Neither player has a source to work with here, so each call must return without touching one.
// The same holds for the switch, which reaches both players.
TEST_F(Sound, ThePlayersWithoutAnAudioSourceDoNothing) {
  Node* n = Node::Create("bare");
  auto* music = n->AddComponent<MusicBase>();
  auto* sound = n->AddComponent<SoundBase>();
  music->PlaySound("x");
  music->Mute(true);
  sound->PlaySound("x");
  sound->Mute(true);
  EXPECT_EQ(music->GetCurrentSound(), "");
  SettingModel::SoundChange(false);
}

TEST_F(Sound, TheSoundSwitchMutesBothSourcesAndIsKept) {
  ASSERT_NE(engine::Templates::Load("Audio/Music", nullptr), nullptr);
  ASSERT_NE(engine::Templates::Load("Audio/Sound", nullptr), nullptr);
  AudioSource* music = MusicBase::Ist()->myAudio;
  AudioSource* sound = SoundBase::Ist()->myAudio;

  SettingModel::SoundChange(false);
  EXPECT_FALSE(SettingModel::SoundPlay);
  EXPECT_TRUE(music->mute);
  EXPECT_TRUE(sound->mute);
  // The default of -1 tells a missing entry from a stored 0.
  EXPECT_EQ(engine::Preferences::GetInt("SoundPlay", -1), 0);

  SettingModel::SoundChange(true);
  EXPECT_TRUE(SettingModel::SoundPlay);
  EXPECT_FALSE(music->mute);
  EXPECT_FALSE(sound->mute);
  // Reading again after a reload shows that the value was written out and not just held in memory.
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt("SoundPlay", -1), 1);
}

// Runs outside the fixture and creates no player, so the switch has to skip the muting and still
// store the setting.
TEST(SoundSwitch, WorksBeforeThePlayersExist) {
  testsupport::TempDir dir;
  engine::Files::SetPersistentDir(dir.str());
  engine::Preferences::Reload();
  SettingModel::SoundChange(false);
  EXPECT_FALSE(SettingModel::SoundPlay);
  EXPECT_EQ(engine::Preferences::GetInt("SoundPlay", -1), 0);
}

}  // namespace
