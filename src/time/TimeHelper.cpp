/*
 * Turns date-times into timestamps counted from the Clock's epoch and back, and turns counts of
 * seconds or milliseconds into label text. The date texts first pass through the ToDateTime
 * overload that fits their argument, so int and int64 input end in the same formatting. The
 * duration texts split their count by integer division and remainder and fill the parts up through
 * Padded. The two notification builders start from the current clock instead of a timestamp.
 */
#include "time/TimeHelper.h"

#include <algorithm>
#include <climits>

#include "core/NumberText.h"
#include "events/Constant.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace idletree {

namespace {

constexpr std::string_view kNotificationPattern = "yyyy-MM-dd HH:mm";

// The number's text, with '0's in front up to `width` characters.
std::string Padded(int value, std::size_t width) {
    std::string text = NumberText(value);
    // Longer text is kept whole, so 100 at width 2 stays "100"; the check also keeps the unsigned
    // subtraction from wrapping.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

std::int64_t TimeHelper::ToTimestampLong(DateTime t) { return Clock::ToTimestampMs(t); }

DateTime TimeHelper::ToDateTime(std::int64_t ms) { return Clock::FromTimestampMs(ms); }

int TimeHelper::ToTimestamp(DateTime t) {
    const std::int64_t seconds = (t - Clock::TimestampEpoch()).Ticks() / TimeSpan::TicksPerSecond;
    // An int of seconds reaches about 68 years either side of the epoch; dates beyond that stick
    // at the limit instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(seconds, INT_MIN, INT_MAX));
}

DateTime TimeHelper::ToDateTime(int seconds) { return Clock::TimestampEpoch().AddSeconds(seconds); }

std::string TimeHelper::ToHHMMSS(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    const int secs = seconds % 60;
    return FormatText(Constant::timeStr, hours, Padded(minutes, 2), Padded(secs, 2));
}

std::string TimeHelper::ToDDHHMMSS(int seconds) {
    const int days = seconds / 86400;
    const int hours = seconds % 86400 / 3600;
    const int minutes = seconds % 3600 / 60;
    const int secs = seconds % 60;
    // 86405 gives days 1, hours 0, minutes 0 and secs 5, hence "1d05s".
    std::string text;
    if (seconds > 86399) text += NumberText(days) + "d";
    if (hours > 0) text += Padded(hours, 2) + "h";
    if (minutes > 0) text += Padded(minutes, 2) + "m";
    text += Padded(secs, 2) + "s";
    return text;
}

std::string TimeHelper::ToDateTimeString(int seconds) { return ToDateTime(seconds).ToString("D"); }

std::string TimeHelper::ToDateTimeString(std::int64_t ms) { return ToDateTime(ms).ToString("D"); }

std::string TimeHelper::ToLongTimeString(int seconds) { return ToDateTime(seconds).ToString("F"); }

std::string TimeHelper::ToLongTimeString(std::int64_t ms) { return ToDateTime(ms).ToString("F"); }

std::array<int, 4>& TimeHelper::ToDDHHMMSSByArray(int seconds) {
    static std::array<int, 4> shared{};
    // Overwrites what earlier callers still hold by reference: copy the values before the next
    // call.
    shared = {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60, seconds % 60};
    return shared;
}

std::string TimeHelper::MSecondToString(int ms) {
    const std::string millis = Padded(ms % 1000, 3);
    // 59999 gives "59" and "999"; from 60000 on the minutes appear, and they are not split into
    // hours, so 3600000 reads "60:00.000".
    if (ms < 60000) return NumberText(ms / 1000) + "." + millis;
    return NumberText(ms / 60000) + ":" + Padded(ms / 1000 % 60, 2) + "." + millis;
}

std::string TimeHelper::ToMMSS(std::span<const int> arr) {
    // A lone element has no seconds to show: treated like a missing array rather than read past.
    if (arr.size() < 2) return "";
    return Padded(arr[0], 2) + ":" + Padded(arr[1], 2);
}

std::string TimeHelper::ToSDKNotificationData(float days, float hours, float minutes, float seconds) {
    DateTime t = Clock::Current().Now();
    if (days >= 0) t = t.AddDays(days);
    if (hours >= 0) t = t.AddHours(hours);
    if (minutes >= 0) t = t.AddMinutes(minutes);
    if (seconds >= 0) t = t.AddSeconds(seconds);
    return t.ToString(kNotificationPattern);
}

std::string TimeHelper::ToSDKNotificationFixedData(int day, int hours, int minutes, int seconds) {
    // The time of day is dropped and the days are added first, so month ends carry over before the
    // parts are joined with the requested time.
    DateTime date = Clock::Current().Now().Date();
    if (day >= 0) date = date.AddDays(day);
    const auto t = DateTime::TryCreate(date.Year(), date.Month(), date.Day(), hours, minutes, seconds);
    if (!t) {
        Log::Warning("ToSDKNotificationFixedData: {}:{}:{} is not a time of day", hours, minutes, seconds);
        return "";
    }
    return t->ToString(kNotificationPattern);
}

}  // namespace idletree
