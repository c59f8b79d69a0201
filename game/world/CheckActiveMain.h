// Shows the segment pool only while the page carrying this component is shown.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CheckActiveMain : public engine::Behaviour<CheckActiveMain> {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
