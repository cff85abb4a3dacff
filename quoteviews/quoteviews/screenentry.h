#pragma once
// The library's entry: it joins the framework's chain of extension libraries, and exports
// CreateDLLScreen, through which hosts that load the library by name get its script
// window (CQuoteviewsScript), a child window showing the greeks board of one option.
// CIFRequestInfo is the request mix-in the library's data grids carry.
#include "basekit/dllscreen.h"
#include "basekit/window_messages.h"

#ifndef QUOTEVIEWS_API
#define QUOTEVIEWS_API PLATFORM_EXPORT
#endif

// The grids to their parents. The trade grid: a button-down or double click on a data row;
// wParam the layout kind, lParam row in the high word and column in the low word. The
// option chain grid: a click on a symbol cell; wParam 0 (futures or call) or 2 (put),
// lParam the row (-1 for the put heading).
#define WM_QV_GRID_CLICK 1056
#define WM_QV_OPTGRID_CLICK 1056

struct CODE_TABLE;
class COptGreeksGrid;

// Lets an owner drive a data grid without knowing its class (slot order is the interface).
class QUOTEVIEWS_API CIFRequestInfo {
 public:
  // Requests the data of a symbol; 0 when nothing was done.
  virtual int InquiryData(CODE_TABLE* pCode);
  // Makes a symbol current without requesting.
  virtual int SetIFCodeSelect(CODE_TABLE* pCode);
  virtual CODE_TABLE* GetIFCodeSelect();
  virtual void SetRequestInfoText(CString strText);
  virtual CString GetRequestInfoText();

 protected:
  ~CIFRequestInfo() = default;
};

// Joins the chain once; TRUE when the library is in it.
QUOTEVIEWS_API BOOL InitQuoteviews();

// The library's screen: a title strip naming the option over the greeks board. Opened
// with no option, it shows the default one (the newest chosen, else the table's opening
// option) once its host has had the chance to hand one. A click on the title opens the
// option selection dialog, unless the screen is a panel that follows its host's option
// (screen name kFollowerScreenName).
inline constexpr char kFollowerScreenName[] = "greeksinfo";
inline constexpr int kGreeksTitleHeight = 22;

class QUOTEVIEWS_API CQuoteviewsScript : public CScriptDllBaseWnd {
  DECLARE_DYNCREATE(CQuoteviewsScript)
 public:
  CQuoteviewsScript();
  ~CQuoteviewsScript() override;

  // code: 9 characters of exchange code, then 31 of full code. Read up to 40 bytes or
  // the first NUL; trailing blanks are dropped; the record found (or NULL) goes to the
  // board with 4124. Returns 0.
  int OnDLLScrnChangeCode(char* lpszCode) override;

  COptGreeksGrid* GetGreeksGrid() const { return m_pGrid; }
  // Before creation: a follower offers no choice of its own.
  void SetFollower(BOOL bFollower) { m_bFollower = bFollower; }
  BOOL IsFollower() const { return m_bFollower; }
  // The title's text: the option's code and name, or the prompt to choose one.
  CString GetTitleText() const;
  // Asks for an option (the dialog) and shows the one chosen, recording it in the
  // exchange history; FALSE when nothing was chosen.
  BOOL ChooseOption();

 protected:
  // The modal option selection dialog; the option chosen or null.
  virtual CODE_TABLE* PickOption(CODE_TABLE* pCurrent);
  void ShowOption(CODE_TABLE* pOption);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnDefaultOption(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CString m_strUnused;
  COptGreeksGrid* m_pGrid = nullptr;  // owned
  BOOL m_bFollower = FALSE;
};

// The export hosts find by name. Every call gives a new, independent window.
extern "C" QUOTEVIEWS_API _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                        CString strName, CSize size);
