#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Node.h"

namespace engine {

// The scene: its root nodes and the frame loop that drives every component.
class Scene {
 public:
  static Scene& Current();
  // Drops every node and pending call and resets engine time (tests that build several scenes).
  static void Reset();

  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  Node* FindRoot(std::string_view name) const;
  // A root or any node below the roots with this name.
  Node* FindAnywhere(std::string_view name) const;

  // One frame: time advances by dt; posted work runs; Start of new components, then Update of
  // every active component in tree order (the components as they stood when the frame began);
  // then the frame hooks; then the frame services in the
  // order of their ranks (the HTTP client's poll, which runs the completions of ended requests,
  // then the advert stand-in's, which delivers its due load results); then due delayed calls;
  // then destroyed nodes are freed.
  void Step(float dt, double realDt = -1);
  // Extra per-frame work that runs after the components' updates. Reset drops the hooks.
  void AddFrameHook(std::function<void()> hook);
  // A frame service: work of an engine part or a front end that needs a turn every frame. Each
  // registers itself, with a rank that fixes its place: lower ranks run first, equal ranks in
  // the order they registered. A service added or removed during a frame takes effect from the
  // next one. Reset keeps the services. Frame thread only. Returns an id for RemoveFrameService.
  int AddFrameService(int rank, std::function<void()> run);
  void RemoveFrameService(int id);
  // Work posted from any thread; run on the frame thread at the start of the next frame.
  void Post(std::function<void()> fn);
  // Application pause or resume, passed to every awake component.
  void SetPaused(bool paused);
  // Frees destroyed nodes now (outside a frame).
  void FlushDestroyed();
  bool inFrame() const { return inFrame_; }

 private:
  friend class Node;
  friend class Behaviour;
  struct Delayed {
    Behaviour* owner;
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  void AddRoot(std::unique_ptr<Node> n);
  std::unique_ptr<Node> TakeRoot(Node* n);
  void Bury(std::unique_ptr<Node> n);
  void BuryComponent(std::unique_ptr<Behaviour> b);
  void CancelFor(const Behaviour* b);
  bool HasPending(const Behaviour* b) const;
  void RunDelayed();
  void RunPosted();
  // The components the frame has work for, in tree order, from the nodes active in hierarchy.
  void Gather(Node* n, std::vector<Behaviour*>& out) const;

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  std::vector<std::unique_ptr<Behaviour>> deadComponents_;
  std::vector<Delayed> delayed_;
  uint64_t delayedSeq_ = 0;
  std::vector<Delayed> due_;  // kept between frames for its capacity
  // The frame's components, rebuilt only when a change of the tree or of a component's work
  // marks it dirty, so a steady frame neither walks the tree nor allocates.
  std::vector<Behaviour*> frameList_;
  bool listDirty_ = true;
  // Replaced whole on a change, as the services are.
  std::shared_ptr<const std::vector<std::function<void()>>> hooks_ =
      std::make_shared<std::vector<std::function<void()>>>();
  struct FrameService {
    int rank;
    int id;
    std::function<void()> run;
  };
  // Replaced whole on a change, so a frame runs the list it started with.
  std::shared_ptr<const std::vector<FrameService>> services_ = std::make_shared<std::vector<FrameService>>();
  int lastServiceId_ = 0;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  bool inFrame_ = false;
};

}  // namespace engine
