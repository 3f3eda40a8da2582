#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// What an advert pays for; reported to the game server with every watched advert.
enum class AdvertType : int32_t {
  gem = 1,
  elite = 2,
  boss = 3,
  shop = 4,
  box = 5,
  dungeon = 6,
  tower = 7,
  off = 8,
  atk = 9,
  exp = 10,
  dun_magic = 11,
  melite = 12,
  res = 13,
  gong_reset = 14,
  spin_wheel = 15,
  raid = 16,
  daily_reward = 17,
  invest = 18,
  dun_mystery = 19,
  talent_reset = 21,
};

// The kind of ad unit the SDK binding loads and shows.
enum class AdPlayType : int32_t {
  GDT_RewardAd = 11,
  CSJ_RewardAd = 21,
  CSJ_FullScreenAd = 22,
  CSJ_BannerAd = 23,
  CSJ_MRewardAd = 30,
};

// Every reward paid by watching a rewarded advert goes through Play. A window clears
// Event_AdvertOk (ClearEvent), adds its reward handler, then calls Play; the handler runs once,
// 100 ms after an advert that counted as watched closed, and the list is emptied after every
// advert. The model also keeps the daily advert counters the windows limit themselves with.
class AdvertModel : public Singleton<AdvertModel> {
 public:
  JXEventType<AdPlayType> Event_LoadAdvert;  // a load of this kind is asked for
  JXEventType<AdPlayType> Event_PlayAdvert;  // the loaded unit is to be shown
  JXEventType<> Event_AdvertOk;  // one-shot: the advert was watched
  bool isPlaying = false;
  int32_t play_adv_cd = 0;  // load cool-down, seconds; falls below 0
  std::vector<AdPlayType> adPlanList{AdPlayType::CSJ_RewardAd};
  int32_t count = 0;
  AdvertType type = AdvertType::gem;
  bool isCom = false;
  bool isLoadAndPlay = false;

  static inline bool SHOW_ADVERT = true;
  // Daily counters, raised by the windows in their reward handlers; reset at each new day.
  static inline int32_t shop_num = 0;
  static inline int32_t offline_num = 0;
  static inline int32_t mystery_num = 0;
  static inline int32_t boss_num = 0;
  static inline int32_t vip_boss_num = 0;
  static inline int32_t boss_raid_num = 0;
  static inline int32_t daily_reward_num = 0;
  static inline int32_t dun_mystery_num = 0;
  static inline int32_t talent_reset_num = 0;
  static inline int32_t play_raid_adv_cd = 0;  // boss raid purchase cool-down; falls below 0
  static inline int64_t adv_ts = 0;  // day start of the last counter reset
  static inline int32_t lastClickTime = 0;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    SHOW_ADVERT = true;
    shop_num = offline_num = mystery_num = boss_num = vip_boss_num = boss_raid_num = 0;
    daily_reward_num = dun_mystery_num = talent_reset_num = play_raid_adv_cd = 0;
    adv_ts = 0;
    lastClickTime = 0;
  });

  static constexpr int32_t MAX_SHOP_NUM = 4;
  static constexpr int32_t MAX_OFFLINE_NUM = 3;
  static constexpr int32_t MAX_MYSTERY_NUM = 8;
  static constexpr int32_t MAX_BOSS_NUM = 5;
  static constexpr int32_t MAX_VIP_BOSS_NUM = 4;
  static constexpr int32_t MAX_BOSS_RAID_NUM = 7;

  // Starts the SDK binding and the one-second tick; loads nothing yet.
  void Init();
  void Play(AdvertType type);
  // A window's advert offer: the two-button alert asks; its first button clears the reward
  // list, adds `reward` and plays an advert of the type. The second button does nothing.
  static void Offer(const std::string& question, const std::string& yes, const std::string& no, AdvertType type,
                    std::function<void()> reward);
  void ClearEvent() { Event_AdvertOk.Clear(); }
  // Whether an advert can be shown now; when not, a load starts and the overlay waits for it.
  bool IsReadly();
  void LoadAdvert();
  void LoadFalse() { LoadAdvert(); }
  void LoadAndPlay();
  void LoadComplete(AdPlayType kind);
  void TurnNext();
  // The advert closed; the request ends 100 ms later.
  void DelayPlayEnd(bool isComplet);
  void PlayEnd(bool isComplet);
  AdPlayType GetAdvertPlayType();
  void OnTimer();

 private:
  friend class Singleton<AdvertModel>;
  AdvertModel() = default;
  void CountAdvert();
};
