// `idletree play`: the game in a window. SDL2 gives the window, input and GL context; the frame
// loop drives the engine with the real frame time and the renderer draws the open forms.
#include "app/desktop/Desktop.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/SdlClipboard.h"
#include "app/desktop/Fonts.h"
#include "app/desktop/MixerSound.h"
#include "app/desktop/PlayScript.h"
#include "app/desktop/Renderer.h"
#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/NumberText.h"
#include "platform/Clipboard.h"
#include "persistence/SaveTransfer.h"
#include "core/ProcessState.h"
#include "platform/AdService.h"
#include "platform/CanvasAdaptive.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Procedure.h"
#include "persistence/GamePath.h"
#include "platform/SettingsStore.h"
#include "platform/UIFormId.h"
#include "platform/UIFormManager.h"
#include "platform/Sound.h"
#include "platform/UIForm.h"

namespace idletree {

namespace {

// Taken while the program is initialised, before main: the start-up report counts from here.
const auto kProcessStart = std::chrono::steady_clock::now();

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// A frame longer than this (a stall, a debugger) counts as this much.
constexpr double kMaxFrameSeconds = 0.25;

// A scripted run steps frames of this length, so it plays the same every time.
constexpr double kScriptFrameSeconds = 1.0 / 60.0;
// Frames after which a start-up that has not reached the main screen is taken as stuck (it
// takes a handful): about five seconds of a window, one second of a run with a frame count.
constexpr int kMaxStartFrames = 300;
constexpr int kMaxStartFramesOfARun = 60;

// What a run needs once the command line and the script file have been read. scripted records that
// a file was given, whatever number of steps it held, and RunDesktop creates a ScriptRunner from
// that flag, not from the size of script.
struct Options {
    int frames = -1;  // run until closed
    std::string screenshot;
    std::vector<PlayStep> script;
    bool scripted = false;
};

// The command line has already checked --frames, --screenshot and --script; play's own words are
// `script FILE`, the older spelling of --script FILE.
bool ParseOptions(const CommandLine& line, Options& options, std::string& error) {
    std::optional<std::string> file = line.script;
    if (!line.args.empty()) {
        // Leftover words are accepted in one form, `script FILE`. The size must be exactly 2, so a
        // lone `script` or a third word is refused as well.
        if (line.args.size() != 2 || line.args[0] != "script") {
            error = "unknown argument '" + line.args.front() +
                    "' (play takes --frames N, --screenshot FILE and --script FILE)\n" + PlayScriptHelp();
            return false;
        }
        if (file) {
            error = "one script at most (--script and script FILE were both given)";
            return false;
        }
        file = line.args[1];
    }
    if (file) {
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            error = "cannot read the script '" + *file + "'";
            return false;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        auto steps = ParsePlayScript(text, why);
        if (!steps) {
            error = "script '" + *file + "', " + why + "\n" + PlayScriptHelp();
            return false;
        }
        options.script = std::move(*steps);
        options.scripted = true;
    }
    if (line.frames) options.frames = *line.frames;
    if (line.screenshot) options.screenshot = *line.screenshot;
    // frames is still -1 when --frames was not given, so a screenshot without a last frame is
    // refused here, before a window opens.
    if (!options.screenshot.empty() && options.frames < 0) {
        error = "--screenshot needs --frames N (the screenshot is of the last frame)";
        return false;
    }
    return true;
}

// Writes the back buffer as a PNG and a report beside it (FILE.json) of what the frame showed.
bool WriteScreenshot(const std::string& path, int width, int height, const Renderer& renderer, int frames,
                     std::string& error) {
    // Both sides are widened before multiplying, so the product is not computed in int. A drawable
    // of 540x960 takes 540 * 960 * 4 = 2,073,600 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows come without padding between them, which the row arithmetic below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The frame just drawn is in the back buffer, so this has to run before SDL_GL_SwapWindow;
    // after a swap the contents of that buffer are undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // At a height of 960, output row 0 is copied from GL row 959, and output row 959 from GL
        // row 0.
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // an opaque picture
    if (stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        error = "cannot write the screenshot '" + path + "'";
        return false;
    }

    std::set<std::uint32_t> colours;
    // Counting stops at 100000 different colours, which bounds the set and the time spent on it; a
    // richer picture is reported as 100000.
    for (std::size_t i = 0; i + 3 < flipped.size() && colours.size() < 100000; i += 4) {
        // Packs red, green and blue into one number and leaves alpha out, as it is 255 throughout
        // by now. The colour 255, 214, 90 becomes 0xFFD65A.
        colours.insert(static_cast<std::uint32_t>(flipped[i]) << 16 | static_cast<std::uint32_t>(flipped[i + 1]) << 8 |
                       flipped[i + 2]);
    }
    nlohmann::json report;
    report["frames"] = frames;
    report["width"] = width;
    report["height"] = height;
    report["distinctColours"] = colours.size();
    report["texts"] = nlohmann::json::array();
    for (const auto& t : renderer.LastTexts()) {
        nlohmann::json text{{"form", t.form}, {"widget", t.widget}, {"text", t.text}, {"missingGlyphs", t.missingGlyphs}};
        // Where it was drawn, in design units, and for whom: a hosted panel, a list entry.
        if (!t.panel.empty()) text["panel"] = t.panel;
        if (t.key != Renderer::kNoKey) text["key"] = t.key;
        text["rect"] = {t.rect.x, t.rect.y, t.rect.w, t.rect.h};
        report["texts"].push_back(std::move(text));
    }
    std::ofstream out(path + ".json", std::ios::binary | std::ios::trunc);
    out << report.dump(2) << '\n';
    // A stream that failed to open or to write stays failed, so this one check after the flush
    // covers the opening and the writing together.
    if (!out.flush()) {
        error = "cannot write the screenshot report '" + path + ".json'";
        return false;
    }
    return true;
}

// Where the window was last: the settings' "Window.*" keys, in window points.
constexpr const char* kWindowWidthKey = "Window.Width";
constexpr const char* kWindowHeightKey = "Window.Height";
constexpr const char* kWindowXKey = "Window.X";
constexpr const char* kWindowYKey = "Window.Y";
// Smaller than this is no window to play in.
constexpr int kMinWindowSide = 200;
// Moving or resizing writes the place once it has been still this long.
constexpr double kPlaceSaveDelay = 1.0;

// Where and how large the window opens: the default size, centred, unless a stored place replaces
// it. x and y may hold SDL's centring codes instead of coordinates, so they must not be used in
// arithmetic.
struct WindowPlace {
    int x = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int width = kWindowWidth;
    int height = kWindowHeight;
};

// Reads one whole number from the settings; nothing comes back when the key is absent, holds
// another kind of value or lies outside -100000 to 100000. The range is checked on 64 bits before
// the cast, so a huge stored number cannot wrap into a plausible int.
std::optional<int> StoredInt(const SettingsStore& settings, const char* key) {
    const auto value = settings.GetValue(key);
    if (!value) return std::nullopt;
    if (!value->is_number_integer()) {
        settings.GetInt(key, 0);  // names the value of the wrong kind in the log, once
        return std::nullopt;
    }
    const auto v = value->get<std::int64_t>();
    if (v < -100000 || v > 100000) return std::nullopt;
    return static_cast<int>(v);
}

// The stored place when its size fits a display (its position too, else centred on that display);
// otherwise the default size, centred.
WindowPlace StoredWindowPlace(const SettingsStore& settings) {
    WindowPlace place;
    const auto w = StoredInt(settings, kWindowWidthKey);
    const auto h = StoredInt(settings, kWindowHeightKey);
    // Both sides are needed and each must be at least 200: a stored 540x150 gives the default
    // place, whatever position was stored with it.
    if (!w || !h || *w < kMinWindowSide || *h < kMinWindowSide) return place;
    const auto x = StoredInt(settings, kWindowXKey);
    const auto y = StoredInt(settings, kWindowYKey);
    const int displays = SDL_GetNumVideoDisplays();
    std::optional<int> fits;
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds{};
        // A display whose bounds cannot be read, or which is smaller than the window in either
        // direction, is passed over.
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || *w > bounds.w || *h > bounds.h) continue;
        // The whole window has to lie inside this one display. On 1920x1080 at 0,0, a 540x960
        // window at 100,50 fits (right edge 640, bottom edge 1010); at 100,200 it does not, as its
        // bottom edge would be 1160.
        if (x && y && *x >= bounds.x && *y >= bounds.y && *x + *w <= bounds.x + bounds.w &&
            *y + *h <= bounds.y + bounds.h) {
            return {*x, *y, *w, *h};
        }
        // Remembers the first display that is large enough but keeps looking, because a later one
        // may contain the stored position too.
        if (!fits) fits = i;
    }
    if (!fits) return place;
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(*fits));
    // The code names the display as well as the centring, and SDL takes it for either axis.
    return {centred, centred, *w, *h};
}

void StoreWindowPlace(SDL_Window* window, bool save) {
    // A minimised or fullscreen window does not have the place it should open at next time, so the
    // place stored before stays.
    if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) return;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    SettingsStore& settings = SettingsStore::Instance();
    settings.SetInt(kWindowWidthKey, w);
    settings.SetInt(kWindowHeightKey, h);
    settings.SetInt(kWindowXKey, x);
    settings.SetInt(kWindowYKey, y);
    // Callers that pass false for save change the settings in memory and leave the saving to a
    // later call.
    if (save) settings.Save();
}

// The keys the window gives meaning to.
std::optional<Renderer::Key> KeyFor(const SDL_Keysym& key) {
    using K = Renderer::Key;
    // Tab and slash are the two keys whose meaning depends on Shift; the other keys below ignore
    // the modifiers.
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    switch (key.sym) {
        case SDLK_TAB: return shift ? K::BackTab : K::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return K::Activate;
        case SDLK_SPACE: return K::Space;
        case SDLK_ESCAPE: return K::Escape;
        case SDLK_LEFT: return K::Left;
        case SDLK_RIGHT: return K::Right;
        case SDLK_UP: return K::Up;
        case SDLK_DOWN: return K::Down;
        case SDLK_PAGEUP: return K::PageUp;
        case SDLK_PAGEDOWN: return K::PageDown;
        case SDLK_HOME: return K::Home;
        case SDLK_END: return K::End;
        case SDLK_F1:
        case SDLK_QUESTION: return K::Help;
        // The question mark can arrive as its own key code or as slash with Shift held, depending
        // on the keyboard layout. Both mean Help, and a plain slash means nothing.
        case SDLK_SLASH: return shift ? std::optional(K::Help) : std::nullopt;
        case SDLK_1:
        case SDLK_KP_1: return K::Group1;
        case SDLK_2:
        case SDLK_KP_2: return K::Group2;
        case SDLK_3:
        case SDLK_KP_3: return K::Group3;
        case SDLK_4:
        case SDLK_KP_4: return K::Group4;
        case SDLK_s: return K::Stats;
        default: return std::nullopt;
    }
}

bool HaveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Either variable is enough, and one that is set to an empty string counts as not set.
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void NoDisplay(const std::string& why) {
    fmt::print(stderr,
               "idletree: cannot open the game window: {}.\n"
               "Without a display, play in the terminal with `idletree console`.\n",
               why);
}


// Runs a play script: each frame it takes steps until one needs the frame (input to process, frames
// to wait), pushing SDL events so the window handles them as a player's.
class ScriptRunner {
public:
    // The window pointer and the two references are borrowed: the window, the renderer and the fit
    // must stay alive for as long as BeginFrame is called. The fit is read afresh at each step, so
    // it follows a resize.
    ScriptRunner(std::vector<PlayStep> steps, SDL_Window* window, const Renderer& renderer, const CanvasAdaptive& fit)
        : m_steps(std::move(steps)), m_window(window), m_renderer(renderer), m_fit(fit) {}

    // Having run the last step is not enough: waiting frames and a drag under way must run out
    // too, or the mouse button's release would not be sent. A failure ends the script at once.
    bool Done() const { return m_failed || (m_index >= m_steps.size() && m_wait == 0 && m_gesture.empty()); }
    bool Failed() const { return m_failed; }
    // A screenshot asked for this frame (empty when none); cleared once taken.
    std::string TakeScreenshotRequest() { return std::exchange(m_screenshot, {}); }

    // Called once a frame before the events are polled, so what a step pushes is handled in the
    // same frame. A gesture under way goes first, then a wait, then new steps. The size is that of
    // the drawable in pixels, as measured for the frame before.
    void BeginFrame(int width, int height) {
        m_width = width;
        m_height = height;
        if (!m_gesture.empty()) {
            for (SDL_Event& e : m_gesture.front()) SDL_PushEvent(&e);
            m_gesture.pop_front();
            return;
        }
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        // Marks and checks that pass take no frame, so several of them run here in a row and see
        // the same state. A failed step returns true as well and leaves the loop that way.
        while (!m_failed && m_index < m_steps.size()) {
            const PlayStep& step = m_steps[m_index++];
            if (Run(step)) return;
        }
    }

private:
    using K = PlayStep::Kind;

    // Returns whether the step takes this frame.
    bool Run(const PlayStep& step) {
        switch (step.kind) {
            // The step's own frame counts as the first. A count of 3 leaves m_wait at 2, so this
            // frame and two more pass and the next step runs in the fourth.
            case K::Frames: m_wait = static_cast<int>(step.numbers[0]) - 1; return true;
            case K::Key: {
                const auto [code, mod] = KeyCode(step.text);
                PushKey(SDL_KEYDOWN, code, mod);
                PushKey(SDL_KEYUP, code, mod);
                return true;
            }
            case K::Click: Press({step.numbers[0], step.numbers[1]}); return true;
            case K::Drag: Drag({step.numbers[0], step.numbers[1]}, {step.numbers[2], step.numbers[3]}); return true;
            case K::Wheel: {
                // The frame loop scrolls at the last pointer position it saw, not at a place
                // carried by the wheel event, so a motion has to arrive first.
                Motion({step.numbers[0], step.numbers[1]});
                SDL_Event e{};
                e.type = SDL_MOUSEWHEEL;
                e.wheel.windowID = SDL_GetWindowID(m_window);
                e.wheel.y = static_cast<Sint32>(step.numbers[2]);
                e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                SDL_PushEvent(&e);
                return true;
            }
            case K::Tap: {
                // This runs before the current frame is drawn, so the rectangle can only come from
                // an earlier one: a widget that has just been opened needs a frame before it can
                // be tapped.
                const auto r = m_renderer.Find(step.form, step.widget, step.key.value_or(Renderer::kNoKey));
                if (!r) return Fail(step, "nothing drawn to tap at " + Target(step));
                Press(ToWindow({r->x + r->w * 0.5f, r->y + r->h * 0.5f}));
                return true;
            }
            case K::Touch: {
                const auto r = m_renderer.Find(step.form, step.widget, step.key.value_or(Renderer::kNoKey));
                if (!r) return Fail(step, "nothing drawn to touch at " + Target(step));
                Touch(ToWindow({r->x + r->w * 0.5f, r->y + r->h * 0.5f}));
                return true;
            }
            case K::Slide: {
                const auto r = m_renderer.Find(step.form, step.widget);
                // Two lookups are needed: the renderer knows where the slider was drawn, the
                // widget knows its range and value. The cast gives null for a widget of another
                // kind, which fails the step.
                auto* slider = dynamic_cast<Slider*>(FindWidget(step));
                if (!r || slider == nullptr) return Fail(step, "no slider drawn at " + Target(step));
                // When both ends are equal the range is 0 and the start fraction below stays 0
                // instead of dividing by it. With ends 0 and 4 and a value of 1, the drag starts
                // at a fraction of 0.25.
                const float range = slider->MaxValue() - slider->MinValue();
                // From the knob where it stands to where the fraction puts it, as a finger would; to
                // an end, on to the box's edge (a slider that rescales the window moves as it goes).
                const float t0 = range > 0 ? (slider->Value() - slider->MinValue()) / range : 0.0f;
                const float t = step.numbers[0];
                const float to = t <= 0 ? r->x : (t >= 1 ? r->x + r->w : Renderer::SliderKnobX(*r, t));
                const float cy = r->y + r->h * 0.5f;
                Drag(ToWindow({Renderer::SliderKnobX(*r, t0), cy}), ToWindow({to, cy}));
                return true;
            }
            case K::Resize:
                // Remembered so that CheckFit can tell whether the window really took this size,
                // which a window manager may refuse.
                m_requested = {static_cast<int>(step.numbers[0]), static_cast<int>(step.numbers[1])};
                SDL_SetWindowSize(m_window, m_requested->first, m_requested->second);
                return true;
            // RunDesktop collects the path once this frame is drawn. Taking the frame keeps a
            // following screenshot step from replacing the path before then.
            case K::Screenshot: m_screenshot = step.text; return true;
            case K::Mark: {
                const auto value = ReadValue(step);
                if (!value) return Fail(step, "nothing to mark at " + Target(step));
                // Marking the same target again replaces the earlier value, so the checks compare
                // with the latest mark.
                m_marks[Target(step)] = *value;
                return false;
            }
            case K::ExpectOpen:
            case K::ExpectClosed: {
                const bool open = FindForm(step.form) != nullptr;
                // One comparison serves both kinds: a form found open fails ExpectClosed, and a
                // form not found fails ExpectOpen.
                if (open != (step.kind == K::ExpectOpen)) {
                    return Fail(step, step.form + (open ? " is open" : " is not open"));
                }
                return false;
            }
            case K::ExpectShown:
                if (!m_renderer.Find(step.form, step.widget, step.key.value_or(Renderer::kNoKey))) {
                    return Fail(step, Target(step) + " is not drawn");
                }
                return false;
            case K::ExpectChanged: {
                const auto value = ReadValue(step);
                const auto mark = m_marks.find(Target(step));
                // Without an earlier mark of the same target there is nothing to compare with, so
                // the step fails instead of passing by default.
                if (mark == m_marks.end()) return Fail(step, Target(step) + " was not marked");
                if (!value || *value == mark->second) {
                    return Fail(step, Target(step) + " still reads '" + mark->second + "'");
                }
                return false;
            }
            case K::ExpectUnchanged: {
                const auto value = ReadValue(step);
                const auto mark = m_marks.find(Target(step));
                if (mark == m_marks.end()) return Fail(step, Target(step) + " was not marked");
                if (!value) return Fail(step, Target(step) + " is not drawn");
                // The comparison is of text, so a slider or an image has to give exactly the same
                // printed number, without any tolerance.
                if (*value != mark->second) {
                    return Fail(step, Target(step) + " reads '" + *value + "', not '" + mark->second + "'");
                }
                return false;
            }
            case K::ExpectSetting: return CheckSetting(step);
            case K::ExpectFit: return CheckFit(step);
            case K::ExpectLayout: {
                const std::string problem = m_renderer.CheckLayout();
                if (!problem.empty()) return Fail(step, problem);
                return false;
            }
            case K::Open: return OpenForm(step);
            case K::ExpectFocus: {
                const auto focus = m_renderer.Focused();
                // Built in the same shape as Target (form, widget, then the key if there is one),
                // because the two are compared as text below. A change to one has to be made to
                // the other.
                const std::string have = focus ? focus->form + " " + focus->widget +
                                                     (focus->key != Renderer::kNoKey ? " " + std::to_string(focus->key) : "")
                                               : "none";
                const std::string want = step.form.empty() ? "none" : Target(step);
                if (have != want) return Fail(step, "the focus is on " + have + ", not " + want);
                return false;
            }
            case K::ExpectHelp:
            case K::ExpectHint: {
                const bool help = step.kind == K::ExpectHelp;
                const bool on = help ? m_renderer.HelpShown() : m_renderer.HintShown();
                if (on != (step.value == "on")) {
                    return Fail(step, std::string(help ? "the help overlay" : "the first-start hint") +
                                          (on ? " shows" : " does not show"));
                }
                return false;
            }
            case K::ExpectWindow: {
                // Window points, the unit in which Resize asks for a size, and not drawable
                // pixels, which can be more on a high-DPI screen.
                int ww = 0;
                int wh = 0;
                SDL_GetWindowSize(m_window, &ww, &wh);
                if (ww != static_cast<int>(step.numbers[0]) || wh != static_cast<int>(step.numbers[1])) {
                    return Fail(step, fmt::format("the window is {}x{}, not {}x{}", ww, wh, step.numbers[0], step.numbers[1]));
                }
                return false;
            }
        }
        return false;
    }

    // Opens a form with the user data its opener would hand it; it shows from a later frame.
    bool OpenForm(const PlayStep& step) {
        const auto id = UIFormIdFromInt(std::stoi(step.text));
        if (!id || !UIFormManager::Exists()) return Fail(step, "no form " + step.text);
        std::any userData;
        // std::any gives its value back only as the exact type that was stored, so the types put
        // in here must stay in step with what these two forms read. Other forms are opened with an
        // empty value.
        if (*id == UIFormId::GetUI) {
            userData = std::pair<int, BigDouble>(std::stoi(step.args.at(0)), BigDouble::Parse(step.args.at(1)));
        } else if (*id == UIFormId::OfflineUI) {
            userData = BigDouble::Parse(step.args.at(0));
        }
        UIFormManager& forms = UIFormManager::Instance();
        // Checked from left to right, so OpenUIForm is reached only for a form that has both a
        // class and form info. A negative result from it counts as a refusal.
        if (!forms.HasFormClass(*id) || !forms.GetFormInfo(*id) || forms.OpenUIForm(*id, std::move(userData)) < 0) {
            return Fail(step, "form " + step.text + " cannot be opened");
        }
        return true;
    }

    // Ends the run: m_failed makes Done true, and RunDesktop then returns status 1. The result is
    // true so that a step can return Fail(...) directly and BeginFrame stops taking steps.
    bool Fail(const PlayStep& step, const std::string& why) {
        fmt::print(stderr, "idletree: play script line {}: {}\n", step.line, why);
        m_failed = true;
        return true;
    }

    // Names what a step is about, for example \"Form Widget 3\" for list entry 3. The text is more
    // than a message: it is also the key into m_marks, so a mark and its check must name the
    // target in the same way.
    static std::string Target(const PlayStep& step) {
        return step.form + " " + step.widget + (step.key ? " " + std::to_string(*step.key) : "");
    }

    // Goes through the whole list without stopping at a match, so if several open forms have this
    // class name, the last one in the order of OpenForms is returned. Null when there is no match
    // or no form manager yet.
    static UIFormLogic* FindForm(const std::string& name) {
        if (!UIFormManager::Exists()) return nullptr;
        UIFormLogic* found = nullptr;
        for (UIFormLogic* form : UIFormManager::Instance().OpenForms()) {
            if (form->ClassName() == name) found = form;
        }
        return found;
    }

    static Widget* FindWidget(const PlayStep& step) {
        // The form part may be `Form` or `Form/Panel`. Without a slash the position is npos and
        // substr(0, npos) is the whole name, so the form lookup needs no separate case.
        const std::size_t slash = step.form.find('/');
        UIFormLogic* form = FindForm(step.form.substr(0, slash));
        if (form == nullptr) return nullptr;
        const WidgetSet* set = &form->Widgets();
        if (slash != std::string::npos) {
            const UIPanel* panel = form->GetPanel(step.form.substr(slash + 1));
            if (panel == nullptr) return nullptr;
            set = &panel->Widgets();
        }
        // With a key the widget is looked up inside that list entry, otherwise among the set's own
        // widgets.
        return step.key ? set->FindInList(step.widget, *step.key) : set->Find(step.widget);
    }

    // Turns the state of a widget into text, so that marks of different kinds can be stored and
    // compared alike. A list gives only its number of entries and a chart its number of points:
    // one that changes its contents but not its count reads the same. The casts rely on Kind()
    // naming the real class.
    static std::optional<std::string> ReadValue(const PlayStep& step) {
        const Widget* w = FindWidget(step);
        if (w == nullptr) return std::nullopt;
        switch (w->Kind()) {
            case WidgetKind::Text: return static_cast<const Text*>(w)->GetText();
            case WidgetKind::Button: return static_cast<const Button*>(w)->GetText();
            case WidgetKind::Slider: return fmt::format("{}", static_cast<const Slider*>(w)->Value());
            case WidgetKind::Toggle: return static_cast<const Toggle*>(w)->On() ? "on" : "off";
            case WidgetKind::Image: return fmt::format("{}", static_cast<const Image*>(w)->FillAmount());
            case WidgetKind::List: return fmt::format("{}", static_cast<const ListContainer*>(w)->Count());
            case WidgetKind::Chart: return fmt::format("{}", static_cast<const Chart*>(w)->PointCount());
        }
        return std::nullopt;
    }

    bool CheckSetting(const PlayStep& step) {
        const auto value = SettingsStore::Instance().GetValue(step.text);
        if (!value) return Fail(step, "the setting " + step.text + " is not set");
        float want = 0;
        const char* b = step.value.data();
        const auto [p, ec] = std::from_chars(b, b + step.value.size(), want);
        // The wanted text is a number only if from_chars used all of it: `0.5` is one, while
        // `0.5x` stops at the x and is not.
        const bool numeric = ec == std::errc() && p == b + step.value.size();
        bool ok = false;
        if (value->is_number() && numeric) {
            // Numbers may differ by up to 0.01: a stored 0.504 passes for a wanted 0.5, a stored
            // 0.52 does not.
            ok = std::abs(value->get<double>() - static_cast<double>(want)) <= 0.01;
        } else if (value->is_boolean()) {
            // Booleans are compared by the words true and false, so a wanted 1 does not match a
            // setting that is true.
            ok = step.value == (value->get<bool>() ? "true" : "false");
        } else if (value->is_string()) {
            ok = value->get<std::string>() == step.value;
        }
        if (!ok) return Fail(step, "the setting " + step.text + " is " + value->dump() + ", not " + step.value);
        return false;
    }

    bool CheckFit(const PlayStep& step) {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        // The window's size is checked before the fit. Otherwise a window that did not take the
        // requested size could still pass, with a design that fits the wrong size well.
        if (m_requested && (ww != m_requested->first || wh != m_requested->second)) {
            return Fail(step, fmt::format("the window is {}x{}, not the {}x{} asked for", ww, wh, m_requested->first,
                                          m_requested->second));
        }
        const float s = m_fit.Scale();
        const float dw = kDesignWidth * s;
        const float dh = kDesignHeight * s;
        const auto w = static_cast<float>(m_width);
        const auto h = static_cast<float>(m_height);
        // Each test allows one pixel for rounding. The scaled design must not stick out, must
        // reach the full width or the full height, and must have equal margins: a scaled width of
        // 500 in a drawable 600 wide needs an OffsetX within 1 of 50.
        const bool inside = dw <= w + 1.0f && dh <= h + 1.0f;
        const bool fills = std::abs(dw - w) <= 1.0f || std::abs(dh - h) <= 1.0f;
        const bool centred = std::abs(m_fit.OffsetX() - (w - dw) * 0.5f) <= 1.0f &&
                             std::abs(m_fit.OffsetY() - (h - dh) * 0.5f) <= 1.0f;
        if (!inside || !fills || !centred) {
            return Fail(step, fmt::format("the design ({}x{} at {},{}) does not fit the {}x{} window", dw, dh,
                                          m_fit.OffsetX(), m_fit.OffsetY(), m_width, m_height));
        }
        return false;
    }

    // Design units to window points.
    UIVec2 ToWindow(UIVec2 design) const {
        const UIVec2 px = m_fit.ToScreen(design);
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        // ToScreen gives drawable pixels, while mouse events carry window points. With a drawable
        // 1080 wide and a window 540 wide the factor is 0.5, so pixel 200 becomes point 100;
        // toPixels in RunDesktop turns it back.
        const float sx = m_width > 0 ? static_cast<float>(ww) / static_cast<float>(m_width) : 1.0f;
        const float sy = m_height > 0 ? static_cast<float>(wh) / static_cast<float>(m_height) : 1.0f;
        return {px.x * sx, px.y * sy};
    }

    SDL_Event ButtonEvent(Uint32 type, UIVec2 p) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(m_window);
        // Anything but SDL_TOUCH_MOUSEID will do here: the frame loop skips mouse events with that
        // id, as touches reach it as finger events.
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(p.x));
        e.button.y = static_cast<Sint32>(std::lround(p.y));
        return e;
    }

    SDL_Event MotionEvent(UIVec2 p, bool held) const {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(m_window);
        e.motion.which = 0;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = static_cast<Sint32>(std::lround(p.x));
        e.motion.y = static_cast<Sint32>(std::lround(p.y));
        return e;
    }

    void Motion(UIVec2 p) {
        SDL_Event e = MotionEvent(p, false);
        SDL_PushEvent(&e);
    }

    void Press(UIVec2 p) {
        // All three are handled in one frame and at one point, so the form sees a click without
        // movement. The motion goes first, to bring the pointer there as a real mouse would.
        SDL_Event events[] = {MotionEvent(p, false), ButtonEvent(SDL_MOUSEBUTTONDOWN, p), ButtonEvent(SDL_MOUSEBUTTONUP, p)};
        for (SDL_Event& e : events) SDL_PushEvent(&e);
    }

    // A finger down and up at a window point, as a touch screen reports it (normalised to the window).
    void Touch(UIVec2 p) {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_Event e{};
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        // Point 270 in a window 540 wide becomes 0.5, which the frame loop multiplies by the width
        // of the drawable. A window without width gives 0 instead of a division by zero.
        e.tfinger.x = ww > 0 ? p.x / static_cast<float>(ww) : 0.0f;
        e.tfinger.y = wh > 0 ? p.y / static_cast<float>(wh) : 0.0f;
        e.tfinger.pressure = 1.0f;
        e.tfinger.windowID = SDL_GetWindowID(m_window);
        e.type = SDL_FINGERDOWN;
        SDL_PushEvent(&e);
        e.type = SDL_FINGERUP;
        SDL_PushEvent(&e);
    }

    // Press now, move over the next frames, release at the end.
    void Drag(UIVec2 from, UIVec2 to) {
        SDL_Event start[] = {MotionEvent(from, false), ButtonEvent(SDL_MOUSEBUTTONDOWN, from)};
        for (SDL_Event& e : start) SDL_PushEvent(&e);
        constexpr int kSteps = 8;
        // One motion for each coming frame: dragging from x = 100 to x = 180, the first one stands
        // at 110 and the eighth at 180.
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            const UIVec2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            m_gesture.push_back({MotionEvent(p, true)});
        }
        // The release has a frame of its own after the last motion. With the press in the current
        // frame and eight motions, a drag takes ten frames.
        m_gesture.push_back({ButtonEvent(SDL_MOUSEBUTTONUP, to)});
    }

    static std::pair<SDL_Keycode, Uint16> KeyCode(const std::string& name) {
        if (name == "space") return {SDLK_SPACE, KMOD_NONE};
        if (name == "escape") return {SDLK_ESCAPE, KMOD_NONE};
        if (name == "tab") return {SDLK_TAB, KMOD_NONE};
        if (name == "shift+tab") return {SDLK_TAB, KMOD_LSHIFT};
        if (name == "enter") return {SDLK_RETURN, KMOD_NONE};
        if (name == "f1") return {SDLK_F1, KMOD_NONE};
        // Sent as slash with Shift, which KeyFor maps to Help.
        if (name == "question") return {SDLK_SLASH, KMOD_LSHIFT};
        if (name == "left") return {SDLK_LEFT, KMOD_NONE};
        if (name == "right") return {SDLK_RIGHT, KMOD_NONE};
        if (name == "up") return {SDLK_UP, KMOD_NONE};
        if (name == "down") return {SDLK_DOWN, KMOD_NONE};
        if (name == "pageup") return {SDLK_PAGEUP, KMOD_NONE};
        if (name == "pagedown") return {SDLK_PAGEDOWN, KMOD_NONE};
        if (name == "home") return {SDLK_HOME, KMOD_NONE};
        if (name == "end") return {SDLK_END, KMOD_NONE};
        if (name == "s") return {SDLK_s, KMOD_NONE};
        // The codes of the digit keys follow one another, so \"3\" gives SDLK_0 + 3 = SDLK_3. Only
        // the first character is looked at, which relies on the name being one of those digits by
        // the time it gets here.
        return {static_cast<SDL_Keycode>(SDLK_0 + (name[0] - '0')), KMOD_NONE};  // 1 to 4
    }

    void PushKey(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(m_window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // The frame loop drops key events marked as repeats, so a scripted key must not look like
        // one.
        e.key.repeat = 0;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        SDL_PushEvent(&e);
    }

    std::vector<PlayStep> m_steps;
    SDL_Window* m_window;
    const Renderer& m_renderer;
    const CanvasAdaptive& m_fit;
    // The next step to run; it moves on before the step runs, so a failed step is not tried again.
    std::size_t m_index = 0;
    // Frames still to pass before the next step is taken.
    int m_wait = 0;
    bool m_failed = false;
    // The drawable's size in pixels, as last given to BeginFrame; ToWindow needs it to get from
    // pixels to window points.
    int m_width = 0;
    int m_height = 0;
    // One inner vector for each coming frame: BeginFrame pushes the events of the front one and
    // removes it. While any are left, no new step starts, so a drag cannot be mixed with later
    // input.
    std::deque<std::vector<SDL_Event>> m_gesture;
    std::string m_screenshot;
    // What ReadValue gave at the time of the mark, by the text of Target.
    std::map<std::string, std::string> m_marks;
    // The size the last Resize step asked for. It stays empty until there was one, and CheckFit
    // then leaves out its check of the window's size.
    std::optional<std::pair<int, int>> m_requested;
};

}  // namespace

const char* PlayHelpText() { return PlayScriptHelp(); }

// Tells whether play would open a window that stays until the player closes it. The options are
// parsed here only for the answer and the error text is dropped; RunDesktop parses them again and
// reports it. A frame count of 0 counts as no limit, as it does in the frame loop.
bool InteractivePlay(const CommandLine& line) {
    Options options;
    std::string error;
    return HaveDisplay() && ParseOptions(line, options, error) && options.frames <= 0 && !options.scripted;
}

// Sets up SDL, OpenGL and ImGui, starts the game, runs the frame loop and takes everything down
// again. Returns 2 for wrong arguments; 1 when the setup fails, a notice was shown, or the
// start-up, the script or a screenshot failed; otherwise 0. Once SDL has started, an early return
// first takes down what has been set up so far.
int RunDesktop(const CommandLine& line, const std::string& notice) {
    Options options;
    std::string error;
    if (!ParseOptions(line, options, error)) {
        fmt::print(stderr, "idletree: play: {}\n", error);
        return 2;
    }
    if (!HaveDisplay()) {
        NoDisplay("no display (DISPLAY is not set)");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        NoDisplay(std::string("no display (") + SDL_GetError() + ")");
        return 1;
    }

    const std::filesystem::path dataDir =
        line.dataDir ? std::filesystem::path(*line.dataDir) : FileSystem::DefaultDataDirectory();
    // Comes before the settings are read for the window's place further down.
    SettingsStore::SetDirectory(dataDir);
    // Looked for before there is a window, so a missing font ends with a message and only SDL to
    // shut down.
    const auto font = FindChineseFont(error);
    if (!font) {
        fmt::print(stderr, "idletree: {}.\n", error);
        SDL_Quit();
        return 1;
    }

    // GL attributes act on windows and contexts created after them, so they are set before
    // SDL_CreateWindow. The core 3.2 context asked for here matches the `#version 150` given to
    // ImGui's backend.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const WindowPlace place = StoredWindowPlace(SettingsStore::Instance());
    SDL_Window* window = SDL_CreateWindow("Idle Tree", place.x, place.y, place.width, place.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        NoDisplay(std::string("no window (") + SDL_GetError() + ")");
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
        NoDisplay(std::string("no OpenGL 3 context (") + SDL_GetError() + ")");
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, gl);
    // Asks the swap to wait for the display's refresh. The frame loop has no sleep of its own, so
    // this is what paces it where the driver honours it.
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing of ImGui's own is saved
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 150");

    Renderer renderer;
    // Takes things down in the reverse order of their setup. The renderer and ImGui's OpenGL
    // backend go first, while the GL context still exists, and SDL goes last. Each path out of the
    // function must call this no more than once.
    const auto closeDown = [&] {
        renderer.Shutdown();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_Quit();
    };
    if (!renderer.LoadFont(*font, error)) {
        fmt::print(stderr, "idletree: {}.\n", error);
        closeDown();
        return 1;
    }

    if (!notice.empty()) {
        // Only the notice: nothing of the game starts, nothing is stored.
        renderer.SetStartupProblem(notice);
        CanvasAdaptive noticeFit;
        int startW = 0;
        int startH = 0;
        SDL_GL_GetDrawableSize(window, &startW, &startH);
        noticeFit.Awake(startW, startH);
        // A small loop of its own that only draws the notice. It ends when the window is closed or
        // Escape is pressed, and the function then returns 1 without reaching the game's start.
        for (bool open = true; open;) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
                    open = false;
                }
            }
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            noticeFit.Update(w, h);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            renderer.Draw(noticeFit, w, h);
            ImGui::Render();
            glViewport(0, 0, w, h);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            SDL_GL_SwapWindow(window);
        }
        closeDown();
        return 1;
    }

    // Without an audio device the game runs silent.
    if (auto sound = MakeMixerSoundBackend()) SoundSystem::SetBackend(std::move(sound));

    // Rewarded videos show as the countdown overlay; installed before the game starts the SDK.
    AdOverlay ads;
    AdService::SetBackend(std::make_unique<DesktopAdBackend>(ads.Countdown()));

    // Copy and paste of save lines go through the desktop's clipboard.
    Clipboard::SetBackend(std::make_unique<SdlClipboard>());
    // The window shows big numbers in the player's notation; saves and the console never do.
    SetScreenNotation(NotationFromSetting(SettingsStore::Instance().GetString(NotationSetting)));

    // The start-up's errors, to name the cause should it never reach the main screen.
    Log::StartCapture(200);
    // Comes after the sound, video and clipboard backends, the notation and the log capture are in
    // place, so the game's first steps already find them.
    GameApp::Start(dataDir);

    CanvasAdaptive fit;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    fit.Awake(width, height);

    int windowWidth = 0;
    int windowHeight = 0;
    const auto toPixels = [&](float x, float y) {
        // Mouse positions come in window points; the drawable may be larger on high-DPI screens.
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        // With a drawable 1080 wide and a window 540 wide the factor is 2, so window point 100 is
        // pixel 200. The factor is 1 while the window reports no width.
        const float sx = windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
        const float sy = windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.0f;
        return UIVec2{x * sx, y * sy};
    };

    std::optional<ScriptRunner> script;
    if (options.scripted) script.emplace(std::move(options.script), window, renderer, fit);
    UIVec2 pointer;  // the last pointer position, for the wheel
    // The finger acting as the pointer (a plain id and flag: g++ cannot see through an optional
    // of it in optimised builds and warns).
    SDL_FingerID finger = 0;
    bool fingerDown = false;

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    bool running = true;
    // When the window last moved or changed size, 0 once stored.
    Uint64 placeChangedAt = 0;
    int status = 0;
    // Until the main screen opens: how many frames the start-up has taken, and the report of one
    // that cannot finish (a damaged or missing data table), made once.
    int startFrames = 0;
    bool started = false;
    bool stuckReported = false;
    // Prints where the start-up stands, puts a message in the window and makes the returned status
    // 1. Of the captured errors the last one is named. Both the frame limit and the end of a short
    // run may call this, and stuckReported lets only the first call act.
    const auto reportStuck = [&] {
        if (stuckReported) return;
        stuckReported = true;
        std::string lastError;
        for (const LogLine& l : Log::Captured()) {
            if (l.level == LogLevel::Error) lastError = l.text;
        }
        Log::StopCapture();
        const std::string where = ProcedureManager::Exists() ? ProcedureManager::Instance().CurrentProcedureName() : "";
        fmt::print(stderr, "idletree: start-up: stuck in {} after {} frames{}\n", where.empty() ? "no procedure" : where,
                   startFrames, lastError.empty() ? "" : " (" + lastError + ")");
        renderer.SetStartupProblem("游戏未能启动：游戏数据无法读取。\n请重新安装游戏。详情见日志文件：\n" +
                                   std::filesystem::absolute(GamePath(dataDir).LogPath() + "idletree.log").string());
        status = 1;
    };
    // One pass is one frame: the script pushes its events, the queue is emptied, the engine and
    // the countdown move on, and the forms are drawn with the countdown over them. Screenshots and
    // the checks for the end come after the drawing but before the swap.
    while (running) {
        if (script) script->BeginFrame(width, height);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            switch (event.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED: Engine::SetFocus(false); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED:
                            // One return to the window can send both events, so the focus is set
                            // only if the engine does not have it yet.
                            if (!Engine::HasFocus()) Engine::SetFocus(true);
                            break;
                        case SDL_WINDOWEVENT_CLOSE: running = false; break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_MOVED: placeChangedAt = SDL_GetPerformanceCounter(); break;
                        default: break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                        const UIVec2 p = toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                        pointer = p;
                        // The overlay is asked first. While a video shows it returns true, so the
                        // press does not reach the forms underneath.
                        if (!ads.PointerDown(fit, p.x, p.y)) renderer.PointerDown(fit, p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.which != SDL_TOUCH_MOUSEID && !ads.Showing()) {
                        const UIVec2 p = toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                        pointer = p;
                        renderer.PointerMove(fit, p.x, p.y);
                    }
                    break;
                case SDL_MOUSEWHEEL:
                    if (!ads.Showing() && event.wheel.y != 0) {
                        // With reversed scrolling SDL marks the event as flipped and its sign is
                        // turned back here: a y of 1 marked as flipped counts as -1.
                        const float notches = static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                                                     ? -event.wheel.y
                                                                     : event.wheel.y);
                        renderer.Wheel(fit, pointer.x, pointer.y, notches);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                        // A press acts where it is released: the release's own place, not the last motion's.
                        const UIVec2 p = toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                        if (ads.PointerUp(fit, p.x, p.y)) {
                            // The countdown may have come up after a form was pressed. The overlay
                            // then takes the release, and the renderer is told to cancel its press
                            // instead of acting on it.
                            renderer.CancelPress();
                        } else {
                            renderer.PointerMove(fit, p.x, p.y);
                            renderer.PointerUp();
                        }
                    }
                    break;
                // Touches come normalised to the window; the mouse events SDL makes from them are skipped above.
                // One finger is the pointer, as the mouse is: a second one is ignored until the first lifts,
                // so a list's button still acts on that finger's release.
                case SDL_FINGERDOWN: {
                    if (fingerDown) break;
                    fingerDown = true;
                    finger = event.tfinger.fingerId;
                    // A finger's place is a fraction of the window, so it goes straight to
                    // drawable pixels without toPixels: 0.5 in a drawable 1080 wide is pixel 540.
                    const float x = event.tfinger.x * static_cast<float>(width);
                    const float y = event.tfinger.y * static_cast<float>(height);
                    pointer = {x, y};
                    if (!ads.PointerDown(fit, x, y)) renderer.PointerDown(fit, x, y);
                    break;
                }
                case SDL_FINGERMOTION:
                    if (!fingerDown || finger != event.tfinger.fingerId || ads.Showing()) break;
                    pointer = {event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height)};
                    renderer.PointerMove(fit, pointer.x, pointer.y);
                    break;
                case SDL_FINGERUP:
                    if (!fingerDown || finger != event.tfinger.fingerId) break;
                    // Cleared before asking who takes the release, so the next finger can become
                    // the pointer in either case.
                    fingerDown = false;
                    {
                        const float x = event.tfinger.x * static_cast<float>(width);
                        const float y = event.tfinger.y * static_cast<float>(height);
                        if (ads.PointerUp(fit, x, y)) {
                            renderer.CancelPress();
                        } else {
                            renderer.PointerMove(fit, x, y);
                            renderer.PointerUp();
                        }
                    }
                    break;
                case SDL_KEYDOWN:
                    // SDL sends more key-down events while a key is held; only the first one
                    // counts, so a held key acts once.
                    if (event.key.repeat != 0) break;
                    // The ad takes the keys too; Escape is its close button.
                    if (ads.Showing()) {
                        if (event.key.keysym.sym == SDLK_ESCAPE) ads.Countdown().Close();
                        break;
                    }
                    if (const auto key = KeyFor(event.key.keysym)) renderer.KeyDown(*key);
                    break;
                default: break;
            }
        }
        // Once closed, no further frame is run or drawn; the steps of leaving after the loop
        // follow directly.
        if (!running) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        if (placeChangedAt != 0 &&
            static_cast<double>(now - placeChangedAt) / static_cast<double>(frequency) >= kPlaceSaveDelay) {
            StoreWindowPlace(window, true);
            placeChangedAt = 0;
        }
        // A script moves on by exactly 1/60 second a frame, so 60 frames are one second of play
        // however fast they are drawn. Otherwise the measured time counts, and a stall of 3
        // seconds counts as 0.25.
        const double dt = script ? kScriptFrameSeconds
                                 : std::min(kMaxFrameSeconds, static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        Engine::Frame(dt);
        // Runs after the engine's frame, so a video that stopped being pending during it is
        // noticed at once and hidden unpaid.
        ads.Tick(dt);
        if (!started) {
            if (GameApp::MainScreen() != nullptr) {
                started = true;
                // The capture serves only the report of a stuck start-up, so it ends as soon as
                // the main screen exists.
                Log::StopCapture();
            } else if (++startFrames >= kMaxStartFrames) {
                // The window says so from the next frame on; the run's status is 1 whatever follows.
                reportStuck();
            }
        }
        if (SaveTransfer::TakeRestartRequest()) {
            // An imported save replaced the files: the game starts again from them, as a new
            // process would. The restart drops the sound and video services with the rest.
            ResetProcessState();
            if (auto sound = MakeMixerSoundBackend()) SoundSystem::SetBackend(std::move(sound));
            // The overlay lives in this function and outlasts the restart, so the new backend
            // refers to the same countdown. As at the first start, the backends are in place
            // before GameApp::Start.
            AdService::SetBackend(std::make_unique<DesktopAdBackend>(ads.Countdown()));
            GameApp::Start(dataDir);
        }

        // Measured again after the events, since one of them may have resized the window; the fit
        // has to match the drawable before anything is drawn with it.
        SDL_GL_GetDrawableSize(window, &width, &height);
        fit.Update(width, height);

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        renderer.Draw(fit, width, height);
        ads.Draw(fit, width, height);
        ImGui::Render();
        glViewport(0, 0, width, height);
        glClearColor(0.04f, 0.09f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

        // Counted once the frame is drawn and before the checks below, so the first frame is
        // number 1 and a run of 3 frames ends in its third pass.
        ++frame;
        if (script) {
            // Collected now because the back buffer holds the very frame in which the script asked
            // for the picture.
            const std::string shot = script->TakeScreenshotRequest();
            if (!shot.empty() && !WriteScreenshot(shot, width, height, renderer, frame, error)) {
                fmt::print(stderr, "idletree: {}.\n", error);
                status = 1;
                running = false;
            }
            // Asked only after the frame is drawn, so the input of the last step has been handled
            // by then.
            if (script->Done()) {
                if (script->Failed()) status = 1;
                running = false;
            }
        }
        // A run that ends before the main screen opened did not play.
        const bool ending = (script && script->Done()) || (options.frames > 0 && frame >= options.frames);
        // A run cut short on purpose is not called stuck: one of 10 frames ends with startFrames
        // at no more than 10, below the limit of 60.
        if (ending && !started && startFrames >= kMaxStartFramesOfARun) reportStuck();
        if (options.frames > 0 && frame >= options.frames) {
            // The script may have taken pictures of its own under other paths; this one is the
            // picture asked for on the command line.
            if (!options.screenshot.empty() && !WriteScreenshot(options.screenshot, width, height, renderer, frame, error)) {
                fmt::print(stderr, "idletree: {}.\n", error);
                status = 1;
            }
            running = false;
        }
        SDL_GL_SwapWindow(window);
        // The start-up benchmark reads this line: time to the first presented frame, peak memory.
        if (frame == 1 && std::getenv("IDLETREE_REPORT_STARTUP") != nullptr) {
            // On Linux ru_maxrss is in kilobytes, the unit printed below.
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - kProcessStart;
            fmt::print(stderr, "startup: first frame {:.1f} ms, peak RSS {} KB\n", took.count(), usage.ru_maxrss);
            std::fflush(stderr);
        }
    }

    // Closing runs the steps of leaving the app: the leaving time is stored and everything saved.
    StoreWindowPlace(window, true);
    Engine::SetFocus(false);
    // Dropped while SDL is still running, as closeDown ends with SDL_Quit.
    SoundSystem::SetBackend(nullptr);
    // The backend refers to the overlay, which goes with this function.
    AdService::SetBackend(nullptr);
    Clipboard::SetBackend(nullptr);
    closeDown();
    return status;
}

}  // namespace idletree
