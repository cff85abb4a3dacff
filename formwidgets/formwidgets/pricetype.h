// The price-type combo of user screens, driven through its facade. Its entries are the price
// types the followed symbol allows under three mode values (trade kind, OT-market flag,
// Daeju-order flag); each entry carries a numeric price-type code, which is what screens work
// with: 0 limit, 3 market, 5 conditional limit, 6 best limit, 7 top-priority limit, 100/103/106
// the IOC variants, 200/203/206 the FOK variants, 61 and 81 after-hours closing prices, 82
// the OT-market limit.
//
// Lists are texts of lines "name|code\n"; a line without '|' or with it first ends the list,
// as does an empty line. The list is chosen by the symbol record's market kind (the first
// matching row wins):
//   no record                               none
//   Daeju-order flag and trade kind 1       limit 0, after-hours closing 81
//   kind '1' or '8'                         OT-market list (limit 82) when flagged, else all
//   kind '2' or '9'                         OT-market when flagged; else by sub-kind:
//                                           '0' list A, '1' all, '2' list B, '3' list C
//   kind '4', '6', 'S' or 'E'               the language library's string 63473; only its
//                                           first line on exchanges with Shanghai rules
//   kind 'L'                                limit 0
// The combo is enabled when it has a record, at least one entry and trade kind 0, 1 or 4.
// GUI thread only.
#pragma once
#include "formwidgets/export.h"
#include "platform/afxwin.h"
#include "widgetplus/combos.h"

struct CODE_TABLE;
class CWrappingScriptHokaTypeCmb;

class FORMWIDGETS_API CScriptHokaTypeCmb : public CColorComboBox {
  DECLARE_DYNAMIC(CScriptHokaTypeCmb)
 public:
  // The string of the language library holding the futures and options list.
  enum { kLanguageListID = 63473 };

  CScriptHokaTypeCmb();
  ~CScriptHokaTypeCmb() override;

  void SetWrapClass(void* pFacade) { m_pFacade = static_cast<CWrappingScriptHokaTypeCmb*>(pFacade); }
  void* GetCodeTable() const { return m_pCodeTable; }
  void SetCodeTable(void* pRecord);
  // The symbol master's record of the code; 0 and nothing changed for an unknown code.
  int SetFullCode(CString strCode);
  void SetHokaTypeMode(int nTradeKind, int nOTMarket, int nDaejuOrder);
  // Rebuilds the entries; TRUE when a list was chosen.
  int InitialControl();
  int SetStringValue(const char* lpszList);
  int CheckEnableStatus();
  int CheckedControl();
  // Selects the last entry with the code (the first entry when none has it) and reports it;
  // nothing while there is no selection.
  void SetValue(int nCode);
  // The selected entry's code; FALSE with -1 without selection.
  int GetValue(int& nCode);
  void RemoveDealKind(int nCode);
  void SetFont(CFont* pFont);

  int GetTradeKind() const { return m_nTradeKind; }
  // The list text InitialControl chooses for the record and mode values; null for none.
  static CString ChooseList(const CODE_TABLE* pRecord, int nTradeKind, int nOTMarket, int nDaejuOrder,
                            BOOL* pHasList);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnSelectChange();

  CODE_TABLE* m_pCodeTable;
  int m_nTradeKind;
  int m_nOTMarket;
  int m_nDaejuOrder;
  CWrappingScriptHokaTypeCmb* m_pFacade;
};

class FORMWIDGETS_API CWrappingScriptHokaTypeCmb {
 public:
  CWrappingScriptHokaTypeCmb();
  // Copies share the combo; only one of them may delete it.
  CWrappingScriptHokaTypeCmb(const CWrappingScriptHokaTypeCmb& other);
  CWrappingScriptHokaTypeCmb& operator=(const CWrappingScriptHokaTypeCmb& other);
  virtual ~CWrappingScriptHokaTypeCmb();

  // The code of a newly selected entry.
  virtual void OnSelectChange(int nCode) {}

  // The combo at (0, 0) with the size of rect, child nID of the parent. 1 when made.
  int CreateHokaType(CWnd* pParent, void* pNotifyFacade, CRect rect, UINT nID, int nTradeKind, int nOTMarket,
                     int nDaejuOrder);
  // width x extent including the dropped list; the closed combo height-high.
  void MoveHokaCombo(int nWidth, int nHeight, int nExtent);
  void SetHokaFont(CFont* pFont);
  void SetCodeTable(void* pRecord);
  void SetFullCode(CString strCode);
  void SetHokaTypeMode(long nTradeKind, int nOTMarket, int nDaejuOrder);
  void SetValue(int nCode);
  int GetValue(int& nCode);
  void EnableWindow(BOOL bEnable);
  void SetFocus();

  CScriptHokaTypeCmb* GetCombo() const { return m_pCombo; }

 protected:
  CScriptHokaTypeCmb* m_pCombo;
};
