// `idletree play`: the game in a window. SDL2 gives the window, input and GL context; the frame
// loop drives the engine with the real frame time and the renderer draws the open forms.
#include "app/desktop/Desktop.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
#include "app/desktop/Fonts.h"
#include "app/desktop/MixerSound.h"
#include "app/desktop/Renderer.h"
#include "core/GameApp.h"
#include "platform/AdService.h"
#include "platform/CanvasAdaptive.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Sound.h"

namespace idletree {

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// A frame longer than this (a stall, a debugger) counts as this much.
constexpr double kMaxFrameSeconds = 0.25;

struct Options {
    int frames = -1;  // run until closed
    std::string screenshot;
};

// The command line has already checked --frames and --screenshot; play takes no other words.
bool ParseOptions(const CommandLine& line, Options& options, std::string& error) {
    if (!line.args.empty()) {
        error = "unknown argument '" + line.args.front() + "' (play takes --frames N and --screenshot FILE)";
        return false;
    }
    if (line.frames) options.frames = *line.frames;
    if (line.screenshot) options.screenshot = *line.screenshot;
    if (!options.screenshot.empty() && options.frames < 0) {
        error = "--screenshot needs --frames N (the screenshot is of the last frame)";
        return false;
    }
    return true;
}

// Writes the back buffer as a PNG and a report beside it (FILE.json) of what the frame showed.
bool WriteScreenshot(const std::string& path, int width, int height, const Renderer& renderer, int frames,
                     std::string& error) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // an opaque picture
    if (stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        error = "cannot write the screenshot '" + path + "'";
        return false;
    }

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < flipped.size() && colours.size() < 100000; i += 4) {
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
        report["texts"].push_back({{"form", t.form}, {"widget", t.widget}, {"text", t.text}, {"missingGlyphs", t.missingGlyphs}});
    }
    std::ofstream out(path + ".json", std::ios::binary | std::ios::trunc);
    out << report.dump(2) << '\n';
    if (!out.flush()) {
        error = "cannot write the screenshot report '" + path + ".json'";
        return false;
    }
    return true;
}

bool HaveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void NoDisplay(const std::string& why) {
    fmt::print(stderr,
               "idletree: cannot open the game window: {}.\n"
               "Without a display, play in the terminal with `idletree console`.\n",
               why);
}

}  // namespace

int RunDesktop(const CommandLine& line) {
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
    SettingsStore::SetDirectory(dataDir);
    const auto font = FindChineseFont(error);
    if (!font) {
        fmt::print(stderr, "idletree: {}.\n", error);
        SDL_Quit();
        return 1;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Idle Tree", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                          kWindowHeight,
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
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing of ImGui's own is saved
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 150");

    Renderer renderer;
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

    // Without an audio device the game runs silent.
    if (auto sound = MakeMixerSoundBackend()) SoundSystem::SetBackend(std::move(sound));

    // Rewarded videos show as the countdown overlay; installed before the game starts the SDK.
    AdOverlay ads;
    AdService::SetBackend(std::make_unique<DesktopAdBackend>(ads.Countdown()));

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
        const float sx = windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
        const float sy = windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.0f;
        return UIVec2{x * sx, y * sy};
    };

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    bool running = true;
    int status = 0;
    while (running) {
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
                            if (!Engine::HasFocus()) Engine::SetFocus(true);
                            break;
                        case SDL_WINDOWEVENT_CLOSE: running = false; break;
                        default: break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                        const UIVec2 p = toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                        if (!ads.PointerDown(fit, p.x, p.y)) renderer.PointerDown(fit, p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.which != SDL_TOUCH_MOUSEID && !ads.Showing()) {
                        const UIVec2 p = toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                        renderer.PointerMove(fit, p.x, p.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) renderer.PointerUp();
                    break;
                // Touches come normalised to the window; the mouse events SDL makes from them are skipped above.
                case SDL_FINGERDOWN: {
                    const float x = event.tfinger.x * static_cast<float>(width);
                    const float y = event.tfinger.y * static_cast<float>(height);
                    if (!ads.PointerDown(fit, x, y)) renderer.PointerDown(fit, x, y);
                    break;
                }
                case SDL_FINGERMOTION:
                    if (ads.Showing()) break;
                    renderer.PointerMove(fit, event.tfinger.x * static_cast<float>(width),
                                         event.tfinger.y * static_cast<float>(height));
                    break;
                case SDL_FINGERUP: renderer.PointerUp(); break;
                case SDL_KEYDOWN:
                    if (event.key.repeat != 0) break;
                    // The ad takes the keys too; Escape is its close button.
                    if (ads.Showing()) {
                        if (event.key.keysym.sym == SDLK_ESCAPE) ads.Countdown().Close();
                        break;
                    }
                    if (event.key.keysym.sym == SDLK_SPACE) renderer.PressAttack();
                    if (event.key.keysym.sym == SDLK_ESCAPE) renderer.PressClose();
                    break;
                default: break;
            }
        }
        if (!running) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(kMaxFrameSeconds, static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        Engine::Frame(dt);
        ads.Tick(dt);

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

        ++frame;
        if (options.frames > 0 && frame >= options.frames) {
            if (!options.screenshot.empty() && !WriteScreenshot(options.screenshot, width, height, renderer, frame, error)) {
                fmt::print(stderr, "idletree: {}.\n", error);
                status = 1;
            }
            running = false;
        }
        SDL_GL_SwapWindow(window);
    }

    // Closing runs the steps of leaving the app: the leaving time is stored and everything saved.
    Engine::SetFocus(false);
    SoundSystem::SetBackend(nullptr);
    // The backend refers to the overlay, which goes with this function.
    AdService::SetBackend(nullptr);
    closeDown();
    return status;
}

}  // namespace idletree
