// The record's shop operation: the check of the chosen ids.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

namespace {

template <class C, class Id>
bool Carries(const TemplateList& list, const std::string& id, Id idOf) {
    for (const auto& ref : list)
        if (const engine::GameObject* t = ref.Get())
            if (const C* c = t->GetComponent<C>(); c && idOf(*c) == id) return true;
    return false;
}

/// `chosen` when a template carries it, else the first owned id a template carries, else the
/// first template's id; true when it changed.
template <class C, class Id>
bool Settle(const TemplateList& list, const std::vector<std::string>& owned, std::string& chosen, Id idOf) {
    if (list.empty() || Carries<C>(list, chosen, idOf)) return false;
    for (const std::string& id : owned)
        if (Carries<C>(list, id, idOf)) {
            chosen = id;
            return true;
        }
    for (const auto& ref : list)
        if (const engine::GameObject* t = ref.Get())
            if (const C* c = t->GetComponent<C>()) {
                chosen = idOf(*c);
                return true;
            }
    return false;
}

} // namespace

void ModulesRecord::CheckChosenIds() {
    SaveLoadData::Batch saves;
    if (Settle<HeroController>(listHeroUse, listHeroUnlock, codeHeroUse,
                               [](const HeroController& h) { return h.idHero; }))
        SaveBodyHero();
    if (Settle<SkisController>(listSkisUse, listSkisUnlock, codeSkisUse,
                               [](const SkisController& s) { return s.idSkis; }))
        SaveSkisHero();
}

} // namespace game
