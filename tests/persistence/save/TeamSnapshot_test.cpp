/*
 * Checks the snapshot of a player that SaveTeam writes and ParseTeam turns into an object of its
 * own, with gear, forge slots and hero totals. The fixture sets up a known identity and a level 30
 * hero, and Equip adds worn and unworn items where a test needs them. The text opens with a code
 * that decides whether the rest is read at all; later tests swap that code, change the data behind
 * it or splice in bad values. Refusals are seen in two ways, as a null result and as a message in
 * the shared list, which has to be cleared between checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Settings.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/OtherPlayerVo.h"
#include "growth/hero/ReinModel.h"
#include "growth/mystery/MysteryModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::Placeholder;

// Has 16 characters, the length of the code it replaces in a snapshot, so the text behind it does
// not shift.
constexpr const char* kPkCode = "Pk4sNapZ8cod3Xy1";

// Gives the tests a fixed key, name, signature and hero, which the expected texts below spell out.
class TeamSnapshotTest : public RecordReadTest {
 protected:
  void SetUp() override {
    RecordReadTest::SetUp();
    engine::Settings::Set("save.pkCode", kPkCode);
    ConfigManager::localKey = "LSKA0001";
    ConfigManager::nickname = "甲";
    ConfigManager::signature = "sig \"1\"";
    HeroModel::Ist().data = std::make_shared<HeroVo>(30);
    MessageModel::msgList.clear();
  }

  // Looks at the last message only. A message left by an earlier call would count as a refusal, so
  // clear the list before the call that is to be judged.
  static bool Refused() { return !MessageModel::msgList.empty() && MessageModel::msgList.back() == "数据错误！"; }
};

// The worn items of a player: a weapon with its forge slot, a necklace whose slot type has no
// forge slot in the snapshot, a weapon in the bag, a worn mystery item and rebirth equipment.
void Equip() {
  auto weapon = std::make_shared<EquipVo>(110001, EQUIP_POS::use);
  auto neck = std::make_shared<EquipVo>(120001, EQUIP_POS::use);
  auto spare = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  // The unworn weapon comes first, so a reader or writer that ignores the position would pick it
  // up. The worn weapon is therefore at index 1, which a later check relies on.
  EquipModel::Ist().list = {spare, weapon, neck};
  auto slot = std::make_shared<ForgeVo>();
  slot->type = 1;
  slot->stren = 5;
  slot->Config();
  auto zero = std::make_shared<ForgeVo>();  // type 0: never matches
  zero->stren = 5;
  zero->Config();
  // The type 0 slot goes first and has the same strength, so a lookup that took the first slot
  // without comparing types would be caught.
  ForgeModel::Ist().list = {zero, slot};
  MysteryModel::Ist().list = {std::make_shared<MysteryVo>(1, 3, 4, 0, 2), std::make_shared<MysteryVo>(2, 3, 4, 0, 1)};
  ReinModel::Ist().data->Config(2);
  ReinModel::Ist().list = {std::make_shared<ReinEquipVo>(1, 5)};
  VipModel::Ist().vip = 3;
}

TEST_F(TeamSnapshotTest, NothingWornIsWrittenAsNullAndReadsBackEmpty) {
  const std::string text = SaveDataModel::SaveTeam();
  // A search from the back that starts at position 0 can match only there, so this tests for a
  // prefix.
  ASSERT_EQ(text.rfind(savecheck::kHead, 0), 0u) << text;
  EXPECT_NE(text.find(R"("version":10042,"lkey":"LSKA0001","name":"\u7532","time":)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("equip":null,"mystery":null,"forge":null,"hero":{"lv":30,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("sg":"sig \"1\"","vl":0,"rein":0,"reinEquip":null})"), std::string::npos) << text;

  auto vo = SaveDataModel::ParseTeam(text);
  ASSERT_TRUE(vo);
  EXPECT_EQ(vo->lk, "LSKA0001");
  EXPECT_EQ(vo->nickname, "甲");
  EXPECT_EQ(vo->signature, "sig \"1\"");
  EXPECT_TRUE(vo->equip.empty());
  EXPECT_TRUE(vo->mystery.empty());
  EXPECT_TRUE(vo->forge.empty());
  EXPECT_FALSE(vo->skills);
  EXPECT_EQ(vo->hero->equipPro.atk, 0);
  EXPECT_EQ(vo->hero->level, 30);
  // With nothing worn, the totals rebuilt from the text must give the same power as the local
  // hero's.
  EXPECT_EQ(vo->hero->power, HeroModel::Ist().data->power);
}

TEST_F(TeamSnapshotTest, ReadBackCountsOnlyWornItemsWithThatPlayersForge) {
  Equip();
  const std::string text = SaveDataModel::SaveTeam();
  EXPECT_NE(text.find(R"("vl":3,"rein":2,"reinEquip":[{"t":1,)"), std::string::npos) << text;

  auto vo = SaveDataModel::ParseTeam(text);
  ASSERT_TRUE(vo) << (log.empty() ? "" : log.back());
  ASSERT_EQ(vo->equip.size(), 2u) << "only worn equipment is written";
  ASSERT_EQ(vo->forge.size(), 2u);
  ASSERT_EQ(vo->mystery.size(), 1u);
  EXPECT_EQ(vo->vip, 3);
  EXPECT_EQ(vo->rein->level, 2);

  const auto& weapon = vo->GetEquipUsed(1);
  ASSERT_TRUE(weapon);
  EXPECT_TRUE(weapon->other);
  EXPECT_EQ(weapon->otherVo, vo->forge[1]) << "the slot of its type, not the type-0 slot";
  const auto& neck = vo->GetEquipUsed(2);
  ASSERT_TRUE(neck);
  EXPECT_EQ(neck->otherVo->stren, 0) << "no slot of its type: a fresh one";
  // The hero's total is the sum of the worn items, each counted with the forge slot found for it.
  EXPECT_EQ(vo->hero->equipPro.atk, weapon->atk + neck->atk);
  // A new item of the same id that has no forge slot serves as the base value.
  EXPECT_GT(weapon->atk, std::make_shared<EquipVo>(110001, EQUIP_POS::bag)->atk) << "the forge bonus counts";
  EXPECT_TRUE(vo->GetMysteryUsed(1) && vo->GetMysteryUsed(1)->other);
  EXPECT_FALSE(vo->GetMysteryUsed(2));
  // Rebirth adds up from the level and from the equipment; here the list holds a single piece.
  EXPECT_EQ(vo->hero->reinPro.atk, ReinModel::Ist().data->atk + ReinModel::Ist().list[0]->atk);
  EXPECT_TRUE(vo->reinEquip[0]->other);
  EXPECT_FALSE(EquipModel::Ist().list[1]->other) << "the local items stay the local player's";

  // A not-worn item kept in the snapshot adds nothing; two worn items of one type both count.
  vo->equip.push_back(std::make_shared<EquipVo>(110001, EQUIP_POS::bag));
  // UpdateHero has to rebuild the total from the list. If it added to the old one, this second run
  // would double it.
  const int64_t before = vo->hero->equipPro.atk;
  vo->UpdateHero();
  EXPECT_EQ(vo->hero->equipPro.atk, before);
  // This weapon was given no forge slot, so the total grows by its own attack.
  auto second = std::make_shared<EquipVo>(110001, EQUIP_POS::use);
  vo->equip.push_back(second);
  vo->UpdateHero();
  EXPECT_EQ(vo->hero->equipPro.atk, before + second->atk);
  EXPECT_EQ(vo->GetEquipUsed(1), weapon) << "the first in list order";
}

TEST_F(TeamSnapshotTest, AcceptsItsDigestThePlaceholderAndTheServerCodeOnly) {
  const std::string signedText = SaveDataModel::SaveTeam();
  const std::string tex = SaveDataModel::GetHeroTex();
  // The opening {"vercode":" takes 12 characters and the code 16, so the code fills positions 12
  // to 27 and the data goes on from 28.
  EXPECT_EQ(tex.substr(0, 28), savecheck::kHead + savecheck::kRandCode);
  EXPECT_EQ(tex.substr(28), signedText.substr(28));
  std::string pk = signedText;
  pk.replace(12, 16, kPkCode);

  for (const std::string& ok : {signedText, "  \n" + signedText + "\r\n", tex, pk}) {
    EXPECT_TRUE(SaveDataModel::ParseTeam(ok)) << ok;
    EXPECT_FALSE(Refused());
  }

  std::string changed = signedText;
  // Replaces one letter of the key by another, so length and structure stay valid and only the
  // digest no longer fits.
  changed[changed.find("LSKA0001")] = 'M';
  std::string badCode = signedText;
  // Position 14 lies inside the code. The choice between two letters makes sure that the character
  // really changes, whatever the digest was.
  badCode[14] = badCode[14] == 'a' ? 'b' : 'a';
  for (const std::string& bad : {changed, badCode}) {
    // Without this the message of the first bad text would let the second one pass.
    MessageModel::msgList.clear();
    EXPECT_FALSE(SaveDataModel::ParseTeam(bad));
    EXPECT_TRUE(Refused());
  }

  // Without the setting the server's code is not a code at all.
  engine::Settings::Set("save.pkCode", "");
  EXPECT_FALSE(SaveDataModel::ParseTeam(pk));
  MessageModel::msgList.clear();
  for (const std::string& none : {std::string(), std::string("error"), std::string("{\"vercode\":\"abc\"}")})
    EXPECT_FALSE(SaveDataModel::ParseTeam(none));
  EXPECT_TRUE(MessageModel::msgList.empty()) << "no text, or one too short to hold a code, shows nothing";
}

TEST_F(TeamSnapshotTest, HostileSnapshotsAreRefusedWhole) {
  std::string manyItems = R"(,"equip":[)";
  // The entries are alike and the comma is left out before the first, so the length of the list,
  // 101, is what sets it apart.
  for (int i = 0; i < 101; ++i)
    manyItems += std::string(i ? "," : "") + R"({"id":1,"tid":110001,"c":1,"s":0,"p":2,"l":0,"el":null})";
  manyItems += "]";
  std::string manySkills = R"(,"ss":[)";
  for (int i = 0; i < 101; ++i) manySkills += std::string(i ? "," : "") + "1";
  manySkills += "]";
  const char* cases[] = {
      R"(,"hero":{"lv":2147483647,"exp":0})",
      R"(,"hero":{"lv":0,"exp":0})",
      R"(,"hero":{"lv":5,"exp":0,"skill":[{"id":1,"lv":99999999}]})",
      R"(,"hero":{"lv":5,"exp":0,"atks2":2147483647})",
      R"(,"hero":5)",
      R"(,"hero":{"exp":0})",
      R"(,"rein":31)",
      R"(,"rein":"1")",
      R"(,"time":1e3)",
      R"(,"time":4294967296)",
      R"(,"name":7)",
      R"(,"lkey":["x"])",
      R"(,"equip":{"id":1})",
      R"(,"equip":[{"id":1,"tid":999999,"c":1,"s":0,"p":2,"l":0,"el":null}])",
      R"(,"equip":[{"id":1,"tid":110001,"c":1,"s":2000000000,"p":2,"l":0,"el":null}])",
      R"(,"forge":[{"id":1,"s":2147483647,"g":0,"so":0}])",
      R"(,"forge":[{"id":1,"s":0,"g":-1,"so":0}])",
      R"(,"mystery":[{"t":1,"q":3,"lv":2147483647,"p":2,"sun":0,"el":null,"sel":null,"l":0}])",
      R"(,"reinEquip":[{"t":77,"lv":1}])",
      R"(,"ss":[1,"2"])",
  };
  for (const char* c : cases) {
    // Names the spliced text in a failure, since the cases share one expectation.
    SCOPED_TRACE(c);
    EXPECT_FALSE(SaveDataModel::ParseTeam(Placeholder(c)));
  }
  EXPECT_FALSE(SaveDataModel::ParseTeam(Placeholder(manyItems)));
  EXPECT_FALSE(SaveDataModel::ParseTeam(Placeholder(manySkills)));
  // Built by hand because its 100 arrays are opened and never closed. The next text closes the
  // object with the wrong bracket.
  EXPECT_FALSE(SaveDataModel::ParseTeam(savecheck::kHead + savecheck::kRandCode + "\"," + std::string(100, '[')));
  EXPECT_FALSE(SaveDataModel::ParseTeam(savecheck::kHead + savecheck::kRandCode + "\"]"));
  MessageModel::msgList.clear();
  // The signature alone is 307200 characters long. The list is cleared first so that the message
  // must be from this text.
  EXPECT_FALSE(SaveDataModel::ParseTeam(Placeholder(R"(,"sg":")" + std::string(300 * 1024, 'x') + "\"")));
  EXPECT_TRUE(Refused()) << "an oversized text";

  // What the reader does not know, or finds null, it leaves: the defaults stay.
  auto vo = SaveDataModel::ParseTeam(Placeholder(R"(,"hero":null,"rein":null,"xx":[1],"ss":5,"server":"s1")"));
  ASSERT_TRUE(vo);
  // A hero or rebirth given as null leaves a new object's values, level 1 and level 0.
  EXPECT_EQ(vo->hero->level, 1);
  EXPECT_EQ(vo->rein->level, 0);
  EXPECT_FALSE(vo->skills) << "\"ss\" that is no array";
  EXPECT_EQ(vo->server, "") << "only the stope reader reads the server";
  // The same kind of text through the other reader, which takes the server and, as here "ss" is an
  // array, the skill ids in order.
  auto stope = SaveDataModel::ParseStope(Placeholder(R"(,"server":"s1","ss":[3,4])"));
  ASSERT_TRUE(stope);
  EXPECT_EQ(stope->server, "s1");
  EXPECT_EQ(stope->skills, (std::vector<int32_t>{3, 4}));
}

}  // namespace
