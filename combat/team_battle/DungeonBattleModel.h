#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "combat/fight/BattleUnit.h"
#include "combat/fight/MonVo.h"
#include "combat/fight/RandomList.h"
#include "combat/team_battle/TeamType.h"
#include "combat/views/BuffIconVo.h"
#include "framework/core/Singleton.h"

class HeroVo;

// The outcome of a team battle. The battle itself ends in a_win, b_win or overtime; the result
// panel counts a_win and box as a win.
enum class BATTLE_RESULT : int32_t { dogfall = 0, a_win = 1, b_win = 2, overtime = 3, box = 4 };
// Whom an action aims at.
enum class TARGET_TYPE : int32_t {
  self = 1,
  teamRand = 2,
  teamLowest = 3,
  teamAll = 4,
  enemyFront = 5,
  enemyRand = 6,
  enemyLast = 7,
  enemyAll = 8,
  enemyLowest = 9,
  rand = 10,
  teamFront = 11,
};
// The kind of damage of a report record; 0 when the record has none.
enum class DAMAGE_TYPE : int32_t { p = 1, m = 2, o = 3 };

// One fighter's part in an action.
struct BRtarg {
  int32_t index = 0;  // the fighter's slot: its figure in the playback
  std::string name;
  TEAM_TYPE team_group{};
  int32_t skillid = 0;  // attacker: the skill used; 0 for a plain attack or no action
  std::vector<BuffIconVo> buffs;  // buff markers after the action
  int32_t new_buff_icon = 0;  // target: the icon of the buff the attacker's talent put on it
  int64_t hp1 = 0;  // attacker: at the start of the action; target: before its own handling
  int64_t hp2 = 0;  // after the action
  int64_t hp_lim = 0;
  DAMAGE_TYPE type{};
  int64_t hurt = 0;  // target: damage taken
  bool isCirt = false;
  bool isMiss = false;
  int64_t recovery = 0;  // regenerated in this action
  int64_t poison_hurt = 0;  // attacker: poison taken at the start of its action
  int32_t revive = 0;
  // Status counters: the attacker's at the start of its action, a target's after its handling.
  int32_t silent = 0, frozen = 0, palsy = 0, confusion = 0, sleep = 0, weak = 0, seal = 0, curse = 0, poison = 0,
          blind = 0, cripple = 0;

  bool operator==(const BRtarg&) const = default;
};

// One action: its turn, the actor and one record per target (none when the actor did not act).
struct BattleReport {
  int32_t turns = 0;
  BRtarg attacker;
  std::vector<BRtarg> targets;

  bool operator==(const BattleReport&) const = default;
};

// The reports of one battle, in the order of the actions, kept compact: a battle of 9,999 turns
// holds tens of thousands of them. A report is rebuilt whole when it is read by its index.
//
// The battle writes its reports straight from its fighters: Begin with the number of targets,
// then one Record per target in order, then the attacker's Record, then End. Add stores a whole
// report built elsewhere.
class BattleReports {
 public:
  using Status = std::array<int32_t, 11>;  // silent, frozen, ..., cripple: the stat fields' order
  // A record's numbers; its fighter, maximum, status counters and buff markers come apart.
  struct Numbers {
    int32_t skillid = 0;
    int32_t new_buff_icon = 0;
    int64_t hp1 = 0;
    int64_t hp2 = 0;
    int64_t hurt = 0;
    int64_t recovery = 0;
    int64_t poison_hurt = 0;
    DAMAGE_TYPE type{};
    bool isCirt = false;
    bool isMiss = false;
  };

  BattleReports() = default;
  BattleReports(BattleReports&&) = default;
  BattleReports& operator=(BattleReports&&) = default;
  // Leaves its full-size blocks and its list of report starts to the next store.
  ~BattleReports();

  void Add(const BattleReport& report);
  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  BattleReport operator[](size_t i) const;
  BattleReport back() const { return (*this)[size() - 1]; }
  // Bytes held by the store.
  size_t Bytes() const;

  // The number of u in the store's fighter table: its index, name and side as they are when u
  // is first seen. A fighter keeps its name for the store's life.
  uint32_t FighterOf(const BattleUnit& u);
  void Begin(int32_t turns, size_t targets);
  void Record(uint32_t fighter, const Numbers& n, int64_t hp_lim, const Status& status, const BuffList& buffs);
  void End();

  // Frees what stores left behind for the next one (at most kSpareBlocks blocks and one list
  // of starts), so that the next store starts from fresh memory.
  static void DropSpare();

  static Status StatusOf(const BasePro& b) {
    return {b.silent, b.frozen, b.palsy, b.confusion, b.sleep, b.weak, b.seal, b.curse, b.poison, b.blind, b.cripple};
  }

 private:
  struct Fighter {
    int32_t index = 0;
    std::string name;
    TEAM_TYPE team_group{};
    uint32_t lastState = UINT32_MAX;
    const BattleUnit* unit = nullptr;  // the battle's fighter; none for one added by Add
  };
  // What changes only when a fighter's buffs do.
  struct State {
    int64_t hp_lim = 0;
    Status status{};
    std::vector<BuffIconVo> buffs;
    int32_t revive = 0;
  };
  // The encoding's bounds: a varint takes at most 10 bytes; a record is at most 10 of them and
  // two flag bytes, the head of a report two.
  static constexpr size_t kMaxRecord = 10 * 10 + 2;
  static constexpr size_t kMaxHead = 2 * 10;
  static constexpr int32_t kSlots = 64;
  static constexpr std::array<uint32_t, kSlots> Unseen() {
    std::array<uint32_t, kSlots> a{};
    a.fill(UINT32_MAX);
    return a;
  }
  uint32_t FighterOf(const BRtarg& r);
  uint32_t NewFighter(int32_t index, const std::string& name, TEAM_TYPE team_group, const BattleUnit* unit);
  // The state of fighter f's record: its last one while nothing in it changed. Buffs is a list
  // of buff markers or of buffs. Both are written out where they are used: a battle calls them
  // for every record.
  template <class Buffs>
  [[gnu::always_inline]] uint32_t StateOf(uint32_t f, int64_t hp_lim, const Status& status, int32_t revive,
                                          const Buffs& buffs);
  [[gnu::always_inline]] void Put(uint32_t f, uint32_t state, const Numbers& n);
  void Get(const uint8_t*& p, BRtarg& r) const;

  // The encoded reports live in blocks that are never moved or copied as the store grows; a
  // report never straddles two. Blocks start small and double up to kBlock.
  static constexpr size_t kBlock = size_t{1} << 16;
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
  };
  // A battle fills a store of a megabyte or more: a store that goes keeps its full-size blocks
  // and its list of starts for the next one, which then writes into pages already in use
  // instead of faulting in new ones (the allocator hands such memory back when it is freed).
  static constexpr size_t kSpareBlocks = 32;
  struct Spare;
  static Spare& Spares();
  // A block of size bytes, a spare one when there is one. A store's first block also takes the
  // spare list of starts, which its first report then writes into.
  Block NewBlock(size_t size);

  std::vector<Block> blocks_;
  size_t used_ = 0;  // bytes written into the last block
  uint8_t* at_ = nullptr;  // where the next record of the report being written goes
  // Where each report starts: its block's number above its offset's 16 bits.
  std::vector<uint32_t> starts_;
  std::vector<Fighter> fighters_;
  std::array<uint32_t, kSlots> bySlot_ = Unseen();  // the fighter last seen in each slot
  std::vector<State> states_;
};

using UnitList = std::vector<std::shared_ptr<BattleUnit>>;

// The team battle: up to three heroes against up to three monsters in turns, computed at once
// into reports for the playback.
class DungeonBattleModel : public Singleton<DungeonBattleModel> {
 public:
  static constexpr int32_t MAX_TRUNS = 9999;  // the last turn
  static constexpr int32_t TEAM_MEMBER_MAXNUM = 3;
  static constexpr float CRIT_BASE_HURT = 2.0f;

  int32_t turns = 0;
  std::shared_ptr<UnitList> unitList;  // the fighters in acting order
  std::shared_ptr<BattleReports> reports;
  BATTLE_RESULT battleResult = BATTLE_RESULT::dogfall;
  RandomList randomList;  // the target picks

  // The heroes of the slots (an empty slot keeps its index and place), then up to three
  // monsters; none without a hero.
  static std::shared_ptr<UnitList> InitBattleData(std::span<const std::shared_ptr<HeroVo>> heroList,
                                                  std::span<const std::shared_ptr<MonVo>> monsterList);
  static std::shared_ptr<BattleUnit> InitHeroData(const std::shared_ptr<HeroVo>& hero, int32_t index, int32_t pos);
  static std::shared_ptr<BattleUnit> InitMonsterData(const std::shared_ptr<MonVo>& mvo, int32_t index, int32_t pos);
  // The whole battle, at most MAX_TRUNS turns; then every fighter's EndBattle.
  void BeginFight(std::shared_ptr<UnitList> list, std::optional<std::vector<float>> randList = std::nullopt);
  const std::shared_ptr<BattleReports>& GetReport() const { return reports; }
  BATTLE_RESULT GetBattleResult() const { return battleResult; }

  // One turn; true when the battle was decided in it.
  bool BattleTurn();
  // One action of u. The report stays valid until the next action.
  const BattleReport& Fight(BattleUnit& u);
  // The living fighters an action of u aims at, in list order; valid until the next pick.
  const std::vector<BattleUnit*>& SelectTarget(TARGET_TYPE type, const BattleUnit& u);
  // Whether the battle is decided; sets the result when it is.
  bool BattleJudge();
  static BRtarg ToBRtarg(const BattleUnit& u);
  static void StateToBRtarg(const BattleUnit& u, BRtarg& r);
  static void Die(BattleUnit& u) { u.hp = 0; }
  static void Turn_end(BattleUnit& u);
  // A regeneration step of the team battle: hp_res / 5, halved under a curse, at most what
  // brings hp to mhp.
  static int64_t RegenStep(const BattleUnit& u);
  // Poison's toll: 5 % of the maximum, rounded, within 32 bits.
  static int32_t PoisonStep(const BattleUnit& u);

 private:
  friend class Singleton<DungeonBattleModel>;
  DungeonBattleModel() = default;
  // One action of u, written into out. The battle's loop: what it calls from here is written
  // out into it.
  [[gnu::flatten]] void Act(BattleUnit& u, BattleReports& out);
  // Whether u is as its last turn end in the running battle left it, without buffs: its stats
  // are then its own and recalculating it would change nothing. Only within BeginFight, where
  // nothing else touches the fighters between actions.
  bool Plain(const BattleUnit& u) const { return fight_ != 0 && u.plainIn == fight_ && u.bufflist.list.empty(); }
  uint32_t fight_ = 0;  // the number of the running BeginFight; 0 outside one
  uint32_t fights_ = 0;
  BattleReport report_;
  std::vector<BattleUnit*> picks_;
  std::vector<BattleUnit*> side_;  // room for the fighters of a side while one is drawn
};
