/*
 * Keeps daily refresh handlers in a two-level list, by hour and then by last refresh moment;
 * handlers added with both values equal share one item. Tick gathers frame time, and when a second
 * is full it walks the list. An item whose last moment is a day or more old is moved to the latest
 * due moment and its refresh handlers are called, then its countdown handlers; otherwise only the
 * countdown handlers run. The list is static, so it can be emptied without a service existing.
 */
#include "time/TimeToRefreshControl.h"

#include <algorithm>
#include <utility>

#include "platform/ChangeCount.h"
#include "platform/Clock.h"
#include "time/TimeHelper.h"

namespace idletree {

namespace {

// Takes out the last handler equal to `handler`, as unsubscribing from a multicast does.
void RemoveLast(std::vector<TimeToRefreshControl::RefreshDelegate>& handlers,
                const TimeToRefreshControl::RefreshDelegate& handler) {
    // Searches from the back, so with {A, B, A} removing A leaves {A, B}. A handler that is not in
    // the list changes nothing.
    const auto found = std::find(handlers.rbegin(), handlers.rend(), handler);
    // base() of a reverse iterator points one past its element, hence the step with next before
    // converting; erase needs a forward iterator.
    if (found != handlers.rend()) handlers.erase(std::next(found).base());
}

// Negative when `to` is earlier than `from`.
std::int64_t MillisecondsBetween(DateTime from, DateTime to) {
    return (to - from).Ticks() / TimeSpan::TicksPerMillisecond;
}

}  // namespace

TimeToRefreshControl& TimeToRefreshControl::I() {
    if (instance_ == nullptr) instance_ = new TimeToRefreshControl();
    return *instance_;
}

bool TimeToRefreshControl::Exists() { return instance_ != nullptr; }

void TimeToRefreshControl::Drop() {
    // The pointer is cleared before the destructor runs, so Exists() is already false by then.
    // Deleting null does nothing, which makes a Drop without a service harmless. The next I()
    // builds a new service with a full timer.
    delete std::exchange(instance_, nullptr);
    refreshDataList.clear();
}

void TimeToRefreshControl::ExitGame() { refreshDataList.clear(); }

TimeToRefreshControl::~TimeToRefreshControl() { refreshDataList.clear(); }

void TimeToRefreshControl::AddRefreshHandle(int hour, std::int64_t LastRefreshTime,
                                            const RefreshDelegate& refreshDelegate,
                                            const RefreshDelegate& CDDelegate) {
    Add(hour, LastRefreshTime, refreshDelegate, &CDDelegate);
}

void TimeToRefreshControl::AddRefreshHandle(int hour, std::int64_t LastRefreshTime,
                                            const RefreshDelegate& refreshDelegate) {
    // Null stands for no countdown handler; the item's countdown list is then left as it is, so
    // its two lists may differ in length.
    Add(hour, LastRefreshTime, refreshDelegate, nullptr);
}

void TimeToRefreshControl::RemoveRefreshHandle(int hour, const RefreshDelegate& refreshDelegate,
                                               const RefreshDelegate& CDDelegate) {
    Remove(hour, refreshDelegate, &CDDelegate);
}

void TimeToRefreshControl::RemoveRefreshHandle(int hour, const RefreshDelegate& refreshDelegate) {
    Remove(hour, refreshDelegate, nullptr);
}

// Finds or creates the hour's entry, then the item for the moment. Nothing checks for duplicates:
// a handler added twice is stored twice and called twice.
void TimeToRefreshControl::Add(int hour, std::int64_t LastRefreshTime, const RefreshDelegate& refreshDelegate,
                               const RefreshDelegate* CDDelegate) {
    auto entry = std::find_if(refreshDataList.begin(), refreshDataList.end(),
                              [hour](const RefreshData& d) { return d.hour == hour; });
    if (entry == refreshDataList.end()) {
        refreshDataList.push_back(RefreshData{hour, {}});
        // push_back may reallocate and invalidate iterators, so the new entry is looked up again;
        // the same goes for the item below.
        entry = std::prev(refreshDataList.end());
    }
    const DateTime moment = TimeHelper::ToDateTime(LastRefreshTime);
    auto& items = entry->refreshDatas;
    auto item = std::find_if(items.begin(), items.end(),
                             [moment](const RefreshItemData& i) { return i.lastRefreshTime == moment; });
    if (item == items.end()) {
        items.push_back(RefreshItemData{moment, {}, {}});
        item = std::prev(items.end());
    }
    item->refreshDelegate.push_back(refreshDelegate);
    if (CDDelegate != nullptr) item->CDDelegate.push_back(*CDDelegate);
}

// Takes one copy of the handler out of each item of the hour. The hour is the only key because
// Tick moves the items' moments, so the time given at registration may no longer match.
void TimeToRefreshControl::Remove(int hour, const RefreshDelegate& refreshDelegate,
                                  const RefreshDelegate* CDDelegate) {
    for (RefreshData& entry : refreshDataList) {
        if (entry.hour != hour) continue;
        auto& items = entry.refreshDatas;
        // An item emptied earlier is swept out on the way; the walk goes on past it, so the
        // handlers are taken out of every item (a handler left behind would be called after its
        // owner has gone).
        for (std::size_t i = 0; i < items.size();) {
            if (items[i].refreshDelegate.empty()) {
                // The next item slides into this index, so i must not advance.
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            RemoveLast(items[i].refreshDelegate, refreshDelegate);
            if (CDDelegate != nullptr) RemoveLast(items[i].CDDelegate, *CDDelegate);
            ++i;
        }
    }
}

DateTime TimeToRefreshControl::MomentOf(int year, int month, int dayOffset, int hour) const {
    // The base is already year 1, month 1, day 1, hence the subtractions. For 2024, 3, 14, 5 it
    // steps to 2024-01-01, 2024-03-01, 2024-03-15 and then 05:00. Days come after months, so a
    // negative offset rolls back into the previous month: -1 gives that month's last day.
    return baseDateTime.AddYears(year - 1).AddMonths(month - 1).AddDays(dayOffset).AddHours(hour);
}

void TimeToRefreshControl::Tick(float realElapseSeconds) {
    timer += realElapseSeconds;
    if (timer < 1) return;
    // Subtracting keeps the remainder: 1.25 leaves 0.25. After a 3.5 second frame 2.5 is left, and
    // the following frames each run a check until it falls below 1.
    timer -= 1;
    ChangeCount::Note();

    timeStamp = TimeHelper::ToTimestampLong(Clock::Current().Now());
    if (timeStamp <= 0) timeStamp = TimeHelper::ToTimestampLong(Clock::Current().Now());
    // Goes through the same timestamp conversion as the moments stored by Add, so the two can be
    // subtracted.
    const DateTime now = TimeHelper::ToDateTime(timeStamp);
    const int year = now.Year();
    const int month = now.Month();
    const int day = now.Day();

    // By index, re-checked every step: a handler may add or remove registrations while it runs.
    for (std::size_t e = 0; e < refreshDataList.size(); ++e) {
        const int hour = refreshDataList[e].hour;
        // The outer index is tested again here because a handler calling ExitGame empties the
        // whole list in mid-walk.
        for (std::size_t i = 0; e < refreshDataList.size() && i < refreshDataList[e].refreshDatas.size(); ++i) {
            RefreshItemData& item = refreshDataList[e].refreshDatas[i];
            if (item.refreshDelegate.empty()) continue;
            // Copies: the item may move or go while its handlers run.
            const std::vector<RefreshDelegate> refresh = item.refreshDelegate;
            const std::vector<RefreshDelegate> countdown = item.CDDelegate;
            // However many days have passed, the handlers are called once, with the latest due
            // moment. With hour 5, a last refresh on the 13th at 05:00 and now the 15th at 04:00,
            // the moment is the 14th at 05:00 and one hour, 3600000 ms, is left.
            if (now - item.lastRefreshTime >= dayDateTime) {
                const DateTime today = MomentOf(year, month, day - 1, hour);
                // Before today's hour the due refresh is yesterday's.
                const DateTime moment = now >= today ? today : MomentOf(year, month, day - 2, hour);
                // Must be written before any handler runs: afterwards the reference may dangle. It
                // also makes the next check take the countdown branch.
                item.lastRefreshTime = moment;
                const std::int64_t stamp = TimeHelper::ToTimestampLong(moment);
                for (const RefreshDelegate& handler : refresh) handler(stamp);
                const std::int64_t left = MillisecondsBetween(now, moment + dayDateTime);
                for (const RefreshDelegate& handler : countdown) handler(left);
            } else {
                // A last moment later than now lands here too and gives more than a day.
                const std::int64_t left = MillisecondsBetween(now, item.lastRefreshTime + dayDateTime);
                for (const RefreshDelegate& handler : countdown) handler(left);
            }
        }
    }
}

}  // namespace idletree
