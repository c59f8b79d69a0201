// The ad layer's information panels: the privacy policy and the age-rating tips. Each carries one
// configuration per channel (artwork, text, margins, text colour) and adapts to the channel and the
// screen's shape when it is made.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

enum class TavoWordColor { BLACK = 0, WHITE = 1 };

struct TavoPanelConfig {
    std::string content;
    engine::Color close = engine::Color::White();                 ///< the close button's artwork
    engine::Color panel = engine::Color{0.95f, 0.95f, 0.97f, 1};  ///< the panel's artwork
    engine::Color accent = engine::Color{0.18f, 0.49f, 0.88f, 1}; ///< the store's title band and button
    engine::Vec2 panelSize{600, 900};                             ///< the artwork's native size
    int top = 0, bottom = 0, right = 0, left = 0;                 ///< text margins, canvas units
    TavoWordColor color = TavoWordColor::BLACK;
};

class TavoPanel : public engine::Behaviour<TavoPanel> {
public:
    /// One per channel, in the order HUAWEI, XIAOMI, VIVO, OPPO, 4399.
    std::vector<TavoPanelConfig> configs;
    TavoPanelConfig config; ///< the chosen one (other channels keep this one)
    bool isPrivacy = true;  ///< the privacy panel (its mask area gets the margins), else the age panel
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Image> panel, close;
    engine::Ref<engine::Image> header, okButton;   ///< in the store's colour
    std::vector<engine::Ref<engine::Text>> labels; ///< the game's name and the button's text
    engine::Ref<engine::RectTransform> maskView;   ///< the scrollable area (the text area of the age panel)
    /// The "TavoTools" canvas size the panel fits itself to.
    engine::Vec2 canvasSize{720, 1280};

    static void DeclareOps(engine::OpTable& ops);
    void Awake() override { Adapt(); }
    void Adapt();
    void ClosePanel();
};

/// A panel template (inactive, in the template store) with `configs` for the channels.
engine::GameObject* BuildTavoPanelTemplate(bool isPrivacy);

} // namespace game
