#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

enum class RANK_TYPE : int32_t { power = 1, level = 2, arena = 3, power_new = 4, level_new = 5, limit = 6 };

// One ranking entry.
struct RankVo {
  RANK_TYPE type = RANK_TYPE::power;  // the kind of value
  int32_t index = 0;  // the rank position as the file gives it
  int64_t value = 0;
  int64_t power = 0;
  std::string nickname;
  int32_t vip = 0;  // the player's VIP value
  int32_t rein = 0;  // rebirth level
};

using RankList = std::vector<RankVo>;

// The rankings of the last ranking reply; a list no reply brought yet is none. Not saved.
class RankModel : public Singleton<RankModel> {
 public:
  std::optional<RankList> ranking_list, ranking_lv, ranking_arena, ranking_pow_new, ranking_lv_new, ranking_limit;
  int32_t ranking_flashtime = 0;

  // Raised with the list that a setter replaced.
  static inline JXEventType<RANK_TYPE> event_update;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_update.Clear(); });

  void SetData(RankList list) { Set(ranking_list, std::move(list), RANK_TYPE::power); }
  void SetLvData(RankList list) { Set(ranking_lv, std::move(list), RANK_TYPE::level); }
  void SetArenaData(RankList list) { Set(ranking_arena, std::move(list), RANK_TYPE::arena); }
  void SetNewPowList(RankList list) { Set(ranking_pow_new, std::move(list), RANK_TYPE::power_new); }
  void SetNewLvList(RankList list) { Set(ranking_lv_new, std::move(list), RANK_TYPE::level_new); }
  void SetLimitList(RankList list) { Set(ranking_limit, std::move(list), RANK_TYPE::limit); }

 private:
  friend class Singleton<RankModel>;
  RankModel() = default;
  static void Set(std::optional<RankList>& slot, RankList list, RANK_TYPE type) {
    slot = std::move(list);
    if (!event_update.Empty()) event_update.Invoke(type);
  }
};
