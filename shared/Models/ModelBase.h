#pragma once
// ModelBase: a piece of state kept between launches in the preference store.
//
// Every field lives under the key "<prefix>.<field>", the prefix being the storage name, or the
// storage name, a dot and the storage id when the model has an id (an empty id still adds the
// dot). The storage name is the simple name of the most-derived class unless overridden.
//
// Encodings: integers, floats and texts as their own entries; booleans as the integer 1 or 0
// (only a stored 1 reads as true); date-times as text "yyyy-MM-dd HH:mm:ssZ", written unchanged,
// with no time-zone conversion. Setters never flush; Save does, once.
//
// A subclass's Load calls the base Load and then reads its fields; its Save writes its fields
// and then calls the base Save. Main thread only.
#include <optional>
#include <string>

#include "PeltoFramework/Libreria/DateTime.h"

namespace Quorvane::Shared::Models {

class ModelBase {
 public:
  virtual ~ModelBase() = default;

  const std::optional<std::string>& storageId() const { return storageId_; }
  void SetStorageId(std::optional<std::string> id) { storageId_ = std::move(id); }

  virtual std::string storageName() const;
  // Flushes the preference store.
  virtual void Save();
  // Reads nothing: the hook subclasses extend.
  virtual void Load() {}

  std::string GetStoragePrefix() const;
  std::string GetPrefKey(const std::string& fieldName) const;

  void SetPrefInt(const std::string& fieldName, int value);
  int GetPrefInt(const std::string& fieldName, int defaultValue) const;
  void SetPrefFloat(const std::string& fieldName, float value);
  float GetPrefFloat(const std::string& fieldName, float defaultValue) const;
  void SetPrefString(const std::string& fieldName, const std::string& value);
  std::string GetPrefString(const std::string& fieldName, const std::string& defaultValue) const;
  void SetPrefBool(const std::string& fieldName, bool value);
  bool GetPrefBool(const std::string& fieldName, bool defaultValue) const;
  void SetPrefDateTime(const std::string& fieldName, const PeltoFramework::DateTime& value);
  // The stored text in either the sortable form or "dd/MM/yyyy HH:mm:ss"; anything else logs
  // "Couldn't parse <text>" and gives the default.
  PeltoFramework::DateTime GetPrefDateTime(const std::string& fieldName,
                                           const PeltoFramework::DateTime& defaultValue) const;

  // The stored date-time text and its two readings (also used by the models' own fields).
  static std::string FormatSortable(const PeltoFramework::DateTime& value);
  static std::optional<PeltoFramework::DateTime> ParseSortable(const std::string& text);
  static std::optional<PeltoFramework::DateTime> ParseDayMonthYear(const std::string& text);

 protected:
  explicit ModelBase(std::optional<std::string> storageId = std::nullopt) : storageId_(std::move(storageId)) {}

 private:
  std::optional<std::string> storageId_;
};

}  // namespace Quorvane::Shared::Models
