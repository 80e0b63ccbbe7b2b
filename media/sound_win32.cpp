#include "media/sound_win32.h"

#include <mmsystem.h>

#include "framework/disk_file.h"
#include "framework/late_calls.h"
#include "framework/wide_text.h"

namespace launcher {
namespace {

BOOL SystemSound(const wchar_t* file, UINT flags) { return fw::LateSndPlaySoundW(file, flags); }

SoundCall g_soundCall = &SystemSound;

}  // namespace

void SetSoundCall(SoundCall call) noexcept { g_soundCall = call ? call : &SystemSound; }

bool PlaySoundFile(const std::string& file, bool allowDefault) noexcept {
    StopSound();
    // The system opens the file itself and would wait for ever on a device or
    // a pipe. A name that does not open goes on as before: it may be a sound
    // of the system's sound scheme.
    if (!fw::OpenDiskFile(file) && GetLastError() == fw::kNotADiskFile) return false;
    UINT flags = SND_ASYNC;
    if (!allowDefault) flags |= SND_NODEFAULT;
    // Not the \\?\ form: the sound functions take a name as the user wrote it,
    // one of the sound scheme's included.
    const std::wstring name = fw::WideFromUtf8(file);
    return g_soundCall(name.c_str(), flags) != FALSE;
}

void StopSound() noexcept { g_soundCall(nullptr, 0); }

}  // namespace launcher
