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
// The core's mouse hooks stop at a window of this class (CMenuView::GetThisClass).
#include <vector>

#include "navigator/common.h"
#include "navigator/dragdrop.h"
#include "symboltable.h"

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
  // Clears the marker; inserting and moving entries belongs to the editing code.
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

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

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
