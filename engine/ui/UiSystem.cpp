// The UI system's layout pass and draw list; the pointer lives in UiSystem_Pointer.cpp.
//
// [SECTION] Layout   [SECTION] Drawing
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

Rect ScreenBounds(const RectTransform& rt) {
    Vec2 c[4];
    rt.GetScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The clip inside `clip` (width 0: none) and a mask's screen `bounds`. False when nothing is left.
bool Intersect(const Rect& clip, const Rect& bounds, Rect& out) {
    if (!(bounds.width > 0 && bounds.height > 0)) return false;
    if (clip.width == 0) {
        out = bounds;
        return true;
    }
    const float x0 = std::max(clip.x, bounds.x), y0 = std::max(clip.y, bounds.y);
    const float x1 = std::min(clip.x + clip.width, bounds.x + bounds.width);
    const float y1 = std::min(clip.y + clip.height, bounds.y + bounds.height);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
}

UiSystem::~UiSystem() {
    engine_.RemoveSystem(this);
}

//-----------------------------------------------------------------------------
// [SECTION] Layout
//-----------------------------------------------------------------------------

void UiSystem::Layout(Vec2 screen) {
    if (!skipUnchangedFrames) {
        LayoutCanvases(screen);
        ++layoutPasses_;
        elementsLaidOut_ += nodes_.size();
        laidOut_ = false;
        return;
    }
    const uint64_t version = engine_.hierarchyVersion();
    // The last layout's nodes name live components only while the hierarchy stands still.
    const bool comparable = laidOut_ && version == laidOutVersion_;
    if (comparable) {
        state_.Clear();
        WriteState(state_, nodeWords_);
        if (screen == laidOutScreen_ && state_.Matches(laidOutState_)) return;
    }
    const int subtree = comparable && screen == laidOutScreen_ ? ChangedSubtree() : -1;
    if (subtree < 0 || !LayoutSubtree(subtree, screen)) {
        LayoutCanvases(screen);
        elementsLaidOut_ += nodes_.size();
    }
    ++layoutPasses_;
    // Kept: what this layout was made from. One that changes what it reads (a fitting group
    // measures its children by their last rectangles, an element syncs its Transform, a toggle
    // shows its check mark) finds the difference at the next look and runs again, until a layout
    // changes nothing. After a change of the hierarchy there is nothing to keep yet: the next
    // look lays out again.
    if (comparable && engine_.hierarchyVersion() == version) {
        std::swap(laidOutState_, state_);
        std::swap(laidOutNodeWords_, nodeWords_);
    } else {
        laidOutState_.Clear();
        laidOutState_.Unknown();
    }
    laidOut_ = true;
    laidOutVersion_ = engine_.hierarchyVersion();
    laidOutScreen_ = screen;
}

// What the layout reads. Graphics and mesh effects are read when drawing, element by element.
void UiSystem::WriteState(UiState& s, std::vector<uint32_t>& nodeWords) const {
    for (const Canvas* c : canvases_) c->AddUiState(s);
    nodeWords.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        nodeWords[i] = static_cast<uint32_t>(s.size());
        n.rect->AddUiState(s);
        if (n.selectable) n.selectable->AddUiState(s);
        if (n.group) n.group->AddUiState(s);
        if (n.layout) n.layout->AddUiState(s);
        if (n.mask) n.mask->AddUiState(s);
    }
}

// The element whose subtree holds every word that changed since the last layout, and which no
// layout outside it reads: climbing past each parent with a layout group (which places its
// children and, fitting, grows with them; a fitting group measures a child through the child's
// own group, so the climb goes on while groups nest). Its parent's rectangle, transform, clip and
// opacity then stand, and laying the subtree out from them gives what a whole layout would. -1:
// lay everything out (the canvases changed, a root changed, the words do not line up, or a
// slider in it places a rectangle outside it).
int UiSystem::ChangedSubtree() const {
    if (nodes_.empty() || state_.unknown() || laidOutState_.unknown() || nodeWords_ != laidOutNodeWords_)
        return -1;
    size_t first = 0, last = 0;
    if (!state_.Differences(laidOutState_, first, last) || first < nodeWords_[0]) return -1;
    const auto nodeOf = [&](size_t word) {
        return static_cast<int>(std::upper_bound(nodeWords_.begin(), nodeWords_.end(), word) -
                                nodeWords_.begin()) -
               1;
    };
    const int b = nodeOf(last);
    int r = nodeOf(first);
    while (r >= 0 && static_cast<uint32_t>(b) >= nodes_[static_cast<size_t>(r)].end)
        r = nodes_[static_cast<size_t>(r)].parent;
    while (r >= 0 && nodes_[static_cast<size_t>(r)].parent >= 0 &&
           nodes_[static_cast<size_t>(nodes_[static_cast<size_t>(r)].parent)].layout)
        r = nodes_[static_cast<size_t>(r)].parent;
    if (r < 0 || nodes_[static_cast<size_t>(r)].parent < 0) return -1;
    const Node& root = nodes_[static_cast<size_t>(r)];
    const auto inside = [&](const RectTransform* rt) {
        for (size_t i = static_cast<size_t>(r); i < root.end; ++i)
            if (nodes_[i].rect == rt) return true;
        return false;
    };
    for (size_t i = static_cast<size_t>(r); i < root.end; ++i) {
        if (!nodes_[i].selectable) continue;
        if (const auto* slider = dynamic_cast<const Slider*>(nodes_[i].selectable)) {
            const RectTransform* fill = slider->fillRect.Get();
            const RectTransform* handle = slider->handleRect.Get();
            if ((fill && !inside(fill)) || (handle && !inside(handle))) return -1;
        }
    }
    return r;
}

// Lays out the subtree at node `root` from its parent's last layout; false (nothing changed)
// when the subtree would not keep its size.
bool UiSystem::LayoutSubtree(int root, Vec2 screen) {
    const auto index = static_cast<size_t>(root);
    const Node parent = nodes_[static_cast<size_t>(nodes_[index].parent)];
    const Node self = nodes_[index];
    Parent from;
    from.index = self.parent;
    from.rect = parent.rect->rect();
    from.toScreen = parent.rect->localToScreen();
    from.clip = parent.clip;
    from.clippedOut = parent.clippedOut;
    from.alpha = parent.alpha;
    from.interactable = parent.interactable;
    from.raycasts = parent.raycasts;
    if (parent.mask && !parent.clippedOut)
        from.clippedOut = !Intersect(parent.clip, ScreenBounds(*parent.rect), from.clip);
    ++layoutCount_;
    tail_.assign(nodes_.begin() + static_cast<ptrdiff_t>(self.end), nodes_.end());
    nodes_.resize(index);
    LayoutTree(self.rect->gameObject(), from, self.canvasScale, screen);
    const bool same = nodes_.size() == self.end;
    nodes_.insert(nodes_.end(), tail_.begin(), tail_.end());
    if (!same) return false;
    elementsLaidOut_ += self.end - index;
    return true;
}

void UiSystem::LayoutCanvases(Vec2 screen) {
    ++layoutCount_;
    nodes_.clear();
    // Root canvases only: a canvas inside another canvas's tree is laid out as part of it.
    canvases_.clear();
    for (Canvas* c : Canvas::Enabled()) {
        const Transform* parent = c->gameObject()->transform().parent();
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
        if (c->gameObject()->activeInHierarchy()) canvases_.push_back(c);
    }
    // Few canvases, and std::stable_sort would take a temporary buffer every frame: insertion sort.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            const Canvas* a = canvases_[j - 1];
            const Canvas* b = canvases_[j];
            const bool after = a->sortingOrder != b->sortingOrder ? a->sortingOrder > b->sortingOrder
                                                                  : a->enableOrder() > b->enableOrder();
            if (!after) break;
            std::swap(canvases_[j - 1], canvases_[j]);
        }
    }
    for (Canvas* c : canvases_) {
        const float scale = c->ScaleFor(screen);
        c->scaleFactor_ = scale;
        LayoutTree(c->gameObject(), Parent{}, scale, screen);
    }
}

void UiSystem::LayoutTree(GameObject* object, const Parent& parent, float scale, Vec2 screen) {
    if (!object->activeInHierarchy()) return;
    Node node;
    RectTransform* rt = nullptr;
    const CanvasGroup* group = nullptr;
    const LayoutGroup* layout = nullptr;
    bool masks = false;
    for (Component* c : object->components()) {
        if (!c->isUi() || !c->enabled()) continue;
        auto* ui = static_cast<UiComponent*>(c);
        const uint32_t roles = ui->UiRoles();
        if (roles & kUiRect) rt = static_cast<RectTransform*>(ui);
        if ((roles & kUiGraphic) && !node.graphic) node.graphic = static_cast<Graphic*>(ui);
        if ((roles & kUiPointer) && !node.handler) node.handler = static_cast<UiPointerHandler*>(ui);
        if ((roles & kUiSelectable) && !node.selectable) node.selectable = static_cast<Selectable*>(ui);
        if ((roles & kUiScroll) && !node.scroll) node.scroll = static_cast<ScrollView*>(ui);
        if ((roles & kUiMeshEffect) && !node.effect) node.effect = static_cast<UiMeshEffect*>(ui);
        if ((roles & kUiCanvasGroup) && !group) group = static_cast<const CanvasGroup*>(ui);
        if ((roles & kUiLayout) && !layout) layout = static_cast<const LayoutGroup*>(ui);
        if (roles & kUiMask) {
            masks = true;
            node.mask = static_cast<const Mask*>(ui);
            node.drawGraphic = node.mask->showMaskGraphic;
        }
    }
    if (!rt) return; // an object without a rectangle ends the interface tree

    node.alpha = parent.alpha;
    node.interactable = parent.interactable;
    node.raycasts = parent.raycasts;
    if (group) {
        const float a = Clamp01(group->alpha);
        node.alpha = group->ignoreParentGroups ? a : node.alpha * a;
        node.interactable = group->interactable && (group->ignoreParentGroups || node.interactable);
        node.raycasts = group->blocksRaycasts && (group->ignoreParentGroups || node.raycasts);
    }
    if (parent.index < 0) {
        rt->ComputeRootLayout(screen, scale, layoutCount_);
    } else {
        if (layout) layout->FitSize(*rt, {parent.rect.width, parent.rect.height});
        rt->ComputeLayout(parent.rect, parent.toScreen,
                          node.selectable ? node.selectable->visualScale() : 1.0f, layoutCount_);
    }
    if (node.selectable) node.selectable->UpdateLook(node.interactable);
    if (layout) layout->PlaceChildren(*rt);

    node.rect = rt;
    node.group = group;
    node.layout = layout;
    node.parent = parent.index;
    node.canvasScale = scale;
    node.clip = parent.clip;
    node.clippedOut = parent.clippedOut;
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(node);

    Parent forChildren;
    forChildren.index = index;
    forChildren.rect = rt->rect();
    forChildren.toScreen = rt->localToScreen();
    forChildren.clip = parent.clip;
    forChildren.clippedOut = parent.clippedOut;
    forChildren.alpha = node.alpha;
    forChildren.interactable = node.interactable;
    forChildren.raycasts = node.raycasts;
    if (masks && !parent.clippedOut)
        forChildren.clippedOut = !Intersect(parent.clip, ScreenBounds(*rt), forChildren.clip);
    for (Transform* child : object->transform().children())
        LayoutTree(child->gameObject(), forChildren, scale, screen);
    nodes_[index].end = static_cast<uint32_t>(nodes_.size());
}

//-----------------------------------------------------------------------------
// [SECTION] Drawing
//-----------------------------------------------------------------------------

const DrawList2D& UiSystem::BuildOverlay(int screenWidth, int screenHeight) {
    Layout({static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
    const float scaleOfText = textScale > 0 ? textScale : 1.0f;
    if (!skipUnchangedFrames) {
        BuildEveryElement(scaleOfText);
        return drawList_;
    }
    const uint32_t generation = atlas_.generation();
    // The elements of the last list are this frame's by index while the hierarchy stands still
    // (and their graphic is the same: a canvas's drawing order can change without it).
    const bool usable = drawnUsable_ && engine_.hierarchyVersion() == drawnVersion_ &&
                        drawn_.elements.size() == nodes_.size() && scaleOfText == drawnTextScale_ &&
                        generation == drawnAtlasGeneration_;
    // No layout since that list: the same elements in the same places, only their words to read.
    const bool placed = usable && layoutPasses_ == drawnLayoutPasses_;
    DrawCache& now = drawing_;
    now.words.Clear();
    now.elements.resize(nodes_.size());
    bool unchanged = usable;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        Drawn& d = now.elements[i];
        d.same = false;
        if (placed) {
            const Drawn& was = drawn_.elements[i];
            d.graphic = was.graphic;
            if (!d.graphic) {
                d.same = true;
                continue;
            }
            d.effect = was.effect;
        } else if (n.graphic && n.drawGraphic && !n.clippedOut && !(n.alpha <= 0.0f)) {
            d.graphic = n.graphic;
            d.effect = n.effect;
            d.placement = {n.rect->localToScreen(), n.rect->rect(), n.clip, n.alpha, n.canvasScale};
        } else {
            d.graphic = nullptr;
            d.same = usable && !drawn_.elements[i].graphic;
            unchanged = unchanged && d.same;
            continue;
        }
        // An element that moved draws anew whatever it reads; its words are read the frame it
        // stays (and it draws anew once more), so a scrolled list is not read twice a frame.
        const Drawn* was = usable ? &drawn_.elements[i] : nullptr;
        const bool moved =
            was && !placed && std::memcmp(&d.placement, &was->placement, sizeof(Placement)) != 0;
        d.firstWord = static_cast<uint32_t>(now.words.size());
        d.wordCount = 0;
        d.known = false;
        if (moved) {
            unchanged = false;
            continue;
        }
        d.graphic->AddUiState(now.words);
        if (d.effect) d.effect->AddUiState(now.words);
        d.wordCount = static_cast<uint32_t>(now.words.size()) - d.firstWord;
        d.known = !now.words.TakeUnknown();
        if (!was) continue;
        d.same = d.graphic == was->graphic && d.effect == was->effect && d.known && was->known &&
                 d.wordCount == was->wordCount &&
                 now.words.Matches(d.firstWord, drawn_.words, was->firstWord, d.wordCount);
        unchanged = unchanged && d.same;
    }
    if (unchanged) return drawList_;
    if (placed)
        for (size_t i = 0; i < nodes_.size(); ++i) now.elements[i].placement = drawn_.elements[i].placement;

    painter_.Reset(drawList_);
    now.vertices.clear();
    now.pieces.clear();
    now.indices.clear();
    const auto& vertices = drawList_.vertices;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        Drawn& d = now.elements[i];
        if (!d.graphic) continue;
        painter_.SetClip(n.clip);
        d.firstVertex = static_cast<uint32_t>(now.vertices.size());
        d.firstPiece = static_cast<uint32_t>(now.pieces.size());
        d.firstIndex = static_cast<uint32_t>(now.indices.size());
        if (d.same) {
            const Drawn& was = drawn_.elements[i];
            const Vertex2D* v = drawn_.vertices.data() + was.firstVertex;
            const UiPainter::Piece* p = drawn_.pieces.data() + was.firstPiece;
            const uint32_t* x = drawn_.indices.data() + was.firstIndex;
            painter_.Replay(v, was.vertexCount, p, was.pieceCount, x);
            now.vertices.insert(now.vertices.end(), v, v + was.vertexCount);
            now.pieces.insert(now.pieces.end(), p, p + was.pieceCount);
            const uint32_t indexCount =
                was.pieceCount ? p[was.pieceCount - 1].firstIndex + p[was.pieceCount - 1].indexCount : 0;
            now.indices.insert(now.indices.end(), x, x + indexCount);
            d.vertexCount = was.vertexCount;
            d.pieceCount = was.pieceCount;
            continue;
        }
        painter_.BeginElement(d.known);
        UiGeometry g;
        g.toScreen = d.placement.toScreen;
        g.rect = d.placement.rect;
        g.alpha = n.alpha;
        g.canvasScale = n.canvasScale;
        g.textScale = scaleOfText;
        const size_t first = vertices.size();
        n.graphic->Populate(painter_, g);
        if (n.effect && vertices.size() > first)
            n.effect->ModifyMesh(drawList_.vertices.data() + first, vertices.size() - first);
        painter_.EndElement();
        ++graphicsDrawn_;
        // Kept only when it can be used again: its words were read.
        d.vertexCount = d.pieceCount = 0;
        if (!d.known) continue;
        const size_t from = painter_.elementFirstVertex();
        now.vertices.insert(now.vertices.end(), vertices.begin() + static_cast<ptrdiff_t>(from),
                            vertices.end());
        now.pieces.insert(now.pieces.end(), painter_.pieces().begin(), painter_.pieces().end());
        now.indices.insert(now.indices.end(), painter_.pieceIndices().begin(), painter_.pieceIndices().end());
        d.vertexCount = static_cast<uint32_t>(vertices.size() - from);
        d.pieceCount = static_cast<uint32_t>(painter_.pieces().size());
    }
    painter_.Finish();
    ++drawListBuilds_;
    std::swap(drawn_, drawing_);
    drawnVersion_ = engine_.hierarchyVersion();
    drawnTextScale_ = scaleOfText;
    drawnAtlasGeneration_ = generation;
    drawnLayoutPasses_ = layoutPasses_;
    // Labels drawn before the atlas started over point at glyphs it no longer holds.
    drawnUsable_ = atlas_.generation() == generation;
    return drawList_;
}

// The check of the skipping: every element draws itself, nothing is kept.
void UiSystem::BuildEveryElement(float scaleOfText) {
    painter_.Reset(drawList_);
    for (const Node& n : nodes_) {
        if (!n.graphic || !n.drawGraphic || n.clippedOut || n.alpha <= 0.0f) continue;
        painter_.SetClip(n.clip);
        UiGeometry g;
        g.toScreen = n.rect->localToScreen();
        g.rect = n.rect->rect();
        g.alpha = n.alpha;
        g.canvasScale = n.canvasScale;
        g.textScale = scaleOfText;
        const size_t first = drawList_.vertices.size();
        n.graphic->Populate(painter_, g);
        if (n.effect && drawList_.vertices.size() > first)
            n.effect->ModifyMesh(drawList_.vertices.data() + first, drawList_.vertices.size() - first);
        painter_.EndElement();
        ++graphicsDrawn_;
    }
    painter_.Finish();
    ++drawListBuilds_;
    drawnUsable_ = false; // the list is no longer the one the kept elements made
}

} // namespace engine
