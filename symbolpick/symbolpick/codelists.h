#pragma once
// The code drop-down lists: the recent-instrument lists that open under a code selector,
// their grid, and the two history files that the terminal keeps mapped for its whole run
// and every list and selector of the process edits in place, on the GUI thread.
//
// Exchange history file (".\SysFiles\default\jongcomboGts.dat", WM_TIV_GET_FRAME_VALUE_C)
// and local history file (".\SysFiles\default\jongcombo.dat", WM_TIV_GET_FRAME_VALUE_A,
// handed to CCodeSelectList::SetFileMapPtr): layouts below. Text fields are byte copies
// of the CODE_TABLE fields of the same width (NUL-padded); a free record is all spaces.
// Readers compare texts trimmed of blanks and NULs, since other writers blank-fill them.
//
// The lists are tool pop-ups of the desktop that never take the activation. While one is
// shown, a WH_GETMESSAGE hook of the thread passes mouse presses and wheel turns to it,
// and it closes on a press outside itself.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/afxwin.h"
#include "symboltable/symboltable.h"
#include "tablekit/commongrids.h"
#include "tablekit/editcells.h"

#ifndef SYMBOLPICK_API
#define SYMBOLPICK_API PLATFORM_EXPORT
#endif

#define WM_LIST_ROW_CHOSEN 12122  // grid to its list: wParam column, lParam row
#define WM_CODE_LIST_HIDDEN 1617  // to the selector: a list was hidden; 0

#pragma pack(push, 1)
struct GTS_HISTORY_RECORD {
  char szExchange[9];
  char szCode[31];
  char szName[21];
};
struct GTS_HISTORY_FILE {
  int32_t nClosed;  // 1 after a proper close
  GTS_HISTORY_RECORD current;  // the record added last
  GTS_HISTORY_RECORD records[50];  // most recent first
};
struct LOCAL_HISTORY_RECORD {
  char szCode[31];
  char szName[21];
};
struct LOCAL_HISTORY_FILE {
  int32_t nClosed;
  LOCAL_HISTORY_RECORD records[50];
  char szLastCode[31];
};
#pragma pack(pop)
static_assert(sizeof(GTS_HISTORY_RECORD) == 61);
static_assert(offsetof(GTS_HISTORY_FILE, records) == 65);
static_assert(sizeof(GTS_HISTORY_FILE) == 3115);
static_assert(sizeof(LOCAL_HISTORY_RECORD) == 52);
static_assert(offsetof(LOCAL_HISTORY_FILE, szLastCode) == 2604);
static_assert(sizeof(LOCAL_HISTORY_FILE) == 2635);

namespace symbolpick {
inline constexpr int kHistoryRecords = 50;
// A history field's text without surrounding blanks and NULs.
SYMBOLPICK_API CString HistoryText(const char* pField, size_t nWidth);
}  // namespace symbolpick

class CJongCodeSelect;

// The rows of a list: short code, name and, in delete-button mode, an "X" column; the
// last row of a history list deletes every record. Each row's column-0 cell keeps its
// CODE_TABLE* as parameter.
class SYMBOLPICK_API CCodeSelectListGrid : public CTablekitCtrl {
  DECLARE_DYNCREATE(CCodeSelectListGrid)
 public:
  enum { kRowHeight = 22, kCodeCol = 0, kNameCol = 1, kDelCol = 2 };

  CCodeSelectListGrid();
  ~CCodeSelectListGrid() override;

  void OnSetup() override;
  void ResetGridCell() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnMouseMove(int col, LONG row, POINT* point, UINT nFlags, int processed) override;
  int DrawVirtualGridLine(int left, int top, LONG row, CDC* dc) override;

  void SetResizingScreenBase(CWnd* pScreen);
  // Adds the "X" column and removes both scroll bars.
  void SetXButtonMode();
  BOOL IsXButtonMode() const { return m_nButtonIndex >= 0; }
  // Fills the list window; columns 30/70 or 30/60/10 of the width.
  void SetCodeListSize();
  void SetCodeData(CODE_TABLE* pCode, LONG nRow);
  void SetCodeData(int nCol, LONG nRow, LPCSTR lpszText, COLORREF clrHBack, COLORREF clrHText);
  CODE_TABLE* GetRowCode(LONG nRow);
  void SetDelButton(LONG nRow);
  void SetDelAllButton();
  // -1: the current row.
  void RepairPrevState(LONG nRow);

 protected:
  CUGButtonType m_button;
  int m_nButtonIndex = -1;
  CWnd* m_pResizingScreen = nullptr;
  LRESULT m_nResizing = 0;
};

// What both list windows share: the grid, showing and hiding, the thread's message hook
// (one per list class) and the mouse rules.
class SYMBOLPICK_API CCodeListPopup : public CWnd {
  DECLARE_DYNAMIC(CCodeListPopup)
 public:
  enum { kGridId = 1100, kTimerId = 101, kMaxRows = 20 };

  ~CCodeListPopup() override;

  int GetListMode() const { return m_nListMode; }
  CCodeSelectListGrid& GetGrid() { return m_grid; }
  // Re-arms leave and hover tracking (hover time 1 ms).
  void SetMouseEvent();
  virtual void HideList();
  virtual void SelectListRow(LONG nRow) = 0;
  void SelectCurCode() { SelectListRow(m_grid.GetCurrentRow()); }
  CODE_TABLE* GetCurrSelCodeTable();

 protected:
  struct HookState {
    CCodeListPopup* pCurrent = nullptr;
    HHOOK hHook = nullptr;
  };
  CCodeListPopup() = default;
  BOOL CreateList(LPCSTR lpszClass, CWnd* pParent, RECT rect, int nListMode);
  virtual HookState& State() const = 0;
  virtual HOOKPROC HookFunction() const = 0;
  virtual CWnd* OwnerWnd() const = 0;
  // Gives the focus to the owner the list had (it is cleared by hiding).
  virtual void FocusOwner(CWnd* pOwner) = 0;
  // The focus lies in the list, its owner or one of the owner's parts.
  virtual BOOL IsFocusKept(HWND hFocus) const;
  virtual BOOL NcPressAlwaysHides() const { return FALSE; }
  virtual CODE_TABLE* RowCode(LONG nRow) { return m_grid.GetRowCode(nRow); }
  void InstallHook();
  void RemoveHook();
  void HideAndFocusOwner();
  void ShowWithoutActivation(const CWnd* pInsertAfter);
  // The grid's rows for nRecords records, with the delete-all row of a history list under
  // them; nRecords.
  int SetRecordRows(int nRecords);
  // Hides the list and gives the owner the focus when the press lies outside the window
  // (true).
  bool HidesOnOutsidePress(CPoint point);
  // The grid at the record's row (the first when it is not listed): the top row there and,
  // for a record, the current row with its delete button.
  void ScrollToCode(CODE_TABLE* pCode);
  // A grid row chosen: in a history list its last row asks deleteRecords(-1) for all records
  // and the delete column deleteRecords(row); any other row is taken (SelectListRow).
  void ChooseGridRow(int nCol, LONG nRow, const std::function<void(LONG nRow)>& deleteRecords);
  // Hands a retrieved message to the thread's current list.
  static void ForwardToCurrent(HookState& state, const MSG* pMsg);

  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheelCodeSelectList(UINT nFlags, short zDelta, CPoint pt);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnTimer(UINT_PTR nID);
  afx_msg LRESULT OnSelectGridRow(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CCodeSelectListGrid m_grid;
  int m_nMaxRows = kMaxRows;
  int m_nListMode = 0;
  // A press handed on by the hook carries a screen point.
  static BOOL s_bHookPoint;
};

// The history list of a selector (list mode 1, delete buttons) or its name-search list
// (list mode 0), over the exchange history file.
class SYMBOLPICK_API CGtsCodeFullDownList : public CCodeListPopup {
  DECLARE_DYNAMIC(CGtsCodeFullDownList)
 public:
  CGtsCodeFullDownList();
  ~CGtsCodeFullDownList() override;

  BOOL Create(CWnd* pParent, RECT rect, UINT nID, int nListMode);
  void SetMainWnd(CJongCodeSelect* pOwner);
  CJongCodeSelect* GetMainWnd() const { return m_pOwner; }
  void SetCodeStyle(UINT nStyle) { m_nCodeStyle = nStyle; }
  UINT GetCodeStyle() const { return m_nCodeStyle; }
  // The number of records shown.
  int LoadJongCodeList();
  void ShowSelectCodeList(CODE_TABLE* pCode);
  void SearchByName(CString strText);
  void ShowListWnd();
  void HideList() override;
  void SetControlPos();

  void SelectListRow(LONG nRow) override;
  CODE_TABLE* GetCodeFromRcvVK(CODE_TABLE* pRef, UINT nKey);

  void AddStringList(CODE_TABLE* pCode) { RecordChoice(pCode); }
  // Puts the record at the top of the exchange history file (a window-less choice too).
  static void RecordChoice(CODE_TABLE* pCode);
  void DeleteStringList(LONG nRow);
  void DeleteAllStringList();
  void ModifyLastCode(CODE_TABLE* pCode);
  BOOL CheckPossibleCode(CODE_TABLE* pCode);
  int SetCodeList(CODE_TABLE* pCode, LONG nRow);
  void AddExchangeCodeData(CPtrArray* pArray);
  void SetExchangeCodeData(CPtrArray* pArray);
  void SetTotalCodeData() {}

  static CGtsCodeFullDownList* GetCurrentList();
  static GTS_HISTORY_FILE* HistoryFile();

 protected:
  HookState& State() const override { return s_state; }
  HOOKPROC HookFunction() const override { return &HookProc; }
  CWnd* OwnerWnd() const override;
  void FocusOwner(CWnd* pOwner) override;
  BOOL IsFocusKept(HWND hFocus) const override;
  BOOL NcPressAlwaysHides() const override { return TRUE; }
  static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectGridRow(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CJongCodeSelect* m_pOwner = nullptr;
  UINT m_nCodeStyle = 0x30;

  static HookState s_state;
};

// The terminal's two shared lists over the local history file (list mode 1) and the
// whole code table (list mode 0). The selectors only hide them.
class SYMBOLPICK_API CCodeSelectList : public CCodeListPopup {
  DECLARE_DYNAMIC(CCodeSelectList)
 public:
  CCodeSelectList();
  ~CCodeSelectList() override;

  // The local list (list mode 1) loads its rows at once.
  BOOL Create(CWnd* pParent, RECT rect, UINT nID, int nListMode);
  void SetFileMapPtr(void* pView) { m_pFile = static_cast<LOCAL_HISTORY_FILE*>(pView); }
  LOCAL_HISTORY_FILE* GetFileMapPtr() const { return m_pFile; }
  void SetMainWnd(CWnd* pOwner);
  CWnd* GetMainWnd() const { return m_pOwner; }
  void SetMsgProcessWnd(CWnd* pWnd) { m_pMsgWnd = pWnd; }
  CWnd* GetMsgProcessWnd() const { return m_pMsgWnd; }
  void SetCodeStyle(UINT nStyle) { m_nCodeStyle = nStyle; }
  void SetViewCategoryStyle(UINT nCategory) { m_nViewCategory = nCategory; }
  int LoadJongCodeList();
  // Every record of kind '1' to '5' or 'L', by name.
  int LoadTotCodeList();
  void ShowSelectCodeList(CODE_TABLE* pCode);
  void SearchByName(CString strText);
  void ShowListWnd();
  void HideList() override;
  void SetControlPos();
  void SetFocus();

  void SelectListRow(LONG nRow) override;
  void OnRcvVK(CString& strOut, UINT nKey, UINT nViewCategory);

  void AddStringList(CODE_TABLE* pCode);
  void DeleteStringList(LONG nRow);
  void DeleteAllStringList();
  // Records n - 1 .. 0 move down by one.
  void ShiftDownJongList(int nCount);
  void ModifyLastCode(const char* pszCode31);
  BOOL CheckPossibleCode(CODE_TABLE*) { return TRUE; }

 protected:
  HookState& State() const override { return s_state; }
  HOOKPROC HookFunction() const override { return &HookProc; }
  CWnd* OwnerWnd() const override { return m_pOwner; }
  void FocusOwner(CWnd* pOwner) override;
  CODE_TABLE* RowCode(LONG nRow) override;
  static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectGridRow(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  LOCAL_HISTORY_FILE* m_pFile = nullptr;
  CWnd* m_pOwner = nullptr;
  CWnd* m_pMsgWnd = nullptr;
  UINT m_nCodeStyle = 0;
  UINT m_nViewCategory = 0;
  UINT m_nLoadedCategory = 0;

  static HookState s_state;
};
