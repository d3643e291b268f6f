/*
 * Runs callbacks when their time comes, driven by Tick once per frame. Tick reads the wall clock
 * once and hands that module time to the deadline and periodic checks, then hands the frame's
 * seconds to the loop and beat timers. Deadlines and periodic handles enter and leave their tables
 * at once, while loop and beat timers are queued and join or leave at their next update. One id
 * counter serves every kind of timer, and a deadline shares its id with its periodic handle.
 * Callbacks are run from copies of the tables, so they may add and remove timers. The clock's
 * origin, server offset and focus flag are static and outlive the module until Drop resets them.
 */
#include "time/TimeModule.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/Log.h"

namespace idletree {

namespace {

// Truncation toward zero that saturates instead of overflowing (NaN counts as 0): deadlines can lie
// further off than an int of milliseconds reaches.
std::int64_t TruncToInt64(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // 2^63 itself is one more than INT64_MAX, so equality has to saturate too.
    if (v >= kLimit) return INT64_MAX;
    if (v <= -kLimit) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// 3e9 ms, about 34.7 days, comes out as 2147483647.
int TruncToInt(double v) { return ClampToInt(TruncToInt64(v)); }

// Copies the entries, not the timers: the shared pointers in the copy keep a timer's data alive
// even when a callback erases its table entry during the walk.
template <class Map>
auto Snapshot(const Map& table) {
    return std::vector<typename Map::value_type>(table.begin(), table.end());
}

}  // namespace

// ---- EveryHandleData ----

void TimeModule::EveryHandleData::Call(int id, int time, float addTime) {
    // With maxTime 3 and additions of 1.25 the sum goes 1.25, 2.5, 3.75: the third call fires and
    // the extra 0.75 is lost. However large addTime is, one call fires the handle at most once.
    curTime += addTime;
    if (curTime >= static_cast<float>(maxTime)) {
        curTime = 0;
        if (handle) handle(id, time);
    }
}

// ---- The module ----

TimeModule::TimeModule() { Awake(); }

// Creating the module puts startTime back to the default, so a start date set before the first
// Instance() call does not last.
void TimeModule::Awake() {
    startTime = defaultTime;
    timeId = 0;
    lastTime = 0;
    lastMinute = 0;
}

TimeModule& TimeModule::Instance() {
    if (instance_ == nullptr) instance_ = new TimeModule();
    return *instance_;
}

bool TimeModule::Exists() { return instance_ != nullptr; }

void TimeModule::Drop() {
    // The pointer is cleared before the delete, so Exists() already answers false while the old
    // module is being destroyed. References obtained from Instance() are dangling afterwards.
    TimeModule* old = std::exchange(instance_, nullptr);
    delete old;
    startTime = defaultTime;
    now = DateTime();
    timeDifference = 0;
    isInit = false;
    IsFocus = true;
}

// ---- Clock ----

double TimeModule::GetTime(DateTime t) { return (t - startTime).TotalMilliseconds() + timeDifference; }

double TimeModule::GetNowTime() {
    now = Clock::Current().Now();
    return GetTime(now);
}

int TimeModule::GetNowTimeInt() {
    now = Clock::Current().Now();
    // Dividing whole ticks truncates, and the clamp covers start dates more than about 68 years
    // away.
    return ClampToInt((now - startTime).Ticks() / TimeSpan::TicksPerSecond);
}

std::int64_t TimeModule::GetNowTimeLong() {
    now = Clock::Current().Now();
    // In whole ticks, so the result equals the timestamp of the same moment to the millisecond.
    return (now - startTime).Ticks() / TimeSpan::TicksPerMillisecond;
}

// Moves with Tick, so two reads within one frame agree.
float TimeModule::RealtimeSinceStartup() const { return beatRealTime * 1000.0f; }

void TimeModule::SetServerTime(double t) {
    if (!isInit) {
        // The first server time clears the mark of the last second tick, so the next CheckSecond
        // is due at once when the module clock reads 1000 ms or more, even if the offset moves the
        // clock back.
        lastTime = 0;
        isInit = true;
    }
    now = Clock::Current().Now();
    // Chosen so that GetNowTime() reads t * 1000 at this moment: a server time of 100 s while the
    // local clock stands at 97000 ms gives an offset of 3000.
    timeDifference = t * 1000.0 - (now - startTime).TotalMilliseconds();
}

std::int64_t TimeModule::GetToDayZeroTime() {
    // At exactly midnight this is the following one, a full day ahead. The server offset plays no
    // part.
    const DateTime midnight = Clock::Current().Now().Date().AddDays(1);
    return (midnight - startTime).Ticks() / TimeSpan::TicksPerSecond;
}

std::int64_t TimeModule::GetNextDayTwoTime() {
    // At 15:00 on the 10th this is 00:00 on the 12th.
    const DateTime midnight = Clock::Current().Now().Date().AddDays(2);
    return (midnight - startTime).Ticks() / TimeSpan::TicksPerSecond;
}

void TimeModule::SetStartTime(int year, int month, int day) {
    const auto date = DateTime::TryCreate(year, month, day);
    if (!date) {
        Log::Warning("SetStartTime: {}-{}-{} is not a date; the start time stays {}", year, month, day,
                     startTime.ToIso());
        return;
    }
    // Deadlines already stored are milliseconds from the old origin and are not converted.
    startTime = *date;
}

// ---- Deadlines, countdowns, periodic handles ----

int TimeModule::AddDeadLine(double completeMs, CompleteHandler c, EveryHandle e, bool everyMillisecond) {
    if (!c) return -1;
    const int id = NextId();
    // The two tables are filled together under one id; CheckComplete needs both entries, and
    // RemoveTime clears both.
    completeHandles[id] = std::move(c);
    completeTimes[id] = completeMs;
    if (e) {
        auto data = std::make_shared<EveryHandleData>();
        data->handle = std::move(e);
        // One unit of the chosen table. CheckSecond adds at least 1 per pass, so each pass calls
        // the handle once; a gap of 3.2 s still gives one call, not three.
        data->maxTime = 1;
        (everyMillisecond ? everyMillisecondHandles : everySecondHandles)[id] = std::move(data);
    }
    return id;
}

int TimeModule::SetDeadLine(int deadLine, CompleteHandler c, EveryHandle e) {
    // Multiplying as double avoids the int overflow that present-day timestamps in seconds would
    // cause.
    return AddDeadLine(deadLine * 1000.0, std::move(c), std::move(e), false);
}

int TimeModule::SetDeadLineStr(const std::string& deadLine, CompleteHandler c, EveryHandle e) {
    if (!c) return -1;
    std::string_view text = deadLine;
    const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The number has to use up the whole text: "12x" is refused because end stops at the x, and a
    // value out of double's range is refused through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        Log::Warning("SetDeadLineStr: deadline \"{}\" is not a number of seconds", deadLine);
        return -1;
    }
    return AddDeadLine(seconds * 1000.0, std::move(c), std::move(e), false);
}

int TimeModule::SetDeadLineMs(double deadLine, CompleteHandler c, EveryHandle e) {
    return AddDeadLine(deadLine, std::move(c), std::move(e), false);
}

int TimeModule::SetCountDown(int sec, CompleteHandler c, EveryHandle e) {
    if (!c) return -1;
    // Stored as a wall-clock deadline, so the countdown keeps running while the game is unfocused,
    // and a change of the system clock shortens or lengthens it. Zero or less is due at the next
    // check.
    return AddDeadLine(GetNowTime() + sec * 1000.0, std::move(c), std::move(e), false);
}

int TimeModule::SetCountDownByMillisecond(int sec, CompleteHandler c, EveryHandle e) {
    if (!c) return -1;
    // 1500 means 1.5 s here, and the periodic handle also hears its remaining time in
    // milliseconds.
    return AddDeadLine(GetNowTime() + sec, std::move(c), std::move(e), true);
}

int TimeModule::AddEvery(std::map<int, std::shared_ptr<EveryHandleData>>& table, EveryHandle e, int t) {
    if (!e) return -1;
    const int id = NextId();
    auto data = std::make_shared<EveryHandleData>();
    data->handle = std::move(e);
    data->maxTime = t;
    // No completeTimes entry is made, so the checks pass 0 as the remaining time, and the handle
    // repeats until RemoveTime or Shutdown.
    table[id] = std::move(data);
    return id;
}

int TimeModule::SetEverySecond(EveryHandle e, int t) { return AddEvery(everySecondHandles, std::move(e), t); }

int TimeModule::SetEveryMilliSecond(EveryHandle e, int t) {
    // The table is walked at most once per frame, so an interval shorter than a frame gives one
    // call per frame.
    return AddEvery(everyMillisecondHandles, std::move(e), t);
}

int TimeModule::SetEveryMinute(EveryHandle e, int t) {
    if (!e) return -1;
    // The first minute handle starts the minute clock, so its first call comes a minute later.
    if (everyMinuteHandles.empty()) lastMinute = GetNowTime();
    // Later handles share the running minute: one added 40 s into it with t = 1 is first called 20
    // s later.
    return AddEvery(everyMinuteHandles, std::move(e), t);
}

void TimeModule::RemoveTime(int id) {
    // The id is tried in every table because a deadline and its periodic handle share it; an
    // unknown id changes nothing. Loop and beat timers have their own removal.
    completeHandles.erase(id);
    completeTimes.erase(id);
    everySecondHandles.erase(id);
    everyMillisecondHandles.erase(id);
    everyMinuteHandles.erase(id);
}

// ---- Loop timers ----

int TimeModule::AddLoopTimer(int LoopSteepTime, ActionInt callback, bool AutoPaly, bool UseTimeScale) {
    return AddLoopTimer(LoopSteepTime, false, std::move(callback), AutoPaly, UseTimeScale);
}

int TimeModule::AddLoopTimer(int LoopSteepTime, bool UseGamePause, ActionInt callback, bool AutoPaly,
                             bool UseTimeScale) {
    (void)AutoPaly;
    auto data = std::make_shared<LoopTimerData>();
    data->id = NextId();
    data->LoopSteepTime = LoopSteepTime;
    data->UseGamePause = UseGamePause;
    data->UseTimeScale = UseTimeScale;
    data->CompleteActive = std::move(callback);
    Log::Debug("当前循环计时器个数：{}", loopTimers.size());
    // Queued rather than inserted, so that a callback adding a timer does not alter the table
    // while UpdateLoopTimers works on it.
    AddLoopTimerData.push_back(data);
    return data->id;
}

// The pointer is borrowed from the tables, so use it before the next update can drop the timer. A
// timer already queued for removal is still found until then.
TimeModule::LoopTimerData* TimeModule::FindLoop(int id) {
    const auto found = loopTimers.find(id);
    if (found != loopTimers.end()) return found->second.get();
    // One added this frame waits for the next; its id is good from the moment it is handed out.
    for (const auto& pending : AddLoopTimerData) {
        if (pending->id == id) return pending.get();
    }
    return nullptr;
}

void TimeModule::PlayLoopTimer(int id) {
    LoopTimerData* timer = FindLoop(id);
    if (timer == nullptr) {
        Log::Warning("PlayLoopTimer错误，未找到对应ID[{0}]的数据类", id);
        return;
    }
    // Timer was not touched by the pause, so the count goes on from where it stopped.
    timer->IsPause = false;
}

void TimeModule::PauseLoopTimer(int id, const ActionInt& callback) {
    LoopTimerData* timer = FindLoop(id);
    if (timer == nullptr) {
        Log::Warning("PauseLoopTimer，未找到对应ID[{0}]的数据类", id);
        return;
    }
    timer->IsPause = true;
    // Whole seconds since the last firing, cut off: 2.9 is reported as 2.
    if (callback) callback(TruncToInt(timer->Timer));
}

void TimeModule::ResetLoopTimer(int id, bool IsResetAll) {
    LoopTimerData* timer = FindLoop(id);
    if (timer == nullptr) {
        Log::Warning("ResetLoopTimer，未找到对应ID[{0}]的数据类", id);
        return;
    }
    // The pause flag stays as it is, so a paused timer remains paused at zero.
    timer->Timer = 0;
    if (IsResetAll) timer->TotalTime = 0;
}

int TimeModule::GetLoopTimerValue(int id) {
    LoopTimerData* timer = FindLoop(id);
    if (timer == nullptr) {
        Log::Warning("GetLoopTimerValue，未找到对应ID[{0}]的数据类", id);
        return 0;
    }
    // Counts across firings: a 5-second timer that has run for 12 s answers 12, while
    // PauseLoopTimer would report about 2. Paused time is not included.
    return TruncToInt(timer->TotalTime);
}

void TimeModule::RemoveLoopTimer(int id, const ActionInt& callback) {
    // Queued even for an unknown id; the warning then comes from the next update. A timer removed
    // by another timer's callback can still fire in the pass under way.
    loopTimerRemoveID.push_back(id);
    LoopTimerData* timer = FindLoop(id);
    if (timer != nullptr && callback) callback(TruncToInt(timer->Timer));
}

// ---- Frame timers ----

int TimeModule::AddBeatTimer(float duration, bool UseTimeScale, Action CompleteActive, ActionFloat EveryUpdate,
                             Action EverySecond) {
    auto timer = std::make_shared<BeatTimerDate>();
    timer->id = NextId();
    timer->duration = duration;
    timer->UseTimeScale = UseTimeScale;
    timer->CompleteActive = std::move(CompleteActive);
    timer->UpdateActive = std::move(EveryUpdate);
    NewAddBeatTimer.push_back(timer);
    if (EverySecond) {
        auto second = std::make_shared<BeatTimerDate>();
        // The shared id lets one RemoveBeatTimer call, or the main timer's completion, take out
        // both.
        second->id = timer->id;
        second->duration = 1;
        second->UseTimeScale = UseTimeScale;
        second->isLoop = true;
        second->CompleteActive = std::move(EverySecond);
        NewAddEverySecond.push_back(std::move(second));
    }
    return timer->id;
}

int TimeModule::AddLooping(std::vector<std::shared_ptr<BeatTimerDate>>& pending, float duration, bool UseTimeScale,
                           Action callback) {
    auto timer = std::make_shared<BeatTimerDate>();
    timer->id = NextId();
    timer->duration = duration;
    timer->UseTimeScale = UseTimeScale;
    timer->isLoop = true;
    timer->CompleteActive = std::move(callback);
    // The list chosen by the caller decides which table the timer joins, and duration alone sets
    // its rhythm.
    pending.push_back(timer);
    return timer->id;
}

int TimeModule::AddBeatEverySecondTimer(bool UseTimeScale, Action callback) {
    return AddLooping(NewAddEverySecond, 1, UseTimeScale, std::move(callback));
}

int TimeModule::AddBeatEveryMinuteTimer(bool UseTimeScale, Action callback) {
    return AddLooping(NewAddEveryMinute, 60, UseTimeScale, std::move(callback));
}

// An id that matches no timer is dropped without a warning.
void TimeModule::RemoveBeatTimer(int id) { CashCompleteBeatTimer.push_back(id); }

// ---- The frame tick ----

void TimeModule::Tick(float elapseSeconds, float realElapseSeconds) {
    now = Clock::Current().Now();
    realSinceWake_ += realElapseSeconds;
    beatRealTime = static_cast<float>(realSinceWake_);

    // Computed once, so the four checks judge by the same moment even if a callback refreshes now.
    const double t = GetTime(now);
    // Deadlines come first: a finished one is removed together with its periodic handle, which
    // therefore gets no further call in this frame.
    CheckComplete(t);
    CheckSecond(t);
    CheckMillisecond(t);
    CheckMinute(t);

    UpdateLoopTimers(elapseSeconds, realElapseSeconds);
    UpdateBeatTimers(elapseSeconds, realElapseSeconds);
}

void TimeModule::CheckComplete(double t) {
    if (completeHandles.empty()) return;
    // Callbacks may add or remove timers: walk a copy, and re-check each time against the table.
    const auto snapshot = Snapshot(completeHandles);
    std::vector<int> done;
    for (const auto& [id, handler] : snapshot) {
        if (!handler) continue;
        const auto time = completeTimes.find(id);
        // A deadline removed by an earlier callback in this walk is missing here and does not run.
        // Several due at once run in the order of their ids, not of their deadlines.
        if (time == completeTimes.end() || time->second > t) continue;
        handler(id);
        // Erased after the walk, so the entry still exists during its own callback, and a
        // RemoveTime from inside that callback does no harm.
        done.push_back(id);
    }
    for (int id : done) RemoveTime(id);
}

void TimeModule::CheckSecond(double t) {
    // A wall clock moved back restarts the count from there; otherwise the periodic calls would
    // stand still until the clock caught up again.
    if (t < lastTime) lastTime = t;
    // lastTime stays put on this return, so short frames add up until a full second has passed.
    if (t - lastTime < 1000) return;
    // The real gap goes in, not a flat 1: after 1016 ms the handles gather 1.016 s, so an interval
    // of several seconds does not fall behind by the extra milliseconds of each pass.
    const float added = static_cast<float>((t - lastTime) / 1000);
    for (const auto& [id, data] : Snapshot(everySecondHandles)) {
        const auto time = completeTimes.find(id);
        // Whole seconds, cut off: 2500 ms left is reported as 2. A handle without a deadline hears
        // 0.
        const int remaining =
            time == completeTimes.end() ? 0 : ClampToInt(TruncToInt64(time->second - t) / 1000);
        data->Call(id, remaining, added);
    }
    lastTime = t;
}

void TimeModule::CheckMillisecond(double t) {
    if (t < lastMillisecond) lastMillisecond = t;
    if (!(t > lastMillisecond)) return;
    const float added = static_cast<float>(t - lastMillisecond);
    // Every frame: no copy of an empty table.
    if (!everyMillisecondHandles.empty()) {
        for (const auto& [id, data] : Snapshot(everyMillisecondHandles)) {
            const auto time = completeTimes.find(id);
            const int remaining = time == completeTimes.end() ? 0 : TruncToInt(time->second - t);
            data->Call(id, remaining, added);
        }
    }
    // Moved on even with an empty table, so a new handle is not credited with the time before it
    // was added, beyond the current frame.
    lastMillisecond = t;
}

void TimeModule::CheckMinute(double t) {
    if (t < lastMinute) lastMinute = t;
    // With no handles lastMinute is left to go stale, which is why SetEveryMinute sets it for the
    // first one.
    if (t - lastMinute < 60000 || everyMinuteHandles.empty()) return;
    const float added = static_cast<float>((t - lastMinute) / 60000);
    for (const auto& [id, data] : Snapshot(everyMinuteHandles)) {
        // The remaining time is passed in whole minutes: 90000 ms left is reported as 1.
        const auto time = completeTimes.find(id);
        const int remaining =
            time == completeTimes.end() ? 0 : ClampToInt(TruncToInt64(time->second - t) / 60000);
        data->Call(id, remaining, added);
    }
    lastMinute = t;
}

void TimeModule::UpdateLoopTimers(float elapseSeconds, float realElapseSeconds) {
    // Every frame: with no loop timer at all there is nothing to do.
    if (loopTimers.empty() && AddLoopTimerData.empty() && loopTimerRemoveID.empty()) return;
    // The pending ones first, so that a timer removed before its first frame is found.
    std::vector<std::shared_ptr<LoopTimerData>> added;
    added.swap(AddLoopTimerData);
    for (auto& timer : added) loopTimers[timer->id] = std::move(timer);

    std::vector<int> removals;
    // Taking the list over first leaves the member empty for requests made by this frame's
    // callbacks, which wait for the next update. An id queued twice is erased once and then warned
    // about.
    removals.swap(loopTimerRemoveID);
    for (int id : removals) {
        const auto found = loopTimers.find(id);
        if (found == loopTimers.end()) {
            Log::Warning("RemoveLoopTimer，未找到对应ID[{0}]的数据类", id);
            continue;
        }
        found->second->CompleteActive = nullptr;
        loopTimers.erase(found);
    }

    // No callback runs in this loop, so the table can be walked directly. All timers gain their
    // time before the first one fires.
    for (auto& [id, timer] : loopTimers) {
        if (timer->IsPause || !IsFocus) continue;
        // Scaled timers take the frame's logical seconds whatever their length; the one-second
        // limit below concerns real time.
        float dt = elapseSeconds;
        if (!timer->UseTimeScale) {
            // A long real frame (a stall, the app coming back) is not counted.
            if (realElapseSeconds > 1) continue;
            dt = realElapseSeconds;
        }
        timer->Timer += dt;
        timer->TotalTime += dt;
    }

    for (const auto& [id, timer] : Snapshot(loopTimers)) {
        if (timer->Timer >= static_cast<float>(timer->LoopSteepTime)) {
            // The overshoot is dropped: a 5-second timer reaching 5.3 starts again from 0. Zeroing
            // before the callback means that a pause made inside it reports 0, and the callback
            // receives the step, not the time gathered.
            timer->Timer = 0;
            if (timer->CompleteActive) timer->CompleteActive(timer->LoopSteepTime);
        }
    }
}

void TimeModule::UpdateBeatTimers(float elapseSeconds, float realElapseSeconds) {
    // Every frame: with no beat timer at all, pending or finished, there is nothing to do.
    if (dicBeatTimer.empty() && dicEverySecondTimer.empty() && dicEveryMinuteTimer.empty() && NewAddBeatTimer.empty() &&
        NewAddEverySecond.empty() && NewAddEveryMinute.empty() && CashCompleteBeatTimer.empty() &&
        CompleteBeatTimer.empty()) {
        return;
    }
    // The pending ones first, so that a timer removed before its first frame is taken out too.
    const auto addPending = [](std::vector<std::shared_ptr<BeatTimerDate>>& pending,
                               std::map<int, std::shared_ptr<BeatTimerDate>>& table) {
        std::vector<std::shared_ptr<BeatTimerDate>> added;
        added.swap(pending);
        for (auto& timer : added) table[timer->id] = std::move(timer);
    };
    addPending(NewAddBeatTimer, dicBeatTimer);
    addPending(NewAddEverySecond, dicEverySecondTimer);
    addPending(NewAddEveryMinute, dicEveryMinuteTimer);

    for (int id : CashCompleteBeatTimer) {
        // The list may already hold timers that completed in the last frame; the search keeps an
        // id from being entered twice.
        if (std::find(CompleteBeatTimer.begin(), CompleteBeatTimer.end(), id) == CompleteBeatTimer.end()) {
            CompleteBeatTimer.push_back(id);
        }
    }
    CashCompleteBeatTimer.clear();

    // An id can sit in two tables, as a one-shot timer and its per-second companion, so each table
    // is tried.
    for (int id : CompleteBeatTimer) {
        dicBeatTimer.erase(id);
        dicEverySecondTimer.erase(id);
        dicEveryMinuteTimer.erase(id);
    }
    CompleteBeatTimer.clear();

    // True when a one-shot timer completes in this step.
    const auto advance = [elapseSeconds, realElapseSeconds](BeatTimerDate& timer) {
        if (timer.isComplete || !IsFocus) return false;
        if (timer.UseTimeScale) {
            timer.Timer += elapseSeconds;
        } else {
            if (realElapseSeconds > 1) return false;
            timer.Timer += realElapseSeconds;
        }
        // Called before the completion test, so the last update can report slightly more than
        // duration.
        if (timer.UpdateActive) timer.UpdateActive(timer.Timer);
        if (timer.Timer < timer.duration) return false;
        if (timer.CompleteActive) timer.CompleteActive();
        if (timer.isLoop) {
            // The overshoot is kept, unlike with loop timers: a 1-second timer at 1.25 goes on
            // from 0.25. There is one firing per frame, so a scaled frame of 3.5 s fires now and
            // leaves 2.5 to be worked off in the following frames.
            timer.Timer -= timer.duration;
            return false;
        }
        timer.isComplete = true;
        return true;
    };

    // The per-second timers go first, so with half-second frames a 3-second timer's companion
    // makes its third call before the timer itself completes.
    for (const auto& [id, timer] : Snapshot(dicEverySecondTimer)) advance(*timer);
    for (const auto& [id, timer] : Snapshot(dicBeatTimer)) {
        // Taken out with its per-second companion at the start of the next frame.
        if (advance(*timer)) CompleteBeatTimer.push_back(id);
    }
    for (const auto& [id, timer] : Snapshot(dicEveryMinuteTimer)) advance(*timer);
}

// ---- Framework hooks ----

void TimeModule::GamePause(bool paused) {
    if (!paused) return;
    for (const auto& [id, timer] : Snapshot(loopTimers)) {
        if (!timer->UseGamePause) continue;
        // Here the callback receives the whole seconds gathered so far, for example 3 at 3.7,
        // instead of the full step. Timers still waiting in AddLoopTimerData are not included.
        if (timer->CompleteActive) timer->CompleteActive(TruncToInt(timer->Timer));
        // TotalTime is kept, so GetLoopTimerValue still counts the time before the pause.
        timer->Timer = 0;
    }
}

// Deadlines and periodic handles do not look at the flag; they follow the wall clock at each Tick.
void TimeModule::GameFocus(bool focused) { IsFocus = focused; }

void TimeModule::Shutdown() {
    completeHandles.clear();
    completeTimes.clear();
    everySecondHandles.clear();
    everyMillisecondHandles.clear();
    everyMinuteHandles.clear();
    loopTimers.clear();
    AddLoopTimerData.clear();
    loopTimerRemoveID.clear();
    dicBeatTimer.clear();
    dicEverySecondTimer.clear();
    dicEveryMinuteTimer.clear();
    NewAddBeatTimer.clear();
    NewAddEverySecond.clear();
    NewAddEveryMinute.clear();
    CashCompleteBeatTimer.clear();
    CompleteBeatTimer.clear();
    // Numbering starts again at 1, so ids from before must be forgotten: they may soon belong to
    // new timers. The static clock settings are left alone; Drop resets those.
    timeId = 0;
    lastTime = 0;
    lastMinute = 0;
}

}  // namespace idletree
