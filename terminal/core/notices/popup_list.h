#pragma once
// The notice pop-up of the trade manager and the terminal: one process-wide list of the
// pop-ups on screen, placement clear of them, a title bar with a close button, and the
// deletion of a pop-up once it has closed.
#include "platform/afxwin.h"
#include "terminal.h"
#include "toolkitpro_frame.h"

inline constexpr int kPopupCloseItemID = 32784;

class TERMINAL_API CTivPopupControl : public CXTPPopupControl {
 public:
  // nPlacement: 0 left edge + 8 on the bottom, 1 bottom-right corner, 2 top-right, 3
  // top-left, 4 centred on the middle line, anything else bottom-right 8 pixels in.
  CTivPopupControl(int nPopupID, int nWidth, int nHeight, int nPlacement);
  ~CTivPopupControl() override;

  int GetPopupID() const { return m_nPopupID; }
  int GetPlacement() const { return m_nPlacement; }
  // The cell grid the paint manager divides the work rectangle into.
  void SetCellGrid(int nRows, int nCols, double dFirstShare);
  int m_nRows = 1;
  int m_nCols = 1;
  double m_dFirstShare = 1.0;

  // The pop-up's rectangle at its anchor (screen coordinates).
  CRect GetAnchorRect() const;

  // Title text (from 25 pixels in, 12-pixel bold) and the close button (item 32784) over
  // rc; an empty title is the application title. 0 when rc has no height.
  BOOL CreatePopupControlTitleBar(CRect rc, LPCSTR lpszTitle);

  // The first shown pop-up with the same id as pPopup, whatever its class.
  static CTivPopupControl* GetSameClassExist(const CTivPopupControl* pPopup);
  // Moves the pop-up up past every shown pop-up its rectangle meets.
  static void FindBestPosition(int nWidth, int nHeight, CTivPopupControl* pPopup);
  static void AddPopupControl(CTivPopupControl* pPopup);
  static BOOL DelPopupControl(CTivPopupControl* pPopup);
  // Closes and deletes every shown pop-up.
  static void DelAllPopupControl();
  static int GetPopupCount();
  static CTivPopupControl* GetPopupAt(int nIndex);
  // Message 10061 of the owner: a click on the close button closes the pop-up; a pop-up
  // that closed leaves the list and is deleted. Answers 1.
  static LRESULT OnTivPopupControlNotify(WPARAM wParam, LPARAM lParam);

 protected:
  int m_nPopupID;
  int m_nPlacement;
};

// The look of the pop-ups: background, frame and the rectangles the builders use.
class TERMINAL_API CTivPopupControlPaintMan : public CXTPPopupPaintManager {
 public:
  explicit CTivPopupControlPaintMan(CTivPopupControl* pControl);
  CRect GetTitleRect() const;   // (0, 0, width - 2, 21)
  CRect GetWorkRect() const;    // (5, 22, width - 5, height + 1)
  CRect GetCellRect(int nCol, int nRow) const;
  void DrawBackground(CDC* pDC, CXTPPopupControl* pControl, CRect rcClient) override;

 protected:
  CTivPopupControl* m_pControl;
  COLORREF m_clrBody;
  COLORREF m_clrBodyDark;
  COLORREF m_clrTitle;
  COLORREF m_clrBorder;
  BOOL m_bCells = FALSE;
};

class TERMINAL_API CTivCommStatusNotifyPopupControlPaintMan : public CTivPopupControlPaintMan {
 public:
  explicit CTivCommStatusNotifyPopupControlPaintMan(CTivPopupControl* pControl);
};
class TERMINAL_API CLastAccessInfoNotifyPopupControlPaintMan : public CTivPopupControlPaintMan {
 public:
  explicit CLastAccessInfoNotifyPopupControlPaintMan(CTivPopupControl* pControl);
};
class TERMINAL_API CSysSignalNotifyPopupControlPaintMan : public CTivPopupControlPaintMan {
 public:
  explicit CSysSignalNotifyPopupControlPaintMan(CTivPopupControl* pControl);
};

// One type per kind of terminal notice.
#define TIV_DECLARE_NOTICE_POPUP(name)                                                   \
  class TERMINAL_API name : public CTivPopupControl {                                    \
   public:                                                                               \
    name(int nPopupID, int nWidth, int nHeight, int nPlacement)                          \
        : CTivPopupControl(nPopupID, nWidth, nHeight, nPlacement) {}                     \
    ~name() override;                                                                    \
  };
TIV_DECLARE_NOTICE_POPUP(CTivCommStatusNotifyPopupControl)
TIV_DECLARE_NOTICE_POPUP(CTivGlobalNotifyPopupControl)
TIV_DECLARE_NOTICE_POPUP(CLoginDupCheckInfoPopupControl)
TIV_DECLARE_NOTICE_POPUP(CNetWorkStatusPopupControl)
TIV_DECLARE_NOTICE_POPUP(CSysSignalNotifyPopupControl)
#undef TIV_DECLARE_NOTICE_POPUP
