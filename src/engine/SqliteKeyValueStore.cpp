#include "engine/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <limits>
#include <string>
#include <system_error>

#include "base/Paths.h"
#include "base/PlatformLog.h"
#include "engine/Clock.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// What the store relies on for durability: a commit is written to the WAL journal and synced
// before it returns. Read back after setting them, so that a change of either (or an SQLite
// that refuses one) stops the store instead of passing unnoticed.
constexpr const char* kJournalMode = "wal";
constexpr const char* kSynchronousFull = "2";

// The outcome of one step, with its reason in words read at the moment it failed: SQLite's
// message belongs to the connection and the next statement (a rollback) replaces it.
struct Status {
    int code = SQLITE_OK;
    std::string reason;
    bool ok() const { return code == SQLITE_OK; }
};

// Why the file cannot be used. Only a file SQLite itself finds damaged (or not a database) is
// to blame; a full disk, an I/O error, permissions, a read-only folder or a lock say nothing
// about the file.
struct OpenFailure {
    std::string reason;
    int code = SQLITE_ERROR;
    bool damaged = false;
};

int Primary(int code) {
    return code & 0xff;
}

bool IsDamage(int code) {
    return Primary(code) == SQLITE_CORRUPT || Primary(code) == SQLITE_NOTADB;
}

// The system's error for the failure, when SQLite's code comes from one.
int SystemError(sqlite3* db, int code) {
    switch (Primary(code)) {
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return db != nullptr ? sqlite3_system_errno(db) : 0;
        default:
            return 0;
    }
}

const char* PlainWords(int code, int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "the file system is read-only";
        case EISDIR:
            return "a folder is where a file should be";
        default:
            break;
    }
    switch (Primary(code)) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_IOERR:
            return "the disk reported an input/output error";
        case SQLITE_CANTOPEN:
            return "the file cannot be opened";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "permission denied";
        case SQLITE_READONLY:
            return "the file or its folder is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using the file";
        case SQLITE_NOMEM:
            return "out of memory";
        case SQLITE_CORRUPT:
            return "the file is damaged";
        case SQLITE_NOTADB:
            return "the file is not a save store";
        default:
            return "unexpected error";
    }
}

// "the disk is full (No space left on device; SQLite: disk I/O error)".
std::string Describe(sqlite3* db, int code) {
    const int systemError = SystemError(db, code);
    std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (detail.empty()) detail = sqlite3_errstr(code);
    detail = "SQLite: " + detail;
    if (systemError != 0) {
        detail = std::error_code(systemError, std::generic_category()).message() + "; " + detail;
    }
    return std::string(PlainWords(code, systemError)) + " (" + detail + ")";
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

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path companion = file;
    companion += suffix;
    return companion;
}

// A folder where the file or its journal should be: SQLite's own words for it are vague.
std::optional<OpenFailure> FolderInTheWay(const fs::path& file) {
    if (IsFolder(file)) {
        return OpenFailure{"a folder is where the save file should be", SQLITE_CANTOPEN};
    }
    if (IsFolder(WithSuffix(file, "-wal"))) {
        return OpenFailure{"a folder is where the save's journal file " +
                               WithSuffix(file, "-wal").string() + " should be",
                           SQLITE_CANTOPEN};
    }
    return std::nullopt;
}

// What the folder's file system says, when SQLite's words hide it (a read-only folder shows
// as a file that cannot be opened).
std::string FolderState(const fs::path& file) {
    struct statvfs info {};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (statvfs(folder.c_str(), &info) != 0) return {};
    if ((info.f_flag & ST_RDONLY) != 0) return "the data folder is on a read-only file system";
    if (info.f_bavail == 0) return "the disk holding the data folder is full";
    return {};
}

// "file:" + the path with every byte outside the unreserved set percent-encoded, so that a
// path holding "?", "#" or "%" stays one path.
std::string FileUri(const fs::path& file, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + query;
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

    Status Fail(int code) const { return {code, Describe(db, code)}; }

    // Runs a statement; gives the text of its first row's first column through `row`.
    Status Exec(const char* sql, std::string* row = nullptr) {
        Statement stmt;
        int rc = stmt.Prepare(db, sql);
        if (rc != SQLITE_OK) return Fail(rc);
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            if (row != nullptr && row->empty()) {
                const auto* text = sqlite3_column_text(stmt.get(), 0);
                *row = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            }
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        return {};
    }

    static OpenFailure Failed(const char* step, const Status& status) {
        return OpenFailure{std::string(step) + ": " + status.reason, status.code,
                           IsDamage(status.code)};
    }

    std::optional<OpenFailure> Connect(const std::string& name, int flags,
                                       std::chrono::milliseconds busyTimeout) {
        const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return Failed("cannot open it", Fail(rc));
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
        return std::nullopt;
    }

    std::optional<OpenFailure> CheckIntegrity() {
        std::string check;
        if (Status s = Exec("PRAGMA integrity_check", &check); !s.ok()) {
            return Failed("cannot check it", s);
        }
        if (check != "ok")
            return OpenFailure{"the file is damaged: " + check, SQLITE_CORRUPT, true};
        return std::nullopt;
    }

    // Opens the file for reading and writing with the settings the store relies on, and reads
    // every entry into `values`.
    std::optional<OpenFailure> OpenForWriting(const fs::path& file,
                                              std::chrono::milliseconds busyTimeout,
                                              KeyValueEntries::Map& values) {
        if (auto failure =
                Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeout)) {
            return failure;
        }
        std::string mode;
        if (Status s = Exec("PRAGMA journal_mode=WAL", &mode); !s.ok()) {
            return Failed("cannot open it for writing", s);
        }
        if (mode != kJournalMode) {
            return OpenFailure{
                "cannot switch to the WAL journal that makes a save safe (journal mode " + mode +
                    ")",
                SQLITE_ERROR};
        }
        std::string synchronous;
        Status s = Exec("PRAGMA synchronous=FULL");
        if (s.ok()) s = Exec("PRAGMA synchronous", &synchronous);
        if (!s.ok()) return Failed("cannot configure it", s);
        if (synchronous != kSynchronousFull) {
            return OpenFailure{"runs with synchronous=" + synchronous +
                                   " instead of 2 (FULL); a flush would not reach the disk",
                               SQLITE_ERROR};
        }
        if (auto failure = CheckIntegrity()) return failure;
        // The system opens a write-protected file for reading only, without a word; every
        // flush would then fail.
        if (sqlite3_db_readonly(db, "main") == 1) {
            return OpenFailure{
                "the file can only be read (write-protected, or on a read-only "
                "file system)",
                SQLITE_READONLY};
        }
        s = Exec(
            "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) "
            "WITHOUT ROWID");
        if (!s.ok()) return Failed("cannot create the table", s);
        if (auto failure = ReadEntries(values)) return failure;

        int rc = upsert.Prepare(db,
                                "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        if (rc == SQLITE_OK) rc = remove.Prepare(db, "DELETE FROM entries WHERE key = ?1");
        if (rc != SQLITE_OK) return Failed("cannot prepare", Fail(rc));
        return std::nullopt;
    }

    // Opens `name` (a path or a file: URI) for reading only and reads every entry.
    std::optional<OpenFailure> OpenForReading(const std::string& name, int flags,
                                              std::chrono::milliseconds busyTimeout,
                                              KeyValueEntries::Map& values) {
        if (auto failure = Connect(name, SQLITE_OPEN_READONLY | flags, busyTimeout)) {
            return failure;
        }
        if (auto failure = CheckIntegrity()) return failure;
        std::string table;
        Status s = Exec("SELECT name FROM sqlite_schema WHERE name = 'entries'", &table);
        if (!s.ok()) return Failed("cannot read it", s);
        if (table.empty()) return std::nullopt;  // never written
        return ReadEntries(values);
    }

    std::optional<OpenFailure> ReadEntries(KeyValueEntries::Map& values) {
        Statement select;
        int rc = select.Prepare(db, "SELECT key, value FROM entries");
        if (rc != SQLITE_OK) return Failed("unexpected contents", Fail(rc));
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
        if (rc != SQLITE_DONE) return Failed("cannot read the entries", Fail(rc));
        return std::nullopt;
    }

    Status Write(const KeyValueEntries::Changes& changes) {
        Status status = Exec("BEGIN IMMEDIATE");
        if (!status.ok()) return status;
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
            const int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE) status = Fail(rc);  // read before the reset and rollback
            sqlite3_reset(s);
            if (!status.ok()) {
                Exec("ROLLBACK");
                return status;
            }
        }
        status = Exec("COMMIT");
        // A failed commit may have rolled back already; the second rollback's complaint about
        // that is not the reason.
        if (!status.ok() && sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
        return status;
    }
};

fs::path SqliteKeyValueStore::DefaultFile() {
    const fs::path folder = Paths::ApplicationDataFolder();
    return folder.empty() ? fs::path() : folder / kDefaultFileName;
}

SqliteKeyValueStore::SqliteKeyValueStore() : busyTimeout_(std::chrono::seconds(2)) {
    const DataFolderChoice choice = Paths::LocateApplicationDataFolder();
    if (choice.folder.empty()) {
        // Refusing to start would keep the player from a game that can still be played; there
        // is no file that could be harmed, so the run goes on from memory and says so.
        PlatformLog::Write("Save store: no folder for the player's data: " + choice.source +
                           "; playing from first-run values, progress is kept for this run "
                           "only and will not be saved (set HOME or XDG_DATA_HOME to an absolute "
                           "folder to keep it)");
        reportedMemoryOnly_ = true;
        return;
    }
    file_ = choice.folder / kDefaultFileName;
    PlatformLog::Write("Save store: the player's data is kept in " + file_.string() + " (from " +
                       choice.source + ")");
    Open();
}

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
        RunFromMemory("cannot create its folder (" + ec.message() + ")", SQLITE_CANTOPEN, false);
        return;
    }
    std::optional<OpenFailure> failure = FolderInTheWay(file_);
    if (!failure) {
        const bool existed = fs::exists(fs::symlink_status(file_, ec));
        KeyValueEntries::Map values;
        auto database = std::make_unique<Database>();
        failure = database->OpenForWriting(file_, busyTimeout_, values);
        if (failure && failure->damaged && existed) {
            database.reset();
            if (!MoveAside(failure->reason)) {
                RunFromMemory(failure->reason, failure->code, true);
                return;
            }
            values.clear();
            database = std::make_unique<Database>();
            failure = database->OpenForWriting(file_, busyTimeout_, values);
        }
        if (!failure) {
            database_ = std::move(database);
            entries_.Reset(std::move(values));
            return;
        }
    }
    RunFromMemory(failure->reason, failure->code, failure->damaged);
}

// The file stays as it is, so that the next start uses it again. What it holds is read where
// that needs no writing: a plain read-only open (which needs the journal's index), else an
// immutable one that reads the main file alone. That misses changes still in the journal, so
// it is taken only when the journal is empty, or as a last resort with a word about it.
void SqliteKeyValueStore::RunFromMemory(const std::string& reason, int code, bool damaged) {
    std::string line = "Save store " + file_.string() + ": cannot save to it: ";
    if (const std::string state = FolderState(file_); !state.empty() && !damaged) {
        line += state + "; ";
    }
    line += reason;
    KeyValueEntries::Map values;
    std::error_code ec;
    const bool anotherProgram = Primary(code) == SQLITE_BUSY || Primary(code) == SQLITE_LOCKED;
    if (damaged || !fs::is_regular_file(file_, ec)) {
        line += "; playing from first-run values";
    } else {
        const fs::path journal = WithSuffix(file_, "-wal");
        const bool journalEmpty =
            !fs::is_regular_file(journal, ec) || fs::file_size(journal, ec) == 0;
        auto reader = std::make_unique<Database>();
        auto readFailure = reader->OpenForReading(file_.string(), 0, busyTimeout_, values);
        std::string note;
        // A file another program is writing reads as nonsense without its locks.
        if (readFailure && !readFailure->damaged && !anotherProgram) {
            values.clear();
            reader = std::make_unique<Database>();
            readFailure = reader->OpenForReading(FileUri(file_, "immutable=1"), SQLITE_OPEN_URI,
                                                 busyTimeout_, values);
            if (!journalEmpty) {
                note =
                    " (without its latest changes: its journal cannot be read without "
                    "writing)";
            }
        }
        if (readFailure) {
            values.clear();
            line += "; cannot read it either: " + readFailure->reason +
                    "; playing from first-run values";
        } else if (values.empty()) {
            line += "; it holds no progress yet";
        } else {
            line += "; playing from the progress read from it" + note;
        }
    }
    line +=
        ". The file is left as it is and used again at the next start; progress is kept for this "
        "run only and will not be saved";
    PlatformLog::Write(line);
    entries_.Reset(std::move(values));
    reportedMemoryOnly_ = true;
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
        const fs::path companion = WithSuffix(file_, suffix);
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        const fs::path companionTarget = WithSuffix(target, suffix);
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
    const Status status = database_->Write(entries_.PendingChanges());
    if (!status.ok()) {
        PlatformLog::Write("Save store " + file_.string() + ": cannot save: " + status.reason +
                           "; the changes are kept and tried again at the next save");
        return false;
    }
    entries_.ClearPending();
    return true;
}

}  // namespace engine
