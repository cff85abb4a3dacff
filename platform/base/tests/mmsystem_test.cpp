/*
 * Checks timer events and wave sound playback against a Windows-style multimedia interface. The
 * timer tests let a callback raise a counter and compare the count with elapsed time, first on the
 * real clock and then on a manual one where ticks can be counted exactly. The sound tests build
 * small RIFF images in memory, parse them directly, and then play them from disk or memory.
 * Playback goes either to the device or to a set of recording functions installed with
 * SetSoundOutput, and that output is shared by the whole process, so a test that installs its own
 * must put the default back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/mmsystem.h"
#include "platform/winkernel.h"

namespace {

// The user value carries the address of the counter, which must outlive the timer. The counter is
// atomic because a tick may arrive on another thread while the test reads it.
void CALLBACK Count(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  ++*reinterpret_cast<std::atomic<int>*>(user);
}

TEST(MultimediaTimer, PeriodicTimerRunsOnTheRealClock) {
  ASSERT_EQ(UINT(TIMERR_NOERROR), timeBeginPeriod(1));
  std::atomic<int> n{0};
  MMRESULT id = timeSetEvent(10, 1, Count, reinterpret_cast<DWORD_PTR>(&n), TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  ASSERT_NE(0u, id);
  Sleep(1000);
  int fired = n.load();
  ASSERT_EQ(UINT(TIMERR_NOERROR), timeKillEvent(id));
  // Read again after the kill, since a tick may still land between the first load and
  // timeKillEvent.
  int after = n.load();
  Sleep(50);
  EXPECT_EQ(after, n.load()) << "nothing fires after timeKillEvent returns";
  // It fires, and never more often than its period (the exact rate is shown on the
  // manual clock below; a loaded machine may run it late).
  EXPECT_GE(fired, 1);
  // 1000 ms at one tick per 10 ms gives 100, and one more is allowed because Sleep may run
  // slightly long.
  EXPECT_LE(fired, 101);
  EXPECT_EQ(UINT(TIMERR_NOERROR), timeEndPeriod(1));
  EXPECT_EQ(UINT(MMSYSERR_INVALPARAM), timeKillEvent(id));
}

TEST(MultimediaTimer, FiresAsAManualClockAdvances) {
  // No call is handed this clock, so its existence alone puts the timers under it. It is made
  // before the first timeSetEvent.
  platform::ManualClock clock;
  std::atomic<int> periodic{0}, once{0};
  MMRESULT p = timeSetEvent(10, 0, Count, reinterpret_cast<DWORD_PTR>(&periodic), TIME_PERIODIC);
  MMRESULT o = timeSetEvent(25, 0, Count, reinterpret_cast<DWORD_PTR>(&once), TIME_ONESHOT);
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  // With TIME_CALLBACK_EVENT_SET the callback argument is an event handle to be set, not a
  // function to be called.
  MMRESULT e = timeSetEvent(30, 0, reinterpret_cast<LPTIMECALLBACK>(event), 0, TIME_ONESHOT | TIME_CALLBACK_EVENT_SET);
  ASSERT_NE(0u, p);
  ASSERT_NE(0u, o);
  ASSERT_NE(0u, e);
  clock.AdvanceMs(9);
  EXPECT_EQ(0, periodic.load());
  clock.AdvanceMs(1);
  EXPECT_EQ(1, periodic.load());
  clock.AdvanceMs(20);  // 30 ms: ticks at 20 and 30, the one-shot at 25, the event at 30
  EXPECT_EQ(3, periodic.load());
  EXPECT_EQ(1, once.load());
  // A zero timeout means the event must already be set when AdvanceMs returns.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
  clock.AdvanceMs(1000);  // a 10 ms timer fires 100 times a second
  // 30 ms plus 1000 ms have passed, and 1030 / 10 is 103.
  EXPECT_EQ(103, periodic.load());
  EXPECT_EQ(1, once.load());
  EXPECT_EQ(UINT(MMSYSERR_INVALPARAM), timeKillEvent(o));  // a fired one-shot is gone
  EXPECT_EQ(UINT(TIMERR_NOERROR), timeKillEvent(p));
  // Ten more ticks would fall due here if the killed timer were still alive.
  clock.AdvanceMs(100);
  EXPECT_EQ(103, periodic.load());
  CloseHandle(event);
  // A zero delay and a null callback are both refused, with id 0.
  EXPECT_EQ(0u, timeSetEvent(0, 0, Count, 0, TIME_ONESHOT));
  EXPECT_EQ(0u, timeSetEvent(10, 0, nullptr, 0, TIME_ONESHOT));
}

// A minimal RIFF/WAVE image.
std::string Wave(int rate, int channels, int bits, const std::string& samples, bool pcm = true) {
  // Lowest byte first, as RIFF wants: 22050 is 0x5622 and becomes 22 56 00 00.
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The last three fields follow from the arguments: 22050 Hz, 2 channels and 16 bits give 88200
  // bytes a second and 4 bytes a frame.
  std::string fmt = le16(pcm ? 1 : 2) + le16(uint16_t(channels)) + le32(uint32_t(rate)) +
                    le32(uint32_t(rate * channels * bits / 8)) + le16(uint16_t(channels * bits / 8)) +
                    le16(uint16_t(bits));
  // The LIST chunk makes the parser skip a chunk it has no use for. Its length of 3 is odd, so a
  // padding byte follows that the length does not count.
  std::string body = "WAVE" + std::string("fmt ") + le32(uint32_t(fmt.size())) + fmt + "LIST" + le32(3) + "abc" +
                     std::string(1, '\0') + "data" + le32(uint32_t(samples.size())) + samples;
  return "RIFF" + le32(uint32_t(body.size())) + body;
}

TEST(Sound, WaveImagesAreCheckedBeforeUse) {
  platform::WaveSound w;
  // 400 bytes are 100 frames of 4 bytes, and the whole image is 56 bytes of headers plus 400, so
  // 456.
  std::string good = Wave(22050, 2, 16, std::string(400, 'x'));
  ASSERT_TRUE(platform::ParseWave(good.data(), good.size(), &w));
  EXPECT_EQ(22050, w.rate);
  EXPECT_EQ(2, w.channels);
  EXPECT_EQ(16, w.bits);
  EXPECT_EQ(400u, w.samples.size());

  struct Case {
    const char* name;
    std::string image;
  } bad[] = {
      {"empty", ""},
      {"not riff", "RIFX" + good.substr(4)},
      {"compressed", Wave(22050, 1, 16, "abcd", false)},
      {"six channels", Wave(22050, 6, 16, std::string(24, 'x'))},
      {"24 bits", Wave(22050, 1, 24, "abc")},
      {"no samples", Wave(8000, 1, 8, "")},
      {"truncated header", good.substr(0, 30)},
  };
  for (const Case& k : bad) EXPECT_FALSE(platform::ParseWave(k.image.data(), k.image.size(), &w)) << k.name;
  // A data chunk that claims more than there is plays what is there.
  std::string cut = good.substr(0, good.size() - 101);
  ASSERT_TRUE(platform::ParseWave(cut.data(), cut.size(), &w));
  // 456 - 101 leaves 355 bytes, 299 of them samples. Only whole 4-byte frames count, which gives
  // 296.
  EXPECT_EQ(296u, w.samples.size());
}

TEST(Sound, SoundsThatDoNotWaitLeaveTheCallerAtOnce) {
  platform::SetSoundOutput({});  // the device's own playing
  char tmpl[] = "/tmp/soundtestXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  std::string path = std::string(tmpl) + "/Notice.wav";
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // played. 8000 samples at 8000 Hz last one second, and 0x80 is the middle of the unsigned 8-bit
  // range, thus silence.
  std::ofstream(path, std::ios::binary) << Wave(8000, 1, 8, std::string(8000, char(0x80)));
  // A burst: each replaces the one before; none waits for a device to open.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));
  // Stopped, the pending one included: a sound that must not interrupt another starts.
  EXPECT_TRUE(PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
  EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));
  // SND_NODEFAULT rules out a substitute sound, so a missing file has to be reported as FALSE even
  // for an asynchronous call.
  EXPECT_FALSE(PlaySound((path + ".missing").c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
  std::string cmd = std::string("rm -rf '") + tmpl + "'";
  ASSERT_EQ(0, system(cmd.c_str()));
}

TEST(Sound, PlaySoundRoutesToTheOutput) {
  std::vector<platform::WaveSound> played;
  int stops = 0;
  bool busy = false;
  // The three functions play, stop and tell whether a sound is running. They hold references to
  // the locals above, so the default output must be restored before this test returns.
  platform::SetSoundOutput({[&](const platform::WaveSound& w, bool) {
                              played.push_back(w);
                              return true;
                            },
                            [&] { ++stops; }, [&] { return busy; }});
  char tmpl[] = "/tmp/soundtestXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  std::string path = std::string(tmpl) + "/Notice.wav";
  std::string image = Wave(8000, 1, 8, std::string(80, char(0x80)));
  std::ofstream(path, std::ios::binary) << image;

  std::string sysPath = std::string(tmpl) + "\\NOTICE.WAV";  // any case, either slash
  EXPECT_TRUE(PlaySound(sysPath.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  ASSERT_EQ(1u, played.size());
  EXPECT_EQ(8000, played[0].rate);
  // With SND_MEMORY the first argument is the image itself. No length goes with it, so the size
  // has to come from the RIFF header.
  EXPECT_TRUE(PlaySound(image.data(), nullptr, SND_MEMORY | SND_ASYNC));
  EXPECT_TRUE(sndPlaySound(path.c_str(), SND_ASYNC));
  EXPECT_EQ(3u, played.size());
  EXPECT_FALSE(PlaySound((path + ".missing").c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
  busy = true;
  EXPECT_FALSE(PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
  EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));
  // Only the purge reached the stop function; starting the three sounds did not.
  EXPECT_EQ(1, stops);
  EXPECT_EQ(3u, played.size());
  platform::SetSoundOutput({});
  std::string cmd = std::string("rm -rf '") + tmpl + "'";
  ASSERT_EQ(0, system(cmd.c_str()));
}

}  // namespace
