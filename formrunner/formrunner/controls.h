// The script-visible controls of user screens. Each is at once the control's window, its data
// binding (CIFControl) and an automation object: a dispatch interface from its member table,
// one event connection point and class information from formrunner's type library. The
// screen manager names each to the script under its form object's name.
//
// CScriptControl is the frame all of them share; the plain controls follow: the button
// (CQVButton), the static text (CQVStatic), the picture (CQVPicture) and the HTML view
// (CQVHtmlViewCtrl). Member and event DISPIDs are the rows of the class tables, from 1. An
// event is raised only when the form object's event key has '1' at its position. GUI thread
// only.
#pragma once
#include <vector>

#include "formrunner/binding.h"
#include "formrunner/export.h"
#include "formrunner/scripthost.h"
#include "formwidgets/buttons.h"
#include "platform/afxhtml.h"
#include "platform/afxstdctl.h"
#include "platform/automation.h"
#include "widgetbase/tpbutton.h"

class CScreenManager;
namespace formparts {
class CBaseButton;
class CBaseStatic;
}  // namespace formparts

// ---- The common frame -------------------------------------------------------------------------

class FORMRUNNER_API CScriptControl : public platform::AutomationObject {
 public:
  // Registers the class's tables with formrunner's type library and takes the type information
  // of its coclass and dispatch interface (none when the library cannot be made). pBinding is
  // the control's CIFControl part, whose form object holds the event key.
  CScriptControl(const platform::AutomationClass& cls, CIFControl* pBinding);
  ~CScriptControl() override;

  // The dispatch interface GUID into *pIID; FALSE when the class has none.
  BOOL GetDispatchIID(IID* pIID) const;
  UINT GetTypeInfoCount() const { return 1; }
  // The loaded library with a reference; a failure when none could be loaded.
  HRESULT GetTypeLib(ITypeLib** ppLib);
  // The coclass GUID. S_OK.
  virtual HRESULT GetClassID(GUID* pOut);
  // The event table: names in order, DISPID = row.
  virtual const std::vector<platform::AutomationEvent>& GetEventMap() const;
  // The event GUID when iid is it (the connection point's interface), else GUID_NULL.
  REFIID GetConnectionHook(REFIID iid) const;

  // The form object's event key lets the event through.
  BOOL IsEventEnabled(DISPID dispid) const;
  // Raises the event to every sink when the key allows it; the arguments are consumed.
  void FireKeyedEvent(DISPID dispid, std::vector<VARIANT> args);
  // The same, with the last sink's I4 answer; 0 when not raised or nobody answered.
  LONG FireKeyedEventWithResult(DISPID dispid, std::vector<VARIANT> args);

  // The control's automation dispatch (no extra reference), for the named item.
  IDispatch* GetScriptDispatch() { return GetIDispatch(false); }
  ITypeInfo* GetCoClassTypeInfo() const { return m_pCoClassInfo; }
  ITypeInfo* GetDispatchTypeInfo() const { return m_pDispInfo; }

  // Argument and result helpers of the member tables.
  static CString ArgText(const VARIANT& arg);
  static LONG ArgLong(const VARIANT& arg);
  static void PutText(VARIANT* pResult, const CString& strText);
  static void PutLong(VARIANT* pResult, LONG nValue);
  static VARIANT Text(const CString& strText);
  static VARIANT Long(LONG nValue);

  struct ClassInfoPart;

 protected:
  IUnknown* GetInterfacePart(REFIID iid) override;

  // Shared members. ShowWindow and EnableWindow compare the stored values as integers.
  void ShowControl(CWnd* pWnd, LONG nShow);
  void EnableControlWindow(CWnd* pWnd, LONG nEnable);
  // 0 top, 1 left, 2 bottom, 3 right of the control's window rectangle.
  LONG ControlEdge(int nEdge, LONG nInParent);
  // The screen manager that owns the control (its form object's parent), or NULL. A window
  // message that raises an event holds an entry of it, so that a screen closed by the
  // handler goes only after the control's own code has returned.
  CScreenManager* OwningManager() const;

  CIFControl* m_pBinding;
  ITypeLib* m_pTypeLib;
  ITypeInfo* m_pCoClassInfo;
  ITypeInfo* m_pDispInfo;
  const IID* m_pEventIID;
  const IID* m_pDispatchIID;

 private:
  ClassInfoPart* m_pClassInfo;
};

// The font operation of CIFControl under another name, for controls whose window base also
// carries CIFBaseControl's SetControlFont (which answers the font).
class FORMRUNNER_API CIFControlFontBridge : public CIFControl {
 public:
  void SetControlFont(CFont* pFont) final { SetBindingFont(pFont); }

 protected:
  virtual void SetBindingFont(CFont* pFont) { CIFControl::SetControlFont(pFont); }
};

// ---- The button ---------------------------------------------------------------------------------

// A window holding one inner button of the formwidgets facade: plain (button style 0), custom
// drawn (style 2) or an image button; other styles have none. A click raises "OnClicked",
// then acts by the click style: 1 sends the object's TR as a new request, 2 as a continuation,
// 7, 8 and 9 close the hosting dialog with 0, 1 and 2.
class FORMRUNNER_API CQVButton : public CWnd, public CWrappingScriptButton, public CIFControl, public CScriptControl {
  DECLARE_DYNAMIC(CQVButton)
 public:
  enum Member {
    memberText = 1, memberGetText, memberSetText, memberClick, memberShowWindow, memberEnableWindow,
    memberGetTextColor, memberSetTextColor, memberSetFocus, memberGetTop, memberGetLeft, memberGetBottom,
    memberGetRight, memberSetBitmap, memberSetFaceColor,
  };
  enum Event { eventClicked = 1 };

  CQVButton();
  ~CQVButton() override;

  // ---- CWrappingScriptButton ----
  void OnClicked() override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  // Click style 2: enabled exactly when the value is the click value (any case). TRUE.
  BOOL SetText(CString strText) override;
  // The click value for the request the button sends (style 1 and not bNext, style 2 and
  // bNext); "" otherwise.
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  // A continuation button is never enabled by the binding.
  void EnableControl(BOOL bEnable) override;
  void SetControlFont(CFont* pFont) override;
  CFont* GetControlFont() override;

  formparts::CBaseButton* ButtonObject() const;

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()
};

// ---- The static text -----------------------------------------------------------------------------

// A text whose bound values pass "OnRcvData" first: a nonzero answer keeps the value from
// the text.
class FORMRUNNER_API CQVStatic : public CTPStatic, public CIFControlFontBridge, public CScriptControl {
  DECLARE_DYNAMIC(CQVStatic)
 public:
  enum Member {
    memberText = 1, memberTextColor, memberGetText, memberSetText, memberGetTextColor, memberSetTextColor,
    memberShowWindow, memberEnableWindow, memberGetStrData, memberSetStrData, memberGetBKColor, memberSetBKColor,
  };
  enum Event { eventRcvData = 1, eventLClicked, eventDbLClicked };

  CQVStatic();
  ~CQVStatic() override;

  // ---- CIFControl ----
  DWORD GetWindowStyle() override;
  void CreateControl(CWnd* pParent) override;
  BOOL SetText(CString strText) override;
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  BOOL IsTransparentBkgnd() override;

  BOOL IsShown() const { return m_bVisible; }
  formparts::CBaseStatic* StaticObject() const;

 protected:
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ApplyTitle(const CString& strText);
  void SetStaticTextColor(COLORREF clr);

  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  BOOL m_bVisible;
};

// ---- The picture ---------------------------------------------------------------------------------

// A bitmap or PNG file of the folder .\SysFiles\default\Image\, stretched to the client area.
// A name that leaves the folder (a separator or "..") or names no file keeps the picture.
class FORMRUNNER_API CQVPicture : public CStatic, public CIFControl, public CScriptControl {
  DECLARE_DYNAMIC(CQVPicture)
 public:
  enum Member { memberSetBitmap = 1, memberShowWindow };

  CQVPicture();
  ~CQVPicture() override;

  void CreateControl(CWnd* pParent) override;
  // TRUE when the picture was replaced.
  BOOL LoadPicture(const CString& strName);
  // A bare file name: not empty, no separator, no drive, not "." or "..".
  static BOOL IsSafePictureName(const CString& strName);
  static CString PicturePathOf(const CString& strName);

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// ---- The HTML view -------------------------------------------------------------------------------

// The platform's HTML view over local pages. A web address is handed to the view, which does
// not fetch it; any other address is the current folder followed by it as written.
class FORMRUNNER_API CQVHtmlViewCtrl : public CHtmlView, public CIFControl, public CScriptControl {
  DECLARE_DYNAMIC(CQVHtmlViewCtrl)
 public:
  enum Member { memberOpenHtml = 1, memberShowWindow, memberGoForward, memberGoBack, memberRefresh };
  enum Event { eventCommandStateChange = 1 };

  CQVHtmlViewCtrl();
  ~CQVHtmlViewCtrl() override;

  void CreateControl(CWnd* pParent) override;
  void OpenHtml(const CString& strUrl);
  // The address OpenHtml navigates to for the text; "" for none.
  static CString NavigationTarget(const CString& strUrl);
  void OnCommandStateChange(LONG nCommand, BOOL bEnable) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override {}
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};

// The control of a form object of one of the plain kinds ("Button", "Static" that is neither
// drawn by the form nor of display kind 32, "Picture", "HtmlView") and its window object, or
// NULL for any other object.
FORMRUNNER_API CIFControl* CreatePlainControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf);
// The control's script object, or NULL for a control without one.
FORMRUNNER_API CScriptControl* ScriptControlOf(CIFControl* pControl);
