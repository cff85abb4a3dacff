// The numeric in-place editor: numbers with thousands separators, and dates and times
// edited digit by digit in a fixed mask.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "basekit/convert.h"
#include "tablekit/editcells.h"
#include "tablekit/ugctrl.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == ':'; }

// Digits of a text, leading zeros dropped (one zero kept).
std::string Significant(const std::string& digits) {
  size_t i = 0;
  while (i + 1 < digits.size() && digits[i] == '0') ++i;
  return digits.substr(i);
}

std::string WithSeparators(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CUGNumEdit, CEdit)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
  ON_CONTROL_REFLECT(EN_UPDATE, &CUGNumEdit::OnUpdate)
END_MESSAGE_MAP()

CUGNumEdit::CUGNumEdit() = default;
CUGNumEdit::~CUGNumEdit() = default;

LPCSTR CUGNumEdit::MaskOf(int mode) {
  if (mode == UGNUMEDIT_DATE) return "____/__/__";
  if (mode == UGNUMEDIT_HOURMIN) return "__:__";
  return "__:__:__";
}

BOOL CUGNumEdit::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= ES_AUTOHSCROLL | WS_BORDER;
  return CEdit::PreCreateWindow(cs);
}

int CUGNumEdit::OnCreate(LPCREATESTRUCT cs) {
  if (CEdit::OnCreate(cs) == -1) return -1;
  m_ctrl = dynamic_cast<CUGCtrl*>(GetParent());
  if (m_textLimit > 0) LimitText(m_textLimit);
  if (m_mode != UGNUMEDIT_NUMBER) SetWindowText(MaskOf(m_mode));
  return 0;
}

UINT CUGNumEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// ---- Set-up ---------------------------------------------------------------------------

void CUGNumEdit::SetInitNumEdit(int digits, int decimals, int minus, int minimum, int minimumCheck) {
  m_mode = UGNUMEDIT_NUMBER;
  m_minus = minus;
  m_minimum = minimum;
  m_minimumCheck = minimumCheck;
  if (digits > 0 && digits < 80) {
    if (decimals > 0 && decimals < digits) {
      m_decimals = decimals;
      m_textLimit = digits + (digits - decimals) / 3 + 1;
    } else {
      m_decimals = 0;
      m_textLimit = digits + digits / 3;
    }
    m_maxDigits = digits;
  } else {
    m_textLimit = 120;
    m_maxDigits = 80;
    m_decimals = (decimals > 0 && decimals < digits) ? decimals : 0;
  }
  // A leading '-' needs its own place.
  if (m_minus) ++m_textLimit;
  m_lastFormatted.Empty();
  if (GetSafeHwnd()) {
    LimitText(m_textLimit);
    SetWindowText("");
  }
}

void CUGNumEdit::SetInitNumEdit(int digits, int decimals) {
  SetInitNumEdit(digits, decimals, 0, m_minimum, m_minimumCheck);
}

void CUGNumEdit::SetInitNumEdit(int mode) {
  m_mode = mode == UGNUMEDIT_DATE || mode == UGNUMEDIT_HOURMIN ? mode : UGNUMEDIT_TIME;
  m_minus = 0;
  m_decimals = 0;
  m_maxDigits = static_cast<int>(std::strlen(MaskOf(m_mode)));
  m_textLimit = m_maxDigits;
  if (GetSafeHwnd()) {
    LimitText(m_textLimit);
    SetWindowText(MaskOf(m_mode));
  }
}

// ---- Putting a value in ---------------------------------------------------------------

void CUGNumEdit::SetText(LPCSTR text) {
  const std::string source = text ? text : "";
  const LPCSTR empty = m_mode == UGNUMEDIT_NUMBER ? "" : MaskOf(m_mode);
  size_t first = source.find_first_not_of(" \t");
  const bool negative = first != std::string::npos && source[first] == '-';
  // Negatives cannot be shown without a minus sign; zero is a value like any other.
  if (source.empty() || source.size() > 100 || first == std::string::npos || (negative && !m_minus)) {
    m_lastFormatted.Empty();
    if (GetSafeHwnd()) SetWindowText(empty);
    return;
  }
  std::string digits;
  for (char c : source)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  if (digits.empty()) {
    m_lastFormatted.Empty();
    if (GetSafeHwnd()) SetWindowText(empty);
    return;
  }

  CString shown;
  if (m_mode == UGNUMEDIT_NUMBER) {
    std::string value = Significant(digits);
    if (static_cast<int>(value.size()) > m_maxDigits) value.resize(static_cast<size_t>(m_maxDigits));
    const bool minus = negative && value != "0";
    if (m_decimals <= 0) {
      shown = (minus ? "-" : "") + CString(value.c_str());
    } else if (static_cast<int>(value.size()) > m_decimals) {
      const size_t split = value.size() - static_cast<size_t>(m_decimals);
      shown = CString(minus ? "-" : "") + value.substr(0, split).c_str() + "." + value.substr(split).c_str();
    } else {
      // Fewer digits than decimals: "0.0..." padded, cut to the decimals below.
      std::string fraction(static_cast<size_t>(m_decimals) - value.size(), '0');
      fraction += value;
      while (fraction.size() < 6) fraction += '0';
      shown = CString(minus ? "-" : "") + "0." + fraction.c_str();
    }
  } else {
    const long long n = std::strtoll(digits.size() > 18 ? digits.substr(digits.size() - 18).c_str() : digits.c_str(),
                                     nullptr, 10);
    if (m_mode == UGNUMEDIT_DATE)
      shown.Format("%04lld/%02lld/%02lld", (n / 10000) % 10000, (n / 100) % 100, n % 100);
    else if (m_mode == UGNUMEDIT_HOURMIN)
      shown.Format("%02lld:%02lld", (n / 100) % 100, n % 100);
    else
      shown.Format("%02lld:%02lld:%02lld", (n / 10000) % 100, (n / 100) % 100, n % 100);
  }
  m_lastFormatted.Empty();
  if (!GetSafeHwnd()) return;
  SetWindowText(shown);
  if (m_mode == UGNUMEDIT_NUMBER) FormatNumber();
}

// ---- Separators while typing ----------------------------------------------------------

void CUGNumEdit::OnUpdate() {
  if (m_mode == UGNUMEDIT_NUMBER) FormatNumber();
}

void CUGNumEdit::FormatNumber() {
  if (m_formatting || !GetSafeHwnd()) return;
  CString typed;
  GetWindowText(typed);
  typed.Trim();
  if (typed == m_lastFormatted) return;
  int start = 0, end = 0;
  GetSel(start, end);

  CString integer, decimal;
  if (m_decimals > 0)
    GetUpperNum(typed, integer, decimal);
  else
    integer = typed;
  std::string digits = static_cast<LPCSTR>(DeleteComma(integer));
  std::string sign;
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  const int room = m_maxDigits - m_decimals;
  if (static_cast<int>(digits.size()) > room && !digits.empty()) digits.pop_back();
  const CString formatted = CString((sign + WithSeparators(digits)).c_str()) + decimal;
  if (formatted.GetLength() == typed.GetLength() + 1) ++start;
  m_lastFormatted = formatted;
  m_formatting = true;
  SetWindowText(formatted);
  m_formatting = false;
  if (start > formatted.GetLength()) start = formatted.GetLength();
  SetSel(start, start);
}

void CUGNumEdit::GetUpperNum(const CString& text, CString& integer, CString& decimal) const {
  const int dot = text.Find('.');
  if (dot < 0) {
    integer = text;
    decimal.Empty();
    return;
  }
  integer = text.Left(dot);
  decimal = text.Mid(dot, 1 + std::max(0, m_decimals));
}

int CUGNumEdit::InsComma(char* buffer) {
  if (!buffer) return 0;
  std::string digits = buffer;
  std::string sign;
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  const std::string out = sign + WithSeparators(digits);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}

CString CUGNumEdit::DeleteComma(LPCSTR text) {
  CString out;
  for (const char* p = text ? text : ""; *p; ++p)
    if (*p != ',') out += *p;
  return out;
}

// ---- Reading the value ----------------------------------------------------------------

int CUGNumEdit::Get9mode(CString& out) {
  CString text;
  if (GetSafeHwnd()) GetWindowText(text);
  text.Trim();
  CString integer, decimal;
  GetUpperNum(text, integer, decimal);
  bool negative = false;
  if (!integer.IsEmpty() && integer[0] == '-') {
    negative = true;
    integer = integer.Mid(1);
  }
  integer = DeleteComma(integer);
  CString field;
  if (m_decimals > 0) {
    std::string places(static_cast<size_t>(m_decimals), '0');
    for (int i = 1, k = 0; i < decimal.GetLength() && k < m_decimals; ++i)
      if (std::isdigit(static_cast<unsigned char>(decimal[i]))) places[static_cast<size_t>(k++)] = decimal[i];
    field = places.c_str();
  }
  m_work = integer + field;
  const int pad = std::max(0, m_maxDigits - m_work.GetLength());
  CString zeros(static_cast<LPCSTR>(std::string(static_cast<size_t>(pad), '0').c_str()));
  if (negative) {
    if (pad > 0)
      zeros.SetAt(0, '-');
    else
      zeros = "-";
  }
  out = zeros + m_work;
  return 1;
}

int CUGNumEdit::GetDayTime(CString& out) {
  CString text;
  if (GetSafeHwnd()) GetWindowText(text);
  out.Empty();
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '_')
      out += '0';
    else if (std::isdigit(static_cast<unsigned char>(c)))
      out += c;
  }
  return 1;
}

// ---- Dates and times ------------------------------------------------------------------

int CUGNumEdit::CheckDayTime(LPCSTR text) const {
  long long n = 0;
  int count = 0;
  for (const char* p = text ? text : ""; *p && count < 18; ++p) {
    if (*p == '_') {
      n = n * 10;
      ++count;
    } else if (std::isdigit(static_cast<unsigned char>(*p))) {
      n = n * 10 + (*p - '0');
      ++count;
    }
  }
  if (m_mode == UGNUMEDIT_DATE) {
    const long long year = n / 10000, month = (n / 100) % 100, day = n % 100;
    if (month > 12) return 0;
    if (year > 0 && day > 0) {
      int days = 31;
      if (month == 2)
        days = ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
      else if (month == 4 || month == 6 || month == 9 || month == 11)
        days = 30;
      if (day > days) return 0;
    }
    return 1;
  }
  if (m_mode == UGNUMEDIT_HOURMIN) return (n / 100 > 23 || n % 100 > 59) ? 0 : 1;
  return (n / 10000 > 23 || (n / 100) % 100 > 59 || n % 100 > 59) ? 0 : 1;
}

void CUGNumEdit::ShowMasked(const CString& text, int caret) {
  if (!CheckDayTime(text)) return;  // an impossible date or time keeps the old text
  SetWindowText(text);
  SetSel(caret, caret);
}

int CUGNumEdit::SetDayTime(UINT ch, int source) {
  if (!GetSafeHwnd()) return 0;
  const CString mask = MaskOf(m_mode);
  CString text;
  GetWindowText(text);
  if (text.GetLength() != mask.GetLength()) text = mask;
  const int length = text.GetLength();
  int start = 0, end = 0;
  GetSel(start, end);
  start = std::max(0, std::min(start, length));
  end = std::max(start, std::min(end, length));
  int caret = start;

  if (source == 2) {
    if (ch == VK_DELETE) {
      if (end == start) end = std::min(length, start + 1);
      for (int i = start; i < end; ++i)
        if (!IsSeparator(text[i])) text.SetAt(i, '_');
      ShowMasked(text, start);
      return 1;
    }
    if (ch == VK_RIGHT) {
      if (caret >= length || text[caret] != '_') return 0;
      text.SetAt(caret, '0');
      ++caret;
      if (caret < length && IsSeparator(text[caret])) ++caret;
      ShowMasked(text, caret);
      return 1;
    }
    return 0;
  }

  if (ch == VK_BACK) {
    if (caret <= 0) return 1;
    --caret;
    if (IsSeparator(text[caret]) && caret > 0) --caret;
    if (!IsSeparator(text[caret])) text.SetAt(caret, '_');
    ShowMasked(text, caret);
    return 1;
  }
  if (ch >= '0' && ch <= '9') {
    if (caret >= length) return 1;
    if (IsSeparator(text[caret])) ++caret;
    if (caret >= length) return 1;
    text.SetAt(caret, static_cast<char>(ch));
    if (m_mode == UGNUMEDIT_DATE) {
      // An empty place counts as above any digit.
      auto above = [&](int pos, char limit) { return text[pos] == '_' || text[pos] >= limit; };
      if (caret == 5 && ch == '1' && (text[6] == '_' || text[6] > '2')) text.SetAt(6, '0');
      if (caret == 8 && ch == '3' && above(9, '2')) text.SetAt(9, '0');
    }
    ++caret;
    if (caret < length && IsSeparator(text[caret])) ++caret;
    ShowMasked(text, caret);
    return 1;
  }
  return 1;  // other characters are swallowed in the mask modes
}

// ---- Input ----------------------------------------------------------------------------

void CUGNumEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (m_mode != UGNUMEDIT_NUMBER) {
    SetDayTime(ch, 1);
    return;
  }
  if (ch == '.') {
    CString text;
    GetWindowText(text);
    if (m_decimals <= 0 || text.Find('.') >= 0) return;
  }
  const bool accepted = (ch >= '0' && ch <= '9') || ch == VK_BACK || ch == '.' || ch == '/' || (ch == '-' && m_minus);
  if (!accepted) return;
  if (m_ctrl && m_ctrl->m_GI) {
    UINT key = ch;
    const int col = m_ctrl->m_editCol;
    const LONG row = m_ctrl->m_editRow;
    CUGDataSource* source = m_ctrl->m_GI->m_defDataSource;
    if (source && source->OnEditVerify(col, row, this, &key) == 0) return;
    if (m_ctrl->OnEditVerify(col, row, this, &key) == 0) return;
  }
  CEdit::OnChar(ch, repeat, flags);
}

void CUGNumEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const int col = m_ctrl ? m_ctrl->m_editCol : 0;
  const LONG row = m_ctrl ? m_ctrl->m_editRow : 0;
  bool finish = false;
  switch (key) {
    case VK_TAB:
      m_nextCol = ::GetKeyState(VK_SHIFT) < 0 ? col - 1 : col + 1;
      m_nextRow = row;
      m_continue = 1;
      finish = true;
      break;
    case VK_RETURN:
    case VK_DOWN:
      m_nextCol = col;
      m_nextRow = row + 1;
      m_continue = 1;
      finish = true;
      break;
    case VK_UP:
      m_nextCol = col;
      m_nextRow = row - 1;
      m_continue = 1;
      finish = true;
      break;
    case VK_ESCAPE:
      m_cancel = 1;
      m_continue = 0;
      finish = true;
      break;
    case VK_CONTROL:
    case VK_INSERT:
    case VK_PROCESSKEY:
      return;
    default:
      break;
  }
  if (finish) {
    CWnd* grid = m_ctrl ? static_cast<CWnd*>(m_ctrl->m_CUGGrid) : nullptr;
    if (grid && grid->GetSafeHwnd())
      grid->SetFocus();
    else if (GetParent())
      GetParent()->SetFocus();
    return;
  }
  if (m_mode != UGNUMEDIT_NUMBER && SetDayTime(key, 2)) return;
  CEdit::OnKeyDown(key, repeat, flags);
}

void CUGNumEdit::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  SetSel(0, -1);
  m_cancel = 0;
  m_continue = 0;
}

void CUGNumEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CString text;
  GetWindowText(text);
  text.Trim();
  if (m_mode == UGNUMEDIT_NUMBER && !text.IsEmpty() && !m_cancel) {
    if (m_decimals > 0) {
      CString fixed;
      Get9mode(fixed);
      double value = std::atof(fixed);
      for (int i = 0; i < m_decimals; ++i) value /= 10.0;
      m_lastFormatted.Empty();
      m_formatting = true;
      SetWindowText(ConvertDoubleToString(value, m_decimals, 1));
      m_formatting = false;
    }
    if (m_minimumCheck == 1) {
      GetWindowText(text);
      if (std::atof(DeleteComma(text)) < m_minimum) {
        CString minimum;
        minimum.Format("%d", m_minimum);
        m_formatting = true;
        SetWindowText(minimum);
        m_formatting = false;
        m_lastFormatted = minimum;
      }
    }
    GetWindowText(text);
  }
  if (!m_ctrl || !m_ctrl->IsEditing() || m_ctrl->m_editCtrl != this) return;
  const int editCol = m_ctrl->m_editCol;
  const LONG editRow = m_ctrl->m_editRow;
  if (!m_ctrl->EditCtrlFinished(text, m_cancel, m_continue, m_nextCol, m_nextRow)) {
    m_ctrl->GotoCell(editCol, editRow);
    SetFocus();
  }
}
