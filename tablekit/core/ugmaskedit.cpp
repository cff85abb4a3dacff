// The masked in-place edit.
#include "tablekit/ugctrl.h"

BEGIN_MESSAGE_MAP(CUGMaskedEdit, CUGEdit)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_CHAR()
END_MESSAGE_MAP()

BOOL CUGMaskedEdit::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= ES_AUTOHSCROLL;
  return CUGEdit::PreCreateWindow(cs);
}

int CUGMaskedEdit::MaskAccepts(char maskChar, UINT ch) {
  const bool digit = ch >= '0' && ch <= '9';
  const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  switch (maskChar) {
    case '0': return digit;
    case '9': return digit || ch == ' ';
    case '#': return digit || ch == ' ' || ch == '+' || ch == '-';
    case 'L': return letter;
    case '?': return letter || ch == ' ';
    case 'A': return letter || digit;
    case 'a': return letter || digit || ch == ' ';
    case '&':
    case 'C': return ch >= 32;
    default: return 1;
  }
}

int CUGMaskedEdit::SetMask(LPCSTR mask) {
  if (!mask || !*mask) {
    m_maskOn = 0;
    m_mask.Empty();
    m_positionMask.Empty();
    m_literalMask.Empty();
    if (m_hWnd) LimitText(0);
    return 0;
  }
  m_maskOn = 1;
  m_mask = mask;
  m_positionMask.Empty();
  m_literalMask.Empty();
  for (const char* p = mask; *p; ++p) {
    if (*p == '\\' && p[1]) {
      ++p;
      m_positionMask += kLiteral;
      m_literalMask += *p;
    } else if (m_maskChars.Find(*p) >= 0) {
      m_positionMask += *p;
      m_literalMask += kLiteral;
    } else {
      m_positionMask += kLiteral;
      m_literalMask += *p;
    }
  }
  if (m_hWnd) {
    LimitText(static_cast<UINT>(m_mask.GetLength()));
    Reformat();
  }
  return 0;
}

void CUGMaskedEdit::Reformat() {
  CString old;
  CWnd::GetWindowText(old);
  CString built;
  int from = 0;
  for (int pos = 0; pos < m_positionMask.GetLength() && from < old.GetLength(); ++pos) {
    if (m_positionMask[pos] == kLiteral) {
      built += m_literalMask[pos];
      if (old[from] == m_literalMask[pos]) ++from;
      continue;
    }
    while (from < old.GetLength() && !MaskAccepts(m_positionMask[pos], static_cast<BYTE>(old[from]))) ++from;
    if (from < old.GetLength()) built += old[from++];
  }
  int start, end;
  GetSel(start, end);
  m_guard = 1;
  SetWindowText(built);
  SetSel(start, end);
  m_guard = 0;
}

void CUGMaskedEdit::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  if (m_ctrl) SetMask(m_ctrl->m_editCell.GetMask());
  SetSel(0, -1);
}

void CUGMaskedEdit::OnKillFocus(CWnd* next) {
  CUGEdit::OnKillFocus(next);
  if (m_hWnd) LimitText(0);
}

void CUGMaskedEdit::OnChar(UINT ch, UINT rep, UINT flags) {
  const LPARAM lp = MAKELPARAM(rep, flags);
  if (m_guard) {
    DefWindowProc(WM_CHAR, ch, lp);
    return;
  }
  if (ch == VK_RETURN || ch == VK_ESCAPE || ch == VK_TAB) return;
  if (m_maskOn && ch >= 32) {
    m_guard = 1;
    Clear();
    m_guard = 0;
    int start, end;
    GetSel(start, end);
    if (start >= m_positionMask.GetLength()) return;
    if (m_positionMask[start] == kLiteral) {
      // One literal is typed for the user per keystroke.
      m_guard = 1;
      SendMessage(WM_CHAR, static_cast<BYTE>(m_literalMask[start]), lp);
      m_guard = 0;
      GetSel(start, end);
      if (start >= m_positionMask.GetLength()) return;
    }
    if (!MaskAccepts(m_positionMask[start], ch)) return;
  }
  if (m_ctrl) {
    UINT key = ch;
    if (!m_ctrl->OnEditVerify(m_ctrl->GetCurrentCol(), m_ctrl->GetCurrentRow(), this, &key)) return;
    ch = key;
  }
  m_guard = 1;
  DefWindowProc(WM_CHAR, ch, lp);
  m_guard = 0;
}
