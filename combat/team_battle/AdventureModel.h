#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/fight/MonVo.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

class HeroVo;
class MapVo;

// The state of the hero team: a state change to battle starts the playback. Nothing sets moving.
enum class AdventureState : int32_t { stop = 0, moving = 1, battle = 2 };

// The hero team of the team battles: three hero slots by team position, the opponents of the
// next battle and the map it is fought on.
class AdventureModel : public Singleton<AdventureModel> {
 public:
  JXEventType<AdventureState> Event_StateChange;
  JXEventType<> Event_DataChange;  // the hero slots changed
  std::shared_ptr<MapVo> scene;  // the map of the current team battle
  int32_t teamNum = 1;
  std::array<std::shared_ptr<HeroVo>, 3> heroList;  // slot k: team position k + 1
  std::vector<std::shared_ptr<MonVo>> nextMonsters;
  AdventureState state = AdventureState::stop;

  // Empties every slot holding a hero of the same id, then places the hero at its team
  // position when it belongs to this team; raises Event_DataChange when a slot changed.
  void HeroJoinTeam(std::shared_ptr<HeroVo> hero);
  void SetMonsters(const std::vector<std::shared_ptr<MonVo>>& mons) { nextMonsters = mons; }
  // Passes through stop to battle on the map: the shown playback starts from it.
  void IntoDungeonBattle(std::shared_ptr<MapVo> map);
  void StateChange(AdventureState newState);
  int32_t HeroNum() const;
  static void Dispatch(const JXEventType<>* handler) {
    if (handler) handler->Invoke();
  }

 private:
  friend class Singleton<AdventureModel>;
  AdventureModel();
  ~AdventureModel();
};
