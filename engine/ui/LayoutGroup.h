// Lays its active children out in a column or a row (list rows, button bars): each child keeps its
// size along the layout's axis, children follow one another with `spacing` inside `padding`,
// and the group can grow to hold them all (the content of a scroll view). Children's anchors are
// set to the group's upper left corner.
#pragma once

#include "engine/core/Math.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public UiComponent {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::upperLeft;
    /// Children take the group's inner width (columns) or height (rows).
    bool controlChildCrossSize = false;
    /// The group's own size along the axis becomes what its children need.
    bool fitContent = false;

    uint32_t UiRoles() const override { return kUiLayout; }
    /// Its settings and what it reads of its active children's rectangles.
    void AddUiState(UiState& state) const override;
    virtual bool isVertical() const = 0;

    /// The size along the axis the children need, padding included (canvas units).
    float PreferredSize() const;
    /// Before `self` is laid out: with `fitContent`, sets its size so it holds the children.
    void FitSize(RectTransform& self, Vec2 parentSize) const;
    /// After `self` is laid out, before its children: places them.
    void PlaceChildren(const RectTransform& self) const;
};

} // namespace engine
