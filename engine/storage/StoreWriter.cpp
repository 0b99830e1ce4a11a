#include "engine/storage/StoreWriter.h"

#include "engine/storage/PreferenceStore.h"

#include <utility>

#if MILLSTEAD_STORE_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace engine {
namespace {

BatchOutcome Run(const StoreWriter::Commit& commit, const WriteBatch& batch) {
    BatchOutcome outcome;
    for (const auto& [key, value] : batch) {
        outcome.keys.push_back(key);
    }
    try {
        commit(batch);
    } catch (const StorageError& error) {
        outcome.failure = error.what();
        outcome.cause = error.cause();
    }
    return outcome;
}

class InlineWriter final : public StoreWriter {
public:
    explicit InlineWriter(Commit c) : commit(std::move(c)) {}
    void Submit(WriteBatch batch) override { outcomes.push_back(Run(commit, batch)); }
    void Wait() override {}
    bool Find(std::string_view, std::optional<StoredValue>&) override { return false; }
    void Exclusive(const std::function<void()>& use) override { use(); }
    std::vector<BatchOutcome> TakeOutcomes() override { return std::exchange(outcomes, {}); }

private:
    Commit commit;
    std::vector<BatchOutcome> outcomes;
};

#if MILLSTEAD_STORE_THREADS
class ThreadWriter final : public StoreWriter {
public:
    explicit ThreadWriter(Commit c) : commit(std::move(c)) {}
    ~ThreadWriter() override {
        if (!worker.joinable()) {
            return;
        }
        {
            std::lock_guard lock(state);
            stopping = true;
        }
        changed.notify_all();
        worker.join(); // after the batch being written, if any
    }

    void Submit(WriteBatch batch) override {
        std::unique_lock lock(state);
        changed.wait(lock, [this] { return !inFlight; });
        inFlight = std::move(batch);
        if (!worker.joinable()) {
            // Started with the first batch: a store that is only read (or a
            // process that forks before it writes) has no thread.
            worker = std::thread([this] { Work(); });
        }
        lock.unlock();
        changed.notify_all();
    }

    void Wait() override {
        std::unique_lock lock(state);
        changed.wait(lock, [this] { return !inFlight; });
    }

    bool Find(std::string_view key, std::optional<StoredValue>& value) override {
        std::lock_guard lock(state);
        if (!inFlight) {
            return false;
        }
        const auto it = inFlight->find(key);
        if (it == inFlight->end()) {
            return false;
        }
        value = it->second;
        return true;
    }

    void Exclusive(const std::function<void()>& use) override {
        std::lock_guard lock(database);
        use();
    }

    std::vector<BatchOutcome> TakeOutcomes() override {
        std::lock_guard lock(state);
        return std::exchange(outcomes, {});
    }

private:
    void Work() {
        std::unique_lock lock(state);
        for (;;) {
            changed.wait(lock, [this] { return inFlight.has_value() || stopping; });
            if (!inFlight) {
                return;
            }
            // The batch stays in flight (readers find it there) until the
            // database holds it, or it failed and the database is as before.
            const WriteBatch* batch = &*inFlight;
            lock.unlock();
            BatchOutcome outcome;
            {
                std::lock_guard db(database);
                outcome = Run(commit, *batch);
            }
            lock.lock();
            outcomes.push_back(std::move(outcome));
            inFlight.reset();
            changed.notify_all();
        }
    }

    Commit commit;
    std::mutex database; // the connection: one user at a time
    std::mutex state;    // inFlight, outcomes, stopping
    std::condition_variable changed;
    std::optional<WriteBatch> inFlight;
    std::vector<BatchOutcome> outcomes;
    bool stopping = false;
    std::thread worker;
};
#endif

} // namespace

std::unique_ptr<StoreWriter> StoreWriter::Make(Kind kind, Commit commit) {
#if MILLSTEAD_STORE_THREADS
    if (kind == Kind::Thread) {
        return std::make_unique<ThreadWriter>(std::move(commit));
    }
#else
    (void)kind;
#endif
    return std::make_unique<InlineWriter>(std::move(commit));
}

} // namespace engine
