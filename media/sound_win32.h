// The splash sound: one asynchronous sound at a time, through sndPlaySoundW.
#pragma once

#include <windows.h>

#include <string>

namespace launcher {

// What the sound calls go through: sndPlaySoundW unless a test puts a
// recorder in its place (a sound is the one thing a test cannot observe).
using SoundCall = BOOL (*)(const wchar_t* file, UINT flags);
void SetSoundCall(SoundCall call) noexcept;  // nullptr puts the system's back

// Stops the current sound, then starts this one; with allowDefault false a
// file that cannot be played gives silence, not the system's default sound.
// The name is UTF-8.
bool PlaySoundFile(const std::string& file, bool allowDefault) noexcept;
void StopSound() noexcept;

}  // namespace launcher
