#include "engine/platform/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "engine/platform/log.h"

namespace engine {

namespace fs = std::filesystem;

struct PreferenceStore::Entry {
    bool isString = false;
    int number = 0;
    std::string text;
    bool pending = false;  // listed in pending_
};

namespace {

// Marks our files in the database header, so that a foreign SQLite database in the data folder is not
// mistaken for a store. ("BusP")
constexpr std::int32_t kApplicationId = 0x42757350;
constexpr int kSchemaVersion = 1;
// A second game instance holding the write lock is waited for this long before a write gives up.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1114993488;"
    "PRAGMA user_version = 1;";
static_assert(kApplicationId == 1114993488);

// The column `value` has no declared type, so SQLite keeps each value's own storage class: INTEGER for
// numbers, TEXT for strings. That is what tells the two apart when the store is loaded.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Errors that say nothing about the file itself: moving the store aside would lose a good store.
bool isTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// SQLite binds a null pointer as SQL NULL, so an empty view must still point somewhere.
const char* textPointer(std::string_view s) {
    return s.empty() ? "" : s.data();
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Asks SQLite's file layer (the one that will write the store) whether the folder takes writing.
bool folderWritable(const fs::path& dir) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    int writable = 0;
    std::string name = dir.empty() ? std::string(".") : dir.string();
    if (!vfs || vfs->xAccess(vfs, name.c_str(), SQLITE_ACCESS_READWRITE, &writable) != SQLITE_OK) return true;
    return writable != 0;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.string() + suffix);
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Runs a statement that returns one row with one value, or none.
struct OneValue {
    int rc = SQLITE_OK;
    bool hasRow = false;
    std::string text;
    std::int64_t number = 0;
};

OneValue queryOne(sqlite3* db, const char* sql) {
    OneValue out;
    sqlite3_stmt* stmt = nullptr;
    out.rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (out.rc != SQLITE_OK) return out;
    out.rc = sqlite3_step(stmt);
    if (out.rc == SQLITE_ROW) {
        out.hasRow = true;
        out.number = sqlite3_column_int64(stmt, 0);
        if (auto* t = sqlite3_column_text(stmt, 0)) {
            out.text.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, 0));
        }
        out.rc = SQLITE_OK;
    } else if (out.rc == SQLITE_DONE) {
        out.rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    try {
        openDatabase();
    } catch (...) {
        closeDatabase();
        throw;
    }
}

PreferenceStore::~PreferenceStore() {
    if (db_) commit(true);
    if (!pending_.empty() || clearPending_)
        log_.error("preference store " + file_.string() + ": closed with " + std::to_string(pending_.size()) +
                   " value(s) that could not be written");
    closeDatabase();
}

int PreferenceStore::getInt(std::string_view key) const {
    noteKey(key);
    auto it = entries_.find(key);
    return it != entries_.end() && !it->second->isString ? it->second->number : 0;
}

std::string PreferenceStore::getString(std::string_view key) const {
    noteKey(key);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second->isString ? it->second->text : std::string();
}

bool PreferenceStore::hasKey(std::string_view key) const {
    noteKey(key);
    return entries_.contains(key);
}

void PreferenceStore::setInt(std::string_view key, int value) {
    noteKey(key);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), std::make_unique<Entry>()).first;
    } else if (!it->second->isString && it->second->number == value) {
        return;  // scripts often store the same value every frame; that needs no disk work
    }
    Entry& e = *it->second;
    e.isString = false;
    e.number = value;
    std::string().swap(e.text);
    markPending(it->first, e);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    noteKey(key);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), std::make_unique<Entry>()).first;
    } else if (it->second->isString && it->second->text == value) {
        return;
    }
    Entry& e = *it->second;
    e.isString = true;
    e.number = 0;
    e.text.assign(value);
    markPending(it->first, e);
}

void PreferenceStore::flush() {
    commit(true);
}

void PreferenceStore::endFrame() {
    commit(false);
}

std::vector<PreferenceStore::Stored> PreferenceStore::entries() const {
    std::vector<Stored> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        out.push_back({key, entry->isString, entry->number, entry->text});
    std::sort(out.begin(), out.end(), [](const Stored& a, const Stored& b) { return a.key < b.key; });
    return out;
}

void PreferenceStore::clearAll() {
    entries_.clear();
    pending_.clear();
    clearPending_ = true;
    commit(true);
}

// --- opening -------------------------------------------------------------------------------------------

void PreferenceStore::openDatabase() {
    std::error_code ec;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);
        if (ec) {
            throw std::runtime_error("cannot create the folder of the preference store " +
                                     file_.parent_path().string() + ": " + ec.message());
        }
    }

    std::optional<std::string> problem;
    // A store always has its first page in the main file before it writes a log, so a log or journal
    // beside a missing or empty main file is left over from something else (someone deleted only the main
    // file). SQLite would replay it into the fresh store or delete it; it is moved aside untouched instead.
    std::error_code sizeEc;
    auto mainSize = fs::file_size(file_, sizeEc);
    if (sizeEc || mainSize == 0) {
        for (const char* suffix : {"-wal", "-journal"}) {
            std::error_code companionEc;
            auto size = fs::file_size(withSuffix(file_, suffix), companionEc);
            if (!companionEc && size > 0)
                problem = std::string("a leftover ") + suffix + " file without its database";
        }
    }
    bool usable = !sizeEc && mainSize > 0;
    bool inGoodOrder = false;
    if (!problem && usable) {
        problem = inspectExisting();
        inGoodOrder = !problem;
    }
    if (!problem) problem = usable ? createOrOpenForWriting() : createFresh();
    if (!problem) return;

    closeDatabase();
    // A folder the game may not write to says nothing about the store in it: the store is left exactly
    // as it is, and the game does not start without a place to keep the player's progress.
    if (!folderWritable(file_.parent_path()))
        throw std::runtime_error("cannot keep the preference store " + file_.string() + ": the folder " +
                                 file_.parent_path().string() +
                                 " does not allow writing (the store in it was left as it is; make the "
                                 "folder writable or choose another with --data-dir)");
    if (inGoodOrder)
        throw std::runtime_error("the preference store " + file_.string() +
                                 " is in good order but cannot be opened for writing (" + *problem +
                                 "); it was left as it is");
    entries_.clear();
    moveAside(*problem);
    if (auto again = createFresh()) {
        throw std::runtime_error("cannot create a fresh preference store " + file_.string() + ": " + *again);
    }
}

std::optional<std::string> PreferenceStore::inspectExisting() {
    std::error_code ec;
    if (fs::is_directory(file_, ec)) return std::string("it is a directory");

    // A read-only connection that never checkpoints on close: whatever the verdict, the file and its
    // write-ahead log keep their bytes, so a store that is moved aside is exactly what was found.
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (isTransient(rc))
            throw std::runtime_error("cannot open the preference store " + file_.string() + ": " + why);
        return "cannot be opened: " + why;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    auto failed = [&](int code) -> std::optional<std::string> {
        std::string why = sqlite3_errmsg(db_);
        if (isTransient(code)) {
            throw std::runtime_error("cannot read the preference store " + file_.string() + ": " + why);
        }
        return why;
    };

    OneValue check = queryOne(db_, "PRAGMA quick_check");
    if (check.rc != SQLITE_OK) return failed(check.rc);
    if (check.text != "ok") return "integrity check failed: " + check.text;

    OneValue objects = queryOne(db_, "SELECT count(*) FROM sqlite_schema");
    OneValue appId = queryOne(db_, "PRAGMA application_id");
    OneValue version = queryOne(db_, "PRAGMA user_version");
    for (const OneValue* v : {&objects, &appId, &version}) {
        if (v->rc != SQLITE_OK) return failed(v->rc);
    }
    if (objects.number == 0 && appId.number == 0) {
        closeDatabase();
        return std::nullopt;  // an empty database: it becomes the store
    }
    if (appId.number != kApplicationId) return std::string("not a preference store (foreign database)");
    if (version.number != kSchemaVersion) {
        return "unknown preference store version " + std::to_string(version.number);
    }

    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &info,
                            nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    std::string layout;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        layout += reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
        layout += sqlite3_column_int(info, 1) ? "*," : ",";
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return failed(rc);
    if (layout != "key*,value,") return std::string("unexpected table layout");

    if (auto problem = loadAll()) return problem;
    closeDatabase();
    return std::nullopt;
}

// A new store is built beside its final name and moved into place only when it is complete, so a kill
// while creating it leaves nothing that the next start could mistake for a damaged store.
std::optional<std::string> PreferenceStore::createFresh() {
    fs::path target = file_;
    fs::path staging = withSuffix(file_, ".new");
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(withSuffix(staging, suffix), ec);
    file_ = staging;
    std::optional<std::string> problem;
    try {
        problem = createOrOpenForWriting();
    } catch (...) {
        closeDatabase();
        file_ = target;
        throw;
    }
    closeDatabase();
    file_ = target;
    if (problem) return problem;
    fs::rename(staging, target, ec);
    if (ec)
        throw std::runtime_error("cannot put the new preference store in place at " + target.string() + ": " +
                                 ec.message());
    return createOrOpenForWriting();
}

std::optional<std::string> PreferenceStore::createOrOpenForWriting() {
    bool existed = pathExists(file_);
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDatabase();
        if (existed && !isTransient(rc)) return "cannot be opened for writing: " + why;
        throw std::runtime_error("cannot create the preference store " + file_.string() + ": " + why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite falls back to read-only when the file denies writing; a store that cannot keep the player's
    // progress is no store.
    if (sqlite3_db_readonly(db_, "main") == 1) return std::string("the file is not writable");

    auto failed = [&](const char* step) -> std::optional<std::string> {
        int code = sqlite3_extended_errcode(db_);
        std::string why = std::string(step) + ": " + sqlite3_errmsg(db_);
        if (isTransient(code) || !existed) {
            throw std::runtime_error("cannot open the preference store " + file_.string() + ": " + why);
        }
        return why;
    };

    // The write-ahead log makes each frame's commit an append without a sync (safe against a killed
    // process; only a power cut may lose the last frames), and readers never see a half-written frame.
    OneValue mode = queryOne(db_, "PRAGMA journal_mode=WAL");
    if (mode.rc != SQLITE_OK) return failed("setting the journal mode");
    if (mode.text != "wal") return "cannot use a write-ahead log (journal mode " + mode.text + ")";
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed("setting the sync mode");
    }

    OneValue objects = queryOne(db_, "SELECT count(*) FROM sqlite_schema");
    if (objects.rc != SQLITE_OK) return failed("reading the schema");
    if (objects.number == 0) {
        std::string script = std::string("BEGIN IMMEDIATE;") + kCreateSchema + "COMMIT;";
        if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            auto problem = failed("creating the store");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return problem;
        }
    }

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {{&upsert_, kUpsert}, {&begin_, "BEGIN"}, {&commit_, "COMMIT"}};
    for (auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
            return failed("preparing the statements");
        }
    }
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::loadAll() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return std::string("reading the keys: ") + sqlite3_errmsg(db_);
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(k ? k : "", sqlite3_column_bytes(stmt, 0));
        auto entry = std::make_unique<Entry>();
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                std::int64_t v = sqlite3_column_int64(stmt, 1);
                if (v < INT_MIN || v > INT_MAX) {
                    ++skipped;
                    continue;
                }
                entry->number = static_cast<int>(v);
                break;
            }
            case SQLITE_TEXT: {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                entry->isString = true;
                entry->text.assign(t ? t : "", sqlite3_column_bytes(stmt, 1));
                break;
            }
            default:
                ++skipped;
                continue;
        }
        entries_[std::move(key)] = std::move(entry);
    }
    std::string why = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    int code = rc;
    sqlite3_finalize(stmt);
    if (code != SQLITE_DONE) {
        if (isTransient(code))
            throw std::runtime_error("cannot read the preference store " + file_.string() + ": " + why);
        return "reading the keys: " + why;
    }
    if (skipped > 0) {
        // Only an outside edit can put other values there; they are left in the file but not used.
        log_.error("preference store " + file_.string() + ": ignored " + std::to_string(skipped) +
                   " value(s) that are neither an integer nor a string");
    }
    return std::nullopt;
}

void PreferenceStore::moveAside(const std::string& reason) {
    std::string base = file_.string() + ".corrupt-" + utcStamp();
    std::string target = base;
    for (int n = 2;; ++n) {
        bool taken = pathExists(target);
        for (const char* suffix : kCompanions)
            taken = taken || pathExists(withSuffix(target, suffix));
        if (!taken) break;
        target = base + "-" + std::to_string(n);
    }

    auto move = [&](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            throw std::runtime_error("cannot move the unreadable preference store " + from.string() +
                                     " aside: " + ec.message());
        }
    };
    bool movedMain = pathExists(file_);
    if (movedMain) move(file_, target);
    for (const char* suffix : kCompanions) {
        fs::path companion = withSuffix(file_, suffix);
        if (pathExists(companion)) move(companion, withSuffix(target, suffix));
    }
    log_.error("preference store " + file_.string() + " could not be read (" + reason +
               "); moved it aside to " + target + (movedMain ? "" : " (companion files only)") +
               " and started a fresh store");
}

void PreferenceStore::closeDatabase() {
    for (sqlite3_stmt** stmt : {&upsert_, &begin_, &commit_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    inTransaction_ = false;
    unsynced_ = false;
}

// --- writing -------------------------------------------------------------------------------------------

void PreferenceStore::markPending(const std::string& key, Entry& entry) {
    if (entry.pending) return;
    entry.pending = true;
    pending_.push_back(key);
}

bool PreferenceStore::step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

void PreferenceStore::rollback() {
    // Some failures (a full disk) have rolled the transaction back already.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
}

// Writes every pending value in one transaction. On failure nothing of it is kept in the file, and every
// value stays pending for the next try: a value committed in an earlier frame but rolled back with a
// later one is never left behind.
bool PreferenceStore::writePending() {
    if (!step(begin_)) {
        reportFailure("starting a transaction");
        return false;
    }
    inTransaction_ = true;
    if (clearPending_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reportFailure("clearing the store");
        rollback();
        return false;
    }
    for (const std::string& key : pending_) {
        auto it = entries_.find(key);
        if (it == entries_.end()) continue;
        const Entry& entry = *it->second;
        sqlite3_bind_text(upsert_, 1, textPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
        if (entry.isString) {
            sqlite3_bind_text(upsert_, 2, textPointer(entry.text), static_cast<int>(entry.text.size()),
                              SQLITE_STATIC);
        } else {
            sqlite3_bind_int(upsert_, 2, entry.number);
        }
        if (!step(upsert_)) {
            reportFailure("writing a key");
            rollback();
            return false;
        }
    }
    if (!step(commit_)) {
        reportFailure("committing a frame");
        rollback();
        return false;
    }
    inTransaction_ = false;
    for (const std::string& key : pending_)
        if (auto it = entries_.find(key); it != entries_.end()) it->second->pending = false;
    pending_.clear();
    clearPending_ = false;
    unsynced_ = true;
    if (failing_) reportRecovery();
    return true;
}

void PreferenceStore::commit(bool sync) {
    if (!db_) return;
    if ((!pending_.empty() || clearPending_) && !writePending()) return;
    if (sync && unsynced_) {
        // The frames' commits were appended without a sync. A checkpoint syncs the log first, then copies
        // it into the database file and syncs that too, so everything committed is on the disk.
        if (sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr) != SQLITE_OK) {
            reportFailure("syncing to disk");
            return;
        }
        unsynced_ = false;
        if (failing_) reportRecovery();
    }
}

void PreferenceStore::reportFailure(const char* what) {
    // A full disk fails every frame's commit; one line until a commit succeeds keeps the log (which may
    // be on that same disk) readable.
    if (failing_) return;
    failing_ = true;
    log_.error("preference store " + file_.string() + ": " + what + " failed: " + sqlite3_errmsg(db_) +
               "; the values are kept and written as soon as the store takes writes again");
}

void PreferenceStore::reportRecovery() {
    failing_ = false;
    log_.info("preference store " + file_.string() + ": writing works again; every kept value is stored");
}

}  // namespace engine
