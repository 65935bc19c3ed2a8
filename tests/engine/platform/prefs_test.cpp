#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/failing_vfs.h"
#include "engine/platform/log.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder that does not exist yet: the store creates it.
        file_ = dir_ / "data" / "busline" / "prefs.db";
        log_.setEcho(false);
    }

    std::unique_ptr<PreferenceStore> open() { return std::make_unique<PreferenceStore>(file_, log_); }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : log_.lines()) {
            if (line.level == Log::Level::Error) out.push_back(line.text);
        }
        return out;
    }

    // Everything in the store's folder whose name marks it as moved aside.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        if (!fs::exists(file_.parent_path())) return out;
        for (const auto& e : fs::directory_iterator(file_.parent_path())) {
            std::string name = e.path().filename().string();
            bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("prefs.db.corrupt-") && !companion) out.push_back(e.path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Runs `work` in a child process that is then killed without any clean-up, as a crash would be.
    void inKilledChild(const std::function<void(PreferenceStore&)>& work) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                Log log;
                log.setEcho(false);
                PreferenceStore store(file_, log);
                work(store);
                raise(SIGKILL);
            } catch (...) {
            }
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child did not get to the kill";
    }

    test::TempDir folder_{"prefs"};
    const std::filesystem::path dir_ = folder_.path();
    fs::path file_;
    Log log_;
};

TEST_F(PrefsTest, AbsentKeysAndKeysOfTheOtherTypeReadZeroAndEmpty) {
    auto store = open();
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_FALSE(store->hasKey("missing"));

    store->setString("name", "Ada");
    store->setInt("coins", 250);
    EXPECT_EQ(store->getInt("name"), 0);
    EXPECT_EQ(store->getString("coins"), "");
    EXPECT_TRUE(store->hasKey("name"));
    EXPECT_TRUE(store->hasKey("coins"));
}

TEST_F(PrefsTest, KeysAreCaseSensitiveInMemoryAndOnDisk) {
    {
        auto store = open();
        store->setInt("Sound", 1);
        EXPECT_FALSE(store->hasKey("sound"));
        EXPECT_EQ(store->getInt("sound"), 0);
        store->setInt("sound", 2);
        store->setString("SOUND", "loud");
        store->endFrame();
    }
    // A case-folding key column on disk would have merged these into one row.
    auto store = open();
    EXPECT_EQ(store->getInt("Sound"), 1);
    EXPECT_EQ(store->getInt("sound"), 2);
    EXPECT_EQ(store->getString("SOUND"), "loud");
}

TEST_F(PrefsTest, ValuesSurviveReopening) {
    using Value = std::variant<int, std::string>;
    struct Write {
        std::string key;
        Value value;
    };
    const std::vector<Write> writes = {
        {"coins", 42},
        {"min", INT_MIN},
        {"max", INT_MAX},
        // Zero and the empty string look like absent keys; they must still be stored.
        {"zero", 0},
        {"empty", std::string()},
        {"name", std::string("Ada")},
        {"unicode", std::string("Grüße aus 東京 🚌")},
        {"with-nul", std::string("a\0b", 3)},
        {"ключ", std::string("value under a non-ASCII key")},
        {"", std::string("value under the empty key")},
        {"long", std::string(100000, 'x')},
        // A key holds one type: the last write wins, whatever its type.
        {"int-then-string", 7},
        {"int-then-string", std::string("seven")},
        {"string-then-int", std::string("eight")},
        {"string-then-int", 8},
        {"overwritten", 1},
        {"overwritten", 2},
    };
    std::map<std::string, Value> expected;
    {
        auto store = open();
        for (const auto& w : writes) {
            if (auto* i = std::get_if<int>(&w.value)) {
                store->setInt(w.key, *i);
            } else {
                store->setString(w.key, std::get<std::string>(w.value));
            }
            expected[w.key] = w.value;
        }
        // A default view is the empty key too, though it has no buffer at all.
        store->setInt(std::string_view(), 5);
        expected[""] = 5;
        store->endFrame();
    }
    ASSERT_TRUE(fs::exists(file_));

    auto store = open();
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE("key \"" + key + "\"");
        EXPECT_TRUE(store->hasKey(key));
        if (auto* i = std::get_if<int>(&value)) {
            EXPECT_EQ(store->getInt(key), *i);
            EXPECT_EQ(store->getString(key), "");
        } else {
            EXPECT_EQ(store->getString(key), std::get<std::string>(value));
            EXPECT_EQ(store->getInt(key), 0);
        }
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(PrefsTest, FlushPersistsWritesOfAFrameThatNeverEnded) {
    inKilledChild([](PreferenceStore& store) {
        store.setInt("ended-frame", 1);
        store.endFrame();
        store.setInt("flushed", 2);
        store.setString("flushed-text", "kept");
        store.flush();
        store.setInt("after-flush", 3);  // neither flushed nor committed by a frame end
    });
    auto store = open();
    EXPECT_EQ(store->getInt("ended-frame"), 1);
    EXPECT_EQ(store->getInt("flushed"), 2);
    EXPECT_EQ(store->getString("flushed-text"), "kept");
    // Shows that the kill really skipped every clean-up: nothing but flush saved the values above.
    EXPECT_FALSE(store->hasKey("after-flush"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(PrefsTest, ClearAllRemovesEveryKeyDurably) {
    {
        auto store = open();
        store->setInt("coins", 10);
        store->setString("name", "Ada");
        store->endFrame();
    }
    inKilledChild([](PreferenceStore& store) { store.clearAll(); });
    auto store = open();
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_FALSE(store->hasKey("name"));
    // The store keeps working after being cleared.
    store->setInt("coins", 3);
    store->endFrame();
    store.reset();
    EXPECT_EQ(open()->getInt("coins"), 3);
}

// "r3.n17": key `name` (with `index`, if any) of the writer's round `round`.
std::string roundKey(int round, const char* name, int index = -1) {
    std::string key = "r";
    key += std::to_string(round);
    key += '.';
    key += name;
    if (index >= 0) key += std::to_string(index);
    return key;
}

// On a full disk every commit fails. The values the game wrote stay readable, stay pending, and are
// committed by the first frame whose commit succeeds, even when nothing writes them again; the failure
// is logged once and the recovery once, however many frames failed in between.
TEST_F(PrefsTest, WritesDuringAFullDiskAreKeptAndCommittedOnceItTakesWritesAgain) {
    test::FullDiskVfs disk;
    auto store = open();
    store->setInt("coins", 100);
    store->setString("PlayerName", "Ana");
    store->endFrame();

    disk.setFull(true);
    store->setInt("coins", 350);  // a value committed before, now changed
    store->setInt("levels2", 1);  // a new key
    store->setString("PlayerName", "Ana Lucia");
    for (int frame = 0; frame < 200; ++frame)
        store->endFrame();
    store->flush();
    EXPECT_GT(disk.failedWrites(), 0) << "the disk never refused a write";
    EXPECT_EQ(store->getInt("coins"), 350) << "the session shows what the game wrote";
    EXPECT_EQ(store->getString("PlayerName"), "Ana Lucia");
    ASSERT_EQ(errors().size(), 1u) << "one line for the whole failure";
    EXPECT_NE(errors()[0].find("failed"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find(file_.string()), std::string::npos) << errors()[0];

    // Space is back: the next frame commits everything kept, with no new write to prompt it.
    disk.setFull(false);
    store->endFrame();
    store->endFrame();
    std::size_t recoveries = 0;
    for (const auto& line : log_.lines())
        if (line.text.find("writing works again") != std::string::npos) ++recoveries;
    EXPECT_EQ(recoveries, 1u);
    EXPECT_EQ(errors().size(), 1u);

    // The store's own recovery: the files as a kill right now would leave them (no flush, no clean close)
    // hold every value.
    const fs::path copy = dir_ / "copy.db";
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(file_.string() + suffix))
            fs::copy_file(file_.string() + suffix, copy.string() + suffix);
    Log copyLog;
    copyLog.setEcho(false);
    PreferenceStore reopened(copy, copyLog);
    EXPECT_EQ(reopened.getInt("coins"), 350);
    EXPECT_EQ(reopened.getInt("levels2"), 1);
    EXPECT_EQ(reopened.getString("PlayerName"), "Ana Lucia");
    store.reset();
    store = open();
    EXPECT_EQ(store->getInt("coins"), 350);
    EXPECT_EQ(store->getString("PlayerName"), "Ana Lucia");
}

// A store closed while the disk is still full says what it could not keep.
TEST_F(PrefsTest, ClosingWithValuesTheDiskRefusedSaysSo) {
    test::FullDiskVfs disk;
    auto store = open();
    disk.setFull(true);
    store->setInt("coins", 7);
    store->endFrame();
    store.reset();
    disk.setFull(false);
    auto errs = errors();
    ASSERT_EQ(errs.size(), 2u);
    EXPECT_NE(errs[1].find("closed with 1 value(s) that could not be written"), std::string::npos) << errs[1];
    EXPECT_FALSE(open()->hasKey("coins"));
}

// A store in good order that the game may not write is not damage: it is never moved aside, and the
// error says what is really wrong (the folder, or the file) instead of calling the store unreadable.
TEST_F(PrefsTest, AGoodStoreThatCannotBeWrittenIsLeftAsItIsWithTheRealReason) {
    {
        auto store = open();
        store->setInt("coins", 900);
        store->flush();
    }
    const std::string before = readBytes(file_);
    using Refusal = test::FullDiskVfs::Refusal;
    struct Case {
        Refusal refusal;
        std::string says;
    };
    const Case cases[] = {
        {Refusal::ReadOnlyFolder, "the folder " + file_.parent_path().string() + " does not allow writing"},
        {Refusal::ReadOnlyFile,
         "is in good order but cannot be opened for writing (the file is not writable)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        test::FullDiskVfs disk;
        disk.setRefusal(c.refusal);
        try {
            open();
            ADD_FAILURE() << "the store opened";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
            EXPECT_EQ(message.find("unreadable"), std::string::npos) << message;
        }
        EXPECT_TRUE(movedAside().empty());
        EXPECT_EQ(readBytes(file_), before) << "the store was changed";
    }
    EXPECT_EQ(open()->getInt("coins"), 900);
}

// A writer is killed at random moments (while opening, writing, committing, checkpointing); each time the
// store must open cleanly and hold every write the writer had seen acknowledged by a completed frame.
TEST_F(PrefsTest, KilledWriterKeepsEveryAcknowledgedWrite) {
    constexpr int kRounds = 25;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    std::vector<int> lastAcked(kRounds, -1);

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            try {
                Log log;
                log.setEcho(false);
                PreferenceStore store(file_, log);
                for (int i = 0; i < 1000000; ++i) {
                    store.setInt(roundKey(round, "n", i), i);
                    store.setString(roundKey(round, "s", i), roundKey(round, "value", i));
                    store.setInt(roundKey(round, "last"), i);
                    store.endFrame();
                    if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
                }
            } catch (...) {
                _exit(4);
            }
            _exit(3);
        }
        close(fds[1]);

        auto readAcks = [&](int timeoutMs) {
            int ack;
            pollfd p{fds[0], POLLIN, 0};
            while (poll(&p, 1, timeoutMs) > 0) {
                ssize_t n = read(fds[0], &ack, sizeof ack);
                if (n != sizeof ack) return;  // the writer is gone
                lastAcked[round] = ack;
            }
        };
        auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
        while (std::chrono::steady_clock::now() < deadline)
            readAcks(0);
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself (status " << status << ")";
        readAcks(-1);  // acknowledgements still in the pipe, up to the writer's end of it
        close(fds[0]);

        auto store = open();
        ASSERT_TRUE(errors().empty()) << "round " << round << ": " << errors().front();
        for (int r = 0; r <= round; ++r) {
            if (lastAcked[r] >= 0) {
                ASSERT_GE(store->getInt(roundKey(r, "last")), lastAcked[r]) << "round " << r;
            }
            for (int i = 0; i <= lastAcked[r]; ++i) {
                ASSERT_EQ(store->getInt(roundKey(r, "n", i)), i) << roundKey(r, "n", i);
                ASSERT_EQ(store->getString(roundKey(r, "s", i)), roundKey(r, "value", i))
                    << roundKey(r, "s", i);
            }
        }
    }
    EXPECT_TRUE(movedAside().empty());
    int acknowledged = 0;
    for (int n : lastAcked)
        acknowledged += n + 1;
    // Not a timing check: without any acknowledged write the test above would have checked nothing.
    EXPECT_GT(acknowledged, 0);
}

// Ways a file in the store's place can fail to be a store. Each writes its files and returns them with
// their bytes, as they must be found again after being moved aside.
struct BadStore {
    const char* name;
    std::function<std::map<std::string, std::string>(const fs::path& file)> make;
};

void PrintTo(const BadStore& bad, std::ostream* os) {
    *os << bad.name;
}

std::string garbage(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

// A real store big enough to span many pages.
void makeRealStore(const fs::path& file) {
    Log log;
    log.setEcho(false);
    PreferenceStore store(file, log);
    for (int i = 0; i < 400; ++i)
        store.setString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    store.endFrame();
}

void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

const BadStore kBadStores[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
         std::string bytes = garbage(8192, 1);
         writeBytes(file, bytes);
         return std::map<std::string, std::string>{{"", bytes}};
     }},
    {"GarbageWithItsLogFiles",
     [](const fs::path& file) {
         std::string bytes = garbage(4096, 2), wal = garbage(1000, 3), shm = garbage(300, 4);
         writeBytes(file, bytes);
         writeBytes(file.string() + "-wal", wal);
         writeBytes(file.string() + "-shm", shm);
         return std::map<std::string, std::string>{{"", bytes}, {"-wal", wal}, {"-shm", shm}};
     }},
    {"EmptyFileWithALog",
     [](const fs::path& file) {
         std::string wal = garbage(5000, 7);
         writeBytes(file, "");
         writeBytes(file.string() + "-wal", wal);
         return std::map<std::string, std::string>{{"", ""}, {"-wal", wal}};
     }},
    {"TextFile",
     [](const fs::path& file) {
         std::string bytes = "coins=100\nname=Ada\n";
         writeBytes(file, bytes);
         return std::map<std::string, std::string>{{"", bytes}};
     }},
    {"TruncatedStore",
     [](const fs::path& file) {
         makeRealStore(file);
         std::string bytes = readBytes(file);
         bytes.resize(bytes.size() / 2);
         writeBytes(file, bytes);
         return std::map<std::string, std::string>{{"", bytes}};
     }},
    {"DamagedPages",
     [](const fs::path& file) {
         makeRealStore(file);
         std::string bytes = readBytes(file);
         // Every page after the first (the header stays readable) filled with nonsense.
         for (std::size_t i = 4096; i < bytes.size(); ++i)
             bytes[i] = static_cast<char>(0xA5);
         writeBytes(file, bytes);
         return std::map<std::string, std::string>{{"", bytes}};
     }},
    {"DamagedFreeList",
     [](const fs::path& file) {
         // Reads never visit the free list, so only an integrity check sees this before a write fails.
         makeRealStore(file);
         runSql(file, "DELETE FROM prefs WHERE key > 'key2';");
         std::string bytes = readBytes(file);
         auto be = [&](std::size_t at, int n) {
             std::size_t v = 0;
             for (int i = 0; i < n; ++i)
                 v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
             return v;
         };
         std::size_t pageSize = be(16, 2), trunk = be(32, 4);
         EXPECT_GT(trunk, 0u) << "the store has no free pages";
         for (std::size_t i = 0; i < 8; ++i)
             bytes[(trunk - 1) * pageSize + i] = static_cast<char>(0xA5);
         writeBytes(file, bytes);
         return std::map<std::string, std::string>{{"", bytes}};
     }},
    {"ForeignDatabase",
     [](const fs::path& file) {
         runSql(file,
                "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('Ada', 5);");
         return std::map<std::string, std::string>{{"", readBytes(file)}};
     }},
    {"StoreWithChangedLayout",
     [](const fs::path& file) {
         makeRealStore(file);
         runSql(file, "ALTER TABLE prefs ADD COLUMN extra TEXT;");
         return std::map<std::string, std::string>{{"", readBytes(file)}};
     }},
};

class BadStoreTest : public PrefsTest, public ::testing::WithParamInterface<BadStore> {};

TEST_P(BadStoreTest, IsMovedAsideReportedAndReplacedByAFreshStore) {
    fs::create_directories(file_.parent_path());
    const auto original = GetParam().make(file_);

    auto store = open();
    EXPECT_FALSE(store->hasKey("key1"));

    auto moved = movedAside();
    ASSERT_FALSE(moved.empty()) << "nothing was moved aside";
    const fs::path target = moved.front();
    for (const auto& [suffix, bytes] : original) {
        SCOPED_TRACE("file suffix \"" + suffix + "\"");
        fs::path aside = target.string() + suffix;
        ASSERT_TRUE(fs::exists(aside));
        // The shared-memory index is rebuilt from the log by whoever opens the database; it holds no data.
        if (suffix == "-shm") continue;
        std::string now = readBytes(aside);
        EXPECT_TRUE(now == bytes) << "the moved file was changed (" << bytes.size() << " bytes before, "
                                  << now.size() << " after)";
    }

    auto errs = errors();
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].find(file_.string()), std::string::npos) << errs[0];
    EXPECT_NE(errs[0].find(target.string()), std::string::npos) << errs[0];

    store->setInt("fresh", 1);
    store->setString("text", "works");
    store->endFrame();
    store.reset();
    log_.clear();
    store = open();
    EXPECT_EQ(store->getInt("fresh"), 1);
    EXPECT_EQ(store->getString("text"), "works");
    EXPECT_TRUE(errors().empty()) << "the fresh store was not accepted: " << errors().front();
    EXPECT_EQ(movedAside().size(), moved.size());
}

INSTANTIATE_TEST_SUITE_P(Files, BadStoreTest, ::testing::ValuesIn(kBadStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
    fs::create_directories(file_.parent_path());
    writeBytes(file_, garbage(2048, 5));
    open().reset();
    writeBytes(file_, garbage(2048, 6));
    open().reset();
    auto moved = movedAside();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(readBytes(moved[0]).size(), 2048u);
    EXPECT_NE(readBytes(moved[0]), readBytes(moved[1]));
}

}  // namespace
}  // namespace engine
