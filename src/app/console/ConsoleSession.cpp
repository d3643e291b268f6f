/*
 * Runs the console's commands against the game in this process. Execute looks the first word up in
 * a table, calls the member function behind it and gives back a text for commands that have a
 * value; a refusal is a thrown ConsoleError. Commands reach the state through the paths of
 * ConsolePaths, through the player, or by pressing widgets, and those that may open a form then
 * run frames until nothing is loading. Start has to succeed before the other commands are of use,
 * and it runs again for a restart and after an import. The watch counts are shared with a hook on
 * the event bus, and they outlive a restart.
 */
#include "app/console/ConsoleSession.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/console/ConsolePaths.h"
#include "app/console/ConsoleWidgets.h"
#include "core/FieldTable.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "events/Messenger.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentCtr.h"
#include "persistence/PermanentMgr.h"
#include "persistence/RecordJson.h"
#include "platform/AdService.h"
#include "platform/ChangeCount.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "persistence/SaveTransfer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Sound.h"
#include "platform/UIFormId.h"
#include "platform/UIFormManager.h"
#include "screens/GameUIForm.h"
#include "screens/NodeLayerUIForm.h"
#include "screens/NodeUIForm.h"

namespace idletree {

namespace {

// What the loader would refuse or repair in the records the next save would write.
std::vector<std::string> SaveProblems() {
    std::vector<std::string> problems;
    // The probe is taken by value: the repair works on this copy, and its notes are what is wanted
    // here. Taking it by reference would tie the check to the object it inspects.
    const auto check = [&problems](auto probe) {
        if (auto bad = FindUnparsableAmount(probe)) problems.push_back(*bad + ": the game would not load a save holding it");
        for (std::string& note : RepairImpossibleValues(probe)) problems.push_back(std::move(note));
    };
    // A controller that does not exist, or one without a record, adds no problems. Existence is
    // tested first so that the check does not ask for an instance that is not there.
    if (const GlobalMgr* g = GlobalCtr::Exists() ? GlobalCtr::I().globalMgr : nullptr) check(g->RecordToSave());
    if (const PermanentMgr* p = PermanentCtr::Exists() ? PermanentCtr::I().m_permanentMgr : nullptr) {
        check(p->RecordToSave());
    }
    return problems;
}

constexpr std::string_view kDisplaySuffix = ":display";

// The challenge cards are the entries of the layer panel's list on its challenge tab, keyed by
// challenge id; a tap presses the entry's button.
constexpr std::string_view kChallengeForm = "NodeLayerUIForm";
constexpr std::string_view kChallengeCardButton = "btn_ClickB";

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Arguments after the command word: at least `min`, at most `max`.
void Arity(const std::vector<std::string>& a, std::size_t min, std::size_t max, std::string_view usage) {
    // The command word itself is not counted, but a sub-word is: "chall enter 11" has two
    // arguments. The list must hold at least the command word, or the subtraction would wrap
    // around.
    const std::size_t n = a.size() - 1;
    if (n < min) throw ConsoleError("missing argument: " + std::string(usage));
    if (n > max) throw ConsoleError("too many arguments: " + std::string(usage));
}

// A typed argument; a text it cannot read is a bad value.
template <class T>
T Argument(std::string_view text, std::string_view what) {
    try {
        return ParseFieldValue<T>(text);
    } catch (const FieldError& e) {
        throw ConsoleError("bad value for " + std::string(what) + ": " + e.what());
    }
}

// NaN and the infinities are refused in both modes. Negative values pass where the caller allows
// them, which is how clock add can go backwards while frames and wait cannot.
double Seconds(std::string_view text, std::string_view what, bool allowNegative) {
    const double s = Argument<double>(text, what);
    if (!std::isfinite(s) || (!allowNegative && s < 0)) {
        throw ConsoleError("bad value for " + std::string(what) + ": " + Quote(text) +
                           (allowNegative ? " is not a finite number of seconds" : " is not a number of seconds of 0 or more"));
    }
    return s;
}

// The first of the two words stands for true, so the order of the arguments matters: Focus passes
// "gained" before "lost". The comparison is exact, with no other spelling taken.
bool OnOff(std::string_view text, std::string_view on, std::string_view off, std::string_view what) {
    if (text == on) return true;
    if (text == off) return false;
    throw ConsoleError("bad value for " + std::string(what) + ": " + Quote(text) + " (" + std::string(on) + " or " +
                       std::string(off) + ")");
}

void RunFrames(long long n, double dt) {
    for (long long i = 0; i < n; ++i) Engine::Frame(dt);
}

GameUIForm& MainScreen() {
    GameUIForm* form = GameApp::MainScreen();
    if (form == nullptr) throw ConsoleError("the main screen is not open");
    return *form;
}

// The main screen's tap attack, once the screen has one.
template <class F>
bool Attack(F& form, float multiplier) {
    // The test depends on the template parameter, so a form without a matching Attack selects the
    // other branch instead of failing to compile. The false returned there becomes an error in
    // Tap.
    if constexpr (requires { form.Attack(multiplier); }) {
        form.Attack(multiplier);
        return true;
    } else {
        (void)form;
        (void)multiplier;
        return false;
    }
}

// A stored setting as the console shows it: floats written by the store as floats.
std::string SettingText(const nlohmann::json& v) {
    // The unsigned test comes before the integer one because the JSON library counts unsigned
    // numbers as integers too. The other way round, a value above the range of long long would be
    // read through the signed type.
    if (v.is_boolean()) return FieldText(v.get<bool>());
    if (v.is_number_unsigned()) return FieldText(v.get<unsigned long long>());
    if (v.is_number_integer()) return FieldText(v.get<long long>());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        const float f = static_cast<float>(d);
        // A value that survives the trip to float and back is shown as a float. 0.1 stored from a
        // float passes, being the float's exact value widened; 0.1 stored from a double loses bits
        // on the way and is shown as a double.
        return static_cast<double>(f) == d ? FieldText(f) : FieldText(d);
    }
    if (v.is_string()) return FieldText(v.get<std::string>());
    return v.dump();
}

// Looks at the first character alone, as a gate in front of the real parse: words that start with
// a letter, "NaN" among them, are kept as strings by the setting command.
bool LooksNumeric(std::string_view text) {
    if (text.empty()) return false;
    const char c = text[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// A whole number as `setting` takes it: decimal digits after a sign at most.
bool IsDecimalInteger(std::string_view text) {
    // Puts no limit on the length, so that a number too big for an int is still recognised as
    // whole and refused as such, not taken for a float. A sign alone is not a number.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Its value when it fits an int.
std::optional<int> IntValue(std::string_view text) {
    // The text must have passed IsDecimalInteger, since front needs at least one character.
    // from_chars takes a minus but no plus, so the plus is dropped first: "+7" gives 7. 2147483648
    // is out of range and gives nothing.
    if (text.front() == '+') text.remove_prefix(1);
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// The user data `open` hands a form from its arguments, as the command writes it; nothing for
// user data that does not come from them.
std::optional<std::string> UserDataText(const std::any& data) {
    // The pointer form of any_cast gives null for any type but the exact one stored, so the types
    // tried here must be the very ones Open puts in. A form opened with the pair or with the main
    // screen's pointer gives no text and is not compared.
    if (const auto* layer = std::any_cast<Layer>(&data)) return std::string(LayerName(*layer));
    if (const auto* group = std::any_cast<int>(&data)) return "group " + std::to_string(*group);
    if (const auto* amount = std::any_cast<BigDouble>(&data)) return FieldText(*amount);
    return std::nullopt;
}

// How a player closes a form that takes user data.
std::string CloseHint(UIFormId id, const UIFormLogic& form) {
    switch (id) {
        case UIFormId::NodeLayerUI: return "click " + form.ClassName() + " btn_CloseSelf";
        case UIFormId::NodeUI: return "click " + form.ClassName() + " btn_Close";
        case UIFormId::OfflineUI: return "click " + form.ClassName() + " btn_CloseBefore, which takes the offer";
        default: return "press its close button";
    }
}

// Passes when the request carries nothing to compare or when both texts are equal. With the layer
// panel open on ZF, "open 213 TG" is refused with a hint how to close it, while "open 213 ZF" goes
// on.
void CheckSameUserData(UIFormId id, const std::string& name, const UIFormLogic& open, const std::any& asked) {
    const auto wanted = UserDataText(asked);
    if (!wanted) return;
    const auto shown = UserDataText(open.UserData());
    if (shown == wanted) return;
    throw ConsoleError("form " + name + " is already open" + (shown ? " with " + *shown : std::string()) +
                       ", not " + *wanted + ": close it first (" + CloseHint(id, open) + ")");
}

}  // namespace

ConsoleSession::ConsoleSession(std::filesystem::path dataDirectory)
    : m_dataDirectory(std::move(dataDirectory)),
      m_watches(std::make_shared<std::map<std::string, Watch, std::less<>>>()) {
    // Counted at the bus itself: a broadcast nobody listens to counts as well. The hook stays
    // across restarts, and so do the counts.
    auto watches = m_watches;
    // The hook holds its own share of the map and no pointer to the session, so the map lives as
    // long as the hook does.
    MessengerInternal::SetBroadcastHook([watches](const std::string& eventType, const std::string& argText) {
        auto found = watches->find(eventType);
        // Looks the event up without inserting it, so events that nobody asked to watch leave no
        // entry, and Count can still tell them apart.
        if (found == watches->end()) return;
        ++found->second.count;
        found->second.last = argText;
    });
}

ConsoleSession::~ConsoleSession() { MessengerInternal::SetBroadcastHook({}); }

// Throws ConsoleError both when the start itself throws and when the main screen is not reached
// within kMaxStartFrames. The log capture is ended on either way out.
void ConsoleSession::Start() {
    // The log has its file in the data directory; what went wrong last says why a start is stuck.
    Log::StartCapture(200);
    std::string stuck;
    bool opened = false;
    try {
        GameApp::Start(m_dataDirectory);
        opened = GameApp::RunUntilMainScreen(kMaxStartFrames, kFrameSeconds, &stuck);
        // The main screen opens the layer selector as it opens: a script starts on the screen a
        // player first sees, selector included.
        const UIFormManager& forms = UIFormManager::Instance();
        // Waits ten frames at most and stops as soon as the selector is found. A build without
        // that form, or a start that did not open the main screen, skips the wait, and a selector
        // that does not appear in time is no error here.
        for (int i = 0; opened && i < 10 && forms.HasFormClass(UIFormId::SelectUI) &&
                        forms.FindUIForm("SelectUIForm") == nullptr;
             ++i) {
            Engine::Frame(kFrameSeconds);
        }
    } catch (const std::exception& e) {
        Log::StopCapture();
        throw ConsoleError(std::string("failed: ") + e.what());
    }
    std::string lastError;
    // Later lines overwrite earlier ones, so the last error logged is the one that is kept. The
    // lines are read before the capture is stopped.
    for (const LogLine& l : Log::Captured()) {
        if (l.level == LogLevel::Error) lastError = l.text;
    }
    Log::StopCapture();
    if (!opened) {
        std::string message = "stuck in " + (stuck.empty() ? std::string("no procedure") : stuck) +
                              " after " + std::to_string(kMaxStartFrames) + " frames";
        if (!lastError.empty()) message += " (" + lastError + ")";
        throw ConsoleError(message);
    }
}

std::optional<std::string> ConsoleSession::Execute(const std::vector<std::string>& words) {
    using Command = Result (ConsoleSession::*)(const Args&);
    static const std::map<std::string, Command, std::less<>> commands = {
        {"get", &ConsoleSession::Get},         {"set", &ConsoleSession::Set},
        {"frames", &ConsoleSession::Frames},   {"wait", &ConsoleSession::Wait},
        {"pause", &ConsoleSession::Pause},     {"clock", &ConsoleSession::ClockCommand},
        {"reset", &ConsoleSession::Reset},     {"buy", &ConsoleSession::Buy},
        {"chall", &ConsoleSession::Chall},     {"tap", &ConsoleSession::Tap},
        {"save", &ConsoleSession::Save},       {"restart", &ConsoleSession::Restart},
        {"focus", &ConsoleSession::Focus},     {"ad", &ConsoleSession::Ad},
        {"open", &ConsoleSession::Open},       {"click", &ConsoleSession::Click},
        {"ui", &ConsoleSession::Ui},           {"slide", &ConsoleSession::Slide},
        {"toggle", &ConsoleSession::Toggle},   {"setting", &ConsoleSession::Setting},
        {"sound", &ConsoleSession::Sound},     {"watch", &ConsoleSession::WatchCommand},
        {"count", &ConsoleSession::Count},     {"last", &ConsoleSession::Last},
    };
    // The list must not be empty: at throws on one without a command word.
    const std::string& name = words.at(0);
    auto found = commands.find(name);
    if (found == commands.end()) throw ConsoleError("unknown command " + Quote(name) + " (idletree console --help lists them)");
    // A command that throws leaves from here, so neither the change note nor the restart check
    // below runs for it.
    Result result = (this->*found->second)(words);
    // A command may set the state directly: the screens show it on the next frame.
    ChangeCount::Note();
    // An import from the settings screen replaced the files: the game starts again from them.
    if (SaveTransfer::TakeRestartRequest()) {
        // The result was taken before the reset and is still returned after it, so the command
        // that started the import answers like any other. A start that fails here surfaces as that
        // command's error.
        ResetProcessState();
        Start();
    }
    return result;
}

// ---- values -----------------------------------------------------------------------------------

ConsoleSession::Result ConsoleSession::Get(const Args& a) {
    Arity(a, 1, 1, "get PATH");
    std::string_view path = a[1];
    ValueForm form = ValueForm::Save;
    // "ctr.Number:display" becomes the path "ctr.Number" read in its display form. The suffix
    // needs something in front of it; ":display" alone stays whole and is refused as an unknown
    // path.
    if (path.size() > kDisplaySuffix.size() && path.ends_with(kDisplaySuffix)) {
        path.remove_suffix(kDisplaySuffix.size());
        form = ValueForm::Display;
    }
    const BoundPath b = ResolvePath(path);
    try {
        return b.get(form);
    } catch (const FieldError& e) {
        throw ConsoleError("cannot read " + std::string(path) + ": " + e.what());
    }
}

// Resolves the path, notes the problems already there, writes the value and looks for new
// problems. The order matters: both the old problems and the old text have to be read before the
// write, or there would be nothing to compare with or go back to.
ConsoleSession::Result ConsoleSession::Set(const Args& a) {
    Arity(a, 2, 2, "set PATH VALUE");
    const std::string_view path = a[1];
    if (path.ends_with(kDisplaySuffix)) {
        throw ConsoleError("bad value for " + std::string(path) + ": " + std::string(kDisplaySuffix) + " is for reading; set the path itself");
    }
    const BoundPath b = ResolvePath(path);
    if (!b.set) throw ConsoleError(b.readOnlyReason.empty() ? std::string(path) + " can only be read" : b.readOnlyReason);
    // A live value (a layer's, a number the records mirror) is checked as the next save would
    // write it: one the loader would not read back as it stands is refused and put back, so that
    // the next start does not disagree with this one.
    const std::vector<std::string> before = SaveProblems();
    // Read in the save form because it may be handed back to the path's setter, and display text
    // can be rounded.
    const std::string old = b.get ? b.get(ValueForm::Save) : std::string();
    try {
        b.set(a[2]);
    } catch (const FieldError& e) {
        throw ConsoleError("bad value for " + std::string(path) + ": " + e.what());
    }
    for (const std::string& problem : SaveProblems()) {
        // Problems are compared by their text, and those present before the write are not held
        // against it. A state that already has a problem can thus still be changed elsewhere; the
        // first problem that is new undoes the write.
        if (std::find(before.begin(), before.end(), problem) != before.end()) continue;
        if (b.get) {
            try {
                b.set(old);
            } catch (const FieldError&) {
                // The value read a moment ago is one the path takes.
            }
        }
        throw ConsoleError("bad value for " + std::string(path) + ": no game can hold that value (" + problem + ")");
    }
    return std::nullopt;
}

// ---- time ---------------------------------------------------------------------------------------

ConsoleSession::Result ConsoleSession::Frames(const Args& a) {
    Arity(a, 1, 2, "frames N [DT]");
    const long long n = Argument<long long>(a[1], "frames N");
    if (n < 0) throw ConsoleError("bad value for frames N: " + Quote(a[1]) + " is below 0");
    // The frame length is optional and falls back to the same step that wait uses. Zero frames is
    // a valid request and runs nothing.
    const double dt = a.size() > 2 ? Seconds(a[2], "frames DT", false) : kFrameSeconds;
    RunFrames(n, dt);
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Wait(const Args& a) {
    Arity(a, 1, 1, "wait SECONDS");
    const double s = Seconds(a[1], "wait SECONDS", false);
    // Time passes in whole frames, rounded to the nearest: a wait worth 2.4 frames runs 2, one
    // worth 2.5 runs 3, and one worth 0.4 runs none.
    const double frames = std::round(s / kFrameSeconds);
    // Compared while still a double, because converting a value out of range to an integer is
    // undefined. A quotient that overflowed to infinity is caught here as well.
    if (frames > static_cast<double>(std::numeric_limits<int>::max())) {
        throw ConsoleError("bad value for wait SECONDS: " + Quote(a[1]) + " is too long");
    }
    RunFrames(static_cast<long long>(frames), kFrameSeconds);
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Pause(const Args& a) {
    Arity(a, 1, 1, "pause on|off");
    Engine::SetPaused(OnOff(a[1], "on", "off", "pause"));
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::ClockCommand(const Args& a) {
    if (a.size() == 1) return Clock::Current().Now().ToIso();
    const std::string& sub = a[1];
    // The sub-word is judged before the number of words, so a mistyped one is answered with the
    // list of valid forms and not with a complaint about a missing argument.
    if (sub != "set" && sub != "add") {
        throw ConsoleError("bad value for clock: " + Quote(sub) + " (clock, clock set YYYY-MM-DDTHH:MM:SS, clock add SECONDS)");
    }
    Arity(a, 2, 2, sub == "set" ? "clock set YYYY-MM-DDTHH:MM:SS" : "clock add SECONDS");
    // Moving the real clock means leaving it: a fake one takes over from the real now.
    auto fake = [] {
        // Goes on with a fake clock that is already in use, so several moves add up; a new one
        // would start again from the current time.
        FakeClock* f = Clock::CurrentFake();
        return f != nullptr ? f : &Clock::UseFake(Clock::Current().Now());
    };
    if (sub == "set") {
        std::string error;
        // Parsed before the fake clock is asked for, so a text refused here leaves the clock in
        // use as it was.
        const auto t = DateTime::TryParseIso(a[2], error);
        if (!t) throw ConsoleError("bad value for clock set: " + error);
        fake()->Set(*t);
    } else {
        fake()->Add(Seconds(a[2], "clock add", true));
    }
    return std::nullopt;
}

// ---- the game -----------------------------------------------------------------------------------

ConsoleSession::Result ConsoleSession::Reset(const Args& a) {
    Arity(a, 1, 2, "reset LAYER [force]");
    const Layer layer = ParseLayerName(a[1]);
    const bool force = a.size() > 2;
    // The flag is a fixed word, and anything else in its place is an error, so that a typing
    // mistake does not quietly turn into an ordinary reset.
    if (force && a[2] != "force") throw ConsoleError("bad value for reset: " + Quote(a[2]) + " (only force may follow the layer)");
    GlobalCtr::I().Player->DoReset(layer, force);
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Buy(const Args& a) {
    // Lets one to three arguments through so that the kind can be judged first. Each kind then
    // checks its own count: two for a milestone, three for an upgrade or a buyable.
    Arity(a, 1, 3, "buy upg LAYER ID | buy buyable LAYER ID | buy milestone LAYER");
    const std::string& kind = a[1];
    PlayerEntity& player = *GlobalCtr::I().Player;
    if (kind == "milestone") {
        Arity(a, 2, 2, "buy milestone LAYER");
        const Layer layer = ParseLayerName(a[2]);
        CheckMilestones(layer);
        player.Get(layer).BuyMeilston();
        return std::nullopt;
    }
    if (kind != "upg" && kind != "buyable") {
        throw ConsoleError("bad value for buy: " + Quote(kind) + " (upg, buyable or milestone)");
    }
    Arity(a, 3, 3, "buy " + kind + " LAYER ID");
    const Layer layer = ParseLayerName(a[2]);
    const int id = ParseItemId(a[3]);
    if (kind == "upg") {
        UpgradeItem(layer, id);  // checks the id
        player.Get(layer).BuyUpg(id);
        return std::nullopt;
    }
    // As the panel does: a buyable that is locked or too dear is not bought.
    BuyablesBase& item = BuyableItem(layer, id);
    // Skipping the purchase is not an error, and the command answers the same either way. A script
    // that has to know whether it went through must read the level before and after.
    if (item.Unl() && item.CanAfford()) item.Buy();
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Chall(const Args& a) {
    Arity(a, 1, 2, "chall enter ID | chall leave");
    const std::string& sub = a[1];
    int id = 0;
    // Gives 0 when the layer has no challenges as well as when none is running, and the checks
    // below treat both as nothing to leave.
    const int running = [] {
        const auto& access = LayerFields(Layer::TG).challenges;
        return access ? access->running(GlobalCtr::I().Player->Get(Layer::TG)) : 0;
    }();
    if (sub == "enter") {
        Arity(a, 2, 2, "chall enter ID");
        id = ParseItemId(a[2]);
        // Resolved for its exceptions alone: the path goes through the challenge pool, so an
        // unknown id throws here, before the cards are looked at.
        ResolvePath("TG.chall." + std::to_string(id) + ".Unl");  // checks the id
        if (running == id) throw ConsoleError("challenge " + std::to_string(id) + " is already running");
    } else if (sub == "leave") {
        Arity(a, 1, 1, "chall leave");
        if (running == 0) throw ConsoleError("no challenge is running");
        // Both sub-words end in a press on one card. Enter takes the card of the typed id, leave
        // that of the running challenge, which is why leave needs no id.
        id = running;
    } else {
        throw ConsoleError("bad value for chall: " + Quote(sub) + " (enter ID or leave)");
    }
    // Only the tombs' challenge cards: another panel's cards of the same key would buy or reset.
    auto* panel = dynamic_cast<NodeLayerUIForm*>(UIFormManager::Instance().FindUIForm(kChallengeForm));
    // A closed form gives null, and the cast keeps it null, so that test has to come first; the
    // layer and the tab are read through the pointer.
    if (panel == nullptr || panel->layer != Layer::TG || panel->ShownTab() != NodeLayerUIForm::Tab::Challenges) {
        throw ConsoleError("the tombs' challenge cards are not shown (open 213 TG, then click NodeLayerUIForm "
                           "btn_ShowChalles)");
    }
    Widget* w = panel->Widgets().FindInList(kChallengeCardButton, id);
    // The entry may be missing or may be something other than a button. Both come out as null and
    // are reported like a hidden card.
    auto* card = dynamic_cast<Button*>(w);
    if (card == nullptr || !card->Shown()) throw ConsoleError("the challenge card " + std::to_string(id) + " is not shown");
    // Click runs only if the card is interactable, and its own refusal is reported with the same
    // message, so the command does not succeed without a press.
    if (!card->Interactable() || !card->Click()) {
        throw ConsoleError("the challenge card " + std::to_string(id) + " is not tappable");
    }
    RunUntilOpened();
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Tap(const Args& a) {
    Arity(a, 0, 1, "tap [MULT]");
    // Without an argument the multiplier is 1. The check below is written as a negated comparison
    // so that NaN, for which every ordering test is false, is refused too; an infinity is caught
    // by the second half.
    const float multiplier = a.size() > 1 ? Argument<float>(a[1], "tap MULT") : 1.0f;
    // A negative attack would heal the monster past its full health.
    if (!(multiplier >= 0.0f) || !std::isfinite(multiplier))
        throw ConsoleError("bad value for tap MULT: " + Quote(a[1]) + " (a finite number, 0 or more)");
    if (!Attack(MainScreen(), multiplier)) throw ConsoleError("the main screen has no tap attack yet");
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Save(const Args& a) {
    Arity(a, 0, 0, "save");
    // The game only logs a failed save and tries again later; a script must not go on as if
    // its state were on disk.
    std::string message;
    for (const SaveFailure& f : DataManagerPool::Instance().SaveData()) {
        if (!message.empty()) message += "; ";
        // Failures are gathered before anything is thrown, so one error names each record that
        // could not be written, with its reason.
        message += "the save of " + f.dataKey + " failed: " + f.reason;
    }
    if (!message.empty()) throw ConsoleError(message);
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Restart(const Args& a) {
    Arity(a, 0, 0, "restart");
    // As a new process would: nothing saved first; the clock, the seed and the watches carry on.
    ResetProcessState();
    Start();
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Focus(const Args& a) {
    Arity(a, 1, 1, "focus lost|gained");
    Engine::SetFocus(OnOff(a[1], "gained", "lost", "focus"));
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Ad(const Args& a) {
    Arity(a, 1, 1, "ad pending | ad complete | ad close");
    const std::string& sub = a[1];
    // Pending is answered at once and runs no frames; the other two words change the ad's state
    // and fall through to the shared check.
    if (sub == "pending") return FieldText(AdService::Pending());
    std::string error;
    bool done = false;
    if (sub == "complete") {
        done = AdService::Complete(&error);
    } else if (sub == "close") {
        done = AdService::Close(&error);
    } else {
        throw ConsoleError("bad value for ad: " + Quote(sub) + " (pending, complete or close)");
    }
    // The service's own reason is preferred, and the general message stands in when it gave none.
    if (!done) throw ConsoleError(error.empty() ? std::string("no rewarded video is pending") : error);
    RunUntilOpened();
    return std::nullopt;
}

// ---- forms and widgets --------------------------------------------------------------------------

void ConsoleSession::RunUntilOpened() {
    // Without a form manager nothing can be loading, so there is nothing to wait for.
    if (!UIFormManager::Exists()) return;
    UIFormManager& forms = UIFormManager::Instance();
    // Runs no frame at all when nothing is loading. Otherwise each turn is a real frame of
    // kFrameSeconds, so a command that opens a form can also move the game on by some frames.
    for (int i = 0; i < kMaxStartFrames && forms.LoadingCount() > 0; ++i) Engine::Frame(kFrameSeconds);
    // Asked again because the loop also ends at its limit, and the last frame allowed may be the
    // one that finished loading.
    if (forms.LoadingCount() > 0) {
        throw ConsoleError("a form has not opened after " + std::to_string(kMaxStartFrames) + " frames");
    }
}

ConsoleSession::Result ConsoleSession::Open(const Args& a) {
    // This is the widest count any form takes. The cases below narrow it for the form that was
    // named, so their messages can show its exact usage.
    Arity(a, 1, 3, "open FORMID [ARG...]");
    const auto id = ParseUIFormId(a[1]);
    if (!id || *id == UIFormId::Undefined) throw ConsoleError("bad value for open: " + Quote(a[1]) + " is not a form id");
    const std::string name = std::string(UIFormIdName(*id)) + " (" + std::to_string(ToInt(*id)) + ")";
    const std::size_t n = a.size() - 2;
    // The exact type stored matters: any_cast gives back nothing for a type that merely converts.
    // A group has to go in as int, for instance, because UserDataText asks for int.
    std::any userData;
    // What the form's opener hands it.
    switch (*id) {
        case UIFormId::NodeLayerUI:
            Arity(a, 2, 2, "open 213 LAYER");
            userData = ParseLayerName(a[2]);
            break;
        case UIFormId::NodeUI: {
            Arity(a, 2, 2, "open 207 GROUP");
            const int group = Argument<int>(a[2], "open 207 GROUP");
            // The tree would open empty, titled with a group the game does not have.
            if (NodeUIForm::GroupLayers(group).empty()) {
                throw ConsoleError("bad value for open 207 GROUP: there is no group " + std::to_string(group) +
                                   " (the groups are 1 to 4)");
            }
            userData = group;
            break;
        }
        case UIFormId::GetUI:
            Arity(a, 3, 3, "open 205 ICON AMOUNT");
            // Compared as text, so exactly "0" or "1" is taken and a spelling such as "01" is
            // refused before the conversion.
            if (a[2] != "0" && a[2] != "1") {
                throw ConsoleError("bad value for open 205 ICON: " + Quote(a[2]) + " (0 diamonds, 1 gold)");
            }
            userData = std::pair<int, BigDouble>(Argument<int>(a[2], "open 205 ICON"), Argument<BigDouble>(a[3], "open 205 AMOUNT"));
            break;
        case UIFormId::OfflineUI:
            Arity(a, 2, 2, "open 204 AMOUNT");
            userData = Argument<BigDouble>(a[2], "open 204 AMOUNT");
            break;
        case UIFormId::SelectUI:
        case UIFormId::SettingUI:
            Arity(a, 1, 1, "open " + std::to_string(ToInt(*id)));
            // The user data is a plain pointer, so the main screen has to be open already;
            // MainScreen throws if it is not.
            userData = &MainScreen();  // the main screen opens these
            break;
        default:
            if (n != 0) throw ConsoleError("too many arguments: " + name + " takes no argument");
            break;
    }
    UIFormManager& forms = UIFormManager::Instance();
    if (!forms.HasFormClass(*id)) throw ConsoleError("form " + name + " has no form class in this build yet");
    const auto info = forms.GetFormInfo(*id);
    if (!info) throw ConsoleError("form " + name + " has no row in the UIForm table");
    // A form of one instance that is open already stays as it is: opening it again with other
    // user data would leave it showing the old one.
    if (!info->AllowMultiInstance) {
        // Has to come before the call below, which moves the user data away. Forms that allow
        // several instances skip it, since a new one can be opened beside the old.
        if (const UIFormLogic* open = forms.GetUIForm(*id)) CheckSameUserData(*id, name, *open, userData);
    }
    const int serial = forms.OpenUIForm(*id, std::move(userData));
    if (serial < 0) throw ConsoleError("form " + name + " cannot be opened");
    RunUntilOpened();
    // A serial number says the request was accepted, not that a form came of it, so its presence
    // is checked once loading has ended.
    if (!forms.HasUIForm(serial)) throw ConsoleError("form " + name + " did not open");
    return std::nullopt;
}

namespace {

struct WidgetArgs {
    std::string target;
    std::string widget;
    std::optional<int> key;
    // The words before it are the command, the target and the widget, at 0, 1 and 2. It becomes 4
    // when a key was read.
    std::size_t next = 3;  // index of the first word after them
};

// Takes what ParseItemId takes: a whole text that fits an int. The later call to ParseItemId
// therefore does not throw for a word that passed here.
bool IsWholeNumber(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// The caller must have checked that the target and the widget are there. With keyFollows, a fourth
// word has to be a key, and anything else is an error. Without it, a word that is no number is
// left for the caller: "ui T W 12 text" gives key 12 and next 4, while "ui T W text" gives no key
// and next 3.
WidgetArgs ReadWidgetArgs(const std::vector<std::string>& a, bool keyFollows) {
    WidgetArgs w;
    w.target = a[1];
    w.widget = a[2];
    if (a.size() > 3 && (keyFollows || IsWholeNumber(a[3]))) {
        if (!IsWholeNumber(a[3])) throw ConsoleError("bad value for the list key: " + Quote(a[3]) + " is not a whole number");
        w.key = ParseItemId(a[3]);
        w.next = 4;
    }
    return w;
}

}  // namespace

ConsoleSession::Result ConsoleSession::Click(const Args& a) {
    Arity(a, 2, 3, "click TARGET WIDGET [KEY]");
    const WidgetArgs w = ReadWidgetArgs(a, true);
    Widget& widget = FindWidget(w.target, w.widget, w.key);
    // The cast gives null for other kinds of widget, which gets a message of its own. Then come
    // the shown and interactable tests, so the error names the first thing that keeps a player
    // from pressing the button.
    auto* button = dynamic_cast<Button*>(&widget);
    const std::string label = WidgetLabel(w.target, w.widget, w.key);
    if (button == nullptr) throw ConsoleError(label + " is " + KindPhrase(widget) + ", not a button");
    if (!button->Shown()) throw ConsoleError(label + " is not shown");
    if (!button->Interactable()) throw ConsoleError(label + " is not interactable");
    button->Click();
    RunUntilOpened();
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Ui(const Args& a) {
    Arity(a, 2, 4, "ui TARGET WIDGET [KEY] [PROPERTY]");
    const WidgetArgs w = ReadWidgetArgs(a, false);
    // The count above allows for a key and a property together. Without a key one of those places
    // is unused, so a word too many shows up only here: "ui T W text more" has five words, and
    // next is 3.
    if (a.size() > w.next + 1) throw ConsoleError("too many arguments: ui TARGET WIDGET [KEY] [PROPERTY]");
    const std::string property = a.size() > w.next ? a[w.next] : std::string("text");
    return WidgetProperty(FindWidget(w.target, w.widget, w.key), property);
}

ConsoleSession::Result ConsoleSession::Slide(const Args& a) {
    Arity(a, 3, 3, "slide TARGET WIDGET VALUE");
    Widget& widget = FindWidget(a[1], a[2], std::nullopt);
    auto* slider = dynamic_cast<Slider*>(&widget);
    const std::string label = WidgetLabel(a[1], a[2], std::nullopt);
    if (slider == nullptr) throw ConsoleError(label + " is " + KindPhrase(widget) + ", not a slider");
    const float value = Argument<float>(a[3], "slide VALUE");
    // The slider does its own test of whether it can be moved and reports it by the return value,
    // so the two causes share one message.
    if (!slider->Slide(value)) throw ConsoleError(label + " is not shown or not interactable");
    RunUntilOpened();
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Toggle(const Args& a) {
    Arity(a, 3, 3, "toggle TARGET WIDGET on|off");
    Widget& widget = FindWidget(a[1], a[2], std::nullopt);
    // The qualified name is needed: inside this class, Toggle alone means the command's member
    // function and not the widget type.
    auto* toggle = dynamic_cast<idletree::Toggle*>(&widget);
    const std::string label = WidgetLabel(a[1], a[2], std::nullopt);
    if (toggle == nullptr) throw ConsoleError(label + " is " + KindPhrase(widget) + ", not a toggle");
    const bool on = OnOff(a[3], "on", "off", "toggle");
    if (!toggle->Switch(on)) throw ConsoleError(label + " is not shown or not interactable");
    RunUntilOpened();
    return std::nullopt;
}

// ---- settings, sound, events --------------------------------------------------------------------

ConsoleSession::Result ConsoleSession::Setting(const Args& a) {
    Arity(a, 1, 2, "setting KEY [VALUE]");
    SettingsStore& store = SettingsStore::Instance();
    const std::string& key = a[1];
    if (a.size() == 2) {
        // The save key is never shown.
        if (key == SettingKey::DesKey) throw ConsoleError("the setting " + key + " holds the save key and is not shown");
        const auto v = store.GetValue(key);
        return v ? SettingText(*v) : std::string(kAbsentText);
    }
    // Nor written: the saves on disk are encrypted with the key in force, so a new one would make
    // them unreadable at the next start (and one that is not 8 bytes would fail every save).
    if (key == SettingKey::DesKey) {
        throw ConsoleError("the setting " + key +
                           " holds the save key and cannot be written here: the saves would no longer "
                           "decrypt. To change the key, re-encrypt the saves with idletree save decode and "
                           "idletree save encode, then change the setting (README, \"The save key\")");
    }
    const std::string& text = a[2];
    // The kind of a setting follows from its text, tried from the narrowest form to the widest:
    // "true" is a bool, "42" an int, "1.5" a float, and what is left a string. Whole numbers must
    // be tried before floats, or 42 would be stored as a float.
    if (text == "true" || text == "false") {
        store.SetBool(key, text == "true");
    } else if (IsDecimalInteger(text)) {
        // The store keeps whole numbers as ints: a bigger one must not turn into a rounded float.
        const auto value = IntValue(text);
        if (!value) {
            throw ConsoleError("bad value for setting " + key + ": " + Quote(text) + " is a whole number outside " +
                               std::to_string(std::numeric_limits<int>::min()) + " to " +
                               std::to_string(std::numeric_limits<int>::max()) + ", the range a setting holds");
        }
        store.SetInt(key, *value);
    } else if (LooksNumeric(text) && BigDouble::TryParse(text) && std::isfinite(BigDouble::Parse(text).ToDouble())) {
        // The store leaves a setting as it was rather than write an infinity.
        float value = 0.0f;
        try {
            value = ParseFieldValue<float>(text);
        } catch (const FieldError& e) {
            throw ConsoleError("bad value for setting " + key + ": " + e.what());
        }
        // The test in the branch condition is made on a double, whose range is far wider: 1e39 is
        // finite there but lies above the largest float, about 3.4e38.
        if (!std::isfinite(value)) {
            throw ConsoleError("bad value for setting " + key + ": " + Quote(text) + " is too large for a float");
        }
        store.SetFloat(key, value);
    } else {
        store.SetString(key, UnescapeLineBreaks(text));
    }
    // Saved with each change, so the file follows the script. The store has been given the new
    // value by the time a failed save is reported.
    if (!store.Save()) throw ConsoleError("the settings could not be saved: " + store.LastError());
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Sound(const Args& a) {
    Arity(a, 1, 1, "sound GROUP");
    // An unknown group is an error with the valid names, so a script cannot mistake a typing error
    // for a silent group. The answer is the mute flag and then the volume, with a space between
    // them.
    SoundGroup* group = SoundSystem::GetGroup(a[1]);
    if (group == nullptr) throw ConsoleError("no sound group " + Quote(a[1]) + " (Music, Sound or UISound)");
    return FieldText(group->Mute()) + " " + FieldText(group->Volume());
}

ConsoleSession::Result ConsoleSession::WatchCommand(const Args& a) {
    // The assignment below replaces the whole entry, so watching an event again sets its count
    // back and forgets its last argument.
    Arity(a, 1, 1, "watch EVENT");
    (*m_watches)[a[1]] = Watch{};
    return std::nullopt;
}

ConsoleSession::Result ConsoleSession::Count(const Args& a) {
    Arity(a, 1, 1, "count EVENT");
    auto found = m_watches->find(a[1]);
    // An event that is not watched is an error and not a count of 0, since 0 means that it was
    // watched and has not been broadcast.
    if (found == m_watches->end()) throw ConsoleError("the event " + Quote(a[1]) + " is not watched (watch it first)");
    return FieldText(found->second.count);
}

ConsoleSession::Result ConsoleSession::Last(const Args& a) {
    Arity(a, 1, 1, "last EVENT");
    auto found = m_watches->find(a[1]);
    if (found == m_watches->end()) throw ConsoleError("the event " + Quote(a[1]) + " is not watched (watch it first)");
    // "none" means that nothing has been broadcast since the watch began, as the hook stores a
    // text with each broadcast. Line breaks are escaped so that the answer stays on one line of
    // output.
    return found->second.last ? EscapeLineBreaks(*found->second.last) : std::string("none");
}

}  // namespace idletree
