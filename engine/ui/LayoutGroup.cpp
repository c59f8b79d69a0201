// Column and row layout.
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Axis 0 is x and 1 is y throughout; this overload returns a reference so that callers can assign
// one component.
float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

const LayoutGroup* FittingGroup(const GameObject& object, bool vertical) {
    for (Component* c : object.components()) {
        // The kUiLayout role is what justifies the cast to LayoutGroup, so a class that reports it
        // must derive from LayoutGroup.
        if (!c->isUi() || !(static_cast<const UiComponent*>(c)->UiRoles() & kUiLayout)) continue;
        const auto* g = static_cast<const LayoutGroup*>(static_cast<const UiComponent*>(c));
        if (g->enabled() && g->fitContent && g->isVertical() == vertical) return g;
    }
    return nullptr;
}

// A child's size along `axis` inside a parent of `parentSize`.
float ChildSize(const RectTransform& child, int axis, Vec2 parentSize, bool vertical) {
    // A nested group that fits its content along this axis is measured from its own children,
    // recursively. Its sizeDelta may be out of date here, because FitSize runs on it only after
    // its parent has been laid out.
    if (axis == (vertical ? 1 : 0))
        if (const LayoutGroup* g = FittingGroup(*child.gameObject(), vertical)) return g->PreferredSize();
    // Anchors 0 to 1 in a parent of 300 with a sizeDelta of -20 give 280.
    return (Axis(child.anchorMax, axis) - Axis(child.anchorMin, axis)) * Axis(parentSize, axis) +
           Axis(child.sizeDelta, axis);
}

template <class F>
void ForEachChild(const GameObject& self, F&& f) {
    for (Transform* t : self.transform().children()) {
        GameObject* child = t->gameObject();
        // Measuring, placing and change tracking share this filter, so they agree on which
        // children count and in what order.
        if (!child->activeSelf()) continue;
        if (auto* rt = FindUiComponent<RectTransform>(*child, kUiRect)) f(*rt);
    }
}

} // namespace

void LayoutGroup::AddUiState(UiState& s) const {
    s.Add(padding.left), s.Add(padding.right), s.Add(padding.top), s.Add(padding.bottom);
    s.Add(spacing), s.Add(childAlignment), s.Add(controlChildCrossSize), s.Add(fitContent),
        s.Add(isVertical());
    // Stretched children are measured by the group's last size.
    if (const RectTransform* self = FindUiComponent<RectTransform>(*gameObject(), kUiRect))
        s.Add(self->size());
    // A child's rectangle is usually its own element's too; this also covers one the layout
    // walk does not visit (disabled), which the group still places and measures.
    ForEachChild(*gameObject(), [&](const RectTransform& child) {
        // The child's address makes a swap or reordering of equal-sized children show up as a
        // change.
        s.Add(&child);
        s.Add(child.anchorMin), s.Add(child.anchorMax), s.Add(child.pivot), s.Add(child.sizeDelta);
    });
}

float LayoutGroup::PreferredSize() const {
    const bool vertical = isVertical();
    const int axis = vertical ? 1 : 0;
    const RectTransform* self = FindUiComponent<RectTransform>(*gameObject(), kUiRect);
    const Vec2 selfSize = self ? self->size() : Vec2{};
    float total = vertical ? padding.top + padding.bottom : padding.left + padding.right;
    int count = 0;
    ForEachChild(*gameObject(), [&](const RectTransform& child) {
        total += ChildSize(child, axis, selfSize, vertical);
        ++count;
    });
    // Gaps lie only between children: three of 40 with spacing 5 and padding 10 at both ends need
    // 20 + 120 + 10 = 150.
    if (count > 1) total += spacing * static_cast<float>(count - 1);
    return total;
}

void LayoutGroup::FitSize(RectTransform& self, Vec2 parentSize) const {
    if (!fitContent) return;
    const int axis = isVertical() ? 1 : 0;
    // The inverse of the layout's size formula: a preferred 150 with anchors 0 to 1 in a parent of
    // 400 stores -250, which ComputeLayout turns back into 150.
    Axis(self.sizeDelta, axis) =
        PreferredSize() - (Axis(self.anchorMax, axis) - Axis(self.anchorMin, axis)) * Axis(parentSize, axis);
}

void LayoutGroup::PlaceChildren(const RectTransform& self) const {
    const bool vertical = isVertical();
    const int main = vertical ? 1 : 0, cross = 1 - main;
    const Rect r = self.rect();
    const Vec2 selfSize{r.width, r.height};
    // The inner rectangle, from its upper left corner: x grows right, "down" grows downwards.
    const float innerWidth = r.width - padding.left - padding.right;
    const float innerHeight = r.height - padding.top - padding.bottom;
    const float innerMain = vertical ? innerHeight : innerWidth,
                innerCross = vertical ? innerWidth : innerHeight;

    // The total is taken before the placing loop, since the starting cursor depends on all the
    // children.
    float used = 0;
    int count = 0;
    ForEachChild(*gameObject(), [&](const RectTransform& child) {
        used += ChildSize(child, main, selfSize, vertical);
        ++count;
    });
    if (count > 1) used += spacing * static_cast<float>(count - 1);
    // The alignment is read as a three by three grid: value 5 is row 1, column 2, so a column of
    // children is centred along its axis and pushed to the far side across it.
    const int row = static_cast<int>(childAlignment) / 3, column = static_cast<int>(childAlignment) % 3;
    const int mainPlace = vertical ? row : column, crossPlace = vertical ? column : row;
    // With 300 inside and 150 used, the cursor starts at 0, 75 or 150. Children that need more
    // room than there is make it negative for the middle and end places.
    float cursor = (innerMain - used) * (mainPlace == 0 ? 0.0f : mainPlace == 1 ? 0.5f : 1.0f);

    ForEachChild(*gameObject(), [&](RectTransform& child) {
        // Both sizes must be read before the anchors are overwritten below, as a stretched child's
        // size depends on its anchors. Afterwards the anchors coincide and sizeDelta alone holds
        // the size.
        Vec2 size{ChildSize(child, 0, selfSize, vertical), ChildSize(child, 1, selfSize, vertical)};
        if (controlChildCrossSize) Axis(size, cross) = innerCross;
        const float crossOffset = (innerCross - Axis(size, cross)) * (crossPlace == 0   ? 0.0f
                                                                      : crossPlace == 1 ? 0.5f
                                                                                        : 1.0f);
        // Upper left corner of the child, from the group's upper left corner (y down).
        const float left = padding.left + (vertical ? crossOffset : cursor);
        const float down = padding.top + (vertical ? cursor : crossOffset);
        child.anchorMin = child.anchorMax = {0, 1};
        child.sizeDelta = size;
        // The anchored position locates the pivot, with y growing upwards. A 100 by 40 child with
        // a centred pivot at left 10, down 20 gets (60, -40).
        child.SetAnchoredPosition({left + child.pivot.x * size.x, -down - (1.0f - child.pivot.y) * size.y});
        cursor += Axis(size, main) + spacing;
    });
}

} // namespace engine
