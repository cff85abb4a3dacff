// CHtmlView: the framework's HTML view on the layer's HTML view window.
#include "platform/afxhtml.h"

#include <cstring>
#include <string>

#include "ole_internal.h"
#include "platform/afxmsg.h"
#include "platform/detail/text.h"
#include "platform/winres.h"

namespace {

// Decides whether the view loads an address itself. Null is not local. Text with no colon, or with
// its first colon at index 0 or 1, counts as a path, so "C:\a.htm" (colon at 1) is local. "FILE:"
// lowers to "file" and is local, while "http:" gives false.
bool IsLocal(const char* url) {
  if (!url) return false;
  std::string u(url);
  size_t colon = u.find(':');
  if (colon == std::string::npos || colon < 2) return true;  // a path (a drive letter is not a scheme)
  std::string scheme = u.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return scheme == "file";
}

// The browser object of a view: navigation and state through the view while it lives.
class BrowserObject final : public IWebBrowser2, public IOleInPlaceActiveObject, public platform::ole::RefCounted {
 public:
  // The view pointer is borrowed, not counted, so the view must call Detach before it goes away.
  explicit BrowserObject(CHtmlView* view) : view_(view) {}
  // A client's reference can keep this object in memory longer than the view. After Detach the
  // methods that need the view return E_FAIL or an empty value instead of following a dead
  // pointer.
  void Detach() { view_ = nullptr; }

  // Both base interfaces bring their own IUnknown, so the casts decide which pointer the caller
  // gets. IID_IUnknown goes through IWebBrowser2 whichever interface is asked, which keeps COM
  // identity comparisons working.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IWebBrowser2) {
      *ppv = static_cast<IWebBrowser2*>(this);
    } else if (riid == IID_IOleInPlaceActiveObject || riid == IID_IOleWindow) {
      *ppv = static_cast<IOleInPlaceActiveObject*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRefImpl();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    if (n) *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** p) override {
    if (p) *p = nullptr;
    return DISP_E_BADINDEX;
  }
  // Every requested id is set to DISPID_UNKNOWN, so a late-bound caller finds no member by name
  // and Invoke has nothing to serve.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT n, LCID, DISPID* ids) override {
    for (UINT i = 0; ids && i < n; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  // S_OK means that the view was still attached, not that a page changed: the view's GoBack
  // returns nothing and does nothing on an empty history.
  STDMETHODIMP GoBack() override { return Do([](CHtmlView* v) { v->GoBack(); }); }
  STDMETHODIMP GoForward() override { return Do([](CHtmlView* v) { v->GoForward(); }); }
  STDMETHODIMP GoHome() override { return S_OK; }
  // Only the address reaches the view; the four VARIANT arguments are not passed on. The converted
  // string lives in acp until Do returns, so the pointer given to the view stays valid for the
  // whole call.
  STDMETHODIMP Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
    std::string acp = platform::ole::BstrToAcp(url);
    return Do([&](CHtmlView* v) { v->Navigate(acp.c_str()); });
  }
  // Accepts an address in a VARIANT and fails with E_INVALIDARG if it can't be read as text. The
  // temporary BSTR stays ours, since an input argument is not freed by the callee, and is released
  // after Navigate.
  STDMETHODIMP Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* post, VARIANT* headers) override {
    std::u16string u;
    if (!platform::ole::ArgToString(url, &u)) return E_INVALIDARG;
    BSTR b = platform::ole::MakeBstr(u);
    HRESULT hr = Navigate(b, flags, target, post, headers);
    SysFreeString(b);
    return hr;
  }
  STDMETHODIMP Refresh() override { return Do([](CHtmlView* v) { v->Refresh(); }); }
  STDMETHODIMP Stop() override { return S_OK; }
  STDMETHODIMP get_LocationName(BSTR* out) override {
    if (!out) return E_POINTER;
    *out = view_ ? platform::ole::AcpToBstr(static_cast<const char*>(view_->GetLocationName())) : nullptr;
    return view_ ? S_OK : E_FAIL;
  }
  // The result is set to null when the view is gone, so a caller that frees the string regardless
  // of the return code does no harm.
  STDMETHODIMP get_LocationURL(BSTR* out) override {
    if (!out) return E_POINTER;
    *out = view_ ? platform::ole::AcpToBstr(static_cast<const char*>(view_->GetLocationURL())) : nullptr;
    return view_ ? S_OK : E_FAIL;
  }
  STDMETHODIMP get_Busy(VARIANT_BOOL* out) override {
    if (!out) return E_POINTER;
    *out = VARIANT_FALSE;
    return S_OK;
  }
  STDMETHODIMP get_ReadyState(READYSTATE* out) override {
    if (!out) return E_POINTER;
    *out = READYSTATE_COMPLETE;
    return S_OK;
  }
  // A detached object or a missing window gives 0 with S_OK here, while GetWindow below reports
  // the same state as E_FAIL.
  STDMETHODIMP get_HWND(SHANDLE_PTR* out) override {
    if (!out) return E_POINTER;
    *out = view_ ? reinterpret_cast<SHANDLE_PTR>(view_->m_wndBrowser.GetSafeHwnd()) : 0;
    return S_OK;
  }
  STDMETHODIMP ExecWB(OLECMDID id, OLECMDEXECOPT opt, VARIANT* in, VARIANT* out) override {
    return view_ ? view_->ExecWB(id, opt, in, out) : E_FAIL;
  }
  STDMETHODIMP put_Silent(VARIANT_BOOL b) override { return Do([&](CHtmlView* v) { v->SetSilent(b != VARIANT_FALSE); }); }
  STDMETHODIMP get_Silent(VARIANT_BOOL* out) override {
    if (!out) return E_POINTER;
    *out = view_ && view_->GetSilent() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }

  // IOleInPlaceActiveObject: the view's own keys are handled by its window.
  STDMETHODIMP GetWindow(HWND* phwnd) override {
    if (!phwnd) return E_POINTER;
    *phwnd = view_ ? view_->m_wndBrowser.GetSafeHwnd() : nullptr;
    return *phwnd ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // S_FALSE tells the container that the key was not consumed, so it goes on with its normal
  // handling.
  STDMETHODIMP TranslateAccelerator(LPMSG) override { return S_FALSE; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

 private:
  // Runs f on the view at once, or returns E_FAIL after Detach. Because f never outlives the call,
  // the lambdas may capture locals and parameters by reference.
  template <class F>
  HRESULT Do(F f) {
    if (!view_) return E_FAIL;
    f(view_);
    return S_OK;
  }
  CHtmlView* view_;
};

}  // namespace

IMPLEMENT_DYNCREATE(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_pBrowserApp(nullptr), m_bSilent(FALSE), m_bNavigating(FALSE) {}

CHtmlView::~CHtmlView() {
  // OnDestroy normally has cleared the pointer already; this covers a view deleted without that
  // message. Detach must come before Release, because Release need not delete the object while a
  // client still holds a reference.
  if (m_pBrowserApp) {
    static_cast<BrowserObject*>(m_pBrowserApp)->Detach();
    m_pBrowserApp->Release();
    m_pBrowserApp = nullptr;
  }
}

BOOL CHtmlView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  // WS_CLIPCHILDREN is added to whatever the caller asks for, so painting in the view does not run
  // over the browser child that covers it.
  return CView::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID, pContext);
}

// The order matters: the base class first, then the window class that CreateEx names, then the
// child, and the browser object last. Returning -1 makes creation of the view's window fail.
int CHtmlView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  platform::RegisterHtmlViewClass();
  CRect rc;
  GetClientRect(&rc);
  if (!m_wndBrowser.CreateEx(0, HTMLVIEW_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, rc, this, AFX_IDW_PANE_FIRST))
    return -1;
  m_pBrowserApp = new BrowserObject(this);
  return 0;
}

void CHtmlView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // A size message can arrive while there is no child window, so the handle is tested first.
  if (m_wndBrowser.GetSafeHwnd()) m_wndBrowser.MoveWindow(0, 0, cx, cy, TRUE);
}

// Cuts clients off while the view is still whole. The pointer is nulled so that the destructor
// does not release it a second time.
void CHtmlView::OnDestroy() {
  if (m_pBrowserApp) {
    static_cast<BrowserObject*>(m_pBrowserApp)->Detach();
    m_pBrowserApp->Release();
    m_pBrowserApp = nullptr;
  }
  CView::OnDestroy();
}

// TRUE claims that the background is erased. The child fills the client area, so erasing here
// would only add flicker.
BOOL CHtmlView::OnEraseBkgnd(CDC*) { return TRUE; }

void CHtmlView::OnSetFocus(CWnd*) {
  if (m_wndBrowser.GetSafeHwnd()) m_wndBrowser.SetFocus();
}

void CHtmlView::OnDraw(CDC*) {}

// Common path of Navigate, Navigate2, GoBack and GoForward. The hook sees the address first, even
// one that is not local, and can cancel. What passes both tests is sent to the browser window.
// Target, headers and posted data go to the hook alone.
void CHtmlView::DoNavigate(LPCSTR url, DWORD flags, LPCSTR target, LPCSTR headers, CByteArray& posted, bool remember) {
  if (!url || !m_wndBrowser.GetSafeHwnd()) return;
  BOOL cancel = FALSE;
  OnBeforeNavigate2(url, flags, target, posted, headers, &cancel);
  if (cancel || !IsLocal(url)) return;
  // Read before the send, because afterwards the window may already report the new page.
  CString previous = GetLocationURL();
  // While this is set, OnNotify skips the hook and the history for HVN_BEFORENAVIGATE; both are
  // handled here. SendMessage returns after the load was handled, so the flag covers notifications
  // sent during it.
  m_bNavigating = TRUE;
  LRESULT loaded = m_wndBrowser.SendMessage(HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>(url));
  m_bNavigating = FALSE;
  // Going from A to B adds A to the back list and empties the forward list. A failed load changes
  // nothing, and the first page has no previous address to record.
  if (loaded && remember && !(flags & navNoHistory) && !previous.IsEmpty()) {
    m_back.Add(previous);
    m_forward.RemoveAll();
  }
  // Repeated even though OnNotify reports the states on completion, since the lists above change
  // only after the send has returned.
  CommandStates();
}

void CHtmlView::Navigate(LPCSTR URL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders, LPVOID lpvPostData,
                         DWORD dwPostDataLen) {
  // With a null pointer or zero length the array stays empty, so the hook gets a valid reference
  // in either case.
  CByteArray posted;
  if (lpvPostData && dwPostDataLen) {
    posted.SetSize(dwPostDataLen);
    std::memcpy(posted.GetData(), lpvPostData, dwPostDataLen);
  }
  DoNavigate(URL, dwFlags, lpszTargetFrameName, lpszHeaders, posted, true);
}

void CHtmlView::Navigate2(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders,
                          LPVOID lpvPostData, DWORD dwPostDataLen) {
  Navigate(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders, lpvPostData, dwPostDataLen);
}

void CHtmlView::Navigate2(LPCSTR lpszURL, DWORD dwFlags, CByteArray& baPostedData, LPCSTR lpszTargetFrameName,
                          LPCSTR lpszHeader) {
  DoNavigate(lpszURL, dwFlags, lpszTargetFrameName, lpszHeader, baPostedData, true);
}

// Bypasses DoNavigate, so no IsLocal test and no history entry are made here. The base address
// travels in wParam and the text in lParam.
BOOL CHtmlView::LoadHtml(LPCSTR lpszHtml, LPCSTR lpszBaseUrl) {
  if (!lpszHtml || !m_wndBrowser.GetSafeHwnd()) return FALSE;
  return m_wndBrowser.SendMessage(HVM_LOADHTML, reinterpret_cast<WPARAM>(lpszBaseUrl), reinterpret_cast<LPARAM>(lpszHtml))
             ? TRUE
             : FALSE;
}

BOOL CHtmlView::LoadFromResource(LPCSTR lpszResource) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC res = FindResource(module, lpszResource, MAKEINTRESOURCE(23));
  if (!res) return FALSE;
  HGLOBAL data = LoadResource(module, res);
  DWORD size = SizeofResource(module, res);
  const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  if (!bytes) return FALSE;
  // Resource bytes need not end in a zero, so they are copied by size; the string supplies the
  // terminator that c_str() promises.
  std::string text(bytes, size);
  // An integer id is packed into the pointer itself and must not be read as text. Id 101 gives the
  // name "101"; a real string is used as it is.
  std::string name = IS_INTRESOURCE(lpszResource) ? std::to_string(reinterpret_cast<ULONG_PTR>(lpszResource))
                                                  : std::string(lpszResource);
  std::string url = "res://" + name;
  // Resource pages are UTF-8 unless they are not valid as such.
  std::u16string check = platform::Utf8ToUtf16(text);
  bool utf8 = platform::Utf16ToUtf8(check) == text;
  return m_wndBrowser.SendMessage(utf8 ? HVM_LOADHTMLUTF8 : HVM_LOADHTML, reinterpret_cast<WPARAM>(url.c_str()),
                                  reinterpret_cast<LPARAM>(text.c_str()))
             ? TRUE
             : FALSE;
}

BOOL CHtmlView::LoadFromResource(UINT nRes) { return LoadFromResource(MAKEINTRESOURCE(nRes)); }

// Both lists are stacks with the latest page last. With back [A, B] at page C, this loads B and
// leaves back [A] and forward [C]. The flag and the false argument stop DoNavigate from recording
// C again and clearing the forward list.
void CHtmlView::GoBack() {
  if (m_back.IsEmpty()) return;
  CString target = m_back[m_back.GetSize() - 1];
  m_back.RemoveAt(m_back.GetSize() - 1);
  CString current = GetLocationURL();
  if (!current.IsEmpty()) m_forward.Add(current);
  CByteArray none;
  DoNavigate(target, navNoHistory, nullptr, nullptr, none, false);
}

// Mirror of GoBack: from back [A], page B and forward [C] it loads C and leaves back [A, B] and an
// empty forward list.
void CHtmlView::GoForward() {
  if (m_forward.IsEmpty()) return;
  CString target = m_forward[m_forward.GetSize() - 1];
  m_forward.RemoveAt(m_forward.GetSize() - 1);
  CString current = GetLocationURL();
  if (!current.IsEmpty()) m_back.Add(current);
  CByteArray none;
  DoNavigate(target, navNoHistory, nullptr, nullptr, none, false);
}

void CHtmlView::Refresh() {
  if (m_wndBrowser.GetSafeHwnd()) m_wndBrowser.SendMessage(HVM_REFRESH, 0, 0);
}

// The buffer size goes in wParam. Without a window the result is empty, which the history code
// treats as no page to remember.
CString CHtmlView::GetLocationURL() const {
  if (!m_wndBrowser.GetSafeHwnd()) return CString();
  char buf[2048];
  m_wndBrowser.SendMessage(HVM_GETURL, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return CString(buf);
}

CString CHtmlView::GetLocationName() const {
  if (!m_wndBrowser.GetSafeHwnd()) return CString();
  char buf[1024];
  m_wndBrowser.SendMessage(HVM_GETTITLE, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return CString(buf);
}

// The option and both VARIANT arguments are ignored. Stop succeeds without doing anything, and
// other commands are reported as unsupported.
HRESULT CHtmlView::ExecWB(OLECMDID cmdID, OLECMDEXECOPT, VARIANT*, VARIANT*) {
  switch (cmdID) {
    case OLECMDID_REFRESH: Refresh(); return S_OK;
    case OLECMDID_STOP: return S_OK;
    default: return static_cast<HRESULT>(0x80040100L);  // OLECMDERR_E_NOTSUPPORTED
  }
}

void CHtmlView::CommandStates() {
  OnCommandStateChange(CSC_NAVIGATEBACK, m_back.IsEmpty() ? FALSE : TRUE);
  OnCommandStateChange(CSC_NAVIGATEFORWARD, m_forward.IsEmpty() ? FALSE : TRUE);
}

BOOL CHtmlView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHTMLVIEW*>(lParam);
  // Notifications from other windows belong to the base class; the codes below are meaningful only
  // from the browser child.
  if (!nm || nm->hdr.hwndFrom != m_wndBrowser.GetSafeHwnd()) return CView::OnNotify(wParam, lParam, pResult);
  LRESULT result = 0;
  switch (nm->hdr.code) {
    case HVN_LINKCLICK:
      // Links the view does not load itself (app:, web addresses) still reach the hook.
      if (!IsLocal(nm->pszUrl)) {
        BOOL cancel = FALSE;
        CByteArray none;
        OnBeforeNavigate2(nm->pszUrl, 0, nullptr, none, nullptr, &cancel);
        result = 1;
      }
      break;
    case HVN_BEFORENAVIGATE:
      // Reached for a navigation that DoNavigate did not start. The hook may cancel it, and a
      // result of 1 carries that back to the window. The history is updated here before the load,
      // while GetLocationURL still names the page being left.
      if (!m_bNavigating) {
        BOOL cancel = FALSE;
        CByteArray none;
        OnBeforeNavigate2(nm->pszUrl, 0, nullptr, none, nullptr, &cancel);
        result = cancel ? 1 : 0;
        if (!cancel) {
          CString current = GetLocationURL();
          if (!current.IsEmpty()) {
            m_back.Add(current);
            m_forward.RemoveAll();
          }
        }
      }
      break;
    case HVN_NAVIGATECOMPLETE:
      OnNavigateComplete2(nm->pszUrl);
      OnDocumentComplete(nm->pszUrl);
      CommandStates();
      break;
    case HVN_TITLECHANGE: OnTitleChange(nm->pszTitle); break;
    default: return CView::OnNotify(wParam, lParam, pResult);
  }
  if (pResult) *pResult = result;
  return TRUE;
}

// The default hooks do nothing. Leaving the cancel flag alone lets a navigation go on, because the
// callers set it to FALSE first.
void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL*) {}
void CHtmlView::OnNavigateComplete2(LPCSTR) {}
void CHtmlView::OnDocumentComplete(LPCSTR) {}
void CHtmlView::OnTitleChange(LPCSTR) {}
void CHtmlView::OnStatusTextChange(LPCSTR) {}
void CHtmlView::OnCommandStateChange(LONG, BOOL) {}
void CHtmlView::OnDownloadBegin() {}
void CHtmlView::OnDownloadComplete() {}
void CHtmlView::OnNewWindow2(LPDISPATCH*, BOOL*) {}
