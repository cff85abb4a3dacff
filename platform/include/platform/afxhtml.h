#pragma once
// The framework's HTML view: CHtmlView hosts the layer's HTML view window (htmlview.h) as
// its browser and turns the window's notifications into the browser events of the
// framework (OnBeforeNavigate2, OnNavigateComplete2, OnDocumentComplete, OnTitleChange).
// m_pBrowserApp is the browser object (IWebBrowser2, the part of it the view offers).
//
// Only local pages are loaded. A navigation to a web address is announced through
// OnBeforeNavigate2 and then goes no further.
#include "platform/afxole.h"
#include "platform/htmlview.h"

extern "C++" {

typedef enum OLECMDID {
  OLECMDID_OPEN = 1,
  OLECMDID_NEW = 2,
  OLECMDID_SAVE = 3,
  OLECMDID_SAVEAS = 4,
  OLECMDID_PRINT = 6,
  OLECMDID_PRINTPREVIEW = 7,
  OLECMDID_PAGESETUP = 8,
  OLECMDID_PROPERTIES = 10,
  OLECMDID_CUT = 11,
  OLECMDID_COPY = 12,
  OLECMDID_PASTE = 13,
  OLECMDID_SELECTALL = 17,
  OLECMDID_CLEARSELECTION = 18,
  OLECMDID_ZOOM = 19,
  OLECMDID_REFRESH = 22,
  OLECMDID_STOP = 23,
} OLECMDID;

typedef enum OLECMDEXECOPT {
  OLECMDEXECOPT_DODEFAULT = 0,
  OLECMDEXECOPT_PROMPTUSER = 1,
  OLECMDEXECOPT_DONTPROMPTUSER = 2,
  OLECMDEXECOPT_SHOWHELP = 3,
} OLECMDEXECOPT;

typedef enum tagREADYSTATE {
  READYSTATE_UNINITIALIZED = 0,
  READYSTATE_LOADING = 1,
  READYSTATE_LOADED = 2,
  READYSTATE_INTERACTIVE = 3,
  READYSTATE_COMPLETE = 4,
} READYSTATE;

#define navOpenInNewWindow 0x1
#define navNoHistory 0x2
#define navNoReadFromCache 0x4
#define navNoWriteToCache 0x8

// Command states of OnCommandStateChange.
#define CSC_UPDATECOMMANDS 0xFFFFFFFF
#define CSC_NAVIGATEFORWARD 0x00000001
#define CSC_NAVIGATEBACK 0x00000002

typedef LONG_PTR SHANDLE_PTR;

DEFINE_GUID(IID_IWebBrowser2, 0xD30C1661, 0xCDAF, 0x11D0, 0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E);

interface IWebBrowser2 : public IDispatch {
  STDMETHOD(GoBack)() PURE;
  STDMETHOD(GoForward)() PURE;
  STDMETHOD(GoHome)() PURE;
  STDMETHOD(Navigate)(BSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers) PURE;
  STDMETHOD(Navigate2)(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                       VARIANT* Headers) PURE;
  STDMETHOD(Refresh)() PURE;
  STDMETHOD(Stop)() PURE;
  STDMETHOD(get_LocationName)(BSTR* LocationName) PURE;
  STDMETHOD(get_LocationURL)(BSTR* LocationURL) PURE;
  STDMETHOD(get_Busy)(VARIANT_BOOL* pBool) PURE;
  STDMETHOD(get_ReadyState)(READYSTATE* plReadyState) PURE;
  STDMETHOD(get_HWND)(SHANDLE_PTR* pHWND) PURE;
  STDMETHOD(ExecWB)(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut) PURE;
  STDMETHOD(put_Silent)(VARIANT_BOOL bSilent) PURE;
  STDMETHOD(get_Silent)(VARIANT_BOOL* pbSilent) PURE;
};
typedef IWebBrowser2* LPWEBBROWSER2;
PLATFORM_ASSOCIATE_IID(IWebBrowser2, IID_IWebBrowser2);

class PLATFORM_OLE_API CHtmlView : public CView {
  DECLARE_DYNCREATE(CHtmlView)
 public:
  CHtmlView();
  ~CHtmlView() override;

  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = NULL) override;

  // Asks OnBeforeNavigate2 (with the posted data), then loads the page when it is local.
  void Navigate(LPCSTR URL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = NULL, LPCSTR lpszHeaders = NULL,
                LPVOID lpvPostData = NULL, DWORD dwPostDataLen = 0);
  void Navigate2(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = NULL, LPCSTR lpszHeaders = NULL,
                 LPVOID lpvPostData = NULL, DWORD dwPostDataLen = 0);
  void Navigate2(LPCSTR lpszURL, DWORD dwFlags, CByteArray& baPostedData, LPCSTR lpszTargetFrameName = NULL,
                 LPCSTR lpszHeader = NULL);
  // A page kept as an HTML resource (type 23) of the resource handle.
  BOOL LoadFromResource(LPCSTR lpszResource);
  BOOL LoadFromResource(UINT nRes);
  // Shows the text (system code page) as the page.
  BOOL LoadHtml(LPCSTR lpszHtml, LPCSTR lpszBaseUrl = NULL);

  void GoBack();
  void GoForward();
  void GoHome() {}
  void Refresh();
  void Refresh2(int nLevel) { Refresh(); }
  void Stop() {}
  CString GetLocationURL() const;
  CString GetLocationName() const;
  BOOL GetBusy() const { return FALSE; }
  READYSTATE GetReadyState() const { return READYSTATE_COMPLETE; }
  void SetSilent(BOOL bNewValue) { m_bSilent = bNewValue; }
  BOOL GetSilent() const { return m_bSilent; }
  void SetRegisterAsBrowser(BOOL) {}
  void SetRegisterAsDropTarget(BOOL) {}
  // OLECMDID_REFRESH and OLECMDID_STOP; the other commands are not offered (OLECMDERR).
  HRESULT ExecWB(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut);

  virtual void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                                 LPCSTR lpszHeaders, BOOL* pbCancel);
  virtual void OnNavigateComplete2(LPCSTR strURL);
  virtual void OnDocumentComplete(LPCSTR lpszURL);
  virtual void OnTitleChange(LPCSTR lpszText);
  virtual void OnStatusTextChange(LPCSTR lpszText);
  virtual void OnCommandStateChange(LONG nCommand, BOOL bEnable);
  virtual void OnDownloadBegin();
  virtual void OnDownloadComplete();
  virtual void OnNewWindow2(LPDISPATCH* ppDisp, BOOL* Cancel);

  void OnDraw(CDC* pDC) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  IWebBrowser2* m_pBrowserApp;
  CWnd m_wndBrowser;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);

  void DoNavigate(LPCSTR url, DWORD flags, LPCSTR target, LPCSTR headers, CByteArray& posted, bool remember);
  void CommandStates();

  BOOL m_bSilent;
  BOOL m_bNavigating;
  CStringArray m_back;
  CStringArray m_forward;
  DECLARE_MESSAGE_MAP()
};

}  // extern "C++"
