/*
 * Converts between tick counts, calendar fields, Unix seconds and local time. The constructor
 * checks the fields and turns them into a day number counted from 1970, then into ticks; the year,
 * month and day getters run the same arithmetic backwards on each call. Changes between UTC and
 * local time shift the ticks by the machine's offset and relabel the kind, so the kind must be
 * right before converting.
 */
#include "PeltoFramework/Libreria/DateTime.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/core/Time.h"

namespace PeltoFramework {

namespace {
constexpr int64_t kDaysTo1970 = DateTime::UnixEpochTicks / DateTime::TicksPerDay;  // 719162

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. 2024-02-29 becomes day 365 (from
  // 0) of year 2023, and the function returns 19782.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The fraction gives the days before a month counted from March: 0 for March, 155 / 5 = 31 for
  // April, 308 / 5 = 61 for May.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365. Day 1460 is the leap day ending year 3: (1460
  // - 1) / 365 gives 3, where a plain division would give 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Whole seconds since 1970 of a tick count, and the ticks left over.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The machine's offset from UTC, in seconds, at a UTC instant.
int64_t LocalOffsetAtUtc(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // If the system cannot convert the instant, local time is taken to equal UTC.
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, Kind kind) : kind_(kind) {
  // The month is tested before DaysInMonth runs, because that function indexes its table with
  // month - 1.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw std::out_of_range("the date or time does not exist");
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
  ticks_ = days * TicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond;
}

DateTime DateTime::FromUnixSeconds(double seconds) {
  // A double near 1.7e9 seconds has steps of about 2.4e-7 s, so the result is good to a few ticks,
  // not exact.
  return DateTime(UnixEpochTicks + static_cast<int64_t>(std::llround(seconds * TicksPerSecond)), Kind::Utc);
}
DateTime DateTime::FromFileTimeUtc(int64_t fileTime) { return DateTime(fileTime + FileTimeEpochTicks, Kind::Utc); }
DateTime DateTime::UtcNow() { return FromUnixSeconds(engine::Time::NowUtcSeconds()); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ticks_, TicksPerDay) - kDaysTo1970, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ticks_, TicksPerDay) - kDaysTo1970, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ticks_, TicksPerDay) - kDaysTo1970, y, m, d);
  return d;
}
int DateTime::Hour() const { return static_cast<int>((ticks_ % TicksPerDay) / (3600 * TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>((ticks_ % (3600 * TicksPerSecond)) / (60 * TicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>((ticks_ % (60 * TicksPerSecond)) / TicksPerSecond); }

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == Kind::Utc) return *this;
  // The local wall-clock time back to an instant: the offset at the guessed instant, checked once
  // more at the corrected instant (daylight-saving changes).
  const int64_t localSeconds = FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond);
  // The fraction of a second is set aside, since offsets are looked up in whole seconds, and added
  // back at the end.
  const int64_t rest = ticks_ - UnixEpochTicks - localSeconds * TicksPerSecond;
  int64_t utc = localSeconds - LocalOffsetAtUtc(localSeconds);
  // Take a zone that goes from +1 to +2 hours at 01:00 UTC. Local 01:30 is first read as 01:30
  // UTC, offset +2, giving 23:30 the day before; the offset there is +1, which gives the right
  // 00:30 UTC.
  utc = localSeconds - LocalOffsetAtUtc(utc);
  return DateTime(UnixEpochTicks + utc * TicksPerSecond + rest, Kind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == Kind::Local) return *this;
  const int64_t seconds = FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond);
  return DateTime(ticks_ + LocalOffsetAtUtc(seconds) * TicksPerSecond, Kind::Local);
}

DateTime DateTime::AddSeconds(double seconds) const {
  return DateTime(ticks_ + static_cast<int64_t>(std::llround(seconds * TicksPerSecond)), kind_);
}

}  // namespace PeltoFramework
