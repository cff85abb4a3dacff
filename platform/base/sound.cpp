// PlaySound: wave files, memory images and resources, checked before use, played through
// SDL's audio (loaded when first needed) where an audio device opens; a sound that does not
// wait opens its device on a thread of its own.
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/detail/paths.h"
#include "platform/mmsystem.h"
#include "platform/winkernel.h"

namespace platform {

namespace {

constexpr size_t kMaxWave = 64u << 20;

uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// SDL's audio through its C interface, opened with dlopen so the base library does not
// depend on it. The record layout is SDL2's SDL_AudioSpec.
struct SdlAudioSpec {
  int freq;
  uint16_t format;
  uint8_t channels;
  uint8_t silence;
  uint16_t samples;
  uint16_t padding;
  uint32_t size;
  void* callback;
  void* userdata;
};

class SdlAudio {
 public:
  bool Play(const WaveSound& w, bool loop) {
    const uint64_t generation = Cancel();
    return Open(w, loop, generation);
  }
  // Opening a device can take long (a sound server is connected first), so a sound that
  // does not wait is opened and queued by a thread of its own; a newer sound replaces one
  // not yet begun. SDL's audio is started here, on the caller's thread.
  void PlayLater(WaveSound w, bool loop) {
    {
      std::lock_guard<std::mutex> g(lock_);
      if (!Load()) return;  // no audio here: nothing to hear
    }
    std::lock_guard<std::mutex> g(pendingLock_);
    pending_ = std::move(w);
    pendingLoop_ = loop;
    hasPending_ = true;
    pendingGeneration_ = ++generation_;
    if (!workerStarted_) {
      workerStarted_ = true;
      std::thread([this] { Work(); }).detach();  // lives as long as the process, as this object
    }
    wake_.notify_one();
  }
  void Stop() {
    Cancel();
    std::lock_guard<std::mutex> g(lock_);
    Close();
  }
  bool Playing() {
    {
      std::lock_guard<std::mutex> g(pendingLock_);
      if (hasPending_) return true;
    }
    std::lock_guard<std::mutex> g(lock_);
    return device_ != 0 && queued_(device_) > 0;
  }

 private:
  // Drops a sound not yet begun; the generation a new sound goes with.
  uint64_t Cancel() {
    std::lock_guard<std::mutex> g(pendingLock_);
    hasPending_ = false;
    pending_ = WaveSound();
    return ++generation_;
  }
  void Work() {
    for (;;) {
      WaveSound w;
      bool loop = false;
      uint64_t generation = 0;
      {
        std::unique_lock<std::mutex> l(pendingLock_);
        wake_.wait(l, [this] { return hasPending_; });
        w = std::move(pending_);
        loop = pendingLoop_;
        generation = pendingGeneration_;
        hasPending_ = false;
      }
      Open(w, loop, generation);
    }
  }
  // Plays on a new device unless a later sound or a stop came since `generation`.
  bool Open(const WaveSound& w, bool loop, uint64_t generation) {
    std::lock_guard<std::mutex> g(lock_);
    {
      std::lock_guard<std::mutex> p(pendingLock_);
      if (generation != generation_) return true;
    }
    if (!Load()) return true;  // no audio here: nothing to hear
    Close();
    SdlAudioSpec want{};
    want.freq = w.rate;
    want.format = w.bits == 8 ? 0x0008 /* AUDIO_U8 */ : 0x8010 /* AUDIO_S16LSB */;
    want.channels = static_cast<uint8_t>(w.channels);
    want.samples = 4096;
    SdlAudioSpec have{};
    device_ = open_(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return true;
    queue_(device_, w.samples.data(), static_cast<uint32_t>(w.samples.size()));
    if (loop) {
      // A loop is queued a number of times over; long enough for a notice sound.
      for (int i = 0; i < 64 && w.samples.size() * i < (16u << 20); ++i)
        queue_(device_, w.samples.data(), static_cast<uint32_t>(w.samples.size()));
    }
    pause_(device_, 0);
    return true;
  }

  bool Load() {
    if (tried_) return ok_;
    tried_ = true;
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return false;
    auto initSub = reinterpret_cast<int (*)(uint32_t)>(dlsym(lib, "SDL_InitSubSystem"));
    open_ = reinterpret_cast<uint32_t (*)(const char*, int, const SdlAudioSpec*, SdlAudioSpec*, int)>(
        dlsym(lib, "SDL_OpenAudioDevice"));
    queue_ = reinterpret_cast<int (*)(uint32_t, const void*, uint32_t)>(dlsym(lib, "SDL_QueueAudio"));
    pause_ = reinterpret_cast<void (*)(uint32_t, int)>(dlsym(lib, "SDL_PauseAudioDevice"));
    queued_ = reinterpret_cast<uint32_t (*)(uint32_t)>(dlsym(lib, "SDL_GetQueuedAudioSize"));
    close_ = reinterpret_cast<void (*)(uint32_t)>(dlsym(lib, "SDL_CloseAudioDevice"));
    if (!initSub || !open_ || !queue_ || !pause_ || !queued_ || !close_) return false;
    ok_ = initSub(0x00000010 /* SDL_INIT_AUDIO */) == 0;
    return ok_;
  }
  void Close() {
    if (device_) close_(device_);
    device_ = 0;
  }

  std::mutex lock_;  // the device; taken before pendingLock_ when both are held
  std::mutex pendingLock_;
  std::condition_variable wake_;
  WaveSound pending_;
  bool pendingLoop_ = false, hasPending_ = false, workerStarted_ = false;
  uint64_t generation_ = 0, pendingGeneration_ = 0;
  bool tried_ = false, ok_ = false;
  uint32_t device_ = 0;
  uint32_t (*open_)(const char*, int, const SdlAudioSpec*, SdlAudioSpec*, int) = nullptr;
  int (*queue_)(uint32_t, const void*, uint32_t) = nullptr;
  void (*pause_)(uint32_t, int) = nullptr;
  uint32_t (*queued_)(uint32_t) = nullptr;
  void (*close_)(uint32_t) = nullptr;
};

SdlAudio& Sdl() {
  static SdlAudio* a = new SdlAudio;
  return *a;
}

struct SoundState {
  std::mutex lock;
  SoundOutput output;
  SoundResourceLoader resources;
};
SoundState& Sound() {
  static SoundState* s = new SoundState;
  return *s;
}

// The output in use; `device` tells that its playing is SDL's (no output was set).
SoundOutput CurrentOutput(bool* device = nullptr) {
  SoundOutput o;
  {
    std::lock_guard<std::mutex> g(Sound().lock);
    o = Sound().output;
  }
  if (device) *device = !o.play;
  if (!o.play) o.play = [](const WaveSound& w, bool loop) { return Sdl().Play(w, loop); };
  if (!o.stop) o.stop = [] { Sdl().Stop(); };
  if (!o.playing) o.playing = [] { return Sdl().Playing(); };
  return o;
}

bool ReadWaveFile(const char* name, std::string* bytes) {
  std::string path = ResolvePath(name);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > off_t(kMaxWave))
    return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->resize(static_cast<size_t>(st.st_size));
  size_t n = std::fread(bytes->data(), 1, bytes->size(), f);
  std::fclose(f);
  bytes->resize(n);
  return true;
}

}  // namespace

bool ParseWave(const void* data, size_t size, WaveSound* out) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  if (!p || size < 12 || size > kMaxWave || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return false;
  uint64_t riffEnd = uint64_t(Le32(p + 4)) + 8;
  if (riffEnd < size) size = static_cast<size_t>(riffEnd);  // ignore what follows the RIFF chunk
  bool haveFormat = false;
  WaveSound w;
  size_t pos = 12;
  while (pos + 8 <= size) {
    uint32_t len = Le32(p + pos + 4);
    const unsigned char* body = p + pos + 8;
    size_t avail = size - pos - 8;
    if (std::memcmp(p + pos, "fmt ", 4) == 0) {
      if (len < 16 || len > avail) return false;
      uint16_t tag = Le16(body);
      w.channels = Le16(body + 2);
      w.rate = static_cast<int>(Le32(body + 4));
      uint16_t align = Le16(body + 12);
      w.bits = Le16(body + 14);
      if (tag != 1 /* PCM */ || (w.channels != 1 && w.channels != 2) || (w.bits != 8 && w.bits != 16) ||
          w.rate < 1000 || w.rate > 192000 || align != w.channels * w.bits / 8)
        return false;
      haveFormat = true;
    } else if (std::memcmp(p + pos, "data", 4) == 0) {
      if (!haveFormat) return false;
      size_t n = len <= avail ? len : avail;  // a short last chunk plays what is there
      size_t frame = static_cast<size_t>(w.channels * w.bits / 8);
      n -= n % frame;
      if (n == 0) return false;
      w.samples.assign(reinterpret_cast<const char*>(body), n);
      *out = std::move(w);
      return true;
    }
    uint64_t next = uint64_t(pos) + 8 + len + (len & 1);
    if (next > size) break;
    pos = static_cast<size_t>(next);
  }
  return false;
}

void SetSoundOutput(SoundOutput output) {
  std::lock_guard<std::mutex> g(Sound().lock);
  Sound().output = std::move(output);
}

void SetSoundResourceLoader(SoundResourceLoader loader) {
  std::lock_guard<std::mutex> g(Sound().lock);
  Sound().resources = std::move(loader);
}

}  // namespace platform

using namespace platform;

BOOL WINAPI PlaySound(LPCSTR sound, HMODULE module, DWORD flags) {
  bool device = false;
  SoundOutput out = CurrentOutput(&device);
  if (!sound || (flags & SND_PURGE)) {
    out.stop();
    return TRUE;
  }
  if ((flags & SND_NOSTOP) && out.playing()) return FALSE;
  std::string bytes;
  const void* image = nullptr;
  size_t size = 0;
  if ((flags & SND_MEMORY) && !((flags & SND_RESOURCE) == SND_RESOURCE)) {
    // The image says how long it is: the RIFF size, checked against a sane limit.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sound);
    if (std::memcmp(p, "RIFF", 4) != 0) return FALSE;
    size = size_t(Le32(p + 4)) + 8;
    if (size > kMaxWave) return FALSE;
    image = p;
  } else if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    SoundResourceLoader loader;
    {
      std::lock_guard<std::mutex> g(Sound().lock);
      loader = Sound().resources;
    }
    if (!loader || !loader(module, sound, &bytes)) return FALSE;
    image = bytes.data();
    size = bytes.size();
  } else if ((flags & SND_ALIAS) && !(flags & SND_FILENAME)) {
    // System sounds by alias have no files here.
    return (flags & SND_NODEFAULT) ? FALSE : TRUE;
  } else {
    if (!ReadWaveFile(sound, &bytes)) return FALSE;
    image = bytes.data();
    size = bytes.size();
  }
  WaveSound w;
  if (!ParseWave(image, size, &w)) return FALSE;
  bool loop = (flags & SND_LOOP) && (flags & SND_ASYNC);
  if (device && (flags & SND_ASYNC)) {
    Sdl().PlayLater(std::move(w), loop);
    return TRUE;
  }
  if (!out.play(w, loop)) return FALSE;
  if (!(flags & SND_ASYNC)) {
    // Synchronous: wait for the end, at most the sound's own length and a little more.
    int64_t ms = int64_t(w.samples.size()) * 1000 / (int64_t(w.rate) * w.channels * (w.bits / 8)) + 500;
    for (int64_t waited = 0; out.playing() && waited < ms; waited += 10) Sleep(10);
  }
  return TRUE;
}

BOOL WINAPI sndPlaySound(LPCSTR sound, UINT flags) {
  DWORD f = flags & (SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP);
  if (!(f & SND_MEMORY)) f |= SND_FILENAME;
  return PlaySound(sound, nullptr, f);
}
