// Draw-list building with batching across non-overlapping elements.
#include "engine/ui/UiPainter.h"

#include <algorithm>

namespace engine {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap, so {0, 0, 10, 10} and
    // {10, 0, 10, 10} do not block each other's batching.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

float Area(const Rect& r) {
    return r.width * r.height;
}

} // namespace

bool UiPainter::Batch::Overlaps(const Rect& r) const {
    for (int i = 0; i < partCount; ++i)
        if (engine::Overlaps(parts[static_cast<size_t>(i)], r)) return true;
    return false;
}

// Once the parts are used up, a part may also cover space nothing was drawn in. That can only make
// Overlaps answer true too often, which costs an extra batch but keeps the drawing order right.
void UiPainter::Batch::Cover(const Rect& r) {
    if (partCount < kParts) {
        parts[static_cast<size_t>(partCount++)] = r;
        return;
    }
    // Full: grow the part that grows least.
    size_t best = 0;
    float bestGrowth = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const float growth = Area(Union(parts[i], r)) - Area(parts[i]);
        if (i == 0 || growth < bestGrowth) best = i, bestGrowth = growth;
    }
    parts[best] = Union(parts[best], r);
}

void UiPainter::Reset(DrawList2D& list) {
    list_ = &list;
    list.Clear();
    // The index lists in `pool_` stay as they are; Join clears each one when a new batch takes it,
    // so their storage is reused.
    batches_.clear();
    scratch_.clear();
    clip_ = {};
    itemOpen_ = false;
    elementFirstVertex_ = 0;
    keep_ = false;
    pieces_.clear();
    pieceIndices_.clear();
}

void UiPainter::BeginElement(bool keep) {
    // Must come first: closing the previous item still reads the old `keep_` and
    // `elementFirstVertex_`.
    FlushItem();
    keep_ = keep;
    elementFirstVertex_ = static_cast<uint32_t>(list_->vertices.size());
    pieces_.clear();
    pieceIndices_.clear();
}

void UiPainter::SetClip(const Rect& clip) {
    // An open item belongs to the old clip, so it is closed before the clip changes.
    FlushItem();
    clip_ = clip;
}

uint32_t UiPainter::Begin(const Texture* texture, uint32_t vertexCount) {
    (void)vertexCount; // the lists keep their capacity from frame to frame
    // Calls in a row with the same texture extend one item, so they reach Join as a single run
    // with common bounds.
    if (itemOpen_ && texture != itemTexture_) FlushItem();
    if (!itemOpen_) {
        itemOpen_ = true;
        itemTexture_ = texture;
        itemFirstVertex_ = static_cast<uint32_t>(list_->vertices.size());
    }
    return static_cast<uint32_t>(list_->vertices.size());
}

void UiPainter::Quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], uint32_t color) {
    const uint32_t base = Begin(texture, 4);
    for (int i = 0; i < 4; ++i) Vertex(corners[i], uvs[i], color);
    Triangle(base, 0, 1, 2);
    Triangle(base, 0, 2, 3);
}

void UiPainter::LocalRect(const Texture* texture, const Affine2& toScreen, const Rect& r, const Rect& uv,
                          uint32_t color) {
    const Vec2 corners[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.x, r.y + r.height}),
                             toScreen.Apply({r.x + r.width, r.y + r.height}),
                             toScreen.Apply({r.x + r.width, r.y})};
    const Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
    Quad(texture, corners, uvs, color);
}

void UiPainter::FlushItem() {
    if (!itemOpen_) return;
    itemOpen_ = false;
    auto& vertices = list_->vertices;
    // Without triangles there is nothing to batch; vertices already added stay in the list, but no
    // index refers to them.
    if (scratch_.empty() || itemFirstVertex_ >= vertices.size()) {
        scratch_.clear();
        return;
    }
    Vec2 lo = vertices[itemFirstVertex_].position, hi = lo;
    for (size_t i = itemFirstVertex_; i < vertices.size(); ++i) {
        const Vec2 p = vertices[i].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Rect bounds{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    if (clip_.width != 0) {
        const float x0 = std::max(bounds.x, clip_.x), y0 = std::max(bounds.y, clip_.y);
        const float x1 = std::min(bounds.x + bounds.width, clip_.x + clip_.width);
        const float y1 = std::min(bounds.y + bounds.height, clip_.y + clip_.height);
        if (x1 <= x0 || y1 <= y0) { // nothing of it shows: drop it
            // Safe to cut the tail: the item's vertices are the last in the list and no batch
            // holds their indices yet.
            vertices.resize(itemFirstVertex_);
            scratch_.clear();
            return;
        }
        bounds = {x0, y0, x1 - x0, y1 - y0};
    }
    // Offset 0, as `scratch_` already holds indices into the whole list.
    Join(itemTexture_, bounds, scratch_.data(), scratch_.size(), 0);
    if (keep_) {
        pieces_.push_back({itemTexture_, bounds, static_cast<uint32_t>(pieceIndices_.size()),
                           static_cast<uint32_t>(scratch_.size())});
        // Stored relative to the element so Replay can put it elsewhere: with the element starting
        // at vertex 100, index 102 is kept as 2, and replayed at base 40 it becomes 42.
        for (const uint32_t i : scratch_) pieceIndices_.push_back(i - elementFirstVertex_);
    }
    scratch_.clear();
}

void UiPainter::Join(const Texture* texture, const Rect& bounds, const uint32_t* indices, size_t count,
                     uint32_t offset) {
    // The latest batch it may join: same texture and clip, with nothing in between covering it.
    Batch* target = nullptr;
    // Searches from the newest batch back. The match is tested before the overlap because
    // triangles within one batch are drawn in the order they were appended. With batches A then B,
    // an item with A's texture and clip joins A if it misses B; if it touches B, it starts a new
    // batch after B.
    for (size_t j = batches_.size(); j-- > 0;) {
        Batch& b = batches_[j];
        if (b.texture == texture && b.clip == clip_) {
            target = &b;
            break;
        }
        if (b.Overlaps(bounds)) break;
    }
    if (!target) {
        const size_t pool = batches_.size();
        // A batch's pool slot equals its position in `batches_`, so at most one list has to be
        // added here.
        if (pool_.size() <= pool) pool_.emplace_back();
        pool_[pool].clear();
        batches_.push_back({texture, clip_, {}, 0, pool});
        target = &batches_.back();
    }
    target->Cover(bounds);
    auto& out = pool_[target->pool];
    if (offset == 0) {
        out.insert(out.end(), indices, indices + count);
    } else {
        for (size_t i = 0; i < count; ++i) out.push_back(indices[i] + offset);
    }
}

void UiPainter::Replay(const Vertex2D* vertices, size_t vertexCount, const Piece* pieces, size_t pieceCount,
                       const uint32_t* indices) {
    // Closes any open item before vertices are appended, since an item is taken to run to the end
    // of the vertex list.
    FlushItem();
    auto& out = list_->vertices;
    const auto base = static_cast<uint32_t>(out.size());
    out.insert(out.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < pieceCount; ++i) {
        const Piece& p = pieces[i];
        Join(p.texture, p.bounds, indices + p.firstIndex, p.indexCount, base);
    }
}

void UiPainter::Finish() {
    FlushItem();
    auto& out = list_->indices;
    // Batches are written in the order they were created, which is the order Join's overlap test
    // relies on.
    for (const Batch& b : batches_) {
        const auto& indices = pool_[b.pool];
        DrawCommand2D cmd;
        cmd.texture = b.texture;
        cmd.clip = b.clip;
        // Read before the insert below, while the size is still where this batch's indices will
        // start.
        cmd.firstIndex = static_cast<uint32_t>(out.size());
        cmd.indexCount = static_cast<uint32_t>(indices.size());
        out.insert(out.end(), indices.begin(), indices.end());
        list_->commands.push_back(cmd);
    }
}

} // namespace engine
