#pragma once
// Boots the game on the platform: registers the game's procedures and forms, points the files at
// the data directory and starts the launch procedure. Frames are then run by Engine::Frame.
#include <filesystem>
#include <string>

namespace idletree {

class GameUIForm;

class GameApp {
public:
    // Sets the data directory (created as needed), adds the log file, registers everything and
    // enters the launch procedure. Call after ResetProcessState() for a fresh start.
    static void Start(const std::filesystem::path& dataDirectory);

    // Runs frames of dt seconds until the main screen has opened. False when it has not after
    // maxFrames frames; stuckIn then names the procedure the game is in.
    static bool RunUntilMainScreen(int maxFrames, double dt, std::string* stuckIn = nullptr);

    // The main screen, once it has opened.
    static GameUIForm* MainScreen();

    // Switches the main loop's five-second autosave; on when the main screen opens. False when the
    // main loop has not started.
    static bool SetAutoSave(bool on);
};

}  // namespace idletree
