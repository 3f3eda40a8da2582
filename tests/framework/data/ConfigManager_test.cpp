/*
 * Tests how ConfigManager draws its keys, picks its server at start-up and keeps both in the
 * preferences. The keys, the server code and the isInit flag belong to the class and its one
 * shared instance, so whatever one test leaves there is seen by the next. A test that needs a
 * fresh state therefore clears the member it is about, or lowers isInit, before it calls in.
 * Stored values are checked through engine::Preferences, mostly after a Reload.
 */
#include "framework/data/ConfigManager.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/Preferences.h"
#include "framework/data/ConfigData.h"
#include "tests/framework/data/DataFixture.h"

namespace {

using datatest::DataDirs;

// An empty string passes, as it has no character outside the alphabet, so this says nothing about
// length.
bool AllFrom(const std::string& s, std::string_view alphabet) {
  return s.find_first_not_of(alphabet) == std::string::npos;
}

TEST(ConfigManager, RandomKeysHaveTheirShapes) {
  std::string k = ConfigManager::RandKey(8);
  EXPECT_EQ(k.size(), 8u);
  EXPECT_TRUE(AllFrom(k, ConfigManager::CODE)) << k;
  EXPECT_EQ(ConfigManager::RandKey2(5).size(), 5u);
  EXPECT_TRUE(AllFrom(ConfigManager::RandKey2(50), ConfigManager::CODE2));
  EXPECT_EQ(ConfigManager::GenRandKey().size(), 10u);
  EXPECT_EQ(ConfigManager::RandKey(0), "");
  // A length of zero or less gives an empty key, not an error.
  EXPECT_EQ(ConfigManager::RandKey(-3), "");
  // Every character of the alphabet turns up (missing one of 36 in 3600 draws: about 1e-42).
  std::string many = ConfigManager::RandKey(3600);
  EXPECT_EQ(std::set<char>(many.begin(), many.end()).size(), ConfigManager::CODE.size());
}

TEST(ConfigManager, StartUpLoadsTablesAndDrawsIdentityWithDefaultServer) {
  DataDirs dirs;
  dirs.Write("jx_goods.json", R"([{"typeid": 1, "name": "金币"}])");
  // The goods table has to be on disk before this line: the first access to the instance runs
  // Init, so no earlier test in the process may have called Ist.
  ConfigManager& cm = ConfigManager::Ist();
  EXPECT_TRUE(cm.isInit);
  EXPECT_TRUE(ConfigData::goodsDic.ContainsKey(1));
  EXPECT_EQ(ConfigManager::localKey.size(), 8u);
  EXPECT_TRUE(AllFrom(ConfigManager::localKey, ConfigManager::CODE));
  EXPECT_TRUE(std::regex_match(ConfigManager::pKey, std::regex("JX-[A-Z]{5}-[A-Z]{5}"))) << ConfigManager::pKey;
  EXPECT_EQ(ConfigManager::servercode, "default");
  EXPECT_EQ(ConfigManager::servername, "zezi");
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetString("servercode"), "default");
  EXPECT_EQ(engine::Preferences::GetString("servername"), "zezi");

  // Init runs once: the explicit call after the first access changes nothing.
  std::string local = ConfigManager::localKey, player = ConfigManager::pKey;
  cm.Init();
  EXPECT_EQ(&cm, &ConfigManager::Ist());
  EXPECT_EQ(ConfigManager::localKey, local);
  EXPECT_EQ(ConfigManager::pKey, player);
}

TEST(ConfigManager, StartUpUsesTheStoredServerAndRefusesAnUnsafeCode) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {{"s2_east-1", "s2_east-1"}, {"../../etc", "default"}, {"a b", "default"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    DataDirs dirs;
    engine::Preferences::SetString("servercode", c.stored);
    engine::Preferences::SetString("servername", "北区");
    ConfigManager::servercode.clear();
    // Init does nothing while the flag is set. The preferences are filled beforehand because Init
    // reads them, and servercode is emptied so that an old value cannot pass for a new one.
    ConfigManager::Ist().isInit = false;
    ConfigManager::Ist().Init();
    EXPECT_EQ(ConfigManager::servercode, c.expected);
    // A refused code is replaced in the preferences too, while the server name is kept.
    EXPECT_EQ(engine::Preferences::GetString("servercode"), c.expected);
    EXPECT_EQ(ConfigManager::servername, "北区");
  }
  // 32 characters is the longest code accepted.
  EXPECT_TRUE(ConfigManager::ValidServerCode(std::string(32, 'a')));
  EXPECT_FALSE(ConfigManager::ValidServerCode(std::string(33, 'a')));
  EXPECT_FALSE(ConfigManager::ValidServerCode(""));
}

TEST(ConfigManager, UsKeyIsMadeOnceAndKept) {
  DataDirs dirs;
  ConfigManager::usKey.clear();
  const std::string key = ConfigManager::UsKey();
  EXPECT_EQ(key.size(), 8u);
  EXPECT_TRUE(AllFrom(key, ConfigManager::CODE));
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetString("usKey"), key);

  // The next call returns it without storing again, and a later start reads the stored one.
  engine::Preferences::SetString("usKey", "changed");
  EXPECT_EQ(ConfigManager::UsKey(), key);
  // Emptying the member stands for a new start, where only the preferences still hold the key.
  ConfigManager::usKey.clear();
  EXPECT_EQ(ConfigManager::UsKey(), "changed");
}

TEST(ConfigManager, ResetUserKeyDrawsFreshLocalAndDeviceKeys) {
  DataDirs dirs;
  ConfigManager::usKey.clear();
  const std::string oldDevice = ConfigManager::UsKey();
  // A fixed value to compare with; a fresh draw of eight characters out of 36 would repeat it
  // about once in 2.8e12 runs.
  ConfigManager::localKey = "LOCALKEY";
  ConfigManager::ResetUserKey();
  EXPECT_NE(ConfigManager::localKey, "LOCALKEY");
  EXPECT_EQ(ConfigManager::localKey.size(), 8u);
  EXPECT_NE(ConfigManager::usKey, oldDevice);
  EXPECT_EQ(ConfigManager::usKey.size(), 8u);
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetString("usKey"), ConfigManager::usKey);
}

}  // namespace
