// A row of children from the left (see LayoutGroup).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayout : public Behaviour<HorizontalLayout, LayoutGroup> {
public:
    bool isVertical() const override { return false; }
};

} // namespace engine
