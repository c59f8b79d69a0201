// An image: a sprite (or plain colour) drawn simple, nine-sliced (rounded panels keep their
// corners at any size) or filled (progress bars and countdown rings by `fillAmount`).
#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : uint8_t { simple, sliced, filled };
enum class FillMethod : uint8_t { horizontal, vertical, radial360 };
/// Where a fill starts. Horizontal: left, right; vertical: bottom, top; radial: bottom, right,
/// top, left (the ring's starting point).
enum FillOrigin : int { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };
enum RadialOrigin : int { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

class Image : public Behaviour<Image, Graphic> {
public:
    SpriteRef sprite; ///< null: a plain rectangle of `color`
    ImageType type = ImageType::simple;
    FillMethod fillMethod = FillMethod::radial360;
    int fillOrigin = 0;                   ///< see FillOrigin / RadialOrigin
    bool fillClockwise = true;            ///< radial fills grow clockwise
    float fillAmount = 1.0f;              ///< 0..1 of the image shown when filled
    bool preserveAspect = false;          ///< simple and filled: fit the sprite's shape inside the rectangle
    bool fillCenter = true;               ///< sliced: draw the middle part
    float pixelsPerUnitMultiplier = 1.0f; ///< sliced: sprite pixels per canvas unit of border

    /// Sizes the element to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UiPainter& painter, const UiGeometry& geometry) override;
    void AddUiState(UiState& state) const override;

private:
    void PopulateSliced(UiPainter& painter, const UiGeometry& g, const Rect& r, const Rect& uv,
                        uint32_t color);
    void PopulateRadial(UiPainter& painter, const UiGeometry& g, const Rect& r, const Rect& uv,
                        uint32_t color);
};

} // namespace engine
