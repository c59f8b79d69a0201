// Saves in the browser: the data folder lives in the page's memory file system and is kept in
// IndexedDB. Before the game starts, the page copies the kept files into the folder (the module's
// start waits for it); `Persist` writes every file of the folder into IndexedDB in ONE
// transaction, so after a tab closed in the middle of a write the database holds either the old
// files or the new ones, never a mix or a torn file. Writes are in the background: the frame
// never waits.
#pragma once

#include <string>

namespace engine {

class WebStorage {
public:
    /// The folder the page restored before the game started.
    static const char* DataDir() { return "/lanedash-data"; }
    /// Starts writing every file now in `DataDir()` (but half-written ".tmp" ones) to IndexedDB.
    static void Persist();
    /// Writes finished since the page opened, and those refused (quota, private mode).
    static int persistedCount();
    static int failedCount();
};

} // namespace engine
