// The colour picker of property pages and its popup: the automatic or no-fill button, the
// standard colours, the row of user colours kept in the user folder and the more-colours
// button.
#include <algorithm>
#include <string>
#include <vector>

#include "basekit/kitpath.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "toolkitpro/xtpdraw.h"
#include "widgetplus/buttons.h"

namespace {

constexpr int kPopupWidth = 158;
constexpr int kPopupHeight = 130;
constexpr int kExtendedExtra = 34;
constexpr int kNoUserRowLess = 28;

// Strings of the language library.
constexpr UINT kIdsAutomatic = 60255, kIdsAutomaticTip = 60256;
constexpr UINT kIdsNoFill = 60306, kIdsNoFillTip = 60307;
constexpr UINT kIdsMoreColors = 60304, kIdsMoreColorsTip = 60305;
constexpr UINT kIdsUserColorTip = 60308;

CString& FolderSetting() {
  static CString folder;
  return folder;
}

// The program folder as it was when first asked.
const CString& StartFolder() {
  static const CString start = GetCurrentDirectoryA();
  return start;
}

CString LoadText(UINT nID) {
  CString text;
  if (!text.LoadString(nID)) text.Empty();
  return text;
}

// The newest colours of a user-colour file; false when it cannot be opened or read.
bool ReadColorFile(const CString& path, std::vector<COLORREF>& out) {
  out.clear();
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) return false;
  bool ok = true;
  try {
    LONG count = 0;
    const ULONGLONG length = file.GetLength();
    if (file.Read(&count, sizeof count) == sizeof count && count > 0) {
      // Only the colours present count, and of those the newest row.
      const ULONGLONG present = (length - sizeof count) / sizeof(DWORD);
      const ULONGLONG n = std::min<ULONGLONG>(static_cast<ULONGLONG>(count), present);
      const ULONGLONG first = n > TIV_USERCOLOR_MAX ? n - TIV_USERCOLOR_MAX : 0;
      file.Seek(static_cast<LONGLONG>(sizeof count + first * sizeof(DWORD)), CFile::begin);
      for (ULONGLONG i = first; i < n; ++i) {
        DWORD clr = 0;
        if (file.Read(&clr, sizeof clr) != sizeof clr) break;
        out.push_back(clr & 0x00FFFFFF);
      }
    }
    file.Close();
  } catch (CException* e) {
    e->Delete();
    file.Abort();
    ok = false;
  }
  return ok;
}

std::vector<COLORREF> CurrentUserColors() {
  std::vector<COLORREF> colors;
  const CUIntArray& list = CXTColorSelectorCtrl::m_arUserDefColors;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) colors.push_back(static_cast<COLORREF>(list[i]));
  return colors;
}

// The popup of the picker. It fills the toolkit's shared user-colour list from the file
// when it opens and writes the list back when it closes, if it changed.
class CTivColorPopup : public CXTColorPopup {
 public:
  CTivColorPopup(BOOL bAutoDelete, LPARAM callerParam) : CXTColorPopup(FALSE, callerParam) {
    m_bAutoDelete = bAutoDelete;
  }

  BOOL CreatePopup(const CRect& rcPicker, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                   COLORREF clrDefault) override;
  void FinishSelection(int nCurSel) override;

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void LayOutCells(int cx);
  DECLARE_MESSAGE_MAP()

  BOOL m_bUserColors = FALSE;     // this popup filled the shared list
  std::vector<COLORREF> m_loaded;  // the list as read
};

BEGIN_MESSAGE_MAP(CTivColorPopup, CXTColorPopup)
  ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL CTivColorPopup::CreatePopup(const CRect& rcPicker, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                                 COLORREF clrDefault) {
  m_pParentWnd = pParentWnd;
  if (pParentWnd) AddListener(pParentWnd->GetSafeHwnd());
  m_dwPopup = dwPopup;
  m_clrColor = clrColor;
  m_clrDefault = clrDefault;

  int height = kPopupHeight + ((dwPopup & CPS_XT_EXTENDED) ? kExtendedExtra : 0);
  if (dwPopup & CPS_XT_MORECOLORS) {
    CTivColorPicker::LoadUserColors();
    m_bUserColors = TRUE;
    m_loaded = CurrentUserColors();
    if (!m_loaded.empty()) height += m_cyCell + 8;
  } else {
    height -= kNoUserRowLess;
  }

  CRect rect(rcPicker.left, rcPicker.bottom, rcPicker.left + kPopupWidth, rcPicker.bottom + height);
  LPCSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, nullptr,
                                   ::GetSysColorBrush(COLOR_BTNFACE));
  if (!CreateEx(0, cls, "", WS_POPUP | WS_DLGFRAME, rect, pParentWnd, 0)) {
    if (m_bUserColors) ResetUserColors();
    m_bUserColors = FALSE;
    return FALSE;
  }
  ShowWindow(SW_SHOWNOACTIVATE);
  SetFont(&CXTAuxData::GetData().font, TRUE);
  return TRUE;
}

int CTivColorPopup::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTColorPopup::OnCreate(lpCreateStruct) == -1) return -1;
  if (CXTAuxData::GetData().bFlatFrame) {
    ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
  }
  SetCapture();
  if (m_tooltip.Create(this)) m_tooltip.Activate(TRUE);
  LayOutCells(lpCreateStruct->cx);
  if (::IsWindow(m_tooltip.GetSafeHwnd())) {
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
      auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
      m_tooltip.AddTool(this, LPSTR_TEXTCALLBACK, &cell->rect, static_cast<UINT_PTR>(cell->nIndex) + 1);
    }
  }
  if (m_pParentWnd && ::IsWindow(m_pParentWnd->GetSafeHwnd()))
    m_pParentWnd->SendMessage(CPN_XTP_DROPDOWN, m_clrColor, m_lCallerParam);
  return 0;
}

// The toolkit's standard cells, then the program's buttons, captions, tips and choice.
void CTivColorPopup::LayOutCells(int cx) {
  BuildStandardCells(11);
  const BOOL noFill = (m_dwPopup & CPS_XT_NOFILL) != 0;
  const BOOL extended = (m_dwPopup & CPS_XT_EXTENDED) != 0;
  const int paletteCount = extended ? 40 : 16;

  XT_COLOR_CELL* first = nullptr;
  XT_COLOR_CELL* more = nullptr;
  std::vector<XT_COLOR_CELL*> palette, user;
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
    auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
    cell->bSelected = 0;
    if (cell->nIndex == 0)
      first = cell;
    else if (cell->dwStyle & CPS_XT_MORECELL)
      more = cell;
    else if (cell->nIndex <= paletteCount)
      palette.push_back(cell);
    else
      user.push_back(cell);
  }
  m_nCurSel = -1;

  if (first) {
    first->rect.SetRect(4, 11, cx - 10, 34);
    lstrcpynA(first->szText, LoadText(noFill ? kIdsNoFill : kIdsAutomatic), sizeof first->szText);
    first->toolTipID = noFill ? kIdsNoFillTip : kIdsAutomaticTip;
    first->clr = m_clrDefault;
    if (!noFill && m_clrColor == m_clrDefault) {
      first->bSelected = 1;
      m_nCurSel = 0;
    }
  }
  for (XT_COLOR_CELL* cell : palette) {
    if (m_nCurSel < 0 && cell->clr == m_clrColor) {
      cell->bSelected = 1;
      m_nCurSel = cell->nIndex;
    }
  }
  for (XT_COLOR_CELL* cell : user) {
    cell->toolTipID = kIdsUserColorTip;
    if (cell->clr == m_clrColor) {
      cell->bSelected = 1;
      if (m_nCurSel < 0) m_nCurSel = cell->nIndex;
    }
  }
  if (more) {
    const int top = more->rect.top;
    more->rect.SetRect(2, top, cx - 8, top + (extended ? 23 : 22));
    lstrcpynA(more->szText, LoadText(kIdsMoreColors), sizeof more->szText);
    more->toolTipID = kIdsMoreColorsTip;
    more->clr = m_clrColor;
    if (m_clrColor != CLR_NONE && m_nCurSel < 0) {
      more->bSelected = 1;
      m_nCurSel = more->nIndex;
    }
  }
}

void CTivColorPopup::FinishSelection(int nCurSel) {
  if (m_bFinished) return;
  m_bFinished = TRUE;
  if (GetCapture() == this) ReleaseCapture();
  CArray<HWND, HWND> listeners;
  listeners.Copy(m_arListeners);
  const LPARAM caller = m_lCallerParam;

  UINT msg = CPN_XTP_SELENDCANCEL;
  WPARAM wParam = m_clrColor;
  auto choose = [&](COLORREF clr) {
    msg = clr == m_clrColor ? CPN_XTP_SELCHANGE : CPN_XTP_SELENDOK;
    wParam = clr;
  };
  if (nCurSel > 0 && nCurSel == m_nMoreColorsIndex && (m_dwPopup & CPS_XT_MORECOLORS)) {
    COLORREF clr = m_clrColor == CLR_NONE || m_clrColor == CLR_DEFAULT ? RGB(0, 0, 0) : m_clrColor;
    m_bColorDlg = TRUE;
    const BOOL ok = ChooseMoreColor(clr);
    m_bColorDlg = FALSE;
    if (ok) {
      clr &= 0x00FFFFFF;
      while (m_arUserDefColors.GetSize() >= TIV_USERCOLOR_MAX) m_arUserDefColors.RemoveAt(0);
      m_arUserDefColors.Add(clr);
      choose(clr);
    }
  } else if (nCurSel == 0) {
    if (m_dwPopup & CPS_XT_NOFILL) {
      msg = CPN_XTP_SELNOFILL;
      wParam = static_cast<WPARAM>(-1);
    } else {
      choose(m_clrDefault);
    }
  } else if (nCurSel > 0) {
    if (XT_COLOR_CELL* cell = GetCellFromIndex(nCurSel)) choose(cell->clr);
  }
  PostMessage(WM_CLOSE);
  NotifyListeners(listeners, msg, wParam, caller);
}

void CTivColorPopup::PostNcDestroy() {
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // deleted below, after the list is written
  CXTColorPopup::PostNcDestroy();
  if (m_bUserColors) {
    if (CurrentUserColors() != m_loaded) CTivColorPicker::SaveUserColors();
    ResetUserColors();
    m_bUserColors = FALSE;
  }
  if (autoDelete) delete this;
}

}  // namespace

// ---- Picker -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTivColorPicker, CXTColorPicker)

BEGIN_MESSAGE_MAP(CTivColorPicker, CXTColorPicker)
  ON_MESSAGE(WM_XT_SHOWPOPUP, &CTivColorPicker::OnShowPopup)
END_MESSAGE_MAP()

CTivColorPicker::CTivColorPicker() = default;
CTivColorPicker::~CTivColorPicker() = default;

void CTivColorPicker::RedrawNow() {
  if (::IsWindow(m_hWnd)) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CTivColorPicker::SetCurSel(int nColor) {
  if (static_cast<COLORREF>(nColor) == GetColor()) return;
  SetColor(static_cast<COLORREF>(nColor), FALSE);
  RedrawNow();
}

void CTivColorPicker::RegisterDefaultItem(DWORD dwColor) {
  SetDefaultColor(dwColor);
  RedrawNow();
}

LRESULT CTivColorPicker::OnShowPopup(WPARAM, LPARAM) {
  CRect rect;
  GetWindowRect(&rect);
  auto* popup = new CTivColorPopup(TRUE, 0);
  if (!popup->CreatePopup(rect, this, GetCPStyle(), GetColor(), GetDefaultColor())) {
    if (!::IsWindow(popup->GetSafeHwnd())) delete popup;
    m_bPopupActive = FALSE;
    Invalidate(FALSE);
    return 0;
  }
  popup->SetFocus();
  return 0;
}

void CTivColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const int saved = pDC->SaveDC();
  UINT state = lpDIS->itemState;
  if (m_bPopupActive) state |= ODS_SELECTED | ODS_FOCUS;
  const bool selected = (state & ODS_SELECTED) != 0;
  const bool focused = (state & ODS_FOCUS) != 0;
  const bool disabled = (state & ODS_DISABLED) != 0;
  const CRect item(lpDIS->rcItem);

  CRect face(item);
  face.right -= aux.cxDropArrow;
  pDC->FillSolidRect(face, ::GetSysColor(COLOR_WINDOW));

  CRect arrow(item);
  arrow.left = face.right;
  if (selected) arrow.OffsetRect(1, 1);
  pDC->DrawFrameControl(arrow, DFC_SCROLL, DFCS_SCROLLDOWN | (disabled ? DFCS_INACTIVE : 0));

  if (focused) {
    pDC->FillSolidRect(face, ::GetSysColor(COLOR_HIGHLIGHT));
    pDC->DrawFocusRect(face);
  }

  CRect swatch(item);
  if (selected || GetCheck()) swatch.OffsetRect(1, 1);
  swatch.DeflateRect(3, 3);
  swatch.right = arrow.left - 4;
  CXTPColorManager* colors = XTPColorManager();
  const COLORREF shadow = colors->GetColor(COLOR_BTNSHADOW);
  COLORREF fill = GetColor();
  if (disabled)
    fill = colors->GetColor(COLOR_BTNFACE);
  else if (IsTextShown() && IsTextInColor())
    fill = GetContrastColor();
  if (fill == CLR_NONE || fill == CLR_DEFAULT) fill = ::GetSysColor(COLOR_WINDOW);
  {
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, disabled ? shadow : RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(swatch);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  }

  CString text;
  GetWindowText(text);
  if (IsTextShown() && !text.IsEmpty()) {
    pDC->SetTextColor(disabled ? shadow : IsTextInColor() ? GetColor() : GetContrastColor());
    pDC->SetBkMode(TRANSPARENT);
    if (CFont* font = GetFont()) pDC->SelectObject(font);
    pDC->DrawText(text, swatch, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  pDC->RestoreDC(saved);
}

// ---- User colours -----------------------------------------------------------------------

void CTivColorPicker::SetUserColorFolder(LPCSTR lpszFolder) {
  CString folder = lpszFolder ? lpszFolder : "";
  ConvertBackSlashToSlash(folder);
  while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/') folder.Delete(folder.GetLength() - 1);
  // A relative folder is fixed against the program folder now.
  if (!folder.IsEmpty() && folder[0] != '/' && !(folder.GetLength() > 1 && folder[1] == ':'))
    folder = StartFolder() + "/" + (folder.Left(2) == "./" ? folder.Mid(2) : folder);
  FolderSetting() = folder;
}

CString CTivColorPicker::GetUserColorFolder() {
  if (!FolderSetting().IsEmpty()) return FolderSetting();
  return StartFolder() + "/SysFiles/User";
}

CString CTivColorPicker::GetUserColorFile() { return GetUserColorFolder() + "/" TIV_USERCOLOR_FILENAME; }

BOOL CTivColorPicker::LoadUserColors() {
  CXTColorSelectorCtrl::ResetUserColors();
  std::vector<COLORREF> colors;
  const CString path = GetUserColorFile();
  bool ok;
  if (IsLocalFileExist(path) || !FolderSetting().IsEmpty())
    ok = ReadColorFile(path, colors);
  else
    ok = ReadColorFile(StartFolder() + "/" TIV_USERCOLOR_FILENAME, colors);  // written before the user folder
  for (COLORREF clr : colors) CXTColorSelectorCtrl::m_arUserDefColors.Add(clr);
  return ok ? TRUE : FALSE;
}

BOOL CTivColorPicker::SaveUserColors() {
  const CString path = GetUserColorFile();
  if (!CheckDirectory(path)) return FALSE;
  std::vector<COLORREF> colors = CurrentUserColors();
  if (colors.size() > TIV_USERCOLOR_MAX) colors.erase(colors.begin(), colors.end() - TIV_USERCOLOR_MAX);

  const LONG count = static_cast<LONG>(colors.size());
  std::string bytes(reinterpret_cast<const char*>(&count), sizeof count);
  for (COLORREF clr : colors) {
    const DWORD value = clr;
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  return platform::WriteFileAtomically(platform::ResolvePath(path), bytes) ? TRUE : FALSE;
}
