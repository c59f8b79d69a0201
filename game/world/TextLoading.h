// A waiting label that counts dots: "Loading.", "Loading..", "Loading...", "Loading", each second.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class TextLoading : public engine::Behaviour<TextLoading> {
public:
    engine::Ref<engine::Text> textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    static void DeclareOps(engine::OpTable& ops);
    /// Starts (or restarts) the dots, in the current language.
    void CallStart();
    /// One more dot (timed; schedules itself again).
    void UpdateText();
};

} // namespace game
