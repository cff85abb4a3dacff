// The nation and exchange choice of user screens. CScriptExchangeCombo and CScriptNationCombo
// are drop-down lists on the colour combo, each driven through its facade
// (CWrappingScriptExchange, CWrappingScriptNation), which the runtime's controls embed and
// whose virtual notification they override. The lists have no source here: the exchange list
// shows only what is put into it and the nation list stays empty. Item data of both is an
// exchange record whose first 9 characters are the exchange code. CScriptNatExchngeWnd is the
// exchange window the symbol picker places in its left half. GUI thread only.
#pragma once
#include "formwidgets/export.h"
#include "platform/afxwin.h"
#include "symbolpick/itemselect.h"
#include "widgetbase/colorcombo.h"

class CWrappingScriptExchange;
class CWrappingScriptNation;

// What both combos are: a drop-down list over the screen's back colour, made in the font of
// the screen at the drop-down height, whose selection-field height holds when zoomed, and
// which hands its selection notice to the kind after the colour combo has handled it.
class FORMWIDGETS_API CScriptCodeListCombo : public CColorBaseComboBox {
  DECLARE_DYNAMIC(CScriptCodeListCombo)
 public:
  static constexpr int kDropHeight = 250;
  static constexpr int kDefItemHeight = 20;

  CScriptCodeListCombo();
  ~CScriptCodeListCombo() override;

  void SetComboHeight(int nHeight) { m_nDropHeight = nHeight; }
  int GetDefComboHeight() const { return m_nDefItemHeight; }
  BOOL OnEraseBkgnd(CDC* pDC);
  // The selection-field height kept over the base's own at every size change; 0 for none.
  void SetFieldHeight(int nHeight);

 protected:
  // The rectangle's bottom becomes its top plus the drop-down height.
  BOOL CreateList(CRect rect, CWnd* pParent, UINT nID);
  // The user changed the selection.
  virtual void OnListSelChange() {}

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CWnd* m_pParent;
  CString m_strCode;
  int m_nDropHeight;
  int m_nDefItemHeight;
  int m_nFieldHeight;
};

class FORMWIDGETS_API CScriptExchangeCombo : public CScriptCodeListCombo {
  DECLARE_DYNCREATE(CScriptExchangeCombo)
 public:
  CScriptExchangeCombo();

  BOOL CreateWnd(CRect rect, CWnd* pParent, UINT nID, int nValue);
  void SetWrapExchage(void* pFacade) { m_pFacade = static_cast<CWrappingScriptExchange*>(pFacade); }
  // NULL: no nation combo, so the combo lists all exchanges (and empties its list).
  void SetNationCombo(CWnd* pNation);
  void SetNationInfo(CString /*strNation*/) {}
  void ReloadExchangeList(void* /*pNation*/, CString /*strCode*/) {}
  void ReloadOnlyAllExchangeList(CString strCode);
  // Trimmed; a new code (case ignored) in all-exchange mode empties the list. Nothing is selected.
  virtual void SetExchangeCode(CString strCode);
  // Nine spaces without a window, a selection or its record; else the record's first 9 characters.
  CString GetSelectedExchangeCode();
  CODE_TABLE_GTS_HEADER* GetSelectedExchangeInfo();
  // A selected code other than the current one (case ignored) runs ChangeCombo and becomes current.
  void SendSelectData();
  virtual void ChangeCombo();
  void SetAllExchangeViewMode(int nMode) { m_nAllExchange = nMode; }
  int GetAllExchangeViewMode() const { return m_nAllExchange; }
  CString GetCurrentCode() const { return m_strCode; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnListSelChange() override { OnExchangeComboChange(); }
  afx_msg BOOL OnExchangeComboChange();

  CWnd* m_pNation;
  CWrappingScriptExchange* m_pFacade;
  int m_nValue;
  int m_nAllExchange;
};

class FORMWIDGETS_API CScriptNationCombo : public CScriptCodeListCombo {
  DECLARE_DYNCREATE(CScriptNationCombo)
 public:
  CScriptNationCombo();

  BOOL CreateWnd(CRect rect, CWnd* pParent, UINT nID);
  void SetWrapNation(void* pFacade) { m_pFacade = static_cast<CWrappingScriptNation*>(pFacade); }
  void SetExchangeCombo(CWnd* pExchange) { m_pExchange = pExchange; }
  CWnd* GetExchangeCombo() const { return m_pExchange; }
  void ReloadComboData(CString /*strCode*/) {}
  void SendSelectData() {}
  virtual void ChangeCombo() {}

 protected:
  void OnListSelChange() override { OnNationComboChange(); }
  afx_msg BOOL OnNationComboChange();

  CWnd* m_pExchange;
  CWrappingScriptNation* m_pFacade;
};

// What both facades do with the combo they own: it is found only while it has a window, and
// the font, enabling, focus and zoom go to it then.
class FORMWIDGETS_API CScriptCodeListFacade {
 public:
  CScriptCodeListFacade();
  virtual ~CScriptCodeListFacade();
  // The facade owns its combo.
  CScriptCodeListFacade(const CScriptCodeListFacade& other) = delete;
  CScriptCodeListFacade& operator=(const CScriptCodeListFacade& other) = delete;

  void EnableWindow(int bEnable);
  void SetFocus();

 protected:
  CScriptCodeListCombo* ListCombo() const;
  // A created combo replaces the one held; one not created is deleted. 1 when kept, else 0.
  int KeepCombo(CScriptCodeListCombo* pCombo, BOOL bCreated, CWnd* pParent);
  void SetComboFont(CFont* pFont);
  // Full width of the parent from its top, as tall as the dropped-down list times zy, with a
  // selection field of zy times the default item height less 6.
  void ZoomCombo(float fZy);

  CWnd* m_pCombo;  // owned
  CWnd* m_pParent;
};

class FORMWIDGETS_API CWrappingScriptExchange : public CScriptCodeListFacade {
 public:
  // Called by the combo when its selected code changes. Nothing here.
  virtual void OnExchangeChange();

  // Makes and keeps the combo, which then tells pNotify; 0 when the window cannot be made.
  int CreateExchangeWnd(CRect rect, CWnd* pParent, void* pNotify, UINT nID, int nValue);
  CWnd* GetExchangeWnd() const { return m_pCombo; }
  // "" without a combo.
  CString RecvExchageCode();
  void SendExchangeCode(CString strCode);
  void SetNationData(CString strNation);
  // The nation facade's combo becomes the partner; NULL: all-exchange mode.
  void SetWrapNation(void* pNationFacade);
  void SetExchangeFont(CFont* pFont) { SetComboFont(pFont); }
  long GetCount();
  void SetCurSel(long nIndex);
  void MoveExchangeCombo(float /*fZx*/, float fZy) { ZoomCombo(fZy); }
  CScriptExchangeCombo* Combo() const { return static_cast<CScriptExchangeCombo*>(ListCombo()); }
};

class FORMWIDGETS_API CWrappingScriptNation : public CScriptCodeListFacade {
 public:
  // Nothing here; the nation combo never calls it.
  virtual void OnNationChange();

  int CreateNationWnd(CRect rect, CWnd* pParent, void* pNotify, UINT nID);
  CWnd* GetNationWnd() const { return m_pCombo; }
  CString RecvNationCode() { return CString(); }
  void SendNationCode(CString /*strCode*/) {}
  void SetWrapExchange(void* pExchangeFacade);
  void LoadNatExchangeData();
  void SetNationFont(CFont* pFont) { SetComboFont(pFont); }
  void MoveNationCombo(float /*fZx*/, float fZy) { ZoomCombo(fZy); }
  CScriptNationCombo* Combo() const { return static_cast<CScriptNationCombo*>(ListCombo()); }
};

// The exchange window of the symbol picker: it keeps the exchange combo's item height and
// rectangles at creation and grows them with the window's height.
class FORMWIDGETS_API CScriptNatExchngeWnd : public CNationExchangeWnd {
 public:
  CScriptNatExchngeWnd();
  ~CScriptNatExchngeWnd() override;

  BOOL CreateWnd(CRect rect, int nLabelMode, CWnd* pParent, UINT nID, int bAddAll);
  void SetCreateRect(CRect rect) { m_rcCreate = rect; }
  void SetExchangeCode(CString strCode) override;
  int GetItemHeight() const { return m_nItemHeight; }

 protected:
  void KeepComboGeometry();
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CRect m_rcCreate;
  CRect m_rcCombo;
  CRect m_rcDropped;
  int m_nItemHeight;
  HFONT m_hFont;
};
