// The framework's OLE data transfer classes on the drag loop and data objects of the
// library.
#include "platform/afxole.h"

#include <cstring>
#include <vector>

#include "ole_internal.h"
#include "platform/clock.h"
#include "platform/winclipboard.h"

using platform::ole::CopyGlobal;
using platform::ole::NewFormatEnumerator;

// ---- COleDataObject -------------------------------------------------------------------------

COleDataObject::COleDataObject() : m_lpDataObject(nullptr), m_lpEnumerator(nullptr), m_bAutoRelease(TRUE) {}
COleDataObject::~COleDataObject() { Release(); }

// Takes the pointer over without AddRef. With bAutoRelease TRUE the caller's reference passes to
// this object; with FALSE it stays the caller's, as in the drop target's stack wrappers. Whatever
// was attached before is released first.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
  Release();
  m_lpDataObject = lpDataObject;
  m_bAutoRelease = bAutoRelease;
}

// The caller receives the pointer together with any reference held on it. The enumerator is not
// part of that bargain and is released here.
LPDATAOBJECT COleDataObject::Detach() {
  if (m_lpEnumerator) {
    m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
  }
  LPDATAOBJECT d = m_lpDataObject;
  m_lpDataObject = nullptr;
  return d;
}

void COleDataObject::Release() {
  if (m_lpEnumerator) {
    m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
  }
  if (m_lpDataObject && m_bAutoRelease) m_lpDataObject->Release();
  // Cleared even if the reference was not ours to release, so a second call, or the destructor
  // after it, finds nothing to do.
  m_lpDataObject = nullptr;
}

// On failure the object attached earlier stays in place. On success OleGetClipboard has handed
// over a reference, which is why Attach gets TRUE.
BOOL COleDataObject::AttachClipboard() {
  LPDATAOBJECT d = nullptr;
  if (FAILED(OleGetClipboard(&d)) || !d) return FALSE;
  Attach(d, TRUE);
  return TRUE;
}

// Must run before GetNextFormat, and restarts the list when called again. With no data object the
// enumerator stays null and GetNextFormat returns FALSE.
void COleDataObject::BeginEnumFormats() {
  if (m_lpEnumerator) {
    m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
  }
  if (m_lpDataObject) m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
  if (!m_lpEnumerator || !lpFormatEtc) return FALSE;
  ULONG fetched = 0;
  // At the end of the list Next returns S_FALSE, which is a success code, so the test is for S_OK
  // exactly.
  return m_lpEnumerator->Next(1, lpFormatEtc, &fetched) == S_OK && fetched == 1;
}

namespace {
// Builds the format for a request or an entry. A given FORMATETC is copied whole apart from
// cfFormat, where cf wins, so tymed is used only when nothing is given. The default asks for the
// content aspect and lindex -1, meaning all of the data.
FORMATETC Fill(CLIPFORMAT cf, LPFORMATETC given, DWORD tymed) {
  FORMATETC fe = given ? *given : FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, tymed};
  fe.cfFormat = cf;
  return fe;
}
}  // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject) return FALSE;
  FORMATETC fe = Fill(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_FILE | TYMED_ISTREAM | TYMED_GDI);
  // Compared with S_OK because S_FALSE would pass a SUCCEEDED test without promising the data.
  return m_lpDataObject->QueryGetData(&fe) == S_OK;
}

// On success the caller owns the medium and must pass it to ReleaseStgMedium. It is zeroed before
// the request so that no stale handle remains in it.
BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject || !lpStgMedium) return FALSE;
  FORMATETC fe = Fill(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_FILE | TYMED_ISTREAM | TYMED_GDI);
  std::memset(lpStgMedium, 0, sizeof(STGMEDIUM));
  return SUCCEEDED(m_lpDataObject->GetData(&fe, lpStgMedium));
}

// Returns a handle that the caller must free, whoever owned the memory before, or null on failure.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject) return nullptr;
  FORMATETC fe = Fill(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
  // Overrides the medium of a given format as well, since only a global handle can be returned.
  fe.tymed = TYMED_HGLOBAL;
  STGMEDIUM m{};
  if (FAILED(m_lpDataObject->GetData(&fe, &m)) || m.tymed != TYMED_HGLOBAL) return nullptr;
  // A null pUnkForRelease means that the receiver frees the memory. Otherwise the provider still
  // owns it, so a copy is made before the medium is given back.
  if (!m.pUnkForRelease) return m.hGlobal;  // ours now
  HGLOBAL copy = CopyGlobal(m.hGlobal);
  ReleaseStgMedium(&m);
  return copy;
}

// Copies the global data into a new memory file, which the caller must delete. The global block is
// freed on each path once it has been obtained.
CFile* COleDataObject::GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  HGLOBAL h = GetGlobalData(cfFormat, lpFormatEtc);
  if (!h) return nullptr;
  SIZE_T n = GlobalSize(h);
  // At least one byte is requested, because malloc(0) may return null and an empty block would
  // then look like lack of memory.
  auto* bytes = static_cast<BYTE*>(malloc(n ? n : 1));
  if (!bytes) {
    GlobalFree(h);
    return nullptr;
  }
  if (n) std::memcpy(bytes, GlobalLock(h), n);
  GlobalUnlock(h);
  GlobalFree(h);
  auto* file = new CMemFile;
  file->Attach(bytes, static_cast<UINT>(n), 0);
  return file;
}

// ---- COleDataSource -------------------------------------------------------------------------

struct COleDataSource::Entry {
  // Its tymed lists the media on offer: the one held for cached data, those that can be rendered
  // for delayed data, and TYMED_NULL for entries made by DelaySetData.
  FORMATETC format;
  STGMEDIUM medium;  // TYMED_NULL for delayed rendering
  // While this is true the medium holds nothing, so Put and Empty must not release it.
  bool delayed;
};

namespace {
std::vector<COleDataSource::Entry>& Entries(void* p) { return *static_cast<std::vector<COleDataSource::Entry>*>(p); }
// Not a counted reference. The destructor clears it so that GetClipboardOwner never follows a
// deleted source.
COleDataSource* gClipboardOwner = nullptr;

// The media need only share one bit: an offer of TYMED_HGLOBAL | TYMED_ISTREAM (5) meets a request
// for TYMED_ISTREAM (4). A requested aspect of 0 or lindex of -1 accepts whatever the entry has.
bool Matches(const FORMATETC& have, const FORMATETC& want) {
  return have.cfFormat == want.cfFormat && (have.tymed & want.tymed) &&
         (want.dwAspect == 0 || have.dwAspect == want.dwAspect) && (want.lindex == -1 || have.lindex == want.lindex);
}
}  // namespace

// The COM face of a data source. It has no count of its own: AddRef and Release go to the source,
// so an outside reference keeps both alive, and the source deletes this object in its destructor.
class COleDataSource::XDataObject final : public IDataObject {
 public:
  explicit XDataObject(COleDataSource* owner) : owner_(owner) {}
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
  STDMETHODIMP_(ULONG) AddRef() override { return owner_->InternalAddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return owner_->InternalRelease(); }

  // Serves a request from the entries. Delayed entries call the render hooks, cached global memory
  // is copied, and other cached media are lent out. The result is zeroed first, so a hook starts
  // with an empty medium.
  STDMETHODIMP GetData(FORMATETC* fe, STGMEDIUM* m) override {
    if (!fe || !m) return E_INVALIDARG;
    std::memset(m, 0, sizeof(STGMEDIUM));
    for (Entry& e : Entries(owner_->m_pEntries)) {
      if (e.format.cfFormat != fe->cfFormat) continue;
      if (!(e.format.tymed & fe->tymed)) return DV_E_TYMED;
      if (e.delayed) {
        FORMATETC want = *fe;
        // The hooks are tried in a fixed order: OnRenderGlobalData, then OnRenderFileData, then
        // OnRenderData. The first two run only if both sides accept global memory.
        if ((want.tymed & TYMED_HGLOBAL) && (e.format.tymed & TYMED_HGLOBAL)) {
          HGLOBAL h = nullptr;
          want.tymed = TYMED_HGLOBAL;
          if (owner_->OnRenderGlobalData(&want, &h) && h) {
            m->tymed = TYMED_HGLOBAL;
            m->hGlobal = h;
            return S_OK;
          }
          if (e.format.tymed & TYMED_HGLOBAL) {
            CMemFile file;
            if (owner_->OnRenderFileData(&want, &file)) {
              ULONGLONG n = file.GetLength();
              // An empty file still gets a one-byte block, since a movable block of size 0 has no
              // memory behind it.
              HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(n ? n : 1));
              if (!g) return E_OUTOFMEMORY;
              // Writing left the file position behind the data, so it must go back to the start
              // before the read.
              file.SeekToBegin();
              if (n) file.Read(GlobalLock(g), static_cast<UINT>(n));
              GlobalUnlock(g);
              m->tymed = TYMED_HGLOBAL;
              m->hGlobal = g;
              return S_OK;
            }
          }
        }
        // The request was narrowed to global memory above, so it is taken afresh and cut to what
        // the entry offers. A request for TYMED_HGLOBAL | TYMED_ISTREAM (5) on an entry with
        // TYMED_ISTREAM (4) leaves 4.
        want = *fe;
        want.tymed &= e.format.tymed;
        if (owner_->OnRenderData(&want, m)) return S_OK;
        return DV_E_FORMATETC;
      }
      // A copy of the cached data, which the caller owns.
      if (e.medium.tymed == TYMED_HGLOBAL) {
        HGLOBAL copy = CopyGlobal(e.medium.hGlobal);
        if (!copy) return E_OUTOFMEMORY;
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = copy;
        return S_OK;
      }
      // Other media are lent: the source keeps them (released through pUnkForRelease).
      *m = e.medium;
      // With this set, ReleaseStgMedium calls Release on it and leaves a handle or stream to its
      // owner. The AddRef below pairs with that call and keeps the source alive while the medium
      // is out.
      m->pUnkForRelease = this;
      AddRef();
      return S_OK;
    }
    return DV_E_FORMATETC;
  }
  // Fills a block that the caller has allocated. GetData yields a medium of our own, which is
  // released on both ways out. If 100 bytes are needed and the block has 64, the answer is
  // STG_E_MEDIUMFULL and the block is not touched.
  STDMETHODIMP GetDataHere(FORMATETC* fe, STGMEDIUM* m) override {
    if (!fe || !m || m->tymed != TYMED_HGLOBAL || !m->hGlobal) return DV_E_TYMED;
    STGMEDIUM got{};
    FORMATETC want = *fe;
    want.tymed = TYMED_HGLOBAL;
    HRESULT hr = GetData(&want, &got);
    if (FAILED(hr)) return hr;
    SIZE_T need = GlobalSize(got.hGlobal);
    if (GlobalSize(m->hGlobal) < need) {
      ReleaseStgMedium(&got);
      return STG_E_MEDIUMFULL;
    }
    std::memcpy(GlobalLock(m->hGlobal), GlobalLock(got.hGlobal), need);
    GlobalUnlock(m->hGlobal);
    GlobalUnlock(got.hGlobal);
    ReleaseStgMedium(&got);
    return S_OK;
  }
  STDMETHODIMP QueryGetData(FORMATETC* fe) override {
    if (!fe) return E_INVALIDARG;
    // Separates two refusals: the format is known but not in this form (DV_E_TYMED), or not known
    // at all (DV_E_FORMATETC).
    bool formatSeen = false;
    for (Entry& e : Entries(owner_->m_pEntries)) {
      if (e.format.cfFormat != fe->cfFormat) continue;
      formatSeen = true;
      if (Matches(e.format, *fe)) return S_OK;
    }
    return formatSeen ? DV_E_TYMED : DV_E_FORMATETC;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // DATA_S_SAMEFORMATETC says that the format has no simpler equivalent; the target device must
    // be null in that answer.
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  STDMETHODIMP SetData(FORMATETC* fe, STGMEDIUM* m, BOOL fRelease) override {
    if (!fe || !m) return E_INVALIDARG;
    // The release flag is handed to the hook with the medium, so an override that returns TRUE
    // also takes on the duty that fRelease states.
    return owner_->OnSetData(fe, m, fRelease) ? S_OK : E_NOTIMPL;
  }
  STDMETHODIMP EnumFormatEtc(DWORD dir, IEnumFORMATETC** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    // The enumerator gets its own list, so later changes to the source don't disturb a running
    // enumeration. DATADIR_GET lists every entry, DATADIR_SET only delayed ones with TYMED_NULL,
    // as DelaySetData makes them.
    std::vector<FORMATETC> formats;
    for (Entry& e : Entries(owner_->m_pEntries))
      if (dir == DATADIR_GET || (dir == DATADIR_SET && e.delayed && e.format.tymed == TYMED_NULL))
        formats.push_back(e.format);
    *out = NewFormatEnumerator(std::move(formats));
    return S_OK;
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  COleDataSource* owner_;
};

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

COleDataSource::COleDataSource()
    : m_pEntries(new std::vector<Entry>), m_dwRef(1), m_pDataObject(new XDataObject(this)) {}

// Media are released before the vector that holds them is deleted. The clipboard owner is cleared
// first if it is this source.
COleDataSource::~COleDataSource() {
  if (gClipboardOwner == this) gClipboardOwner = nullptr;
  Empty();
  delete &Entries(m_pEntries);
  delete m_pDataObject;
}

DWORD COleDataSource::InternalAddRef() { return ++m_dwRef; }
// The count starts at 1 for the creator, and OnFinalRelease runs when it reaches 0. The test for 0
// keeps the unsigned count from wrapping and the final release from running twice.
DWORD COleDataSource::InternalRelease() {
  if (m_dwRef == 0) return 0;
  DWORD r = --m_dwRef;
  if (r == 0) OnFinalRelease();
  return r;
}

// Hands out the pointer without AddRef: it is valid only as long as the source lives, and a caller
// that keeps it must add its own reference.
LPDATAOBJECT COleDataSource::GetDataObject() { return m_pDataObject; }
LPUNKNOWN COleDataSource::GetInterface(const void* iid) {
  const IID& i = *static_cast<const IID*>(iid);
  return (i == IID_IUnknown || i == IID_IDataObject) ? m_pDataObject : nullptr;
}

namespace {
// Adds an entry or replaces the one with the same format, aspect and lindex. The medium type is
// not compared, so caching a format first as global memory and then as a stream leaves only the
// stream. The replaced medium is released unless it was delayed.
void Put(std::vector<COleDataSource::Entry>& entries, const COleDataSource::Entry& e) {
  for (auto& old : entries)
    if (old.format.cfFormat == e.format.cfFormat && old.format.dwAspect == e.format.dwAspect &&
        old.format.lindex == e.format.lindex) {
      if (!old.delayed) ReleaseStgMedium(&old.medium);
      old = e;
      return;
    }
  entries.push_back(e);
}
}  // namespace

// The handle belongs to the source from here on. It is freed when the entry is replaced or
// emptied, so the caller must not free it.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
  Entry e{Fill(cfFormat, lpFormatEtc, TYMED_HGLOBAL), STGMEDIUM{}, false};
  // Set again because a given format may name other media, while GetData relies on this field to
  // describe what the medium really holds.
  e.format.tymed = TYMED_HGLOBAL;
  e.medium.tymed = TYMED_HGLOBAL;
  e.medium.hGlobal = hGlobal;
  Put(Entries(m_pEntries), e);
}

// The structure is copied, not the data behind it, so ownership of the medium passes to the source
// and the caller must not release it.
void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (!lpStgMedium) return;
  Entry e{Fill(cfFormat, lpFormatEtc, lpStgMedium->tymed), *lpStgMedium, false};
  e.format.tymed = lpStgMedium->tymed;
  Put(Entries(m_pEntries), e);
}

// Stores only a promise. The data is asked for through the render hooks at each GetData call, and
// the result is not cached.
void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  Entry e{Fill(cfFormat, lpFormatEtc, TYMED_HGLOBAL), STGMEDIUM{}, true};
  Put(Entries(m_pEntries), e);
}

// Offers global memory as well as a stream. A request for global memory can thus be met by
// OnRenderFileData, whose file GetData copies into a block.
void COleDataSource::DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  Entry e{Fill(cfFormat, lpFormatEtc, TYMED_HGLOBAL | TYMED_ISTREAM), STGMEDIUM{}, true};
  Put(Entries(m_pEntries), e);
}

// Marks a format that can be received. With no media bits set it matches no request for data and
// shows up only in enumeration.
void COleDataSource::DelaySetData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  Entry e{Fill(cfFormat, lpFormatEtc, TYMED_NULL), STGMEDIUM{}, true};
  e.format.tymed = TYMED_NULL;
  Put(Entries(m_pEntries), e);
}

void COleDataSource::Empty() {
  for (Entry& e : Entries(m_pEntries))
    if (!e.delayed) ReleaseStgMedium(&e.medium);
  Entries(m_pEntries).clear();
}

// The default hooks render and accept nothing. An override returns TRUE only once it has filled
// the output, because GetData passes that on as success.
BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }
BOOL COleDataSource::OnRenderFileData(LPFORMATETC, CFile*) { return FALSE; }
BOOL COleDataSource::OnRenderData(LPFORMATETC, LPSTGMEDIUM) { return FALSE; }
BOOL COleDataSource::OnSetData(LPFORMATETC, LPSTGMEDIUM, BOOL) { return FALSE; }

void COleDataSource::SetClipboard() {
  // The owner is recorded only if OLE accepted the object, so a failed call leaves the former
  // owner in place.
  if (SUCCEEDED(OleSetClipboard(GetDataObject()))) gClipboardOwner = this;
}

void PASCAL COleDataSource::FlushClipboard() {
  // OLE renders the data onto the clipboard and lets go of the data object, after which the source
  // is no longer the owner.
  OleFlushClipboard();
  gClipboardOwner = nullptr;
}

COleDataSource* PASCAL COleDataSource::GetClipboardOwner() {
  // Another program may have taken the clipboard since SetClipboard, so the recorded pointer
  // counts only if OLE confirms it.
  return gClipboardOwner && OleIsCurrentClipboard(gClipboardOwner->GetDataObject()) == S_OK ? gClipboardOwner
                                                                                              : nullptr;
}

// Runs a whole drag and returns the effect of the drop, or DROPEFFECT_NONE if the drag did not
// start or was cancelled. A stack object stands in when the caller brings no drop source.
DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource) {
  COleDropSource local;
  if (!pDropSource) pDropSource = &local;
  if (lpRectStartDrag) {
    pDropSource->m_rectStartDrag = *lpRectStartDrag;
  } else {
    POINT pt;
    GetCursorPos(&pt);
    pDropSource->m_rectStartDrag.SetRect(pt.x, pt.y, pt.x, pt.y);
  }
  // An empty rectangle would be left by the first mouse movement. With a distance of 2, the point
  // (100, 100) grows to 98 through 102 on both axes.
  if (pDropSource->m_rectStartDrag.IsRectEmpty())
    pDropSource->m_rectStartDrag.InflateRect(static_cast<int>(COleDropSource::nDragMinDist),
                                             static_cast<int>(COleDropSource::nDragMinDist));
  // Picks the window that will hold the capture during the start phase: the one that has it now,
  // else the focus window, else the active one.
  HWND h = ::GetCapture();
  if (!h) h = ::GetFocus();
  if (!h) h = ::GetActiveWindow();
  // Must come before the OLE call, since it sets the button masks that QueryContinueDrag tests.
  if (!pDropSource->OnBeginDrag(h ? CWnd::FromHandle(h) : nullptr)) return DROPEFFECT_NONE;
  DWORD effect = DROPEFFECT_NONE;
  HRESULT hr = ::DoDragDrop(GetDataObject(), pDropSource->GetDropSource(), dwEffects, &effect);
  // A cancelled drag also returns a success code, so only DRAGDROP_S_DROP lets the effect through.
  return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// ---- COleDropSource -------------------------------------------------------------------------

UINT COleDropSource::nDragMinDist = DD_DEFDRAGMINDIST;
// In milliseconds: it is compared with a difference of GetTickCount values.
UINT COleDropSource::nDragDelay = DD_DEFDRAGDELAY;

// Passes OLE's questions during a drag to the owning COleDropSource, where the virtual methods can
// be overridden.
class COleDropSource::XDropSource final : public IDropSource {
 public:
  explicit XDropSource(COleDropSource* owner) : owner_(owner) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropSource) {
      *ppv = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The source lives for the call of DoDragDrop.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP QueryContinueDrag(BOOL esc, DWORD keys) override { return owner_->QueryContinueDrag(esc, keys); }
  STDMETHODIMP GiveFeedback(DWORD effect) override { return owner_->GiveFeedback(effect); }

 private:
  COleDropSource* owner_;
};

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

COleDropSource::COleDropSource()
    : m_bDragStarted(FALSE), m_dwButtonCancel(0), m_dwButtonDrop(0), m_pDropSource(new XDropSource(this)) {}
COleDropSource::~COleDropSource() { delete m_pDropSource; }

LPDROPSOURCE COleDropSource::GetDropSource() { return m_pDropSource; }

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
  // Cancelling is tested first, so Escape or the other button wins even if the drag button is let
  // go at the same moment. In a drag with the left button, pressing the right one cancels.
  if (bEscapePressed || (dwKeyState & m_dwButtonCancel)) {
    m_bDragStarted = FALSE;
    return DRAGDROP_S_CANCEL;
  }
  // The drag button is up: that is a drop if the drag had really started, otherwise a cancel.
  if (!(dwKeyState & m_dwButtonDrop)) return m_bDragStarted ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
  return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// Waits until the press becomes a drag. It starts when the mouse leaves m_rectStartDrag or
// nDragDelay runs out, and is given up on a button message, Escape or loss of the capture.
BOOL COleDropSource::OnBeginDrag(CWnd* pWnd) {
  m_bDragStarted = FALSE;
  // GetKeyState is negative while a key is down. If both buttons are held, the left one is taken
  // as the drag button.
  if (GetKeyState(VK_LBUTTON) < 0) {
    m_dwButtonDrop = MK_LBUTTON;
    m_dwButtonCancel = MK_RBUTTON;
  } else if (GetKeyState(VK_RBUTTON) < 0) {
    m_dwButtonDrop = MK_RBUTTON;
    m_dwButtonCancel = MK_LBUTTON;
  } else {
    return FALSE;  // no button is held: nothing to drag
  }
  HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  // Without a window there is nothing to capture the mouse with, so the drag starts at once.
  if (!hwnd) {
    m_bDragStarted = TRUE;
    return TRUE;
  }
  HWND previous = ::GetCapture();
  ::SetCapture(hwnd);
  DWORD start = GetTickCount();
  while (!m_bDragStarted && ::GetCapture() == hwnd) {
    MSG msg;
    // The messages are removed and not dispatched, so no window sees them. The continue below
    // empties the queue before the time is looked at.
    if (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
        PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_LBUTTONDOWN ||
          msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN)
        break;
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
      if (msg.message == WM_MOUSEMOVE && !m_rectStartDrag.PtInRect(msg.pt)) m_bDragStarted = TRUE;
      continue;
    }
    // Unsigned subtraction gives the right time even if the tick count wraps between the two
    // readings.
    DWORD waited = GetTickCount() - start;
    if (waited >= nDragDelay) {
      m_bDragStarted = TRUE;
      break;
    }
    // Sleeps until input arrives or the rest of the delay is over: with a delay of 200 and 150
    // already waited, for 50 at most. The test above ensures that the subtraction can't go below
    // zero.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, nDragDelay - waited, QS_MOUSE | QS_KEY);
  }
  // The capture is given up only if it is still ours, and then returned to the window that held it
  // before.
  if (::GetCapture() == hwnd) {
    ::ReleaseCapture();
    if (previous && previous != hwnd) ::SetCapture(previous);
  }
  return m_bDragStarted;
}

// ---- COleDropTarget -------------------------------------------------------------------------

int COleDropTarget::nScrollInset = DD_DEFSCROLLINSET;
UINT COleDropTarget::nScrollDelay = DD_DEFSCROLLDELAY;
UINT COleDropTarget::nScrollInterval = DD_DEFSCROLLINTERVAL;

namespace {
// One effect out of the answer that the drag allows; a copy or move the drag does not
// allow becomes the other one.
DROPEFFECT FilterEffect(DROPEFFECT answer, DWORD allowed) {
  // The scroll bit is set aside and added back unchanged. Of the permitted effects move is
  // preferred, then copy, then link: an answer of copy and move (3) with copy and link allowed (5)
  // leaves copy (1). A link that is not allowed becomes none.
  DROPEFFECT scroll = answer & DROPEFFECT_SCROLL;
  answer &= ~DROPEFFECT_SCROLL;
  DROPEFFECT pick = DROPEFFECT_NONE;
  if (answer & allowed) {
    DROPEFFECT both = answer & allowed;
    pick = (both & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : (both & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_LINK;
  } else if (answer == DROPEFFECT_COPY && (allowed & DROPEFFECT_MOVE)) {
    pick = DROPEFFECT_MOVE;
  } else if (answer == DROPEFFECT_MOVE && (allowed & DROPEFFECT_COPY)) {
    pick = DROPEFFECT_COPY;
  }
  return pick | scroll;
}
}  // namespace

// Receives OLE's drag calls for the registered window, converts the point to client coordinates
// and asks the owner's virtual methods. Between DragEnter and DragLeave or Drop it keeps the data
// object in the owner.
class COleDropTarget::XDropTarget final : public IDropTarget {
 public:
  explicit XDropTarget(COleDropTarget* owner) : owner_(owner) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
      *ppv = static_cast<IDropTarget*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The target object is owned by the window's class and revokes itself when destroyed.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    CWnd* wnd = Window();
    if (!wnd) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    // Drops an object left from a drag that never reached DragLeave or Drop. The new one is kept
    // with its own reference, because OLE passes no data object to DragOver.
    if (owner_->m_lpDataObject) owner_->m_lpDataObject->Release();
    owner_->m_lpDataObject = data;
    if (data) data->AddRef();
    COleDataObject d;
    // FALSE because the wrapper only borrows the pointer; the kept reference is released in
    // Forget.
    d.Attach(data, FALSE);
    CPoint p = Client(wnd, pt);
    DROPEFFECT answer = owner_->OnDragScroll(wnd, keys, p);
    // While the owner answers that it is scrolling, it is not asked about the data. On input
    // *effect holds what the drag allows, which FilterEffect needs before it is overwritten.
    if (!(answer & DROPEFFECT_SCROLL)) answer = owner_->OnDragEnter(wnd, &d, keys, p);
    *effect = FilterEffect(answer, *effect);
    return S_OK;
  }
  STDMETHODIMP DragOver(DWORD keys, POINTL pt, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    CWnd* wnd = Window();
    if (!wnd || !owner_->m_lpDataObject) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    COleDataObject d;
    d.Attach(owner_->m_lpDataObject, FALSE);
    CPoint p = Client(wnd, pt);
    DROPEFFECT answer = owner_->OnDragScroll(wnd, keys, p);
    if (!(answer & DROPEFFECT_SCROLL)) answer = owner_->OnDragOver(wnd, &d, keys, p);
    *effect = FilterEffect(answer, *effect);
    return S_OK;
  }
  STDMETHODIMP DragLeave() override {
    // The hook is skipped if the window is gone, but the data object is released either way.
    if (CWnd* wnd = Window()) owner_->OnDragLeave(wnd);
    Forget();
    return S_OK;
  }
  STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    CWnd* wnd = Window();
    // Saved first, because the next line overwrites the only copy of the allowed effects.
    DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if (!wnd) {
      Forget();
      return S_OK;
    }
    COleDataObject d;
    d.Attach(data, FALSE);
    CPoint p = Client(wnd, pt);
    // The owner is asked once more at the drop point with the current keys. The scroll bit is
    // removed, as it is not an effect that a drop can carry out.
    DROPEFFECT chosen = FilterEffect(owner_->OnDragOver(wnd, &d, keys, p), allowed) & ~DROPEFFECT_SCROLL;
    DROPEFFECT done = owner_->OnDropEx(wnd, &d, chosen, allowed, p);
    // -1 is OnDropEx's way of saying that it did not handle the drop. OnDrop is then tried, but
    // only with a usable effect, and its FALSE is reported as no effect.
    if (done == static_cast<DROPEFFECT>(-1)) {
      done = DROPEFFECT_NONE;
      if (chosen != DROPEFFECT_NONE && owner_->OnDrop(wnd, &d, chosen, p)) done = chosen;
    }
    *effect = done;
    Forget();
    return S_OK;
  }

 private:
  // The window may have been destroyed without Revoke, so the stored handle is tested before each
  // use.
  CWnd* Window() {
    HWND h = owner_->m_hWnd;
    return h && IsWindow(h) ? CWnd::FromHandle(h) : nullptr;
  }
  static CPoint Client(CWnd* wnd, POINTL pt) {
    CPoint p(pt.x, pt.y);
    wnd->ScreenToClient(&p);
    return p;
  }
  void Forget() {
    if (owner_->m_lpDataObject) owner_->m_lpDataObject->Release();
    owner_->m_lpDataObject = nullptr;
  }
  COleDropTarget* owner_;
};

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

COleDropTarget::COleDropTarget()
    : m_hWnd(nullptr), m_lpDataObject(nullptr), m_nTimerID(0xFFFF), m_dwLastTick(0), m_nScrollDelay(0),
      m_pDropTarget(new XDropTarget(this)) {}

COleDropTarget::~COleDropTarget() {
  // Revoked first, so that OLE no longer refers to the target object when it is deleted below.
  Revoke();
  if (m_lpDataObject) m_lpDataObject->Release();
  delete m_pDropTarget;
}

LPDROPTARGET COleDropTarget::GetDropTarget() { return m_pDropTarget; }

BOOL COleDropTarget::Register(CWnd* pWnd) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return FALSE;
  // One object serves one window at a time. The handle is stored only after success, so a failed
  // registration leaves the object unregistered.
  if (m_hWnd) Revoke();
  if (FAILED(RegisterDragDrop(pWnd->GetSafeHwnd(), m_pDropTarget))) return FALSE;
  m_hWnd = pWnd->GetSafeHwnd();
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (m_hWnd) {
    RevokeDragDrop(m_hWnd);
    // Clearing the handle makes a second call, such as the one in the destructor, do nothing.
    m_hWnd = nullptr;
  }
}

// The defaults refuse every drag, so a target accepts data only where a derived class overrides
// them.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
// The default answers -1, which sends Drop on to OnDrop; an override returns the effect it carried
// out.
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return static_cast<DROPEFFECT>(-1);
}
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
