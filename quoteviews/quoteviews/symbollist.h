#pragma once
// The symbol list of the futures and options screens: the data-information window (an
// exchange / underlying / month selector, eight value-kind buttons and the futures list or
// option chain grid) and the left-hand pane that stacks the common quote window, the
// data-information window and the time-and-sales pane.
#include <cstdint>

#include "basekit/window_messages.h"
#include "quoteviews/chaingrid.h"
#include "symbolpick/optionselect.h"
#include "widgetplus/buttons.h"

class CFuoptCommSiseWnd;
class CCurPriceUpdateRcvThread;
class CGreeksUpdateRcvThread;
class CFuoptTimeGridWnd;

// WM_QV_SYMBOL_CHOSEN to the message parent: wParam the chosen CODE_TABLE*.
// To the parent: wParam the height the data-information window wants.
#define WM_QV_WANT_HEIGHT 1126
// To the message parent: wParam the first future or the chain's underlying, lParam the month.
#define WM_QV_LIST_CHANGED 1127

#define IDC_DATAINFO_KIND0 10145
#define DATAINFO_KINDS 8

class QUOTEVIEWS_API CFuoptDataInfoWnd : public CWnd, public CIFOptSelWndMan, public CFuoptOptionGridOwner {
 public:
  CFuoptDataInfoWnd();
  ~CFuoptDataInfoWnd() override;

  void SetMessageParent(CWnd* pParent, int nMode);
  void SetClickCode(void* pCode);
  CODE_TABLE* GetClickCode() const { return m_pClickCode; }
  int SetJongmokByParent(void* pCode, int bRestore);
  int SetGridAfterRcvJongmok(void* pCode);
  int SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                          CString strMonth) override;
  // Inserts the option's strike text into the ordered list (no duplicates).
  void SetExePriceArray(CStringArray* pStrikes, CODE_TABLE* pOption);
  void RequestData();
  void ReqUnderlying(CODE_TABLE* pUnderlying) override;
  void SetUnderlyingUpdate(CODE_TABLE* pCode, int bOn);
  void SendUpdateData(AUTOUPDATE_REQUEST* pRequest) override;
  void ReqGreeksUpdate(int bOn);
  void CheckATM(const char* lpszPrice, int nLength);
  void CreateAutoThread();
  void DestroyAutoThread();
  CCurPriceUpdateRcvThread* GetPriceThread() const { return m_pPriceThread; }
  CGreeksUpdateRcvThread* GetGreeksThread() const { return m_pGreeksThread; }
  void MoveControls();
  int GetScreenID();
  void Serialize(CArchive& ar) override;

  CFuoptOptionGrid& GetGrid() { return m_grid; }
  COptionSelectWnd& GetSelector() { return m_selector; }
  CPushButton& GetButton(int k) { return m_buttons[k]; }
  int GetMode() const { return m_nMode; }
  int GetViewKind() const { return m_nViewKind; }
  int GetStrikeOrder() const { return m_nStrikeOrder; }
  void SetStrikeOrder(int nOrder) { m_nStrikeOrder = nOrder; }
  CODE_TABLE* GetUnderlying() const { return m_pUnderlying; }

  // The settings file of the per-screen sections.
  static CString SettingsFile();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDataLinkRestored(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOneClickOptionGrid(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDClickOptionGrid(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClickButtons(UINT nID);
  afx_msg LRESULT OnRcvAutoUpdateData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRcvGreeksUpdateData(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void CreateButton();
  void SetStatusText(const CString& strText);
  CWnd* OwnerScreen();
  void SendRequest(int nTrCode, void* pBody);
  void Register(AUTOUPDATE_REQUEST* pRequest);
  void DrawSnapshot(const char* pBody, int nLength);
  void PressKind(int k);
  CString Section();
  // The rows of the listed symbols, noted once the grid is filled.
  void IndexRows();
  LONG RowOf(CODE_TABLE* pCode);

  CWnd* m_pMessageParent = nullptr;
  CFuoptOptionGrid m_grid;
  COptionSelectWnd m_selector;
  CCurPriceUpdateRcvThread* m_pPriceThread = nullptr;
  CGreeksUpdateRcvThread* m_pGreeksThread = nullptr;
  int m_bQuoteBusy = 0;
  int m_bGreeksBusy = 0;
  int m_nMode = 0;
  int m_nViewKind = 0;
  CString m_strUnderlying;
  CString m_strOriUnderlying;
  CString m_strMonth;
  CODE_TABLE* m_pClickCode = nullptr;
  CPushButton m_buttons[DATAINFO_KINDS];
  CODE_TABLE* m_pUnderlying = nullptr;
  int m_nStrikeOrder = 0;
  CMapPtrToPtr m_codeRows;  // CODE_TABLE* -> row + 1
};

class QUOTEVIEWS_API CFuoptLeftWnd : public CWnd {
 public:
  CFuoptLeftWnd();
  ~CFuoptLeftWnd() override;

  void SetMode(int nMode, int bShowTop, int bShowTime);
  void SetCodeTable(void* pCode, int bRestore);
  void MoveControls(int cx, int cy);
  void Serialize(CArchive& ar) override;

  CFuoptCommSiseWnd* GetTopWnd() const { return m_pTopWnd; }
  CFuoptDataInfoWnd* GetDataWnd() const { return m_pDataWnd; }
  CFuoptTimeGridWnd* GetTimeWnd() const { return m_pTimeWnd; }
  int GetWantedHeight() const { return m_nWantedHeight; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRcvGlobalMSG(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPassJongmokByChild(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChangeSizeByChild(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CFuoptCommSiseWnd* m_pTopWnd = nullptr;
  CFuoptDataInfoWnd* m_pDataWnd = nullptr;
  CFuoptTimeGridWnd* m_pTimeWnd = nullptr;
  int m_nMode = 0;
  int m_nWantedHeight = 0;
  int m_bShowTop = 1;
  int m_bShowTime = 1;
};
