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

class FORMWIDGETS_API CScriptExchangeCombo : public CColorBaseComboBox {
  DECLARE_DYNCREATE(CScriptExchangeCombo)
 public:
  static constexpr int kDropHeight = 250;
  static constexpr int kDefItemHeight = 20;

  CScriptExchangeCombo();
  ~CScriptExchangeCombo() override;

  // The rectangle's bottom becomes its top plus the drop-down height.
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
  void SetComboHeight(int nHeight) { m_nDropHeight = nHeight; }
  int GetDefComboHeight() const { return m_nDefItemHeight; }
  CString GetCurrentCode() const { return m_strCode; }
  BOOL OnEraseBkgnd(CDC* pDC);
  // The selection-field height kept over the base's own at every size change; 0 for none.
  void SetFieldHeight(int nHeight);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg BOOL OnExchangeComboChange();
  DECLARE_MESSAGE_MAP()

  CWnd* m_pParent;
  CWnd* m_pNation;
  CWrappingScriptExchange* m_pFacade;
  CString m_strCode;
  int m_nValue;
  int m_nAllExchange;
  int m_nDropHeight;
  int m_nDefItemHeight;
  int m_nFieldHeight;
};

class FORMWIDGETS_API CScriptNationCombo : public CColorBaseComboBox {
  DECLARE_DYNCREATE(CScriptNationCombo)
 public:
  CScriptNationCombo();
  ~CScriptNationCombo() override;

  BOOL CreateWnd(CRect rect, CWnd* pParent, UINT nID);
  void SetWrapNation(void* pFacade) { m_pFacade = static_cast<CWrappingScriptNation*>(pFacade); }
  void SetExchangeCombo(CWnd* pExchange) { m_pExchange = pExchange; }
  CWnd* GetExchangeCombo() const { return m_pExchange; }
  void ReloadComboData(CString /*strCode*/) {}
  void SendSelectData() {}
  virtual void ChangeCombo() {}
  void SetComboHeight(int nHeight) { m_nDropHeight = nHeight; }
  int GetDefComboHeight() const { return m_nDefItemHeight; }
  BOOL OnEraseBkgnd(CDC* pDC);
  void SetFieldHeight(int nHeight);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg BOOL OnNationComboChange();
  DECLARE_MESSAGE_MAP()

  CWnd* m_pParent;
  CWnd* m_pExchange;
  CWrappingScriptNation* m_pFacade;
  CString m_strCode;
  int m_nDropHeight;
  int m_nDefItemHeight;
  int m_nFieldHeight;
};

class FORMWIDGETS_API CWrappingScriptExchange {
 public:
  CWrappingScriptExchange();
  virtual ~CWrappingScriptExchange();
  // The facade owns its combo.
  CWrappingScriptExchange(const CWrappingScriptExchange& other) = delete;
  CWrappingScriptExchange& operator=(const CWrappingScriptExchange& other) = delete;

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
  void SetExchangeFont(CFont* pFont);
  void EnableWindow(int bEnable);
  void SetFocus();
  long GetCount();
  void SetCurSel(long nIndex);
  // Full width of the parent from its top, as tall as the dropped-down list times zy, with a
  // selection field of zy times the default item height less 6.
  void MoveExchangeCombo(float fZx, float fZy);
  CScriptExchangeCombo* Combo() const;

 protected:
  CWnd* m_pCombo;  // owned
  CWnd* m_pParent;
};

class FORMWIDGETS_API CWrappingScriptNation {
 public:
  CWrappingScriptNation();
  virtual ~CWrappingScriptNation();
  CWrappingScriptNation(const CWrappingScriptNation& other) = delete;
  CWrappingScriptNation& operator=(const CWrappingScriptNation& other) = delete;

  // Nothing here; the nation combo never calls it.
  virtual void OnNationChange();

  int CreateNationWnd(CRect rect, CWnd* pParent, void* pNotify, UINT nID);
  CWnd* GetNationWnd() const { return m_pCombo; }
  CString RecvNationCode() { return CString(); }
  void SendNationCode(CString /*strCode*/) {}
  void SetWrapExchange(void* pExchangeFacade);
  void LoadNatExchangeData();
  void SetNationFont(CFont* pFont);
  void EnableWindow(int bEnable);
  void SetFocus();
  void MoveNationCombo(float fZx, float fZy);
  CScriptNationCombo* Combo() const;

 protected:
  CWnd* m_pCombo;  // owned
  CWnd* m_pParent;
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
