#pragma once
// CResizingMan: records, once, the design rectangle of every control inside a window and
// afterwards moves and sizes them in proportion to the window's client size; on a
// terminal screen it also scales the screen's two fonts. The managers of one screen form
// a tree: the manager of the screen's base window lists the managers of windows inside
// it. Controls take part through the private messages below.
#include "platform/afxwin.h"
#include "basekit/screenmsg.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Bits of RESIZE_CHILD_INFO::nMode, used when design rectangles are re-scaled.
#define RESIZE_MODE_HORZ 0x01
#define RESIZE_MODE_VERT 0x02
#define RESIZE_MODE_BOTH 0x03

// One managed control, made zero-filled.
struct RESIZE_CHILD_INFO {
  HWND hWnd;
  int nLeft, nTop, nRight, nBottom;  // design rectangle in its parent's client coordinates
  int nFontWeight;                   // of its font when recorded (FW_BOLD: the bold font)
  int bMoveNotice;                   // 1: posted WM_TIV_RESIZE_MOVED after each move
  int nComboHeight;                  // combo boxes: the closed control's design height
  BYTE nMode;                        // RESIZE_MODE_ bits
};

class BASEKIT_API CResizingMan {
 public:
  CResizingMan();
  virtual ~CResizingMan();

  // Records the controls inside pWnd for a design size and sizes them to pWnd's present
  // client size. 1 on success; 0 when nothing was recorded (no controls, no owner screen,
  // a null window or a design size that is not positive).
  int CreateDefInfo(CWnd* pWnd, int nDesignCx, int nDesignCy);
  // Places the controls for a client size; nothing unless the size changed or bForce is
  // 1. Returns 1 when it placed them.
  int ChangeSize(int cx, int cy, int bForce);
  void RemoveAllData();

  // Redraws the window (when bWithSelf is 1) and, recursively, everything inside it.
  static void RedrawChildWindows(CWnd* pWnd, int bWithSelf, UINT nFlags);
  static void RedrawChildWindows(HWND hWnd, int bWithSelf, UINT nFlags);
  // WM_SETFONT (with redraw) to the window and to every window inside it.
  static void SetFontChildWindows(HWND hWnd, HFONT hFont);
  // The nearest window from pWnd upward that is a screen in a library
  // (CScriptDllBaseWnd), or NULL.
  static CWnd* GetScreenDllWnd(CWnd* pWnd);

  // 0 suspends all sizing; 1 shows the window and sizes it to its client size.
  void SetShowHideMode(int bShow);

  void ChangeDefRectWnd(CWnd* pWnd, CRect rcDesign);
  // Scales one control's design rectangle by its mode bits.
  void ChangeDefRectWnd(CWnd* pWnd, double dRateX, double dRateY);
  // Scales the design size and every record, then sizes to the present client size.
  void ChangeDefRectWnd(double dRateX, double dRateY);
  // Scales the records of pWnd and everything inside it, then sizes to the present size.
  void ChangeDefRectWnd(double dRateX, double dRateY, CWnd* pWnd, BYTE nReserved);
  // Places the records of pWnd and everything inside it for the rates.
  void MoveChildWindows(double dRateX, double dRateY, CWnd* pWnd);
  // 1 and the control's design rectangle; 0 and (0, 0, design size) for a NULL or
  // unknown window.
  int GetDefRectWnd(CWnd* pWnd, CRect& rcDesign);
  // Appends the records of pWnd and everything inside it.
  void GetChildArray(CWnd* pWnd, CPtrArray* pArray);
  // Removes pWnd's record from the first other manager of the same base that holds it.
  void RemoveWndFromParentLink(CWnd* pWnd);
  void AddManagerToScreenBase(CResizingMan* pManager);
  void RemoveManagerToScreenBase(CResizingMan* pManager);
  // The sub-managers' records (ChangeFont) or this manager's (ChangeChildFont) get the
  // bold font when recorded bold, else the normal one, without redraw.
  int ChangeFont(HFONT hFont, HFONT hBoldFont);
  int ChangeChildFont(HFONT hFont, HFONT hBoldFont);
  void CalcResizingRate(int cx, int cy, double& dRateX, double& dRateY);

  void GetCurrResizingRate(double& dRateX, double& dRateY) const;
  void GetCurrChangeRate(double& dChangeX, double& dChangeY) const;
  CRect GetCurrRect() const { return CRect(0, 0, m_nCurrCx, m_nCurrCy); }
  void SetCurrRect(const CRect& rc);
  CRect GetDefRect() const { return CRect(0, 0, m_nDefCx, m_nDefCy); }
  void SetDefRect(const CRect& rc);
  HFONT GetDefFont() const { return m_hDefFont; }
  HFONT GetCurrFont() const { return m_hCurrFont; }
  CWnd* GetThisWnd() const { return m_pWnd; }
  CWnd* GetOwnerScreen() const { return m_pOwnerScreen; }
  CWnd* GetBaseWnd() const { return m_pBaseWnd; }
  CWnd* GetContainer() const { return m_pContainer; }
  CResizingMan* GetBaseManager() const { return m_pBaseMan; }
  int IsBaseManager() const { return m_bIsBase; }
  CPtrArray* GetChildArray() { return &m_arrChild; }
  CPtrArray* GetSubManagerArray() { return &m_arrSubMan; }
  int IsCreatingFlow() const { return m_bCreatingFlow; }
  void SetCreatingFlow(int bFlow) { m_bCreatingFlow = bFlow; }
  int IsResizingFlow() const { return m_bResizingFlow; }
  int IsSplitBarSizingMode() const { return m_nSplitBarSizingMode; }
  void SetSplitBarSizingMode(int nMode) { m_nSplitBarSizingMode = nMode; }
  int IsEnabled() const { return m_bEnabled; }

 protected:
  void RecordChildren(HWND hParent);
  void PlaceRecords(double dRateX, double dRateY, HFONT hFont, HFONT hBoldFont, HWND hWithin);
  RESIZE_CHILD_INFO* FindRecord(HWND hWnd) const;
  void LeaveLinks();

  CPtrArray m_arrChild;            // RESIZE_CHILD_INFO*, owned
  CPtrArray m_arrSubMan;           // CResizingMan*, not owned; the base manager's list
  int m_nSplitBarSizingMode;
  CResizingMan* m_pBaseMan;
  CWnd* m_pWnd;
  CWnd* m_pOwnerScreen;
  CWnd* m_pBaseWnd;
  int m_bIsBase;
  CWnd* m_pContainer;
  int m_nDefCx, m_nDefCy;
  int m_nCurrCx, m_nCurrCy;
  double m_dRateX, m_dRateY;
  double m_dChangeX, m_dChangeY;
  int m_bCreatingFlow;
  int m_bResizingFlow;
  int m_bEnabled;
  HFONT m_hDefFont;
  HFONT m_hCurrFont;

 private:
  HWND m_hWnd;           // the managed window, checked before every use
  HWND m_hContainer;     // the container, which may go away first
  CResizingMan(const CResizingMan&) = delete;
  CResizingMan& operator=(const CResizingMan&) = delete;
};
