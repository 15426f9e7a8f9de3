// Router time: a signed 64-bit count of 100-nanosecond units since 00:00:00 on
// 15 October 1582. Times before that day come out as Julian dates.
#include "oxet/engine/oxet_internal.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr std::int64_t UNITS_PER_SECOND = 10000000;
constexpr std::int64_t SECONDS_PER_DAY = 86400;
constexpr std::int64_t EPOCH_DAY_GREGORIAN = 577735; // 15 October 1582, from 1 January of year 1
constexpr std::int64_t EPOCH_DAY_JULIAN = 577737;    // the same day, 5 October 1582 Julian

// Day of a common year, counted from 0, on which each month starts; leap years are fitted to it in
// utc_to_fields.
const int MONTH_STARTS[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYear(int year)
{
    // From 1583 the Gregorian rule applies; earlier years, which this module reckons as Julian,
    // are leap every fourth year, so 1500 counts as leap but 1700 does not.
    if (year >= 1583)
    {
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    }
    return year % 4 == 0;
}

// Splits a day number into the year (from 1) and the day of that year (from 0).
void YearAndDay(std::int64_t day, bool gregorian, int* year, int* dayOfYear)
{
    std::int64_t years = 1;
    if (gregorian)
    {
        // 146097 days make 400 Gregorian years, 36524 a century without its leap day, and 1461
        // four years with one.
        years += 400 * (day / 146097);
        day %= 146097;
        std::int64_t centuries = day / 36524;
        // The last day of a 400-year cycle (day 146096) divides to 4; capping at 3 keeps it as the
        // leap day that closes the fourth century.
        if (centuries > 3)
        {
            centuries = 3;
        }
        day -= centuries * 36524;
        years += 100 * centuries;
    }
    years += 4 * (day / 1461);
    day %= 1461;
    std::int64_t single = day / 365;
    // Likewise day 1460 of a four-year block gives 4; capped at 3 it becomes day 365, the 366th
    // day, of the fourth (leap) year.
    if (single > 3)
    {
        single = 3;
    }
    day -= single * 365;
    years += single;
    *year = static_cast<int>(years);
    *dayOfYear = static_cast<int>(day);
}

} // namespace

void utc_to_fields(std::int64_t time, long offset, utc_fields_t* fields, long* nanoseconds)
{
    std::int64_t dayNumber;
    std::int64_t secondOfDay;
    // Only the sign of time picks the branch; the offset is applied inside each branch.
    if (time >= 0)
    {
        // The offset is in seconds and is added after the split, so it shifts the time without
        // touching the sub-second part.
        std::int64_t seconds = time / UNITS_PER_SECOND + offset;
        *nanoseconds = static_cast<long>((time % UNITS_PER_SECOND) * 100);
        dayNumber = seconds / SECONDS_PER_DAY + EPOCH_DAY_GREGORIAN;
        secondOfDay = seconds % SECONDS_PER_DAY;
    }
    else
    {
        // Unsigned negation gives the magnitude even for the most negative time; division then
        // rounds toward zero, so the steps below turn it into floor division.
        std::uint64_t back = 0 - static_cast<std::uint64_t>(time);
        std::uint64_t secondsBack = back / UNITS_PER_SECOND;
        std::uint64_t rest = back % UNITS_PER_SECOND;
        *nanoseconds = 0;
        // Example: time -1 gives back 1 and rest 1, so a whole second is borrowed and nanoseconds
        // become 999999900.
        if (rest != 0)
        {
            ++secondsBack;
            *nanoseconds = static_cast<long>((UNITS_PER_SECOND - static_cast<std::int64_t>(rest)) * 100);
        }
        // Going back fewer seconds is going forward in time, so the offset is subtracted here.
        secondsBack -= static_cast<std::uint64_t>(offset);
        std::uint64_t daysBack = secondsBack / SECONDS_PER_DAY;
        std::uint64_t remainder = secondsBack % SECONDS_PER_DAY;
        secondOfDay = 0;
        // Continuing the -1 example: one second back leaves remainder 1, so the day is 4 October
        // 1582 Julian at second 86399, 23:59:59.
        if (remainder != 0)
        {
            ++daysBack;
            secondOfDay = SECONDS_PER_DAY - static_cast<std::int64_t>(remainder);
        }
        dayNumber = EPOCH_DAY_JULIAN - static_cast<std::int64_t>(daysBack);
    }
    fields->hour = static_cast<int>(secondOfDay / 3600);
    fields->minute = static_cast<int>(secondOfDay % 3600 / 60);
    fields->second = static_cast<int>(secondOfDay % 60);

    // Times before the epoch are split with the Julian four-year cycle only.
    YearAndDay(dayNumber, time >= 0, &fields->year, &fields->day_of_year);
    int day = fields->day_of_year;
    // Day 59 of a leap year is 29 February; later days move back one so the common-year table
    // fits, e.g. day 60 becomes 59, which is 1 March.
    if (IsLeapYear(fields->year))
    {
        if (day == 59)
        {
            fields->month = 2;
            fields->day = 29;
            return;
        }
        if (day > 59)
        {
            --day;
        }
    }
    int month = 11;
    while (month > 0 && MONTH_STARTS[month] > day)
    {
        --month;
    }
    fields->month = month + 1;
    fields->day = day - MONTH_STARTS[month] + 1;
}

int utc_format(char* text, int* size, std::int64_t time)
{
    utc_fields_t fields{};
    long nanoseconds = 0;
    utc_to_fields(time, 0, &fields, &nanoseconds);
    // Nanoseconds are rounded to the nearest millisecond; 999500000 or more gives 1000.
    long milliseconds = (nanoseconds + 500000) / 1000000;
    if (milliseconds == 1000)
    {
        // 999.5 ms or more rounds up into the next whole second.
        std::int64_t next = time >= 0 ? (time / UNITS_PER_SECOND + 1) * UNITS_PER_SECOND
                                      : -((-time) / UNITS_PER_SECOND * UNITS_PER_SECOND);
        // For a negative time, truncating the magnitude toward zero moves up to the next whole
        // second, e.g. -1 becomes 0.
        utc_to_fields(next, 0, &fields, &nanoseconds);
        milliseconds = 0;
    }
    char formatted[96];
    int length =
        std::snprintf(formatted, sizeof formatted, "%04d-%02d-%02d-%02d:%02d:%02d.%03ld", fields.year,
                      fields.month, fields.day, fields.hour, fields.minute, fields.second, milliseconds);
    // *size must leave room for the terminator too; a four-digit year gives 23 characters, so it
    // must be at least 24.
    if (length < 0 || length >= *size)
    {
        *size = -1;
        return -1;
    }
    std::memcpy(text, formatted, static_cast<std::size_t>(length) + 1);
    *size = length;
    return 0;
}

void utc_format_short(std::int64_t time, char* text)
{
    // utc_format writes at most 32 bytes here, terminator included, so text needs that much room.
    int size = 32;
    if (utc_format(text, &size, time) != 0)
    {
        text[0] = '\0';
    }
}

void utc_subtract(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* difference)
{
    // Each value is two 32-bit words, low first; a borrow from the low word is taken from the high
    // one, so {0,1} minus {1,0} gives {0xFFFFFFFF,0}.
    std::uint32_t borrow = b[0] > a[0] ? 1 : 0;
    difference[0] = a[0] - b[0];
    difference[1] = a[1] - b[1] - borrow;
}

std::int64_t utc_from_words(const std::uint32_t* words)
{
    // words[1] is the high half; the combined 64 bits are read as a signed count.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(words[1]) << 32) | words[0]);
}
