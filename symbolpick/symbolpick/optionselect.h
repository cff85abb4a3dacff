#pragma once
// The option selection strip: three linked drop-down lists choosing an exchange, an option
// underlying of that exchange and an expiry month of that underlying. Every completed
// choice is reported to the embedding window through CIFOptSelWndMan; a refused report
// selects the pending (previous) choice again. Choices from outside come as texts
// (SetSelectedInfo) or as a record (SetCodeTable) and cascade through the lists.
//
// Item data of the lists: exchange entries hold their EXCHANGE_RECORD* (0 for the all
// entry); underlying entries hold the chain's CODE_TABLE* (futures entries of futures mode
// an EXCHANGE_RECORD*, the all entry 0); option month entries hold the month key yymm as a
// number, futures month entries 'A', 'C' or a product's CODE_TABLE*. Every pointer belongs
// to the symbol master.
//
// One option entry stands for every chain of one option product (of one exchange): where a
// product keys a chain per month, its months come together in the month list, and the
// underlying reported is the chain of the chosen month.
#include <vector>

#include "platform/afxwin.h"
#include "symboltable/symboltable.h"
#include "widgetbase/colorcombo.h"
#include "widgetbase/tpbutton.h"

#ifndef SYMBOLPICK_API
#define SYMBOLPICK_API PLATFORM_EXPORT
#endif

#define IDC_OPTSEL_EXCHANGE 10078
#define IDC_OPTSEL_UNDERLYING 10079
#define IDC_OPTSEL_MONTH 10080

// The receiver of the strip's choices: exchange code, underlying code, pricing underlying
// code and month key (yymm, or "A", "C" or a product code in futures mode). Non-zero
// accepts the choice.
class SYMBOLPICK_API CIFOptSelWndMan {
 public:
  virtual ~CIFOptSelWndMan() = default;
  virtual int SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                                  CString strMonth) = 0;
};

class SYMBOLPICK_API COptionSelectWnd : public CWnd, public CIFOptSelWndMan {
 public:
  COptionSelectWnd();
  ~COptionSelectWnd() override;

  BOOL CreateWnd(CRect rc, CWnd* pParent, CIFOptSelWndMan* pClient, UINT nID);

  // Before creation. The information flag is dropped when futures mode is already on or
  // the month list is off. Keep at least one of the exchange and underlying lists shown.
  void SetViewMode(int bExchange, int bUnderlying, int bMonth, int bInfo);
  void SetViewTitle(int bTitle, int bTitleBack);
  void SetViewFuture(int bFuture) { m_bFutureMode = bFuture; }
  void SetViewInsertAll(int bAll) { m_bInsertAll = bAll; }
  void SetComboHeight(int nHeight) { m_nComboHeight = nHeight; }
  void SetInterface(CIFOptSelWndMan* pClient) { m_pClient = pClient; }

  // Selects from outside; before creation only stores the values as pending ones.
  void SetSelectedInfo(CString strExchange, CString strUnderlying, CString strMonth);
  void SetCodeTable(CODE_TABLE* pCode);
  // Exchange code, underlying code, pricing underlying code and the month list's text; 1.
  int GetSelectedInfo(CString& strExchange, CString& strUnderlying, CString& strOriUnderlying, CString& strMonth);
  // Nine spaces when the list is hidden, has no selection or the all entry is selected.
  CString GetSelectedExchangeCode();
  // Empty for no selection, the all entry or a futures entry (which gives its exchange code
  // in all-entry mode).
  CString GetSelectedUnderlying();
  CString GetExchangeCodeFu() { return GetSelectedUnderlying(); }
  CString GetSelectedOriUnderlying(CString strUnused = CString());
  void SetExchangeCodeFu(CString strExchange);
  void EnableCombo(BOOL bEnable);
  void ReloadOnlyAllExchangeList(CString strExchange);
  void SetMonthData() {}
  void MoveControls();
  BOOL CreateControls();

  int SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                          CString strMonth) override;

  CColorBaseComboBox& ExchangeCombo() { return m_cmbExchange; }
  CColorBaseComboBox& UnderlyingCombo() { return m_cmbUnderlying; }
  CColorBaseComboBox& MonthCombo() { return m_cmbMonth; }
  CTPStatic& InfoStatic() { return m_stInfo; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnExchangeComboChange();
  afx_msg void OnUnderlyingComboChange();
  afx_msg void OnMonthComboChange();
  DECLARE_MESSAGE_MAP()

 private:
  void Prelude();
  bool IsAllEntry(int nIndex) const;
  bool IsFutureEntry(int nIndex) const;
  bool IsFutureSelected() const;
  int FirstOptionEntry() const;
  EXCHANGE_RECORD* FutureEntryRecord(int nIndex) const;
  CString MonthKeyOfSelection() const;
  void ClearMonths();
  // The option series an option entry stands for (empty for other entries); the entry of
  // a series whose code begins with the text, -1 when none.
  const std::vector<CODE_TABLE*>* EntrySeries(int nIndex) const;
  bool EntryHolds(int nIndex, const CString& strSeries) const;
  int EntryOfSeries(const CString& strSeries) const;
  // The series of the selected month's record; empty without one.
  CString MonthSeries() const;

  CIFOptSelWndMan* m_pClient = nullptr;
  CWnd* m_pParent = nullptr;
  CString m_strExchange, m_strExchangeFu, m_strUnderlying, m_strMonth;
  CString m_strPendExchange, m_strPendUnderlying, m_strPendMonth;
  CODE_TABLE* m_pPendCode = nullptr;
  CColorBaseComboBox m_cmbExchange, m_cmbUnderlying, m_cmbMonth;
  CTPStatic m_stTitle[3];
  CTPStatic m_stInfo;
  CPtrArray m_arrMonthCodes;
  std::vector<std::vector<CODE_TABLE*>> m_entrySeries;  // per option entry, in list order
  CUIntArray m_arrMonthKeys;
  CUIntArray m_arrMonthDays;
  int m_bShowExchange = 1, m_bShowUnderlying = 1, m_bShowMonth = 1, m_bShowInfo = 1;
  int m_bShowTitle = 1, m_bTitleBack = 0, m_bFutureMode = 0, m_bInsertAll = 0;
  int m_nComboHeight = 550;
  int m_nFutureCount = 0;
};
