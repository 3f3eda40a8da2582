/*
 * Stands in for animation, forces, atlases and floating numbers by keeping state and logs instead
 * of drawing. Requests on a skeletal figure are logged and change its tracks, and the frame update
 * moves a playing track on to its queued entries. A floating number is a new node that shares one
 * record with the prefab that spawned it, so a later colour or anchor shows there too. The atlas
 * log belongs to the whole process.
 */
#include "engine/Records.h"
#include "engine/Figures.h"

#include <cmath>
#include <cstdio>

#include "engine/ResetHooks.h"
#include "engine/Time.h"
#include "engine/Widgets.h"

namespace engine {

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
  // "hero/" gives null and "hero/body" gives data; no file is opened to find out.
  if (path.empty() || path.back() == '/') return nullptr;
  auto d = std::make_shared<SkeletonData>();
  d->path = path;
  return d;
}

void SkeletalFigure::SetAnimation(int track, const std::string& name, bool loop) {
  Record(calls, "set " + std::to_string(track) + " " + name + (loop ? " loop" : ""));
  Track& t = tracks[track];
  t.current = {name, loop, 0};
  t.playing = true;
  t.time = 0;
  t.queue.clear();
}

void SkeletalFigure::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  char d[32];
  std::snprintf(d, sizeof d, "%g", delay);
  Record(calls, "add " + std::to_string(track) + " " + name + (loop ? " loop " : " ") + d);
  Track& t = tracks[track];
  if (!t.playing) {
    t.current = {name, loop, delay};
    t.playing = true;
    t.time = 0;
    return;
  }
  t.queue.push_back({name, loop, delay});
}

void SkeletalFigure::Initialize(bool overwrite) {
  builtData = data ? data->path : "";
  skin = startSkin;
  ++builds;
  // Tracks are emptied before the start animation is set, or it would be wiped again; the log
  // shows "build" before "set 0".
  tracks.clear();
  Record(calls, "build " + builtData + " " + skin);
  if (!startAnimation.empty()) SetAnimation(0, startAnimation, loop);
}

std::string SkeletalFigure::Current(int track) const {
  auto it = tracks.find(track);
  return it != tracks.end() && it->second.playing ? it->second.current.name : "";
}

bool SkeletalFigure::CurrentLoops(int track) const {
  auto it = tracks.find(track);
  return it != tracks.end() && it->second.playing && it->second.current.loop;
}

void SkeletalFigure::Update() {
  float dt = Time::deltaTime();
  for (auto& [id, t] : tracks) {
    if (!t.playing) continue;
    t.time += dt;
    // A looping entry gives way to a queued one at the end of a pass; a single pass ends.
    while (!t.queue.empty() && t.time >= animationLength + t.queue.front().delay) {
      // Taking off just the time used carries the rest over: with length 1, delay 0.5 and time
      // 1.6, the next entry starts at 0.1. One long frame can pass through several entries.
      t.time -= animationLength + t.queue.front().delay;
      t.current = t.queue.front();
      t.queue.pop_front();
    }
  }
}

void Body2D::AddForce(Vec2 f, ForceMode mode) { Record(mode == ForceMode::Impulse ? impulses : forces, f); }

namespace {
std::vector<std::string>& AtlasLog() {
  static auto* v = new std::vector<std::string>();
  return *v;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& path) {
  if (path.empty()) return nullptr;
  Record(AtlasLog(), path);
  auto a = std::make_shared<SpriteAtlas>();
  a->path = path;
  return a;
}

const std::vector<std::string>& SpriteAtlas::Loaded() { return AtlasLog(); }

DamageNumber* DamageNumber::Spawn(Vec3 position, double number) {
  char buf[64];
  // Decimals are held to 0 to 6, so 9 counts as 6; snprintf cuts a number too long for the buffer.
  int d = digits < 0 ? 0 : (digits > 6 ? 6 : digits);
  // NaN and infinity are shown as 0.
  if (!std::isfinite(number)) number = 0;
  std::snprintf(buf, sizeof buf, "%.*f", d, number);
  return SpawnText(position, buf);
}

DamageNumber* DamageNumber::Spawn(Vec3 position, const std::string& text) { return SpawnText(position, text); }

DamageNumber* DamageNumber::SpawnText(Vec3 position, const std::string& text) {
  auto rec = std::make_shared<Spawned>();
  rec->text = text;
  rec->position = position;
  rec->color = color;
  // Prefab and spawned number share ownership, so the record stays valid for the number even after
  // the list drops it.
  Record(spawned, rec);
  Node* n = Node::Create("DamageNumber");
  n->localPosition = position;
  n->isRect = true;
  n->size = {200, 40};
  auto* t = n->AddComponent<Text>();
  t->text = text;
  t->color = color;
  auto* dn = n->AddComponent<DamageNumber>();
  dn->color = color;
  dn->lifetime = lifetime;
  dn->digits = digits;
  dn->record_ = rec;
  return dn;
}

void DamageNumber::SetAnchoredPosition(Node* rect, Vec2 pos) {
  if (!rect) return;
  node()->SetParent(rect, false);
  node()->localPosition = {pos.x, pos.y, 0};
  if (record_) {
    record_->anchor = rect->Path();
    record_->anchoredPosition = pos;
  }
}

void DamageNumber::SetColor(Color c) {
  color = c;
  if (auto* t = node()->GetComponent<Text>()) t->color = c;
  if (record_) record_->color = c;
}

void DamageNumber::Start() {
  // A prefab's own component has no record and so stays. SpawnText must have set record_ before
  // this runs, or the number would not remove itself.
  if (record_) Invoke(lifetime, [this] { Node::Destroy(node()); });
}

// Between tests: no atlas loaded yet.
namespace {
const bool kResetHooked = ResetHooks::Add([] { AtlasLog().clear(); });
}  // namespace

}  // namespace engine
