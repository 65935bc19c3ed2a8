// The persistent preference store: integers and strings by exact, case-sensitive key, kept in SQLite in
// the data folder. Reads come from memory; writes are collected during a frame and committed in one
// transaction when the frame ends, so a kill at any moment leaves every write of the completed frames.
// A write that cannot be committed (a full disk) stays pending, and every later frame tries again, so
// nothing the game has shown is lost once the disk takes writes again.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

class PreferenceStore {
public:
    // Opens (or creates) the store file. A file that cannot be read as a store is moved aside next to
    // itself (never deleted), the move is reported on the log at error level, and a fresh store is used.
    // Throws std::runtime_error only when not even a fresh store can be created.
    PreferenceStore(std::filesystem::path file, Log& log);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // An absent key (or one holding the other type) reads 0 / empty.
    int getInt(std::string_view key) const;
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    // Writes everything pending to disk now, synchronously.
    void flush();
    // Commits the writes of the frame that just ended. Called by the engine once per frame.
    void endFrame();
    // Removes every key (the automation runner's fresh launch).
    void clearAll();

    // One stored value: a text or an integer.
    struct Stored {
        std::string key;
        bool isString = false;
        int number = 0;
        std::string text;
    };
    // Every key with its value, in key order (the session recorder writes the store down).
    std::vector<Stored> entries() const;

    const std::filesystem::path& file() const { return file_; }

    // From now on `watcher` sees the key of every read, key test and write (checks and tools that look at
    // which keys a run uses). One watcher at a time; an empty one stops watching.
    void watchKeys(std::function<void(std::string_view key)> watcher) { watcher_ = std::move(watcher); }

private:
    struct Entry;
    // Lets reads look a std::string_view key up without building a std::string first.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    // The open steps return why the file is not a usable store, if it is not.
    void openDatabase();
    std::optional<std::string> inspectExisting();
    std::optional<std::string> createOrOpenForWriting();
    std::optional<std::string> createFresh();
    std::optional<std::string> loadAll();
    void moveAside(const std::string& reason);
    void closeDatabase();
    void commit(bool sync);
    bool writePending();
    bool step(sqlite3_stmt* stmt);
    void rollback();
    void markPending(const std::string& key, Entry& entry);
    void reportFailure(const char* what);
    void noteKey(std::string_view key) const {
        if (watcher_) watcher_(key);
    }
    void reportRecovery();

    std::filesystem::path file_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    bool inTransaction_ = false;
    // Commits that reached the write-ahead log but have not been synced to the disk yet.
    bool unsynced_ = false;
    // A write failed and was reported; further failures stay quiet until a commit succeeds.
    bool failing_ = false;
    std::unordered_map<std::string, std::unique_ptr<Entry>, KeyHash, std::equal_to<>> entries_;
    std::function<void(std::string_view)> watcher_;
    // Keys whose value is not in the store file yet (written this frame, or kept from failed commits).
    std::vector<std::string> pending_;
    // clearAll ran and the file has not been emptied yet.
    bool clearPending_ = false;
};

}  // namespace engine
