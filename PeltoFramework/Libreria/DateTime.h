#pragma once
// A calendar date and time: a count of 100-nanosecond ticks since 0001-01-01 00:00 (proleptic
// Gregorian calendar) and whether it is a UTC time, a local time or unspecified.
//
// "Now" reads the engine context's calendar (engine::Time::NowUtcSeconds: the real clock in the
// application, a virtual calendar in headless runs). Local times use the machine's time zone.
#include <cstdint>
#include <string>

namespace PeltoFramework {

class DateTime {
 public:
  enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
  // Ticks from 0001-01-01 to 1970-01-01 and to 1601-01-01.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks, Kind kind = Kind::Unspecified) : ticks_(ticks), kind_(kind) {}
  // Throws std::out_of_range for a date or time that does not exist.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, Kind kind = Kind::Unspecified);

  static DateTime UtcNow();
  static DateTime Now();
  static DateTime FromUnixSeconds(double seconds);  // a UTC time
  static DateTime FromFileTimeUtc(int64_t fileTime);  // a UTC time
  static constexpr DateTime MinValue() { return DateTime(0); }

  int64_t Ticks() const { return ticks_; }
  Kind kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }

  // Local and unspecified times are taken as local; UTC times are kept.
  DateTime ToUniversalTime() const;
  // UTC and unspecified times are taken as UTC; local times are kept.
  DateTime ToLocalTime() const;
  // 100-nanosecond intervals since 1601-01-01 UTC of this time taken as UTC (see ToUniversalTime).
  int64_t ToFileTimeUtc() const { return ToUniversalTime().ticks_ - FileTimeEpochTicks; }
  double ToUnixSeconds() const {
    return static_cast<double>(ToUniversalTime().ticks_ - UnixEpochTicks) / TicksPerSecond;
  }

  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

  // Compared by ticks only, as the platform compares date-times.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

 private:
  int64_t ticks_ = 0;
  Kind kind_ = Kind::Unspecified;
};

// A date-time as a number, for values that are saved: the UTC file time (100-nanosecond intervals
// since 1601-01-01 00:00 UTC). Made from a date-time (a local time is converted to UTC first) and
// read back as the UTC date-time.
struct JsonDateTime {
  int64_t value = 0;

  JsonDateTime() = default;
  JsonDateTime(const DateTime& dateTime) : value(dateTime.ToFileTimeUtc()) {}  // NOLINT: implicit by design
  operator DateTime() const { return DateTime::FromFileTimeUtc(value); }      // NOLINT: implicit by design
  friend bool operator==(const JsonDateTime&, const JsonDateTime&) = default;
};

}  // namespace PeltoFramework
