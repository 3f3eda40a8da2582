/*
 * Drives the settings window through its own controls and checks what reaches the model, the
 * audio, the clipboard and the stored preferences. The window is opened by its manager on top of
 * the idle scene, and its texts and toggle catch up with the game's state when a frame is stepped.
 * Several tests therefore change a static value first, step once and then read the widgets.
 * Renaming takes a longer path: the button raises an alert, and a yes leads to the naming window
 * only if there are enough gems.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Clipboard.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MusicBase.h"
#include "framework/ui/SoundBase.h"
#include "liveops/main_screen/SettingManager.h"
#include "liveops/main_screen/SettingModel.h"
#include "liveops/main_screen/SettingWindow.h"
#include "persistence/server/Register.h"
#include "tests/combat/IdleFixture.h"

class SettingWindowTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    // Loaded only when the scene has not brought them, so there is no second music or sound
    // object.
    if (!MusicBase::Ist()) engine::Templates::Load("Audio/Music", nullptr);
    if (!SoundBase::Ist()) engine::Templates::Load("Audio/Sound", nullptr);
    ASSERT_NE(MusicBase::Ist(), nullptr);
    ASSERT_NE(SoundBase::Ist(), nullptr);
    SettingManager::Ist().OpenSettingWindow();
    w = SettingManager::Ist().settingWindow;
    ASSERT_NE(w, nullptr);
  }
  static bool AlertShows(const std::string& text) {
    return Alert::ist && Alert::ist->node()->activeInHierarchy() && Alert::ist->msg->text == text;
  }
  // True only when both sources are mute. Its opposite would not prove that both can be heard, so
  // unmuting is checked on each one.
  static bool Muted() { return MusicBase::Ist()->myAudio->mute && SoundBase::Ist()->myAudio->mute; }
  // The rename confirmed or declined; the alert takes one answer a second.
  static void Answer(bool yes) {
    // Moves the clock past the alert's one-second pause, so answers given in a row are all taken.
    ServerTime::time += 2;
    ASSERT_TRUE(AlertShows("修改名字需要花费500钻石，\n是否要修改？"));
    ASSERT_TRUE((yes ? Alert::ist->yesBtn : Alert::ist->noBtn)->Click());
  }
  static bool NamingShown() { return Register::Ist && Register::Ist->node()->activeInHierarchy(); }
  testsupport::FrameDriver frames;
  SettingWindow* w = nullptr;
};

TEST_F(SettingWindowTest, TheTextsFollowThePlayTimeTheKeyTheNameAndTheVersionEveryFrame) {
  ConfigManager::nickname = "雾岚";
  // 125.5 s played: whole seconds with a half to the even neighbour.
  GameModel::StartTime = static_cast<float>(engine::Time::time()) - 125.5f;
  frames.Step();
  EXPECT_EQ(w->gameTimeTxt->text, "游戏时间 2分6秒");
  EXPECT_EQ(w->codeTxt->text, "账号：" + ConfigManager::UsKey());
  EXPECT_EQ(w->nameTxt->text, "名字：雾岚");
  EXPECT_EQ(w->versionTxt->text, "版本号：10042");
  ConfigManager::nickname = "新名字";
  // An earlier start means a longer play time. From an hour on the text gives hours and minutes
  // and drops the seconds.
  GameModel::StartTime -= 3600;
  frames.Step();
  EXPECT_EQ(w->nameTxt->text, "名字：新名字");
  EXPECT_EQ(w->gameTimeTxt->text, "游戏时间 1小时2分");
}

TEST_F(SettingWindowTest, TheSoundToggleMutesAtOnceAndTheSwitchSurvivesARestartThroughThePreference) {
  EXPECT_TRUE(w->soundToggle->isOn());
  ASSERT_TRUE(w->soundToggle->Click());
  EXPECT_FALSE(SettingModel::SoundPlay);
  EXPECT_TRUE(Muted());
  // A restart: the class starts with sound on, then applies the stored preference.
  SettingModel::SoundPlay = true;
  MusicBase::Ist()->Mute(false);
  engine::Preferences::Reload();
  SettingModel::Ist().Init();
  EXPECT_FALSE(SettingModel::SoundPlay);
  EXPECT_TRUE(Muted());
  frames.Step();
  EXPECT_FALSE(w->soundToggle->isOn()) << "the toggle shows the switch";
  ASSERT_TRUE(w->soundToggle->Click());
  EXPECT_TRUE(SettingModel::SoundPlay);
  EXPECT_FALSE(MusicBase::Ist()->myAudio->mute);
  EXPECT_FALSE(SoundBase::Ist()->myAudio->mute);
  // The default of -1 tells a missing entry from a stored one.
  EXPECT_EQ(engine::Preferences::GetInt("SoundPlay", -1), 1);
}

TEST_F(SettingWindowTest, TheKeyIsCopiedWithAToast) {
  ASSERT_TRUE(w->copyBtn->Click());
  EXPECT_EQ(engine::Clipboard::GetText(), ConfigManager::UsKey());
  EXPECT_TRUE(Toasted("账号已复制到粘贴板"));
}

TEST_F(SettingWindowTest, TheRenameOpensTheNamingWindowOnlyWhenConfirmedWithTheGemsInHand) {
  // One gem short of the 500. The question is asked all the same, and the gems are looked at after
  // the yes.
  GameModel::Ist().gem = 499;
  ASSERT_TRUE(w->nameBtn->Click());
  Answer(true);
  EXPECT_TRUE(Toasted("钻石不足!"));
  EXPECT_FALSE(NamingShown());
  GameModel::Ist().gem = 500;
  ASSERT_TRUE(w->nameBtn->Click());
  Answer(false);
  EXPECT_FALSE(NamingShown()) << "declined";
  ASSERT_TRUE(w->nameBtn->Click());
  Answer(true);
  EXPECT_TRUE(NamingShown());
  EXPECT_EQ(GameModel::Ist().gem, 500) << "the naming charges, not the window";
  // The gift button takes a press.
  EXPECT_TRUE(w->giftBtn->Click());
}
