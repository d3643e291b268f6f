#pragma once
// Sound on the desktop: the game's synthesised sounds played through SDL2_mixer, with the sound
// groups' mute and volume applied.
#include <memory>

#include "platform/Sound.h"

namespace idletree {

// Opens the audio device. Null when there is none (or it cannot be opened): the game then runs
// silent on the headless backend. Hand a non-null result to SoundSystem::SetBackend, and put
// the headless one back (SetBackend(nullptr)) before SDL_Quit: the backend closes the device.
std::unique_ptr<SoundBackend> MakeMixerSoundBackend();

// Once a frame on the main thread: reports sounds that have ended and keeps channel volumes in
// step with their groups. Does nothing when the mixer backend is not the one in use.
void UpdateMixerSound();

}  // namespace idletree
