#pragma once
// The symbol code selector: a code edit, a drop button for the recent instruments, a
// search button for the symbol selection dialog and, by mode, an exchange window on the
// left, an instrument-name window on the right and spin arrows. A chosen instrument is
// shown, recorded at the top of the exchange history file and, 200 ms after the last
// choice, reported to the notify window with WM_CODE_SELECTED (wParam the CODE_TABLE*,
// lParam 0); a non-zero answer asks the main frame to pass it to the linked screens
// (WM_TIV_START_SYMBOL_LINK with a TIV_CLICK_LINK record: flags 1, 1, 1, the owner
// screen, the record).
//
// Code-select type bits: 0x0002 futures and 0x0004 options offered in the history,
// 0x0800 no spreads, 0x1000 the search also asks the outside "seriesfeed" program for
// user-data series, 0x8000 order mode (kind '5' refused when typed).
//
// User-data reply: WM_COPYDATA with dwData 11 from the process that owns the
// "seriesfeed" window the request went to; the block is {int unused, int count n,
// n x {12-byte code, 32-byte name}}, and at most (cbData - 8) / 44 records are read.
#include "platform/afxwin.h"
#include "symbolpick/codelists.h"
#include "widgetbase/ifbasecontrol.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/buttons.h"

#ifndef SYMBOLPICK_API
#define SYMBOLPICK_API PLATFORM_EXPORT
#endif

#define IDC_CODESELECT_EDIT 8745
#define IDC_CODESELECT_SEARCH 8746
#define IDC_CODESELECT_DROP 8747
#define IDC_CODESELECT_EXCHANGE 8748
#define IDC_CODESELECT_HISTORY 8749
#define IDC_CODESELECT_NAMELIST 8750
#define IDC_CODESELECT_ITEMNAME 524
#define IDC_CODESELECT_DIALOG 12343

#define CODESELECT_FUTURES 0x0002
#define CODESELECT_OPTIONS 0x0004
#define CODESELECT_NO_SPREADS 0x0800
#define CODESELECT_USER_DATA 0x1000
#define CODESELECT_ORDER_MODE 0x8000

namespace symbolpick {
inline constexpr ULONG_PTR kUserDataCopyId = 11;
inline constexpr int kUserDataRecordSize = 44;
inline constexpr int kNotifyDelayMs = 200;
inline constexpr int kRequestRegister = 1020;  // WM_TIV_MAINFRAME_REQUEST codes
inline constexpr int kRequestHistorySwitch = 1024;
// The owned records of a user-data reply block, appended to the array; the number read.
SYMBOLPICK_API int ParseUserDataBlock(const void* pData, DWORD cbData, CPtrArray& arrOut);
}  // namespace symbolpick

class CJongCodeSelect;
class CNationExchangeWnd;
class CJongmokInfoWnd;

class SYMBOLPICK_API CCodeSelectEdit : public CVCBaseEdit {
  DECLARE_DYNAMIC(CCodeSelectEdit)
 public:
  CCodeSelectEdit();
  ~CCodeSelectEdit() override;

  void SetCodeName(CString strText);
  void SelectChange(CODE_TABLE* pCode);
  static CODE_TABLE* FindFutureTable(CString strShortCode);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  CJongCodeSelect* Owner() const;
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()
};

class SYMBOLPICK_API CDropBtn : public CXTButton {
  DECLARE_DYNCREATE(CDropBtn)
 public:
  CDropBtn();
  ~CDropBtn() override;

  void DrawButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bPressed, int nUnused);
  BOOL IsMouseOver() const { return m_bMouseOver; }
  void SetMouseEvent();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 protected:
  BOOL m_bMouseOver = FALSE;
};

class SYMBOLPICK_API CJongCodeSelect : public CWnd, public CIFBaseControl {
  DECLARE_DYNAMIC(CJongCodeSelect)
 public:
  CJongCodeSelect();
  ~CJongCodeSelect() override;

  BOOL Create(CWnd* pParent, RECT rect, UINT nID, CWnd* pUnused, CWnd* pNotify = nullptr, int bExchangeMode = 0);
  BOOL CreateWithDialog(CWnd* pDialog, UINT nPlaceholderID, CWnd* pOwnerScreen);
  void SetItemNameWndMode(int nWidth);
  void SetHistoryBtnMode() { m_bSpinMode = 1; }
  void SetViewCategoryMode(UINT nCategory) { m_nViewCategory = nCategory; }

  void SetJongMok(void* pRecord);
  void SetFullCode(CString strCode, int nUnused = 0);
  CODE_TABLE* SetCodeOrName(CString strText);
  CODE_TABLE* GetSelectedCodeTable() const { return m_pSelected; }
  int GetSelectedFullCode(CString& strOut);
  void GetFullCode(CString& strOut) { GetSelectedFullCode(strOut); }
  void GetWindowTextA(CString& strOut);
  void GetLocalFullCode(CString& strOut) { strOut.Empty(); }
  CODE_TABLE* GetGlobalCodeTable();
  void GetGlobalFullCode(CString& strOut);
  static CODE_TABLE* GetDefaultCode(int nMode, char chKind, CString strExchange);
  // The option a screen opens on when it is given none: the newest option of the
  // exchange history, else OpeningOptionOfTable(); null without options.
  static CODE_TABLE* GetDefaultOption();
  // The first option product of the loaded code table (exchanges in list order, tradable
  // options only), its nearest expiry, and there the call whose strike is nearest the underlying's price; with
  // no price (0) the middle strike of that expiry's calls, which the exchanges list around it.
  static CODE_TABLE* OpeningOptionOfTable(double dUnderlyingPrice = 0.0);
  CODE_TABLE* OnDefaultCodeLoading(int nMode, char chKind, CString strExchange);
  static CODE_TABLE* EqualCodeTableFromTotalCodeList(CString strExchange);
  CODE_TABLE* GetListApplyCode();
  CString GetCurrExchangeComboCode();
  void SetGtsMode(CString strExchange);

  void SetCodeSelectType(UINT nType);
  UINT GetTabStyle() const { return m_nCodeSelectType; }
  int IsOrderMode() const { return m_bOrderMode; }
  int IsShowExchangeComboMode() const { return m_bExchangeMode; }
  int IsHistoryRecordingOff() const { return m_bNoHistory; }
  void SetDesignArea(int nArea);
  void SetBkColor(COLORREF clr);
  COLORREF GetBkColor() const { return m_clrBack; }
  BOOL EnableWindow(BOOL bEnable = TRUE);
  void SetFocus();
  CCodeSelectEdit* GetEdit() { return &m_edit; }
  CXTRollOverButton* GetBtn() { return &m_btnSearch; }
  CDropBtn* GetDropBtn() { return &m_btnDrop; }
  CGtsCodeFullDownList* GetHistoryList() { return &m_listHistory; }
  CGtsCodeFullDownList* GetNameList() { return &m_listName; }
  CNationExchangeWnd* GetExchangeWnd() const { return m_pExchangeWnd; }
  CJongmokInfoWnd* GetItemNameWnd() const { return m_pItemNameWnd; }
  CWnd* GetOwnerScreen() const { return m_pOwnerScreen; }
  const CPtrArray& GetUserDataList() const { return m_arrUserData; }
  CFont* GetScreenFont();
  void GetScreenRate(float& fCx, float& fCy);
  void ExchangeWidth(int& nWidth);
  void CheckHideListCtrl();
  void StartSearch();
  void OnRcvVKUpDown(UINT nKey);
  void SetMainFocus(int nUnused);

  void RegJongChinaCodeSelectWndToScreenBase(void* pRecord);
  void CheckInterLocking(void* pRecord);
  void CheckResultInterLocking(void* pRecord);
  void ReloadGtsCodeList(CString) {}
  void OnCharInput(CString) {}
  void CheckExchangeCode(CString&) {}

  int CreateSubControl();
  void SetCodeName(CODE_TABLE* pCode);
  void SetExchangeComboData(CODE_TABLE* pCode);
  BOOL DestroyNationExchangeWnd();
  void DestroyItemNameWnd();
  void DrawArrowBtn(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom);
  BOOL IsSpinUpRegion(CPoint pt) const { return m_rcSpinUp.PtInRect(pt); }
  BOOL IsSpinDnRegion(CPoint pt) const { return m_rcSpinDn.PtInRect(pt); }
  // The code-chosen path: the edit and the item-name window show the record, and the
  // notification follows 200 ms after the last choice.
  void OnRcvCodeTable(CODE_TABLE* pCode);

  virtual int ChangeCode(CODE_TABLE* pCode);
  virtual int CreateItemNameWnd(CRect rc);
  virtual void SetItemNameWndCode(CODE_TABLE* pCode);

  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  static int LiveCount() { return s_nInstances; }

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void AddToHistory(CODE_TABLE* pCode);
  void ApplyExchange(CODE_TABLE* pCode);
  void InvalidateSpin();
  void CancelSpinTracking();
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nID);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnBtnClick();
  afx_msg void OnDropClick();
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopy);
  afx_msg LRESULT OnCodeSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnExchangeComboChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectListHide(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScreenRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnResizeMode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOwnLayout(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnResizeRatio(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  void FreeUserData();

  CCodeSelectEdit m_edit;
  CXTRollOverButton m_btnSearch;
  CDropBtn m_btnDrop;
  CGtsCodeFullDownList m_listHistory;
  CGtsCodeFullDownList m_listName;
  CNationExchangeWnd* m_pExchangeWnd = nullptr;
  CJongmokInfoWnd* m_pItemNameWnd = nullptr;
  CCodeSelectList* m_pSharedHistory = nullptr;
  CCodeSelectList* m_pSharedTotal = nullptr;

  CODE_TABLE* m_pSelected = nullptr;
  CWnd* m_pNotify = nullptr;
  CWnd* m_pOwnerScreen = nullptr;
  UINT m_nCodeSelectType = 0x7F;
  int m_bOrderMode = 0;
  int m_bExchangeMode = 0;
  int m_bSpinMode = 0;
  UINT m_nViewCategory = 0;
  int m_bItemNameMode = 0;
  int m_nItemNameWidth = 0;
  int m_nDesignArea = 1;
  COLORREF m_clrBack;
  int m_bNoHistory = 0;
  CPtrArray m_arrUserData;
  HWND m_hSeriesFeed = nullptr;  // the window the last user-data request went to
  CRect m_rcClient;
  CRect m_rcSpinUp;
  CRect m_rcSpinDn;
  BOOL m_bTracking = FALSE, m_bOverUp = FALSE, m_bOverDn = FALSE, m_bUpPressed = FALSE, m_bDnPressed = FALSE;

  static int s_nInstances;
  static CPen* s_pPen[2];
  static CBrush* s_pBrush[2];
};
