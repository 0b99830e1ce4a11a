#pragma once
// Commits the preference store's queued writes, a frame's worth at a time.
// The inline writer commits before Submit returns; the thread writer commits
// on a thread of its own, so the frame never waits for the disk. Either way
// at most one batch is being written: Submit first waits for the one before,
// so a kill loses no more than the last frame's writes.
// Builds without threads (the browser's) have only the inline writer.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef MILLSTEAD_STORE_THREADS
#define MILLSTEAD_STORE_THREADS 1
#endif

namespace engine {

struct StoredValue {
    bool isInt = false;
    int number = 0;
    std::string text;
};

// The last value each key was given (nullopt: deleted), in key order.
using WriteBatch = std::map<std::string, std::optional<StoredValue>, std::less<>>;

// What became of a batch; `failure` is empty when it was committed.
struct BatchOutcome {
    std::vector<std::string> keys;
    std::string failure; // the whole message, with the store's path
    std::string cause;   // the reason alone ("the disk is full")
};

class StoreWriter {
public:
    enum class Kind { Inline, Thread };
    static constexpr Kind DefaultKind = MILLSTEAD_STORE_THREADS ? Kind::Thread : Kind::Inline;

    // Writes one batch in one transaction; throws StorageError, having left
    // the database as it was, when it cannot.
    using Commit = std::function<void(const WriteBatch&)>;
    // A thread writer where the build has none is an inline one.
    static std::unique_ptr<StoreWriter> Make(Kind kind, Commit commit);

    virtual ~StoreWriter() = default;
    // Hands over a batch (not empty), after the one before it is written.
    virtual void Submit(WriteBatch batch) = 0;
    // Returns once nothing is being written.
    virtual void Wait() = 0;
    // The value of `key` in the batch being written; false when that batch
    // does not hold the key or none is being written.
    virtual bool Find(std::string_view key, std::optional<StoredValue>& value) = 0;
    // Runs `use` with the database to itself: never while a batch is written.
    virtual void Exclusive(const std::function<void()>& use) = 0;
    // The outcomes of the batches written since the last call, oldest first.
    virtual std::vector<BatchOutcome> TakeOutcomes() = 0;
};

} // namespace engine
