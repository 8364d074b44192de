/*
 * Keeps typed preferences in memory and mirrors them to one SQLite table. Open loads the table
 * into values_, so the getters never touch the database. Setters and deletions change values_ and
 * note the key in dirty_, or set clearAll_; Save writes what was noted in one transaction and then
 * folds the log into the database file. Close saves before it lets go of the file. There is no
 * locking here and the connection is opened without SQLite's own mutex, so calls must not overlap
 * between threads.
 */
#include "engine/store/PrefStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Entry kinds as stored in the "kind" column.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Runs one statement without results; returns the SQLite result code.
int Exec(sqlite3* db, const char* sql, std::string* message) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  // SQLite allocates err, so its text is copied before sqlite3_free, which accepts null.
  if (rc != SQLITE_OK && message) *message = err ? err : sqlite3_errstr(rc);
  sqlite3_free(err);
  return rc;
}

// Runs a statement that answers one text value (a pragma) into `answer`.
int QueryText(sqlite3* db, const char* sql, std::string& answer, std::string* message) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    // A row and no row both become SQLITE_OK, so callers test one code and recognise "no row" by
    // an empty answer.
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      answer = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      answer.clear();
      rc = SQLITE_OK;
    }
  }
  // Read before the finalize, which may replace the connection's last error.
  if (rc != SQLITE_OK && message) *message = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc;
}

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so key must stay unchanged until
  // StepOnce has run and cleared the binding.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Steps a write statement once and resets it; returns the result code (SQLITE_DONE on success).
int StepOnce(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  // A stepped statement refuses new bindings until it is reset, and the next key reuses it.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

// The size of a file in bytes; -1 when there is none.
long long FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

// A missing source counts as success, since a database need not have a log beside it. The rename
// replaces an earlier file of the target name, so only the latest damaged copy is kept.
bool MoveAside(const std::string& from, const std::string& to, std::string& message) {
  if (::access(from.c_str(), F_OK) != 0) return true;
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  message = "cannot move " + from + " aside: " + std::strerror(errno);
  return false;
}

}  // namespace

PrefStore::~PrefStore() { Close(); }

// Tries the file once and, only if it is damaged, moves it aside and tries once more with a new
// one. The Close at the start saves pending changes to the previous file and drops what is in
// memory.
bool PrefStore::Open(const std::string& dbPath, std::string* error) {
  Close();
  path_ = dbPath;

  std::string message;
  bool damaged = false;
  if (OpenFile(&message, damaged)) return true;
  CloseFile();
  // LoadAll may have stored some rows before it failed.
  values_.clear();

  if (damaged) {
    // Keep the bad file for inspection and start afresh. Its write-ahead log goes with it: a
    // stale log beside a new database would be replayed into it.
    LogError("PrefStore: " + dbPath + " is damaged (" + message + "); moved aside to " + dbPath +
             ".corrupt, starting with no preferences");
    std::string moveMessage;
    if (MoveAside(dbPath, dbPath + ".corrupt", moveMessage) &&
        MoveAside(dbPath + "-wal", dbPath + "-wal.corrupt", moveMessage)) {
      ::unlink((dbPath + "-shm").c_str());
      damaged = false;
      if (OpenFile(&message, damaged)) return true;
      CloseFile();
      values_.clear();
    } else {
      message = moveMessage;
    }
  }

  message = "cannot open the preference store " + dbPath + ": " + message;
  LogError("PrefStore: " + message);
  if (error) *error = message;
  // With no database open, setters and getters still work in memory, and Save merely forgets the
  // noted changes.
  path_.clear();
  return false;
}

// Expects a non-null error. On failure it may leave db_ and some statements open, so the caller
// must call CloseFile. The order matters: the table is created before the statements that name it
// are prepared, and the integrity check passes before rows are loaded.
bool PrefStore::OpenFile(std::string* error, bool& damaged) {
  damaged = false;
  // What was there before SQLite touches it: an emptied store and a damaged log are reported.
  const long long dbSize = FileSize(path_);
  const long long walSize = FileSize(path_ + "-wal");
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    damaged = IsDamage(rc);
    return false;
  }
  sqlite3_busy_timeout(db_, 500);  // only another process on the same file waits here

  std::string mode;
  // Opening alone does not read the file; this is the first statement that does, so a file that is
  // no database usually shows up here.
  rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode, error);
  if (rc != SQLITE_OK) {
    damaged = IsDamage(rc);
    return false;
  }
  if (mode != "wal") LogWarning("PrefStore: " + path_ + " cannot use WAL mode (journal mode is " + mode + ")");

  // In WAL mode FULL syncs the log at each commit; Save relies on this when it calls a commit
  // durable.
  rc = Exec(db_, "PRAGMA synchronous=FULL", error);
  // Asked before the CREATE below, after which the table exists in any case.
  std::string hadTable;
  if (rc == SQLITE_OK)
    rc = QueryText(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", hadTable, error);
  if (rc == SQLITE_OK) {
    rc = Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                   "WITHOUT ROWID",
              error);
  }
  if (rc != SQLITE_OK) {
    damaged = IsDamage(rc);
    return false;
  }
  // On a first run both sizes are -1 and nothing is reported. A size of 0, or -1 with a log of
  // some bytes, means that something was there before.
  if (hadTable.empty() && (dbSize >= 0 || walSize > 0)) {
    LogError("PrefStore: " + path_ + " was there but held no preferences (" +
             (dbSize < 0    ? std::string("the file is gone, only its log was left")
              : dbSize == 0 ? std::string("the file is empty")
                            : std::string("no preference table")) +
             "); starting with no preferences");
  }

  std::string check;
  rc = QueryText(db_, "PRAGMA quick_check", check, error);
  if (rc != SQLITE_OK || check != "ok") {
    if (rc == SQLITE_OK) *error = "integrity check: " + check;
    // A check that ran and answered anything but "ok" is damage in itself; a check that could not
    // run is damage only if its code says so.
    damaged = rc == SQLITE_OK || IsDamage(rc);
    return false;
  }

  // Every frame SQLite could not take from the log is a lost change: a torn last write or damage.
  int logFrames = 0;
  if (!Checkpoint(&logFrames)) LogWarning("PrefStore: cannot fold the write-ahead log of " + path_ + " into it");
  if (walSize > 0) {
    std::string pageText;
    QueryText(db_, "PRAGMA page_size", pageText, nullptr);
    const long long page = std::atoll(pageText.c_str());
    constexpr long long kWalHeader = 32, kFrameHeader = 24;
    // Bytes the readable frames account for. With 4096-byte pages, 3 frames take 32 + 3 * (24 +
    // 4096) = 12392; a log of 16512 bytes then has 4120 left over, the size of one more frame.
    const long long used = logFrames > 0 ? kWalHeader + logFrames * (kFrameHeader + page) : 0;
    if (page > 0 && walSize > used) {
      LogError("PrefStore: the write-ahead log of " + path_ + " held " + std::to_string(walSize - used) +
               " bytes that could not be read (damaged, or a write cut short); the change being written "
               "then is lost");
    }
  }

  const char* upsert =
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  // Prepared once per open file and reused by Save for each key.
  if (sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &deleteAll_, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db_);
    damaged = IsDamage(sqlite3_errcode(db_));
    return false;
  }
  return LoadAll(error, damaged);
}

bool PrefStore::LoadAll(std::string* error, bool& damaged) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  // A failed prepare skips the loop, so its code reaches the error branch below. Rows that fit a
  // known kind end in continue; the others fall through to the warning with key not yet moved
  // from.
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The length is asked after the text, so it counts the bytes of the UTF-8 form that keyText
    // points to.
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const int kind = sqlite3_column_int(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    if (kind == kInt && type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      // SQLite integers have 64 bits; 2147483648, for example, is skipped rather than wrapped to a
      // negative int.
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        values_.insert_or_assign(std::move(key), static_cast<int>(v));
        continue;
      }
    } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
      // SQLite keeps NaN as NULL.
      const float v = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(sqlite3_column_double(stmt, 2));
      values_.insert_or_assign(std::move(key), v);
      continue;
    } else if (kind == kString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
      // SQLite returns null for a value of zero length, which becomes an empty string here.
      values_.insert_or_assign(std::move(key),
                               std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2))));
      continue;
    }
    LogWarning("PrefStore: skipping the unreadable entry \"" + key + "\" in " + path_);
  }
  if (rc != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_);
    damaged = IsDamage(rc);
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

// The truncating checkpoint copies the log into the database and cuts it to zero bytes; it can
// fail while another connection uses the file. The frame count is -1 outside WAL mode and is then
// reported as 0.
bool PrefStore::Checkpoint(int* logFrames) {
  int frames = 0, copied = 0;
  if (logFrames) {
    // A truncating checkpoint reports an empty log; a passive one first says what it held.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    *logFrames = frames < 0 ? 0 : frames;
  }
  return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &frames, &copied) == SQLITE_OK;
}

// Statements go before their connection. Finalizing null does nothing and the pointers are
// cleared, so repeated calls and a half-finished OpenFile are both fine.
void PrefStore::CloseFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  upsert_ = delete_ = deleteAll_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Save comes first, while db_, values_ and path_ are still in place. If it fails, it logs the
// reason and the unsaved changes are dropped here.
void PrefStore::Close() {
  if (db_) {
    Save();
    CloseFile();
  }
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
  path_.clear();
}

// Only the key is noted, not the value, so ten changes to one key cost one row and Save writes the
// latest.
void PrefStore::Changed(const std::string& key) {
  if (!dirty_.count(key)) dirty_.insert(key);
}

void PrefStore::SetInt(const std::string& key, int value) {
  values_.insert_or_assign(key, value);
  Changed(key);
}

void PrefStore::SetFloat(const std::string& key, float value) {
  values_.insert_or_assign(key, value);
  Changed(key);
}

void PrefStore::SetString(const std::string& key, std::string value) {
  values_.insert_or_assign(key, std::move(value));
  Changed(key);
}

// Nothing is converted between types: after SetFloat on a key, GetInt returns def, because the new
// value replaced the old one together with its type. The other getters behave alike.
int PrefStore::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
  // A key in dirty_ but absent from values_ is how Save recognises a deletion. Deleting an unknown
  // key notes nothing.
  if (values_.erase(key)) Changed(key);
}

void PrefStore::DeleteAll() {
  values_.clear();
  // Earlier notes are moot once the whole table is emptied. Keys set afterwards are noted again,
  // and Save empties the table before writing them.
  dirty_.clear();
  clearAll_ = true;
}

// Writes all noted changes or none. On failure dirty_ and clearAll_ are kept, so a later Save
// tries the same changes again.
bool PrefStore::Save() {
  if (!clearAll_ && dirty_.empty()) return true;
  if (!db_) {
    dirty_.clear();
    clearAll_ = false;
    return true;
  }

  std::string message;
  // IMMEDIATE takes the write lock at the start, so a wait for another process happens here and
  // not halfway through the changes.
  int rc = Exec(db_, "BEGIN IMMEDIATE", &message);
  bool ok = rc == SQLITE_OK;
  if (ok && clearAll_) {
    rc = StepOnce(deleteAll_);
    ok = rc == SQLITE_DONE;
  }
  for (auto d = dirty_.begin(); ok && d != dirty_.end(); ++d) {
    const std::string& key = *d;
    auto it = values_.find(key);
    if (it == values_.end()) {
      BindKey(delete_, key);
      rc = StepOnce(delete_);
    } else {
      BindKey(upsert_, key);
      if (const int* i = std::get_if<int>(&it->second)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int(upsert_, 3, *i);
      } else if (const float* f = std::get_if<float>(&it->second)) {
        sqlite3_bind_int(upsert_, 2, kFloat);
        // Widening to double is exact, so LoadAll gets the same float back. SQLite stores NaN as
        // NULL, which LoadAll turns into NaN again.
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(it->second);
        sqlite3_bind_int(upsert_, 2, kString);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
      rc = StepOnce(upsert_);
    }
    ok = rc == SQLITE_DONE;
  }
  if (ok) {
    rc = Exec(db_, "COMMIT", &message);
    ok = rc == SQLITE_OK;
  } else {
    // Fetched before the ROLLBACK, which would overwrite it.
    message = sqlite3_errmsg(db_);
  }
  if (!ok) {
    // Autocommit is off only inside a transaction. It is on when BEGIN failed or SQLite already
    // rolled back by itself, and a ROLLBACK would then be an error.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", nullptr);
    LogError("PrefStore: saving " + path_ + " failed: " + message);
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  // The commit is durable in the log; folding it into the database file now means a damaged
  // log can cost at most the change after this one.
  if (!Checkpoint(nullptr))
    LogWarning("PrefStore: cannot fold the write-ahead log of " + path_ + " into it: " + sqlite3_errmsg(db_));
  // A failed fold is still a success, since the changes are committed in the log and a later
  // checkpoint can move them.
  return true;
}

}  // namespace engine
