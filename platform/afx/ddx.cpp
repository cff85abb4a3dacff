// Dialog data exchange and validation.
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "afximpl.h"
#include "platform/commctrl.h"

namespace {

// The messages of a failed exchange. A program may replace them through string
// resources with the framework's ids; these are the texts when it does not.
constexpr UINT kIdParseInt = 0xF110;
constexpr UINT kIdParseReal = 0xF113;
constexpr UINT kIdParseIntRange = 0xF111;
constexpr UINT kIdParseRealRange = 0xF114;
constexpr UINT kIdParseStringSize = 0xF115;
constexpr UINT kIdParseUInt = 0xF11A;
constexpr UINT kIdParseDateTime = 0xF11C;

CString Message(UINT id, const char* fallback) {
  CString s;
  if (!s.LoadString(id)) s = fallback;
  return s;
}

[[noreturn]] void FailWith(CDataExchange* pDX, UINT id, const char* fallback) {
  AfxMessageBox(Message(id, fallback), MB_ICONEXCLAMATION);
  pDX->Fail();
}

[[noreturn]] void FailRange(CDataExchange* pDX, UINT id, const char* fallback, const CString& lo, const CString& hi) {
  CString text = Message(id, fallback);
  text.Replace("%1", lo);
  text.Replace("%2", hi);
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  pDX->Fail();
}


// Whole text (spaces around allowed) as a signed or unsigned 64-bit number.
bool ParseSigned(const CString& text, long long lo, long long hi, long long* out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(p, &end, 10);
  if (errno == ERANGE || end == p) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseUnsigned(const CString& text, unsigned long long hi, unsigned long long* out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p || *p == '-') return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(p, &end, 10);
  if (errno == ERANGE || end == p) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end || v > hi) return false;
  *out = v;
  return true;
}

bool ParseReal(const CString& text, double* out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(p, &end);
  if (end == p || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  *out = v;
  return true;
}

template <typename T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseSigned(afximpl::WindowText(h), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &v))
      FailWith(pDX, kIdParseInt, "Please enter an integer.");
    value = static_cast<T>(v);
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    ::SetWindowText(h, buf);
  }
}

template <typename T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    unsigned long long v = 0;
    if (!ParseUnsigned(afximpl::WindowText(h), std::numeric_limits<T>::max(), &v))
      FailWith(pDX, kIdParseUInt, "Please enter a positive integer.");
    value = static_cast<T>(v);
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
    ::SetWindowText(h, buf);
  }
}

CString FormatReal(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

template <typename T>
void CheckRange(CDataExchange* pDX, T value, T lo, T hi, bool real) {
  if (!pDX->m_bSaveAndValidate) return;  // values are only checked on the way in
  if (value >= lo && value <= hi) return;
  CString a, b;
  if (real) {
    a = FormatReal(static_cast<double>(lo), std::is_same_v<T, float> ? 6 : 15);
    b = FormatReal(static_cast<double>(hi), std::is_same_v<T, float> ? 6 : 15);
    FailRange(pDX, kIdParseRealRange, "Please enter a number between %1 and %2.", a, b);
  }
  char x[32], y[32];
  if constexpr (std::is_signed_v<T>) {
    std::snprintf(x, sizeof x, "%lld", static_cast<long long>(lo));
    std::snprintf(y, sizeof y, "%lld", static_cast<long long>(hi));
  } else {
    std::snprintf(x, sizeof x, "%llu", static_cast<unsigned long long>(lo));
    std::snprintf(y, sizeof y, "%llu", static_cast<unsigned long long>(hi));
  }
  FailRange(pDX, kIdParseIntRange, "Please enter an integer between %1 and %2.", x, y);
}

}  // namespace

// ---- Texts of controls (shared with the other wrappers) ----------------------------

CString afximpl::WindowText(HWND h) {
  CString s;
  int n = ::GetWindowTextLength(h);
  ::GetWindowText(h, s.GetBuffer(n + 1), n + 1);
  s.ReleaseBuffer();
  return s;
}

CString afximpl::ItemText(HWND h, UINT lenMsg, UINT textMsg, int index) {
  CString s;
  LRESULT n = ::SendMessage(h, lenMsg, static_cast<WPARAM>(index), 0);
  if (n < 0) return s;
  ::SendMessage(h, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.GetBuffer(static_cast<int>(n) + 1)));
  s.ReleaseBuffer(static_cast<int>(n));
  return s;
}

// ---- CDataExchange ------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = nullptr;
  m_pDlgWnd->GetDlgItem(nIDC, &h);
  if (!h) {
    // A control the exchange names must exist: a programming error, reported as such.
    AfxThrowNotSupportedException();
  }
  m_idLastControl = h;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) {
    // Loading values into controls cannot be refused: stop the exchange only.
    AfxThrowUserException();
  }
  if (m_idLastControl) {
    // The faulty control gets the focus, with its text selected.
    ::SendMessage(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_idLastControl), 1);
    if (m_bEditLastControl) ::SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

// ---- Text ---------------------------------------------------------------------------

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = afximpl::WindowText(h);
  else
    ::SetWindowText(h, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (nMaxLen <= 0) return;
  if (pDX->m_bSaveAndValidate)
    ::GetWindowText(h, value, nMaxLen);
  else {
    ::SendMessage(h, EM_LIMITTEXT, static_cast<WPARAM>(nMaxLen - 1), 0);
    ::SetWindowText(h, value);
  }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextUnsigned(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextSigned(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextSigned(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextUnsigned(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextSigned(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) { TextUnsigned(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LONGLONG& value) { TextSigned(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, ULONGLONG& value) { TextUnsigned(pDX, nIDC, value); }

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(afximpl::WindowText(h), &v)) FailWith(pDX, kIdParseReal, "Please enter a number.");
    value = v;
  } else {
    ::SetWindowText(h, FormatReal(value, 15));
  }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(afximpl::WindowText(h), &v) || std::fabs(v) > std::numeric_limits<float>::max())
      FailWith(pDX, kIdParseReal, "Please enter a number.");
    value = static_cast<float>(v);
  } else {
    ::SetWindowText(h, FormatReal(value, 6));
  }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    COleDateTime v;
    if (!v.ParseDateTime(afximpl::WindowText(h))) FailWith(pDX, kIdParseDateTime, "Please enter a date and/or time.");
    value = v;
  } else {
    ::SetWindowText(h, value.Format());
  }
}

// ---- Buttons ------------------------------------------------------------------------

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
  else
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// The group is the radio buttons from nIDC to the next control with WS_GROUP.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  do {
    if (::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
      } else {
        ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      ++index;
    }
    h = ::GetWindow(h, GW_HWNDNEXT);
  } while (h && !(::GetWindowLong(h, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;  // once
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(h)) AfxThrowNotSupportedException();
}

// ---- Validation ---------------------------------------------------------------------

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate) {
    if (value.GetLength() > nChars) {
      char n[16];
      std::snprintf(n, sizeof n, "%d", nChars);
      FailRange(pDX, kIdParseStringSize, "Please enter no more than %1 characters.", n, "");
    }
  } else if (pDX->m_idLastControl && pDX->m_bEditLastControl) {
    ::SendMessage(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  CheckRange(pDX, value, minVal, maxVal, false);
}
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  CheckRange(pDX, value, minVal, maxVal, false);
}
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  CheckRange(pDX, value, minVal, maxVal, false);
}
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  CheckRange(pDX, value, minVal, maxVal, false);
}
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  CheckRange(pDX, value, minVal, maxVal, false);
}
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  CheckRange(pDX, value, minVal, maxVal, false);
}
void AFXAPI DDV_MinMaxLongLong(CDataExchange* pDX, LONGLONG value, LONGLONG minVal, LONGLONG maxVal) {
  CheckRange(pDX, value, minVal, maxVal, false);
}
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
  CheckRange(pDX, value, minVal, maxVal, true);
}
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, true);
}
