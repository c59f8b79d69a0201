// Anchor arithmetic and the Transform mirror.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(bottom + top)};
    // The pivot's point in the inset rectangle matches its point in the anchors' span.
    SetAnchoredPosition({left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y});
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    const Rect r = rect_;
    out[0] = toScreen_.Apply({r.x, r.y});
    out[1] = toScreen_.Apply({r.x, r.y + r.height});
    out[2] = toScreen_.Apply({r.x + r.width, r.y + r.height});
    out[3] = toScreen_.Apply({r.x + r.width, r.y});
}

Vec2 RectTransform::screenCenter() const {
    return toScreen_.Apply({rect_.x + rect_.width * 0.5f, rect_.y + rect_.height * 0.5f});
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    return rect_.Contains(ScreenToLocal(screen));
}

void RectTransform::ComputeLayout(const Rect& parentRect, const Affine2& parentToScreen, float extraScale,
                                  int64_t frame) {
    const float x0 = parentRect.x + anchorMin.x * parentRect.width,
                x1 = parentRect.x + anchorMax.x * parentRect.width;
    const float y0 = parentRect.y + anchorMin.y * parentRect.height,
                y1 = parentRect.y + anchorMax.y * parentRect.height;
    const Vec2 size{x1 - x0 + sizeDelta.x, y1 - y0 + sizeDelta.y};
    const Vec2 anchorPoint{x0 + (x1 - x0) * pivot.x, y0 + (y1 - y0) * pivot.y};

    // Whoever wrote last wins: the anchored position, else a move of the Transform since our sync.
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    if (!anchoredSet_ && (local.x != syncedLocal_.x || local.y != syncedLocal_.y))
        anchoredPosition_ = Vec2{local.x, local.y} - anchorPoint;
    anchoredSet_ = false;
    laidOutPosition_ = anchoredPosition_;
    const Vec2 position = anchorPoint + anchoredPosition_;
    const Vec3 synced{position.x, position.y, local.z};
    if (synced.x != local.x || synced.y != local.y) t.SetLocalPosition(synced);
    syncedLocal_ = synced;

    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Affine2 local2 = Affine2::Translate(position);
    const Quat q = t.localRotation();
    if (q.z != 0.0f) local2 = local2 * Affine2::Rotate(2.0f * std::atan2(q.z, q.w));
    const Vec3 s = t.localScale();
    if (s.x != 1.0f || s.y != 1.0f || extraScale != 1.0f)
        local2 = local2 * Affine2::Scale(Vec2{s.x, s.y} * extraScale);
    toScreen_ = parentToScreen * local2;
    layoutFrame_ = frame;
}

void RectTransform::AddUiState(UiState& s) const {
    // Layout reads the Transform's position only when code moved it since the last sync: the
    // sync itself (the element placed anew) is no change to look at again. The rectangle a
    // fitting group reads back is the group's to add.
    const Transform& t = transform();
    const Vec3 local = t.localPosition();
    const bool moved = local.x != syncedLocal_.x || local.y != syncedLocal_.y;
    const Quat q = t.localRotation();
    const Vec3 scale = t.localScale();
    const float m = moved ? 1.0f : 0.0f, x = moved ? local.x : 0.0f, y = moved ? local.y : 0.0f;
    // clang-format off
    const float words[] = {anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y, pivot.x, pivot.y,
                           sizeDelta.x, sizeDelta.y, anchoredPosition_.x, anchoredPosition_.y,
                           m, x, y, local.z, q.x, q.y, q.z, q.w, scale.x, scale.y, scale.z};
    // clang-format on
    s.AddFloats(words, sizeof words / sizeof words[0]);
}

void RectTransform::ComputeRootLayout(Vec2 screenSize, float scale, int64_t frame) {
    const Vec2 size = screenSize / scale;
    anchorMin = anchorMax = pivot = {0.5f, 0.5f};
    sizeDelta = size;
    anchoredPosition_ = laidOutPosition_ = {};
    rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    toScreen_ = Affine2::Translate(screenSize * 0.5f) * Affine2::Scale({scale, scale});
    layoutFrame_ = frame;
}

} // namespace engine
