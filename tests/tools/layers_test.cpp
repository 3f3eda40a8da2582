// The layers as the source tree includes them: engine/ knows nothing of the game or its front
// ends, and framework/ reaches into the subsystems above it only where it is the hub that ties
// them together. A new include across a layer fails here until it is listed with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The path is resolved once, with ".." and links removed. IncludesUnder takes paths relative to it
// by their text alone, and a ".." left in the root would not match the normalized targets.
const fs::path& Root() {
  static const fs::path root = fs::weakly_canonical(fs::path(IDLERPG_TEST_DIR) / "..");
  return root;
}

// Both paths use forward slashes and start at the source root, the same form as the strings in
// FrameworkHubs(), so they can be compared as plain text.
struct Include {
  std::string file;  // the including file, from the source root
  std::string target;  // the included file, from the source root
  // Counted from 1 and used only in messages.
  int line = 0;
};

// Gives "framework" for "framework/data/BasePro.h". A name without a slash comes back whole, since
// substr accepts npos as a length, so a standard header such as "string" yields "string", which is
// in none of the folder sets.
std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// Every #include of the sources under the folder. A quoted include that names a file beside
// the including one ("../x.h") is read as that file; the rest are paths from the source root.
std::vector<Include> IncludesUnder(const std::string& folder) {
  // Group 1 is the opening quote or bracket and group 2 the path. Only blanks may stand before the
  // #, so an include behind // is not counted.
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  static const std::set<std::string> sources = {".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
  std::vector<Include> out;
  // Without an error_code this throws when the folder does not exist, which fails the calling
  // test.
  for (const auto& e : fs::recursive_directory_iterator(Root() / folder)) {
    if (!e.is_regular_file() || !sources.count(e.path().extension().string())) continue;
    std::ifstream in(e.path());
    std::string text;
    // The count goes up in the loop header, so lines skipped by continue are counted too and the
    // reported numbers stay right.
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (!std::regex_search(text, m, directive)) continue;
      // Removes parts such as "./", so that different spellings of a path compare equal.
      fs::path target = fs::path(m[2].str()).lexically_normal();
      // Only a quoted include is looked up beside its file. In framework/core/Main.cpp,
      // "../data/x.h" becomes "framework/data/x.h" if that file exists. Otherwise the path is kept
      // as written and taken to start at the source root.
      if (m[1] == "\"" && fs::exists(e.path().parent_path() / target))
        target = (e.path().parent_path() / target).lexically_normal().lexically_relative(Root());
      out.push_back({e.path().lexically_relative(Root()).generic_string(), target.generic_string(), line});
    }
  }
  return out;
}

// Names the place as "file:line includes target" for the failure messages of both tests.
std::string Where(const Include& i) { return i.file + ":" + std::to_string(i.line) + " includes " + i.target; }

TEST(Layers, EngineIncludesNothingAboveIt) {
  const std::set<std::string> above = {"framework", "growth", "combat", "liveops", "persistence", "app", "server"};
  auto includes = IncludesUnder("engine");
  // A scan that found next to nothing would pass the loop below without proving anything, so a
  // minimum number of includes is required first.
  ASSERT_GT(includes.size(), 20u) << "the engine's sources were not found under " << Root();
  // EXPECT rather than ASSERT, so that one run lists all the offending includes.
  for (const Include& i : includes) EXPECT_FALSE(above.count(TopFolder(i.target))) << Where(i);
}

// framework/ files that include growth/, combat/, liveops/ or persistence/, and why.
struct Listed {
  // A file may have several entries, one for each reason, with the targets that reason covers.
  const char* file;
  std::vector<const char*> targets;
  // For the reader of the list; the test compares only the file and the targets.
  const char* reason;
};

// The exceptions the test below allows. An entry permits exactly its own pairs of file and target,
// not the whole folder of the target and not the same include in another file.
const std::vector<Listed>& FrameworkHubs() {
  // Built on the first call and never deleted, so the returned reference stays valid until the
  // process ends and no destructor runs at exit.
  static const auto* list = new std::vector<Listed>{
      {"framework/core/Modules.cpp",
       {"combat/challenges/AdventureManager.h", "combat/idle/GuajiManager.h", "combat/stages/MonsterManager.h",
        "growth/forge/ForgeManager.h", "growth/hero/BuffManager.h", "growth/hero/HeroManager.h",
        "growth/skills/SkillManager.h", "liveops/activity/ActivityManager.h", "liveops/activity/SignManager.h",
        "liveops/draws/BoxManager.h", "liveops/main_screen/SettingModel.h", "liveops/shop/ShopManager.h",
        "liveops/tasks/TaskManager.h", "liveops/vip/VipManager.h", "persistence/save/SaveDataModel.h"},
       "starts every manager of the game in the start-up order"},
      {"framework/core/LoginManager.cpp",
       {"combat/stages/MapModel.h", "growth/equipment/EquipModel.h", "growth/forge/ForgeManager.h",
        "growth/hero/HeroModel.h", "growth/skills/SkillModel.h", "liveops/activity/ActivityModel.h",
        "liveops/tasks/TaskModel.h", "liveops/vip/VipModel.h"},
       "a new game seeds each subsystem's start data; starting a game starts the hero, the maps and VIP"},
      {"framework/core/LoginManager.cpp", {"persistence/login/UILogin.h"}, "opens the login window"},
      {"framework/core/LoginManager.cpp",
       {"persistence/save/SaveDataModel.h", "persistence/server/GameService.h"},
       "loads the chosen server's save file and asks the game server for configuration and player data"},
      {"framework/core/Main.cpp",
       {"combat/views/HeroController.h"},
       "the scene holds the battle screen and keeps its hero figure's controller"},
      {"framework/core/Main.cpp", {"combat/idle/GuajiManager.h"}, "the return from a pause checks the offline reward"},
      {"framework/core/Main.cpp",
       {"persistence/login/TapSDKModel.h", "persistence/save/SaveDataModel.h", "persistence/server/GameService.h"},
       "start-up starts the store SDK; the frame loop uploads the player's data while autosave is on"},
      {"framework/core/Main.cpp",
       {"persistence/tracking/LogService.h"},
       "the scene root carries the event-tracking client, as it carries the game-server client"},
      {"framework/core/MainManager.cpp", {"combat/views/UIGamePlay.h"}, "login success shows the battle screen"},
      {"framework/data/DataCheck.cpp",
       {"combat/drops/DropModel.h", "combat/stages/MapModel.h", "combat/stages/MapVo.h"},
       "the data check holds the tables to the game's own ids and kinds"},
      {"framework/economy/GoodsModel.cpp", {"growth/hero/HeroModel.h"}, "routes experience goods to the hero"},
      {"framework/economy/GoodsModel.cpp",
       {"liveops/tasks/TaskModel.h"},
       "gains of mystery scrolls and iron count for the task hub"},
      {"framework/economy/GameModel.cpp", {"liveops/tasks/TaskModel.h"}, "gold and gem gains count for the task hub"},
      {"framework/economy/GameModel.cpp",
       {"persistence/save/SaveDataModel.h", "persistence/server/GameService.h"},
       "a credit update saves at once; a credit spend goes to the game server"},
      {"framework/economy/GoodsVo.h",
       {"growth/equipment/EquipVo.h", "growth/mystery/MysteryVo.h"},
       "a mixed bag entry holds an equipment or a mystery record"},
      {"framework/economy/GoodsTip.cpp",
       {"growth/hero/HeroModel.h", "growth/mystery/MysteryModel.h", "liveops/draws/BoxModel.h"},
       "using goods checks the hero level, opens mystery boxes into mystery items and loot boxes into rewards"},
      {"framework/economy/GoodsList.cpp",
       {"growth/forge/CraftManager.h"},
       "the goods bag's craft button opens the crafting window"},
      {"framework/economy/InventoryPanel.cpp",
       {"growth/equipment/EquipList.h", "growth/mystery/MysteryList.h"},
       "the inventory panel hosts the equipment and mystery bags as tabs"},
      {"framework/economy/MixItem.cpp",
       {"growth/equipment/EquipItem.h"},
       "a mixed bag cell shows equipment in an equipment cell"},
      {"framework/adverts/AdvertModel.cpp",
       {"liveops/activity/ActivityModel.h", "liveops/tasks/TaskModel.h"},
       "a watched advert counts for the task hub and the welcome activity"},
      {"framework/adverts/AdvertModel.cpp", {"liveops/vip/VipModel.h"}, "a VIP level that skips adverts pays at once"},
      {"framework/adverts/AdvertModel.cpp",
       {"liveops/main_screen/SettingModel.h"},
       "the player's sound setting comes back when an advert ends"},
      {"framework/adverts/RewardVideoCSJ.cpp",
       {"persistence/server/GameService.h"},
       "every advert shown is reported to the game server"},
  };
  return *list;
}

// Holds the list and the tree to each other in both directions. An include that is not listed
// fails, and so does a listed one that is gone, so the list cannot keep permissions nobody uses.
TEST(Layers, FrameworkIncludesTheSubsystemsOnlyWhereListed) {
  const std::set<std::string> subsystems = {"growth", "combat", "liveops", "persistence"};
  const std::set<std::string> never = {"app", "server"};
  // Keyed by the pair, so a pair listed twice still makes one entry.
  std::map<std::pair<std::string, std::string>, bool> listed;  // (file, target) -> seen in the tree
  for (const Listed& l : FrameworkHubs())
    for (const char* t : l.targets) {
      // A target outside the subsystems would be skipped by the loop over the includes and never
      // marked as seen. Reporting it here gives the real cause.
      EXPECT_TRUE(subsystems.count(TopFolder(t))) << l.file << " lists " << t << ", which is not a subsystem";
      listed[{l.file, t}] = false;
    }

  auto includes = IncludesUnder("framework");
  ASSERT_GT(includes.size(), 50u) << "the framework's sources were not found under " << Root();
  for (const Include& i : includes) {
    std::string top = TopFolder(i.target);
    // Comes before the lookup because an include of app/ or server/ cannot be excused by listing
    // it.
    EXPECT_FALSE(never.count(top)) << Where(i) << ": the game library does not include its front ends";
    // Includes of engine/, of framework/ itself and of library headers need no entry.
    if (!subsystems.count(top)) continue;
    // Matches the exact text of both paths. MixItem.cpp including "growth/equipment/EquipItem.h"
    // finds its entry and marks it as seen, while another framework file with the same include
    // finds none and fails.
    auto it = listed.find({i.file, i.target});
    if (it == listed.end())
      ADD_FAILURE() << Where(i) << ": not a listed hub include; list it with its reason in"
                    << " tests/tools/layers_test.cpp, or move the code into the subsystem";
    else it->second = true;
  }
  // Has to run after the whole scan, since only then does false mean that no source line uses the
  // entry.
  for (const auto& [include, seen] : listed)
    EXPECT_TRUE(seen) << include.first << " no longer includes " << include.second << "; drop it from the list";
}

}  // namespace
