#pragma once
// The screen combo of the main toolbar and its two drop-down lists.
//
// CScreenComboWnd is an edit with a drop button. Four typed digits open their screen at
// once; Enter opens the screen of a typed number or whole name; letters search the main
// menu's names for the typed capitals; the drop button shows the twenty screens chosen
// last. Opening a screen is always WM_TIV_OPEN_SCREEN (1577) with the screen number, sent
// to the application's main window.
//
// The two lists, CScreenComboList, belong to the main frame and are shared by every combo
// of the process (request 20 of message 1614 hands them out): the recent list, bound to
// the mapped ScreenCombo.dat, and the search list. They are tool pop-ups of the desktop
// window, shown and raised without activation so that the focus stays in the edit. While
// one is placed below a combo, a message hook of the thread closes it on a click outside
// it and on Ctrl or Shift.
//
// ScreenCombo.dat (RECENT_SCREEN_FILE, 888 bytes, mapped by the main frame, message 4144):
//
//   offset  width        meaning
//   0       int32        the main frame's clean-close marker
//   4       20 x 44      RECENT_SCREEN_ENTRY 0..19, most recent first: 4-character screen
//                        number, 40-character menu name; a first byte ' ' marks an empty
//                        entry, and empty entries only follow used ones
//   884     4 chars      the screen number chosen last through a combo
//
// Text is space padded, never terminated. One process uses the file through one view, on
// the user-interface thread, so nothing locks it.
#include <cstddef>
#include <cstdint>

#include "navigator/common.h"
#include "platform/afxcmn.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"
#include "toolkitex/xtbutton.h"
#include "widgetplus/edits.h"

#pragma pack(push, 1)
struct RECENT_SCREEN_ENTRY {
  char szNumber[4];
  char szName[40];
};
struct RECENT_SCREEN_FILE {
  int32_t nMarker;
  RECENT_SCREEN_ENTRY entries[20];
  char szLastNumber[4];
};
#pragma pack(pop)
static_assert(sizeof(RECENT_SCREEN_ENTRY) == 44);
static_assert(offsetof(RECENT_SCREEN_FILE, entries) == 4);
static_assert(offsetof(RECENT_SCREEN_FILE, szLastNumber) == 884);
static_assert(sizeof(RECENT_SCREEN_FILE) == 888);

class CScreenComboList;
class CScreenComboWnd;

// The list's grid: screen number and screen name.
class NAVIGATOR_API CMenuSelectListGrid : public CBaseGridCtrl {
  DECLARE_DYNCREATE(CMenuSelectListGrid)
 public:
  enum { kRowHeight = 22, kNumberCol = 0, kNameCol = 1 };

  CMenuSelectListGrid();
  ~CMenuSelectListGrid() override;

  void OnSetup() override;
  // With redrawing off, removes every row.
  void ResetGridCell() override;
  // Stretches the grid over its parent's client area; columns of 30 % and 70 %.
  void SetCodeListSize();
  // Writes one row: both fields trimmed on the right, left aligned, vertically centred.
  void SetCodeData(const char* pszNumber4, const char* pszName40, int nRow);
  void OnMouseMove(int col, LONG row, POINT* point, UINT nFlags, int processed) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  int DrawVirtualGridLine(int left, int top, LONG row, CDC* dc) override;

 private:
  CScreenComboList* List() const;
};

class NAVIGATOR_API CScreenComboList : public CWnd {
  DECLARE_DYNAMIC(CScreenComboList)
 public:
  enum { kRecentCount = 20, kListWidth = 180, kMaxHeight = 172, kGridId = 1200 };

  CScreenComboList();
  ~CScreenComboList() override;

  // A hidden tool pop-up with its grid; the id is not used. Installs the thread's message
  // hook with the first list. Returns 0 in every case.
  virtual int Create(CWnd* pParent, RECT rect, UINT nID);
  void SetFileMapPtr(void* pView) { m_pFile = static_cast<RECENT_SCREEN_FILE*>(pView); }
  RECENT_SCREEN_FILE* GetFileMapPtr() const { return m_pFile; }
  // Rebuilds the rows from the recent entries: the used entries that name a known screen,
  // in order and closed up. Without a file the list gets 20 blank rows.
  void LoadScreenMenuList();
  // The combo that shows the list (null: none); clears the active list.
  void SetMainWnd(CWnd* pCombo);
  CWnd* GetMainWnd() const { return m_pOwner; }

  // Moves the record's screen to entry 0 of the recent entries (recent list only).
  void AddStringList(MAINMENU* pRecord);
  // Entries 0 .. nPos-1 move one place down over entry nPos (nPos 20: entry 19 is lost).
  void ShiftDownMenuList(int nPos);
  // Places and shows the recent list with the row of the number current.
  void ShowSelectCodeList(CString strNumber);
  // Fills the list with the main menu's screens whose names hold the text, and shows it.
  void SearchByName(const char* pszText);
  // Whether the text occurs in the 40-byte name field at a character start, bytes compared
  // exactly, never reaching past the field.
  static int SearchString(const char* pszName40, const char* pszText);
  // Opens the screen of a row and tells the owner; 0 when it names no screen or the list
  // has no owner.
  int SelectListRow(LONG nRow);
  int SelectCurCode();
  // Moves the current row up (VK_UP) or down (VK_DOWN), wrapping at both ends; the text
  // receives the new row's name.
  void OnRcvVK(CString& strText, UINT nKey);
  void HideList();
  void SetControlPos();

  CMenuSelectListGrid& GetGrid() { return m_grid; }
  // The list most recently placed below a combo, or null.
  static CScreenComboList* GetActiveList() { return s_pActive; }

 protected:
  // A click (screen point) or a modifier key seen by the hook while this list is active.
  void OnHookClick(POINT ptScreen);
  void OnHookModifier();
  void CloseAndRefocus();
  static LRESULT CALLBACK ListMessageHook(int nCode, WPARAM wParam, LPARAM lParam);

  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CMenuSelectListGrid m_grid;
  RECENT_SCREEN_FILE* m_pFile = nullptr;
  CWnd* m_pOwner = nullptr;
  BOOL m_bHooked = FALSE;

  static CScreenComboList* s_pActive;
  static HHOOK s_hHook;
  static int s_nHookUsers;
};

// The combo's edit.
class NAVIGATOR_API CScreenComboEdit : public CColorEdit {
  DECLARE_DYNAMIC(CScreenComboEdit)
 public:
  CScreenComboEdit();
  ~CScreenComboEdit() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Opens a record chosen in the edit: the screen goes to the main window, the record to
  // the combo. A user entry without a name is refused with the not-found box.
  void OpenScreen(MAINMENU* pRecord);
  // The box of string 60048 for a number that names no screen.
  void ShowNotFound(long nNumber);

 protected:
  CScreenComboWnd* Combo() const;
  BOOL OnEnter();
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

  BOOL m_bOpenOnFourDigits = TRUE;
};

// The combo's drop button: four 13 x 14 images of bitmap 870.
class NAVIGATOR_API CScreenDropBtn : public CXTButton {
  DECLARE_DYNAMIC(CScreenDropBtn)
 public:
  CScreenDropBtn();
  ~CScreenDropBtn() override;

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  BOOL IsHot() const { return m_bHot; }

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CImageList m_images;
  BOOL m_bHot = FALSE;
};

class NAVIGATOR_API CScreenComboWnd : public CWnd {
  DECLARE_DYNAMIC(CScreenComboWnd)
 public:
  enum { kEditId = 8945, kDropId = 8946, kDialogComboId = 12343 };

  CScreenComboWnd();
  ~CScreenComboWnd() override;

  // A visible child; the notify window is not used. 1, or 0 when the window fails.
  virtual BOOL Create(CWnd* pParent, RECT rect, UINT nID, CWnd* pNotify);
  // Over the rectangle of a dialog's placeholder control, which is hidden.
  virtual BOOL CreateWithDialog(CWnd* pDialog, UINT nPlaceholderID, CWnd* pNotify);
  BOOL ResisterClass();

  // A screen opened elsewhere: to the top of the recent entries, its number in the edit.
  void AddScreenListByMain(CString strNumber);
  // Shows the screen of an id and moves it to the top of the recent entries; an empty id
  // empties the edit.
  void SetMenuID(CString strID);
  void SetMenuTable(MAINMENU* pRecord);
  // The 4-character number of the edit's screen (by number, else by name); 0 when none.
  int GetSelectedMenuID(CString& strOut);
  int GetMenuID(CString& strOut) { return GetSelectedMenuID(strOut); }
  void GetWindowTextA(CString& strOut);
  CScreenComboEdit* GetEdit() { return &m_edit; }
  CScreenDropBtn* GetDropButton() { return &m_drop; }
  void SetFocus();
  BOOL EnableWindow(BOOL bEnable);

  void StartSearch();
  int IsApplyCode();
  void OnRCV_VK_UPDOWN(UINT nKey);
  void CheckHideListCtrl();
  void OnDropBtn();

  CScreenComboList* GetRecentList() const { return m_pRecentList; }
  CScreenComboList* GetSearchList() const { return m_pSearchList; }
  RECENT_SCREEN_FILE* GetFileMapPtr() const { return m_pFile; }

 protected:
  void CreateSubControl();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnDropClicked();
  afx_msg LRESULT OnRcvMenuTable(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CScreenComboEdit m_edit;
  CScreenDropBtn m_drop;
  CToolTipCtrl m_tips;
  CScreenComboList* m_pRecentList = nullptr;
  CScreenComboList* m_pSearchList = nullptr;
  RECENT_SCREEN_FILE* m_pFile = nullptr;
  CRect m_rcClient;
};
