#pragma once
#include <cstdint>
#include <memory>

#include "combat/fight/MonVo.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

// The mystery dungeon: a ladder of floors, each cleared once for its first-clear reward, and
// the daily sweeps of the highest floor cleared.
class DunMysteryModel : public Singleton<DunMysteryModel> {
 public:
  static constexpr int32_t MAX_LEVEL = 135;

  JXEventType<> Event_DataChange;  // after every change the entry shows
  std::shared_ptr<MonVo> mon;  // the prepared monster of the next fight
  int32_t dunLevel = 0;  // floors cleared; the next floor is dunLevel + 1
  int32_t scaned = 0;  // 1 when today's sweep was used
  int32_t ts = 0;  // the day of the last daily refresh

  // The row of the floor; a fresh empty row when default_data, else null, for a missing floor.
  static Row<Base_dun_mystery> GetBasic(int32_t id, bool default_data);
  // The recommended power of the next floor.
  int32_t Power() const;
  static MixList ScanReward(const Base_dun_mystery& dun);
  static MixList UpReward(const Base_dun_mystery& dun);

  // Enters the next floor; false, with a toast or alert, when refused.
  bool IntoDungeon();
  void InitMonData(const Base_dun_mystery& dun);
  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin();
  // The free daily sweep, and the sweep paid by an advert: it counts the day's advert sweep
  // and pays only while none was counted today.
  void Scan();
  void AdvScan();

 private:
  friend class Singleton<DunMysteryModel>;
  DunMysteryModel();
  void DailyRefresh();
  void PaySweep();
};
