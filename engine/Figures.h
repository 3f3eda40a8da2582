#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

// Skeleton data of a skeletal figure, loaded by path. There is no art: any path that names a
// file (a last part that is not empty) loads as data named by that path.
struct SkeletonData {
  std::string path;
  static std::shared_ptr<SkeletonData> Load(const std::string& path);
};

// Skeletal figure stand-in: named animations on tracks, with queued entries behind the one that
// plays. A non-looping entry ends after `animationLength` seconds; the next queued entry then
// starts after its own delay. Every request is recorded in `calls`.
class SkeletalFigure : public Behaviour {
 public:
  struct Entry {
    std::string name;
    bool loop = false;
    float delay = 0;
  };
  struct Track {
    Entry current;
    bool playing = false;
    float time = 0;  // seconds the current entry has played
    std::deque<Entry> queue;
  };

  std::shared_ptr<SkeletonData> data;
  std::string startSkin;
  std::string startAnimation;  // the start animation, played on track 0 by every build
  bool loop = true;
  std::string skin;  // the skin of the figure as last built
  std::string builtData;  // the data path of the figure as last built
  int builds = 0;  // times the figure was rebuilt
  float animationLength = 1;  // seconds of one pass of any animation
  std::map<int, Track> tracks;
  // The recent requests (engine/Records.h): "set 0 Attack", "add 0 Idle loop 0", "build <path> <skin>".
  std::vector<std::string> calls;

  // Replaces what plays on the track (and its queue).
  void SetAnimation(int track, const std::string& name, bool loop);
  // Queues an entry behind the last one of the track; plays at once on an empty track.
  void AddAnimation(int track, const std::string& name, bool loop, float delay);
  // Rebuilds the figure from its data and start skin; clears every track, then plays the start
  // animation when there is one.
  void Initialize(bool overwrite);
  // The animation playing on the track; empty when none.
  std::string Current(int track) const;
  bool CurrentLoops(int track) const;
  void Update() override;
};

// 2D rigid body stand-in: records velocity changes and impulses; no simulation.
class Body2D : public Behaviour {
 public:
  enum class ForceMode { Force, Impulse };
  float gravityScale = 1;
  Vec2 velocity;
  std::vector<Vec2> impulses;  // the recent AddForce calls with Impulse, in order
  std::vector<Vec2> forces;  // the recent AddForce calls with Force, in order
  void AddForce(Vec2 f, ForceMode mode = ForceMode::Force);
};

// A sprite atlas loaded by path: a list of picture names. There is no art: every name is found,
// as the picture path "<atlas>/<name>".
class SpriteAtlas {
 public:
  std::string path;
  static std::shared_ptr<SpriteAtlas> Load(const std::string& path);
  std::string GetSprite(const std::string& name) const { return path + "/" + name; }
  static const std::vector<std::string>& Loaded();  // the paths loaded recently, in order
};

// Floating-number effect stand-in. The component on a prefab node holds the style; Spawn makes
// a short-lived node that shows a number or a text and removes itself after `lifetime`. Each
// spawn is recorded on the prefab (text, position, colour, anchor) so tests can read it; the
// recent spawns are kept (engine/Records.h).
class DamageNumber : public Behaviour {
 public:
  struct Spawned {
    std::string text;
    Vec3 position;
    Color color;
    std::string anchor;  // path of the rectangle it was anchored to; empty when none
    Vec2 anchoredPosition;
  };

  Color color;
  float lifetime = 1;
  int digits = 0;  // decimals shown of a number
  std::vector<std::shared_ptr<Spawned>> spawned;

  // A new number (or text) at the world position; the returned effect can be coloured and
  // anchored. Null when the prefab is not in a scene.
  DamageNumber* Spawn(Vec3 position, double number);
  DamageNumber* Spawn(Vec3 position, const std::string& text);
  // Moves the spawned number under the rectangle at the anchored position.
  void SetAnchoredPosition(Node* rect, Vec2 pos);
  void SetColor(Color c);
  void Start() override;

 private:
  DamageNumber* SpawnText(Vec3 position, const std::string& text);
  std::shared_ptr<Spawned> record_;  // on a spawned number: its record on the prefab
};

}  // namespace engine
