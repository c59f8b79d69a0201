// Outlines for the sprites drawn at start-up: lines, curves (flattened as they are added),
// circles, rounded rectangles, stars, strokes. A contour wound clockwise cuts a hole in the
// counter-clockwise ones it lies in (coordinates with y up). Units are the painter's pixels.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class VectorPath {
public:
    using Contour = std::vector<Vec2>;

    VectorPath& MoveTo(Vec2 p);
    VectorPath& LineTo(Vec2 p);
    VectorPath& QuadTo(Vec2 control, Vec2 end);
    VectorPath& CubicTo(Vec2 c1, Vec2 c2, Vec2 end);
    /// Ends the contour (contours are always closed when filled).
    VectorPath& Close();

    // Whole shapes, counter-clockwise unless `hole`.
    VectorPath& Circle(Vec2 centre, float radius, bool hole = false);
    VectorPath& Ellipse(Vec2 centre, Vec2 radii, bool hole = false);
    VectorPath& RoundedRect(Rect r, float radius, bool hole = false);
    VectorPath& Polygon(std::initializer_list<Vec2> points, bool hole = false);
    /// `points` spikes between `outer` and `inner` radius; the first spike at `degrees` (90: up).
    VectorPath& Star(Vec2 centre, float outer, float inner, int points, float degrees = 90.0f);
    /// A band of `width` along an arc from `from` to `to` degrees (counter-clockwise), round ends.
    VectorPath& Arc(Vec2 centre, float radius, float width, float from, float to);
    /// A band of `width` with round ends and joins along a polyline.
    VectorPath& Stroke(std::initializer_list<Vec2> points, float width, bool closed = false);
    VectorPath& Stroke(const std::vector<Vec2>& points, float width, bool closed = false);
    /// Everything of `other` added to this path.
    VectorPath& Add(const VectorPath& other);

    /// A band of `width` around every contour: filled together with the path, it is the path
    /// grown by half the width (an outline).
    VectorPath Outline(float width) const;
    /// This path moved, scaled about the origin first.
    VectorPath Transformed(Vec2 scale, Vec2 offset) const;
    /// This path turned counter-clockwise by `degrees` about `centre`.
    VectorPath Rotated(float degrees, Vec2 centre) const;

    const std::vector<Contour>& contours() const { return contours_; }

private:
    void Ensure();
    std::vector<Contour> contours_;
    bool open_ = false;
};

} // namespace engine
