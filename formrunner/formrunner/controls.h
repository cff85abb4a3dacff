// The script-visible controls of user screens. Each is at once the control's window, its data
// binding (CIFControl) and an automation object: a dispatch interface from its member table,
// one event connection point and class information from formrunner's type library. The
// screen manager names each to the script under its form object's name.
//
// CScriptControl is the frame all of them share; the plain controls follow: the button
// (CQVButton), the static text (CQVStatic), the picture (CQVPicture) and the HTML view
// (CQVHtmlViewCtrl); then the input controls: the edit (CQVEdit), the check box
// (CQVCheckBox), the radio button (CQVRadioButton), the combo (CQVComboBox) and the date
// control (CQVDateTime). Member and event DISPIDs are the rows of the class tables, from 1. An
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
#include "widgetbase/colorcombo.h"
#include "widgetbase/tpbutton.h"
#include "widgetbase/vcedit.h"

class CScreenManager;
namespace formparts {
class CBaseButton;
class CBaseStatic;
class CBaseEdit;
class CBaseCheckBox;
class CBaseRadio;
class CBaseCombo;
class CBaseDateTime;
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
  // The font to the window, redrawn (the handle null for no font); nothing without a window.
  static void SendFont(CWnd* pWnd, CFont* pFont);
  // Runs the change with the window hidden, shown again (without activation) when the object
  // is visible; a window not made yet is neither hidden nor shown.
  template <typename Change>
  static void HiddenWhile(CWnd* pWnd, formparts::CBaseObject* pObject, Change change) {
    HideWindow(pWnd);
    change();
    ShowAgain(pWnd, pObject);
  }
  static void HideWindow(CWnd* pWnd);
  static void ShowAgain(CWnd* pWnd, formparts::CBaseObject* pObject);

  struct ClassInfoPart;

 protected:
  IUnknown* GetInterfacePart(REFIID iid) override;

  // Shared members. ShowWindow and EnableWindow compare the stored values as integers.
  void ShowControl(CWnd* pWnd, LONG nShow);
  void EnableControlWindow(CWnd* pWnd, LONG nEnable);
  // The members most controls answer alike, found by their names in the class's member table:
  // "ShowWindow" (ShowControl), "EnableWindow" (EnableControlWindow) and "SetFocus" (once the
  // window is made); DISP_E_MEMBERNOTFOUND for any other. A control whose member of one of
  // these names does more answers it itself.
  HRESULT InvokeWindowMember(CWnd* pWnd, DISPID id, const std::vector<VARIANT>& args);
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
  // A click's event raised within an entry of the owning manager, then the click passed on
  // inside it; without a manager the click is only passed on.
  template <typename PassOn>
  void FireThenPassOn(DISPID dispid, PassOn passOn);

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

// ---- The edit ---------------------------------------------------------------------------------------

// A text input: keys filtered by the object's display kind (1 upper case, 2 lower case, 3
// password, 4 numeric), numeric texts kept within the length limit and the range, digits
// grouped with commas, or a digit mask whose '0's are placeholders. Reply values pass
// "OnRcvData" first. A password edit saves and restores nothing with the screen's state.
class FORMRUNNER_API CQVEdit : public CVCBaseEdit, public CIFControlFontBridge, public CScriptControl {
  DECLARE_DYNAMIC(CQVEdit)
 public:
  enum Member {
    memberText = 1, memberGetText, memberSetText, memberSetTextColor, memberGetMaxLength, memberSetMaxLength,
    memberSetPassMode, memberSetReadMode, memberEnableWindow, memberShowWindow, memberSetFocus, memberSetSel,
  };
  enum Event { eventRcvData = 1, eventEnter, eventChange, eventMaxChar, eventChar };

  CQVEdit();
  ~CQVEdit() override;

  // ---- CIFControl ----
  DWORD GetWindowStyle() override;
  void CreateControl(CWnd* pParent) override;
  BOOL SetText(CString strText) override;
  // The text without commas (the typed digits when masked); a text field (type 1) fitted to
  // its size by the object's data fill.
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) override;
  void LoadValue(IXMLDOMElementPtr pParent) override;

  formparts::CBaseEdit* EditObject() const;
  BOOL IsMasked() const { return m_bMasked; }
  const CString& MaskText() const { return m_strMaskText; }
  const CString& MaskedValue() const { return m_strMaskValue; }
  // Data fill 0 cuts, 1 aligns left, any other aligns right with a leading '-' kept first;
  // the fill is '0' for numbers and blanks otherwise.
  static CString FitToField(const CString& strText, int nFieldSize, int nDataFill, BOOL bNumeric);
  // A ',' before every group of three digits from the right; a leading '-' stays in front.
  static CString GroupDigits(const CString& strDigits);

 protected:
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  int DisplayKind() const;
  int LimitLength() const;
  CString WindowText() const;
  // Sets the window text without validating it and makes it the last valid text.
  void SetTextQuietly(const CString& strText);
  BOOL FilterChar(UINT nChar) const;
  BOOL IsInRange(const CString& strText) const;
  void OnEnterKey();
  void MaskKey(UINT nChar);
  void ShowMask(int nCaret);
  void ClearMaskRange(int nStart, int nEnd);
  void GroupOnUpdate();

  afx_msg void OnUpdate();
  afx_msg void OnChange();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  BOOL m_bMasked;
  CString m_strMaskValue;
  CString m_strMaskText;
  CString m_strCurText;
  CString m_strLastValid;
  int m_nMaxLength;
  BOOL m_bSettingText;
};

// ---- The check box and the radio groups --------------------------------------------------------------

// A check box, push-like when the object's check style is nonzero. Its request value is the
// object's checked or unchecked data.
class FORMRUNNER_API CQVCheckBox : public CTPBaseButton, public CIFControlFontBridge, public CScriptControl {
  DECLARE_DYNAMIC(CQVCheckBox)
 public:
  enum Member {
    memberSetCheck = 1, memberGetCheck, memberGetData, memberEnableWindow, memberSetText, memberShowWindow,
    memberSetFocus,
  };
  enum Event { eventClicked = 1 };

  CQVCheckBox();
  ~CQVCheckBox() override;

  void CreateControl(CWnd* pParent) override;
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  BOOL IsTransparentBkgnd() override;
  void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) override;
  void LoadValue(IXMLDOMElementPtr pParent) override;

  formparts::CBaseCheckBox* CheckObject() const;
  // The checked data when bChecked is exactly 1, else the unchecked data.
  CString DataFor(BOOL bChecked) const;

 protected:
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void RaiseClicked();
  afx_msg void OnClicked();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  BOOL m_bVisible;
  BOOL m_bInButtonUp;
  BOOL m_bClickedInButtonUp;
};

// A radio button. A group is a head (SelGroup 1) followed by buttons with the control IDs
// head + 1, head + 2, ...; the group's selection, its data and its request value live on
// the head. "OnCheck" and the head's automatic request wait for the screen's start.
class FORMRUNNER_API CQVRadioButton : public CTPBaseButton, public CIFControlFontBridge, public CScriptControl {
  DECLARE_DYNAMIC(CQVRadioButton)
 public:
  enum Member {
    memberGetCheck = 1, memberSetCheck, memberGetCheckData, memberSetName, memberSetButtonData, memberEnableWindow,
    memberShowWindow, memberSetFocus,
  };
  enum Event { eventCheck = 1 };

  CQVRadioButton();
  ~CQVRadioButton() override;

  // Made by the screen manager before the window: the head of this follower (NULL for a head
  // or a button alone) and the head's follower count so far.
  void JoinGroup(CQVRadioButton* pHead, int nFollowers);

  void CreateControl(CWnd* pParent) override;
  BOOL SetText(CString /*strText*/) override { return TRUE; }
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  // A head enables or disables its whole group, a follower itself.
  void EnableControl(BOOL bEnable) override;
  BOOL IsTransparentBkgnd() override;
  void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) override;
  void LoadValue(IXMLDOMElementPtr pParent) override;

  CQVRadioButton* Head() const { return m_pHead; }
  int GroupIndex() const { return m_nIndex; }
  int Followers() const { return m_nFollowers; }
  // Selects this button in its group as a click does: event, refocus and request included.
  void Choose();

 protected:
  CQVRadioButton* Group() { return m_pHead != nullptr ? m_pHead : this; }
  const CQVRadioButton* Group() const { return m_pHead != nullptr ? m_pHead : this; }
  int HeadID() const;
  // Checks this button and unchecks the group's previous one; TRUE when the selection changed.
  BOOL Select();
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnClicked();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  formparts::CBaseRadio* m_pRadioObject;
  CQVRadioButton* m_pHead;
  int m_nSelIndex;
  CString m_strSelData;
  int m_nIndex;
  CString m_strData;
  int m_nLastSel;
  BOOL m_bVisible;
  int m_nFollowers;
};

// The screen manager's radio grouping handed to a radio button control: pHead is the group's
// head (NULL for a head or a button alone), nFollowers its follower count so far. Nothing for
// other controls.
FORMRUNNER_API void JoinRadioGroup(CIFControl* pButton, CIFControl* pHead, int nFollowers);

// ---- The combo box -------------------------------------------------------------------------------------

// A combo whose items come from the form (data source 1) or a table file of the folder
// .\table\ (2; a name that leaves the folder is refused), each item with a data string;
// source 4 makes a hidden empty list, any other source no window. Its request value is the
// selected item's data; a changed selection by the user sends the object's TR when it asks
// for automatic requests.
class FORMRUNNER_API CQVComboBox : public CColorBaseComboBox, public CIFControlFontBridge, public CScriptControl {
  DECLARE_DYNAMIC(CQVComboBox)
 public:
  enum Member {
    memberGetMaxLength = 1, memberSetMaxLength, memberGetCurSelText, memberGetItemData, memberGetCount,
    memberGetCurSel, memberSetCurSel, memberAddString, memberDeleteString, memberInsertString, memberResetContent,
    memberGetCurSelData, memberEnableWindow, memberGetText, memberShowWindow, memberSetFocus,
  };
  enum Event { eventEnter = 1, eventMaxChar, eventChar, eventSelChange, eventDropDown };

  CQVComboBox();
  ~CQVComboBox() override;

  DWORD GetWindowStyle() override;
  void CreateControl(CWnd* pParent) override;
  BOOL SetText(CString /*strText*/) override { return TRUE; }
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void Zoom(float fRatioX, float fRatioY) override;
  void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) override;
  void LoadValue(IXMLDOMElementPtr pParent) override;

  // The data string of item nIndex; "" for none.
  CString ItemData(int nIndex) const;
  size_t ItemDataCount() const { return m_itemData.size(); }
  // A bare file name: not empty, no separator or drive, no "..".
  static BOOL IsTableFileName(const CString& strName);

 protected:
  // Each line "data;shown" of the table file adds its pieces, each followed by ';'. FALSE when
  // the name is refused or no file opens.
  static BOOL ReadTableFile(const CString& strName, CString* pDisplay, CString* pData);
  void FillItems(const CString& strDisplay, const CString& strData);
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg BOOL OnEditChange();
  afx_msg BOOL OnSelChange();
  afx_msg BOOL OnDropDown();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  formparts::CBaseCombo* m_pComboObject;
  int m_nMaxLength;
  int m_nLastSel;
  std::vector<CString> m_itemData;
};

// ---- The date control ----------------------------------------------------------------------------------

// A date picker: date type 0 the long date, 1 year/month/day, 2 year/month, shown with '/' (display
// kind 0), '-' (1) or the picker's own format for its style (other kinds). "OnChange" and the
// automatic request wait for the screen's start.
class FORMRUNNER_API CQVDateTime : public CColorBaseDateTime, public CIFControlFontBridge, public CScriptControl {
  DECLARE_DYNAMIC(CQVDateTime)
 public:
  enum Member { memberGetMode = 1, memberGetDate, memberSetDate, memberEnableWindow, memberShowWindow, memberSetFocus };
  enum Event { eventChange = 1 };

  CQVDateTime();
  ~CQVDateTime() override;

  DWORD GetWindowStyle() override;
  void CreateControl(CWnd* pParent) override;
  // The shown text without '-' and '/'.
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) override;
  void LoadValue(IXMLDOMElementPtr pParent) override;

  // "yyyymmdd", or "yyyymm" for date type 2; "" without a valid date.
  CString GetDate() const;
  // Eight digits "yyyymmdd" (year from 1900, month 1 to 12, day 1 to 31, rolled over past the
  // month's end); other lengths are ignored (TRUE). FALSE for a date out of range, which is kept.
  BOOL SetDate(const CString& strDigits);
  int DateType() const;
  // The display format of a date type and display kind; NULL for the picker's own.
  static const char* FormatFor(int nDateType, int nDspKind);

 protected:
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg BOOL OnDateTimeChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  formparts::CBaseDateTime* m_pDateObject;
};

// The control of a form object of one of the kinds with a control class ("Button", "Static"
// that is neither drawn by the form nor of display kind 32, "Picture", "HtmlView", "Edit",
// "CheckBox", "RadioButton", "ComboBox", "DateTime") and its window object, or NULL for any
// other object.
FORMRUNNER_API CIFControl* CreatePlainControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf);

// One factory row of a family of controls: a form object type and the maker of its control,
// which puts the control's window object into *ppSelf. Every family's factory walks its rows
// with CreateFromRows.
struct ControlFactoryRow {
  const char* pszType;
  CIFControl* (*pMake)(formparts::CBaseObject* pObject, CWnd** ppSelf);
};
// The maker of a row whose control is a plain new T.
template <class T>
CIFControl* MakeControl(formparts::CBaseObject*, CWnd** ppSelf) {
  auto* control = new T;
  *ppSelf = control;
  return control;
}
// The control of the row of strType (its maker may still answer NULL); NULL without a row, an
// object or a window pointer.
FORMRUNNER_API CIFControl* CreateFromRows(const ControlFactoryRow* pRows, size_t nRows, const CString& strType,
                                          formparts::CBaseObject* pObject, CWnd** ppSelf);
template <size_t N>
CIFControl* CreateFromRows(const ControlFactoryRow (&rows)[N], const CString& strType, formparts::CBaseObject* pObject,
                           CWnd** ppSelf) {
  return CreateFromRows(rows, N, strType, pObject, ppSelf);
}
// The control's script object, or NULL for a control without one.
FORMRUNNER_API CScriptControl* ScriptControlOf(CIFControl* pControl);
