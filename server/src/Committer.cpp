// The committer thread.
#include "Committer.h"

#include "Clock.h"

#include <algorithm>

namespace lanedash::server {

namespace {

// Batches in flight at once never share a player: their rows (every table of a deletion) are apart.
const std::string& PlayerOf(const StoreOp& op) {
    return op.kind == StoreOp::Kind::post ? op.post.device : op.device;
}

// How far past the writes held back (their player in another writer's batch) a writer looks for
// writes it may take. Those beyond wait until a writer finishes, which looks again.
constexpr std::size_t kScanWindow = 4096;

std::vector<std::unique_ptr<Store>> One(std::unique_ptr<Store> store) {
    std::vector<std::unique_ptr<Store>> stores;
    stores.push_back(std::move(store));
    return stores;
}

} // namespace

Committer::Committer(std::unique_ptr<Store> store, Rankings& rankings, std::vector<int> boards,
                     CommitterSettings settings, std::function<void(const std::string&)> logError)
    : Committer(One(std::move(store)), rankings, std::move(boards), settings, std::move(logError)) {}

Committer::Committer(std::vector<std::unique_ptr<Store>> stores, Rankings& rankings, std::vector<int> boards,
                     CommitterSettings settings, std::function<void(const std::string&)> logError)
    : stores(std::move(stores)), rankings(rankings), boards(std::move(boards)), settings(settings),
      logError(std::move(logError)) {
    const bool syncsApart = !this->stores.front()->DurableOnApply();
    // A store that syncs apart has one connection that writes; the syncers keep its disk busy.
    if (syncsApart) this->stores.resize(1);
    writerCount = this->stores.size();
    for (std::size_t i = 0; i < this->stores.size(); ++i)
        writers.emplace_back([this, i] { Run(*this->stores[i], i == 0); });
    if (syncsApart)
        for (int i = 0; i < kSyncers; ++i) syncers.emplace_back([this] { SyncLoop(); });
}

Committer::~Committer() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& writer : writers) writer.join();
    {
        std::lock_guard lock(mutex);
        writerDone = true;
    }
    syncWake.notify_all();
    for (auto& syncer : syncers) syncer.join();
}

void Committer::Submit(StoreOp op, std::function<void(Receipt)> done) {
    {
        std::unique_lock lock(mutex);
        if (stopping || queue.size() >= settings.maxQueue) {
            lock.unlock();
            done({Outcome::busy, 0});
            return;
        }
        op.now = NowMicros();
        queue.push_back(Pending{std::move(op), std::move(done)});
    }
    wake.notify_one();
}

bool Committer::Healthy() const {
    std::lock_guard lock(mutex);
    return !lastCommitFailed;
}

bool Committer::CanTake() const {
    if (queue.empty()) return false;
    if (inFlight.empty()) return true;
    std::size_t scanned = 0;
    for (const Pending& pending : queue) {
        if (inFlight.find(PlayerOf(pending.op)) == inFlight.end()) return true;
        if (++scanned >= kScanWindow) break;
    }
    return false;
}

void Committer::Take(std::vector<Pending>& batch) {
    if (writerCount == 1) {
        while (!queue.empty() && batch.size() < settings.maxBatch) {
            batch.push_back(std::move(queue.front()));
            queue.pop_front();
        }
        return;
    }
    // A player whose earlier write is in another writer's batch waits, and so does every later
    // write of theirs: the two batches could commit in either order.
    std::vector<Pending> heldBack;
    std::unordered_map<std::string, int> mine;
    while (!queue.empty() && batch.size() < settings.maxBatch && heldBack.size() < kScanWindow) {
        Pending& pending = queue.front();
        const std::string& player = PlayerOf(pending.op);
        if (mine.find(player) == mine.end() && inFlight.find(player) != inFlight.end())
            heldBack.push_back(std::move(pending));
        else {
            ++mine[player];
            batch.push_back(std::move(pending));
        }
        queue.pop_front();
    }
    for (auto it = heldBack.rbegin(); it != heldBack.rend(); ++it) queue.push_front(std::move(*it));
    for (auto& [player, count] : mine) inFlight[player] += count;
}

void Committer::Release(const std::vector<std::string>& players) {
    if (players.empty()) return;
    {
        std::lock_guard lock(mutex);
        for (const std::string& player : players) {
            const auto it = inFlight.find(player);
            if (it != inFlight.end() && --it->second <= 0) inFlight.erase(it);
        }
    }
    wake.notify_all(); // writes held back for these players may go now
}

void Committer::Run(Store& store, bool first) {
    auto lastCheck = std::chrono::steady_clock::now();
    std::vector<Pending> batch;
    std::vector<std::string> players;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, settings.externalCheck,
                          [&] { return CanTake() || (queue.empty() && stopping); });
            if (queue.empty() && stopping) return;
            Take(batch);
        }
        if (writerCount > 1)
            for (const Pending& pending : batch) players.push_back(PlayerOf(pending.op));
        if (!batch.empty()) Write(store, batch);
        batch.clear();
        Release(players);
        players.clear();

        const auto now = std::chrono::steady_clock::now();
        if (first && now - lastCheck >= settings.externalCheck) {
            lastCheck = now;
            try {
                // Someone else wrote to the file (the delete command, say): our lists may be stale.
                if (store.ChangedElsewhere())
                    for (int board : boards) rankings.Load(board, store);
            } catch (const StoreError& error) {
                logError(error.what());
            }
        }
    }
}

void Committer::SyncLoop() {
    std::vector<std::shared_ptr<Written>> taken, finished;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            // The writer stops first; then whatever it committed last is synced and answered.
            syncWake.wait(lock, [&] { return !unsynced.empty() || writerDone; });
            if (unsynced.empty()) return;
            taken.swap(unsynced);
        }
        bool ok = true;
        try {
            stores.front()->Sync(); // covers every batch taken: all had committed before it started
        } catch (const StoreError& error) {
            logError(error.what());
            ok = false;
        }
        {
            std::lock_guard lock(mutex);
            if (!ok) lastCommitFailed = true;
            for (auto& written : taken) {
                written->synced = true;
                written->syncFailed = !ok;
                if (written->listed) finished.push_back(std::move(written));
            }
        }
        for (auto& written : finished) Finish(*written);
        taken.clear();
        finished.clear();
    }
}

void Committer::Finish(Written& written) {
    if (written.syncFailed)
        Fail(written.batch);
    else
        Answer(written);
}

namespace {

// Every batch writes its rows in one order, by device and then table (a deletion first, it spans
// every table): two servers committing overlapping batches to one database then take row locks in
// the same order and cannot deadlock. The sort is stable, so one device's posts keep their order.
void SortByRow(std::vector<StoreOp>& ops, std::vector<std::size_t>& order) {
    order.resize(ops.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const StoreOp& x = ops[a];
        const StoreOp& y = ops[b];
        const std::string& dx = x.kind == StoreOp::Kind::post ? x.post.device : x.device;
        const std::string& dy = y.kind == StoreOp::Kind::post ? y.post.device : y.device;
        if (dx != dy) return dx < dy;
        const int bx = x.kind == StoreOp::Kind::post ? x.board : -1;
        const int by = y.kind == StoreOp::Kind::post ? y.board : -1;
        return bx < by;
    });
}

} // namespace

void Committer::Write(Store& store, std::vector<Pending>& batch) {
    std::vector<StoreOp> unordered;
    unordered.reserve(batch.size());
    for (auto& pending : batch) unordered.push_back(std::move(pending.op));
    std::vector<std::size_t> order;
    SortByRow(unordered, order);
    std::vector<StoreOp> ops;
    std::vector<Pending> sorted;
    ops.reserve(batch.size());
    sorted.reserve(batch.size());
    for (std::size_t i : order) {
        ops.push_back(std::move(unordered[i]));
        sorted.push_back(Pending{{}, std::move(batch[i].done)});
    }
    std::vector<OpResult> results;
    for (int attempt = 1;; ++attempt) {
        try {
            results = store.Apply(ops);
            break;
        } catch (const StoreError& error) {
            if (error.retryable && attempt < settings.maxAttempts) {
                // Another server's transaction went first; give it a moment to finish.
                std::this_thread::sleep_for(std::chrono::milliseconds(attempt * 2));
                continue;
            }
            logError(error.what());
            for (std::size_t i = 0; i < ops.size(); ++i) sorted[i].op = std::move(ops[i]);
            return Fail(sorted);
        }
    }
    for (std::size_t i = 0; i < ops.size(); ++i) sorted[i].op = std::move(ops[i]);
    auto written = std::make_shared<Written>(Written{std::move(sorted), std::move(results)});
    if (store.DurableOnApply()) {
        UpdateLists(store, *written);
        {
            std::lock_guard lock(mutex);
            lastCommitFailed = false;
        }
        return Answer(*written);
    }
    {
        std::lock_guard lock(mutex);
        lastCommitFailed = false;
        unsynced.push_back(written);
    }
    syncWake.notify_one();
    UpdateLists(store, *written);
    bool answer;
    {
        std::lock_guard lock(mutex);
        written->listed = true;
        answer = written->synced;
    }
    if (answer) Finish(*written);
}

void Committer::Fail(std::vector<Pending>& batch) {
    {
        std::lock_guard lock(mutex);
        lastCommitFailed = true;
    }
    for (auto& pending : batch) pending.done({Outcome::failed, 0});
}

// On the writer's thread, in commit order, as each batch commits: a later batch's rows already
// hold an earlier one's merge. The lists may so show a score a moment before its sync returns;
// its post is answered only after.
void Committer::UpdateLists(Store& store, Written& written) {
    for (std::size_t i = 0; i < written.batch.size(); ++i) {
        const StoreOp& op = written.batch[i].op;
        try {
            if (op.kind == StoreOp::Kind::post)
                rankings.ApplyPost(op.board, written.results[i].row, store);
            else if (written.results[i].erased > 0)
                rankings.ApplyErase(op.device, store);
        } catch (const StoreError& error) {
            logError(error.what()); // stored all the same; the next reload corrects the lists
        }
    }
}

void Committer::Answer(Written& written) {
    for (std::size_t i = 0; i < written.batch.size(); ++i)
        written.batch[i].done({Outcome::stored, written.results[i].erased});
}

} // namespace lanedash::server
