#pragma once
// CTivCaption: a skinned caption bar and border for a top-level or MDI window, installed
// as a window-procedure hook (no derivation from the window's class): background, logo,
// close/maximise/minimise boxes from image lists, the title, a clock on the main window,
// a three-line border. Screen frames that are fake-maximised toggle their mode and ask
// the main window to move them through the registered message below.
#include <ctime>

#include "platform/afxwin.h"
#include "widgetbase/ifbasecontrol.h"
#include "widgetbase/subclass.h"
#include "widgetbase/tivframe.h"

#ifndef WIDGETBASE_API
#define WIDGETBASE_API PLATFORM_EXPORT
#endif

enum CAPTION_TYPE {
  CAPTION_TYPE_MAIN = 0,       // the terminal's main window
  CAPTION_TYPE_THIN = 1,       // thin frame without a painted bar
  CAPTION_TYPE_CHILD = 2,      // screen frame inside the main window's screen area
  CAPTION_TYPE_POPUP = 3,      // screen frame outside that area
  CAPTION_TYPE_DIALOG = 4,     // dialogs and tool windows
};

// Clears style bits of a window for the life of the object.
class WIDGETBASE_API SuppressStyle {
 public:
  SuppressStyle(HWND hWnd, DWORD dwBits);
  SuppressStyle(const SuppressStyle& other);
  SuppressStyle& operator=(const SuppressStyle& other);
  ~SuppressStyle();

 private:
  HWND m_hWnd;
  DWORD m_dwBits;
  DWORD m_dwSaved;
  BOOL m_bHad;
};

class WIDGETBASE_API CTivCaption : public CSubclassWnd2 {
  DECLARE_DYNAMIC(CTivCaption)
 public:
  CTivCaption();
  ~CTivCaption() override;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  virtual void Refresh();

  int Install(CFrameWnd* pFrame, CIFTivFrame* pIFFrame, CAPTION_TYPE nType);
  int Install(CWnd* pWnd, CAPTION_TYPE nType);
  void UnInstall();

  void SetSizable(bool bSizable) { m_bSizable = bSizable; }
  static void SetShowClock(BOOL bShow) { m_bShowClock = bShow ? true : false; }
  static BOOL IsShowClock() { return m_bShowClock; }
  // A time in seconds since 1970, shown in the local time zone.
  void UpdateTimeInfo(long long tTime);
  void UpdateFakeMaximizeStatus();
  void SetFakeMaximize(bool bFake) { m_bFakeMaximize = bFake; }
  bool IsFakeMaximize() const { return m_bFakeMaximize; }
  static void ReloadBitmaps();
  static void DeleteBitmaps();
  CWnd* GetFrameWnd() const { return m_pWndHooked; }
  CAPTION_TYPE GetCaptionType() const { return m_nCaptionType; }
  CIFTivFrame* GetIFFrame() const { return m_pIFFrame; }
  int GetPressedBox() const { return m_nPressedBox; }
  bool IsActiveDrawn() const { return m_bActive; }

  // Geometry, window-relative.
  CRect GetCaptionRect() const;
  CRect GetClientRect() const;
  CSize GetFrameSize() const { return CSize(0, 0); }
  CRect GetTitleBarRect() const;
  int GetTitleBarHeight() const;
  CRect GetTextRect() const;
  int GetButtonsWidth() const;
  void GetChildOffset(int& nX, int& nY) const;

  // Hit codes of a window-relative point.
  LRESULT HitTestWindowPoint(CPoint pt) const;
  // 20 close, 9 maximise, 8 minimise, 0 none.
  int GetButtonHitTest(CPoint pt) const;
  // The clock as it shows ("AM 12:05:09"); empty while the time is not valid.
  static CString GetClockText();
  // The clock area in title-bar coordinates for a title width.
  static CRect GetClockRect(int nTitleRight, int nTitleHeight);
  // The registered fake-maximise message.
  static UINT GetFakeMaximizeMessage();
  void FakeMaximizeFrame();

  // Shared images (one set per process).
  static HBITMAP m_BmpActive, m_BmpDeActive, m_BmpSmallActive, m_BmpSmallDeActive;
  static HIMAGELIST m_hImgList_Close, m_hImgList_Max, m_hImgList_Restore, m_hImgList_Min, m_hImgList_Logo;
  static HIMAGELIST m_hImgSmall_Close, m_hImgSmall_Max, m_hImgSmall_Restore, m_hImgSmall_Min, m_hImgSmall_Logo;
  static HIMAGELIST m_hImgClockNum, m_hImgClockSep, m_hImgClockAmPm;
  static bool m_bShowClock;
  static int m_nClockAmPmWidth;
  static int m_nRefCount;
  static struct tm m_timeinfo;

 protected:
  void RiseRefCount();
  void Repaint();
  void AdjustHeight();
  LRESULT OnNCHitTest(CPoint ptScreen);
  LRESULT GetBorderNCHitTest(CPoint pt, int w, int h) const;
  LRESULT OnNcCalcSize(WPARAM wp, LPARAM lp);
  void OnNcPaint(HRGN hRgn);
  void PaintCaption();
  void PaintBackground(CDC* pDC, const CRect& rcTitle);
  void PaintLogo(CDC* pDC);
  int PaintButtons(CDC* pDC, const CRect& rcTitle);
  void PaintText(CDC* pDC, const CRect& rcTitle);
  void PaintBorder(CDC* pDC);
  void DrawBorderQT(CDC* pDC, const CRect& rc);
  static void DrawBorder(CDC* pDC, const CRect& rc, COLORREF clr, int nWidth);
  void DrawTimeInfo(BOOL bWithBack, CDC* pDC);
  BOOL OnNcActivate(BOOL bActive);
  void OnGetMinMaxInfo(MINMAXINFO* pMMI);
  void TrackPopupSysMenu(CPoint ptScreen, LPARAM lp);
  LRESULT OnLButtonUp(WPARAM wp, LPARAM lp);
  CString GetShownText() const;
  bool IsMaximized() const;
  bool IsMinimized() const;
  bool HasStyle(DWORD dw) const;

  CAPTION_TYPE m_nCaptionType;
  CIFTivFrame* m_pIFFrame;
  bool m_bFakeMaximize;
  BYTE m_bySpare;
  bool m_bSizable;
  bool m_bActive;
  int m_nPressedBox;
  bool m_bCounted;
  HMENU m_hSysMenu;
};
