// Draw-list building.
#include "engine/ui/UiPainter.h"

namespace engine {

uint32_t UiPainter::Begin(const Texture* texture, uint32_t vertexCount) {
    auto& cmds = list_.commands;
    if (cmds.empty() || cmds.back().texture != texture || !(cmds.back().clip == clip_)) {
        DrawCommand2D cmd;
        cmd.texture = texture;
        cmd.clip = clip_;
        cmd.firstIndex = static_cast<uint32_t>(list_.indices.size());
        cmds.push_back(cmd);
    }
    (void)vertexCount;  // the lists keep their capacity from frame to frame
    return static_cast<uint32_t>(list_.vertices.size());
}

void UiPainter::Triangle(uint32_t base, uint32_t i0, uint32_t i1, uint32_t i2) {
    list_.indices.push_back(base + i0);
    list_.indices.push_back(base + i1);
    list_.indices.push_back(base + i2);
    list_.commands.back().indexCount += 3;
}

void UiPainter::Quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], uint32_t color) {
    const uint32_t base = Begin(texture, 4);
    for (int i = 0; i < 4; ++i) Vertex(corners[i], uvs[i], color);
    Triangle(base, 0, 1, 2);
    Triangle(base, 0, 2, 3);
}

void UiPainter::LocalRect(const Texture* texture, const Affine2& toScreen, const Rect& r, const Rect& uv, uint32_t color) {
    const Vec2 corners[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.x, r.y + r.height}),
                             toScreen.Apply({r.x + r.width, r.y + r.height}), toScreen.Apply({r.x + r.width, r.y})};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
    Quad(texture, corners, uvs, color);
}

}  // namespace engine
