// The in-place editor of password cells. Cells only hold the mask; the passwords live in
// the editor's own store, wiped when they are replaced or forgotten.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "tablekit/ctlcells.h"
#include "widgetbase/kdefense.h"

namespace {

widgetbase::CKDefenseLancher* g_launcher = nullptr;

// Overwrites a string's characters before it is released.
void Wipe(std::string& s) {
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

void Wipe(CString& s) {
  const int n = s.GetLength();
  if (n > 0) {
    volatile char* p = s.GetBuffer(n);
    for (int i = 0; i < n; ++i) p[i] = 0;
    s.ReleaseBuffer(0);
  }
  s.Empty();
}

}  // namespace

void SetKDefenseLauncherForGrid(widgetbase::CKDefenseLancher* launcher) { g_launcher = launcher; }
widgetbase::CKDefenseLancher* GetKDefenseLauncherForGrid() { return g_launcher; }

struct CUGPassWordEdit::Secrets {
  std::map<std::pair<int, LONG>, std::string> cells;
  ~Secrets() { Clear(); }
  void Clear() {
    for (auto& [key, value] : cells) Wipe(value);
    cells.clear();
  }
};

IMPLEMENT_DYNAMIC(CUGPassWordEdit, CUGMaskedEdit)

BEGIN_MESSAGE_MAP(CUGPassWordEdit, CUGMaskedEdit)
  ON_WM_CREATE()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_SETTEXT, &CUGPassWordEdit::OnSetTextMessage)
END_MESSAGE_MAP()

CUGPassWordEdit::CUGPassWordEdit() : m_secrets(new Secrets) {}

CUGPassWordEdit::~CUGPassWordEdit() { delete m_secrets; }

int CUGPassWordEdit::OnCreate(LPCREATESTRUCT cs) {
  if (CUGMaskedEdit::OnCreate(cs) == -1) return -1;
  CWnd* parent = GetParent();
  if (parent && g_launcher && g_launcher->m_pfnAddEditCtrl) g_launcher->m_pfnAddEditCtrl(m_hWnd, parent->m_hWnd);
  return 0;
}

int CUGPassWordEdit::GetWindowText(char* text, int size) {
  if (!text || size <= 0) return 0;
  std::memset(text, 0, static_cast<size_t>(size));
  if (size == 1) return 0;
  int copied = 0;
  if (g_launcher && g_launcher->m_pfnGetPassword) {
    std::string buffer(static_cast<size_t>(size) + 1, '\0');
    g_launcher->m_pfnGetPassword(m_hWnd, buffer.data(), size);
    const size_t n = std::min<size_t>(std::strlen(buffer.c_str()), static_cast<size_t>(size - 1));
    std::memcpy(text, buffer.data(), n);
    copied = static_cast<int>(n);
    Wipe(buffer);
  } else if (m_hWnd) {
    copied = CWnd::GetWindowText(text, size);
    if (copied < 0) copied = 0;
    if (copied > size - 1) copied = size - 1;
    text[copied] = 0;
  }
  return copied;
}

void CUGPassWordEdit::GetWindowText(CString& text) {
  char buffer[100];
  GetWindowText(buffer, sizeof buffer);
  text = buffer;
  volatile char* p = buffer;
  for (size_t i = 0; i < sizeof buffer; ++i) p[i] = 0;
}

int CUGPassWordEdit::GetWindowTextLength() {
  CString text;
  GetWindowText(text);
  const int n = text.GetLength();
  Wipe(text);
  return n;
}

void CUGPassWordEdit::SetWindowText(LPCSTR text) {
  if (!text) text = "";
  if (g_launcher && g_launcher->m_pfnSetPassword) {
    g_launcher->m_pfnSetPassword(m_hWnd, text, static_cast<int>(std::strlen(text)));
    return;
  }
  if (m_hWnd) DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

CString CUGPassWordEdit::MaskText(int length) {
  CString mask;
  for (int i = 0; i < length; ++i) mask += '*';
  return mask;
}

void CUGPassWordEdit::SetCellPassword(int col, LONG row, LPCSTR secret) {
  std::string& slot = m_secrets->cells[{col, row}];
  Wipe(slot);
  slot = secret ? secret : "";
  if (m_ctrl) {
    m_ctrl->QuickSetText(col, row, MaskText(static_cast<int>(slot.size())));
    m_ctrl->RedrawCell(col, row);
  }
}

BOOL CUGPassWordEdit::GetCellPassword(int col, LONG row, CString& secret) const {
  auto it = m_secrets->cells.find({col, row});
  if (it == m_secrets->cells.end()) {
    secret.Empty();
    return FALSE;
  }
  secret = it->second.c_str();
  return TRUE;
}

void CUGPassWordEdit::ForgetCellPassword(int col, LONG row) {
  auto it = m_secrets->cells.find({col, row});
  if (it == m_secrets->cells.end()) return;
  Wipe(it->second);
  m_secrets->cells.erase(it);
}

void CUGPassWordEdit::ForgetAllPasswords() { m_secrets->Clear(); }

void CUGPassWordEdit::WipeWindowText() {
  if (!m_hWnd) return;
  if (g_launcher && g_launcher->m_pfnSetPassword) g_launcher->m_pfnSetPassword(m_hWnd, "", 0);
  DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
}

// The grid puts the cell's text (the mask) into the editor when an edit starts; the
// stored password of that cell takes its place.
LRESULT CUGPassWordEdit::OnSetTextMessage(WPARAM wParam, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  if (!text) text = "";
  if (m_ctrl && m_ctrl->m_editCtrl == this) {
    auto it = m_secrets->cells.find({m_ctrl->m_editCol, m_ctrl->m_editRow});
    if (it != m_secrets->cells.end() && MaskText(static_cast<int>(it->second.size())) == text)
      text = it->second.c_str();
  }
  // With the protection library the text lives there and the window stays empty.
  if (g_launcher && g_launcher->m_pfnSetPassword) {
    g_launcher->m_pfnSetPassword(m_hWnd, text, static_cast<int>(std::strlen(text)));
    return DefWindowProc(WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(""));
  }
  return DefWindowProc(WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(text));
}

void CUGPassWordEdit::FinishMasked(BOOL cancelled, BOOL continueEdit, int dCol, LONG dRow) {
  if (!m_ctrl || m_finishing) return;
  m_finishing = TRUE;
  const int col = m_ctrl->m_editCol;
  const LONG row = m_ctrl->m_editRow;
  CString plain;
  GetWindowText(plain);
  CString shown;
  if (cancelled) {
    m_ctrl->QuickGetText(col, row, &shown);
  } else {
    shown = MaskText(plain.GetLength());
  }
  // The owner is told the mask only; it may still read the typed text through this
  // editor's GetWindowText while it decides.
  const int done = m_ctrl->EditCtrlFinished(shown, cancelled, continueEdit, col + dCol, row + dRow);
  if (done != 0) {
    if (!cancelled) {
      std::string& slot = m_secrets->cells[{col, row}];
      Wipe(slot);
      slot = static_cast<LPCSTR>(plain);
      m_ctrl->QuickSetText(col, row, shown);
      m_ctrl->RedrawCell(col, row);
    }
    // An editor that went on to another cell holds that cell's text; otherwise it is
    // emptied.
    if (!m_ctrl->m_editInProgress || m_ctrl->m_editCtrl != this) WipeWindowText();
    if (!m_ctrl->m_editInProgress && m_ctrl->m_CUGGrid && ::GetFocus() == m_hWnd) m_ctrl->m_CUGGrid->SetFocus();
  }
  Wipe(plain);
  m_finishing = FALSE;
}

void CUGPassWordEdit::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  if (m_ctrl) {
    UINT key = ch;
    if (!m_ctrl->OnEditKeyDown(m_ctrl->m_editCol, m_ctrl->m_editRow, this, &key)) return;
    ch = key;
  }
  switch (ch) {
    case VK_RETURN: FinishMasked(FALSE, TRUE, 0, 1); return;
    case VK_ESCAPE: FinishMasked(TRUE, FALSE, 0, 0); return;
    case VK_TAB: FinishMasked(FALSE, TRUE, ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1, 0); return;
    case VK_UP: FinishMasked(FALSE, TRUE, 0, m_ctrl && m_ctrl->m_editRow <= 0 ? 0 : -1); return;
    case VK_DOWN:
      FinishMasked(FALSE, TRUE, 0, m_ctrl && m_ctrl->m_editRow + 1 >= m_ctrl->GetNumberRows() ? 0 : 1);
      return;
    default: CEdit::OnKeyDown(ch, rep, flags);
  }
}

void CUGPassWordEdit::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  if (m_hWnd) LimitText(0);
  if (!m_ctrl || !m_ctrl->m_editInProgress || m_ctrl->m_editCtrl != this) return;
  const HWND to = next ? next->m_hWnd : nullptr;
  const BOOL cancel = m_ctrl->m_GI->m_bCancelMode && to != m_ctrl->m_hWnd && to != m_ctrl->m_CUGGrid->m_hWnd;
  FinishMasked(cancel, FALSE, 0, 0);
}
