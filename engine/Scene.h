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
  // every active component in tree order; then the frame hooks; then the HTTP client's poll
  // (Http::Poll, which runs the completions of ended requests); then the advert SDK's poll
  // (AdSdk::Poll, its due load results); then due delayed calls; then destroyed nodes are freed.
  void Step(float dt, double realDt = -1);
  // Extra per-frame work that runs after the components' updates.
  void AddFrameHook(std::function<void()> hook);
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

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  std::vector<std::unique_ptr<Behaviour>> deadComponents_;
  std::vector<Delayed> delayed_;
  uint64_t delayedSeq_ = 0;
  std::vector<std::function<void()>> hooks_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  bool inFrame_ = false;
};

}  // namespace engine
