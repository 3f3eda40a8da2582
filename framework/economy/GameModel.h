#pragma once
#include <cstdint>
#include <string>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The state of the game in this process (not saved): none started yet, the save being read,
// the save found unreadable, a game running. The values are those of the 32-bit field.
enum class GAME_STATE : int32_t { no_game = 0, reading = 1, unreadable = 2, in_game = 3 };

// The player's wallet: every currency and material, the spending totals, the advert and draw
// counters of the player statistics, the play-time origin and the game state.
//
// Amounts are checked: a negative gain adds nothing, a negative cost is refused, and every sum
// stops at its cap (gold) or at its type's limit.
class GameModel : public Singleton<GameModel> {
 public:
  // Raised after every change of an amount.
  static inline JXEventType<> event_update;
  // Raised with (credit type, shop id) when a server credit is set.
  static inline JXEventType<std::string, int32_t> event_updateCredit;

  static constexpr int64_t MAX_GOLD = 1000000000000;
  static constexpr int32_t CRIT_HURT = 20000;  // base critical damage, ten-thousandths
  static constexpr int32_t NAME_GEM = 500;  // gem price of a rename
  static constexpr int32_t RES_CD = 5;  // seconds per regeneration step at speed 1
  static constexpr int32_t EXP_CD = 5;  // seconds per idle-farming tick

  int32_t dieNum = 0;
  int32_t gbox = 0;
  int32_t points = 0;
  // Engine time (Time::time) at which the current game's play time would be zero.
  static inline float StartTime = 0;
  static inline GAME_STATE GameState = GAME_STATE::no_game;
  static inline int64_t cost_gold = 0;
  int64_t gem = 0;
  int64_t gold = 0;
  int64_t credit = 0;
  int64_t voucher = 0;
  int64_t luckbox_credit = 0;
  int32_t dungeon_credit = 0;
  int32_t adv_credit = 0;
  int32_t stope_credit = 0;
  int32_t stone = 0;
  int32_t timber = 0;
  int32_t mineral = 0;
  int32_t pelt = 0;
  static inline int32_t draw_num = 0;
  static inline int32_t draw_reward = 0;
  static inline int32_t draw_ts = 0;
  static inline int32_t adv_num = 0;
  static inline int64_t cost_gem = 0;
  static inline int32_t first_adv = 0;
  static inline int32_t boss_adv = 0;
  static inline int32_t shop_adv = 0;
  static inline int32_t elite_adv = 0;
  static inline int32_t gem_adv = 0;
  int32_t gong_point = 0;
  static inline int32_t gift = 0;
  int32_t opengift = 0;
  int32_t openmail = 0;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_update.Clear();
    event_updateCredit.Clear();
    StartTime = 0;
    GameState = GAME_STATE::no_game;
    cost_gold = 0;
    draw_num = draw_reward = draw_ts = adv_num = 0;
    cost_gem = 0;
    first_adv = boss_adv = shop_adv = elite_adv = gem_adv = 0;
    gift = 0;
  });

  // Gains; each raises event_update once.
  void AddGem(int32_t n) { AddGem(static_cast<int64_t>(n)); }
  void AddGem(int64_t n);
  void AddVoucher(int32_t n) { AddVoucher(static_cast<int64_t>(n)); }
  void AddVoucher(int64_t n);
  // gold = the smaller of gold + n and MAX_GOLD.
  void AddGold(int32_t n) { AddGold(static_cast<int64_t>(n)); }
  void AddGold(int64_t n);
  void AddCredit(int32_t n) { AddCredit(static_cast<int64_t>(n)); }
  void AddCredit(int64_t n);
  void AddLuckBoxCredit(int32_t n) { AddLuckBoxCredit(static_cast<int64_t>(n)); }
  void AddLuckBoxCredit(int64_t n);
  void AddGbox(int32_t n);
  void AddPonits(int32_t n);
  void AddGongPonit(int32_t n);
  void AddStone(int32_t n);
  void AddPelt(int32_t n);
  void AddMineral(int32_t n);
  void AddTimber(int32_t n);

  // Costs: false, and nothing changed or raised, when less than n is held or n is negative;
  // otherwise n is taken, event_update raised and true returned. The 32-bit gold and gem forms
  // also report the amount to the task hub.
  bool CostGold(int32_t n);
  bool CostGold(int64_t n);
  bool CostGem(int32_t n);
  bool CostGem(int64_t n);
  bool CostVoucher(int32_t n);
  bool CostGbox(int32_t n);
  bool CostLuckBoxCredit(int32_t n);
  bool CostGongPoint(int32_t n);
  // Spends by the shop's price type: 1 gems, 2 gold, 4 lucky-box credit, 5 gift boxes; any other
  // type is refused.
  bool CostCC(int32_t type, int32_t n);

  // Server credits ("dungeon", "adv", "stope").
  // A credit query reply: sets the credit of the type, raises event_updateCredit(type, 0) and
  // asks for a save.
  void UpdateData(const std::string& type, int32_t credit);
  // Sends the spending request when the "dungeon" or "stope" credit holds n; the reply sets the
  // new value. False, and nothing sent, otherwise.
  bool CostCredit(int32_t n, const std::string& type, int32_t shopping_id);
  // A spending reply: sets the "dungeon" or "stope" credit, then event_update and
  // event_updateCredit(type, shopid).
  void CallCostCredit(int32_t shopid, const std::string& type, int32_t val);

  // Subscribes the weekly draw reset to the shared one-second timer.
  void Init();
  // The weekly draw reset: once the week's stamp (00:00 UTC+8 on the Wednesday of the
  // Sunday-to-Saturday week of today) is later than draw_ts, the draw counters start again.
  void OnTimer();
  // The stamp of the week that holds the day starting at `today` (Unix seconds, 00:00 UTC+8).
  static int32_t DrawWeekStamp(int32_t today);

 private:
  friend class Singleton<GameModel>;
  GameModel() = default;
};
