// Calendar arithmetic, automation dates, and the date Values built from
// calendar parts and from std::chrono.
#include "base/value_calendar.hpp"

#include <cmath>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "orbelin/value_visit.hpp"

namespace orbelin {
namespace internal {
namespace {

// The automation date epoch, 1899-12-30, in days from 1970-01-01.
constexpr std::int64_t kDateEpoch = -25569;
// Dates further than this many days from the epoch have no text.
constexpr double kMaxDateDays = 1e11;

// Floor division, so that a moment before 1970 falls on the day it belongs to.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t y, int m, int d) noexcept {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(std::int64_t z) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

int DaysInMonth(std::int64_t year, int month) noexcept {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

DateAndTime SplitAutomationDate(double days) {
  if (!(std::fabs(days) <= kMaxDateDays)) throw Error::FromNumber(kErrOverflow);
  const double whole = std::trunc(days);
  auto second = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400.0));
  auto day = static_cast<std::int64_t>(whole);
  if (second >= kSecondsPerDay) {
    second -= kSecondsPerDay;
    ++day;
  }
  return {day + kDateEpoch, second};
}

double AutomationDate(std::int64_t day, std::int64_t second) noexcept {
  const auto days = static_cast<double>(day - kDateEpoch);
  const double time = static_cast<double>(second) / static_cast<double>(kSecondsPerDay);
  // Before the epoch the time of day still counts forwards from midnight.
  return days < 0 && time != 0 ? days - time : days + time;
}

}  // namespace internal

Value Value::DateFromParts(int year, int month, int day, int hour, int minute, int second) {
  if (month < 1 || month > 12 || day < 1 || day > internal::DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw Error::FromNumber(kErrTypeMismatch);
  }
  return Date(internal::AutomationDate(internal::DaysFromCivil(year, month, day),
                                       hour * 3600 + minute * 60 + second));
}

Value Value::Date(std::chrono::year_month_day date) {
  if (!date.ok()) throw Error::FromNumber(kErrTypeMismatch);
  return Date(internal::AutomationDate(std::chrono::sys_days(date).time_since_epoch().count(), 0));
}

Value Value::DateTime(std::chrono::sys_seconds moment) { return DateTimeOf(moment, 0); }

Value Value::DateTimeOf(std::chrono::sys_seconds second, double fraction) {
  const std::int64_t seconds = second.time_since_epoch().count();
  std::int64_t day = internal::FloorDiv(seconds, internal::kSecondsPerDay);
  const std::int64_t of_day = seconds - day * internal::kSecondsPerDay;
  // Microseconds are what a double of days holds exactly enough across the
  // years a date can be written for; a finer fraction is rounded to them.
  const auto micro = static_cast<std::int64_t>(std::llround(fraction * 1e6));
  if (micro == 0) return Date(internal::AutomationDate(day, of_day));
  constexpr std::int64_t kMicrosecondsPerDay = internal::kSecondsPerDay * 1000000;
  std::int64_t time_us = of_day * 1000000 + micro;
  if (time_us >= kMicrosecondsPerDay) {
    time_us -= kMicrosecondsPerDay;
    ++day;
  }
  // The time of day as one quotient added to the whole days: one rounding
  // in all, so that the microsecond reads back.
  const auto days = static_cast<double>(day - internal::kDateEpoch);
  const double time = static_cast<double>(time_us) / static_cast<double>(kMicrosecondsPerDay);
  // Before the epoch the time of day counts away from zero, as the whole part does.
  return Date(days < 0 && time != 0 ? days - time : days + time);
}

std::chrono::sys_seconds ToChrono(const Value& v) {
  if (v.kind() == kNull) throw Error::FromNumber(kErrInvalidUseOfNull);
  if (v.kind() != kDate) throw Error::FromNumber(kErrTypeMismatch);
  const internal::DateAndTime t = internal::SplitAutomationDate(v.real());
  return std::chrono::sys_seconds(
      std::chrono::seconds(t.day * internal::kSecondsPerDay + t.second));
}

std::chrono::sys_time<std::chrono::microseconds> Date::moment() const {
  internal::SplitAutomationDate(days);  // Error 6 for what has no moment
  // 64-bit microseconds reach about 292,000 years either side of 1970.
  constexpr double kMaxMomentDays = 1e8;
  if (!(std::fabs(days) <= kMaxMomentDays)) throw Error::FromNumber(kErrOverflow);
  constexpr std::int64_t kMicrosecondsPerDay = internal::kSecondsPerDay * 1000000;
  const double whole = std::trunc(days);
  auto micro = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400e6));
  auto day = static_cast<std::int64_t>(whole) + internal::kDateEpoch;
  if (micro >= kMicrosecondsPerDay) {
    micro -= kMicrosecondsPerDay;
    ++day;
  }
  return std::chrono::sys_time<std::chrono::microseconds>(
      std::chrono::microseconds(day * kMicrosecondsPerDay + micro));
}

}  // namespace orbelin
