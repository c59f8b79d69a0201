// The committer thread.
#include "Committer.h"

#include "Clock.h"

namespace lanedash::server {

Committer::Committer(std::unique_ptr<Store> store, Rankings& rankings, std::vector<int> boards,
                     CommitterSettings settings, std::function<void(const std::string&)> logError)
    : store(std::move(store)), rankings(rankings), boards(std::move(boards)), settings(settings),
      logError(std::move(logError)) {
    thread = std::thread([this] { Run(); });
}

Committer::~Committer() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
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

void Committer::Run() {
    auto lastCheck = std::chrono::steady_clock::now();
    std::vector<Pending> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, settings.externalCheck, [&] { return stopping || !queue.empty(); });
            if (queue.empty() && stopping) return;
            while (!queue.empty() && batch.size() < settings.maxBatch) {
                batch.push_back(std::move(queue.front()));
                queue.pop_front();
            }
        }
        if (!batch.empty()) Commit(batch);
        batch.clear();

        const auto now = std::chrono::steady_clock::now();
        if (now - lastCheck >= settings.externalCheck) {
            lastCheck = now;
            try {
                // Someone else wrote to the file (the delete command, say): our lists may be stale.
                if (store->ChangedElsewhere())
                    for (int board : boards) rankings.Load(board, *store);
            } catch (const StoreError& error) {
                logError(error.what());
            }
        }
    }
}

void Committer::Commit(std::vector<Pending>& batch) {
    std::vector<StoreOp> ops;
    ops.reserve(batch.size());
    for (auto& pending : batch) ops.push_back(pending.op);
    std::vector<OpResult> results;
    try {
        results = store->Apply(ops);
    } catch (const StoreError& error) {
        logError(error.what());
        {
            std::lock_guard lock(mutex);
            lastCommitFailed = true;
        }
        for (auto& pending : batch) pending.done({Outcome::failed, 0});
        return;
    }
    {
        std::lock_guard lock(mutex);
        lastCommitFailed = false;
    }
    // Lists first, replies second: a player who reads the list right after "Done" finds the score.
    for (std::size_t i = 0; i < ops.size(); ++i) {
        try {
            if (ops[i].kind == StoreOp::Kind::post)
                rankings.ApplyPost(ops[i].board, results[i].row, *store);
            else if (results[i].erased > 0)
                rankings.ApplyErase(ops[i].device, *store);
        } catch (const StoreError& error) {
            logError(error.what()); // stored all the same; the next reload corrects the lists
        }
    }
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done({Outcome::stored, results[i].erased});
}

} // namespace lanedash::server
