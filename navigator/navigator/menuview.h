#pragma once
// CMenuView: a menu table drawn the way the terminal's menu looks, the editing surface of
// the menu editor. The popup titles ('P' at depth 0) stand in a menu bar at the top, in
// rows of 24 pixels from (10, 10); below them hang the drop-down sub-menus the user has
// opened, nested ones to the right of their parent entry. Everything is drawn into an
// off-screen bitmap after a change; WM_PAINT only copies pixels.
//
// Entries are one MENUDRAWINFO per record in menu order, each with its own copy of the
// record. An entry is shown exactly when its rectangle is not empty. A placeholder ('#')
// stands in a popup that holds nothing but popups, so an empty sub-menu shows one blank
// row. The file operations (InitView, LoadMenuA, Save) are in menufiles/.
//
// Editing (menuview/editing.cpp): the context menu (menu 983) with Insert, Add, Delete,
// Modify and Cancel, the Insert and Delete keys, appending screens of the search list,
// moving entries by dragging them in the view (payload kind 2000), inserting screens
// dragged in from the screen lists (kind 1000) and deleting entries dragged off the menu.
// Every change sets the modified flag.
//
// The core's mouse hooks stop at a window of this class (CMenuView::GetThisClass).
#include <vector>

#include "navigator/common.h"
#include "navigator/dragdrop.h"
#include "symboltable/symboltable.h"

struct MENUDRAWINFO {
  explicit MENUDRAWINFO(const MAINMENU& source) : record(new MAINMENU(source)) {}
  ~MENUDRAWINFO() { delete record; }
  MENUDRAWINFO(const MENUDRAWINFO&) = delete;
  MENUDRAWINFO& operator=(const MENUDRAWINFO&) = delete;

  char Kind() const { return record ? record->kind : 0; }

  MAINMENU* record;  // owned
  int depth = -1;    // 0 for titles and their 'X'; -1 until laid out
  BYTE marked = 0;   // marked for deletion or moving
  CRect rect;        // client coordinates; empty while not shown
  CString caption;   // built on first need
  BYTE selected = 0;
  int edge = -1;     // -1 none, 1 first entry of its sub-menu, 2 last
};

// The source of an entry drag: Escape cancels, releasing the button drops; outside the
// view the move cursor (925) shows.
class NAVIGATOR_API CMenuOleDragDropSource : public COleDropSource {
 public:
  explicit CMenuOleDragDropSource(CWnd* pSource);
  SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
  SCODE GiveFeedback(DROPEFFECT dropEffect) override;

  CWnd* m_pSource;
  BYTE m_bFirstFeedback = 1;
  HCURSOR m_hCursor = nullptr;

 protected:
  // Whether the cursor lies outside the source window; clears the first-feedback flag.
  BOOL IsOutside();
};

class NAVIGATOR_API CMenuView : public CWnd {
  DECLARE_DYNCREATE(CMenuView)
 public:
  enum { kTitleHeight = 24, kSeparatorHeight = 10, kBarBottom = 24 };
  // Cursors of the language library shown while dragging over the view.
  enum { kCursorMove = 925, kCursorDelete = 926, kCursorAdd = 990 };
  // The new and recommended screen marks, 16-pixel images masked with RGB(51, 255, 0).
  enum { kMarkBitmap = 988 };

  explicit CMenuView(int nMode = 0);
  ~CMenuView() override;

  using CWnd::Create;
  // A child window of the given style with the view's class.
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);

  // ---- Files (menufiles/) ----
  // Resets the view and loads the menu that the mode and name choose: mode nonzero
  // leaves it empty; an empty name empties it; a name loads the user's or the default
  // named menu, else with bUseDefault the base table, else keeps the entries as they are.
  void InitView(int nMode, CString strName, int bUseDefault);
  // Reads a table into the entry list (screens take their master records with the
  // file's titles; screens the master does not know are dropped); nonzero when records
  // were read, else the list stays empty.
  int LoadMenuA(CString strPath);
  // Writes the entries (placeholders left out) to the base table, whatever was loaded;
  // both arguments are ignored. Throws a CTivException and keeps the old file on failure.
  void Save(CString strName, int nFlag);
  int GetModify() const { return m_bModified; }

  // ---- Layout and drawing ----
  void DrawMenu();
  void ReDrawMenu();
  void ReCalcRect(int nIndex, bool bReopen);
  void MoveTopPopUpMenu();
  void ReDrawByResizing(CRect rect);
  void CreateBitmap(CRect rect);
  void PrepareDraw(CDC& dc);
  void Draw(CDC* pDC);
  void DrawMenuCtrl(CDC* pDC, MENUDRAWINFO* pInfo);
  void CompleteDraw(CDC& dc);
  int SubMenu(int nIndex);
  void HideMenu(int nIndex, int nEnd);
  void FindEnd(int nFrom, int nDepth);

  // ---- Selection and hit testing ----
  void OnSelPopUp(int nIndex, int bHover, int bExtend);
  int FindIdx(CPoint point);
  int FindIdxNear(CPoint point);
  void DelSelect();
  int CountSelectMenu() const;
  void DelMenuInfo(int nIndex);
  CString MakeCaption(void* pRecord);

  // ---- Dragging over the view ----
  // Draws or erases (not-xor, so twice restores) the drop marker at an entry's
  // rectangle: across, a line along its top; else along its left edge. An index that is
  // not negative first makes that entry current with hover.
  void DrawCrossLine(CRect rect, int nAcross, int nIndex);
  virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  // Inserts dragged screens before the marked entry, moves dragged entries of this view
  // there, or deletes them when they are dropped off every entry (editing.cpp).
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

  // ---- Editing (editing.cpp) ----
  enum {
    ID_MENU_INSERT = 33124, ID_MENU_ADD = 33125, ID_MENU_DELETE = 33126, ID_MENU_MODIFY = 33127,
    ID_MENU_CANCEL = 33128,
  };
  enum { kContextMenu = 983, kDeleteQuestion = 63452, kDuplicateQuestion = 60919 };
  afx_msg void OnInsert();
  afx_msg void OnAdd();
  afx_msg void OnDel();
  afx_msg void OnModify();
  afx_msg void OnCancel();
  // Appends a copy of a record to the end of the current sub-menu.
  void EndAdd(void* pRecord);
  // 1 when an entry's screen number equals the record's in all 6 bytes.
  int IsExistMenu(void* pRecord);
  // 1 when the record may be added: not a screen entry, or no entry of another kind has
  // its number, or the user agrees (60919) when bAsk is set.
  int CheckExistMenu(void* pRecord, int bAsk);
  // The user's edit of a new record, then the selection dropped and the record checked
  // against the tree; FALSE when cancelled (the view counts as changed) or refused.
  BOOL EditNewRecord(MAINMENU& record);
  // Moves the selection, popups with their children, in front of m_nTargetIndex.
  void MoveMenu();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Loads the context menu for a right click at the point and returns its popup with the
  // commands that do not apply there removed; NULL when the menu cannot be loaded.
  CMenu* PrepareContextMenu(CPoint point, CMenu& menu);
  // The property sheet on a record, owned by the view; IDOK when the record was filled.
  virtual INT_PTR EditRecord(MAINMENU* pRecord);
  // A record of 92 blanks.
  static MAINMENU BlankRecord();

  // The entry at an index; the framework's invalid-argument exception outside the list.
  MENUDRAWINFO* Entry(int nIndex) const;
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  bool IsTitle(const MENUDRAWINFO* pInfo) const { return pInfo->Kind() == 'P' && pInfo->depth == 0; }
  // A drag cursor: the main frame's shared one, else the language library's.
  HCURSOR DragCursor(UINT nId);

  std::vector<MENUDRAWINFO*> m_entries;  // owned
  BYTE m_bMouseDown = 0;
  CMenuOleDragDropTarget m_dropTarget;
  CRgn m_rgnClip;
  CBitmap m_bmpOffscreen;
  int m_nSavedDC = 0;
  int m_nMode;
  int m_bModified = 0;
  int m_nBarBottom = kBarBottom;
  std::vector<UINT> m_openPopups;  // per depth, the index of the open popup
  MENUDRAWINFO* m_pCurrent = nullptr;
  int m_nCurrentIndex = -1;
  CRect m_rectMarker;
  int m_nMarkerAcross = 0;
  int m_nTargetIndex = -1;
  CPen m_penShadow;
  CPen m_penMarker;
  CImageList m_images;
  int m_nMaxDepth = -1;

 protected:
  // The width of a caption in the shared font the entries are drawn with.
  int CaptionWidth(const CString& caption);
  // Titles at load, in a recalculation and on resize.
  void PlaceTitleAtLoad(MENUDRAWINFO* pInfo, bool bFirstRecord, CRect& running);
  void PlaceTitles(bool bKeepWidths);
  // Depths, first and last marks; the greatest depth.
  void RecountDepths();
  void NormalisePlaceholders(int& nIndex);
  void CloseAllPopups();
  void HidePopupsFrom(size_t nDepth);
  void RemoveMarker();
  // Inserts a selected entry with a copy of the record, and a popup's end record after
  // it; the number of entries inserted.
  int InsertEntry(int nIndex, const MAINMENU& record);
  // The index of a popup's own end record, or -1.
  int PopupEnd(int nIndex) const;
  // Marks the selected entries and everything inside selected popups; the first marked
  // index (or -1) and, through pPopup, whether a popup was among them.
  int MarkSelection(bool* pPopup);
  int IndexOf(const MENUDRAWINFO* pInfo) const;
  // Runs the drag of the current entry (kind 2000) started by a press on it.
  void DragEntry();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
