// The symbol choice of user screens: the symbol code control (CQVSelItemCodeCtrl, form type
// "JongCode") over formwidgets' symbol picker, and the nation and exchange controls
// (CQVNationCtrl "Nation", CQVExchangeCtrl "Exchange") over its combos. Each is at once the
// control's window, its binding and an automation object on the frame of controls.h.
//
// The symbol code control hands every symbol its picker accepts to the screen's order inputs
// that name it, sends its object's TR when it asks for automatic requests and raises
// "OnChangeCode" — all only once the screen is initialised. Its request value is by code type:
// 0 the short code (empty in overseas mode), 1 the full code (exchange and full code in
// overseas mode), 2 the symbol's script handle. GUI thread only.
#pragma once
#include "formrunner/controls.h"
#include "formwidgets/nationexchange.h"
#include "formwidgets/symbolpicker.h"

namespace formparts {
class CBaseJongCode;
}

class FORMRUNNER_API CQVSelItemCodeCtrl : public CWnd,
                                          public CWrapScriptJongCode,
                                          public CIFControl,
                                          public CScriptControl {
  DECLARE_DYNAMIC(CQVSelItemCodeCtrl)
 public:
  enum Member {
    memberSetFullCode = 1, memberSetShortCode, memberGetNationCode, memberGetFullCode, memberGetExchangeFullCode,
    memberGetShortCode, memberGetCodeInfoParam, memberGetDisplayShortCode, memberEnableWindow, memberShowWindow,
    memberSetFocus, memberGetOrderCode, memberGetExchangeCode, memberChangeSetCategory, memberSetJongInfoMode,
  };
  enum Event { eventChangeCode = 1, eventExchangeCombo };

  CQVSelItemCodeCtrl();
  ~CQVSelItemCodeCtrl() override;

  // ---- CWrapScriptJongCode ----
  void OnChangeCode(const char* lpszFullCode) override;
  void OnExchangeCombo(const char* lpszExchange) override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  // The exchange code (9) and full code (31); 0 for an empty text or no change.
  BOOL SetText(CString strText) override;
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void EnableControl(BOOL bEnable) override;
  void SetControlFont(CFont* pFont) override;
  void Zoom(float fRatioX, float fRatioY) override;
  void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) override;
  void LoadValue(IXMLDOMElementPtr pParent) override;

  formparts::CBaseJongCode* CodeObject() const;
  // The request value of the form object's code type.
  CString RequestValue();

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  void HandToOrderInputs();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// The nation and exchange controls share their change notification: "OnChange" under the
// event key, then the object's TR when it asks for automatic requests.
class FORMRUNNER_API CQVExchangeCtrl : public CWnd,
                                       public CWrappingScriptExchange,
                                       public CIFControl,
                                       public CScriptControl {
  DECLARE_DYNAMIC(CQVExchangeCtrl)
 public:
  enum Member {
    memberSetExchangeCode = 1, memberGetExchangeCode, memberEnableWindow, memberShowWindow, memberSetFocus,
    memberGetCount, memberSetCurSel,
  };
  enum Event { eventCreate = 1, eventChange };

  CQVExchangeCtrl();
  ~CQVExchangeCtrl() override;

  void OnExchangeChange() override;
  void CreateControl(CWnd* pParent) override;
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void SetControlFont(CFont* pFont) override;
  void Zoom(float fRatioX, float fRatioY) override;
  // The nation text that the form's nation flag selects; NULL for none.
  static const char* NationOfFlag(int nFlag);

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()
};

class FORMRUNNER_API CQVNationCtrl : public CWnd, public CWrappingScriptNation, public CIFControl, public CScriptControl {
  DECLARE_DYNAMIC(CQVNationCtrl)
 public:
  enum Member { memberSetNationCode = 1, memberGetNationCode, memberEnableWindow, memberShowWindow, memberSetFocus };
  enum Event { eventCreate = 1, eventChange };

  CQVNationCtrl();
  ~CQVNationCtrl() override;

  void OnNationChange() override;
  void CreateControl(CWnd* pParent) override;
  CString* GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL bNext) override;
  void SetControlFont(CFont* pFont) override;
  void Zoom(float fRatioX, float fRatioY) override;

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()
};

// "OnChange" of a nation or exchange control, then its automatic request.
FORMRUNNER_API void RaiseNationExchangeChange(CScriptControl* pScript, CIFControl* pControl);

// The control of a "JongCode", "Nation" or "Exchange" object and its window object; NULL for
// any other.
FORMRUNNER_API CIFControl* CreateSymbolControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf);
