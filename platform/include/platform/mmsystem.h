#pragma once
// Multimedia timers on one precise timer thread that reads the layer's clock (under a
// manual clock they fire as it is advanced), and wave sounds (PlaySound) through the
// desktop's audio where a device exists; without one a sound quietly plays nowhere.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/wintime.h"
#include "platform/wintypes.h"

extern "C++" {

typedef UINT MMRESULT;
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_INVALPARAM 11
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define TIMERR_STRUCT 129

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020
#define TIME_KILL_SYNCHRONOUS 0x0100

typedef void(CALLBACK* LPTIMECALLBACK)(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2);
typedef LPTIMECALLBACK TIMECALLBACK;

typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *PTIMECAPS, *LPTIMECAPS;

// Event is a function (TIME_CALLBACK_FUNCTION, called on the timer thread) or, with
// TIME_CALLBACK_EVENT_SET/PULSE, an event HANDLE passed as the callback. Returns the
// timer id, 0 on failure. timeKillEvent waits for a callback of the timer that is
// running on another thread.
PLATFORM_BASE_API MMRESULT WINAPI timeSetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback,
                                               DWORD_PTR user, UINT event);
PLATFORM_BASE_API MMRESULT WINAPI timeKillEvent(UINT timerId);
PLATFORM_BASE_API MMRESULT WINAPI timeBeginPeriod(UINT periodMs);
PLATFORM_BASE_API MMRESULT WINAPI timeEndPeriod(UINT periodMs);
PLATFORM_BASE_API MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size);

// Sounds.
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_ALIAS_ID 0x00110000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L
#define SND_PURGE 0x0040
#define SND_APPLICATION 0x0080
#define SND_SYSTEM 0x00200000L

// NULL stops the sound playing. TRUE when the sound was found and started (or, without
// an audio device, would have been); FALSE for a missing or malformed sound, or with
// SND_NOSTOP while another plays.
PLATFORM_BASE_API BOOL WINAPI PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
#define PlaySoundA PlaySound
PLATFORM_BASE_API BOOL WINAPI sndPlaySound(LPCSTR sound, UINT flags);
#define sndPlaySoundA sndPlaySound

}  // extern "C++"

namespace platform {

// A parsed wave: PCM samples as stored (8-bit unsigned or 16-bit signed little-endian).
struct WaveSound {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::string samples;
};
// Checks and parses a RIFF/WAVE image; false for anything it cannot play.
PLATFORM_BASE_API bool ParseWave(const void* data, size_t size, WaveSound* out);

// Where sounds go. The default plays through SDL's audio when a device opens. An output
// plays (loop: until stopped) and returns at once; Stop ends what plays; Playing tells.
struct SoundOutput {
  std::function<bool(const WaveSound& sound, bool loop)> play;
  std::function<void()> stop;
  std::function<bool()> playing;
};
PLATFORM_BASE_API void SetSoundOutput(SoundOutput output);  // empty members: the default

// Resource sounds (SND_RESOURCE, type "WAVE"): the resource library registers a loader.
using SoundResourceLoader = std::function<bool(HMODULE module, LPCSTR name, std::string* bytes)>;
PLATFORM_BASE_API void SetSoundResourceLoader(SoundResourceLoader loader);

}  // namespace platform
