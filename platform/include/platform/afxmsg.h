/*
 * Builds the rows of a message map. A row holds the message, a notification code, the first and
 * last id, a signature kind, an optional pointer to a message variable and a captureless lambda.
 * The lambda receives its arguments in an AFX_MSGCALL, takes them apart, calls the handler on the
 * object cast to ThisClass, and leaves any answer in the call's result field. Its return value
 * says whether the message counts as handled: AFX_THUNK reports TRUE whatever the handler did,
 * while AFX_THUNK_EX lets the row decide. Because the lambda makes an ordinary call, a handler
 * whose parameters do not fit is rejected at compile time.
 */
#pragma once
// Message-map entries. Each macro makes one AFX_MSGMAP_ENTRY whose thunk cracks the
// message and calls the handler with MFC's signature. Member handlers are named as
// &Class::Handler. Used between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP (afxwin.h).

#define AFX_THUNK(...)                                                 \
  [](CCmdTarget* _pT, AFX_MSGCALL& _c) -> BOOL {                       \
    ThisClass* _p = static_cast<ThisClass*>(_pT);                      \
    (void)_p;                                                          \
    (void)_c;                                                          \
    __VA_ARGS__;                                                       \
    return TRUE;                                                       \
  }
// Has no closing return, so the statements passed in must return a BOOL themselves on each path.
// Used where the handler or a flag decides whether the message is finished.
#define AFX_THUNK_EX(...)                                              \
  [](CCmdTarget* _pT, AFX_MSGCALL& _c) -> BOOL {                       \
    ThisClass* _p = static_cast<ThisClass*>(_pT);                      \
    (void)_p;                                                          \
    (void)_c;                                                          \
    __VA_ARGS__;                                                       \
  }
// The statements travel as variadic arguments because the commas inside a call would otherwise
// split them into separate macro arguments. The row ends with its own comma, so map lines are
// written without separators.
#define AFX_WM_ENTRY(msg, ...) {(UINT)(msg), 0, 0, 0, AfxSig_msg, nullptr, AFX_THUNK(__VA_ARGS__)},
// Adding WM_REFLECT_BASE gives the reflected message a number of its own, so a class can handle
// both a message from its children and the same message sent back to itself.
#define AFX_REFLECT_ENTRY(msg, ...) \
  {(UINT)(WM_REFLECT_BASE + (msg)), 0, 0, 0, AfxSig_reflect, nullptr, AFX_THUNK(__VA_ARGS__)},

// Parameter crackers used by the thunks.
#define AFX_PT_LPARAM CPoint(GET_X_LPARAM(_c.lParam), GET_Y_LPARAM(_c.lParam))
// The handle can be null, for example in WM_SETFOCUS when no window had the focus before, so
// handlers must be ready for having no window.
#define AFX_WND_WPARAM CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam))
#define AFX_WND_LPARAM CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam))
// Takes the bare method name, not &Class::Handler, since it is pasted after _p->. The coordinates
// are signed: an lParam of 0xFFF60014 gives x = 20 and y = -10, which happens on monitors left of
// or above the primary one and during capture.
#define AFX_MOUSE_ENTRY(msg, fn) AFX_WM_ENTRY(msg, _p->fn((UINT)_c.wParam, AFX_PT_LPARAM))
// Splits lParam into repeat count and key flags. For 0xC01E0001 the handler gets a count of 1 and
// flags of 0xC01E, whose low byte 0x1E is the scan code.
#define AFX_KEY_ENTRY(msg, fn) \
  AFX_WM_ENTRY(msg, _p->fn((UINT)_c.wParam, (UINT)LOWORD(_c.lParam), (UINT)HIWORD(_c.lParam)))

// ---- Window messages -------------------------------------------------------------------

#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, _c.result = _p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(_c.lParam)))
// A result of FALSE makes window creation fail here, whereas a WM_CREATE handler refuses with -1.
#define ON_WM_NCCREATE() \
  AFX_WM_ENTRY(WM_NCCREATE, _c.result = _p->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(_c.lParam)))
// Child windows still exist at this point, so handlers can still reach them.
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, _p->OnDestroy())
// The last message a window normally receives; its children are already gone.
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, _p->OnNcDestroy())
// The two numbers are the client area, not the outer window. A minimised window reports 0 by 0, so
// layout code must cope with empty sizes.
#define ON_WM_SIZE() \
  AFX_WM_ENTRY(WM_SIZE, _p->OnSize((UINT)_c.wParam, (short)LOWORD(_c.lParam), (short)HIWORD(_c.lParam)))
// The handler may edit the drag rectangle in place. The result is set to TRUE afterwards so that
// Windows uses the edited rectangle.
#define ON_WM_SIZING() \
  AFX_WM_ENTRY(WM_SIZING, _p->OnSizing((UINT)_c.wParam, reinterpret_cast<LPRECT>(_c.lParam)); _c.result = TRUE)
// The casts to short keep positions signed: a low word of 0xFFF8 becomes -8 rather than 65528.
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, _p->OnMove((short)LOWORD(_c.lParam), (short)HIWORD(_c.lParam)))
// Works as WM_SIZING does, with the moving window's rectangle open to change.
#define ON_WM_MOVING() \
  AFX_WM_ENTRY(WM_MOVING, _p->OnMoving((UINT)_c.wParam, reinterpret_cast<LPRECT>(_c.lParam)); _c.result = TRUE)
// The thunk reports the message as handled, so the handler has to validate the update region,
// usually through a paint DC; otherwise Windows keeps sending WM_PAINT.
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, _p->OnPaint())
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, _p->OnNcPaint())
// A nonzero result tells Windows the background is done. With zero, the next BeginPaint reports
// that erasing is still needed.
#define ON_WM_ERASEBKGND() \
  AFX_WM_ENTRY(WM_ERASEBKGND, _c.result = _p->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(_c.wParam))))
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, _p->OnTimer((UINT_PTR)_c.wParam))
// Counts as handled whatever the handler does, so the window stays open unless the handler
// destroys it or calls the default processing.
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, _p->OnClose())
// The second argument is 0 when the message comes from a ShowWindow call, and otherwise gives the
// reason, such as a parent being minimised.
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, _p->OnShowWindow((BOOL)_c.wParam, (UINT)_c.lParam))
// The high word is nonzero for a minimised window, but not necessarily 1, so test it for nonzero
// instead of comparing it with TRUE.
#define ON_WM_ACTIVATE() \
  AFX_WM_ENTRY(WM_ACTIVATE, _p->OnActivate(LOWORD(_c.wParam), AFX_WND_LPARAM, (BOOL)HIWORD(_c.wParam)))
#define ON_WM_ACTIVATEAPP() AFX_WM_ENTRY(WM_ACTIVATEAPP, _p->OnActivateApp((BOOL)_c.wParam, (DWORD)_c.lParam))
// The result chooses whether the click activates the window and whether it is then delivered, with
// values such as MA_NOACTIVATE. The low word of lParam is the hit-test code, the high word the
// mouse message.
#define ON_WM_MOUSEACTIVATE()                                                                          \
  AFX_WM_ENTRY(WM_MOUSEACTIVATE, _c.result = _p->OnMouseActivate(AFX_WND_WPARAM, LOWORD(_c.lParam), \
                                                                 HIWORD(_c.lParam)))
// When the window is being deactivated, a result of FALSE prevents the change.
#define ON_WM_NCACTIVATE() AFX_WM_ENTRY(WM_NCACTIVATE, _c.result = _p->OnNcActivate((BOOL)_c.wParam))
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, _p->OnSetFocus(AFX_WND_WPARAM))
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, _p->OnKillFocus(AFX_WND_WPARAM))
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, _p->OnEnable((BOOL)_c.wParam))
// Limits are returned by editing the structure. A top-level window can get this message before
// WM_NCCREATE, so the handler cannot rely on anything set up in OnCreate.
#define ON_WM_GETMINMAXINFO() \
  AFX_WM_ENTRY(WM_GETMINMAXINFO, _p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(_c.lParam)))
// Sent before the change, so edits to the structure alter the position or size that takes effect.
#define ON_WM_WINDOWPOSCHANGING() \
  AFX_WM_ENTRY(WM_WINDOWPOSCHANGING, _p->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(_c.lParam)))
// Sent after the change. WM_SIZE and WM_MOVE are produced by the default processing of this
// message, so a handler that does not pass it on stops both.
#define ON_WM_WINDOWPOSCHANGED() \
  AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, _p->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(_c.lParam)))
// When the first argument is FALSE, lParam really points to a single RECT. The cast is the same in
// both cases, so then only the first rectangle of the structure may be touched.
#define ON_WM_NCCALCSIZE() \
  AFX_WM_ENTRY(WM_NCCALCSIZE, _p->OnNcCalcSize((BOOL)_c.wParam, reinterpret_cast<NCCALCSIZE_PARAMS*>(_c.lParam)))
// The point is in screen coordinates, unlike that of the client mouse messages.
#define ON_WM_NCHITTEST() AFX_WM_ENTRY(WM_NCHITTEST, _c.result = (LRESULT)_p->OnNcHitTest(AFX_PT_LPARAM))
// TRUE ends the processing; with FALSE the default handling may set another cursor.
#define ON_WM_SETCURSOR() \
  AFX_WM_ENTRY(WM_SETCURSOR, _c.result = _p->OnSetCursor(AFX_WND_WPARAM, LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
// Reaches only windows whose class has the CS_DBLCLKS style, and replaces the second
// WM_LBUTTONDOWN of the pair.
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
// Arrives only after a TrackMouseEvent request, which is used up once the message has been sent.
#define ON_WM_MOUSEHOVER() AFX_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
// Needs a TrackMouseEvent request too, to be renewed each time the mouse comes back.
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY(WM_MOUSELEAVE, _p->OnMouseLeave())
#define ON_WM_NCMOUSELEAVE() AFX_WM_ENTRY(WM_NCMOUSELEAVE, _p->OnNcMouseLeave())
// The cast to short keeps the direction: a wParam of 0xFF880000 gives no key flags and a delta of
// -120, one notch towards the user. The point is in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                              \
  AFX_WM_ENTRY(WM_MOUSEWHEEL, _c.result = _p->OnMouseWheel(LOWORD(_c.wParam), (short)HIWORD(_c.wParam), \
                                                           AFX_PT_LPARAM))
// Shares the mouse entry, but for the non-client messages the first argument is a hit-test code
// instead of key flags, and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN() AFX_MOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_MOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_MOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_MOUSE_ENTRY(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCMOUSEMOVE() AFX_MOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
// The window passed is the one gaining the capture, not the one losing it.
#define ON_WM_CAPTURECHANGED() AFX_WM_ENTRY(WM_CAPTURECHANGED, _p->OnCaptureChanged(AFX_WND_LPARAM))
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
// Alt combinations such as Alt+F4 take effect in the default processing, so a handler that does
// not pass the key on disables them.
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_ENTRY(WM_SYSCHAR, OnSysChar)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, _c.result = (LRESULT)_p->OnGetDlgCode())
// Windows uses the low four bits of the command internally and they are passed on unmasked.
// Compare after masking with 0xFFF0: 0xF012 becomes 0xF010, which is SC_MOVE.
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, _p->OnSysCommand((UINT)_c.wParam, _c.lParam))
// When the menu is requested from the keyboard the point is (-1, -1), and the handler has to
// choose a place itself.
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, _p->OnContextMenu(AFX_WND_WPARAM, AFX_PT_LPARAM))
// The data belongs to the sender and is valid only during the call, so copy whatever must be kept.
#define ON_WM_COPYDATA() \
  AFX_WM_ENTRY(WM_COPYDATA, _c.result = _p->OnCopyData(AFX_WND_WPARAM, reinterpret_cast<COPYDATASTRUCT*>(_c.lParam)))
// WM_CTLCOLOR stands for the seven WM_CTLCOLOR* messages.
#define ON_WM_CTLCOLOR()                                                                                     \
  AFX_WM_ENTRY(WM_CTLCOLOR, _c.result = (LRESULT)_p->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(_c.wParam)), \
                                                                AFX_WND_LPARAM, AfxCtlColorType(_c.message)))
// The first argument is the control's id, or 0 when a menu sent the message.
#define ON_WM_DRAWITEM() \
  AFX_WM_ENTRY(WM_DRAWITEM, _p->OnDrawItem((int)_c.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(_c.lParam)); _c.result = TRUE)
// The handler fills in the item size in the structure; the result is set only after it has
// returned.
#define ON_WM_MEASUREITEM()                                                                           \
  AFX_WM_ENTRY(WM_MEASUREITEM, _p->OnMeasureItem((int)_c.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(_c.lParam)); \
               _c.result = TRUE)
// The result carries the sort order: -1, 0 or 1 for before, equal or after.
#define ON_WM_COMPAREITEM()                                                                     \
  AFX_WM_ENTRY(WM_COMPAREITEM,                                                                  \
               _c.result = _p->OnCompareItem((int)_c.wParam, reinterpret_cast<LPCOMPAREITEMSTRUCT>(_c.lParam)))
#define ON_WM_DELETEITEM() \
  AFX_WM_ENTRY(WM_DELETEITEM, _p->OnDeleteItem((int)_c.wParam, reinterpret_cast<LPDELETEITEMSTRUCT>(_c.lParam)))
// The scroll bar argument has no window behind it when the window's own bar is used. Sliders send
// this message as well, so the C-style cast does not prove that the object is a CScrollBar. The
// position has 16 bits; longer ranges need GetScrollInfo.
#define ON_WM_HSCROLL()                                                                        \
  AFX_WM_ENTRY(WM_HSCROLL, _p->OnHScroll(LOWORD(_c.wParam), (short)HIWORD(_c.wParam),          \
                                         (CScrollBar*)CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam))))
#define ON_WM_VSCROLL()                                                                        \
  AFX_WM_ENTRY(WM_VSCROLL, _p->OnVScroll(LOWORD(_c.wParam), (short)HIWORD(_c.wParam),          \
                                         (CScrollBar*)CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam))))
// The first argument is passed whole: its low word is the event, and its high word the child's id
// for creation and destruction.
#define ON_WM_PARENTNOTIFY() AFX_WM_ENTRY(WM_PARENTNOTIFY, _p->OnParentNotify((UINT)_c.wParam, _c.lParam))
#define ON_WM_STYLECHANGED() \
  AFX_WM_ENTRY(WM_STYLECHANGED, _p->OnStyleChanged((int)_c.wParam, reinterpret_cast<LPSTYLESTRUCT>(_c.lParam)))
// Sent before the style is applied, so the handler can still change the new style in the
// structure.
#define ON_WM_STYLECHANGING() \
  AFX_WM_ENTRY(WM_STYLECHANGING, _p->OnStyleChanging((int)_c.wParam, reinterpret_cast<LPSTYLESTRUCT>(_c.lParam)))
#define ON_WM_INITMENU() AFX_WM_ENTRY(WM_INITMENU, _p->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(_c.wParam))))
// The last argument is TRUE for the window menu, whose items are usually left alone.
#define ON_WM_INITMENUPOPUP()                                                                             \
  AFX_WM_ENTRY(WM_INITMENUPOPUP, _p->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(_c.wParam)), \
                                                     LOWORD(_c.lParam), (BOOL)HIWORD(_c.lParam)))
// Flags of 0xFFFF together with a null menu mean that the menu was closed. The first argument is a
// position instead of a command id when the item opens a submenu.
#define ON_WM_MENUSELECT() \
  AFX_WM_ENTRY(WM_MENUSELECT, _p->OnMenuSelect(LOWORD(_c.wParam), HIWORD(_c.wParam), reinterpret_cast<HMENU>(_c.lParam)))
#define ON_WM_ENTERIDLE() AFX_WM_ENTRY(WM_ENTERIDLE, _p->OnEnterIdle((UINT)_c.wParam, AFX_WND_LPARAM))
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, _p->OnCancelMode())
// The section name may be null, so check it before comparing text.
#define ON_WM_SETTINGCHANGE() \
  AFX_WM_ENTRY(WM_SETTINGCHANGE, _p->OnSettingChange((UINT)_c.wParam, reinterpret_cast<LPCSTR>(_c.lParam)))
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, _p->OnSysColorChange())
// The handler takes over the drop handle and has to release it with DragFinish.
#define ON_WM_DROPFILES() AFX_WM_ENTRY(WM_DROPFILES, _p->OnDropFiles(reinterpret_cast<HDROP>(_c.wParam)))
// The message behind this name is WM_HELP; the handler receives its HELPINFO structure as an
// untyped pointer.
#define ON_WM_HELPINFO() AFX_WM_ENTRY(WM_HELP, _c.result = _p->OnHelpInfo(reinterpret_cast<void*>(_c.lParam)))
// FALSE asks Windows not to end the session.
#define ON_WM_QUERYENDSESSION() AFX_WM_ENTRY(WM_QUERYENDSESSION, _c.result = _p->OnQueryEndSession())
// The argument can be FALSE, which means the session goes on, so final clean-up belongs under a
// test for TRUE.
#define ON_WM_ENDSESSION() AFX_WM_ENTRY(WM_ENDSESSION, _p->OnEndSession((BOOL)_c.wParam))
#define ON_WM_ENTERSIZEMOVE() AFX_WM_ENTRY(WM_ENTERSIZEMOVE, _p->OnEnterSizeMove())
#define ON_WM_EXITSIZEMOVE() AFX_WM_ENTRY(WM_EXITSIZEMOVE, _p->OnExitSizeMove())
#define ON_WM_CHILDACTIVATE() AFX_WM_ENTRY(WM_CHILDACTIVATE, _p->OnChildActivate())
// Both MDI children involved get the same two handles, so the first argument is found by comparing
// the activated one with the window's own. On a switch from A to B, A sees FALSE and B sees TRUE.
#define ON_WM_MDIACTIVATE()                                                                               \
  AFX_WM_ENTRY(WM_MDIACTIVATE, _p->OnMDIActivate(reinterpret_cast<HWND>(_c.lParam) == _p->m_hWnd, AFX_WND_LPARAM, \
                                                 AFX_WND_WPARAM))
// Modifiers are in the low word and the virtual key in the high word, and they are passed in that
// order.
#define ON_WM_HOTKEY() \
  AFX_WM_ENTRY(WM_HOTKEY, _p->OnHotKey((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)))

// ---- Reflected messages (handled by the child that sent them) --------------------------

#define ON_WM_CTLCOLOR_REFLECT()                                                                    \
  AFX_REFLECT_ENTRY(WM_CTLCOLOR, AFX_CTLCOLOR* _cc = reinterpret_cast<AFX_CTLCOLOR*>(_c.lParam);   \
                    _c.result = (LRESULT)_p->CtlColor(CDC::FromHandle(_cc->hDC), _cc->nCtlType))
// Calls DrawItem without an id, since the control is drawing itself; the parent's entry calls
// OnDrawItem.
#define ON_WM_DRAWITEM_REFLECT() \
  AFX_REFLECT_ENTRY(WM_DRAWITEM, _p->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(_c.lParam)); _c.result = TRUE)
#define ON_WM_MEASUREITEM_REFLECT() \
  AFX_REFLECT_ENTRY(WM_MEASUREITEM, _p->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(_c.lParam)); _c.result = TRUE)
#define ON_WM_COMPAREITEM_REFLECT() \
  AFX_REFLECT_ENTRY(WM_COMPAREITEM, _c.result = _p->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(_c.lParam)))
#define ON_WM_DELETEITEM_REFLECT() \
  AFX_REFLECT_ENTRY(WM_DELETEITEM, _p->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(_c.lParam)))
// Passes no scroll bar, because the receiving object is the bar.
#define ON_WM_HSCROLL_REFLECT() AFX_REFLECT_ENTRY(WM_HSCROLL, _p->HScroll(LOWORD(_c.wParam), (short)HIWORD(_c.wParam)))
#define ON_WM_VSCROLL_REFLECT() AFX_REFLECT_ENTRY(WM_VSCROLL, _p->VScroll(LOWORD(_c.wParam), (short)HIWORD(_c.wParam)))
#define ON_WM_PARENTNOTIFY_REFLECT() \
  AFX_REFLECT_ENTRY(WM_PARENTNOTIFY, _p->ParentNotify((UINT)_c.wParam, _c.lParam))
// Written out in full because the notification code needs the second field. Common control codes
// are negative numbers held as unsigned; the casts reduce them to 16 bits, so NM_CLICK (-2) is
// stored as 0xFFFE. The caller must have put an AFX_NOTIFY in pExtra.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                          \
  {WM_REFLECT_BASE + WM_NOTIFY, (WORD)(int)(wNotifyCode), 0, 0, AfxSig_reflect, nullptr,                   \
   AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_c.pExtra); (_p->*(memberFxn))(_n->pNMHDR, _n->pResult))},
// The handler returns a BOOL, so the control can look at a notification and still report it as not
// handled.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                      \
  {WM_REFLECT_BASE + WM_NOTIFY, (WORD)(int)(wNotifyCode), 0, 0, AfxSig_reflectEx, nullptr, \
   AFX_THUNK_EX(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_c.pExtra);                     \
                return (_p->*(memberFxn))(_n->pNMHDR, _n->pResult))},
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, (WORD)(int)(wNotifyCode), 0, 0, AfxSig_reflect, nullptr, AFX_THUNK((_p->*(memberFxn))())},
// Returning FALSE from the handler leaves the command notification unhandled.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                      \
  {WM_REFLECT_BASE + WM_COMMAND, (WORD)(int)(wNotifyCode), 0, 0, AfxSig_reflectEx, nullptr, \
   AFX_THUNK_EX(return (_p->*(memberFxn))())},

// ---- User messages ---------------------------------------------------------------------

#define ON_MESSAGE(message, memberFxn) \
  AFX_WM_ENTRY(message, _c.result = (_p->*(memberFxn))(_c.wParam, _c.lParam))
// Leaves the result field as it was, so use it only where the sender expects no answer.
#define ON_MESSAGE_VOID(message, memberFxn) AFX_WM_ENTRY(message, (_p->*(memberFxn))())
// The number from RegisterWindowMessage is known only at run time, so the row stores the
// variable's address and 0xC000, the start of the registered range, as its message. The variable
// must live as long as the map.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                   \
  {0xC000, 0, 0, 0, AfxSig_registered, &(nMessageVariable),                 \
   AFX_THUNK(_c.result = (_p->*(memberFxn))(_c.wParam, _c.lParam))},
// Sets no result, because a message posted to a thread has no sender waiting for an answer.
#define ON_THREAD_MESSAGE(message, memberFxn) \
  {(UINT)(message), 0, 0, 0, AfxSig_thread, nullptr, AFX_THUNK((_p->*(memberFxn))(_c.wParam, _c.lParam))},
// Combines the stored variable address with the thread signature kind, which keeps it apart from
// window messages.
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, AfxSig_thread, &(nMessageVariable), AFX_THUNK((_p->*(memberFxn))(_c.wParam, _c.lParam))},

// ---- Commands and command UI -----------------------------------------------------------

#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_cmd, nullptr, AFX_THUNK((_p->*(memberFxn))())},
// The handler gets the id and returns whether it is finished with the command; FALSE leaves it
// unhandled.
#define ON_COMMAND_EX(id, memberFxn)                                        \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_cmdEx, nullptr, \
   AFX_THUNK_EX(return (_p->*(memberFxn))(_c.nID))},
// One handler serves all ids from the first to the last, both included. With 100 to 103,
// subtracting 100 from the id gives an index of 0 to 3.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                  \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_cmdRange, nullptr, \
   AFX_THUNK((_p->*(memberFxn))(_c.nID))},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                            \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_cmdEx, nullptr, \
   AFX_THUNK_EX(return (_p->*(memberFxn))(_c.nID))},
// A command-UI handler that calls ContinueRouting passes the item on to the next target.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                             \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AfxSig_cmdUI, nullptr,                     \
   AFX_THUNK_EX(CCmdUI* _ui = static_cast<CCmdUI*>(_c.pExtra); _ui->m_bContinueRouting = FALSE;        \
                (_p->*(memberFxn))(_ui); return !_ui->m_bContinueRouting)},
// The flag is cleared before the call, since the same item object may have visited an earlier
// handler. It is read back afterwards: a handler that set it makes the row return FALSE. No id is
// passed separately, so the handler takes it from the item.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                        \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), AfxSig_cmdUI, nullptr,          \
   AFX_THUNK_EX(CCmdUI* _ui = static_cast<CCmdUI*>(_c.pExtra); _ui->m_bContinueRouting = FALSE; \
                (_p->*(memberFxn))(_ui); return !_ui->m_bContinueRouting)},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                               \
  {WM_COMMAND, (WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_cmd, nullptr, \
   AFX_THUNK((_p->*(memberFxn))())},
// The id is passed because the handler could not otherwise tell which control sent the
// notification.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                        \
  {WM_COMMAND, (WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_cmdRange, nullptr, \
   AFX_THUNK((_p->*(memberFxn))(_c.nID))},

#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                          \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_notify, nullptr,                \
   AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_c.pExtra); (_p->*(memberFxn))(_n->pNMHDR, _n->pResult))},
// The handler has the id as an extra first parameter, although the signature kind is that of
// ON_NOTIFY; the lambda absorbs the difference.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                  \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_notify, nullptr,  \
   AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_c.pExtra);                            \
             (_p->*(memberFxn))(_c.nID, _n->pNMHDR, _n->pResult))},
// Takes the id even for a single control, and its BOOL return decides whether the notification is
// finished.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                          \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_notifyEx, nullptr, \
   AFX_THUNK_EX(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_c.pExtra);                      \
                return (_p->*(memberFxn))(_c.nID, _n->pNMHDR, _n->pResult))},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_notifyEx, nullptr, \
   AFX_THUNK_EX(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_c.pExtra);                          \
                return (_p->*(memberFxn))(_c.nID, _n->pNMHDR, _n->pResult))},

// ---- Control notifications -------------------------------------------------------------

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// Another name for the same Windows notification as ON_BN_DOUBLECLICKED, so one of the two is
// enough for a button.
#define ON_BN_DBLCLK(id, memberFxn) ON_CONTROL(BN_DBLCLK, id, memberFxn)
// Buttons send focus notifications only when they have the BS_NOTIFY style.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_BN_PUSHED(id, memberFxn) ON_CONTROL(BN_PUSHED, id, memberFxn)
#define ON_BN_UNPUSHED(id, memberFxn) ON_CONTROL(BN_UNPUSHED, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Sent before the changed text is drawn, whereas EN_CHANGE follows the drawing.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(EN_ERRSPACE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
// The edit part of the combo box may still show the old text at this point, so read the selected
// list item instead.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// Tells that the choice was accepted; CBN_SELENDCANCEL tells that it should be ignored.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_ERRSPACE(id, memberFxn) ON_CONTROL(LBN_ERRSPACE, id, memberFxn)
// Requires the LBS_NOTIFY style and is not sent when the program itself changes the selection.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// Static controls send this only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn) ON_CONTROL(STN_ENABLE, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn) ON_CONTROL(STN_DISABLE, id, memberFxn)
