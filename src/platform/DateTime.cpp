/*
 * Turns calendar parts, fractional amounts and text into 64-bit tick counts and back again. A
 * DateTime is held as one count from 0001-01-01, so reading a part means dividing that count, and
 * the year, month and day also go through the standard library's calendar. Input made of parts
 * passes one validity check before its ticks are computed. Amounts given as doubles are first
 * scaled to whole ticks, then added with clamping. Because stored counts stay between 0 and
 * MaxTicks, the divisions and remainders here need no handling of negative dates.
 */
#include "platform/DateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace idletree {

namespace {

namespace chr = std::chrono;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// Day 0 of our count on the standard library's civil calendar (whose day 0 is 1970-01-01).
constexpr std::int64_t kDayZero = chr::sys_days{chr::year{1} / chr::January / 1}.time_since_epoch().count();

// A sum can only overflow when both operands have the same sign, so the sign of b alone tells
// which limit was passed.
std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kInt64Max : kInt64Min;
    return r;
}

// An overflowing product has no zero factor, so comparing the two signs is enough to choose the
// limit.
std::int64_t SatMul(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kInt64Min : kInt64Max;
    return r;
}

// value × scale in ticks, rounded to the nearest tick; saturates, and NaN counts as nothing.
std::int64_t ScaledTicks(double value, std::int64_t scale) {
    if (std::isnan(value)) return 0;
    const double t = value * static_cast<double>(scale);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // The range is tested before rounding because llround has no defined result for a value that
    // does not fit. Halves round away from zero: 2.5 ticks become 3 and -2.5 become -3.
    if (t >= kLimit) return kInt64Max;
    if (t <= -kLimit) return kInt64Min;
    return std::llround(t);
}

// Needs ticks that are not negative: the division drops the time of day by truncating, which would
// pick the wrong day below zero. Ticks 0 give day 0, which kDayZero shifts to 0001-01-01.
chr::year_month_day CivilOf(std::int64_t ticks) {
    const std::int64_t day = ticks / TimeSpan::TicksPerDay;
    return chr::year_month_day{chr::sys_days{chr::days{day + kDayZero}}};
}

// The inverse of the day step in CivilOf: 0001-01-01 gives 0 and 0001-01-02 gives 1. The date must
// exist, as nothing is checked here.
std::int64_t DayNumber(int year, int month, int day) {
    const chr::sys_days d{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                          chr::day{static_cast<unsigned>(day)}};
    return d.time_since_epoch().count() - kDayZero;
}

// Why the parts do not form a date-time, or empty when they do.
std::string Invalid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // The tests run from the largest part to the smallest and the first failure is the one
    // reported. Year and month must come before the day, whose limit depends on both.
    if (year < 1 || year > 9999) return fmt::format("year {} is outside 1 to 9999", year);
    if (month < 1 || month > 12) return fmt::format("month {} is outside 1 to 12", month);
    // The month is known to be valid here, so this is 28 to 31 and not the 0 that DaysInMonth
    // gives for a bad month.
    const int dim = DateTime::DaysInMonth(year, month);
    if (day < 1 || day > dim)
        return fmt::format("day {} does not exist in {:04}-{:02}, which has {} days", day, year, month, dim);
    if (hour < 0 || hour > 23) return fmt::format("hour {} is outside 0 to 23", hour);
    if (minute < 0 || minute > 59) return fmt::format("minute {} is outside 0 to 59", minute);
    if (second < 0 || second > 59) return fmt::format("second {} is outside 0 to 59", second);
    if (millisecond < 0 || millisecond > 999) return fmt::format("millisecond {} is outside 0 to 999", millisecond);
    return {};
}

// Call only with parts that Invalid accepts. The tick constants are 64-bit, so each product is
// too: 0001-01-02 01:00:00 gives 864,000,000,000 + 36,000,000,000 = 900,000,000,000.
std::int64_t TicksOf(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return DayNumber(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

// The order must follow the DayOfWeek values, with Sunday at 0. ToString cuts its short names from
// the first three letters of these and of the month names.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonthNames = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};

// The standard one-letter patterns of the invariant culture.
std::string_view StandardPattern(char c) {
    // An empty result means the letter has no standard pattern; ToString then reads it as a custom
    // pattern of one character.
    switch (c) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm': return "MMMM dd";
        case 'O':
        // Seven f's write out each tick digit, so this form loses nothing of the value.
        case 'o': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
        case 'R':
        // The quotes around GMT are needed, since a bare M would print the month. The time itself
        // is not shifted.
        case 'r': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'Y':
        case 'y': return "yyyy MMMM";
        default: return {};
    }
}

// The width is a minimum padded with zeros, and longer numbers are not cut: 5 at width 2 gives 05,
// 12 at width 1 gives 12.
void AppendNumber(std::string& out, long long value, int width) {
    fmt::format_to(std::back_inserter(out), "{:0{}}", value, width);
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Parts may lie outside their usual range or differ in sign: 1 day and -1 hour make 23 hours. Each
// product and each sum saturates by itself, so a negative part added after the days have hit the
// upper limit still moves the result back down from it.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    std::int64_t t = SatMul(days, TicksPerDay);
    t = SatAdd(t, SatMul(hours, TicksPerHour));
    t = SatAdd(t, SatMul(minutes, TicksPerMinute));
    t = SatAdd(t, SatMul(seconds, TicksPerSecond));
    t = SatAdd(t, SatMul(milliseconds, TicksPerMillisecond));
    ticks_ = t;
}

// These factories differ only in the scale they pass on. ScaledTicks does the rounding and the
// limits, so a NaN amount gives an empty span.
TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(ScaledTicks(days, TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(ScaledTicks(hours, TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(ScaledTicks(minutes, TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(ScaledTicks(seconds, TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(ScaledTicks(ms, TicksPerMillisecond)); }

int TimeSpan::Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
// The total in whole hours is reduced to what is left after full days. For -90 minutes, Hours() is
// -1 and Minutes() is -90 % 60 = -30.
int TimeSpan::Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
int TimeSpan::Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
int TimeSpan::Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
int TimeSpan::Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

double TimeSpan::TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
double TimeSpan::TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
double TimeSpan::TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
double TimeSpan::TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
double TimeSpan::TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(SatAdd(ticks_, other.ticks_)); }
TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t r = 0;
    // A difference only overflows when the operands lie on opposite sides of zero, so taking away
    // a negative span runs past the top and taking away a positive one past the bottom.
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) r = other.ticks_ < 0 ? kInt64Max : kInt64Min;
    return TimeSpan(r);
}
// The lowest int64 has no positive counterpart, and negating it would be undefined, so it becomes
// the highest value.
TimeSpan TimeSpan::operator-() const { return TimeSpan(ticks_ == kInt64Min ? kInt64Max : -ticks_); }

// ---- DateTime ----

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Checked before any ticks are computed, because DayNumber relies on a date that exists.
    const std::string why = Invalid(year, month, day, hour, minute, second, millisecond);
    if (!why.empty()) throw std::out_of_range("not a date and time: " + why);
    ticks_ = TicksOf(year, month, day, hour, minute, second, millisecond);
}

// The private constructor used at the end stores its ticks unchecked, so the clamping here is what
// keeps the count in range for CivilOf and the other readers.
DateTime DateTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0) ticks = 0;
    if (ticks > MaxTicks) ticks = MaxTicks;
    return DateTime(ticks, 0);
}

// Applies the same test as the throwing constructor, but drops the reason and reports only that
// there is no result.
std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (!Invalid(year, month, day, hour, minute, second, millisecond).empty()) return std::nullopt;
    return DateTime(TicksOf(year, month, day, hour, minute, second, millisecond), 0);
}

int DateTime::Year() const { return static_cast<int>(CivilOf(ticks_).year()); }
// The chrono month and day convert only to unsigned, hence the double cast.
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).day())); }
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }

// Inside the body the bare name DayOfWeek means this method, so the cast spells out the enum's
// namespace. Adding 1 lines day 0 up with Monday = 1; day 6 gives 7 % 7 = 0, Sunday.
idletree::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<idletree::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const auto ymd = CivilOf(ticks_);
    const chr::sys_days first{ymd.year() / chr::January / 1};
    // The difference from 1 January is 0 on that day itself, so 1 is added: 1 February gives 31 +
    // 1 = 32.
    return static_cast<int>((chr::sys_days{ymd} - first).count()) + 1;
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, 0); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

bool DateTime::IsLeapYear(int year) { return chr::year{year}.is_leap(); }

// The year is not checked and must fit chrono's year, -32767 to 32767. Invalid and AddMonths both
// make sure it lies in 1 to 9999 before they call.
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    const chr::year_month_day_last last{chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Works on one running month number, then splits it again. 2024-01-31 plus 1 month: 2024 * 12 + 0
// + 1 = 24289, which gives year 2024, remainder 1 and so February, and the day drops from 31 to
// 29.
DateTime DateTime::AddMonths(int months) const {
    const auto ymd = CivilOf(ticks_);
    // Months counted from January of year 0, so the division below never meets a negative.
    const std::int64_t index = static_cast<std::int64_t>(static_cast<int>(ymd.year())) * 12 +
                               (static_cast<unsigned>(ymd.month()) - 1) + months;
    // Index 12 is January of year 1, the first month there is. Past either end the result is the
    // limit itself, and the time of day is not kept.
    if (index < 12) return MinValue();
    const std::int64_t year = index / 12;
    if (year > 9999) return MaxValue();
    const int month = static_cast<int>(index % 12) + 1;
    const int day = std::min(static_cast<int>(static_cast<unsigned>(ymd.day())),
                             DaysInMonth(static_cast<int>(year), month));
    return DateTime(DayNumber(static_cast<int>(year), month, day) * TimeSpan::TicksPerDay +
                        ticks_ % TimeSpan::TicksPerDay,
                    0);
}

// Goes through AddMonths, so 29 February plus one year becomes 28 February. The product is formed
// in 64 bits: 200,000,000 years are 2,400,000,000 months, clamped to the int maximum, and
// AddMonths then returns MaxValue.
DateTime DateTime::AddYears(int years) const {
    // Any count that would overflow as months is far beyond the calendar anyway.
    const std::int64_t months = std::clamp<std::int64_t>(static_cast<std::int64_t>(years) * 12,
                                                         std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max());
    return AddMonths(static_cast<int>(months));
}

// A day here is exactly 24 hours, and fractions count: 1.5 moves the time by 36 hours. An amount
// that saturated in ScaledTicks is cut down to the calendar's end by AddTicks.
DateTime DateTime::AddDays(double days) const { return AddTicks(ScaledTicks(days, TimeSpan::TicksPerDay)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(ScaledTicks(hours, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(ScaledTicks(minutes, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(ScaledTicks(seconds, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMilliseconds(double ms) const {
    return AddTicks(ScaledTicks(ms, TimeSpan::TicksPerMillisecond));
}

// Compares the amount with the room left on each side instead of adding first, so even the int64
// limits can be passed in.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // ticks_ lies in [0, MaxTicks], so neither bound below can overflow.
    if (ticks > MaxTicks - ticks_) return MaxValue();
    if (ticks < -ticks_) return MinValue();
    return DateTime(ticks_ + ticks, 0);
}

DateTime DateTime::operator-(TimeSpan span) const {
    // This span cannot be negated. Subtracting so large a negative amount leads far past the last
    // date, so the answer is MaxValue.
    if (span.Ticks() == kInt64Min) return MaxValue();
    return AddTicks(-span.Ticks());
}

// Reads the pattern from left to right in runs of one repeated character; the length of a run
// selects the form, as in dd for a padded day and dddd for the weekday's name.
std::string DateTime::ToString(std::string_view pattern) const {
    // Only a pattern of exactly one character is looked up. "d" becomes the full short date, while
    // "%d" has two characters and prints just the day number.
    if (pattern.size() == 1) {
        const std::string_view standard = StandardPattern(pattern[0]);
        if (!standard.empty()) pattern = standard;
    }
    const auto ymd = CivilOf(ticks_);
    const int year = static_cast<int>(ymd.year());
    const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const int hour = Hour();
    const std::int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;  // 7 digits

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        const int count = static_cast<int>(n);
        switch (c) {
            case 'y':
                // Up to two letters print the year within its century: 2005 gives 5 for y and 05
                // for yy. Longer runs pad the full year to their own length.
                if (count <= 2) AppendNumber(out, year % 100, count);
                else AppendNumber(out, year, count);
                break;
            case 'M':
                if (count <= 2) AppendNumber(out, month, count);
                else if (count == 3) out += MonthName(month).substr(0, 3);
                else out += MonthName(month);
                break;
            case 'd':
                if (count <= 2) AppendNumber(out, day, count);
                else if (count == 3) out += DayOfWeekName(DayOfWeek()).substr(0, 3);
                else out += DayOfWeekName(DayOfWeek());
                break;
            // The width is capped at 2, so HHH prints the same as HH.
            case 'H': AppendNumber(out, hour, std::min(count, 2)); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, std::min(count, 2)); break;
            case 'm': AppendNumber(out, Minute(), std::min(count, 2)); break;
            case 's': AppendNumber(out, Second(), std::min(count, 2)); break;
            case 't': out += count == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM"); break;
            case 'f':
            case 'F': {
                // A tick is the seventh decimal of a second, so further letters add no digits.
                const int digits = std::min(count, 7);
                std::int64_t value = fraction;
                // Cuts digits off without rounding: a fraction of 1,234,567 with fff becomes 123.
                for (int k = digits; k < 7; ++k) value /= 10;
                // Padding keeps the leading zeros that give the digits their place: 5 ms with fff
                // is 005. It has to happen before F trims zeros from the end.
                std::string text = fmt::format("{:0{}}", value, digits);
                if (c == 'F') {
                    // Trailing zeros go; with nothing left, so does a decimal point just before.
                    while (!text.empty() && text.back() == '0') text.pop_back();
                    if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += text;
                break;
            }
            case '\'':
            case '"': {
                // Quoted literal; an unclosed quote runs to the end.
                std::size_t j = i + 1;
                // A backslash inside the quotes takes the next character literally, even the
                // closing quote. The other kind of quote is ordinary text here.
                while (j < pattern.size() && pattern[j] != c) {
                    if (pattern[j] == '\\' && j + 1 < pattern.size()) ++j;
                    out += pattern[j];
                    ++j;
                }
                // An unclosed quote leaves j at the end, so j + 1 is brought back to the pattern's
                // size. The position is now set, and continue skips the step by n below.
                i = std::min(j + 1, pattern.size());
                continue;
            }
            case '\\':
                // A backslash at the very end prints nothing; the step of 2 then passes the end
                // and the loop stops.
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            case '%':
                // Marks a lone letter as a custom pattern; prints nothing itself.
                i += 1;
                continue;
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

// Writes the shape that TryParseIso accepts, so a value read back differs only by the lost
// fraction of a second.
std::string DateTime::ToIso() const {
    const auto ymd = CivilOf(ticks_);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), Hour(), Minute(),
                       Second());
}

// Checks the shape first and the values second, with a separate message for each. On success
// `error` is left as it was.
std::optional<DateTime> DateTime::TryParseIso(std::string_view text, std::string& error) {
    static constexpr std::string_view kShape = "YYYY-MM-DDTHH:MM:SS";
    // Comparing the lengths first keeps the index into kShape within bounds in the loop.
    bool shaped = text.size() == kShape.size();
    for (std::size_t i = 0; shaped && i < text.size(); ++i) {
        const char want = kShape[i];
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // The separators in kShape must match exactly; its other letters each stand for one digit.
        shaped = (want == '-' || want == ':' || want == 'T') ? text[i] == want : digit;
    }
    if (!shaped) {
        error = fmt::format("'{}' is not a date and time of the form {}", text, kShape);
        return std::nullopt;
    }
    // Relies on the shape test: the characters are known to be digits, and at most four are read,
    // so the sum cannot overflow.
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t k = at; k < at + len; ++k) v = v * 10 + (text[k] - '0');
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
    // Catches text of the right shape that names no real moment, such as 2026-02-30 or a second of
    // 60.
    const std::string why = Invalid(y, mo, d, h, mi, s, 0);
    if (!why.empty()) {
        error = fmt::format("'{}' is not a valid date and time: {}", text, why);
        return std::nullopt;
    }
    return DateTime(TicksOf(y, mo, d, h, mi, s, 0), 0);
}

DateTime DateTime::ParseIso(std::string_view text) {
    std::string error;
    auto parsed = TryParseIso(text, error);
    if (!parsed) throw std::invalid_argument(error);
    return *parsed;
}

std::string_view DayOfWeekName(DayOfWeek day) {
    // A negative value turns into a huge unsigned one, so the single comparison below covers both
    // ends and gives an empty name.
    const auto i = static_cast<std::size_t>(day);
    return i < kDayNames.size() ? kDayNames[i] : std::string_view{};
}

std::string_view MonthName(int month) {
    return month >= 1 && month <= 12 ? kMonthNames[static_cast<std::size_t>(month - 1)] : std::string_view{};
}

}  // namespace idletree
