// The four builds of mystery items.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/Random.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EnchantModel.h"
#include "growth/mystery/MysteryModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/tracking/LogService.h"

namespace {
constexpr int32_t kBag = static_cast<int32_t>(EQUIP_POS::bag);
// Both floors are band starts in QuaRand and must move with them, or the guaranteed qualities no
// longer hold.
constexpr int32_t kRedFloor = 9500;  // the roll after the pity threshold: quality 5
constexpr int32_t kHighFloor = 8500;  // the tenth roll of a ten-build without orange or red: 4 or 5
constexpr int32_t kRolls = 10000;

// The clamp keeps the roll at 9999 or less. A 10000 would fall through QuaRand's bands and come
// out as quality 1.
int32_t DrawRoll(int32_t lo) { return std::clamp(engine::Random::Range(lo, kRolls), lo, kRolls - 1); }
int32_t DrawType() { return std::clamp(engine::Random::Range(1, 9), 1, 8); }

// The extra attributes as a JSON array, for the tracking record.
std::string EnchantJson(const std::vector<Enchant>& list) {
  std::string s = "[";
  for (const Enchant& e : list) {
    // A length above 1 means an entry already follows the bracket, so the comma goes before each
    // entry except the first.
    if (s.size() > 1) s += ',';
    s += R"({"type":)" + std::to_string(e.type) + R"(,"value":)" + std::to_string(e.value) + R"(,"flow":)" +
         std::to_string(e.flow) + "}";
  }
  return s + "]";
}
}  // namespace

// The bands are 4000, 2500, 2000, 1000 and 500 rolls wide. A roll of 8499 gives 3 and 8500 gives
// 4.
int32_t MysteryModel::QuaRand(int32_t rnd) {
  if (rnd < 4000) return 1;
  if (rnd < 6500) return 2;
  if (rnd < 8500) return 3;
  if (rnd < 9500) return 4;
  if (rnd < 10000) return 5;
  return 1;
}

bool MysteryModel::CheckMake() const {
  if (MaxNum - BagNum() <= 0) {
    MessageModel::Show("装备背包空间不足");
    return false;
  }
  if (GoodsModel::Ist().GetNum(SILVER) >= MAKE_NUM) return true;
  MessageModel::Show("材料不足");
  return false;
}

bool MysteryModel::CheckMakeTen() const {
  // With MaxNum 200, 190 bag items leave 10 places and are refused; 189 leave 11 and pass.
  if (MaxNum - BagNum() <= 10) {
    MessageModel::Show("装备背包空间不足");
    return false;
  }
  if (GoodsModel::Ist().GetNum(SILVER) >= MAKE_TEN_NUM) return true;
  MessageModel::Show("材料不足");
  return false;
}

std::shared_ptr<MysteryVo> MysteryModel::MakeOne(int32_t t, int32_t q) {
  auto vo = std::make_shared<MysteryVo>(t, q, 1, 0, kBag);
  vo->enchantList = EnchantModel::MakeDataNew(t, q, 100);
  vo->Calculate();  // the attributes count from the start, in the bag as when worn
  // The item is new, so this appends it and raises event_updateList, which is why it must be
  // calculated first. A ten-build raises the event here for each item and once more at its end.
  SetData(vo);
  return vo;
}

std::shared_ptr<MysteryVo> MysteryModel::MakeDrawn(int32_t* roll, int32_t* quality) {
  // A stored type outside 1 to 8 falls back to 1.
  const int32_t t = NextType < 1 || NextType > 8 ? 1 : NextType;
  *roll = NextRnd;
  *quality = QuaRand(NextRnd);
  // The counter moves before the caller draws the next roll, since that draw depends on it. It
  // stops at the largest int32_t instead of overflowing.
  if (*quality == 5) noprc_num = 0;
  else if (noprc_num < std::numeric_limits<int32_t>::max()) ++noprc_num;
  return MakeOne(t, *quality);
}

void MysteryModel::Track(int32_t type, const MysteryVo& vo, const std::string& extra2, const std::string& extra3,
                         const std::string& extra4) {
  LogService* log = LogService::Ist();
  // Without a log service the record is dropped and the build goes on.
  if (!log) return;
  log->Logger(type, TimerModel::NowTime(), vo.Type(), EnchantJson(vo.enchantList),
              std::to_string(GoodsModel::Ist().GetNum(SILVER)), extra2, extra3, extra4);
}

std::shared_ptr<MysteryVo> MysteryModel::MakeMystery() {
  if (!CheckMake()) return nullptr;
  // The ore is taken from one stack: refused, nothing changed, when no stack holds it all.
  if (!GoodsModel::Ist().UseGoods(SILVER, MAKE_NUM)) {
    MessageModel::Show("材料不足");
    return nullptr;
  }
  int32_t roll = 0, q = 0;
  // The item uses the roll drawn earlier; only afterwards is the next one drawn. The 40th item in
  // a row below quality 5 brings noprc_num to 40, so the next roll lies in 9500 to 9999.
  std::shared_ptr<MysteryVo> vo = MakeDrawn(&roll, &q);
  // At or past the threshold (a save may hold a counter above it), the next item is red.
  NextRnd = DrawRoll(noprc_num >= MAKE_RED_NUM ? kRedFloor : 0);
  NextType = DrawType();
  Track(51, *vo, std::to_string(roll), std::to_string(NextRnd), std::to_string(NextType));
  SaveDataModel::SaveGame();
  event_updateList.Invoke();
  event_updateVo.Invoke(vo);
  return vo;
}

MysteryVoList MysteryModel::MakeMysteryTen() {
  if (!CheckMakeTen()) return {};
  if (!GoodsModel::Ist().UseGoods(SILVER, MAKE_TEN_NUM)) {
    MessageModel::Show("材料不足");
    return {};
  }
  bool high = false;
  MysteryVoList result;
  for (int32_t k = 0; k < 10; ++k) {
    int32_t roll = 0, q = 0;
    std::shared_ptr<MysteryVo> vo = MakeDrawn(&roll, &q);
    result.push_back(vo);
    if (q >= 4) high = true;
    // The floor applies to the following item. At k == 8 the ninth item is done, so the roll drawn
    // is the tenth's, and 8500 or more means quality 4 or 5. The pity floor is tested first
    // because it is the stricter one. The roll drawn at k == 9 is left for the next build.
    int32_t lo = 0;
    if (noprc_num >= MAKE_RED_NUM) lo = kRedFloor;
    else if (k == 8 && !high) lo = kHighFloor;
    NextRnd = DrawRoll(lo);
    NextType = DrawType();
    Track(52, *vo, std::to_string(roll), std::to_string(NextRnd), std::to_string(NextType));
  }
  SaveDataModel::SaveGame();
  event_updateList.Invoke();
  return result;
}

std::shared_ptr<MysteryVo> MysteryModel::MakeFixed(int32_t miniColor, int32_t _type, int32_t record) {
  // These draws stay local, so NextRnd, NextType and the pity counter keep their values for the
  // paid builds.
  const int32_t t = _type == 0 ? DrawType() : _type;
  const int32_t q = miniColor != 0 ? miniColor : QuaRand(DrawRoll(0));
  std::shared_ptr<MysteryVo> vo = MakeOne(t, q);
  // Only record 54 costs points. The 3 must match MysteryList::RECOVERY_COST, and the caller must
  // have checked that the points are there.
  if (record == 54)
    recovery = static_cast<int32_t>(std::max<int64_t>(int64_t{recovery} - 3, std::numeric_limits<int32_t>::min()));
  Track(record, *vo, "0", "0", "0");
  SaveDataModel::SaveGame();
  event_updateList.Invoke();
  event_updateVo.Invoke(vo);
  return vo;
}

std::shared_ptr<MysteryVo> MysteryModel::MakeMysteryByBox(int32_t miniColor, int32_t _type) {
  return MakeFixed(miniColor, _type, 53);
}

std::shared_ptr<MysteryVo> MysteryModel::MakeMysteryByRecovery(int32_t miniColor, int32_t _type) {
  return MakeFixed(miniColor, _type, 54);
}
