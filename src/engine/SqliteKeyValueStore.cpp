#include "engine/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <limits>
#include <string>
#include <system_error>

#include "base/Paths.h"
#include "base/PlatformLog.h"
#include "engine/Clock.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Why opening failed, and whether the file itself is to blame. A file that another copy of
// the game holds locked, or a full disk, says nothing about the file: it is never moved.
struct OpenFailure {
    std::string reason;
    bool fileAtFault = true;
};

bool IsEnvironmentError(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string ErrorText(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (text.empty()) text = sqlite3_errstr(code);
    return text;
}

}  // namespace

struct SqliteKeyValueStore::Database {
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;

    ~Database() {
        upsert.Prepare(nullptr, nullptr);  // finalize before closing
        remove.Prepare(nullptr, nullptr);
        sqlite3_close_v2(db);
    }

    // Runs a statement that returns at most one text row; gives that text through `row`.
    int Exec(const char* sql, std::string* row = nullptr) {
        Statement stmt;
        int rc = stmt.Prepare(db, sql);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            if (row != nullptr && row->empty()) {
                const auto* text = sqlite3_column_text(stmt.get(), 0);
                *row = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            }
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Opens the file and reads every entry into `values`.
    std::optional<OpenFailure> Open(const fs::path& file, std::chrono::milliseconds busyTimeout,
                                    KeyValueEntries::Map& values) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        auto fail = [&](const char* step) {
            return OpenFailure{std::string(step) + ": " + ErrorText(db, rc),
                               !IsEnvironmentError(rc)};
        };
        if (rc != SQLITE_OK) return fail("cannot open");
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));

        std::string mode;
        if ((rc = Exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail("cannot read");
        if (mode != "wal") {
            return OpenFailure{"cannot switch to the WAL journal (journal mode " + mode + ")",
                               false};
        }
        if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail("cannot configure");
        std::string check;
        if ((rc = Exec("PRAGMA integrity_check", &check)) != SQLITE_OK) return fail("cannot check");
        if (check != "ok") return OpenFailure{"integrity check failed: " + check, true};
        rc = Exec(
            "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) "
            "WITHOUT ROWID");
        if (rc != SQLITE_OK) return fail("cannot create the table");

        Statement select;
        if ((rc = select.Prepare(db, "SELECT key, value FROM entries")) != SQLITE_OK) {
            return fail("unexpected contents");
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            switch (sqlite3_column_type(s, 1)) {
                case SQLITE_INTEGER: {
                    // Only this store writes the file, but a hand-edited one may hold anything.
                    const auto v = sqlite3_column_int64(s, 1);
                    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
                    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
                    values[std::move(key)] =
                        static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
                    break;
                }
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
                    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, 1));
                    values[std::move(key)] = std::string(text != nullptr ? text : "", size);
                    break;
                }
                default:
                    break;
            }
        }
        if (rc != SQLITE_DONE) return fail("cannot read the entries");

        rc = upsert.Prepare(db,
                            "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        if (rc != SQLITE_OK) return fail("cannot prepare");
        if ((rc = remove.Prepare(db, "DELETE FROM entries WHERE key = ?1")) != SQLITE_OK) {
            return fail("cannot prepare");
        }
        return std::nullopt;
    }

    int Write(const KeyValueEntries::Changes& changes) {
        int rc = Exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        for (const auto& [key, value] : changes) {
            sqlite3_stmt* s = value ? upsert.get() : remove.get();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                    sqlite3_bind_int(s, 2, *i);
                } else {
                    const auto& text = std::get<std::string>(*value);
                    sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()),
                                      SQLITE_STATIC);
                }
            }
            rc = sqlite3_step(s);
            sqlite3_reset(s);
            if (rc != SQLITE_DONE) {
                Exec("ROLLBACK");
                return rc;
            }
        }
        rc = Exec("COMMIT");
        if (rc != SQLITE_OK) Exec("ROLLBACK");
        return rc;
    }
};

fs::path SqliteKeyValueStore::DefaultFile() {
    return Paths::ApplicationDataFolder() / kDefaultFileName;
}

SqliteKeyValueStore::SqliteKeyValueStore() : SqliteKeyValueStore(DefaultFile()) {}

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file, std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)), busyTimeout_(busyTimeout) {
    Open();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (!entries_.PendingChanges().empty()) Flush();
}

void SqliteKeyValueStore::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        PlatformLog::Write("Save store " + file_.string() + ": cannot create its folder (" +
                           ec.message() + "); progress is kept for this run only");
        reportedMemoryOnly_ = true;
        return;
    }
    const bool existed = fs::exists(fs::symlink_status(file_, ec));

    KeyValueEntries::Map values;
    auto database = std::make_unique<Database>();
    auto failure = database->Open(file_, busyTimeout_, values);
    if (failure && existed && failure->fileAtFault) {
        database.reset();
        if (MoveAside(failure->reason)) {
            values.clear();
            database = std::make_unique<Database>();
            failure = database->Open(file_, busyTimeout_, values);
        }
    }
    if (failure) {
        PlatformLog::Write("Save store " + file_.string() + ": " + failure->reason +
                           "; progress is kept for this run only");
        reportedMemoryOnly_ = true;
        return;
    }
    database_ = std::move(database);
    entries_.Reset(std::move(values));
}

bool SqliteKeyValueStore::MoveAside(const std::string& reason) {
    const std::string stamp = Clock::FileStamp();
    fs::path target;
    std::error_code ec;
    for (int n = 1;; ++n) {
        target = file_;
        target += ".damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        if (!fs::exists(fs::symlink_status(target, ec))) break;
    }
    fs::rename(file_, target, ec);
    if (ec) {
        PlatformLog::Write("Save store " + file_.string() + " is damaged (" + reason +
                           ") and cannot be moved aside (" + ec.message() + ")");
        return false;
    }
    damagedCopy_ = target;
    // The journal files belong to the damaged database; left behind they would be replayed
    // into the fresh one. They follow it under matching names so it can still be opened.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path companion = file_;
        companion += suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::path companionTarget = target;
        companionTarget += suffix;
        fs::rename(companion, companionTarget, ec);
        if (ec) {
            PlatformLog::Write("Save store " + file_.string() + " is damaged (" + reason +
                               "); moved it to " + target.string() + " but cannot move " +
                               companion.string() + " (" + ec.message() + ")");
            return false;
        }
    }
    PlatformLog::Write("Save store " + file_.string() + " is damaged (" + reason +
                       "); moved it to " + target.string() + " and started a fresh store");
    return true;
}

bool SqliteKeyValueStore::Flush() {
    if (database_ == nullptr) {
        if (!reportedMemoryOnly_) {
            PlatformLog::Write("Save store " + file_.string() + " is not open; nothing is saved");
            reportedMemoryOnly_ = true;
        }
        return false;
    }
    if (entries_.PendingChanges().empty()) return true;
    const int rc = database_->Write(entries_.PendingChanges());
    if (rc != SQLITE_OK) {
        PlatformLog::Write("Save store " + file_.string() +
                           ": cannot save: " + ErrorText(database_->db, rc));
        return false;
    }
    entries_.ClearPending();
    return true;
}

}  // namespace engine
