/*
 * Plays out a whole team battle at once and keeps each action as a compact byte record that can be
 * rebuilt by its index. BeginFight repeats BattleTurn until BattleJudge finds a side with nobody
 * alive or the turn limit is reached. A turn orders the fighters by power and hands the living
 * ones to Act, which changes the units in place and writes into the store as it goes. Writing
 * follows a fixed order of Begin, the targets' records, the actor's record and End, because the
 * bytes carry no field names and Get must read them exactly as Put wrote them.
 */
#include "combat/team_battle/DungeonBattleModel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "combat/fight/FightFormula.h"
#include "combat/fight/FightMath.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/HeroVo.h"
#include "growth/skills/SkillVo.h"
#include "growth/talents/TalentModel.h"
#include "growth/talents/TalentVo.h"

namespace {

constexpr int32_t M = BasePro::M;

// Integers as LEB128 varints; signed ones zigzagged first, so small values of either sign take
// one byte. A record is written into a small buffer first (at most 10 bytes a value).
uint8_t* PutU(uint8_t* out, uint64_t v) {
  // The top bit of a byte says that more follow, and the cast drops everything above the low eight
  // bits. 300 becomes 0xAC, 0x02.
  while (v >= 0x80) {
    *out++ = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  *out++ = static_cast<uint8_t>(v);
  return out;
}
// The right shift gives all ones for a negative value and zero otherwise, so -1 becomes 1, 1
// becomes 2 and -3 becomes 5. The left shift is done unsigned so that it cannot overflow.
uint8_t* PutS(uint8_t* out, int64_t v) {
  return PutU(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}
// Moves the caller's pointer past the value. It stops only at a byte without the top bit, so p
// must stand at the start of a number written by PutU.
uint64_t GetU(const uint8_t*& p) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return v;
  }
}
int64_t GetS(const uint8_t*& p) {
  const uint64_t u = GetU(p);
  // The second term is 0 for an even u and all ones for an odd one: u = 5 gives 2 with every bit
  // flipped, which is -3.
  return static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
}

// The position in the array is all that tells the counters apart, so this order, SetStatus and
// StatusOf have to change together.
BattleReports::Status RecordStatus(const BRtarg& r) {
  return {r.silent, r.frozen, r.palsy, r.confusion, r.sleep, r.weak, r.seal, r.curse, r.poison, r.blind, r.cripple};
}
void SetStatus(BRtarg& r, const BattleReports::Status& s) {
  r.silent = s[0];
  r.frozen = s[1];
  r.palsy = s[2];
  r.confusion = s[3];
  r.sleep = s[4];
  r.weak = s[5];
  r.seal = s[6];
  r.curse = s[7];
  r.poison = s[8];
  r.blind = s[9];
  r.cripple = s[10];
}

// hp / mhp as a 32-bit float; without a maximum the quotient's infinity (or NaN for 0 / 0), as
// the division would give.
float Share(const BattleUnit& u) {
  if (u.mhp == 0) {
    if (u.hp == 0) return std::numeric_limits<float>::quiet_NaN();
    return u.hp > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(u.hp) / static_cast<float>(u.mhp);
}

// Strictly lower, so among equal shares the fighter found first stays the best. A living fighter
// without a maximum counts as infinity and loses to any finite share.
bool Lower(const BattleUnit& a, const BattleUnit& best) { return Share(a) < Share(best); }

}  // namespace

// ---- The report store -------------------------------------------------------------------

struct BattleReports::Spare {
  // Guards both lists below, which all stores of the process share.
  std::mutex lock;
  std::vector<std::unique_ptr<uint8_t[]>> blocks;  // each kBlock bytes
  std::vector<uint32_t> starts;  // empty, with its capacity
};

BattleReports::Spare& BattleReports::Spares() {
  // Never destroyed: stores held by objects of static duration go after every destructor.
  static Spare* const spare = new Spare;
  return *spare;
}

BattleReports::~BattleReports() {
  // A store that never wrote anything has nothing to leave, and goes without taking the lock.
  if (blocks_.empty() && starts_.capacity() == 0) return;
  Spare& spare = Spares();
  const std::lock_guard<std::mutex> hold(spare.lock);
  // Only blocks of exactly kBlock bytes are kept, as NewBlock reuses no other size. The rest are
  // freed with the store.
  for (Block& b : blocks_)
    if (b.size == kBlock && spare.blocks.size() < kSpareBlocks) spare.blocks.push_back(std::move(b.bytes));
  // The roomier of the two lists becomes the spare. It is cleared before the swap, since
  // NewBlock's taker expects an empty list with capacity.
  if (starts_.capacity() > spare.starts.capacity()) {
    starts_.clear();
    spare.starts.swap(starts_);
  }
}

void BattleReports::DropSpare() {
  Spare& spare = Spares();
  const std::lock_guard<std::mutex> hold(spare.lock);
  // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
  std::vector<std::unique_ptr<uint8_t[]>>().swap(spare.blocks);
  std::vector<uint32_t>().swap(spare.starts);
}

BattleReports::Block BattleReports::NewBlock(size_t size) {
  Spare& spare = Spares();
  const std::lock_guard<std::mutex> hold(spare.lock);
  // Without capacity this store's list is empty, so the swap loses no starts.
  if (starts_.capacity() == 0 && spare.starts.capacity() > 0) starts_.swap(spare.starts);
  if (size == kBlock && !spare.blocks.empty()) {
    // A reused block still holds an earlier store's bytes. They are never read, because reading
    // begins at a recorded start and covers only what was written there.
    Block b{std::move(spare.blocks.back()), kBlock};
    spare.blocks.pop_back();
    return b;
  }
  return {std::make_unique_for_overwrite<uint8_t[]>(size), size};
}

uint32_t BattleReports::NewFighter(int32_t index, const std::string& name, TEAM_TYPE team_group,
                                   const BattleUnit* unit) {
  // lastState begins at UINT32_MAX, so a new fighter's first record always creates a state.
  // Callers keep the number and not a reference, since the table may move when it grows.
  fighters_.push_back({index, name, team_group, UINT32_MAX, unit});
  return static_cast<uint32_t>(fighters_.size() - 1);
}

uint32_t BattleReports::FighterOf(const BRtarg& r) {
  // A slot nearly always holds the same fighter: try it first.
  const bool slotted = r.index >= 0 && r.index < kSlots;
  // Indexes outside 0 to 63 have no entry in bySlot_ and go through the search each time.
  if (slotted) {
    const uint32_t hint = bySlot_[static_cast<size_t>(r.index)];
    if (hint != UINT32_MAX) {
      const Fighter& f = fighters_[hint];
      // The index needs no check here: a slot's entry is only ever set to a fighter with that very
      // index.
      if (f.team_group == r.team_group && f.name == r.name) return hint;
    }
  }
  uint32_t found = UINT32_MAX;
  for (size_t i = 0; i < fighters_.size() && found == UINT32_MAX; ++i) {
    const Fighter& f = fighters_[i];
    if (f.index == r.index && f.team_group == r.team_group && f.name == r.name) found = static_cast<uint32_t>(i);
  }
  if (found == UINT32_MAX) found = NewFighter(r.index, r.name, r.team_group, nullptr);
  if (slotted) bySlot_[static_cast<size_t>(r.index)] = found;
  return found;
}

// Compares the unit's address instead of its name, which spares a string comparison. The units
// must therefore stay alive and in place while their battle is being written.
uint32_t BattleReports::FighterOf(const BattleUnit& u) {
  const auto same = [&u](const Fighter& f) {
    return f.unit == &u && f.index == u.index && f.team_group == u.team_group;
  };
  const bool slotted = u.index >= 0 && u.index < kSlots;
  if (slotted) {
    const uint32_t hint = bySlot_[static_cast<size_t>(u.index)];
    if (hint != UINT32_MAX && same(fighters_[hint])) return hint;
  }
  uint32_t found = UINT32_MAX;
  for (size_t i = 0; i < fighters_.size() && found == UINT32_MAX; ++i)
    if (same(fighters_[i])) found = static_cast<uint32_t>(i);
  if (found == UINT32_MAX) found = NewFighter(u.index, u.name, u.team_group, &u);
  if (slotted) bySlot_[static_cast<size_t>(u.index)] = found;
  return found;
}

namespace {
// These two let StateOf compare and copy either kind of list. The second reads through the
// pointer, so a buff list must hold no null entries.
BuffIconVo IconOf(const BuffIconVo& b) { return b; }
BuffIconVo IconOf(const std::shared_ptr<BuffVo>& b) { return {b->icon, b->turns}; }
}  // namespace

// Only the fighter's latest state is compared: one that goes from A to B and back to A gets three
// states, while a run of unchanged records shares one. The sizes are compared before std::equal,
// which would otherwise read past a shorter buffs.
template <class Buffs>
inline uint32_t BattleReports::StateOf(uint32_t f, int64_t hp_lim, const Status& status, int32_t revive,
                                       const Buffs& buffs) {
  // The fighter's state is shared with its previous record while its buffs do not change.
  uint32_t& last = fighters_[f].lastState;
  if (last != UINT32_MAX) {
    const State& s = states_[last];
    // A comparison of a fixed size, which the compiler writes out without a call.
    if (std::memcmp(s.status.data(), status.data(), sizeof(Status)) == 0 && s.hp_lim == hp_lim && s.revive == revive &&
        s.buffs.size() == buffs.size() &&
        std::equal(s.buffs.begin(), s.buffs.end(), buffs.begin(),
                   [](const BuffIconVo& a, const auto& b) { return a == IconOf(b); }))
      return last;
  }
  State s{hp_lim, status, {}, revive};
  s.buffs.reserve(buffs.size());
  for (const auto& b : buffs) s.buffs.push_back(IconOf(b));
  states_.push_back(std::move(s));
  // last refers into fighters_, which does not grow here, so it is still valid after states_ has.
  last = static_cast<uint32_t>(states_.size() - 1);
  return last;
}

// A record: its fighter and state, a flag byte (critical, miss, the damage type when it is 0 to
// 3, or a mark that the type follows), a byte marking the numbers other than 0 (hp2 when it
// differs from hp1), then those numbers.
inline void BattleReports::Put(uint32_t f, uint32_t state, const Numbers& n) {
  // Writes without checking for room, relying on the worst case that Begin set aside.
  uint8_t* p = at_;
  p = PutU(p, f);
  p = PutU(p, state);
  // Types 0 to 3 fit into bits 2 and 3 of the flag byte: a critical hit of type 1 gives 1 + 4 = 5.
  // Any other type sets 0x10 and is written out after the two bytes.
  const int32_t type = static_cast<int32_t>(n.type);
  const bool smallType = type >= 0 && type <= 3;
  *p++ = static_cast<uint8_t>((n.isCirt ? 1 : 0) | (n.isMiss ? 2 : 0) | (smallType ? type << 2 : 0x10));
  // With hp1 500, hp2 380 and hurt 120 this is 4 + 8 + 16 = 28, and only those three numbers
  // follow. A new number needs a bit here, a line in the same place in Get and room in kMaxRecord.
  const uint8_t present = static_cast<uint8_t>(
      (n.skillid != 0 ? 1 : 0) | (n.new_buff_icon != 0 ? 2 : 0) | (n.hp1 != 0 ? 4 : 0) | (n.hp2 != n.hp1 ? 8 : 0) |
      (n.hurt != 0 ? 16 : 0) | (n.recovery != 0 ? 32 : 0) | (n.poison_hurt != 0 ? 64 : 0));
  *p++ = present;
  if (!smallType) p = PutS(p, type);
  if (present & 1) p = PutS(p, n.skillid);
  if (present & 2) p = PutS(p, n.new_buff_icon);
  if (present & 4) p = PutS(p, n.hp1);
  if (present & 8) p = PutS(p, n.hp2);
  if (present & 16) p = PutS(p, n.hurt);
  if (present & 32) p = PutS(p, n.recovery);
  if (present & 64) p = PutS(p, n.poison_hurt);
  at_ = p;
}

void BattleReports::Get(const uint8_t*& p, BRtarg& r) const {
  // Each GetU moves p on, so the fighter and the state are read in separate statements to keep
  // their order.
  const Fighter& f = fighters_[GetU(p)];
  const State& s = states_[GetU(p)];
  r.index = f.index;
  r.name = f.name;
  r.team_group = f.team_group;
  r.hp_lim = s.hp_lim;
  SetStatus(r, s.status);
  r.buffs = s.buffs;
  r.revive = s.revive;
  const uint8_t flags = *p++;
  const uint8_t present = *p++;
  r.isCirt = flags & 1;
  r.isMiss = flags & 2;
  r.type = static_cast<DAMAGE_TYPE>(flags & 0x10 ? static_cast<int32_t>(GetS(p)) : (flags >> 2) & 3);
  r.skillid = present & 1 ? static_cast<int32_t>(GetS(p)) : 0;
  r.new_buff_icon = present & 2 ? static_cast<int32_t>(GetS(p)) : 0;
  r.hp1 = present & 4 ? GetS(p) : 0;
  // Falls back on hp1, which therefore has to be read first.
  r.hp2 = present & 8 ? GetS(p) : r.hp1;
  r.hurt = present & 16 ? GetS(p) : 0;
  r.recovery = present & 32 ? GetS(p) : 0;
  r.poison_hurt = present & 64 ? GetS(p) : 0;
}

// A report: its turn and number of targets, the targets' records, then the attacker's.
void BattleReports::Begin(int32_t turns, size_t targets) {
  // The worst case, counting the attacker's record as well: three targets need 20 + 4 × 102 = 428
  // bytes.
  const size_t need = kMaxHead + kMaxRecord * (1 + targets);
  // A report starts within the first kBlock bytes of its block, so that its offset fits.
  if (blocks_.empty() || used_ + need > std::min(blocks_.back().size, kBlock)) {
    // A report too large for a block gets one of its own: it starts at offset 0 all the same.
    const size_t size = std::max(need, blocks_.empty() ? size_t{1024} : std::min(blocks_.back().size * 2, kBlock));
    blocks_.push_back(NewBlock(size));
    used_ = 0;
  }
  // Block 3 at offset 0x1A2 is stored as 0x301A2. The offset stays below 65,536 because the test
  // above leaves room for the whole report within kBlock.
  starts_.push_back(static_cast<uint32_t>(((blocks_.size() - 1) << 16) | used_));
  at_ = blocks_.back().bytes.get() + used_;
  at_ = PutS(at_, turns);
  at_ = PutU(at_, targets);
}

void BattleReports::Record(uint32_t fighter, const Numbers& n, int64_t hp_lim, const Status& status,
                           const BuffList& buffs) {
  Put(fighter, StateOf(fighter, hp_lim, status, 0, buffs.list), n);
}

// Counts the bytes really written, not the worst case, so the next report follows directly.
// Without this call the next Begin would write over the report.
void BattleReports::End() { used_ = static_cast<size_t>(at_ - blocks_.back().bytes.get()); }

void BattleReports::Add(const BattleReport& report) {
  Begin(report.turns, report.targets.size());
  const auto put = [this](const BRtarg& r) {
    const uint32_t f = FighterOf(r);
    const Numbers n{r.skillid,  r.new_buff_icon, r.hp1,  r.hp2,    r.hurt,
                    r.recovery, r.poison_hurt,   r.type, r.isCirt, r.isMiss};
    Put(f, StateOf(f, r.hp_lim, RecordStatus(r), r.revive, r.buffs), n);
  };
  // Targets first and the attacker last, as operator[] reads them back.
  for (const BRtarg& t : report.targets) put(t);
  put(report.attacker);
  End();
}

BattleReport BattleReports::operator[](size_t i) const {
  BattleReport out;
  // at() throws for an index past the end, and so does back() on an empty store, whose index wraps
  // around.
  const uint32_t at = starts_.at(i);
  const uint8_t* p = blocks_[at >> 16].bytes.get() + (at & 0xFFFF);
  out.turns = static_cast<int32_t>(GetS(p));
  out.targets.resize(GetU(p));
  for (BRtarg& t : out.targets) Get(p, t);
  Get(p, out.attacker);
  return out;
}

// Counts reserved room as held: a block enters with its full size however little of it is written.
size_t BattleReports::Bytes() const {
  size_t n = blocks_.capacity() * sizeof(Block) + starts_.capacity() * sizeof(uint32_t) +
             fighters_.capacity() * sizeof(Fighter) + states_.capacity() * sizeof(State);
  for (const Block& b : blocks_) n += b.size;
  for (const State& s : states_) n += s.buffs.capacity() * sizeof(BuffIconVo);
  return n;
}

// ---- Fighters -------------------------------------------------------------------------------

std::shared_ptr<BattleUnit> DungeonBattleModel::InitHeroData(const std::shared_ptr<HeroVo>& hero, int32_t index,
                                                             int32_t pos) {
  if (!hero) return nullptr;
  auto u = std::make_shared<BattleUnit>();
  u->index = index;
  u->AddValue(*hero);
  u->basicAtt.AddValue(*hero);
  u->kind = 1;
  u->level = hero->level;
  u->res_cd = 0;
  u->skills = hero->skills;
  const TalentModel& talents = TalentModel::Ist();
  u->talents = talents.common;
  // These talents come from the shared model and not from the hero, so every hero of the battle
  // gets the same list, the common ones first.
  u->talents.insert(u->talents.end(), talents.effect.begin(), talents.effect.end());
  u->Calculate();
  u->team_group = TEAM_TYPE::TEAM_A;
  // Taken after Calculate, so it follows the maximum which that call leaves. The floor of 1 keeps
  // a hero without a maximum from starting out dead; a monster has no such floor.
  u->hp = u->mhp > 0 ? u->mhp : 1;
  u->name = hero->name;
  u->pos = pos;
  u->teamPos = hero->teamPos;
  // The handler holds its own shared pointer, so the hero lives at least as long as the handler.
  // It is added after the starting hp is set, which it therefore does not pass on.
  u->Event_HpChange.Add([hero](int64_t hp) { hero->SetHp(hp); });
  return u;
}

std::shared_ptr<BattleUnit> DungeonBattleModel::InitMonsterData(const std::shared_ptr<MonVo>& mvo, int32_t index,
                                                                int32_t pos) {
  if (!mvo) return nullptr;
  auto u = std::make_shared<BattleUnit>();
  u->id = mvo->id;
  u->index = index;
  // A monster without basic data still fights, with the default type, experience and name.
  if (mvo->basic) {
    u->type = mvo->basic->type;
    u->exp = mvo->basic->exp;
    u->name = mvo->basic->name;
  }
  u->AddValue(*mvo);
  u->basicAtt.AddValue(*mvo);
  u->Calculate();
  u->team_group = TEAM_TYPE::TEAM_B;
  u->hp = u->mhp;
  u->pos = pos;
  return u;
}

std::shared_ptr<UnitList> DungeonBattleModel::InitBattleData(std::span<const std::shared_ptr<HeroVo>> heroList,
                                                             std::span<const std::shared_ptr<MonVo>> monsterList) {
  auto list = std::make_shared<UnitList>();
  const int32_t h = static_cast<int32_t>(std::min<size_t>(heroList.size(), TEAM_MEMBER_MAXNUM));
  // Heroes stand at pos 2, 1, 0 and monsters at 3, 4, 5, so the first of each side are neighbours.
  for (int32_t i = 0; i < h; ++i)
    if (auto u = InitHeroData(heroList[static_cast<size_t>(i)], i, 2 - i)) list->push_back(std::move(u));
  if (list->empty()) return nullptr;
  const int32_t m = static_cast<int32_t>(std::min<size_t>(monsterList.size(), TEAM_MEMBER_MAXNUM));
  for (int32_t j = 0; j < m; ++j) {
    // h counts hero slots, not heroes: with three slots and one empty, the monsters still get
    // indexes 3, 4 and 5.
    if (auto u = InitMonsterData(monsterList[static_cast<size_t>(j)], h + j, j + 3)) {
      u->teamPos = j;
      list->push_back(std::move(u));
    }
  }
  return list;
}

// ---- The battle -----------------------------------------------------------------------------

void DungeonBattleModel::BeginFight(std::shared_ptr<UnitList> list, std::optional<std::vector<float>> randList) {
  randomList = RandomList(std::move(randList));
  // With an empty list no turn ever reaches BattleJudge, so the battle runs through all its turns
  // and ends in overtime.
  unitList = list ? std::move(list) : std::make_shared<UnitList>();
  reports = std::make_shared<BattleReports>();
  turns = 0;
  // 0 is skipped when the counter wraps, because it means that no battle is running and, in a
  // unit's plainIn, that the unit must be recalculated.
  if (++fights_ == 0) ++fights_;
  fight_ = fights_;
  while (!BattleTurn()) {
    // Tested after the turn, so turn 9,999 is still played in full and can decide the battle.
    if (turns >= MAX_TRUNS) {
      battleResult = BATTLE_RESULT::overtime;
      engine::Log::Debug("超时，战斗失败！");
      break;
    }
  }
  // Cleared before EndBattle, so that Plain no longer vouches for units changed outside the loop.
  fight_ = 0;
  for (const auto& u : *unitList)
    if (u) u->EndBattle();
}

bool DungeonBattleModel::BattleTurn() {
  ++turns;
  UnitList& units = *unitList;
  // Highest power first. Since the list itself is reordered, fighters of equal power keep their
  // order from the turn before.
  const auto byPower = [](const std::shared_ptr<BattleUnit>& a, const std::shared_ptr<BattleUnit>& b) {
    return a->power > b->power;
  };
  // A list already in order stays as it is; stable_sort would leave it so too, at a cost.
  if (!std::is_sorted(units.begin(), units.end(), byPower)) std::stable_sort(units.begin(), units.end(), byPower);
  for (const auto& u : units) {
    // Checked when the fighter's moment comes, so one killed earlier in the turn does not act. The
    // battle is judged after each fighter and can end in mid-turn.
    if (u->hp > 0) Act(*u, *reports);
    if (BattleJudge()) return true;
  }
  return false;
}

int64_t DungeonBattleModel::RegenStep(const BattleUnit& u) {
  if (u.hp_res <= 0) return 0;
  const float f = u.curse > 0 ? 0.5f : 1.0f;
  // At most 429,496,729 × 1.0: within 64 bits.
  int64_t step = static_cast<int64_t>(static_cast<float>(u.hp_res / 5) * f);
  // A fighter above its maximum gets a negative step that brings it down to it: hp 120 of 100
  // gives -20. Below that, hp_res 55 gives 11, or 5 under a curse.
  if (fightmath::Add(u.hp, step) > u.mhp) step = fightmath::Sub(u.mhp, u.hp);
  return step;
}

int32_t DungeonBattleModel::PoisonStep(const BattleUnit& u) { return RoundToInt32(static_cast<float>(u.mhp) * 0.05f); }

BRtarg DungeonBattleModel::ToBRtarg(const BattleUnit& u) {
  BRtarg r;
  r.index = u.index;
  r.name = u.name;
  r.team_group = u.team_group;
  r.hp1 = r.hp2 = u.hp;
  r.hp_lim = u.mhp;
  StateToBRtarg(u, r);
  return r;
}

void DungeonBattleModel::StateToBRtarg(const BattleUnit& u, BRtarg& r) {
  r.silent = u.silent;
  r.frozen = u.frozen;
  r.palsy = u.palsy;
  r.confusion = u.confusion;
  r.sleep = u.sleep;
  r.weak = u.weak;
  r.seal = u.seal;
  r.curse = u.curse;
  r.poison = u.poison;
  r.blind = u.blind;
  r.cripple = u.cripple;
}

void DungeonBattleModel::Turn_end(BattleUnit& u) {
  // The buffs' turn passes first, so that the stats are worked out from the list it leaves.
  u.bufflist.BuffTurn();
  u.Calculate();
}

const BattleReport& DungeonBattleModel::Fight(BattleUnit& u) {
  // Uses a store of its own, so the battle's reports do not grow. The model's turns and unitList
  // are used as they stand, so a unit list must be set.
  BattleReports one;
  Act(u, one);
  report_ = one[0];
  return report_;
}

void DungeonBattleModel::Act(BattleUnit& u, BattleReports& out) {
  using Numbers = BattleReports::Numbers;
  const uint32_t self = out.FighterOf(u);
  Numbers a;
  a.hp1 = a.hp2 = u.hp;
  // Taken before anything changes, though it is recorded last; the actor's buff markers and
  // maximum are read at the end instead.
  const BattleReports::Status status = BattleReports::StatusOf(u);
  // 1. Regeneration.
  if (u.hp_res > 0) {
    const int64_t step = RegenStep(u);
    // Regeneration before poison can save a fighter: with hp 40, a step of 20 and a toll of 50 it
    // survives with 10, where the other order would kill it.
    u.hp = fightmath::Add(u.hp, step);
    a.recovery = step;
  }
  // 2. Poison.
  if (u.poison > 0) {
    const int32_t p = PoisonStep(u);
    u.hp = fightmath::Sub(u.hp, p);
    a.poison_hurt = p;
    // Die sets hp to 0, so no negative hp is reported, while poison_hurt keeps the full toll.
    if (u.hp <= 0) Die(u);
  }
  // 3. Unable to act.
  if (u.frozen > 0 || u.palsy > 0 || u.sleep > 0 || u.hp <= 0) {
    // A fighter that cannot act still gets a report, without targets, and still goes through its
    // turn end below.
    out.Begin(turns, 0);
  } else {
    // 4. Skill and talent.
    const SkillVo* const skill = u.silent > 0 ? nullptr : u.DrawSkill().get();
    a.skillid = skill ? skill->id : 0;
    const std::shared_ptr<TalentVo>& talent = u.DrawTalent();
    const bool buffs = talent && talent->id > 0 && talent->basic && talent->basic->type == 1;
    // 5. Targets.
    const std::vector<BattleUnit*>& targets =
        SelectTarget(u.confusion > 0 ? TARGET_TYPE::rand : TARGET_TYPE::enemyRand, u);
    // Has to wait for the pick, as the number of targets is part of the report's head. The list
    // stays valid through the loop because nothing in it picks again.
    out.Begin(turns, targets.size());
    // 6. Each target; its status counters are taken after its handling.
    for (BattleUnit* tp : targets) {
      BattleUnit& t = *tp;
      const uint32_t who = out.FighterOf(t);
      Numbers r;
      r.hp1 = t.hp;
      // The maximum before the talent's buff, which goes with a hit; a miss takes the one after
      // it.
      int64_t hp_lim = t.mhp;
      // 6.1 The talent's buff, on a miss as well.
      if (buffs) {
        t.bufflist.AddBuff(talent);
        t.Calculate();
        // Stops Plain from holding for this target until its own turn end has recalculated it
        // without buffs.
        t.plainIn = 0;
        r.new_buff_icon = talent->basic->icon;
      }
      // 6.2 Regeneration of the target.
      if (t.hp_res > 0) {
        const int64_t step = RegenStep(t);
        t.hp = fightmath::Add(t.hp, step);
        r.recovery = step;
      }
      // 6.3 to 6.5 The hit roll, then the damage or the miss.
      const int32_t r1 = engine::Random::Range(0, M);
      if (fightformula::Hits(fightformula::HitChance(u, t), r1)) {
        // Drawn only after a hit, so a miss takes one roll here and a hit two. Drawing it earlier
        // would shift all later rolls.
        const int32_t r2 = engine::Random::Range(0, M);
        const fightformula::Hit hit = fightformula::Damage(u, t, skill, r2);
        r.isCirt = hit.crit;
        t.hp = fightmath::Sub(t.hp, hit.damage);
        if (t.hp <= 0) Die(t);
        // The full damage, even beyond what was left: hp 30 hit for 100 gives hp2 0 and hurt 100.
        r.hurt = hit.damage;
      } else {
        r.isMiss = true;
        hp_lim = t.mhp;
      }
      r.hp2 = t.hp;
      // 6.6
      t.bufflist.DelSleep();
      if (!Plain(t)) t.Calculate();
      r.type = DAMAGE_TYPE::p;
      // Set only here, so an actor without a target keeps type 0.
      a.type = DAMAGE_TYPE::p;
      out.Record(who, r, hp_lim, BattleReports::StatusOf(t), t.bufflist);
    }
  }
  // 7. Turn end.
  if (!Plain(u)) {
    Turn_end(u);
    // From now on recalculation is skipped for this unit, until a talent's buff resets the mark.
    if (fight_ != 0 && u.bufflist.list.empty()) u.plainIn = fight_;
  }
  // Read after the turn end, so it includes damage that a confused fighter did to itself.
  a.hp2 = u.hp;
  out.Record(self, a, u.mhp, status, u.bufflist);
  out.End();
}

const std::vector<BattleUnit*>& DungeonBattleModel::SelectTarget(TARGET_TYPE type, const BattleUnit& u) {
  picks_.clear();
  // The side a pick is made from: 0 all living fighters, 1 u's side (u among them), 2 the other.
  int side = 2;
  switch (type) {
    // The one pick that does not ask whether the fighter is alive.
    case TARGET_TYPE::self: picks_.push_back(const_cast<BattleUnit*>(&u)); return picks_;
    case TARGET_TYPE::teamRand:
    case TARGET_TYPE::teamLowest:
    case TARGET_TYPE::teamAll: side = 1; break;
    case TARGET_TYPE::rand: side = 0; break;
    default: break;
  }
  const auto in = [&](const BattleUnit& x) {
    return x.hp > 0 && (side == 0 || (x.team_group == u.team_group) == (side == 1));
  };
  const UnitList& units = *unitList;
  if (type == TARGET_TYPE::teamAll || type == TARGET_TYPE::enemyAll) {
    for (const auto& x : units)
      if (in(*x)) picks_.push_back(x.get());
  } else if (type == TARGET_TYPE::teamLowest || type == TARGET_TYPE::enemyLowest) {
    // The share counts, not the hp itself: 50 of 100 is picked before 40 of 50.
    BattleUnit* best = nullptr;
    for (const auto& x : units)
      if (in(*x) && (!best || Lower(*x, *best))) best = x.get();
    if (best) picks_.push_back(best);
  } else {
    // One at a drawn place among those of the side, in list order: every fighter is written at
    // the end of those found so far, which grows past those that belong.
    const TEAM_TYPE team = u.team_group;
    const bool any = side == 0, mine = side == 1;
    // Room for all units and not just one side, since the loop writes each of them before deciding
    // whether it counts.
    if (side_.size() < units.size()) side_.resize(units.size());
    BattleUnit** const found = side_.data();
    size_t count = 0;
    for (const auto& x : units) {
      found[count] = x.get();
      // Plain bit operators avoid a branch. With a living, a dead and a living enemy, the dead one
      // is written at place 1 and then overwritten by the third, leaving a count of 2.
      count += static_cast<size_t>((x->hp > 0) & (any | ((x->team_group == team) == mine)));
    }
    // Returns before the draw, so a pick without candidates uses up no number of randomList.
    if (count == 0) return picks_;
    const int32_t n = static_cast<int32_t>(count);
    // The clamp keeps the place inside the side's fighters whatever number the list supplies.
    picks_.push_back(found[std::clamp<int32_t>(randomList.Range(0, n), 0, n - 1)]);
  }
  return picks_;
}

bool DungeonBattleModel::BattleJudge() {
  // Only whether each side has a living fighter matters: stop at the first of each.
  bool a = false, b = false;
  for (const auto& u : *unitList) {
    if (u->hp <= 0) continue;
    if (u->team_group == TEAM_TYPE::TEAM_A) a = true;
    else b = true;
    if (a && b) return false;
  }
  // Side A is tested first, so if nobody at all is alive the battle goes to B.
  if (!a) {
    battleResult = BATTLE_RESULT::b_win;
    engine::Log::Debug("B队怪物胜利");
  } else {
    battleResult = BATTLE_RESULT::a_win;
    engine::Log::Debug("A队玩家胜利");
  }
  return true;
}
