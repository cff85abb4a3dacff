#pragma once
// Screens that live in libraries. A screen library exports one entry, CreateDLLScreen,
// that makes its screen window as a child of a host window and returns the screen's
// _IFDLLScreen; the host hands in its _IFScreenMgr so the screen can talk back.
// CScriptDllBaseWnd is the base window of every such screen.
#include "platform/afxwin.h"
#include "basekit/resizing.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// The screen's side, called by the host (slot order is the interface).
class _IFDLLScreen {
 public:
  virtual int OnDLLScrnChangeCode(char* lpszCode) = 0;
  virtual void OnDLLScrnChangeFaceColor(COLORREF clrFace) = 0;
  virtual void OnDLLScrnChangeSize(int cx, int cy, float fRateX, float fRateY) = 0;
  virtual int OnDLLScrnReceiveData(LONG lData) = 0;
  virtual void OnDLLSerialize(CArchive& ar) = 0;
  virtual void OnDLLCreateEnd(int nFlag) = 0;
  virtual void OnDLLScrnChangeFont(CFont* pFont, CFont* pBoldFont) = 0;

 protected:
  ~_IFDLLScreen() = default;  // the window owns itself; never deleted through this
};

// The hosting screen manager's side, implemented by the user-screen runtime. The base
// library calls FireDataEvent, CreateDataId and AddDataValue.
class _IFScreenMgr {
 public:
  // 0: a ready data request of the screen, handed on to the main frame.
  virtual int OnScrnMgrReqData(void* wParam, void* lParam) = 0;
  // 1: a real-time registration, handed on to the main frame.
  virtual int OnScrnMgrReqUpdate(void* wParam, void* lParam) = 0;
  // 2: the host's screen-data buffer kept under a key, or NULL.
  virtual BYTE* OnScrnMgrGetScrnData(LONG lKey) = 0;
  // 3: raises the host screen's script event for the data set (nothing for -1).
  virtual void FireDataEvent(int nDataId) = 0;
  // 4: a new, empty data set of key/value texts; its number.
  virtual int CreateDataId() = 0;
  // 5: a value of a data set by name, removed with it when bRemove.
  virtual CString OnScrnMgrGetDataValue(LONG lDataId, const char* lpszKey, BOOL bRemove) = 0;
  // 6: deletes a data set.
  virtual void OnScrnMgrRemoveDataID(LONG lDataId) = 0;
  // 7: adds one key/value pair to a data set.
  virtual void AddDataValue(int nDataId, const char* lpszKey, const char* lpszValue) = 0;

 protected:
  ~_IFScreenMgr() = default;
};

// The exported entry of a screen library, looked up by the name "CreateDLLScreen".
typedef _IFDLLScreen* (*PFN_CREATEDLLSCREEN)(CWnd* pParent, CRect rect, _IFScreenMgr* pManager, CString strName,
                                             CSize size);

// The base window of screens in libraries. Objects are made with new and delete
// themselves after their window is destroyed.
class BASEKIT_API CScriptDllBaseWnd : public CWnd, public _IFDLLScreen {
  DECLARE_DYNCREATE(CScriptDllBaseWnd)
 public:
  explicit CScriptDllBaseWnd(CString strClassName = CString());
  ~CScriptDllBaseWnd() override;

  void SetClassName(CString strClassName) { m_strClassName = strClassName; }
  const CString& GetWndClassName() const { return m_strClassName; }
  void SetIFScreenMgr(_IFScreenMgr* pManager) { m_pIFScreenMgr = pManager; }
  _IFScreenMgr* GetIFScreenMgr() const { return m_pIFScreenMgr; }
  CRect GetDefRect() const { return m_rcDef; }
  const CString& GetScreenName() const { return m_strScreenName; }
  CWnd* GetOwnerScreen() const { return m_pOwnerScreen; }
  CResizingMan* GetResizingMan() const { return m_pResizingMan; }

  // Registers the class if needed and creates the window at (0, 0) with the given size
  // (rect is not used), visible, id 3000; returns this screen's interface. NULL when the
  // class cannot be registered or the window cannot be made; the object is deleted then.
  _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager, CString strName, CSize size);
  // Registers the window class unless it exists; 0 when it cannot.
  int WndClassRegister();

  // _IFDLLScreen defaults.
  int OnDLLScrnChangeCode(char* lpszCode) override;
  void OnDLLScrnChangeFaceColor(COLORREF clrFace) override;
  void OnDLLScrnChangeSize(int cx, int cy, float fRateX, float fRateY) override;
  int OnDLLScrnReceiveData(LONG lData) override;
  void OnDLLSerialize(CArchive& ar) override;
  void OnDLLCreateEnd(int nFlag) override;
  void OnDLLScrnChangeFont(CFont* pFont, CFont* pBoldFont) override;

 protected:
  void PostNcDestroy() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnRedrawAllChildWnd(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetDllScriptFullCode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetBaseResizingMan(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strScreenName;
  _IFScreenMgr* m_pIFScreenMgr;   // not owned
  CWnd* m_pSingleChild;           // not owned: a child kept filling the client area
  CWnd* m_pOwnerScreen;           // the terminal screen containing this one, or NULL
  CString m_strClassName;
  CRect m_rcDef;
  CResizingMan* m_pResizingMan;   // owned
};
