#pragma once
// The module clock and the general timers: wall-clock deadlines and countdowns with periodic
// callbacks, free periodic callbacks, loop timers on frame time and frame timers. The game itself
// only reads the clock (GetNowTimeLong); the timers are services for whoever needs them.
//
// One module per process, ticked once per frame by the frame driver. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DateTime.h"

namespace idletree {

class TimeModule {
public:
    using CompleteHandler = std::function<void(int id)>;
    using EveryHandle = std::function<void(int id, int time)>;
    using Action = std::function<void()>;
    using ActionInt = std::function<void(int)>;
    using ActionFloat = std::function<void(float)>;

    // A periodic callback: fires once `curTime` has gathered `maxTime` (in its table's unit:
    // ms, s or min); what is left over is dropped.
    struct EveryHandleData {
        EveryHandle handle;
        int maxTime = 0;
        float curTime = 0;

        void Call(int id, int time, float addTime);
    };

    struct LoopTimerData {
        int id = 0;
        int LoopSteepTime = 0;  // whole seconds
        bool UseGamePause = false;
        bool UseTimeScale = false;
        ActionInt CompleteActive;
        float Timer = 0;      // seconds since the last firing
        bool IsPause = false;
        float TotalTime = 0;  // seconds since creation or the last full reset
    };

    struct BeatTimerDate {
        int id = 0;
        float duration = 0;  // seconds
        float Timer = 0;     // seconds
        bool UseTimeScale = false;
        bool isLoop = false;
        bool isComplete = false;
        Action CompleteActive;
        ActionFloat UpdateActive;
        bool IsPause = false;  // kept for callers; the tick does not look at it
    };

    // ---- Process-wide state -------------------------------------------------------------

    // The origin of every stored timestamp: 1970-01-01 08:00:00 of the local wall clock.
    inline static const DateTime defaultTime = Clock::TimestampEpoch();
    // Origin of the module clock. Starts at defaultTime already, so the clock reads the
    // timestamp scale even before the module has woken.
    inline static DateTime startTime = Clock::TimestampEpoch();
    // The local time, refreshed every frame and by every GetNow… call.
    inline static DateTime now;
    // Offset of a server clock in ms; only GetTime and GetNowTime add it.
    inline static double timeDifference = 0;
    inline static bool isInit = false;
    // While false, loop timers and frame timers stand still.
    inline static bool IsFocus = true;

    // ---- The module -----------------------------------------------------------------------

    // Created (and woken) on first use.
    static TimeModule& Instance();
    static bool Exists();
    // Destroys the module and puts the process-wide state back to its start values.
    static void Drop();

    TimeModule(const TimeModule&) = delete;
    TimeModule& operator=(const TimeModule&) = delete;

    // ---- Clock ----------------------------------------------------------------------------

    // (t − startTime) in ms, plus the server offset.
    static double GetTime(DateTime t);
    static double GetNowTime();
    // Whole seconds since startTime, without the server offset (saturates at the int range).
    static int GetNowTimeInt();
    // Whole ms since startTime, without the server offset: the stored-timestamp scale.
    static std::int64_t GetNowTimeLong();
    // Real frame time since the module woke, in ms.
    float RealtimeSinceStartup() const;
    // `t` is a server time in seconds on the module clock.
    void SetServerTime(double t);
    // Seconds from startTime to the coming midnight.
    static std::int64_t GetToDayZeroTime();
    // Seconds from startTime to midnight after next.
    static std::int64_t GetNextDayTwoTime();
    // Moves startTime to midnight of that date; a date that does not exist is refused with a
    // warning and changes nothing.
    static void SetStartTime(int year, int month, int day);

    // ---- Deadlines, countdowns, periodic handles --------------------------------------------
    // Each returns the new id, or −1 when the required callback is missing.

    // `deadLine` in seconds on the module clock; `e` (optional) is called every second.
    int SetDeadLine(int deadLine, CompleteHandler c, EveryHandle e = nullptr);
    // As SetDeadLine with the seconds as text; text that is not a number is refused with −1.
    int SetDeadLineStr(const std::string& deadLine, CompleteHandler c, EveryHandle e = nullptr);
    // `deadLine` in ms on the module clock.
    int SetDeadLineMs(double deadLine, CompleteHandler c, EveryHandle e = nullptr);
    int SetCountDown(int sec, CompleteHandler c, EveryHandle e = nullptr);
    // `sec` is in milliseconds here; `e` is called every millisecond tick.
    int SetCountDownByMillisecond(int sec, CompleteHandler c, EveryHandle e = nullptr);
    int SetEverySecond(EveryHandle e, int t);
    int SetEveryMilliSecond(EveryHandle e, int t);
    int SetEveryMinute(EveryHandle e, int t);
    void RemoveTime(int id);

    // ---- Loop timers (start with the next frame) --------------------------------------------
    // AutoPaly is accepted for callers' sake; a new loop timer always runs.
    int AddLoopTimer(int LoopSteepTime, ActionInt callback, bool AutoPaly, bool UseTimeScale);
    int AddLoopTimer(int LoopSteepTime, bool UseGamePause, ActionInt callback, bool AutoPaly,
                     bool UseTimeScale);
    void PlayLoopTimer(int id);
    void PauseLoopTimer(int id, const ActionInt& callback = nullptr);
    void ResetLoopTimer(int id, bool IsResetAll);
    int GetLoopTimerValue(int id);
    // Removed at the start of the next frame; the callback, when given, hears the time so far.
    void RemoveLoopTimer(int id, const ActionInt& callback = nullptr);

    // ---- Frame timers (start with the next frame) -------------------------------------------
    // A one-shot timer; with EverySecond also a 1-second looping timer under the same id.
    int AddBeatTimer(float duration, bool UseTimeScale, Action CompleteActive,
                     ActionFloat EveryUpdate = nullptr, Action EverySecond = nullptr);
    int AddBeatEverySecondTimer(bool UseTimeScale, Action callback);
    int AddBeatEveryMinuteTimer(bool UseTimeScale, Action callback);
    // Removed at the start of the next frame.
    void RemoveBeatTimer(int id);

    // ---- Frame and framework hooks ----------------------------------------------------------

    // Once per frame: the frame's logical (scaled) and real seconds.
    void Tick(float elapseSeconds, float realElapseSeconds);
    // A game pause hands every pause-aware loop timer its time so far and starts it again.
    void GamePause(bool paused);
    void GameFocus(bool focused);
    // Forgets every timer and zeroes the counters.
    void Shutdown();

private:
    TimeModule();
    void Awake();

    int NextId() { return ++timeId; }
    int AddDeadLine(double completeMs, CompleteHandler c, EveryHandle e, bool everyMillisecond);
    int AddEvery(std::map<int, std::shared_ptr<EveryHandleData>>& table, EveryHandle e, int t);
    void CheckComplete(double t);
    void CheckSecond(double t);
    void CheckMillisecond(double t);
    void CheckMinute(double t);
    void UpdateLoopTimers(float elapseSeconds, float realElapseSeconds);
    void UpdateBeatTimers(float elapseSeconds, float realElapseSeconds);
    int AddLooping(std::vector<std::shared_ptr<BeatTimerDate>>& pending, float duration,
                   bool UseTimeScale, Action callback);
    LoopTimerData* FindLoop(int id);

    int timeId = 0;
    double lastTime = 0;         // module-clock ms of the last second tick
    double lastMillisecond = 0;  // … of the last millisecond tick
    double lastMinute = 0;       // … of the last minute tick
    float beatRealTime = 0;      // seconds since the module woke
    double realSinceWake_ = 0;   // the same, summed in double so long runs stay exact

    std::map<int, CompleteHandler> completeHandles;
    std::map<int, double> completeTimes;
    std::map<int, std::shared_ptr<EveryHandleData>> everySecondHandles;
    std::map<int, std::shared_ptr<EveryHandleData>> everyMillisecondHandles;
    std::map<int, std::shared_ptr<EveryHandleData>> everyMinuteHandles;

    std::map<int, std::shared_ptr<LoopTimerData>> loopTimers;
    std::vector<std::shared_ptr<LoopTimerData>> AddLoopTimerData;
    std::vector<int> loopTimerRemoveID;

    std::map<int, std::shared_ptr<BeatTimerDate>> dicBeatTimer;
    std::map<int, std::shared_ptr<BeatTimerDate>> dicEverySecondTimer;
    std::map<int, std::shared_ptr<BeatTimerDate>> dicEveryMinuteTimer;
    std::vector<std::shared_ptr<BeatTimerDate>> NewAddBeatTimer;
    std::vector<std::shared_ptr<BeatTimerDate>> NewAddEverySecond;
    std::vector<std::shared_ptr<BeatTimerDate>> NewAddEveryMinute;
    std::vector<int> CashCompleteBeatTimer;  // removals asked for
    std::vector<int> CompleteBeatTimer;      // removals due at the start of the next frame

    inline static TimeModule* instance_ = nullptr;
};

}  // namespace idletree
