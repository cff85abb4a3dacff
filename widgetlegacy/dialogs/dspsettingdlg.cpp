// The display items dialog and the extended-frame button it uses.
#include <vector>

#include "widgetlegacy/dialogs.h"

namespace widgetlegacy {

// ---- CXTExtendBtn ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTExtendBtn, CXTButton)

CXTExtendBtn::CXTExtendBtn() : m_nBorder(1) {
  SetColorText(::GetSysColor(COLOR_BTNTEXT));
  SetColorFace(::GetSysColor(COLOR_BTNFACE));
  SetColorHilite(::GetSysColor(COLOR_BTNHIGHLIGHT));
  SetColorShadow(::GetSysColor(COLOR_BTNSHADOW));
}

CXTExtendBtn::~CXTExtendBtn() = default;

void CXTExtendBtn::PreSubclassWindow() { CXTButton::PreSubclassWindow(); }

void CXTExtendBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  int saved = pDC->SaveDC();
  CRect rc = lpDIS->rcItem;
  COLORREF face = GetColorFace();
  pDC->FillSolidRect(&rc, face);
  BOOL pressed = (lpDIS->itemState & ODS_SELECTED) != 0;
  CXTAuxData& aux = CXTAuxData::GetData();
  if (m_nBorder < 1) {
    if (pressed)
      pDC->Draw3dRect(&rc, aux.clr3DShadow, aux.clr3DHilight);
    else
      pDC->Draw3dRect(&rc, aux.clr3DHilight, aux.clr3DShadow);
  } else {
    COLORREF hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (pressed)
      pDC->Draw3dRect(&rc, aux.clr3DDkShadow, hilite);
    else
      pDC->Draw3dRect(&rc, hilite, aux.clr3DDkShadow);
    rc.DeflateRect(m_nBorder, m_nBorder);
    if (pressed)
      pDC->Draw3dRect(&rc, shadow, face);
    else
      pDC->Draw3dRect(&rc, face, shadow);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetBkColor(face);
  CRect content = rc;
  DrawButtonText(pDC, lpDIS->itemState, content);
  content = rc;
  DrawButtonIcon(pDC, lpDIS->itemState, content);
  content = rc;
  DrawButtonBitmap(pDC, lpDIS->itemState, content);
  if ((GetXButtonStyle() & 0x10) && (lpDIS->itemState & ODS_FOCUS)) {
    CRect focus = lpDIS->rcItem;
    focus.DeflateRect(2, 2);
    pDC->DrawFocusRect(&focus);
  }
  pDC->RestoreDC(saved);
}

// ---- CGridDSPSettingDlg ----------------------------------------------------------------

namespace {
const UINT kButtonIds[10] = {10826, 10827, 10821, 10822, 10830, 10823, 10828, 10829, IDOK, IDCANCEL};
const UINT kShownCommands[6] = {10821, 10822, 10830, 10823, 10828, 10829};

std::vector<int> Selection(CListBox& list) {
  int n = list.GetSelCount();
  std::vector<int> sel(n > 0 ? (size_t)n : 0);
  if (n > 0) list.GetSelItems(n, sel.data());
  return sel;
}

int FindExact(CListBox& list, const CString& text) {
  int n = list.GetCount();
  for (int i = 0; i < n; i++) {
    CString entry;
    list.GetText(i, entry);
    if (entry == text) return i;
  }
  return -1;
}
}  // namespace

BEGIN_MESSAGE_MAP(CGridDSPSettingDlg, CDialog)
  ON_BN_CLICKED(10826, &CGridDSPSettingDlg::OnAdd)
  ON_LBN_DBLCLK(10825, &CGridDSPSettingDlg::OnAdd)
  ON_BN_CLICKED(10827, &CGridDSPSettingDlg::OnInsert)
  ON_BN_CLICKED(10821, &CGridDSPSettingDlg::OnDelete)
  ON_LBN_DBLCLK(10824, &CGridDSPSettingDlg::OnDelete)
  ON_BN_CLICKED(10822, &CGridDSPSettingDlg::OnDeleteAll)
  ON_BN_CLICKED(10830, &CGridDSPSettingDlg::OnMoveTop)
  ON_BN_CLICKED(10823, &CGridDSPSettingDlg::OnMoveUp)
  ON_BN_CLICKED(10828, &CGridDSPSettingDlg::OnMoveDown)
  ON_BN_CLICKED(10829, &CGridDSPSettingDlg::OnMoveBottom)
  ON_LBN_SELCHANGE(10824, &CGridDSPSettingDlg::OnShownSelChange)
  ON_LBN_SELCHANGE(10825, &CGridDSPSettingDlg::OnBasicSelChange)
END_MESSAGE_MAP()

CGridDSPSettingDlg::CGridDSPSettingDlg(CWnd* pParent, const char* lpszItems, UINT nTotal, UINT nSecond,
                                       CPtrArray* pShown, int nLastFixed, int nTrailFixed)
    : CDialog(15089, pParent),
      m_strItems(lpszItems ? lpszItems : ""),
      m_nSelectable((int)nTotal - nTrailFixed),
      m_nSecond(nSecond),
      m_nLastFixed(nLastFixed),
      m_nTrailFixed(nTrailFixed),
      m_pShown(pShown) {}

CGridDSPSettingDlg::~CGridDSPSettingDlg() = default;

INT_PTR CGridDSPSettingDlg::DoModal() {
  CKitResourceSwitch kit;
  return CDialog::DoModal();
}

CString CGridDSPSettingDlg::ItemName(int nIndex) const { return legacykit::ConvertStringTable(m_strItems, nIndex); }

BOOL CGridDSPSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_listShown.SubclassDlgItem(10824, this);
  m_listBasic.SubclassDlgItem(10825, this);
  for (int i = 0; i < 10; i++)
    if (GetDlgItem(kButtonIds[i]) != nullptr) m_btn[i].SubclassDlgItem(kButtonIds[i], this);

  for (int i = m_nLastFixed + 1; i <= m_nSelectable - 1; i++) m_listBasic.AddString(ItemName(i));
  if (m_pShown != nullptr) {
    INT_PTR end = m_pShown->GetSize() - m_nTrailFixed;
    for (INT_PTR i = m_nLastFixed + 1; i < end; i++) {
      auto* item = static_cast<DSPITEM*>(m_pShown->GetAt(i));
      if (item != nullptr) m_listShown.AddString(ItemName(item->nIndex));
    }
  }
  CString header = LoadKitString(62605);
  m_header.SetTitleText(legacykit::ConvertStringTable(header, 0));
  m_header.SetDescText(legacykit::ConvertStringTable(header, 1));
  m_header.SetBitmap(582, 48, 48, RGB(255, 255, 255));
  m_header.Init(this);
  m_header.MoveCtrls(this);
  for (int i = 0; i < 8; i++)
    if (CWnd* p = GetDlgItem(kButtonIds[i])) p->EnableWindow(FALSE);
  return TRUE;
}

void CGridDSPSettingDlg::EnableShownCommands(BOOL bEnable) {
  for (UINT id : kShownCommands)
    if (CWnd* p = GetDlgItem(id)) p->EnableWindow(bEnable);
}

void CGridDSPSettingDlg::OnShownSelChange() { EnableShownCommands(TRUE); }

void CGridDSPSettingDlg::OnBasicSelChange() {
  for (UINT id : {10826u, 10827u})
    if (CWnd* p = GetDlgItem(id)) p->EnableWindow(TRUE);
}

void CGridDSPSettingDlg::OnAdd() {
  for (int index : Selection(m_listBasic)) {
    CString name;
    m_listBasic.GetText(index, name);
    if (FindExact(m_listShown, name) < 0) m_listShown.AddString(name);
  }
}

void CGridDSPSettingDlg::OnInsert() {
  int pos = m_listShown.GetCaretIndex();
  if (pos < 0 || pos > m_listShown.GetCount()) pos = 0;
  for (int index : Selection(m_listBasic)) {
    CString name;
    m_listBasic.GetText(index, name);
    if (FindExact(m_listShown, name) >= 0) continue;
    m_listShown.InsertString(pos, name);
    pos++;
  }
  if (pos >= m_listShown.GetCount()) pos = m_listShown.GetCount() - 1;
  if (pos >= 0) {
    m_listShown.SetSel(-1, FALSE);
    m_listShown.SetSel(pos, TRUE);
  }
}

void CGridDSPSettingDlg::OnDelete() {
  std::vector<int> sel = Selection(m_listShown);
  for (auto it = sel.rbegin(); it != sel.rend(); ++it) m_listShown.DeleteString((UINT)*it);
}

void CGridDSPSettingDlg::OnDeleteAll() { m_listShown.ResetContent(); }

void CGridDSPSettingDlg::MoveEntry(int nFrom, int nTo) {
  CString text;
  m_listShown.GetText(nFrom, text);
  m_listShown.DeleteString((UINT)nFrom);
  m_listShown.InsertString(nTo, text);
}

namespace {
void Reselect(CListBox& list, const std::vector<int>& positions) {
  list.SetSel(-1, FALSE);
  for (int p : positions) list.SetSel(p, TRUE);
}
}  // namespace

void CGridDSPSettingDlg::OnMoveTop() {
  std::vector<int> sel = Selection(m_listShown);
  if (sel.empty() || sel.front() == 0) return;
  int offset = sel.front();
  std::vector<int> moved;
  for (int p : sel) {
    MoveEntry(p, p - offset);
    moved.push_back(p - offset);
  }
  Reselect(m_listShown, moved);
}

void CGridDSPSettingDlg::OnMoveUp() {
  std::vector<int> sel = Selection(m_listShown);
  if (sel.empty() || sel.front() == 0) return;
  std::vector<int> moved;
  for (int p : sel) {
    MoveEntry(p, p - 1);
    moved.push_back(p - 1);
  }
  Reselect(m_listShown, moved);
}

void CGridDSPSettingDlg::OnMoveDown() {
  std::vector<int> sel = Selection(m_listShown);
  int last = m_listShown.GetCount() - 1;
  if (sel.empty() || sel.back() == last) return;
  std::vector<int> moved;
  for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
    MoveEntry(*it, *it + 1);
    moved.push_back(*it + 1);
  }
  Reselect(m_listShown, moved);
}

void CGridDSPSettingDlg::OnMoveBottom() {
  std::vector<int> sel = Selection(m_listShown);
  int last = m_listShown.GetCount() - 1;
  if (sel.empty() || sel.back() == last) return;
  int offset = last - sel.back();
  std::vector<int> moved;
  for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
    MoveEntry(*it, *it + offset);
    moved.push_back(*it + offset);
  }
  Reselect(m_listShown, moved);
}

void CGridDSPSettingDlg::OnOK() {
  int n = m_listShown.GetCount();
  if (n == LB_ERR || m_pShown == nullptr) {
    EndDialog(IDOK);
    return;
  }
  if (n == 0) {
    legacykit::ScreenMsgBox(4, 60535, this, MB_ICONHAND, nullptr, nullptr);
    return;
  }
  for (INT_PTR i = 0; i < m_pShown->GetSize(); i++) delete static_cast<DSPITEM*>(m_pShown->GetAt(i));
  m_pShown->RemoveAll();
  auto add = [this](int index) { m_pShown->Add(new DSPITEM{index, -1}); };
  for (int i = 0; i <= m_nLastFixed; i++) add(i);
  for (int i = 0; i < n; i++) {
    CString name;
    m_listShown.GetText(i, name);
    int place = FindExact(m_listBasic, name);
    if (place < 0) continue;
    int index = place + m_nLastFixed + 1;
    if (index < 0 || index > m_nSelectable - 1) continue;
    add(index);
  }
  for (int i = 0; i < m_nTrailFixed; i++) add(m_nSelectable + i);
  EndDialog(IDOK);
}

}  // namespace widgetlegacy
