#pragma once
// The page under the watch-list tab of the ticker page: one watch-list cell at a time, its
// symbol source (one symbol, a watch-list group or an exchange), its shown fields, its
// rotation in seconds and the screen a click opens. The ticker page tells it which cell to
// load and when to store it into Ticker_Interest.ini (bars/ticker/ticker_settings.h).
//
// A stored group or exchange that the lists no longer hold, or a symbol the symbol master
// no longer knows, is written back unchanged until the user picks another one.
#include "terminal.h"
#include "platform/afxprop.h"
#include "symbolpick/codeselect.h"
#include "widgetplus/edits.h"

inline constexpr UINT kTickerCellDialog = 1004;
inline constexpr UINT kTickerCellSymbolRadio = 11032;
inline constexpr UINT kTickerCellGroupRadio = 11033;
inline constexpr UINT kTickerCellExchangeRadio = 11034;
inline constexpr UINT kTickerCellSelectorPlace = 10241;
inline constexpr UINT kTickerCellSelector = 11163;
inline constexpr UINT kTickerCellGroupCombo = 10077;
inline constexpr UINT kTickerCellExchangeCombo = 10078;
inline constexpr UINT kTickerCellFirstField = 10217;  // bits 0 to 9: 10217 to 10226
inline constexpr int kTickerCellFieldCount = 10;
inline constexpr UINT kTickerCellScreenName = 10023;
inline constexpr UINT kTickerCellFindScreen = 10145;
inline constexpr UINT kTickerCellTimeEdit = 10022;
inline constexpr UINT kTickerCellTimeSpin = 11177;
inline constexpr int kTickerCellMinTime = 3;
inline constexpr int kTickerCellMaxTime = 10;

class TERMINAL_API CSetupTickerInterest : public CPropertyPage {
  DECLARE_DYNCREATE(CSetupTickerInterest)
 public:
  CSetupTickerInterest();
  ~CSetupTickerInterest() override;

  // Writes the seven keys of the cell's section of the user copy in one replacement of
  // the file; FALSE (the file as it was, its path in *pFailedFile when given) when it
  // cannot be written.
  BOOL StoreCell(int nCell, CString* pFailedFile = nullptr);
  // Reads the cell's section of the factory copy (copy 1) or the user copy into the page.
  void LoadCell(int nCell, int nCopy);

  CJongCodeSelect& Selector() { return m_selector; }
  CComboBox& GroupCombo() { return m_comboGroup; }
  CComboBox& ExchangeCombo() { return m_comboExchange; }
  CEditIntNum& TimeEdit() { return m_editTime; }
  int GetLinkedScreen() const { return m_nScreen; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void FillGroups();
  void FillExchanges();
  void CheckSource(UINT nRadio);
  // The exchange code of the selected item; the kept text when nothing is selected.
  CString SelectedExchangeCode() const;
  afx_msg void OnSymbolSource();
  afx_msg void OnGroupSource();
  afx_msg void OnExchangeSource();
  afx_msg void OnFindScreen();
  afx_msg LRESULT OnScreenChosen(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CComboBox m_comboGroup;
  CComboBox m_comboExchange;
  CEditIntNum m_editTime;
  CSpinButtonCtrl m_spinTime;
  CJongCodeSelect m_selector;
  CStringList m_groupNames;
  int m_nScreen;
  // What the last load read but could not show.
  CString m_strKeptCode;
  CString m_strKeptGroup;
  CString m_strKeptExchange;
};
