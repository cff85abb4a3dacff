// Hosting in-process controls in framework windows: CWnd::CreateControl makes the control,
// gives it a client site and activates it in place under the parent; the CWnd then wraps
// the control's window. The site watches that window and lets the control go when it is
// destroyed. Properties and methods go through the control's IDispatch.
#include <cstdarg>
#include <map>
#include <mutex>

#include "platform/afxdisp.h"
#include "platform/afxwin.h"
#include "platform/detail/text.h"
#include "platform/olectl.h"

namespace {

// One object holds both ends of the hosting: the references to the control and the site interfaces
// that the control calls back. It starts with one reference, owned by CreateControl until the
// window is entered in Sites(); from then on that reference belongs to the map entry and is
// dropped on WM_NCDESTROY.
class ControlSite final : public IOleClientSite, public IOleInPlaceSite {
 public:
  ControlSite(HWND hWndParent, const RECT& rect) : hWndParent_(hWndParent), rect_(rect) {}

  IUnknown* unknown = nullptr;
  IOleObject* object = nullptr;
  IDispatch* dispatch = nullptr;
  HWND hWnd = nullptr;
  WNDPROC controlProc = nullptr;  // the control's own procedure, below the site's

  // Lets the control go: out of place, closed, released.
  void Close() {
    // Deactivation comes first, while the object still has its site to call back. The pointers are
    // nulled as they are released, so a second Close does nothing.
    if (object) {
      IOleInPlaceObject* inPlace = nullptr;
      if (SUCCEEDED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))) && inPlace) {
        inPlace->InPlaceDeactivate();
        inPlace->Release();
      }
      object->Close(OLECLOSE_NOSAVE);
      // The site holds the control and the control may hold the site. Clearing the client site
      // breaks that cycle; without it neither count might reach zero.
      object->SetClientSite(nullptr);
      object->Release();
      object = nullptr;
    }
    if (dispatch) dispatch->Release();
    if (unknown) unknown->Release();
    dispatch = nullptr;
    unknown = nullptr;
  }

  // IUnknown.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // Both bases derive from IUnknown, so a plain conversion would be ambiguous. Answering
    // IUnknown through IOleClientSite each time keeps the COM identity rule that one object gives
    // one IUnknown pointer.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
      *ppv = static_cast<IOleClientSite*>(this);
    } else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow) {
      *ppv = static_cast<IOleInPlaceSite*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is copied to a local because refs_ can't be read once the object has deleted
    // itself.
    ULONG r = --refs_;
    if (!r) delete this;
    return r;
  }

  // IOleClientSite.
  STDMETHODIMP SaveObject() override { return S_OK; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override {
    if (ppmk) *ppmk = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** pp) override {
    if (pp) *pp = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow / IOleInPlaceSite: the container's window is the parent.
  STDMETHODIMP GetWindow(HWND* phwnd) override {
    if (!phwnd) return E_POINTER;
    *phwnd = hWndParent_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override {
    // No frame or document window is offered, so the control gets null for both and has nowhere to
    // merge menus or toolbars. Position and clip are the same rectangle, in the parent's client
    // coordinates.
    if (ppFrame) *ppFrame = nullptr;
    if (ppDoc) *ppDoc = nullptr;
    if (lprcPosRect) *lprcPosRect = rect_;
    if (lprcClipRect) *lprcClipRect = rect_;
    if (lpFrameInfo) {
      lpFrameInfo->fMDIApp = FALSE;
      lpFrameInfo->hwndFrame = ::GetAncestor(hWndParent_, GA_ROOT);
      lpFrameInfo->haccel = nullptr;
      lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return S_FALSE; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override {
    // The new rectangle is what later GetWindowContext calls report.
    if (lprcPosRect) rect_ = *lprcPosRect;
    return S_OK;
  }

 private:
  // Private, so the object can't live on the stack or be deleted directly; Release is the way out.
  ~ControlSite() = default;
  HWND hWndParent_;
  RECT rect_;
  ULONG refs_ = 1;
};

// The sites of the hosted controls' windows.
std::mutex& SitesLock() {
  static std::mutex m;
  return m;
}
std::map<HWND, ControlSite*>& Sites() {
  static std::map<HWND, ControlSite*> m;
  return m;
}

// The lock covers the lookup and not the use of the result. The returned pointer carries no added
// reference and stays good while the map entry's reference lasts.
ControlSite* SiteOf(HWND hWnd) {
  std::lock_guard<std::mutex> g(SitesLock());
  auto it = Sites().find(hWnd);
  return it == Sites().end() ? nullptr : it->second;
}

// Between the control's procedure and the framework's: once the control has seen the end
// of its window, the site lets it go.
LRESULT CALLBACK SiteWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlSite* site = SiteOf(hWnd);
  // Once the entry is erased, any late message for the window ends in the default procedure
  // instead of reaching a released control.
  if (!site) return ::DefWindowProc(hWnd, message, wParam, lParam);
  LRESULT r = ::CallWindowProc(site->controlProc, hWnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    {
      // The lock must be gone before Close runs: the control may send messages while closing, and
      // these come back through SiteOf, which would deadlock on the non-recursive mutex.
      std::lock_guard<std::mutex> g(SitesLock());
      Sites().erase(hWnd);
    }
    site->Close();
    site->Release();
  }
  return r;
}

// Throws an OLE exception when the window hosts no control or the control has no IDispatch, so
// callers never see null. The pointer is borrowed from the site.
IDispatch* DispatchOf(const CWnd* pWnd) {
  ControlSite* site = pWnd ? SiteOf(pWnd->m_hWnd) : nullptr;
  if (!site || !site->dispatch) AfxThrowOleException(E_NOINTERFACE);
  return site->dispatch;
}

}  // namespace

BOOL CWnd::CreateControl(const GUID& clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile*, BOOL, char16_t*) {
  // A CWnd wraps one window at a time, so one that already has a handle is refused before anything
  // is created.
  if (m_hWnd || !pParentWnd || !::IsWindow(pParentWnd->m_hWnd)) return FALSE;
  IUnknown* unknown = nullptr;
  if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&unknown))) ||
      !unknown)
    return FALSE;
  IOleObject* object = nullptr;
  if (FAILED(unknown->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object))) || !object) {
    unknown->Release();
    return FALSE;
  }
  auto* site = new ControlSite(pParentWnd->m_hWnd, rect);
  // Both references now belong to the site. From here a failure is undone with Close and Release
  // on the site, not by releasing the pointers one by one.
  site->unknown = unknown;
  site->object = object;
  // A control without IDispatch can still be hosted; only property and method calls on it will
  // throw.
  if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&site->dispatch)))) site->dispatch = nullptr;

  // Active in place: the control makes its window under the parent.
  HWND hWnd = nullptr;
  // The site has to be set before the verb, since during activation the control asks it for the
  // parent window and its rectangle.
  object->SetClientSite(site);
  if (SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, pParentWnd->m_hWnd, &rect))) {
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))) && inPlace) {
      inPlace->GetWindow(&hWnd);
      inPlace->Release();
    }
  }
  // The control must have made a real window directly under the parent. A windowless control, or
  // one that failed to activate, is let go here.
  if (!hWnd || !::IsWindow(hWnd) || ::GetParent(hWnd) != pParentWnd->m_hWnd) {
    site->Close();
    site->Release();
    return FALSE;
  }
  site->hWnd = hWnd;
  {
    // The entry goes in before the procedure is swapped, because SiteWndProc finds its site, and
    // through it the control's procedure, by this handle.
    std::lock_guard<std::mutex> g(SitesLock());
    Sites()[hWnd] = site;
  }
  site->controlProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SiteWndProc)));

  ::SetWindowLongPtr(hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
  DWORD keep = WS_TABSTOP | WS_GROUP | WS_DISABLED | WS_VISIBLE;
  // Only tab stop, group and disabled are added; WS_VISIBLE is masked out and left to the
  // ShowWindow at the end, after the window is placed. For example, WS_CHILD | WS_VISIBLE |
  // WS_TABSTOP adds just WS_TABSTOP.
  ModifyStyle(hWnd, 0, dwStyle & keep & ~WS_VISIBLE, 0);
  if (lpszWindowName && *lpszWindowName) ::SetWindowText(hWnd, lpszWindowName);
  ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // This goes on top of SiteWndProc, so messages pass from the framework to the site and then to
  // the control.
  if (!SubclassWindow(hWnd)) {
    ::DestroyWindow(hWnd);  // the site lets the control go
    return FALSE;
  }
  ::ShowWindow(hWnd, (dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
  return TRUE;
}

BOOL CWnd::CreateControl(LPCSTR lpszClass, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, char16_t* bstrLicKey) {
  if (!lpszClass || !*lpszClass) return FALSE;
  std::u16string name = platform::AcpToUtf16(lpszClass);
  CLSID clsid;
  // A leading brace selects the class ID form; anything else, such as "Vendor.Control.1", is
  // looked up as a ProgID. The empty string was refused above, so name[0] is a real character.
  HRESULT hr = name[0] == u'{' ? ::CLSIDFromString(name.c_str(), &clsid) : ::CLSIDFromProgID(name.c_str(), &clsid);
  if (FAILED(hr)) return FALSE;
  return CreateControl(clsid, lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

// No reference is added, so a caller that keeps the pointer beyond the window's life must AddRef
// it. Null means no hosted control.
IUnknown* CWnd::GetControlUnknown() {
  ControlSite* site = SiteOf(m_hWnd);
  return site ? site->unknown : nullptr;
}

void AFX_CDECL CWnd::InvokeHelper(LONG dwDispID, WORD wFlags, unsigned short vtRet, void* pvRet,
                                  const BYTE* pbParamInfo, ...) {
  // FALSE turns off auto-release: the driver only borrows the site's IDispatch, and releasing it
  // here would unbalance the count.
  COleDispatchDriver driver(DispatchOf(this), FALSE);
  va_list args;
  va_start(args, pbParamInfo);
  try {
    driver.InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  } catch (...) {
    // A failed call throws, and va_end must run on that path too before the exception goes on.
    va_end(args);
    throw;
  }
  va_end(args);
}

void AFX_CDECL CWnd::SetProperty(LONG dwDispID, unsigned short vtProp, ...) {
  COleDispatchDriver driver(DispatchOf(this), FALSE);
  // The parameter list is a zero-terminated string of type bytes, here with one entry: VT_I4 gives
  // {VT_I4, 0}. VT_BSTR is turned into VT_BSTRA so that the argument is read as an ANSI string.
  BYTE info[2] = {static_cast<BYTE>(vtProp == VT_BSTR ? VT_BSTRA : vtProp), 0};
  // An object is assigned by reference, other types by value.
  WORD flags = vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  va_list args;
  va_start(args, vtProp);
  try {
    driver.InvokeHelperV(dwDispID, flags, VT_EMPTY, nullptr, info, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CWnd::GetProperty(LONG dwDispID, unsigned short vtProp, void* pvProp) const {
  COleDispatchDriver driver(DispatchOf(this), FALSE);
  // A get takes no arguments, hence the null parameter list. pvProp must point to storage of the
  // type named by vtProp.
  driver.InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}
