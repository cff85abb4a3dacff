// The colour picker and its popup with the user colours of ".\UserColor.dat".
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "formulaui/controls.h"
#include "platform/atomicfile.h"

// ---- CQNColorPopup -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQNColorPopup, CXTColorPopup)

const char* const CQNColorPopup::kUserColorFile = "UserColor.dat";

CQNColorPopup::CQNColorPopup(BOOL bAutoDelete) : CXTColorPopup(bAutoDelete, 0) {}

void CQNColorPopup::ReadUserColors() {
  std::ifstream in(kUserColorFile, std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 4) return;
  int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  // The count is the file's word only: no more than the file holds nor one row.
  const size_t held = (bytes.size() - 4) / 4;
  for (size_t i = 0; count > 0 && i < static_cast<size_t>(count) && i < held; ++i) {
    if (m_arUserDefColors.GetSize() >= kUserColorRow) break;
    uint32_t color = 0;
    std::memcpy(&color, bytes.data() + 4 + 4 * i, 4);
    m_arUserDefColors.Add(color);
  }
}

bool CQNColorPopup::WriteUserColors() {
  const int32_t count = static_cast<int32_t>(m_arUserDefColors.GetSize());
  std::string bytes(4 + 4 * static_cast<size_t>(count), '\0');
  std::memcpy(&bytes[0], &count, 4);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t color = m_arUserDefColors[i];
    std::memcpy(&bytes[4 + 4 * static_cast<size_t>(i)], &color, 4);
  }
  return platform::WriteFileAtomically(kUserColorFile, bytes);
}

BOOL CQNColorPopup::CreatePopup(const CRect& rcPicker, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                                COLORREF clrDefault) {
  if (dwPopup & CPS_XT_MORECOLORS) ReadUserColors();
  if (!CXTColorPopup::CreatePopup(rcPicker, pParentWnd, dwPopup, clrColor, clrDefault)) return 0;
  // The manager's popup sizes: 158 by 130 (120 without the top margin), the extended palette
  // 34 higher, the user colours one row and 8 more, and 28 less without them.
  int height = m_bShowTopMargin ? 130 : 120;
  if (dwPopup & CPS_XT_EXTENDED) height += 34;
  if (!(dwPopup & CPS_XT_MORECOLORS)) height -= 28;
  else if (m_arUserDefColors.GetSize() > 0) height += m_cyCell + 8;
  SetWindowPos(nullptr, 0, 0, 158, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 1;
}

void CQNColorPopup::PostNcDestroy() {
  if (m_dwPopup & CPS_XT_MORECOLORS) {
    WriteUserColors();  // a failed write keeps the old file
    m_arUserDefColors.RemoveAll();
  }
  CXTColorPopup::PostNcDestroy();  // deletes a self-deleting popup
}

// ---- CQNColorPicker ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQNColorPicker, CXTColorPicker)

BEGIN_MESSAGE_MAP(CQNColorPicker, CXTColorPicker)
  ON_MESSAGE(kColorSameChosen, &CQNColorPicker::OnSelChange)
  ON_MESSAGE(kColorNewChosen, &CQNColorPicker::OnSelEndOK)
END_MESSAGE_MAP()

void CQNColorPicker::ShowPopupWindow() {
  CRect rect;
  GetWindowRect(&rect);
  auto* popup = new CQNColorPopup(TRUE);
  if (!popup->CreatePopup(rect, this, GetCPStyle(), GetColor(), GetDefaultColor())) {
    delete popup;
    return;
  }
  popup->SetFocus();
}

void CQNColorPicker::SetCurSel(int nColor) {
  if (static_cast<COLORREF>(nColor) == GetColor()) return;
  SetColor(static_cast<COLORREF>(nColor), FALSE);
  RedrawWindow();
}

CWnd* CQNColorPicker::Owner() { return GetParent(); }

LRESULT CQNColorPicker::OnSelChange(WPARAM, LPARAM) {
  if (CWnd* owner = Owner())
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kColorSameChosen), reinterpret_cast<LPARAM>(m_hWnd));
  return 0;
}

LRESULT CQNColorPicker::OnSelEndOK(WPARAM wParam, LPARAM) {
  SetColor(static_cast<COLORREF>(wParam));
  if (CWnd* owner = Owner()) {
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kColorChangedCommand), reinterpret_cast<LPARAM>(m_hWnd));
    owner->SendMessage(WM_COLOR_CHANGED);
  }
  return 0;
}
