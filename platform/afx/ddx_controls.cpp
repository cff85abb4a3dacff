// Dialog data exchange with list boxes, combo boxes, scroll bars, track bars and
// date-time pickers.
#include "afximpl.h"
#include "platform/commctrl.h"

// ---- Lists and combos ---------------------------------------------------------------


void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int i = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    value = i >= 0 ? afximpl::ItemText(h, LB_GETTEXTLEN, LB_GETTEXT, i) : CString();
  } else if (::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>((LPCSTR)value)) ==
             LB_ERR) {
    ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    DDX_LBString(pDX, nIDC, value);
    return;
  }
  LRESULT i = ::SendMessage(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>((LPCSTR)value));
  ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
  else
    ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// A combo with an edit exchanges its edit text; a drop-down list its selected item.
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  bool list = (::GetWindowLong(h, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
  if (pDX->m_bSaveAndValidate) {
    if (list) {
      int i = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
      value = i >= 0 ? afximpl::ItemText(h, CB_GETLBTEXTLEN, CB_GETLBTEXT, i) : CString();
    } else {
      value = afximpl::WindowText(h);
    }
    return;
  }
  if (::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>((LPCSTR)value)) == CB_ERR) {
    if (!list)
      ::SetWindowText(h, value);  // not in the list: the edit shows it anyway
    else
      ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    DDX_CBString(pDX, nIDC, value);
    return;
  }
  LRESULT i = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>((LPCSTR)value));
  if (i == CB_ERR && (::GetWindowLong(h, GWL_STYLE) & 3) != CBS_DROPDOWNLIST)
    ::SetWindowText(h, value);
  else
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
  else
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// ---- Other controls -----------------------------------------------------------------

void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(h, SBM_GETPOS, 0, 0));
  else
    ::SendMessage(h, SBM_SETPOS, static_cast<WPARAM>(value), TRUE);
}

void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    if (::SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
      value = COleDateTime(st);
    else
      value.SetStatus(COleDateTime::null);
  } else if (value.GetStatus() == COleDateTime::valid && value.GetAsSystemTime(st)) {
    ::SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  } else {
    ::SendMessage(h, DTM_SETSYSTEMTIME, GDT_NONE, 0);
  }
}

void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    if (::SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID) value = CTime(st);
  } else if (value.GetAsSystemTime(st)) {
    ::SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  }
}

