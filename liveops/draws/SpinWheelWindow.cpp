/*
 * Runs the spin wheel from button to reward popup. A paid spin goes through an alert and the gem
 * payment, a free one through an advert; both draw with BoxModel::SpinWheelDraw, which grants the
 * prize at once, and collect the entries in glist. Spin then only sets the start and end angles,
 * Update turns the wheel between them along the curve, and ShowReward opens when the time is up.
 * SetupWheel has to run before a spin, because the segment angles used to aim the wheel are
 * computed there.
 */
#include "liveops/draws/SpinWheelWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/TimerModel.h"
#include "framework/core/TransformHelpers.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipVo.h"
#include "liveops/draws/BoxManager.h"
#include "liveops/draws/BoxModel.h"

REGISTER_COMPONENT(SpinWheelItem);
REGISTER_COMPONENT(SpinWheelWindow);

namespace {
const engine::TemplatePath kSpinWheelItemTemplate("UI/Items/SpinWheelItem");
// Taken from the prize table, so the cells, the angles and the drawn index share one segment
// count.
constexpr int32_t kSegments = static_cast<int32_t>(BoxModel::sw_goods.size());

// Adds the handler only if the node exists and carries a button; otherwise nothing is hooked up.
void OnClickOf(engine::Node* n, std::function<void()> f) {
  if (auto* btn = n ? n->GetComponent<engine::Button>() : nullptr) btn->onClick.AddListener(std::move(f));
}

// A point turned about the origin by degrees, counter-clockwise.
engine::Vec3 Turned(engine::Vec3 v, float degrees) {
  const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  const auto c = static_cast<float>(std::cos(rad));
  const auto s = static_cast<float>(std::sin(rad));
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void SpinWheelItem::Bind(engine::Binder& b) {
  b.Bind("pic", pic);
  b.Bind("amountTxt", amountTxt);
}

void SpinWheelItem::SetData(std::shared_ptr<MixVo> entry) {
  vo = std::move(entry);
  // Cleared first, so a cell reused for equipment or for nothing keeps no count from its earlier
  // entry.
  amountTxt->text.clear();
  if (vo && vo->gvo) {
    pic->sprite = "Goods/" + std::to_string(vo->gvo->basic ? vo->gvo->basic->icon : 0);
    amountTxt->text = std::to_string(vo->gvo->num);
  } else if (vo && vo->evo) {
    pic->sprite = "Goods/" + std::to_string(vo->evo->basic ? vo->evo->basic->icon : 0);
  } else {
    pic->sprite = "Goods/0";
  }
}

std::string SpinWheelItem::Describe() const {
  if (!vo) return {};
  if (vo->evo) return vo->Name();
  if (!vo->gvo) return {};
  const int32_t color = vo->gvo->basic ? vo->gvo->basic->color : 0;
  return ColorUtil::SetTextStrColor(vo->Name(), static_cast<COLOR_TYPE>(color)) + " ×" + std::to_string(vo->gvo->num);
}

// Finds the first key at or after t and interpolates from the one before it. With keys (0, 0),
// (0.5, 0.8) and (1, 1), t = 0.25 lies halfway to the second key and gives 0.4. Without keys the
// result is t itself.
float SpinCurve::Evaluate(float t) const {
  if (keys.empty()) return t;
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    const auto& [t1, v1] = keys[i];
    if (t > t1) continue;
    const auto& [t0, v0] = keys[i - 1];
    // Two keys at the same time would divide by zero, so the later value is taken.
    return t1 > t0 ? v0 + (v1 - v0) * ((t - t0) / (t1 - t0)) : v1;
  }
  return keys.back().second;
}

void SpinWheelWindow::Bind(engine::Binder& b) {
  b.Bind("wheel", wheel);
  b.Bind("uiRewardContainer", uiRewardContainer);
  b.Optional("pointerLight", pointerLight);
  b.Bind("freeTxt", freeTxt);
  b.Bind("adv", adv);
  b.Bind("skipToggle", skipToggle);
  b.Bind("spinBtn", spinBtn);
  b.Bind("spinTenBtn", spinTenBtn);
  b.Bind("closeBtn", closeBtn);
  b.Value("uiRewardItem", uiRewardItem);
  b.Value("itemRadius", itemRadius);
  b.Value("spinRound", spinRound);
  // The keys are read into a separate curve that replaces the current one only when every key is
  // valid; a bad list reports a failure and leaves the old curve whole.
  if (const nlohmann::json* raw = b.Raw("curve")) {
    // [[time, value], ...] with rising times.
    SpinCurve read;
    // A new SpinCurve starts with its two default keys, which would otherwise come before the ones
    // read.
    read.keys.clear();
    bool ok = raw->is_array() && !raw->empty();
    for (const auto& key : ok ? *raw : nlohmann::json::array()) {
      ok = key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number();
      if (!ok) break;
      const float t = key[0].get<float>();
      const float v = key[1].get<float>();
      // Times must rise strictly: a key equal to or earlier than the previous one rejects the
      // list.
      ok = std::isfinite(t) && std::isfinite(v) && (read.keys.empty() || t > read.keys.back().first);
      if (!ok) break;
      read.keys.emplace_back(t, v);
    }
    if (ok) curve = std::move(read);
    else b.Fail("curve", "not a list of [time, value] keys with rising times");
  }
}

void SpinWheelWindow::Awake() {
  spinBtn->onClick.AddListener([this] { OnClickSpin(); });
  spinTenBtn->onClick.AddListener([this] { OnClickSpinTen(); });
  OnClickOf(adv, [this] { OnClickAdvSpinWheel(); });
  skipToggle->onValueChanged.AddListener([this](bool) { ChangeSkip(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
  // Takes the duration from the toggle's initial state, before any change event has come.
  ChangeSkip();
}

void SpinWheelWindow::Start() { SetupWheel(); }

void SpinWheelWindow::OnEnable() {
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &SpinWheelWindow::OnTimer);
  OnTimer();
}

void SpinWheelWindow::OnDisable() {
  TimerModel::Ist().Timer(1000)->Event_Time.Remove(this, &SpinWheelWindow::OnTimer);
  // The prizes are already in the bag, so cutting the turn short loses only the animation.
  // Clearing the flag also keeps Update from resuming the turn when the window is shown again.
  if (_isPlaying) {
    _isPlaying = false;
    SetWheelAngle(_endAngle);
  }
}

void SpinWheelWindow::OnDestroy() {
  if (BoxManager::Exists() && BoxManager::Ist().spinWheelWindow == this) BoxManager::Ist().spinWheelWindow = nullptr;
}

void SpinWheelWindow::Update() {
  if (!_isPlaying) return;
  _spinTime += engine::Time::deltaTime();
  const bool ended = _spinTime > spinDuration;
  if (ended) _isPlaying = false;
  // The last frame usually overshoots the duration; clamping to 1 evaluates the curve at its end
  // rather than beyond it. A duration of 0 or less jumps straight there.
  const float t = spinDuration > 0 ? std::clamp(_spinTime / spinDuration, 0.0f, 1.0f) : 1.0f;
  const float f = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
  SetWheelAngle(_startAngle + (_endAngle - _startAngle) * f);
  if (ended) ShowReward();
}

// Rebuilds the cells and the angles from the prize table. Eight segments give 45 degrees each, a
// half of 22.5 and a padded half of 16.875, which keeps stops away from the borders.
void SpinWheelWindow::SetupWheel() {
  TransformHelpers::RemoveAllChildren(uiRewardContainer);
  items.clear();
  _iconAngle = 360.0f / static_cast<float>(kSegments);
  _halfIconAngle = _iconAngle / 2;
  _halfIconAngleWithPaddings = _halfIconAngle * 0.75f;
  for (int32_t i = 0; i < kSegments; ++i) {
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, uiRewardItem, uiRewardContainer);
    auto* cell = n ? n->GetComponent<SpinWheelItem>() : nullptr;
    if (!cell) {
      if (n) engine::Node::Destroy(n);
      continue;
    }
    const BoxModel::SwGoods& s = BoxModel::sw_goods[static_cast<size_t>(i)];
    cell->SetData(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(s.id, s.min)));
    // Turned clockwise about the container by its share of the wheel, from the top.
    const float turn = _iconAngle * static_cast<float>(i);
    // Segment 2 has a turn of 90 degrees, so with a radius of 190 the point (0, 190) moves to
    // (190, 0), a quarter clockwise from the top.
    n->localPosition = Turned({0, itemRadius, 0}, -turn);
    n->localRotation -= turn;
    items.push_back(cell);
  }
  // Sets the angle the wheel already has, to place the pointer light on the new cells.
  SetWheelAngle(wheel->localRotation);
}

void SpinWheelWindow::OnTimer() {
  const int64_t now = TimerModel::NowTime();
  const bool free = BoxModel::SpinWheelFree(now);
  freeTxt->text = free ? "免费" : TimerModel::TimeHHMM(int64_t{BoxModel::spinwheel_cd} - now) + "后免费";
  adv->SetActive(free);
}

void SpinWheelWindow::OnClickSpin() {
  AskPaidSpin("消耗" + std::to_string(SPIN_PRICE) + "钻石进行抽奖吗？", SPIN_PRICE, 1);
}

void SpinWheelWindow::OnClickSpinTen() {
  AskPaidSpin("消耗" + std::to_string(SPIN_TEN_PRICE) + "钻石进行十连抽吗？", SPIN_TEN_PRICE, 10);
}

void SpinWheelWindow::AskPaidSpin(const std::string& question, int32_t price, int32_t draws) {
  if (_isPlaying) return;
  // The window may be destroyed while the alert is open; the node reference lets the handler
  // notice this before it touches any member.
  engine::NodeRef self(node());
  Alert::event_onclick.Add([this, self, price, draws](AlertType answer) {
    if (answer == AlertType::yes && self) PaidSpin(price, draws);
  });
  Alert::Show(question, "确定", "取消");
}

// Takes the whole price first and draws nothing if that fails. With ten draws glist holds all the
// prizes for the popup, while the wheel stops on the segment of the last one.
void SpinWheelWindow::PaidSpin(int32_t price, int32_t draws) {
  if (!GameModel::Ist().CostGem(price)) {
    MessageModel::Show("钻石不足");
    return;
  }
  glist.clear();
  int32_t last = 0;
  for (int32_t i = 0; i < draws; ++i) last = SingleDraw(false);
  Spin(last);
}

void SpinWheelWindow::OnClickAdvSpinWheel() {
  // The button follows a one-second timer, so the cooldown is checked again at the click.
  if (!BoxModel::SpinWheelFree(TimerModel::NowTime())) return;
  engine::NodeRef self(node());
  AdvertModel::Offer("观看广告可免费进行1次轮盘抽取,是否观看?", "观看", "不看", AdvertType::spin_wheel, [this, self] {
    if (!self) {
      // The window went while the advert played: the prize is paid all the same.
      BoxModel::SpinWheelDraw(true);
      return;
    }
    glist.clear();
    Spin(SingleDraw(true));
  });
}

void SpinWheelWindow::ChangeSkip() { spinDuration = skipToggle->isOn() ? SKIP_DURATION : SPIN_DURATION; }

int32_t SpinWheelWindow::SingleDraw(bool default_free) {
  auto won = BoxModel::SpinWheelDraw(default_free);
  if (!won) return 0;
  glist.push_back(std::move(won->second));
  return static_cast<int32_t>(won->first);
}

// Starts from the last stop, reduced to under one turn, and ends after spinRound full turns on the
// segment. For segment 2 with a random angle of -90 and 10 rounds the end is -3510, which
// SegmentAt reads as 90 degrees, segment 2 again.
void SpinWheelWindow::Spin(int32_t rewardIndex) {
  _spinTime = 0;
  _startAngle = std::fmod(_endAngle, 360.0f);
  _endAngle = -(GetRandomAngles(rewardIndex) + static_cast<float>(spinRound) * 360.0f);
  _isPlaying = true;
}

// Picks a random stop within the padded part of the segment, as a negative angle that Spin
// negates. Segment 2 gives -106.875 to -73.125. With eight segments no bound reaches a full turn,
// so the remainder changes nothing and lo stays below hi.
float SpinWheelWindow::GetRandomAngles(int32_t rewardIndex) const {
  const float at = _iconAngle * static_cast<float>(rewardIndex);
  const float lo = std::fmod(-at - _halfIconAngleWithPaddings, 360.0f);
  const float hi = std::fmod(_halfIconAngleWithPaddings - at, 360.0f);
  return engine::Random::RangeF(lo, hi);
}

void SpinWheelWindow::ShowReward() {
  if (!glist.empty()) Reward::Show("抽取奖励", glist, "确定", true);
}

// Brings the angle into one positive turn and rounds to the nearest segment centre. At 350 degrees
// that is 8 steps of 45, and the modulo wraps it to segment 0. Before SetupWheel the step is 0 and
// the answer is segment 0.
int32_t SpinWheelWindow::SegmentAt(float angle) const {
  if (_iconAngle <= 0 || !std::isfinite(angle)) return 0;
  float m = std::fmod(angle, 360.0f);
  if (m < 0) m += 360.0f;
  const auto steps = static_cast<int32_t>(std::nearbyint(m / _iconAngle));
  return steps % kSegments;
}

void SpinWheelWindow::SetWheelAngle(float angle) {
  wheel->localRotation = angle;
  // The page and the terminal draw no rotation: a light on the segment under the pointer
  // shows the turn.
  if (!pointerLight || items.empty()) return;
  const auto at = static_cast<size_t>(SegmentAt(angle));
  if (at < items.size()) pointerLight->localPosition = items[at]->node()->localPosition;
}
