#pragma once
// Date-times ⇄ the stored timestamps, and the duration texts of the labels.
//
// A timestamp is milliseconds (the int64 overloads) or seconds (the int overloads) since
// 1970-01-01 08:00:00 of the local wall clock. Mind the overloads: an int argument means seconds.
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "platform/DateTime.h"

namespace idletree {

class TimeHelper {
public:
    TimeHelper() = delete;

    // Whole milliseconds since the origin, truncated toward zero.
    static std::int64_t ToTimestampLong(DateTime t);
    // Sums and differences of timestamps read from saves, which may hold any 64-bit value: held
    // at the limits instead of overflowing. A count of seconds becomes milliseconds the same way.
    static std::int64_t AddMs(std::int64_t a, std::int64_t b) {
        std::int64_t r;
        if (!__builtin_add_overflow(a, b, &r)) return r;
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    static std::int64_t SubMs(std::int64_t a, std::int64_t b) {
        std::int64_t r;
        if (!__builtin_sub_overflow(a, b, &r)) return r;
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    static std::int64_t SecondsToMs(double seconds) {
        const double ms = seconds * 1000.0;
        if (!(ms < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
        if (!(ms > -9.2e18)) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(ms);
    }
    static DateTime ToDateTime(std::int64_t ms);
    // Whole seconds since the origin, truncated toward zero (saturates at the int range).
    static int ToTimestamp(DateTime t);
    static DateTime ToDateTime(int seconds);

    // "1:02:05": hours unpadded, minutes and seconds two digits.
    static std::string ToHHMMSS(int seconds);
    // "1d01h01m01s": days only from a whole day up, hours and minutes only when not zero, the
    // seconds always.
    static std::string ToDDHHMMSS(int seconds);
    // The moment in the long date pattern ("Friday, 02 January 1970").
    static std::string ToDateTimeString(int seconds);
    static std::string ToDateTimeString(std::int64_t ms);
    // The moment in the full pattern ("Friday, 02 January 1970 08:00:00").
    static std::string ToLongTimeString(int seconds);
    static std::string ToLongTimeString(std::int64_t ms);
    // Days, hours, minutes, seconds in one array shared by every call.
    static std::array<int, 4>& ToDDHHMMSSByArray(int seconds);
    // "59.999" under a minute, else "1:00.000".
    static std::string MSecondToString(int ms);
    // "05:07" from the first two elements; "" when there are fewer.
    static std::string ToMMSS(std::span<const int> arr);
    // Now plus each non-negative amount, as "yyyy-MM-dd HH:mm".
    static std::string ToSDKNotificationData(float days, float hours, float minutes, float seconds);
    // Today plus `day` days (when not negative) at that time of day, as "yyyy-MM-dd HH:mm"; ""
    // (and a warning) when the time of day does not exist.
    static std::string ToSDKNotificationFixedData(int day, int hours, int minutes, int seconds);
};

}  // namespace idletree
