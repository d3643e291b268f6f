/*
 * Turns the text of a play script into a list of steps, without running any of them.
 * ParsePlayScript goes line by line: it cuts the comment, splits the rest into words, and lets the
 * first word choose a branch that checks the argument count and fills the fields its kind uses.
 * The first bad line ends the parse with an error and no steps. Only the form of a line is checked
 * here, so whether a form, widget or setting exists is left to whoever runs the steps.
 */
#include "app/desktop/PlayScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "core/BigDouble.h"
#include "platform/UIFormId.h"

namespace idletree {

namespace {

// The whole word must be a number: "1.5x" stops at the x and is refused. from_chars also reads
// "inf" and "nan", which the isfinite test turns away, so coordinates are finite.
bool Number(const std::string& word, float& out) {
    const char* b = word.data();
    const char* e = b + word.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}

// "12.5" is refused because parsing stops at the point, and a value too large for int because ec
// is then set. A leading "+" is not accepted either.
bool Whole(const std::string& word, int& out) {
    const char* b = word.data();
    const char* e = b + word.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

}  // namespace

// An exact, case-sensitive match, so "Space" is refused. A key added here also belongs in the help
// text below.
bool IsPlayKeyName(const std::string& name) {
    for (const char* k : {"space", "escape", "tab", "shift+tab", "enter", "f1", "question", "left", "right", "up", "down",
                          "pageup", "pagedown", "home", "end", "1", "2", "3", "4", "s"}) {
        if (name == k) return true;
    }
    return false;
}

// One literal made of adjacent strings, so each line carries its own \n. It is written by hand: a
// step added to ParsePlayScript has to be added here as well.
const char* PlayScriptHelp() {
    return "play script FILE: drives the window with scripted input, one step a line (# comments);\n"
           "frames advance by a fixed 1/60 s, so a run is the same every time. Steps:\n"
           "  frames N                    run N frames\n"
           "  key NAME                    press and release a key: space escape tab shift+tab enter\n"
           "                              f1 question left right up down pageup pagedown home end\n"
           "                              1 2 3 4 s\n"
           "  click X Y                   press and release at window point X,Y\n"
           "  drag X1 Y1 X2 Y2            press, move over a few frames, release\n"
           "  wheel X Y N                 turn the wheel N notches over X,Y\n"
           "  tap FORM WIDGET [KEY]       click the middle of a drawn widget (KEY: a list entry)\n"
           "  touch FORM WIDGET [KEY]     the same with a finger (touch down and up)\n"
           "  slide FORM WIDGET T         drag a slider's knob to T (0..1) of its track\n"
           "  resize W H                  resize the window\n"
           "  screenshot FILE             a PNG of the last frame, and FILE.json\n"
           "  mark FORM WIDGET [KEY]      remember a text or a button's label\n"
           "  expect open|closed FORM     a form of that class is open / is not\n"
           "  expect shown FORM WIDGET [KEY]   the widget is drawn\n"
           "  expect changed FORM WIDGET [KEY] its text differs from the marked one\n"
           "  expect unchanged FORM WIDGET [KEY] its text is still the marked one\n"
           "  expect setting KEY VALUE    a stored setting (numbers within 0.01)\n"
           "  expect fit                  the design fills the window's width or height, centred\n"
           "  expect layout               no two controls or texts of a form overlap or overflow,\n"
           "                              no list entry is taller than its list's box\n"
           "  expect focus FORM WIDGET [KEY] | expect focus none   what the keyboard focus is on\n"
           "  expect help on|off          the keys' help overlay shows / does not\n"
           "  expect hint on|off          the first-start hint over the monster shows / does not\n"
           "  expect window W H           the window's size in points\n"
           "  open FORMID [ARG...]        open a form as the game would (for those no button opens):\n"
           "                              204 AMOUNT (output per second), 205 ICON AMOUNT, others bare\n"
           "FORM is a form's class name (GameUIForm) or FORM/PANEL; the drawer's tabs are\n"
           "GameUIForm tab:PANEL. A failed expectation ends the run with status 1.\n";
}

// An empty script, or one with only comments, succeeds with an empty list. On success `error` is
// left as it was.
std::optional<std::vector<PlayStep>> ParsePlayScript(const std::string& text, std::string& error) {
    std::vector<PlayStep> steps;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error matches what an editor
        // shows.
        ++lineNo;
        // The cut is made at the first # wherever it stands, so no argument can contain one.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        // Words split at white space and there is no quoting: a file name with a space becomes two
        // words and fails the count check.
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Every branch leaves through this on bad input. The half-filled step and the steps before
        // it are dropped, so the lambdas below may write into `step` before they know the line is
        // good.
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        PlayStep step;
        step.line = lineNo;
        const std::string& cmd = w[0];
        // Expects exactly `count` numbers from word `from` to the end of the line: "click 10 20"
        // has 3 words, 1 + 2. Extra words fail as missing ones do.
        const auto numbers = [&](std::size_t from, std::size_t count) {
            if (w.size() != from + count) return false;
            for (std::size_t i = from; i < w.size(); ++i) {
                float v = 0;
                if (!Number(w[i], v)) return false;
                step.numbers.push_back(v);
            }
            return true;
        };
        // FORM WIDGET [KEY] from word `from` on.
        const auto target = [&](std::size_t from) {
            // Two words, or three with a key: "expect shown GameUIForm txt_gold" is read from word
            // 2 and has 4 words. Without a third word `key` stays unset, which differs from a key
            // of 0.
            if (w.size() != from + 2 && w.size() != from + 3) return false;
            step.form = w[from];
            step.widget = w[from + 1];
            if (w.size() == from + 3) {
                int k = 0;
                if (!Whole(w[from + 2], k)) return false;
                step.key = k;
            }
            return true;
        };
        if (cmd == "frames") {
            step.kind = PlayStep::Kind::Frames;
            int n = 0;
            if (w.size() != 2 || !Whole(w[1], n) || n < 1 || n > 100000) return fail("frames takes a count from 1 to 100000");
            // Counts up to 100000 are exact in a float, so sharing the numbers list loses nothing.
            step.numbers.push_back(static_cast<float>(n));
        } else if (cmd == "key") {
            step.kind = PlayStep::Kind::Key;
            if (w.size() != 2 || !IsPlayKeyName(w[1])) {
                return fail("key takes space, escape, tab, shift+tab, enter, f1, question, left, right, 1-4 or s");
            }
            step.text = w[1];
        } else if (cmd == "click") {
            step.kind = PlayStep::Kind::Click;
            if (!numbers(1, 2)) return fail("click takes X Y");
        } else if (cmd == "drag") {
            step.kind = PlayStep::Kind::Drag;
            if (!numbers(1, 4)) return fail("drag takes X1 Y1 X2 Y2");
        } else if (cmd == "wheel") {
            step.kind = PlayStep::Kind::Wheel;
            if (!numbers(1, 3)) return fail("wheel takes X Y NOTCHES");
        } else if (cmd == "tap" || cmd == "touch" || cmd == "mark") {
            step.kind = cmd == "tap" ? PlayStep::Kind::Tap
                                     : (cmd == "touch" ? PlayStep::Kind::Touch : PlayStep::Kind::Mark);
            if (!target(1)) return fail(cmd + " takes FORM WIDGET [KEY]");
        } else if (cmd == "slide") {
            step.kind = PlayStep::Kind::Slide;
            float t = 0;
            // The range test comes after Number in the chain, so t is compared only once it has
            // been read.
            if (w.size() != 4 || !Number(w[3], t) || t < 0 || t > 1) return fail("slide takes FORM WIDGET T (0..1)");
            step.form = w[1];
            step.widget = w[2];
            step.numbers.push_back(t);
        } else if (cmd == "resize") {
            step.kind = PlayStep::Kind::Resize;
            // numbers() has to come first: only when it succeeds are there two entries, and the ||
            // stops before indexing an empty list otherwise.
            if (!numbers(1, 2) || step.numbers[0] < 100 || step.numbers[1] < 100 || step.numbers[0] > 8192 ||
                step.numbers[1] > 8192) {
                return fail("resize takes W H, each from 100 to 8192");
            }
        } else if (cmd == "screenshot") {
            step.kind = PlayStep::Kind::Screenshot;
            if (w.size() != 2) return fail("screenshot takes FILE");
            step.text = w[1];
        } else if (cmd == "open") {
            step.kind = PlayStep::Kind::Open;
            // The size is tested here as well because w[1] is read before the check on the next
            // line reports a missing id.
            const auto id = w.size() >= 2 ? ParseUIFormId(w[1]) : std::nullopt;
            if (w.size() < 2) return fail("open takes FORMID [ARG...]");
            if (!id || *id == UIFormId::Undefined) return fail("open: '" + w[1] + "' is not a form id (100, 103, 201 ...)");
            // Forms whose opener hands them something else are opened by tapping that opener.
            if (*id == UIFormId::GameUI || *id == UIFormId::SelectUI || *id == UIFormId::SettingUI ||
                *id == UIFormId::NodeUI || *id == UIFormId::NodeLayerUI) {
                return fail("open " + w[1] + ": tap the button that opens it");
            }
            // Arguments after the id: two for GetUI, one for OfflineUI, none for the others. The
            // line must then have 2 + want words, so a GetUI line has 4.
            const std::size_t want = *id == UIFormId::GetUI ? 2 : (*id == UIFormId::OfflineUI ? 1 : 0);
            if (w.size() != 2 + want) {
                return fail(want == 2 ? "open 205 takes ICON AMOUNT"
                                      : (want == 1 ? "open 204 takes AMOUNT" : "open " + w[1] + " takes no argument"));
            }
            if (want == 2) {
                // Parsed only as a check; the word itself goes into args below.
                int icon = 0;
                if (!Whole(w[2], icon)) return fail("open 205 takes ICON AMOUNT");
            }
            // The amount is the last word in both forms that take one, so one check serves them
            // both.
            if (want > 0 && !BigDouble::TryParse(w.back())) return fail("open " + w[1] + ": bad amount '" + w.back() + "'");
            // The id is stored as its number, however the script spelled it, and args holds just
            // the words after it.
            step.text = std::to_string(static_cast<int>(*id));
            step.args.assign(w.begin() + 2, w.end());
        } else if (cmd == "expect") {
            if (w.size() < 2) {
                return fail("expect takes open, closed, shown, changed, unchanged, setting, fit, layout, focus, help, hint "
                            "or window");
            }
            const std::string& what = w[1];
            if (what == "open" || what == "closed") {
                step.kind = what == "open" ? PlayStep::Kind::ExpectOpen : PlayStep::Kind::ExpectClosed;
                if (w.size() != 3) return fail("expect " + what + " takes FORM");
                step.form = w[2];
            } else if (what == "shown" || what == "changed" || what == "unchanged") {
                // The three kinds share one target syntax. Changed and unchanged compare with an
                // earlier mark, and that pairing is not checked while parsing.
                step.kind = what == "shown"     ? PlayStep::Kind::ExpectShown
                            : what == "changed" ? PlayStep::Kind::ExpectChanged
                                                : PlayStep::Kind::ExpectUnchanged;
                if (!target(2)) return fail("expect " + what + " takes FORM WIDGET [KEY]");
            } else if (what == "setting") {
                step.kind = PlayStep::Kind::ExpectSetting;
                if (w.size() != 4) return fail("expect setting takes KEY VALUE");
                // Both stay text: the value's type is not known here, so any single word is
                // accepted.
                step.text = w[2];
                step.value = w[3];
            } else if (what == "focus") {
                step.kind = PlayStep::Kind::ExpectFocus;
                // "none" counts only as the sole word after focus, and it leaves form and widget
                // empty, which is what tells the two variants apart. Any other three-word line
                // fails in target, which needs at least four.
                if (!(w.size() == 3 && w[2] == "none") && !target(2)) {
                    return fail("expect focus takes FORM WIDGET [KEY] or none");
                }
            } else if (what == "help" || what == "hint") {
                step.kind = what == "help" ? PlayStep::Kind::ExpectHelp : PlayStep::Kind::ExpectHint;
                // The word is kept as written, so `value` holds exactly "on" or "off" for these
                // two kinds.
                if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return fail("expect " + what + " takes on or off");
                step.value = w[2];
            } else if (what == "window") {
                step.kind = PlayStep::Kind::ExpectWindow;
                if (!numbers(2, 2)) return fail("expect window takes W H");
            } else if (what == "fit" || what == "layout") {
                step.kind = what == "fit" ? PlayStep::Kind::ExpectFit : PlayStep::Kind::ExpectLayout;
                if (w.size() != 2) return fail("expect " + what + " takes nothing more");
            } else {
                return fail("unknown expectation '" + what + "'");
            }
        } else {
            // Reached by any first word not matched above. Commands are case-sensitive, so "Click"
            // ends here.
            return fail("unknown step '" + cmd + "'");
        }
        // Only a line that passed its branch gets this far, so the list keeps script order and
        // each step carries its line number.
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace idletree
