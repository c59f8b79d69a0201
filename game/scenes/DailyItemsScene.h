// The daily goals' authored content in the loading scene: the mission item kinds (an icon for the
// dialog and the run panel, a spinning model for the track) and the letter models of the
// challenge words.
#pragma once

namespace engine {
class SpriteFactory;
} // namespace engine

namespace game {

class ListResourcesGame;

/// The mission item kinds in server order (0 gem, 1 heart, 2 bolt, 3 crown: the server's
/// "itemKinds" is 4) and one letter model for each of A-Z and a-z (a lower-case letter wears its
/// capital's shape), as templates that live as long as the application.
void BuildDailyItemModels(ListResourcesGame& resources, const engine::SpriteFactory& sprites);

} // namespace game
