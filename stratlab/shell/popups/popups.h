#pragma once
// The canvas's small pop-ups: CBarSearch, a go-to-date window (date picker, time edit,
// search button), and CTagEdit, the edit that renames a canvas's tag, unique among all
// canvases of the process. Both close themselves once the mouse has left them and the
// focus is elsewhere, and free themselves when their window is destroyed.
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"
#include "toolkitex/xtbutton.h"
#include "widgetlegacy/edits.h"

class CCanvas;

enum : UINT {
  ID_POPUP_WINDOW = 10249,
  ID_BARSEARCH_PICKER = 10750,
  ID_BARSEARCH_FRAME = 10251,
  ID_BARSEARCH_TIME = 10253,
  ID_BARSEARCH_SEARCH = 10141,
};

// The behaviour both pop-ups share: a 200 ms timer that asks for the mouse's leaving, and the
// close when it has left with the focus outside and no dialog part of the pop-up open.
class STRATLAB_API CPopupCloser {
 public:
  static constexpr UINT kTimer = 1000;
  // On the timer: asks the system to report the mouse's leaving.
  static void TrackLeave(CWnd* pWnd);
  // TRUE when the focus is in the window or one of its direct children.
  static BOOL HasFocusInside(CWnd* pWnd);
};

class STRATLAB_API CBarSearch : public CWnd {
 public:
  CBarSearch();
  ~CBarSearch() override;

  void SetOwnerCanvas(CCanvas* pCanvas) { m_pCanvas = pCanvas; }
  // FALSE when the "TempEdit" class cannot be registered or a window cannot be made; the
  // caller then frees the object.
  BOOL Create(CWnd* pParent);
  // The picker shows the date, the time edit hhmmss as hh:mm:ss. A year below 1900, a month
  // outside 1-12 or a day outside 1-31 throws an OLE exception E_FAIL; a date the calendar
  // cannot hold, E_INVALIDARG.
  void SetDateTime(UINT nDate, UINT nTime);
  // The date-time the controls give: the picker's date and the time edit's digits, moved by
  // the base shift time.
  LONGLONG GetSearchDateTime();
  int IsDropDown() const { return m_bDropDown; }
  CDateTimeCtrl& GetPicker() { return m_Picker; }
  CWnd& GetTimeEdit() { return m_TimeEdit; }

 protected:
  void Close();
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseLeave();
  afx_msg void OnSearch();
  afx_msg void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnCloseUp(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CDateTimeCtrl m_Picker;
  CWnd m_Frame;
  widgetlegacy::CTimeEdit m_TimeEdit;
  CXTButton m_SearchButton;
  CCanvas* m_pCanvas;
  int m_bDropDown;
  BOOL m_bOwnsItself;
};

class STRATLAB_API CTagEdit : public CEdit {
 public:
  CTagEdit();
  ~CTagEdit() override;

  BOOL Create(CWnd* pParent);
  // Shows the canvas's tag selected, with the focus.
  void SetCanvas(CCanvas* pCanvas);
  int IsMessageShown() const { return m_bMessage; }

 protected:
  void Close();
  void PostNcDestroy() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseLeave();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

  CCanvas* m_pCanvas;
  int m_bMessage;
  BOOL m_bOwnsItself;
};
