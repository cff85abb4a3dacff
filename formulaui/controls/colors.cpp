// The colour picker and its popup with the user colours of ".\UserColor.dat".
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "formulaui/controls.h"
#include "platform/atomicfile.h"

namespace {

// Tooltip string ids of the 16-colour palette, in its order; the 40 colours have 4586 onward.
const UINT kSmallPaletteTips[16] = {4586, 4626, 4627, 4628, 4597, 4598, 4629, 4630,
                                    4625, 4631, 4602, 4612, 4604, 4606, 4599, 4632};
enum : UINT {
  kLargePaletteTip = 4586,
  kMoreTip = 20090,
  kMoreText = 20091,
  kDefaultTip = 20092,
  kNoColorTip = 20093,
  kNoColorText = 20094,
  kDefaultText = 20095,
  kUserColorTip = 20096,
};

}  // namespace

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
  LabelCells();
  // The manager's popup sizes: 158 by 130 (120 without the top margin), the extended palette
  // 34 higher, the user colours one row and 8 more, and 28 less without them.
  int height = m_bShowTopMargin ? 130 : 120;
  if (dwPopup & CPS_XT_EXTENDED) height += 34;
  if (!(dwPopup & CPS_XT_MORECOLORS)) height -= 28;
  else if (m_arUserDefColors.GetSize() > 0) height += m_cyCell + 8;
  SetWindowPos(nullptr, 0, 0, 158, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 1;
}

void CQNColorPopup::LabelCells() {
  CResrcSwitcher switcher;
  const bool noColor = (m_dwPopup & CPS_XT_NOFILL) != 0;
  const bool large = (m_dwPopup & CPS_XT_EXTENDED) != 0;
  const int colors = large ? 40 : 16;
  XT_COLOR_CELL* more = nullptr;
  bool matched = false;
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
    auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
    CString text;
    if (cell->nIndex == 0) {
      text = switcher.LoadString(noColor ? kNoColorText : kDefaultText);
      cell->toolTipID = noColor ? kNoColorTip : kDefaultTip;
      if (noColor) cell->bSelected = 0;  // pressed only as the default colour
    } else if (cell->nIndex <= colors) {
      cell->toolTipID = large ? kLargePaletteTip + cell->nIndex - 1 : kSmallPaletteTips[cell->nIndex - 1];
    } else if (cell->nIndex == m_nMoreColorsIndex) {
      cell->toolTipID = kMoreTip;
      more = cell;
      continue;
    } else {
      cell->toolTipID = kUserColorTip;
    }
    matched = matched || cell->bSelected;
    if (!text.IsEmpty()) lstrcpynA(cell->szText, text, sizeof cell->szText);
  }
  if (more != nullptr) {
    const CString text = switcher.LoadString(kMoreText);
    if (!text.IsEmpty()) lstrcpynA(more->szText, text, sizeof more->szText);
    more->bSelected = !matched && m_clrColor != CLR_NONE ? 1 : 0;
  }
  Invalidate(FALSE);
}

CString CQNColorPopup::GetCellTipText(XT_COLOR_CELL* pCell) {
  if (pCell == nullptr) return CString();
  if (pCell->toolTipID != 0) {
    CResrcSwitcher switcher;
    const CString text = switcher.LoadString(pCell->toolTipID);
    if (!text.IsEmpty()) return text;
  }
  // Without the library's text: the toolkit's own, not a string of the program's.
  XT_COLOR_CELL plain = *pCell;
  plain.toolTipID = 0;
  return CXTColorPopup::GetCellTipText(&plain);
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
    m_bPopupActive = FALSE;
    Invalidate(FALSE);
    return;
  }
  popup->SetFocus();
}

void CQNColorPicker::SetCurSel(int nColor) {
  if (static_cast<COLORREF>(nColor) == GetColor()) return;
  SetColor(static_cast<COLORREF>(nColor), FALSE);
  RedrawWindow();
}

// The window set as the picker's owner, else its parent.
CWnd* CQNColorPicker::Owner() { return GetOwner(); }

LRESULT CQNColorPicker::OnSelChange(WPARAM, LPARAM) {
  // The popup is closing: the picker opens again on the next click.
  m_bPopupActive = FALSE;
  Invalidate(FALSE);
  if (CWnd* owner = Owner())
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kColorSameChosen), reinterpret_cast<LPARAM>(m_hWnd));
  return 0;
}

LRESULT CQNColorPicker::OnSelEndOK(WPARAM wParam, LPARAM) {
  m_bPopupActive = FALSE;
  SetColor(static_cast<COLORREF>(wParam));
  if (CWnd* owner = Owner()) {
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kColorChangedCommand), reinterpret_cast<LPARAM>(m_hWnd));
    owner->SendMessage(WM_COLOR_CHANGED);
  }
  return 0;
}

void CQNColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const int saved = dc->SaveDC();
  const CRect rect(lpDIS->rcItem);
  const UINT state = lpDIS->itemState;
  const bool disabled = (state & ODS_DISABLED) != 0;
  const bool pressed = (state & ODS_SELECTED) != 0;
  dc->FillSolidRect(rect, aux.clrWindow);

  CRect arrow(rect.right - 1 - aux.cxDropArrow, rect.top + 1, rect.right - 1, rect.bottom - 1);
  UINT arrowState = DFCS_SCROLLDOWN;
  if (disabled) arrowState |= DFCS_INACTIVE;
  if (pressed || m_bPopupActive) arrowState |= DFCS_PUSHED;
  dc->DrawFrameControl(&arrow, DFC_SCROLL, arrowState);

  if (state & ODS_FOCUS) {
    CBrush frame(aux.clrHighlight);
    dc->FrameRect(&rect, &frame);
  }

  CRect swatch(rect.left + 3, rect.top + 3, arrow.left - 4, rect.bottom - 3);
  if (pressed || (state & ODS_CHECKED)) swatch.OffsetRect(1, 1);
  const bool textShown = m_bShowText != 0;
  const bool textInColor = textShown && m_bColorText;
  COLORREF fill = m_clrColor;
  if (disabled) fill = aux.clrDisabledFill;
  else if (textInColor) fill = GetContrastColor();
  if (fill == CLR_NONE || fill == CLR_DEFAULT) fill = aux.clrWindow;  // no colour: nothing to fill
  dc->FillSolidRect(swatch, fill);
  const COLORREF border = disabled ? aux.clrDisabledOutline : RGB(0, 0, 0);
  dc->Draw3dRect(swatch, border, border);

  CString text;
  GetWindowText(text);
  if (textShown && !text.IsEmpty()) {
    COLORREF color = textInColor ? m_clrColor : GetContrastColor();
    if (disabled) color = aux.clrDisabledOutline;
    dc->SetTextColor(color);
    dc->SetBkMode(TRANSPARENT);
    CFont* font = GetFont();
    dc->SelectObject(font != nullptr ? font : &CXTAuxData::GetData().font);
    dc->DrawText(text, &swatch, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  dc->RestoreDC(saved);
}
