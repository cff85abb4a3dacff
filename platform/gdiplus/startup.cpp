// Start-up and shut-down: live tokens and the notification hook of callers that run the
// background work themselves.
#include <mutex>
#include <set>

#include "gdiplus_internal.h"

namespace platform::gdiplus {

namespace {

// One mutex guards both sets and the counter. Tokens and hooks draw on that same counter, so a
// hook's value does not coincide with a token's. The library counts as started while tokens is not
// empty.
struct State {
  std::mutex mutex;
  std::set<ULONG_PTR> tokens;
  std::set<ULONG_PTR> hooks;
  ULONG_PTR next = 0x1000;
};

State& TheState() {
  // Allocated on first use and not deleted, so a call during static destruction still finds a live
  // mutex.
  static State* s = new State;
  return *s;
}

Status WINAPI Hook(ULONG_PTR* token) {
  if (!token) return InvalidParameter;
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Hooking needs at least one live token, though not a particular one.
  if (s.tokens.empty()) return GdiplusNotInitialized;
  *token = ++s.next;
  s.hooks.insert(*token);
  return Ok;
}

void WINAPI Unhook(ULONG_PTR token) {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.hooks.erase(token);
}

}  // namespace

bool Live() {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return !s.tokens.empty();
}

}  // namespace platform::gdiplus

namespace Gdiplus {

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  using namespace platform::gdiplus;
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3) return UnsupportedGdiplusVersion;
  // Checked before *token is written, so a refused call leaves the caller's value as it was.
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  *token = ++s.next;
  s.tokens.insert(*token);
  if (output) {
    output->NotificationHook = input->SuppressBackgroundThread ? &Hook : nullptr;
    output->NotificationUnhook = input->SuppressBackgroundThread ? &Unhook : nullptr;
  }
  return Ok;
}

void WINAPI GdiplusShutdown(ULONG_PTR token) {
  using namespace platform::gdiplus;
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.tokens.erase(token);
  // Hooks outlive single shut-downs and go with the last token. Erasing an unknown token changes
  // nothing.
  if (s.tokens.empty()) s.hooks.clear();
}

}  // namespace Gdiplus
