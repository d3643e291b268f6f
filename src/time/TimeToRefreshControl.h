#pragma once
// Calls registered handlers once per calendar day at a chosen local hour, and tells them every
// second how long it is until the next refresh. One service per process, created on first use and
// kept for the whole run; ticked once per frame by the frame driver. Main thread only.
//
//   TimeToRefreshControl::I().AddRefreshHandle(0, lastRefresh, {this, &GameUIForm::QiandaoRefresh},
//                                              {this, &GameUIForm::QiandoRefreshCD});
//   TimeToRefreshControl::I().RemoveRefreshHandle(0, {this, &GameUIForm::QiandaoRefresh},
//                                                 {this, &GameUIForm::QiandoRefreshCD});
#include <cstdint>
#include <vector>

#include "events/Messenger.h"
#include "platform/DateTime.h"

namespace idletree {

class TimeToRefreshControl {
public:
    // Takes a timestamp (the refresh moment) or a number of milliseconds (the time left). Compared
    // by function and object, so the handler that was added can be taken out again.
    using RefreshDelegate = Callback<std::int64_t>;

    struct RefreshItemData {
        DateTime lastRefreshTime;  // the last refresh moment
        // Every handler added for this moment, called in the order they were added.
        std::vector<RefreshDelegate> refreshDelegate;
        std::vector<RefreshDelegate> CDDelegate;
    };

    struct RefreshData {
        int hour = 0;  // local hour of the refresh, 0 to 23
        std::vector<RefreshItemData> refreshDatas;
    };

    // The service, created on first use.
    static TimeToRefreshControl& I();
    static bool Exists();
    // Destroys the service, which empties the registry.
    static void Drop();
    // Empties the registry and leaves the service as it is.
    static void ExitGame();
    // Every refresh hour's entry, in the order the hours were first registered.
    static const std::vector<RefreshData>& Registry() { return refreshDataList; }

    TimeToRefreshControl(const TimeToRefreshControl&) = delete;
    TimeToRefreshControl& operator=(const TimeToRefreshControl&) = delete;

    // LastRefreshTime is the timestamp (ms) of the handler's last refresh moment; 0 for never.
    void AddRefreshHandle(int hour, std::int64_t LastRefreshTime, const RefreshDelegate& refreshDelegate,
                          const RefreshDelegate& CDDelegate);
    // Without a countdown handler.
    void AddRefreshHandle(int hour, std::int64_t LastRefreshTime, const RefreshDelegate& refreshDelegate);
    void RemoveRefreshHandle(int hour, const RefreshDelegate& refreshDelegate, const RefreshDelegate& CDDelegate);
    void RemoveRefreshHandle(int hour, const RefreshDelegate& refreshDelegate);

    // Once per frame with the frame's real seconds; does its work about once a second.
    void Tick(float realElapseSeconds);

private:
    TimeToRefreshControl() = default;
    ~TimeToRefreshControl();

    void Add(int hour, std::int64_t LastRefreshTime, const RefreshDelegate& refreshDelegate,
             const RefreshDelegate* CDDelegate);
    void Remove(int hour, const RefreshDelegate& refreshDelegate, const RefreshDelegate* CDDelegate);
    // baseDateTime + (year − 1) years + (month − 1) months + dayOffset days + hour hours.
    DateTime MomentOf(int year, int month, int dayOffset, int hour) const;

    // Real seconds gathered towards the next check. Full at the start, so that a refresh due then
    // runs on the first frame, before the player can act: a sign-in claimed in the first second
    // would otherwise be offered again by the late refresh.
    float timer = 1;
    std::int64_t timeStamp = 0;   // the timestamp read at the last check
    const DateTime baseDateTime{};  // 0001-01-01 00:00:00
    const TimeSpan dayDateTime = TimeSpan::FromTicks(TimeSpan::TicksPerDay);

    inline static std::vector<RefreshData> refreshDataList;
    inline static TimeToRefreshControl* instance_ = nullptr;
};

}  // namespace idletree
