// The scene data of the online pages: the leaderboard page and the new-high-score page.
#pragma once

namespace game {

class PageMainGame;

/// Builds both pages (hidden) and registers their containers with the main page.
void BuildOnlinePages(PageMainGame& main);

} // namespace game
