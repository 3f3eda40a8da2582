/*
 * Opens the four upgrade windows through one shared helper. Each public method supplies its window
 * slot, its template and a way to pick the hero's own record, which serves when the caller passes
 * none.
 */
#include "growth/stones/SpecialManager.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "growth/hero/HeroModel.h"
#include "growth/stones/UIStone.h"

namespace {

const engine::TemplatePath kAtkStoneTemplate("UI/Special/UIAtkStone");
const engine::TemplatePath kDefStoneTemplate("UI/Special/UIDefStone");
const engine::TemplatePath kLifeStoneTemplate("UI/Special/UILifeStone");
const engine::TemplatePath kGbadgeTemplate("UI/Special/UIGbadge");

// W is the window type, and slot is the manager's own pointer, taken by reference so that
// OpenWindow can fill it.
template <class W, class Vo, class Own>
void Open(W*& slot, const std::string& path, std::shared_ptr<Vo> vo, Own own) {
  // Without a Main the layer is null; when OpenWindow returns false, the slot is not touched and
  // no record is set.
  if (!ResourceManager::Ist().OpenWindow(slot, path, Main::Ist() ? Main::Ist()->winLayer : nullptr)) return;
  if (!vo) {
    if (const auto& hero = HeroModel::Ist().data) vo = own(*hero);
  }
  // With neither a passed record nor a loaded hero, the window is given null.
  slot->SetData(std::move(vo));
}

}  // namespace

void SpecialManager::OpenUIAtkStone(std::shared_ptr<AtkStoneVo> vo) {
  Open(atkStone, kAtkStoneTemplate, std::move(vo), [](const HeroVo& h) { return h.atkStone1; });
}

void SpecialManager::OpenUIDefStone(std::shared_ptr<DefStoneVo> vo) {
  Open(defStone, kDefStoneTemplate, std::move(vo), [](const HeroVo& h) { return h.defStone; });
}

void SpecialManager::OpenUILifeStone(std::shared_ptr<LifeStoneVo> vo) {
  Open(lifeStone, kLifeStoneTemplate, std::move(vo), [](const HeroVo& h) { return h.lifeStone; });
}

void SpecialManager::OpenUIGbadge(std::shared_ptr<GbadgeVo> vo) {
  Open(gbadge, kGbadgeTemplate, std::move(vo), [](const HeroVo& h) { return h.gbadge; });
}
