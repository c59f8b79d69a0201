// A column of children from the top (see LayoutGroup).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayout : public Behaviour<VerticalLayout, LayoutGroup> {
public:
    bool isVertical() const override { return true; }
};

} // namespace engine
