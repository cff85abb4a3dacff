#pragma once
// The main toolbar's buttons: the roll-over button that paints the slice of the bar's
// background behind it, the user's screen buttons and folders, and the OLE drag of a
// button along the toolbar under the private format "TB_DRAGDROP_CLIPFORMAT".
//
// The drag payload is one movable global block, valid only inside the process that made
// it (native byte order, packed):
//   main window handle   4 bytes   the sender's main window, as 32 bits
//   source window        pointer   the toolbar window the button belongs to
//   kind                 4 bytes   1: a main-toolbar button
//   drag record          pointer   a TB_DRAG_RECORD living for the drag
// A reader takes it only when the first field is its own main window.
#include <cstdint>

#include "terminal.h"
#include "platform/afxole.h"
#include "widgetplus/buttons.h"

struct MAINMENU;
class CDockToolbarContext;

#define TB_DRAGDROP_CLIPFORMAT "TB_DRAGDROP_CLIPFORMAT"

// Messages of the toolbar's own windows.
#define WM_TIV_TBDRAG_OUTSIDE 1925    // button to toolbar while dragged: wParam 1 outside both
#define WM_TIV_TBDRAG_DONE 1926       // button to toolbar after its drag: as ID_TBBUTTON_DELETE
#define WM_TIV_MAINBTN_HOVER 7524     // roll-over button to parent: wParam its control id
#define WM_TIV_WORKGROUP_REDRAW 1619  // to the work-group host: redraw the list; 0

inline constexpr UINT kTBButtonRenameCmd = 33091;  // ID_TBBUTTON_RENAME
inline constexpr UINT kTBButtonDeleteCmd = 33092;  // ID_TBBUTTON_DELETE
inline constexpr UINT kToolbarMenuResource = 636;
inline constexpr int kToolbarButtonSubMenu = 3;
inline constexpr UINT kFolderEntryFirstCmd = 700;
inline constexpr UINT kFolderEntryLastCmd = 1700;
inline constexpr int kTBDragKindButton = 1;
inline constexpr int kMainOpenRequestKind = 2;  // request 18 from a toolbar button
inline constexpr UINT kRenameTitleString = 63030;  // 63005 is the screen-list tips

struct TB_DRAG_RECORD {
  CString strID;     // screen number text, or "%02d" of a folder
  CString strTitle;  // the menu name, or the folder's caption
  MAINMENU* pMenu = nullptr;
};

#pragma pack(push, 1)
struct TB_DRAGDROP_INFO {
  uint32_t hMainWnd;
  CWnd* pSourceWnd;
  int32_t nKind;
  TB_DRAG_RECORD* pRecord;
};
#pragma pack(pop)

TERMINAL_API CLIPFORMAT TBDragDropFormat();
// A movable block of the payload for the sender's main window (AfxGetMainWnd); NULL when it
// cannot be allocated.
TERMINAL_API HGLOBAL MakeTBDragPayload(CWnd* pSource, int nKind, TB_DRAG_RECORD* pRecord);
// FALSE unless the format is offered and its main window is this process's.
TERMINAL_API BOOL ReadTBDragPayload(COleDataObject* pData, TB_DRAGDROP_INFO* pOut);
// The record's identifier and title of a valid payload of kind 1; else empty texts, FALSE.
TERMINAL_API BOOL ReadTBDragTexts(COleDataObject* pData, CString& strID, CString& strTitle);

// The screen number of a toolbar line: the first four characters of field 1.
TERMINAL_API CString LineScreenKey(LPCSTR lpszLine);
// Sends the opening of a screen to the main window (1577, then request 18 of that kind)
// when its number has a menu entry; FALSE otherwise.
TERMINAL_API BOOL SendOpenScreen(LPCSTR lpszLineField1, int nKind);
// The two lines of a two-row caption: up to 4 bytes each, never splitting a double-byte
// character, full-width spaces removed.
TERMINAL_API void SplitTwoRowCaption(LPCSTR lpszCaption, CString& strLine1, CString& strLine2);

class TERMINAL_API CXTRollOverMainButton : public CXTRollOverButton {
  DECLARE_DYNCREATE(CXTRollOverMainButton)
 public:
  CXTRollOverMainButton();
  ~CXTRollOverMainButton() override;

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  int SetBitmaps(UINT nBitmapID, int cx, int cy, COLORREF clrMask = RGB(51, 255, 0), int nInitial = 3,
                 int nGrow = 1) override;

  void SetBackground(UINT nBitmapID, int nSourceWidth, int nHeight);
  UINT GetBackgroundID() const { return m_nBackID; }
  int GetBackgroundHeight() const { return m_nBackHeight; }
  void SetTabStyle(BOOL bOn) { m_bTabStyle = bOn; }
  void SetHoverNotify(BOOL bOn) { m_bHoverNotify = bOn; }
  void SetHoldsScreens(BOOL bOn) { m_bHoldsScreens = bOn; }
  BOOL GetHoldsScreens() const { return m_bHoldsScreens; }
  void SetOptions(int nOptions) { m_nOptions = nOptions; }
  // The strip image for the draw state bits and the button's marks.
  int StateImage(UINT nItemState) const;

 protected:
  // The slice of the background behind the button, into pDC at 0, 0.
  void DrawBackgroundSlice(CDC* pDC, const CRect& rcItem, int nTopShift);
  void LoadBackground();
  void ReleaseBackground();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nBackID = 1026;
  int m_nSourceWidth = 1;
  int m_nBackHeight = 30;
  CBitmap m_bmpBack;
  CDC m_dcBack;
  CBitmap* m_pOldBack = nullptr;
  BOOL m_bTabStyle = FALSE;
  BOOL m_bHoverNotify = FALSE;
  BOOL m_bHoldsScreens = FALSE;
  int m_nOptions = 1;
};

class TERMINAL_API CMainToolBarCustomButton : public CXTRollOverMainButton {
  DECLARE_DYNAMIC(CMainToolBarCustomButton)
 public:
  CMainToolBarCustomButton();
  ~CMainToolBarCustomButton() override;

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  void AddEntry(CString strLine) { m_entries.Add(strLine); }
  int GetEntryCount() const { return (int)m_entries.GetSize(); }
  CString GetEntry(int i) const { return m_entries[i]; }
  CString GetFirstEntry() const { return m_entries.GetSize() ? m_entries[0] : CString(); }
  BOOL IsFolder() const { return m_bFolder; }
  void SetFolder(BOOL bFolder, int nFolder) {
    m_bFolder = bFolder;
    m_nFolder = nFolder;
  }
  int GetFolderNumber() const { return m_nFolder; }
  void SetRowMode(int nRows) { m_nRows = nRows; }
  int GetRowMode() const { return m_nRows; }
  // The lines the caption is drawn in (two in two-row mode), and the shared font that
  // holds every line within the button: the normal one, else the small one.
  void CaptionLines(CStringArray& lines) const;
  CFont* CaptionFont(CDC* pDC) const;
  CRect m_rcLast;  // the rectangle the toolbar's layout gave it last

  // Opens the screen of entry i (a folder's pick); FALSE when it has no menu entry.
  BOOL OpenEntry(int i);
  // What a drag of this button carries.
  void FillDragRecord(TB_DRAG_RECORD* pRecord) const;
  // The OLE drag along the toolbar; ends with 1926 to the toolbar window.
  void RunDrag();

  static CDockToolbarContext* GetDockContext() { return s_pDockContext; }
  static int GetLiveCount() { return s_nLive; }
  // The drag distance: more than 2 pixels in either direction.
  static BOOL IsDragMove(CPoint ptFrom, CPoint ptTo);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnFolderEntry(UINT nID);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeaveMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseHoverMsg(WPARAM, LPARAM);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Starts the dock drag of the screen; TRUE when the docking context took it.
  virtual BOOL StartDockDrag(CPoint ptScreen, int nScreen);
  DECLARE_MESSAGE_MAP()

  CStringArray m_entries;
  BOOL m_bFolder = FALSE;
  int m_nFolder = 0;
  int m_nRows = 1;
  CPoint m_ptPress;
  BOOL m_bPressed = FALSE;
  BOOL m_bHoverArmed = FALSE;
  BOOL m_bHoverEnabled = TRUE;
  BOOL m_bHovered = FALSE;

  static CDockToolbarContext* s_pDockContext;
  static int s_nLive;
};

// What the drop target asks of the main toolbar window.
class TERMINAL_API CMainToolbarWndBase : public CWnd {
 public:
  // A toolbar button was dropped on the window; the success.
  virtual BOOL OnTBDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) = 0;
  // The effect while a toolbar button is dragged over the window.
  virtual DROPEFFECT OnTBDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) = 0;
};

class TERMINAL_API CTBOleDragDropSource : public COleDropSource {
 public:
  CTBOleDragDropSource(CWnd* pButton, CWnd* pToolbar);
  SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
  SCODE GiveFeedback(DROPEFFECT dropEffect) override;

 protected:
  CWnd* m_pButton;
  CWnd* m_pToolbar;
  HCURSOR m_hNoDrop;
};

class TERMINAL_API CTBOleDragDropTarget : public COleDropTarget {
 public:
  CTBOleDragDropTarget();
  ~CTBOleDragDropTarget() override;
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;

  // The image of a title: 9 pixels a byte wide, 15 high; FALSE (none) for an empty title.
  static BOOL MakeDragImage(CString strTitle, CImageList& list, CSize* pSize = nullptr);
  BOOL HasImage() const { return m_image.GetSafeHandle() != nullptr; }

 protected:
  void EndImage();
  CImageList m_image;
};
