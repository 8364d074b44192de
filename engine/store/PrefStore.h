#pragma once
// PrefStore: the key-value preference store (int, float and text entries) on an SQLite file.
//
// Values live in memory: Open loads them all, the getters read memory, the setters change
// memory and remember the key. Save commits every change since the last Save in one
// transaction, so after a crash either the whole flush is on disk or none of it. The database
// runs in WAL mode with synchronous=FULL: a Save that returned true survives a crash or a power
// loss. Each Save (and Open) then folds the write-ahead log into the database file and empties
// it, so damage to the log file ("<file>-wal") costs at most the change being written. Close and
// the destructor save.
//
// A closed store (never opened, or after Close) behaves as an empty store in memory: setters and
// getters work, Save returns true and writes nothing.
//
// A getter asked for a key stored with another kind (GetInt of a text entry) returns the default.
// A damaged database file (not SQLite, torn) does not stop the program: Open logs an error,
// moves the file aside as "<file>.corrupt" and starts empty. Open also logs an error when the
// file was there but held no preferences (emptied), and when the log held bytes it could not
// read.
//
// Main thread only.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
 public:
  PrefStore() = default;
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Opens (creating when missing) the database at `dbPath` and loads its values, replacing what
  // the store held. An open store is closed (and saved) first. False when the file cannot be
  // opened or created; the store is then closed.
  bool Open(const std::string& dbPath, std::string* error = nullptr);
  // Saves and closes; the store is empty and closed afterwards.
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits every change since the last Save in one transaction. False (and one logged error)
  // when the commit fails; the changes are then kept and the next Save tries again.
  bool Save();

 private:
  using Value = std::variant<int, float, std::string>;

  bool OpenFile(std::string* error, bool& damaged);
  bool LoadAll(std::string* error, bool& damaged);
  void CloseFile();
  // Folds the write-ahead log into the database file and truncates it; `logFrames` gets the
  // number of readable frames the log held.
  bool Checkpoint(int* logFrames);
  void Changed(const std::string& key);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string path_;
  std::unordered_map<std::string, Value> values_;
  std::unordered_set<std::string> dirty_;  // keys changed since the last Save
  bool clearAll_ = false;                  // DeleteAll since the last Save
};

}  // namespace engine
