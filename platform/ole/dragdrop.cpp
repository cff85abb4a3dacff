// OLE drag and drop inside the process: drop target registration, the drag loop, the
// drag cursors, and the clipboard seen as a data object.
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "ole_internal.h"
#include "platform/ole2.h"
#include "platform/winclipboard.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"

namespace platform::ole {

// An enumerator over a fixed list of formats (shared by the data objects of the library).
class FormatEnumerator final : public IEnumFORMATETC, public RefCounted {
 public:
  // Taking a start position lets Clone hand out a copy that continues from the same place. next_
  // never exceeds formats_.size().
  explicit FormatEnumerator(std::vector<FORMATETC> formats, size_t next = 0)
      : formats_(std::move(formats)), next_(next) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IEnumFORMATETC) {
      *ppv = static_cast<IEnumFORMATETC*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  STDMETHODIMP Next(ULONG celt, FORMATETC* out, ULONG* fetched) override {
    // With more than one item requested, the caller could not tell how many were filled in without
    // fetched, so it may be null only for celt 0 or 1.
    if (!out || (celt > 1 && !fetched)) return E_INVALIDARG;
    ULONG n = 0;
    for (; n < celt && next_ < formats_.size(); ++n) out[n] = formats_[next_++];
    if (fetched) *fetched = n;
    // A short read still delivers what is left: with 5 formats, next_ at 3 and celt 4, two are
    // copied, fetched is 2 and the answer is S_FALSE.
    return n == celt ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG celt) override {
    next_ += celt;
    // Skipping past the end stops at the end, so a later Next finds nothing rather than indexing
    // outside the list.
    if (next_ > formats_.size()) {
      next_ = formats_.size();
      return S_FALSE;
    }
    return S_OK;
  }
  STDMETHODIMP Reset() override {
    next_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumFORMATETC** out) override {
    if (!out) return E_INVALIDARG;
    *out = new FormatEnumerator(formats_, next_);
    return S_OK;
  }

 private:
  std::vector<FORMATETC> formats_;
  size_t next_;
};

IEnumFORMATETC* NewFormatEnumerator(std::vector<FORMATETC> formats) { return new FormatEnumerator(std::move(formats)); }

// Returns a new movable block that the caller owns, or null if h is null or the allocation fails.
// The source block keeps its owner.
HGLOBAL CopyGlobal(HGLOBAL h) {
  if (!h) return nullptr;
  SIZE_T n = GlobalSize(h);
  // A movable block of size 0 would be allocated as discarded and could not be locked, so an empty
  // source gets one byte.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, n ? n : 1);
  if (!copy) return nullptr;
  void* src = GlobalLock(h);
  void* dst = GlobalLock(copy);
  if (src && dst && n) std::memcpy(dst, src, n);
  GlobalUnlock(copy);
  GlobalUnlock(h);
  return copy;
}

namespace {

// ---- Registered targets -------------------------------------------------------------------

struct Registry {
  // Guards targets. It is not recursive, so code that may call back into registration must not run
  // while it is held.
  std::mutex lock;
  // Each entry holds one reference on its target, taken in RegisterDragDrop and given up in
  // RevokeDragDrop or Purge.
  std::map<HWND, IDropTarget*> targets;
};

Registry& Targets() {
  // Allocated once and never deleted, so it stays usable while other static objects are destroyed
  // at exit.
  static auto* r = new Registry;
  return *r;
}

// Drops registrations of windows that are gone.
void Purge() {
  // The targets are collected under the lock and released after it. A final Release can run a
  // destructor that calls RevokeDragDrop, which would deadlock on the same mutex.
  std::vector<IDropTarget*> release;
  {
    Registry& r = Targets();
    std::lock_guard<std::mutex> g(r.lock);
    for (auto it = r.targets.begin(); it != r.targets.end();) {
      if (!IsWindow(it->first)) {
        release.push_back(it->second);
        it = r.targets.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (IDropTarget* t : release) t->Release();
}

// The registered target for a screen point: the window there or its nearest registered
// ancestor, among the windows of the calling thread.
HWND TargetAt(POINT pt, IDropTarget** target) {
  *target = nullptr;
  HWND h = WindowFromPoint(pt);
  DWORD me = GetCurrentThreadId();
  Registry& r = Targets();
  std::lock_guard<std::mutex> g(r.lock);
  // Climbs from the innermost window to its parents. The first registered window decides: if it
  // belongs to another thread the search ends with no target, even if a window further up is
  // registered here.
  for (; h; h = GetAncestor(h, GA_PARENT)) {
    auto it = r.targets.find(h);
    if (it == r.targets.end()) continue;
    if (GetWindowThreadProcessId(h, nullptr) != me) return nullptr;
    *target = it->second;
    (*target)->AddRef();
    return h;
  }
  return nullptr;
}

// ---- Cursors --------------------------------------------------------------------------------

// The arrow of the drag cursors, as rows of 0 (clear), 1 (black) and 2 (white).
const char* const kArrow[] = {
    "1",           "11",          "121",         "1221",        "12221",       "122221",
    "1222221",     "12222221",    "122222221",   "1222222221",  "12222211111", "1221221",
    "121 1221",    "11  1221",    "1    1221",   "     1221",   "      11",
};

// Paints a 32 by 32 cursor: the arrow, a dotted page, and a badge for copy or link. Any other
// effect, such as move, gets the page alone. The hot spot is the arrow's tip at 0,0.
HCURSOR MakeDragCursor(DWORD effect) {
  constexpr int kSize = 32;
  // A white mask over black colour leaves the screen unchanged, so the cursor starts fully
  // transparent. set clears the mask for each pixel it paints, which makes that pixel opaque.
  std::vector<uint32_t> color(kSize * kSize, 0), mask(kSize * kSize, 0x00FFFFFF);
  auto set = [&](int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    color[static_cast<size_t>(y) * kSize + x] = c;
    mask[static_cast<size_t>(y) * kSize + x] = 0;
  };
  for (int y = 0; y < static_cast<int>(sizeof kArrow / sizeof kArrow[0]); ++y)
    for (int x = 0; kArrow[y][x]; ++x) {
      if (kArrow[y][x] == '1') set(x, y, 0x000000);
      if (kArrow[y][x] == '2') set(x, y, 0xFFFFFF);
    }
  // The page the drag carries: a small dotted box below the arrow.
  for (int i = 0; i <= 10; ++i) {
    // Alternating colours keep the outline visible on light and dark backgrounds. The box spans x
    // 9 to 19 and y 19 to 27, which is why the vertical sides stop at i 8.
    uint32_t c = (i % 2) ? 0xFFFFFF : 0x000000;
    set(9 + i, 19, c);
    set(9 + i, 27, c);
    if (i <= 8) {
      set(9, 19 + i, c);
      set(19, 19 + i, c);
    }
  }
  if (effect == DROPEFFECT_COPY) {
    // A plus sign on a white square.
    for (int y = 22; y <= 30; ++y)
      for (int x = 18; x <= 26; ++x) set(x, y, (x == 18 || x == 26 || y == 22 || y == 30) ? 0x000000 : 0xFFFFFF);
    // The bars cross at 22,26, the centre of the square: one runs over x 20 to 24, the other over
    // y 24 to 28.
    for (int i = 20; i <= 24; ++i) {
      set(i, 26, 0x000000);
      set(22, i + 4, 0x000000);
    }
  } else if (effect == DROPEFFECT_LINK) {
    // A small bent arrow.
    for (int y = 22; y <= 30; ++y)
      for (int x = 18; x <= 26; ++x) set(x, y, (x == 18 || x == 26 || y == 22 || y == 30) ? 0x000000 : 0xFFFFFF);
    for (int i = 0; i < 5; ++i) set(20 + i, 28 - i, 0x000000);
    set(24, 25, 0x000000);
    set(23, 24, 0x000000);
    set(24, 24, 0x000000);
    set(22, 24, 0x000000);
  }
  HBITMAP hbmColor = CreateBitmap(kSize, kSize, 1, 32, color.data());
  HBITMAP hbmMask = CreateBitmap(kSize, kSize, 1, 32, mask.data());
  ICONINFO info{FALSE, 0, 0, hbmMask, hbmColor};
  HCURSOR c = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so these are still ours to delete.
  DeleteObject(hbmColor);
  DeleteObject(hbmMask);
  return c ? c : LoadCursor(nullptr, IDC_ARROW);
}

// ---- The drag loop -------------------------------------------------------------------------

const char kTrackerClass[] = "OleDragTracker";

LRESULT CALLBACK TrackerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Builds the MK_ flags from GetKeyState, whose negative value means the key is down. It reflects
// the messages this thread has already taken from its queue, so it agrees with the message being
// handled.
DWORD KeyState() {
  DWORD k = 0;
  if (GetKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
  if (GetKeyState(VK_MENU) < 0) k |= MK_ALT;
  return k;
}

// Holds the state of one drag and turns each input into calls on the source and the target.
// DragEnter, DragOver and then DragLeave or Drop reach a target in that order. data_ and source_
// are borrowed and must outlive the loop; target_ carries its own reference.
class DragLoop {
 public:
  DragLoop(IDataObject* data, IDropSource* source, DWORD ok) : data_(data), source_(source), ok_(ok) {}
  ~DragLoop() {
    if (target_) target_->Release();
  }

  // One step: the source decides whether to go on; then the target under pt answers.
  // Returns false when the drag is over (result_ and effect_ hold the outcome).
  bool Step(POINT pt, DWORD keys, bool escape) {
    HRESULT hr = source_->QueryContinueDrag(escape ? TRUE : FALSE, keys);
    if (hr == DRAGDROP_S_DROP) {
      Drop(pt, keys);
      return false;
    }
    // Anything but S_OK ends the drag here, so an error from the source counts as a cancel just
    // like DRAGDROP_S_CANCEL.
    if (hr != S_OK) {
      Cancel();
      return false;
    }
    Track(pt, keys);
    return true;
  }
  // Gives the target its closing DragLeave. Call it at most once, and not after a Drop that
  // reached the target, since target_ stays set until the destructor releases it.
  void Cancel() {
    if (target_) target_->DragLeave();
    result_ = DRAGDROP_S_CANCEL;
    effect_ = DROPEFFECT_NONE;
  }
  HRESULT result() const { return result_; }
  DWORD effect() const { return effect_; }

 private:
  void Track(POINT pt, DWORD keys) {
    IDropTarget* found = nullptr;
    HWND hwnd = TargetAt(pt, &found);
    POINTL p{pt.x, pt.y};
    DWORD eff = ok_;
    // The window is compared as well as the target, because one target object may be registered
    // for two windows. Moving between them must still give a leave and a new enter.
    if (hwnd != targetWnd_ || found != target_) {
      if (target_) {
        target_->DragLeave();
        target_->Release();
      }
      // The reference that TargetAt added passes to target_. In the branch below, where nothing
      // changed, the extra reference is dropped instead.
      target_ = found;
      targetWnd_ = hwnd;
      if (target_ && FAILED(target_->DragEnter(data_, keys, p, &eff))) eff = DROPEFFECT_NONE;
    } else {
      if (found) found->Release();
      if (target_ && FAILED(target_->DragOver(keys, p, &eff))) eff = DROPEFFECT_NONE;
    }
    if (!target_) eff = DROPEFFECT_NONE;
    // A target may only choose among the effects the source allows, plus the scroll flag. If only
    // copy is allowed and the target answers move, current_ becomes none and the no-drop cursor
    // appears.
    current_ = eff & (ok_ | DROPEFFECT_SCROLL);
    if (source_->GiveFeedback(current_) == DRAGDROP_S_USEDEFAULTCURSORS)
      SetCursor(platform::DragCursor(current_ & ~DROPEFFECT_SCROLL));
  }
  // Drops on the target that the last Track found, without looking under pt again. If that target
  // had refused the data, the release of the button becomes a cancel, so it gets DragLeave instead
  // of Drop.
  void Drop(POINT pt, DWORD keys) {
    if (target_ && (current_ & ~DROPEFFECT_SCROLL) != DROPEFFECT_NONE) {
      DWORD eff = ok_;
      POINTL p{pt.x, pt.y};
      HRESULT hr = target_->Drop(data_, keys, p, &eff);
      result_ = DRAGDROP_S_DROP;
      // The effect is limited to ok_ again, because the target can change its answer in Drop. A
      // failed Drop still reports DRAGDROP_S_DROP, but with no effect, so the source does not
      // delete moved data.
      effect_ = SUCCEEDED(hr) ? (eff & ok_) : DROPEFFECT_NONE;
      return;
    }
    Cancel();
  }

  IDataObject* data_;
  IDropSource* source_;
  DWORD ok_;
  HWND targetWnd_ = nullptr;
  IDropTarget* target_ = nullptr;
  DWORD current_ = DROPEFFECT_NONE;
  HRESULT result_ = DRAGDROP_S_CANCEL;
  DWORD effect_ = DROPEFFECT_NONE;
};

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

// ---- The clipboard as a data object ---------------------------------------------------------------

class ClipboardData final : public IDataObject, public RefCounted {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
      *ppv = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  STDMETHODIMP GetData(FORMATETC* fe, STGMEDIUM* m) override {
    if (!fe || !m) return E_INVALIDARG;
    if (!(fe->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    // The handle from GetClipboardData belongs to the clipboard and may go once it is closed, so
    // the copy is made while it is open.
    HGLOBAL copy = CopyGlobal(GetClipboardData(fe->cfFormat));
    CloseClipboard();
    if (!copy) return DV_E_FORMATETC;
    m->tymed = TYMED_HGLOBAL;
    m->hGlobal = copy;
    // With no release object, ReleaseStgMedium frees the block itself, which hands ownership of
    // the copy to the caller.
    m->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* fe) override {
    if (!fe) return E_INVALIDARG;
    if (!(fe->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    return IsClipboardFormatAvailable(fe->cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD dir, IEnumFORMATETC** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (dir != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    // The formats can be listed only while the clipboard is open. If it cannot be opened, the
    // caller gets an empty enumerator and S_OK.
    if (OpenClipboard(nullptr)) {
      for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        formats.push_back(FORMATETC{static_cast<CLIPFORMAT>(f), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
      CloseClipboard();
    }
    *out = NewFormatEnumerator(std::move(formats));
    return S_OK;
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// Guards the two variables below, which together record what OleSetClipboard last placed.
std::mutex gClipboardLock;
IDataObject* gClipboardObject = nullptr;
// The sequence number read after our own change; a different number later means someone has
// changed the clipboard since.
DWORD gClipboardSequence = 0;

}  // namespace
}  // namespace platform::ole

using namespace platform::ole;

HCURSOR platform::DragCursor(DWORD effect) {
  // Each cursor is built on the first call and kept for the life of the process, so callers must
  // not destroy it.
  static HCURSOR copy = MakeDragCursor(DROPEFFECT_COPY);
  static HCURSOR move = MakeDragCursor(DROPEFFECT_MOVE);
  static HCURSOR link = MakeDragCursor(DROPEFFECT_LINK);
  // Move is tested first, so a combined effect of move and copy shows the move cursor. With none
  // of the three bits set, the no-drop cursor is used.
  if (effect & DROPEFFECT_MOVE) return move;
  if (effect & DROPEFFECT_COPY) return copy;
  if (effect & DROPEFFECT_LINK) return link;
  return LoadCursor(nullptr, IDC_NO);
}

HRESULT STDAPICALLTYPE RegisterDragDrop(HWND hwnd, LPDROPTARGET target) {
  if (!target) return E_INVALIDARG;
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  if (!ThreadCanUseCom()) return E_OUTOFMEMORY;  // what Windows answers without OleInitialize
  Purge();
  Registry& r = Targets();
  std::lock_guard<std::mutex> g(r.lock);
  // A second registration is refused rather than replacing the first, whose reference would
  // otherwise be lost.
  if (r.targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  r.targets[hwnd] = target;
  return S_OK;
}

HRESULT STDAPICALLTYPE RevokeDragDrop(HWND hwnd) {
  IDropTarget* release = nullptr;
  {
    Registry& r = Targets();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.targets.find(hwnd);
    if (it == r.targets.end()) return IsWindow(hwnd) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
    release = it->second;
    r.targets.erase(it);
  }
  // Released after the lock is gone, for the same reason as in Purge.
  release->Release();
  return S_OK;
}

namespace {

// Whether the drag loop still receives the mouse. A target may take the capture for a
// window of this thread while data is over it (to show a drag image, say): the mouse
// messages still come to this thread's queue, which the loop reads whatever their window.
// When the target gives the capture back, the loop takes it again. Only a capture taken
// by another thread's window ends the drag.
bool KeepsTheMouse(HWND tracker) {
  HWND holder = GetCapture();
  if (holder == tracker) return true;
  // Nobody holds the capture, for instance because a target has just released it, so the tracker
  // takes it back.
  if (!holder) {
    SetCapture(tracker);
    return true;
  }
  return GetWindowThreadProcessId(holder, nullptr) == GetCurrentThreadId();
}

}  // namespace

// Runs its own message loop until the drag ends, so it returns only after a drop or a cancel.
// Other messages are still dispatched, which keeps this thread's windows painting and responding.
HRESULT STDAPICALLTYPE DoDragDrop(LPDATAOBJECT data, LPDROPSOURCE source, DWORD ok, LPDWORD effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  Purge();
  static std::once_flag once;
  // The window class is shared by the whole process and needs registering only once, even when two
  // threads start drags together.
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = TrackerProc;
    wc.lpszClassName = kTrackerClass;
    RegisterClass(&wc);
  });
  // A hidden window of this thread holds the capture, so every mouse message comes here.
  HWND tracker = CreateWindowEx(WS_EX_TOOLWINDOW, kTrackerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                nullptr, nullptr);
  if (!tracker) return E_OUTOFMEMORY;
  HCURSOR previousCursor = GetCursor();
  SetCapture(tracker);
  constexpr UINT_PTR kTimer = 1;
  // The timer repeats the step while the mouse is still, so the target keeps getting DragOver and
  // can scroll at its edge.
  SetTimer(tracker, kTimer, DD_DEFSCROLLINTERVAL, nullptr);

  DragLoop loop(data, source, ok);
  POINT pt;
  GetCursorPos(&pt);
  // The first step runs before any message is read, so a target already under the pointer gets its
  // DragEnter at once.
  bool going = loop.Step(pt, KeyState(), false);
  while (going) {
    MSG m;
    BOOL got = GetMessage(&m, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT was meant for the caller's message loop, so it is posted again after being taken
      // here. A result of -1 is an error and only cancels.
      if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));
      loop.Cancel();
      break;
    }
    // Mouse and key messages are used up here and not dispatched, so the windows below do not
    // react to them as ordinary input.
    if (IsMouseMessage(m.message) || IsKeyMessage(m.message)) {
      bool escape = m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE;
      // m.pt is the screen position when the message was posted, so a drop lands where the button
      // went up even if the pointer has moved on.
      going = loop.Step(m.pt, KeyState(), escape);
    } else if (m.message == WM_TIMER && m.hwnd == tracker) {
      GetCursorPos(&pt);
      going = loop.Step(pt, KeyState(), false);
    } else {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    // Checked after each message, since a target's callback or a dispatched message may have moved
    // the capture. A drag that has just ended must not be cancelled on top.
    if (going && !KeepsTheMouse(tracker)) {
      loop.Cancel();
      going = false;
    }
  }
  KillTimer(tracker, kTimer);
  // The capture may now belong to a target's window, which has to keep it.
  if (GetCapture() == tracker) ReleaseCapture();
  DestroyWindow(tracker);
  SetCursor(previousCursor);
  *effect = loop.effect();
  return loop.result();
}

// Copies every global-memory format onto the clipboard at once instead of waiting for a request. A
// null data just empties the clipboard and forgets the recorded object.
HRESULT STDAPICALLTYPE OleSetClipboard(LPDATAOBJECT data) {
  if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
  EmptyClipboard();
  HRESULT hr = S_OK;
  if (data) {
    IEnumFORMATETC* e = nullptr;
    if (SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &e)) && e) {
      FORMATETC fe;
      while (e->Next(1, &fe, nullptr) == S_OK) {
        if (!(fe.tymed & TYMED_HGLOBAL)) continue;
        // The source may offer several media for a format; asking for global memory alone ensures
        // that m.hGlobal is the member to read.
        fe.tymed = TYMED_HGLOBAL;
        STGMEDIUM m{};
        if (FAILED(data->GetData(&fe, &m))) continue;
        // With a release object the block belongs to the source and must be copied. Without one it
        // is already ours and goes to the clipboard as it is.
        HGLOBAL copy = m.pUnkForRelease ? CopyGlobal(m.hGlobal) : m.hGlobal;
        // Clearing the handle keeps ReleaseStgMedium from freeing the block that is about to be
        // handed over.
        if (!m.pUnkForRelease) m.hGlobal = nullptr;
        ReleaseStgMedium(&m);
        if (copy && !SetClipboardData(fe.cfFormat, copy)) {
          // SetClipboardData takes ownership only when it succeeds. After a failure the block is
          // freed here, and the loop still tries the other formats.
          GlobalFree(copy);
          hr = CLIPBRD_E_CANT_SET;
        }
      }
      e->Release();
    }
  }
  CloseClipboard();
  std::lock_guard<std::mutex> g(gClipboardLock);
  // The new reference is taken before the old one is dropped, so setting the same object twice
  // cannot destroy it in between.
  if (data) data->AddRef();
  if (gClipboardObject) gClipboardObject->Release();
  gClipboardObject = data;
  gClipboardSequence = GetClipboardSequenceNumber();
  return hr;
}

HRESULT STDAPICALLTYPE OleGetClipboard(LPDATAOBJECT* out) {
  if (!out) return E_INVALIDARG;
  *out = new ClipboardData;
  return S_OK;
}

// Only the recorded object is let go. Its data was already copied by OleSetClipboard, so the
// clipboard contents stay, while OleIsCurrentClipboard answers S_FALSE from now on.
HRESULT STDAPICALLTYPE OleFlushClipboard() {
  std::lock_guard<std::mutex> g(gClipboardLock);
  if (gClipboardObject) gClipboardObject->Release();
  gClipboardObject = nullptr;
  return S_OK;
}

HRESULT STDAPICALLTYPE OleIsCurrentClipboard(LPDATAOBJECT data) {
  std::lock_guard<std::mutex> g(gClipboardLock);
  // The pointer alone is not enough: after another program copies something, gClipboardObject is
  // still set, but the sequence number has changed.
  bool current = data && data == gClipboardObject && gClipboardSequence == GetClipboardSequenceNumber();
  return current ? S_OK : S_FALSE;
}
