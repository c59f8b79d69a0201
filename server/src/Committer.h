// Group commit: a writer thread stores whatever has queued up in a single transaction, then updates
// the lists, then answers the waiting requests. A request is answered "Done" only after its
// transaction is on disk, and posts share the cost of each sync. Where the store syncs apart from
// committing (SQLite), sync threads sync while the writer already commits the next batch, so the
// disk is never idle while posts wait: one sync covers every batch committed before it started.
// Where a commit returns only once it is durable (PostgreSQL), several writers, each on a
// connection of its own, commit at once: the database flushes their commits together, and no
// writer waits for another's flush. Batches in flight at once never share a player, so each
// player's posts are stored, listed and answered in the order they came.
#pragma once

#include "Rankings.h"
#include "Store.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace lanedash::server {

struct CommitterSettings {
    std::size_t maxBatch = 512;                    ///< ops in one transaction
    std::size_t maxQueue = 20000;                  ///< pending ops before new ones are refused as busy
    int maxAttempts = 5;                           ///< tries of a batch the database turned back
    std::chrono::milliseconds externalCheck{1000}; ///< how often to look for changes made by others
};

class Committer {
public:
    enum class Outcome { stored, busy, failed };
    struct Receipt {
        Outcome outcome = Outcome::failed;
        std::int64_t erased = 0;
    };

    /// Takes over the stores, one writer each (only the first where it syncs apart from committing,
    /// since there every write goes through one connection); `boards` are the table ids whose lists
    /// it keeps current.
    Committer(std::vector<std::unique_ptr<Store>> stores, Rankings& rankings, std::vector<int> boards,
              CommitterSettings settings, std::function<void(const std::string&)> logError);
    Committer(std::unique_ptr<Store> store, Rankings& rankings, std::vector<int> boards,
              CommitterSettings settings, std::function<void(const std::string&)> logError);
    ~Committer(); ///< stores what is queued, then stops

    /// Queues a write; `done` runs exactly once, on the committer's thread (or at once when the
    /// queue is full), after the write is durable or has failed. It must not block.
    void Submit(StoreOp op, std::function<void(Receipt)> done);
    bool Healthy() const;

private:
    struct Pending {
        StoreOp op;
        std::function<void(Receipt)> done;
    };

    struct Written {
        std::vector<Pending> batch;
        std::vector<OpResult> results;
        // The sync starts as soon as the batch is committed, while the writer updates the lists;
        // whichever of the two ends last answers (under the mutex).
        bool listed = false, synced = false, syncFailed = false;
    };
    /// Syncs in flight at once: the disk takes several flushes together far faster than one after
    /// another, so a batch waits for one sync, not for the one before it too.
    static constexpr int kSyncers = 4;

    /// One writer: `first` also looks for changes made by other processes.
    void Run(Store& store, bool first);
    /// Moves into `batch` the queued writes of players no other writer has in flight, and marks
    /// them in flight (under the mutex).
    void Take(std::vector<Pending>& batch);
    bool CanTake() const;                                  ///< under the mutex
    void Release(const std::vector<std::string>& players); ///< their batch is written
    void SyncLoop();
    void Write(Store& store, std::vector<Pending>& batch);
    /// Lists first, replies second: a player who reads a list right after "Done" finds the score.
    void UpdateLists(Store& store, Written& written);
    void Answer(Written& written);
    /// After the sync or the list update: the other's work is done too, so the batch is answered.
    void Finish(Written& written);
    void Fail(std::vector<Pending>& batch);

    std::vector<std::unique_ptr<Store>> stores;
    Rankings& rankings;
    std::vector<int> boards;
    CommitterSettings settings;
    std::function<void(const std::string&)> logError;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Pending> queue;
    std::unordered_map<std::string, int> inFlight;  ///< players in batches being written, and how many ops
    std::vector<std::shared_ptr<Written>> unsynced; ///< committed, waiting for a syncer
    bool writerDone = false;
    std::condition_variable syncWake;
    bool stopping = false;
    bool lastCommitFailed = false;
    std::size_t writerCount = 1; ///< set before any writer starts
    std::vector<std::thread> writers;
    std::vector<std::thread> syncers;
};

} // namespace lanedash::server
