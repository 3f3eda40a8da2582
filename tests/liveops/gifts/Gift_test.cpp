// The gift-code tip: the save-wipe code in any case (and only without anything added), the
// codes that go to the store's service, the group line and its copy button; the local code table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/Files.h"
#include "engine/Pointer.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/Alert.h"
#include "growth/hero/HeroModel.h"
#include "liveops/gifts/Gift.h"
#include "liveops/gifts/GiftModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "tests/support/TestSupport.h"

namespace {

// The value SetUp puts in the setting; the shipped default is compared with it as well.
constexpr const char* kWipe = "kombuze7";

// Runs the tip against a temporary save directory and drives it through real presses, so a covered
// or hidden control fails a test as it would stop a player.
class GiftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    // The directory and the settings are in place before the scene is built, so whatever reads
    // them during the build already sees the test's values.
    engine::Files::SetPersistentDir(dir.str());
    engine::Settings::Set("save.randCode", "Vk7qR2pLx9Tm4WcZ");
    engine::Settings::Set("gift.wipeCode", kWipe);
    Main::BuildScene();
    GameModel::GameState = GAME_STATE::in_game;
  }
  // Saves may still be running when a test ends, and dir is destroyed after this, so they have to
  // finish first.
  void TearDown() override { SaveDataModel::WaitForSaves(); }

  // A player's tap; false when a player could not press the control.
  static bool Press(engine::Behaviour* control) {
    const engine::Pointer::Check c = engine::Pointer::CheckPress(control);
    if (c.block != engine::Pointer::Block::None) return false;
    return engine::Pointer::PressAt(c.point) == control;
  }
  // Types the code into the tip and presses its confirm button.
  static void Enter(const std::string& code) {
    ASSERT_TRUE(Gift::Ist);
    ASSERT_TRUE(Gift::Ist->giftKey->Type(code));
    ASSERT_TRUE(Press(Gift::Ist->okBtn));
  }
  static std::string AlertText() { return Alert::ist ? Alert::ist->msg->text : std::string(); }
  std::string Raw(const std::string& name) const { return testsupport::ReadBytes(dir.path / name); }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the next read.
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir.path / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Searching backwards from position 0 can match only at the start, so this finds the names that
  // begin with the file's name and the kept mark.
  std::vector<std::string> Kept(const std::string& name) const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().filename().string().rfind(name + ".kept-", 0) == 0) out.push_back(e.path().filename().string());
    return out;
  }
  // Counts over the whole request log, so the number grows through a test and an unchanged count
  // means that nothing new was sent.
  static int Sent() {
    int n = 0;
    for (const std::string& r : GameService::requests) n += r == "CostTaptapGift";
    return n;
  }

  testsupport::TempDir dir;
};

}  // namespace

TEST_F(GiftTest, OnlyTheWipeCodeItselfInAnyCaseIsTheWipe) {
  // Case is ignored but length and spaces are not: a space before or after, a missing digit or an
  // extra one makes it a different code.
  const struct {
    const char* code;
    bool wipe;
  } cases[] = {{"kombuze7", true},   {"KOMBUZE7", true}, {"KomBuZe7", true},   {"kombuze7 ", false},
               {" kombuze7", false}, {"kombuze", false}, {"kombuze77", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(Gift::IsWipeCode(c.code), c.wipe) << "[" << c.code << "]";
  engine::Settings::Set("gift.wipeCode", "");
  EXPECT_FALSE(Gift::IsWipeCode("")) << "without the setting no code wipes";
  EXPECT_FALSE(Gift::IsWipeCode(kWipe));
  // Loads the shipped settings over the ones changed here, so the constant is checked against what
  // is really delivered.
  ASSERT_TRUE(engine::Settings::LoadDefaults());
  EXPECT_EQ(engine::Settings::String("gift.wipeCode"), kWipe) << "the shipped setting";
}

// The code with a space goes to the store as typed; the code itself wipes only the save of the
// server being played, keeps it aside first and quits.
TEST_F(GiftTest, TheTipSendsCodesAndTheWipeCodeEmptiesOnlyTheCurrentServersSave) {
  // The server code chooses the save file, here veskrpg_s2.json. The file for the default server
  // is written by hand below, as a neighbour the wipe must leave alone.
  ConfigManager::servercode = "s2";
  GameModel::Ist().gold = 5;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  // The save is written in the background, so its bytes can be read for the later comparison only
  // after this wait.
  ASSERT_TRUE(SaveDataModel::WaitForSaves());
  const std::string played = Raw("veskrpg_s2.json");
  WriteRaw("qorpgvesk.json", "the default server's game");

  Gift::Show();
  ASSERT_TRUE(Gift::Ist);
  EXPECT_TRUE(Gift::Ist->node()->activeInHierarchy());
  Enter("");
  EXPECT_EQ(Sent(), 0) << "an empty code does nothing";
  Enter("KomBuZe7 ");
  EXPECT_EQ(Sent(), 1);
  EXPECT_FALSE(engine::Application::QuitRequested());
  EXPECT_EQ(Raw("veskrpg_s2.json"), played);

  Enter("KomBuZe7");
  // Still the one request from the code with the space: the wipe is handled locally and is not
  // sent to the store.
  EXPECT_EQ(Sent(), 1);
  EXPECT_TRUE(engine::Application::QuitRequested());
  // With automatic saving left on, the game still in memory could be written back over the emptied
  // save before the program ends.
  EXPECT_FALSE(SaveDataModel::autoSave);
  EXPECT_EQ(SaveDataModel::RealTxtFile("veskrpg_s2.json"), "");
  // The backup has to go too, or the wiped game would remain next to the save.
  EXPECT_FALSE(std::filesystem::exists(dir.path / "veskrpg_s2.json.bak"));
  const std::vector<std::string> kept = Kept("veskrpg_s2.json");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Raw(kept[0]), played) << "the wiped game is kept aside";
  EXPECT_EQ(Raw("qorpgvesk.json"), "the default server's game");
  EXPECT_TRUE(Kept("qorpgvesk.json").empty());
}

TEST_F(GiftTest, TheGroupLineShowsTheNumberAndCopiesIt) {
  Gift::Show();
  ASSERT_TRUE(Gift::Ist);
  EXPECT_FALSE(Gift::Ist->QQtxt->node()->activeInHierarchy()) << "no number, no line";
  // Destroying the node also clears Gift::Ist, so the next Show has to build a new tip, this time
  // with a group number set.
  engine::Node::Destroy(Gift::Ist->node());
  ASSERT_FALSE(Gift::Ist);

  engine::Settings::Set("login.chatGroup", "735190246");
  Gift::Show();
  ASSERT_TRUE(Gift::Ist);
  EXPECT_EQ(Gift::Ist->QQtxt->text, "加入QQ群 735190246 领取礼包码\n点击复制号码");
  ASSERT_TRUE(Press(Gift::Ist->qqBtn));
  EXPECT_EQ(engine::Clipboard::GetText(), "735190246");
  EXPECT_EQ(AlertText(), "成功复制号码到粘贴板！");
  EXPECT_FALSE(Press(Gift::Ist->closeBtn)) << "the alert stands above the tip";
  ServerTime::time = 1700000000;  // the alert takes a press a second after the last one
  ServerTime::webTime = true;
  ASSERT_TRUE(Press(Alert::ist->yesBtn));
  ASSERT_TRUE(Press(Gift::Ist->closeBtn));
  // Closing only hides the tip; Ist stays valid, which lets the next Show bring it back.
  EXPECT_FALSE(Gift::Ist->node()->activeInHierarchy());
  Gift::Show();
  EXPECT_TRUE(Gift::Ist->node()->activeInHierarchy()) << "the same tip shows again";
}

TEST_F(GiftTest, ALocalCodeIsClaimedOnceFromItsLevelInAnyCase) {
  ConfigData::giftDic.Clear();
  Base_gift row;
  row.id = 4;
  row.key = "Spring24";
  row.gem = 300;
  row.voucher = 20;
  row.lv = 10;
  // The row is filed under GiftKey of its code, while the row itself keeps the mixed spelling.
  // That is how differently typed letters find the same row.
  ConfigData::giftDic.Add(ConfigData::GiftKey(row.key), std::make_shared<const Base_gift>(row));
  // One level below the row's 10. The refusal must not mark the code as claimed, since the same
  // code has to work at level 10.
  HeroModel::Ist().data = std::make_shared<HeroVo>(9);
  GiftModel& g = GiftModel::Ist();

  EXPECT_FALSE(g.OpenGift("nothing"));
  EXPECT_EQ(AlertText(), "礼包不存在");
  EXPECT_FALSE(g.OpenGift("spring24"));
  EXPECT_EQ(AlertText(), "等级达到10级才可领取");
  HeroModel::Ist().data = std::make_shared<HeroVo>(10);
  EXPECT_TRUE(g.OpenGift("sPRING24"));
  EXPECT_EQ(AlertText(), "领取成功，获得300钻石！");
  EXPECT_EQ(GameModel::Ist().gem, 300);
  // The alert mentions just the gems, so the vouchers are checked in the wallet.
  EXPECT_EQ(GameModel::Ist().voucher, 20);
  // The claim is remembered by row id and not by the typed text, so another spelling of the code
  // is refused too.
  EXPECT_EQ(g.list, std::vector<int32_t>{4});
  EXPECT_FALSE(g.OpenGift("SPRING24"));
  EXPECT_EQ(AlertText(), "已经领取了");
  EXPECT_EQ(GameModel::Ist().gem, 300);
}
