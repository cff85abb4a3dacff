/*
 * Wraps the Windows common controls in thin C++ classes, so callers work with typed methods rather
 * than raw window messages. Nearly all the work is in the inline methods: each packs its arguments
 * into WPARAM and LPARAM, sends one control message, and casts the LRESULT back to the type the
 * message returns. Const queries send through ::SendMessage with m_hWnd, while the other senders
 * use the SendMessage inherited from CWnd. The classes add no data members, so the state stays in
 * the native control, and a window must exist before a query or setting has any effect. Handles
 * that come back are turned into framework objects through FromHandle.
 */
#pragma once
// The framework's wrappers of the common controls: up-down, progress, tab, tool tip,
// date-time picker, month calendar, header, list view and tree view.
#include "platform/afxwin.h"
#include "platform/commctrl.h"

// CTabCtrl and CDateTimeCtrl name these two classes before their definitions appear further down.
// Pointers are all they use, so an incomplete type is enough; an inline body up there that called
// a method on one would not compile.
class CToolTipCtrl;
class CMonthCalCtrl;

// Up-down control: a pair of arrows that steps a number, usually shown in a neighbouring "buddy"
// window. Positions go through the 32-bit messages, while the range can be set through either a
// 16-bit or a 32-bit message.
class PLATFORM_AFX_API CSpinButtonCtrl : public CWnd {
  // Declares the run-time class data that IsKindOf and DYNAMIC_DOWNCAST rely on. It needs one
  // matching IMPLEMENT_DYNAMIC in a source file. The DYNAMIC form gives type checks but no
  // creation by class, unlike DECLARE_DYNCREATE.
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  ~CSpinButtonCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // pAccel points to an array of nAccel entries, each pairing a hold time in seconds with the step
  // used from then on. The control expects the entries in ascending order of time.
  BOOL SetAccel(int nAccel, UDACCEL* pAccel) {
    return static_cast<BOOL>(SendMessage(UDM_SETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
  }
  // nAccel is the capacity of the pAccel array. The return value is the number of accelerators the
  // control has set, not a success flag.
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const {
    return static_cast<UINT>(::SendMessage(m_hWnd, UDM_GETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
  }
  // The control accepts 10 for decimal or 16 for hexadecimal. It returns the previous base, or 0
  // when nBase is not one of these, so zero means the base was left alone.
  int SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(nBase), 0)); }
  UINT GetBase() const { return static_cast<UINT>(::SendMessage(m_hWnd, UDM_GETBASE, 0, 0)); }
  // Returns the previous buddy, not the new one, wrapped by FromHandle. In MFC, FromHandle may
  // hand out a temporary object that idle processing deletes, so use the pointer at once and don't
  // store it.
  CWnd* SetBuddy(CWnd* pWndBuddy) {
    return CWnd::FromHandle((HWND)SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy->GetSafeHwnd()), 0));
  }
  CWnd* GetBuddy() const { return CWnd::FromHandle((HWND)::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0)); }
  // Sends the 32-bit message, so positions beyond the range of a short arrive whole. That is why
  // SetPos32 can simply forward here. The result is the previous position.
  int SetPos(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
  // Passes 0 as LPARAM, so the control has nowhere to report a failed read. Call GetPos32 with a
  // BOOL when the caller must tell a real value from an error.
  int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, 0)); }
  int SetPos32(int nPos) { return SetPos(nPos); }
  // The control sets *lpbError to nonzero if the value could not be read, for instance when the
  // buddy text is not a valid number, and to zero on success. With the default nullptr no error is
  // reported.
  int GetPos32(LPBOOL lpbError = nullptr) const {
    return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
  }
  // The up-down message wants the upper limit in the low word and the lower limit in the high
  // word, so the arguments are swapped on purpose. SetRange(0, 100) sends 0x00000064. This is the
  // reverse of CProgressCtrl::SetRange, so don't copy one to the other.
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
  // Each limit gets a whole parameter, so there is no packing and no 16-bit bound. A lower limit
  // greater than the upper one is allowed and reverses the direction of the arrows.
  void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
  // Returns both limits packed as 16-bit halves: upper in the low word, lower in the high word. A
  // range of 0 to 100 comes back as 100. For limits outside a short, use the overload with two
  // references, which goes through the 32-bit query.
  DWORD GetRange() const { return static_cast<DWORD>(::SendMessage(m_hWnd, UDM_GETRANGE, 0, 0)); }
  void GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
  void GetRange32(int& lower, int& upper) const {
    ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
};

// Progress bar. The position setters and StepIt return the position from before the call, so call
// GetPos to learn where the bar ended up.
class PLATFORM_AFX_API CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  ~CProgressCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Here the lower limit is in the low word and the upper in the high word: SetRange(0, 100) sends
  // 0x00640000. Limits that don't fit 16 bits need SetRange32.
  void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
  int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos), 0)); }
  // Moves relative to the current position, and nPos may be negative: the cast to WPARAM keeps the
  // bits and the control reads them back as a signed int.
  int OffsetPos(int nPos) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos), 0)); }
  // Sets the amount StepIt adds, and returns the former amount. The control starts with a step of
  // 10.
  int SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep), 0)); }
  // Advances by the step from SetStep. With a step of 10 and a position of 30, it returns 30 and
  // leaves the bar at 40. Past the upper limit the bar starts over from the beginning instead of
  // stopping there.
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT, 0, 0)); }
  // Returns the former color, or CLR_DEFAULT if the bar was using the default. The color shows
  // just in the classic look; with visual styles enabled the theme decides it.
  COLORREF SetBarColor(COLORREF clrBar) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, clrBar)); }
  COLORREF SetBkColor(COLORREF clrNew) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, clrNew)); }
  COLORREF GetBarColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_GETBARCOLOR, 0, 0)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_GETBKCOLOR, 0, 0)); }
};

// Tab control: a row of labels or buttons, addressed by zero-based index. It draws the tabs alone;
// showing the right page for the selected tab is up to the owner, with AdjustRect giving the area
// for it.
class PLATFORM_AFX_API CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  ~CTabCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  CImageList* GetImageList() const {
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, TCM_GETIMAGELIST, 0, 0));
  }
  // Returns the image list that was set before. The tab control does not destroy its image list,
  // so the caller must keep the list alive while the control uses it and free it afterwards.
  CImageList* SetImageList(CImageList* pImageList) {
    return CImageList::FromHandle(
        (HIMAGELIST)SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList->GetSafeHandle())));
  }
  int GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
  // The caller fills in the mask first, since it selects the fields the control will write. To
  // read text, pszText must point to a buffer and cchTextMax must give its size.
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<BOOL>(SendMessage(TCM_SETITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  // Changes how many bytes of application data each tab carries. The control accepts this just
  // while it has no tabs, so call it before the first InsertItem. With a size other than that of
  // an LPARAM, callers need their own item structure in place of TCITEM.
  BOOL SetItemExtra(int nBytes) { return static_cast<BOOL>(SendMessage(TCM_SETITEMEXTRA, static_cast<WPARAM>(nBytes), 0)); }
  BOOL GetItemRect(int nItem, LPRECT lpRect) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
  }
  int GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)); }
  // Returns the index of the tab selected before, or -1 if there was none. Selecting this way
  // sends no TCN_SELCHANGING or TCN_SELCHANGE, so the caller must switch the page itself.
  int SetCurSel(int nItem) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(nItem), 0)); }
  // Differs from SetCurSel by style. With TCS_BUTTONS the focus moves but the selected tab stays;
  // without it the focused tab also becomes the selected one, and the parent gets the selection
  // change notifications.
  void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(nItem), 0); }
  int GetCurFocus() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURFOCUS, 0, 0)); }
  CSize SetItemSize(CSize size);
  void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
  int GetRowCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETROWCOUNT, 0, 0)); }
  CToolTipCtrl* GetToolTips() const;
  void SetToolTips(CToolTipCtrl* pWndTip);
  int SetMinTabWidth(int cx) { return static_cast<int>(SendMessage(TCM_SETMINTABWIDTH, 0, cx)); }
  void DeselectAll(BOOL fExcludeFocus) { SendMessage(TCM_DESELECTALL, fExcludeFocus, 0); }
  // Just the low word of LPARAM carries the flag, which is why fHighlight goes through MAKELPARAM
  // with a zero high word.
  BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE) {
    return static_cast<BOOL>(SendMessage(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(idItem), MAKELPARAM(fHighlight, 0)));
  }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(::SendMessage(m_hWnd, TCM_GETEXTENDEDSTYLE, 0, 0)); }
  // The message takes the mask in WPARAM and the styles in LPARAM, the opposite of the parameter
  // order here. A zero mask, the default, means dwNewStyle replaces all extended styles. With a
  // nonzero mask, just the bits in the mask change. The former styles are returned.
  DWORD SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask = 0) {
    return static_cast<DWORD>(SendMessage(TCM_SETEXTENDEDSTYLE, dwExMask, dwNewStyle));
  }
  // Returns the index of the new tab, or -1 on failure. Index 0 is a valid result, so don't test
  // it as a Boolean.
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  LONG InsertItem(int nItem, LPCSTR lpszItem);
  LONG InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  LONG InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(nItem), 0)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS, 0, 0)); }
  // Converts *lpRect in place. With bLarger TRUE, a wanted page area becomes the window size that
  // holds it; with FALSE, a window rectangle becomes the page area left below or beside the tabs.
  void AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect)); }
  // The control also updates the image index of each tab, so the tabs keep the pictures they had
  // when later images move down by one.
  void RemoveImage(int nImage) { SendMessage(TCM_REMOVEIMAGE, static_cast<WPARAM>(nImage), 0); }
  int HitTest(TCHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(::SendMessage(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  // In MFC a parent offers certain notifications, such as owner-draw requests, to the child
  // control first through this hook. Returning TRUE ends the handling here, and FALSE lets the
  // parent go on with it.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Tool tip window that serves many tools. A tool is identified by its window together with an id,
// which is why pWnd and nIDTool appear as a pair in the methods below.
class PLATFORM_AFX_API CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  ~CToolTipCtrl() override;
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  BOOL GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  void SetToolInfo(LPTOOLINFO lpToolInfo) { SendMessage(TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(lpToolInfo)); }
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  int GetToolCount() const { return static_cast<int>(::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)); }
  int GetDelayTime(DWORD dwDuration) const {
    return static_cast<int>(::SendMessage(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0));
  }
  // Sets all three delays from one number: the control takes nDelay as the initial delay, ten
  // times it for how long the tip stays, and a fifth of it for moving between tools.
  // SetDelayTime(500) gives 500, 5000 and 100 milliseconds.
  void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay)); }
  // Sets the one delay that dwDuration names, a TTDT_ value. The time travels in the low word, so
  // it is limited to 16 bits. The two overloads are told apart by argument count alone.
  void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
  COLORREF GetTipBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, TTM_GETTIPBKCOLOR, 0, 0)); }
  COLORREF GetTipTextColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, TTM_GETTIPTEXTCOLOR, 0, 0)); }
  void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr, 0); }
  void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr, 0); }
  int GetMaxTipWidth() const { return static_cast<int>(::SendMessage(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0)); }
  // Besides limiting the width, setting one makes the control break long text into several lines.
  // A width of -1 removes the limit. The previous width is returned.
  int SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
  void GetMargin(LPRECT lprc) const { ::SendMessage(m_hWnd, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(lprc)); }
  void SetMargin(LPRECT lprc) { SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(lprc)); }
  BOOL SetTitle(UINT uIcon, LPCSTR lpstrTitle) {
    return static_cast<BOOL>(SendMessage(TTM_SETTITLE, uIcon, reinterpret_cast<LPARAM>(lpstrTitle)));
  }
  void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate, 0); }
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  // By default the text is LPSTR_TEXTCALLBACK, a marker value and not a string. It makes the
  // control ask for the text with a notification when the tip is about to show, so never read
  // through it as a pointer.
  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;
  // Tools that were not added with TTF_SUBCLASS depend on this: the control sees mouse messages
  // for them just when the application passes them on, typically from PreTranslateMessage. Without
  // the relay, such tips don't appear.
  void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void Update() { SendMessage(TTM_UPDATE, 0, 0); }
  void Pop() { SendMessage(TTM_POP, 0, 0); }
  void Popup() { SendMessage(TTM_POPUP, 0, 0); }

 private:
  void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

// Date and time picker with an optional drop-down calendar. Overloads accept COleDateTime, CTime
// or SYSTEMTIME; their return types differ, so check the one in use before testing a result.
class PLATFORM_AFX_API CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)
 public:
  ~CDateTimeCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  COLORREF GetMonthCalColor(int iColor) const {
    return static_cast<COLORREF>(::SendMessage(m_hWnd, DTM_GETMCCOLOR, static_cast<WPARAM>(iColor), 0));
  }
  COLORREF SetMonthCalColor(int iColor, COLORREF ref) {
    return static_cast<COLORREF>(SendMessage(DTM_SETMCCOLOR, static_cast<WPARAM>(iColor), ref));
  }
  // A null pstrFormat puts back the default format for the control's style.
  BOOL SetFormat(LPCSTR pstrFormat) {
    return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(pstrFormat)));
  }
  // The calendar is a separate child window that exists while it is dropped down, so a pointer
  // obtained here is of no use once it has closed.
  CMonthCalCtrl* GetMonthCalCtrl() const;
  CFont* GetMonthCalFont() const { return CFont::FromHandle((HFONT)::SendMessage(m_hWnd, DTM_GETMCFONT, 0, 0)); }
  void SetMonthCalFont(HFONT hFont, BOOL bRedraw = TRUE) {
    SendMessage(DTM_SETMCFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
  }
  BOOL SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange);
  DWORD GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const;
  BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
  DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;
  BOOL SetTime(const COleDateTime& timeNew);
  BOOL SetTime(const CTime* pTimeNew);
  // The default argument makes a bare SetTime() choose this overload. A literal nullptr would
  // match the CTime pointer overload equally well and not compile, so cast it or leave the
  // argument out.
  BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr);
  BOOL GetTime(COleDateTime& timeDest) const;
  DWORD GetTime(CTime& timeDest) const;
  // Returns a GDT_ code, not a Boolean. GDT_VALID is 0, so success is zero; GDT_NONE means that
  // the control has DTS_SHOWNONE and its check box is cleared, in which case *pTimeDest holds no
  // date.
  DWORD GetTime(LPSYSTEMTIME pTimeDest) const {
    return static_cast<DWORD>(::SendMessage(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
  }
  void CloseMonthCal() { SendMessage(DTM_CLOSEMONTHCAL, 0, 0); }
};

// Month calendar. The single-date calls, SetCurSel and GetCurSel, work just without the
// MCS_MULTISELECT style; with it, the control fails them.
class PLATFORM_AFX_API CMonthCalCtrl : public CWnd {
  DECLARE_DYNAMIC(CMonthCalCtrl)
 public:
  ~CMonthCalCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Gives the smallest size that shows one whole month in the current font. Its left and top are
  // zero, so use the right and bottom as width and height.
  BOOL GetMinReqRect(RECT* pRect) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(pRect)));
  }
  BOOL SetCurSel(const COleDateTime& refDateTime);
  // const applies to the pointer here, not to the SYSTEMTIME it points to, so a caller holding a
  // const SYSTEMTIME can't pass its address without a cast.
  BOOL SetCurSel(const LPSYSTEMTIME pDateTime) {
    return static_cast<BOOL>(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
  }
  BOOL GetCurSel(COleDateTime& refDateTime) const;
  BOOL GetCurSel(LPSYSTEMTIME pDateTime) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
  }
  void SetToday(const COleDateTime& refDateTime);
  void SetToday(const LPSYSTEMTIME pDateTime) { SendMessage(MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime)); }
  BOOL GetToday(COleDateTime& refDateTime) const;
  BOOL SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange);
  DWORD GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const;
  COLORREF SetColor(int nRegion, COLORREF ref) {
    return static_cast<COLORREF>(SendMessage(MCM_SETCOLOR, static_cast<WPARAM>(nRegion), ref));
  }
  // The caller must set cbSize and the point before the call. The control fills in the rest, and
  // the returned MCHT_ code tells which part was hit.
  DWORD HitTest(PMCHITTESTINFO pMCHitTest) {
    return static_cast<DWORD>(SendMessage(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(pMCHitTest)));
  }
};

// Column header bar. An item's index stays the same when the user drags columns around; its place
// on screen is a separate order, which the order-array methods and OrderToIndex deal with.
class PLATFORM_AFX_API CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
 public:
  ~CHeaderCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEM, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
  }
  BOOL SetItem(int nPos, HDITEM* pHeaderItem) {
    return static_cast<BOOL>(SendMessage(HDM_SETITEM, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
  }
  CImageList* GetImageList() const {
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, HDM_GETIMAGELIST, 0, 0));
  }
  CImageList* SetImageList(CImageList* pImageList) {
    return CImageList::FromHandle(
        (HIMAGELIST)SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList->GetSafeHandle())));
  }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
  }
  // piArray must have room for iCount integers, and iCount should be at least GetItemCount(). The
  // array receives item indexes from left to right. The arguments are in the reverse order of
  // SetOrderArray.
  BOOL GetOrderArray(LPINT piArray, int iCount) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
  }
  BOOL SetOrderArray(int iCount, LPINT piArray) {
    return static_cast<BOOL>(SendMessage(HDM_SETORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
  }
  // Maps a place on screen to an item index. With an order array of {2, 0, 1}, OrderToIndex(0)
  // gives 2, since item 2 is leftmost.
  int OrderToIndex(int nOrder) const {
    return static_cast<int>(::SendMessage(m_hWnd, HDM_ORDERTOINDEX, static_cast<WPARAM>(nOrder), 0));
  }
  // Inserts before nPos; a position at or beyond the item count appends. Returns the new index, or
  // -1 on failure.
  int InsertItem(int nPos, HDITEM* phdi) {
    return static_cast<int>(SendMessage(HDM_INSERTITEM, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(phdi)));
  }
  BOOL DeleteItem(int nPos) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(nPos), 0)); }
  // Moves nothing itself. From the rectangle in pHeaderLayout, the control works out the size and
  // position the header should have and writes them to its WINDOWPOS, and shrinks the rectangle to
  // what is left below it.
  BOOL Layout(HDLAYOUT* pHeaderLayout) {
    return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(pHeaderLayout)));
  }
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) {
    return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo)));
  }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// List view, with rows addressed by item index and columns by subitem. Indexes shift when items
// are inserted, deleted or sorted, so use the item data to identify a row for longer.
class PLATFORM_AFX_API CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  ~CListCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  COLORREF GetBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETBKCOLOR, 0, 0)); }
  BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, cr)); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTCOLOR, 0, 0)); }
  BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, cr)); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0)); }
  BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr)); }
  CImageList* GetImageList(int nImageList) const {
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList), 0));
  }
  // nImageListType is an LVSIL_ value. Unless the control has the LVS_SHAREIMAGELISTS style, it
  // destroys its image lists along with itself, so the caller must not free them as well. The
  // previous list is returned.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                                                          reinterpret_cast<LPARAM>(pImageList->GetSafeHandle())));
  }
  int GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
  // In an LVS_OWNERDATA list this sets the real number of rows. In other lists it merely reserves
  // memory ahead of many insertions, and GetItemCount does not change.
  void SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems), 0); }
  // The default flag keeps the control from repainting rows that the new count does not affect,
  // unlike SetItemCount, which passes no flags. The flags apply to LVS_OWNERDATA lists.
  BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(iCount), dwFlags));
  }
  BOOL GetItem(LVITEM* pItem) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  BOOL SetItem(const LVITEM* pItem) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  UINT GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
  }
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  // The control uses just state and stateMask of *pItem, and the mask says which bits to change.
  // An nItem of -1 applies the change to all items.
  BOOL SetItemState(int nItem, LVITEM* pItem) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)));
  }
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
  // The search starts after nItem and leaves it out, so pass -1 to include the first row. To walk
  // the selection, call with LVNI_SELECTED and feed each result back in until -1 comes back.
  int GetNextItem(int nItem, int nFlags) const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
  }
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEMPOSITION, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpPoint)));
  }
  // Measures the text alone in the current font. Add some padding before using the result as a
  // column width, or the text is cut short.
  int GetStringWidth(LPCSTR lpsz) const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(lpsz)));
  }
  CEdit* GetEditControl() const { return (CEdit*)CWnd::FromHandle((HWND)::SendMessage(m_hWnd, LVM_GETEDITCONTROL, 0, 0)); }
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
  }
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
  }
  int GetColumnWidth(int nCol) const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol), 0));
  }
  // cx may also be LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER. These are negative, so they go out
  // as low words such as 0xFFFF for -1, the form the message expects.
  BOOL SetColumnWidth(int nCol, int cx) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
  }
  BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1) const;
  BOOL SetColumnOrderArray(int iCount, LPINT piArray) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
  }
  BOOL GetViewRect(LPRECT lpRect) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(lpRect)));
  }
  int GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0)); }
  int GetCountPerPage() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)); }
  BOOL GetOrigin(LPPOINT lpPoint) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(lpPoint)));
  }
  UINT GetSelectedCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)); }
  int GetSelectionMark() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETSELECTIONMARK, 0, 0)); }
  int SetSelectionMark(int iIndex) {
    return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex));
  }
  DWORD GetExtendedStyle() const {
    return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  }
  // Sends a zero mask, so dwNewStyle replaces all extended styles. To add one and keep the others,
  // pass GetExtendedStyle() combined with the new bit. The former styles are returned.
  DWORD SetExtendedStyle(DWORD dwNewStyle) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
  }
  // The cast does no run-time check: FromHandle gives a CWnd pointer, and the code relies on the
  // window being a header.
  CHeaderCtrl* GetHeaderCtrl() const {
    return (CHeaderCtrl*)CWnd::FromHandle((HWND)::SendMessage(m_hWnd, LVM_GETHEADER, 0, 0));
  }
  int GetHotItem() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETHOTITEM, 0, 0)); }
  int SetHotItem(int iIndex) { return static_cast<int>(SendMessage(LVM_SETHOTITEM, static_cast<WPARAM>(iIndex), 0)); }
  BOOL GetCheck(int nItem) const;
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
  DWORD GetView() const { return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETVIEW, 0, 0)); }
  // Returns 1 on success and -1 on failure. Both are nonzero, so compare with 1.
  int SetView(int iView) { return static_cast<int>(SendMessage(LVM_SETVIEW, static_cast<WPARAM>(iView), 0)); }

  // The position comes from pItem->iItem, so WPARAM is 0, and iSubItem must be 0 because this adds
  // whole rows. In a sorted list the row may land elsewhere, so use the returned index for later
  // calls; -1 means failure.
  int InsertItem(const LVITEM* pItem) {
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  int InsertItem(int nItem, LPCSTR lpszItem);
  int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS, 0, 0)); }
  // The item at nStart is left out of the search, and -1 starts from the top. Returns the index
  // found, or -1.
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_FINDITEM, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
  }
  int HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo) {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
  }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), MAKELPARAM(bPartialOK, 0)));
  }
  BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
  // Marks the rows from nFirst to nLast, both included, as needing a repaint. The drawing waits
  // for the next WM_PAINT; call UpdateWindow to have it at once.
  BOOL RedrawItems(int nFirst, int nLast) {
    return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
  }
  BOOL Arrange(UINT nCode) { return static_cast<BOOL>(SendMessage(LVM_ARRANGE, nCode, 0)); }
  // The control needs the LVS_EDITLABELS style and the focus. The edit window is destroyed when
  // editing ends, so don't keep the pointer.
  CEdit* EditLabel(int nItem) {
    return (CEdit*)CWnd::FromHandle((HWND)SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(nItem), 0));
  }
  int InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
  }
  int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol), 0)); }
  BOOL Update(int nItem) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(nItem), 0)); }
  // The callback receives the lParam values of two items, not their indexes, so each item needs
  // distinct data from SetItemData or insertion. dwData is passed through as the third argument.
  // Indexes held from before the call no longer match their rows.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
  }
  // Same parameters as SortItems, but here the callback receives the current indexes of the two
  // items. It suits comparing by displayed text when the item data holds nothing useful.
  BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMSEX, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
  }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Tree view. Items are named by HTREEITEM handles, which stay valid until the item is deleted,
// whatever is inserted or sorted around it.
class PLATFORM_AFX_API CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  ~CTreeCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
  UINT GetCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, TVM_GETCOUNT, 0, 0)); }
  UINT GetIndent() const { return static_cast<UINT>(::SendMessage(m_hWnd, TVM_GETINDENT, 0, 0)); }
  void SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent, 0); }
  CImageList* GetImageList(int nImageList) const {
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, TVM_GETIMAGELIST, static_cast<WPARAM>(nImageList), 0));
  }
  CImageList* SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                                                          reinterpret_cast<LPARAM>(pImageList->GetSafeHandle())));
  }
  // The one query behind the navigation methods below: nCode is the TVGN_ relation to follow from
  // hItem. Null means there is no such item. The calls for the root, the selection, the drop
  // target and the first visible item pass nullptr, as those need no starting item.
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return (HTREEITEM)::SendMessage(m_hWnd, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem));
  }
  HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  // "Visible" includes items scrolled out of view as long as their parents are expanded. hItem
  // must itself be visible for the control to answer properly.
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  BOOL GetItem(TVITEM* pItem) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  CString GetItemText(HTREEITEM hItem) const;
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    return static_cast<UINT>(::SendMessage(m_hWnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
  }
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItem(TVITEM* pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
               UINT nStateMask, LPARAM lParam);
  BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  CEdit* GetEditControl() const { return (CEdit*)CWnd::FromHandle((HWND)::SendMessage(m_hWnd, TVM_GETEDITCONTROL, 0, 0)); }
  UINT GetVisibleCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, TVM_GETVISIBLECOUNT, 0, 0)); }
  BOOL GetCheck(HTREEITEM hItem) const;
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
  COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, clr)); }
  COLORREF SetTextColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, clr)); }
  // Returns the previous height in pixels. A height of -1 restores the default. Without the
  // TVS_NONEVENHEIGHT style the control rounds odd heights down, so 17 becomes 16.
  SHORT SetItemHeight(SHORT cyHeight) { return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(cyHeight), 0)); }
  SHORT GetItemHeight() const { return static_cast<SHORT>(::SendMessage(m_hWnd, TVM_GETITEMHEIGHT, 0, 0)); }

  // hParent and hInsertAfter in the structure decide the place. Returns the new handle, or null on
  // failure.
  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    return (HTREEITEM)SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(lpInsertStruct));
  }
  HTREEITEM InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  // Two integers after the text select this overload, so InsertItem(text, 0, 0) means image 0 for
  // both states, not a null parent and a null sibling.
  HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  // Removes the item together with its whole subtree, so handles to its descendants become invalid
  // too.
  BOOL DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem))); }
  // TVI_ROOT is a special handle that stands above the top-level items, so deleting it empties the
  // tree.
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  // Shared by the three methods below; nCode decides whether hItem becomes the selection, the drop
  // highlight or the top row. For the first two, a null hItem clears the current one.
  BOOL Select(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
  BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
  BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
  CEdit* EditLabel(HTREEITEM hItem) {
    return (CEdit*)CWnd::FromHandle((HWND)SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(hItem)));
  }
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const {
    return (HTREEITEM)::SendMessage(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo));
  }
  // Sorts the direct children of hItem alphabetically by text. Deeper levels keep their order, so
  // sorting a whole tree takes one call per parent.
  BOOL SortChildren(HTREEITEM hItem) {
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem)));
  }
  // The structure names the parent, the callback and a value passed through to it. As with
  // CListCtrl::SortItems, the callback gets the lParam of each item and not its handle.
  BOOL SortChildrenCB(LPTVSORTCB pSort) {
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort)));
  }
  // Expands collapsed parents and scrolls as needed. The result is nonzero just when the control
  // scrolled without expanding anything, so zero does not mean failure.
  BOOL EnsureVisible(HTREEITEM hItem) {
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)));
  }
};
