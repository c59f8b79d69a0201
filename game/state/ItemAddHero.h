// How a model (board, jetpack, head-start vehicle, shoes, magnet) sits on each character body: the
// data that `Modules.SetModelUseItem` reads from the model's template.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

/// Where the model goes on one character body.
struct SetupItemBody {
    std::string codeBody;             ///< the body code of a character
    std::string nameBoneAdd;          ///< the bone the model is attached to
    engine::Vec3 localPoint;          ///< position in the bone's frame
    engine::Vec3 localAngle;          ///< Euler angles in degrees, in the bone's frame
    engine::Vec3 localScale{1, 1, 1}; ///< multiplies the model's own scale when scaling is asked for
};

class ItemAddHero : public engine::Behaviour<ItemAddHero> {
public:
    /// One record per character body; the first record of a body wins.
    std::vector<SetupItemBody> setupItem;

    /// The record for `codeBody`, or null.
    const SetupItemBody* FindSetup(std::string_view codeBody) const;
};

} // namespace game
