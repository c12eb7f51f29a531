// The proleptic Gregorian calendar and automation dates: days since
// 1899-12-30, the fraction being the time of day.
#ifndef ORBELIN_BASE_VALUE_CALENDAR_HPP_
#define ORBELIN_BASE_VALUE_CALENDAR_HPP_

#include <cstdint>

namespace orbelin::internal {

inline constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to a civil date and back; any year, month 1 to 12.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) noexcept;

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};
CivilDate CivilFromDays(std::int64_t days) noexcept;

// The days of a month, 28 to 31.
int DaysInMonth(std::int64_t year, int month) noexcept;

// An automation date split into its day (counted from 1970-01-01) and the
// second of that day, rounded to the nearest second; rounding up past
// midnight gives the next day. The whole part counts days from 1899-12-30,
// and the fraction, taken without its sign, is the time of day (so -1.25 is
// 1899-12-29 06:00).
struct DateAndTime {
  std::int64_t day;
  std::int64_t second;
};
// Throws Error 6 for a NaN or a date further from 1899-12-30 than can be written.
DateAndTime SplitAutomationDate(double days);

// The automation date of a day counted from 1970-01-01 and a second of that day.
double AutomationDate(std::int64_t day, std::int64_t second) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_VALUE_CALENDAR_HPP_
