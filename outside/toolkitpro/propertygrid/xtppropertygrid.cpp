// The property grid, its items and their in-place edit and drop-down.
#include "toolkitpro/xtppropertygrid.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kEditID = 100;
constexpr UINT kListID = 101;
constexpr int kButtonWidth = 15;
constexpr int kListRows = 8;

enum GridColor {
  kBack,
  kCategoryBack,
  kGutter,
  kLines,
  kText,
  kReadOnlyText,
  kSelectionBack,
  kSelectionText,
  kHelpBack,
  kButtonFace,
};

// Caption and description of a string: the parts before and after "\n".
void SplitString(UINT nID, CString& caption, CString& description) {
  CString text;
  text.LoadString(nID);
  const int at = text.Find('\n');
  caption = at >= 0 ? text.Left(at) : text;
  description = at >= 0 ? text.Mid(at + 1) : CString();
}

// Whole rows above the description area.
int RowsVisible(const CRect& client, int help, int rowHeight) { return std::max(1, (client.Height() - help) / rowHeight); }

}  // namespace

// ---- Constraints ----------------------------------------------------------------------------

int CXTPPropertyGridItemConstraints::AddConstraint(LPCSTR lpszText, DWORD_PTR dwData) {
  m_items.push_back({lpszText != nullptr ? lpszText : "", dwData});
  return GetCount() - 1;
}

int CXTPPropertyGridItemConstraints::FindConstraint(LPCSTR lpszText) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)].strText == (lpszText != nullptr ? lpszText : "")) return i;
  return -1;
}

int CXTPPropertyGridItemConstraints::FindConstraint(DWORD_PTR dwData) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)].dwData == dwData) return i;
  return -1;
}

// ---- Item -------------------------------------------------------------------------------------

CXTPPropertyGridItem::CXTPPropertyGridItem(LPCSTR lpszCaption, LPCSTR lpszValue, CString* pBindString)
    : m_pBindString(pBindString), m_strCaption(lpszCaption != nullptr ? lpszCaption : "") {
  // A bound text gives the value unless one is given, which it then takes.
  m_strValue = pBindString != nullptr && lpszValue == nullptr ? *pBindString : CString(lpszValue != nullptr ? lpszValue : "");
  if (pBindString != nullptr) *pBindString = m_strValue;
  m_strDefaultValue = m_strValue;
}

CXTPPropertyGridItem::CXTPPropertyGridItem(UINT nID, LPCSTR lpszValue, CString* pBindString)
    : CXTPPropertyGridItem(static_cast<LPCSTR>(nullptr), lpszValue, pBindString) {
  m_nID = nID;
  SplitString(nID, m_strCaption, m_strDescription);
}

CXTPPropertyGridItem::~CXTPPropertyGridItem() {
  for (CXTPPropertyGridItem* child : m_children) delete child;
}

void CXTPPropertyGridItem::Attach(CXTPPropertyGrid* pGrid, CXTPPropertyGridItem* pParent) {
  m_pGrid = pGrid;
  m_pParent = pParent;
  for (CXTPPropertyGridItem* child : m_children) child->Attach(pGrid, this);
}

CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* pItem) {
  if (pItem == nullptr) return nullptr;
  pItem->Attach(m_pGrid, this);
  pItem->OnBeforeInsert();
  m_children.push_back(pItem);
  if (m_pGrid != nullptr) m_pGrid->Refresh();
  return pItem;
}

CXTPPropertyGridItem* CXTPPropertyGridItem::InsertChildItem(int nIndex, CXTPPropertyGridItem* pItem) {
  if (pItem == nullptr) return nullptr;
  pItem->Attach(m_pGrid, this);
  pItem->OnBeforeInsert();
  const size_t at = nIndex < 0 ? 0 : std::min(static_cast<size_t>(nIndex), m_children.size());
  m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(at), pItem);
  if (m_pGrid != nullptr) m_pGrid->Refresh();
  return pItem;
}

void CXTPPropertyGridItem::RemoveChildren() {
  if (m_children.empty()) return;
  if (m_pGrid != nullptr) m_pGrid->ChildrenRemoved(this);
  std::vector<CXTPPropertyGridItem*> old;
  old.swap(m_children);
  for (CXTPPropertyGridItem* child : old) delete child;
  if (m_pGrid != nullptr) m_pGrid->Refresh();
}

void CXTPPropertyGridItem::SetHidden(BOOL bHidden) {
  if (m_bHidden == (bHidden ? TRUE : FALSE)) return;
  m_bHidden = bHidden ? TRUE : FALSE;
  if (m_pGrid != nullptr) m_pGrid->Refresh();
}

CXTPPropertyGridItem* CXTPPropertyGridItem::FindItem(UINT nID) {
  if (m_nID == nID && !m_bCategory) return this;
  for (CXTPPropertyGridItem* child : m_children)
    if (CXTPPropertyGridItem* found = child->FindItem(nID)) return found;
  return nullptr;
}

void CXTPPropertyGridItem::SetValue(CString strValue) {
  m_strValue = strValue;
  ValueTaken();
}

void CXTPPropertyGridItem::ValueTaken() {
  if (m_pBindString != nullptr) *m_pBindString = m_strValue;
  const int choice = m_constraints.FindConstraint(static_cast<LPCSTR>(m_strValue));
  if (choice >= 0) m_constraints.SetCurrent(choice);
  if (m_sink) m_sink(this);
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Invalidate(FALSE);
}

void CXTPPropertyGridItem::OnValueChanged(CString strValue) {
  const CString before = GetValue();
  SetValue(strValue);
  if (GetValue() != before) Notify(XTP_PGN_ITEMVALUE_CHANGED);
}

void CXTPPropertyGridItem::OnInplaceButtonDown() { Notify(XTP_PGN_INPLACEBUTTONDOWN); }

BOOL CXTPPropertyGridItem::OnDrawItemValue(CDC&, CRect) { return FALSE; }

void CXTPPropertyGridItem::OnConstraintChosen(int nIndex) {
  if (nIndex < 0 || nIndex >= m_constraints.GetCount()) return;
  OnValueChanged(m_constraints.GetAt(nIndex));
}

LRESULT CXTPPropertyGridItem::Notify(int nCode) {
  return m_pGrid != nullptr ? m_pGrid->SendNotifyMessage(static_cast<WPARAM>(nCode), reinterpret_cast<LPARAM>(this)) : 0;
}

void CXTPPropertyGridItem::SetReadOnly(BOOL bReadOnly) {
  m_bReadOnly = bReadOnly;
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Invalidate(FALSE);
}

void CXTPPropertyGridItem::SetFlags(UINT nFlags) {
  m_nFlags = nFlags;
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Invalidate(FALSE);
}

void CXTPPropertyGridItem::Expand() {
  if (m_bExpanded) return;
  m_bExpanded = TRUE;
  if (m_pGrid != nullptr) m_pGrid->Refresh();
}

void CXTPPropertyGridItem::Collapse() {
  if (!m_bExpanded) return;
  m_bExpanded = FALSE;
  if (m_pGrid != nullptr) {
    // A selected child goes with its category.
    for (CXTPPropertyGridItem* p = m_pGrid->GetSelectedItem(); p != nullptr; p = p->m_pParent)
      if (p->m_pParent == this) {
        m_pGrid->SetSelectedItem(this);
        break;
      }
    m_pGrid->Refresh();
  }
}

void CXTPPropertyGridItem::Select() {
  if (m_pGrid != nullptr) m_pGrid->SetSelectedItem(this);
}

BOOL CXTPPropertyGridItem::IsSelected() const { return m_pGrid != nullptr && m_pGrid->GetSelectedItem() == this; }

void CXTPPropertyGridItem::BindToString(CString* pBindString) {
  m_pBindString = pBindString;
  if (m_pBindString != nullptr) *m_pBindString = m_strValue;
}

// ---- On/off item ----------------------------------------------------------------------------

CXTPPropertyGridItemBool::CXTPPropertyGridItemBool(LPCSTR lpszCaption, BOOL bValue, BOOL* pBindBool)
    : CXTPPropertyGridItem(lpszCaption) {
  Init(bValue, pBindBool);
}

CXTPPropertyGridItemBool::CXTPPropertyGridItemBool(UINT nID, BOOL bValue, BOOL* pBindBool) : CXTPPropertyGridItem(nID) {
  Init(bValue, pBindBool);
}

void CXTPPropertyGridItemBool::Init(BOOL bValue, BOOL* pBindBool) {
  m_pBindBool = pBindBool;
  m_bValue = pBindBool != nullptr ? *pBindBool : bValue;
  SetFlags(xtpGridItemHasComboButton);
  SetTrueFalseText(m_strTrue, m_strFalse);
  m_strDefaultValue = m_strValue;
}

void CXTPPropertyGridItemBool::SetTrueFalseText(LPCSTR lpszTrue, LPCSTR lpszFalse) {
  const BOOL wasDefault = m_strDefaultValue == m_strValue;
  m_strTrue = lpszTrue;
  m_strFalse = lpszFalse;
  GetConstraints()->RemoveAll();
  GetConstraints()->AddConstraint(m_strTrue, 1);
  GetConstraints()->AddConstraint(m_strFalse, 0);
  m_strValue = m_bValue ? m_strTrue : m_strFalse;
  GetConstraints()->SetCurrent(m_bValue ? 0 : 1);
  if (wasDefault) m_strDefaultValue = m_strValue;
}

void CXTPPropertyGridItemBool::SetBool(BOOL bValue) {
  m_bValue = bValue ? TRUE : FALSE;
  if (m_pBindBool != nullptr) *m_pBindBool = m_bValue;
  m_strValue = m_bValue ? m_strTrue : m_strFalse;
  ValueTaken();
}

void CXTPPropertyGridItemBool::BindToBool(BOOL* pBindBool) {
  m_pBindBool = pBindBool;
  if (m_pBindBool != nullptr) *m_pBindBool = m_bValue;
}

void CXTPPropertyGridItemBool::SetValue(CString strValue) { SetBool(strValue == m_strTrue); }

// ---- Number item ----------------------------------------------------------------------------

CXTPPropertyGridItemNumber::CXTPPropertyGridItemNumber(LPCSTR lpszCaption, long nValue, long* pBindNumber)
    : CXTPPropertyGridItem(lpszCaption), m_pBindNumber(pBindNumber) {
  m_nValue = pBindNumber != nullptr ? *pBindNumber : nValue;
  m_strValue.Format("%ld", m_nValue);
  m_strDefaultValue = m_strValue;
}

CXTPPropertyGridItemNumber::CXTPPropertyGridItemNumber(UINT nID, long nValue, long* pBindNumber)
    : CXTPPropertyGridItem(nID), m_pBindNumber(pBindNumber) {
  m_nValue = pBindNumber != nullptr ? *pBindNumber : nValue;
  m_strValue.Format("%ld", m_nValue);
  m_strDefaultValue = m_strValue;
}

void CXTPPropertyGridItemNumber::SetNumber(long nValue) {
  m_nValue = nValue;
  if (m_pBindNumber != nullptr) *m_pBindNumber = nValue;
  m_strValue.Format("%ld", nValue);
  ValueTaken();
}

void CXTPPropertyGridItemNumber::BindToNumber(long* pBindNumber) {
  m_pBindNumber = pBindNumber;
  if (m_pBindNumber != nullptr) *m_pBindNumber = m_nValue;
}

void CXTPPropertyGridItemNumber::SetValue(CString strValue) { SetNumber(std::strtol(strValue, nullptr, 10)); }

// ---- Grid -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTPPropertyGrid, CWnd)

BEGIN_MESSAGE_MAP(CXTPPropertyGrid, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_SETFOCUS()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CXTPPropertyGrid::CInplaceEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CXTPPropertyGrid::CInplaceList, CListBox)
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CXTPPropertyGrid::CXTPPropertyGrid() {
  m_wndEdit.m_pGrid = this;
  m_wndList.m_pGrid = this;
}

CXTPPropertyGrid::~CXTPPropertyGrid() {
  m_bClosing = TRUE;
  for (CXTPPropertyGridItem* category : m_categories) delete category;
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  if (!CWnd::CreateEx(0, cls, "", dwStyle | WS_CLIPCHILDREN | WS_VSCROLL, rect, pParentWnd, nID)) return FALSE;
  m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, DEFAULT_PITCH, "宋体");
  m_fontBold.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, DEFAULT_PITCH, "宋体");
  return TRUE;
}

void CXTPPropertyGrid::ResetContent() {
  CloseInplace();
  m_pSelected = nullptr;
  m_pContentOwner = nullptr;
  std::vector<CXTPPropertyGridItem*> old;
  old.swap(m_categories);
  m_rows.clear();
  m_nTopRow = 0;
  for (CXTPPropertyGridItem* category : old) delete category;
  Refresh();
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(LPCSTR lpszCaption) {
  auto* category = new CXTPPropertyGridItem(lpszCaption);
  category->m_bCategory = TRUE;
  category->m_nFlags = 0;
  category->Attach(this, nullptr);
  m_categories.push_back(category);
  Refresh();
  return category;
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(UINT nID) {
  CString caption, description;
  SplitString(nID, caption, description);
  CXTPPropertyGridItem* category = AddCategory(caption);
  category->SetID(nID);
  category->SetDescription(description);
  return category;
}

CXTPPropertyGridItem* CXTPPropertyGrid::InsertCategory(int nIndex, UINT nID) {
  CXTPPropertyGridItem* category = AddCategory(nID);
  m_categories.pop_back();
  const size_t at = nIndex < 0 ? 0 : std::min(static_cast<size_t>(nIndex), m_categories.size());
  m_categories.insert(m_categories.begin() + static_cast<std::ptrdiff_t>(at), category);
  Refresh();
  return category;
}

void CXTPPropertyGrid::ChildrenRemoved(CXTPPropertyGridItem* pItem) {
  const auto inside = [pItem](const CXTPPropertyGridItem* p) {
    for (; p != nullptr; p = p->m_pParent)
      if (p->m_pParent == pItem) return true;
    return false;
  };
  if (inside(m_pEditing)) CloseInplace();
  if (inside(m_pSelected)) m_pSelected = nullptr;
}

void CXTPPropertyGrid::SetTopIndex(int nRow) {
  m_nTopRow = std::max(0, nRow);
  UpdateScroll();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

CXTPPropertyGridItem* CXTPPropertyGrid::FindItem(UINT nID) const {
  for (CXTPPropertyGridItem* category : m_categories)
    if (CXTPPropertyGridItem* found = category->FindItem(nID)) return found;
  return nullptr;
}

void CXTPPropertyGrid::BuildRows() {
  m_rows.clear();
  if (m_sort == xtpGridSortAlphabetical) {
    std::function<void(CXTPPropertyGridItem*)> collect = [&](CXTPPropertyGridItem* item) {
      for (int i = 0; i < item->GetChildCount(); ++i) {
        CXTPPropertyGridItem* child = item->GetChild(i);
        if (child->GetHidden()) continue;
        if (child->IsCategory()) collect(child);
        else m_rows.push_back(child);
      }
    };
    for (CXTPPropertyGridItem* category : m_categories) collect(category);
    std::stable_sort(m_rows.begin(), m_rows.end(), [](CXTPPropertyGridItem* a, CXTPPropertyGridItem* b) {
      return a->GetCaption().CompareNoCase(b->GetCaption()) < 0;
    });
    return;
  }
  std::function<void(CXTPPropertyGridItem*)> add = [&](CXTPPropertyGridItem* item) {
    if (item->GetHidden()) return;
    m_rows.push_back(item);
    if (!item->IsExpanded()) return;
    for (int i = 0; i < item->GetChildCount(); ++i) add(item->GetChild(i));
  };
  for (CXTPPropertyGridItem* category : m_categories) add(category);
}

void CXTPPropertyGrid::Refresh() {
  if (m_bClosing) return;
  BuildRows();
  if (m_pSelected != nullptr && RowOf(m_pSelected) < 0) m_pSelected = nullptr;
  UpdateScroll();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

int CXTPPropertyGrid::RowOf(const CXTPPropertyGridItem* pItem) const {
  const auto at = std::find(m_rows.begin(), m_rows.end(), pItem);
  return at != m_rows.end() ? static_cast<int>(at - m_rows.begin()) : -1;
}

CRect CXTPPropertyGrid::GetRowRect(int i) const {
  CRect client;
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  const int top = (i - m_nTopRow) * m_nRowHeight;
  return CRect(0, top, client.right, top + m_nRowHeight);
}

CRect CXTPPropertyGrid::GetValueRect(int i) const {
  CRect row = GetRowRect(i);
  row.left = m_nGutter + (row.Width() - m_nGutter) * 45 / 100;
  return row;
}

CRect CXTPPropertyGrid::GetButtonRect(int i) const {
  CRect value = GetValueRect(i);
  value.left = std::max(value.left, value.right - kButtonWidth);
  return value;
}

void CXTPPropertyGrid::SetSelectedItem(CXTPPropertyGridItem* pItem) {
  if (pItem == m_pSelected) return;
  CloseInplace();
  m_pSelected = pItem != nullptr && RowOf(pItem) >= 0 ? pItem : nullptr;
  if (m_pSelected != nullptr) EnsureVisible(RowOf(m_pSelected));
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  SendNotifyMessage(XTP_PGN_SELECTION_CHANGED, reinterpret_cast<LPARAM>(m_pSelected));
}

void CXTPPropertyGrid::SetTheme(int nTheme) {
  m_nTheme = nTheme;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CXTPPropertyGrid::HighlightChangedItems(BOOL bHighlight) {
  m_bHighlightChanged = bHighlight;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CXTPPropertyGrid::SetPropertySort(XTPPropertyGridSortOrder sort) {
  if (sort == m_sort) return;
  CloseInplace();
  m_sort = sort;
  m_nTopRow = 0;
  Refresh();
  SendNotifyMessage(XTP_PGN_SORTORDER_CHANGED, 0);
}

void CXTPPropertyGrid::ShowHelp(BOOL bShow) {
  m_bHelpVisible = bShow;
  UpdateScroll();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

LRESULT CXTPPropertyGrid::SendNotifyMessage(WPARAM nCode, LPARAM lParam) {
  if (GetSafeHwnd() == nullptr) return 0;
  CWnd* target = GetOwner();
  if (target == nullptr) target = GetParent();
  return target != nullptr && target->GetSafeHwnd() != nullptr ? target->SendMessage(XTPWM_PROPERTYGRID_NOTIFY, nCode, lParam) : 0;
}

void CXTPPropertyGrid::UpdateScroll() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int visible = RowsVisible(client, GetHelpHeight(), m_nRowHeight);
  const int maxTop = std::max(0, GetRowCount() - visible);
  m_nTopRow = std::clamp(m_nTopRow, 0, maxTop);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = std::max(0, GetRowCount() - 1);
  info.nPage = static_cast<UINT>(visible);
  info.nPos = m_nTopRow;
  SetScrollInfo(SB_VERT, &info, TRUE);
}

void CXTPPropertyGrid::EnsureVisible(int nRow) {
  if (nRow < 0 || GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int visible = RowsVisible(client, GetHelpHeight(), m_nRowHeight);
  if (nRow < m_nTopRow) m_nTopRow = nRow;
  else if (nRow >= m_nTopRow + visible) m_nTopRow = nRow - visible + 1;
  UpdateScroll();
}

COLORREF CXTPPropertyGrid::Color(int nPart) const {
  const bool flat = m_nTheme == xtpGridThemeFlat;
  switch (nPart) {
    case kBack: return RGB(255, 255, 255);
    case kCategoryBack: return flat ? RGB(240, 240, 240) : ::GetSysColor(COLOR_3DFACE);
    case kGutter: return flat ? RGB(240, 240, 240) : ::GetSysColor(COLOR_3DFACE);
    case kLines: return flat ? RGB(222, 222, 222) : ::GetSysColor(COLOR_3DFACE);
    case kText: return RGB(0, 0, 0);
    case kReadOnlyText: return RGB(128, 128, 128);
    case kSelectionBack: return flat ? RGB(51, 153, 255) : ::GetSysColor(COLOR_HIGHLIGHT);
    case kSelectionText: return RGB(255, 255, 255);
    case kHelpBack: return flat ? RGB(250, 250, 250) : ::GetSysColor(COLOR_3DFACE);
    default: return flat ? RGB(232, 232, 232) : ::GetSysColor(COLOR_3DFACE);
  }
}

BOOL CXTPPropertyGrid::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPPropertyGrid::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  CloseInplace();
  UpdateScroll();
  Invalidate(FALSE);
}

void CXTPPropertyGrid::DrawRow(CDC& dc, int nRow, BOOL bFocused) {
  CXTPPropertyGridItem* item = m_rows[static_cast<size_t>(nRow)];
  const CRect row = GetRowRect(nRow);
  int depth = 0;
  for (CXTPPropertyGridItem* p = item->GetParentItem(); p != nullptr; p = p->GetParentItem()) ++depth;
  if (m_sort == xtpGridSortAlphabetical) depth = 1;
  dc.FillSolidRect(CRect(row.left, row.top, m_nGutter, row.bottom), Color(kGutter));
  if (item->IsCategory()) {
    dc.FillSolidRect(CRect(m_nGutter, row.top, row.right, row.bottom), Color(kCategoryBack));
    // The expand glyph: a boxed plus or minus.
    const CRect box(3, row.top + (m_nRowHeight - 9) / 2, 12, row.top + (m_nRowHeight - 9) / 2 + 9);
    dc.FillSolidRect(box, Color(kBack));
    dc.Draw3dRect(box, RGB(128, 128, 128), RGB(128, 128, 128));
    dc.FillSolidRect(box.left + 2, box.top + 4, 5, 1, Color(kText));
    if (!item->IsExpanded()) dc.FillSolidRect(box.left + 4, box.top + 2, 1, 5, Color(kText));
    CRect text(m_nGutter + 4, row.top, row.right - 2, row.bottom);
    if (item == m_pSelected) {
      CRect sel(m_nGutter + 1, row.top + 2, row.right - 1, row.bottom - 2);
      dc.FillSolidRect(sel, bFocused ? Color(kSelectionBack) : Color(kLines));
      dc.SetTextColor(bFocused ? Color(kSelectionText) : Color(kText));
    } else {
      dc.SetTextColor(Color(kText));
    }
    dc.SelectObject(&m_fontBold);
    dc.DrawText(item->GetCaption(), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    return;
  }
  const CRect value = GetValueRect(nRow);
  CRect caption(m_nGutter, row.top, value.left, row.bottom);
  const int indent = std::max(0, depth - 1) * 10;
  const BOOL selected = item == m_pSelected;
  dc.FillSolidRect(caption, selected ? (bFocused ? Color(kSelectionBack) : Color(kLines)) : Color(kBack));
  dc.FillSolidRect(value, Color(kBack));
  dc.FillSolidRect(CRect(m_nGutter, row.bottom - 1, row.right, row.bottom), Color(kLines));
  dc.FillSolidRect(CRect(value.left - 1, row.top, value.left, row.bottom), Color(kLines));
  CRect captionText(caption.left + 4 + indent, row.top, caption.right - 2, row.bottom - 1);
  dc.SelectObject(&m_font);
  dc.SetTextColor(selected && bFocused ? Color(kSelectionText) : (item->GetReadOnly() ? Color(kReadOnlyText) : Color(kText)));
  dc.DrawText(item->GetCaption(), &captionText, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  const BOOL button = selected && !item->GetReadOnly() &&
                      (item->GetFlags() & (xtpGridItemHasComboButton | xtpGridItemHasExpandButton)) != 0;
  CRect valueText(value.left + 4, row.top, value.right - (button ? kButtonWidth + 2 : 2), row.bottom - 1);
  dc.SetTextColor(item->GetReadOnly() ? Color(kReadOnlyText) : Color(kText));
  dc.SelectObject(m_bHighlightChanged && item->IsValueChanged() ? &m_fontBold : &m_font);
  if (!item->OnDrawItemValue(dc, valueText))
    dc.DrawText(item->GetValue(), &valueText, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  if (button) {
    CRect face = GetButtonRect(nRow);
    face.DeflateRect(0, 1, 0, 2);
    dc.FillSolidRect(face, Color(kButtonFace));
    dc.Draw3dRect(face, RGB(160, 160, 160), RGB(160, 160, 160));
    const int cx = face.CenterPoint().x, cy = face.CenterPoint().y;
    if (item->GetFlags() & xtpGridItemHasComboButton) {
      for (int k = 0; k < 4; ++k) dc.FillSolidRect(cx - 3 + k, cy - 1 + k, 7 - 2 * k, 1, Color(kText));
    } else {
      for (int k = -1; k <= 1; ++k) dc.FillSolidRect(cx + k * 3, cy + 2, 1, 1, Color(kText));
    }
  }
}

void CXTPPropertyGrid::DrawHelp(CDC& dc, const CRect& rc) {
  dc.FillSolidRect(rc, Color(kHelpBack));
  dc.Draw3dRect(rc, Color(kLines), Color(kLines));
  if (m_pSelected == nullptr) return;
  CRect title(rc.left + 4, rc.top + 4, rc.right - 4, rc.top + 20);
  dc.SetTextColor(Color(kText));
  dc.SelectObject(&m_fontBold);
  dc.DrawText(m_pSelected->GetCaption(), &title, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  CRect body(rc.left + 4, title.bottom + 2, rc.right - 4, rc.bottom - 2);
  dc.SelectObject(&m_font);
  dc.DrawText(m_pSelected->GetDescription(), &body, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void CXTPPropertyGrid::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, std::max(1, client.Width()), std::max(1, client.Height()));
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  CFont* oldFont = memory.SelectObject(&m_font);
  memory.SetBkMode(TRANSPARENT);
  const int help = GetHelpHeight();
  const CRect rows(client.left, client.top, client.right, client.bottom - help);
  memory.FillSolidRect(rows, Color(kBack));
  memory.FillSolidRect(CRect(0, 0, m_nGutter, rows.bottom), Color(kGutter));
  const BOOL focused = ::GetFocus() == m_hWnd || (m_wndEdit.GetSafeHwnd() != nullptr && ::GetFocus() == m_wndEdit.m_hWnd) ||
                       (m_wndList.GetSafeHwnd() != nullptr && ::GetFocus() == m_wndList.m_hWnd);
  for (int i = m_nTopRow; i < GetRowCount(); ++i) {
    if (GetRowRect(i).top >= rows.bottom) break;
    DrawRow(memory, i, focused);
  }
  if (help > 0) DrawHelp(memory, CRect(client.left, rows.bottom, client.right, client.bottom));
  paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
}

void CXTPPropertyGrid::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  CRect client;
  GetClientRect(&client);
  if (point.y >= client.bottom - GetHelpHeight()) return;
  const int row = m_nTopRow + point.y / m_nRowHeight;
  CXTPPropertyGridItem* item = GetRow(row);
  if (item == nullptr) return;
  if (item->IsCategory()) {
    SetSelectedItem(item);
    if (point.x < m_nGutter) item->IsExpanded() ? item->Collapse() : item->Expand();
    return;
  }
  const BOOL wasSelected = item == m_pSelected;
  SetSelectedItem(item);
  if (!GetValueRect(row).PtInRect(point) || item->GetReadOnly()) return;
  const BOOL hasButton = (item->GetFlags() & (xtpGridItemHasComboButton | xtpGridItemHasExpandButton)) != 0;
  if (hasButton && wasSelected && GetButtonRect(row).PtInRect(point)) {
    PressButton();
    return;
  }
  if (item->GetFlags() & xtpGridItemHasEdit) StartEdit();
}

void CXTPPropertyGrid::OnLButtonDblClk(UINT nFlags, CPoint point) {
  const int row = m_nTopRow + point.y / m_nRowHeight;
  CXTPPropertyGridItem* item = GetRow(row);
  if (item == nullptr) return;
  if (item->IsCategory()) {
    item->IsExpanded() ? item->Collapse() : item->Expand();
    return;
  }
  // A choice item without free text steps to its next choice.
  CXTPPropertyGridItemConstraints* choices = item->GetConstraints();
  if (!item->GetReadOnly() && item->OnRequestEdit() && !(item->GetFlags() & xtpGridItemHasEdit) &&
      (item->GetFlags() & xtpGridItemHasComboButton) && choices->GetCount() > 0) {
    const int current = choices->FindConstraint(static_cast<LPCSTR>(item->GetValue()));
    item->OnConstraintChosen((current + 1) % choices->GetCount());
    return;
  }
  OnLButtonDown(nFlags, point);
}

UINT CXTPPropertyGrid::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CXTPPropertyGrid::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  Invalidate(FALSE);
}

void CXTPPropertyGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int row = RowOf(m_pSelected);
  switch (nChar) {
    case VK_UP:
      if (row > 0) SetSelectedItem(GetRow(row - 1));
      else if (row < 0 && GetRowCount() > 0) SetSelectedItem(GetRow(0));
      return;
    case VK_DOWN:
      if (row + 1 < GetRowCount()) SetSelectedItem(GetRow(row + 1));
      return;
    case VK_HOME:
      if (GetRowCount() > 0) SetSelectedItem(GetRow(0));
      return;
    case VK_END:
      if (GetRowCount() > 0) SetSelectedItem(GetRow(GetRowCount() - 1));
      return;
    case VK_LEFT:
      if (m_pSelected != nullptr && m_pSelected->IsCategory()) m_pSelected->Collapse();
      return;
    case VK_RIGHT:
      if (m_pSelected != nullptr && m_pSelected->IsCategory()) m_pSelected->Expand();
      return;
    case VK_RETURN:
      if (m_pSelected == nullptr) return;
      if (m_pSelected->IsCategory()) {
        m_pSelected->IsExpanded() ? m_pSelected->Collapse() : m_pSelected->Expand();
      } else if (m_pSelected->GetFlags() & xtpGridItemHasEdit) {
        StartEdit();
      } else {
        PressButton();
      }
      return;
    case VK_F4:
      PressButton();
      return;
    default:
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  }
}

void CXTPPropertyGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  CloseInplace();
  switch (nSBCode) {
    case SB_LINEUP: --m_nTopRow; break;
    case SB_LINEDOWN: ++m_nTopRow; break;
    case SB_PAGEUP: m_nTopRow -= 5; break;
    case SB_PAGEDOWN: m_nTopRow += 5; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: m_nTopRow = static_cast<int>(nPos); break;
    default: return;
  }
  UpdateScroll();
  Invalidate(FALSE);
}

BOOL CXTPPropertyGrid::OnMouseWheel(UINT, short zDelta, CPoint) {
  CloseInplace();
  m_nTopRow -= zDelta / 120 * 3;
  UpdateScroll();
  Invalidate(FALSE);
  return TRUE;
}

BOOL CXTPPropertyGrid::StartEdit() {
  CXTPPropertyGridItem* item = m_pSelected;
  if (item == nullptr || item->IsCategory() || item->GetReadOnly() || !(item->GetFlags() & xtpGridItemHasEdit) ||
      !item->OnRequestEdit())
    return FALSE;
  CloseInplace();
  const int row = RowOf(item);
  CRect rc = GetValueRect(row);
  rc.DeflateRect(3, 2, (item->GetFlags() & (xtpGridItemHasComboButton | xtpGridItemHasExpandButton)) ? kButtonWidth + 1 : 1, 2);
  if (!m_wndEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, this, kEditID)) return FALSE;
  m_wndEdit.SetFont(&m_font);
  m_wndEdit.SetWindowText(item->GetValue());
  m_wndEdit.SetSel(0, -1);
  m_wndEdit.SetFocus();
  m_pEditing = item;
  return TRUE;
}

void CXTPPropertyGrid::CommitEdit() {
  if (m_pEditing == nullptr || m_wndEdit.GetSafeHwnd() == nullptr) return;
  CString text;
  m_wndEdit.GetWindowText(text);
  CXTPPropertyGridItem* item = m_pEditing;
  m_pEditing = nullptr;
  m_wndEdit.DestroyWindow();
  if (GetFocus() == nullptr) SetFocus();
  if (text != item->GetValue()) item->OnValueChanged(text);
  Invalidate(FALSE);
}

void CXTPPropertyGrid::CancelEdit() { CloseInplace(); }

void CXTPPropertyGrid::CloseInplace() {
  m_pEditing = nullptr;
  const BOOL hadFocus = (m_wndEdit.GetSafeHwnd() != nullptr && ::GetFocus() == m_wndEdit.m_hWnd) ||
                        (m_wndList.GetSafeHwnd() != nullptr && ::GetFocus() == m_wndList.m_hWnd);
  if (m_wndEdit.GetSafeHwnd() != nullptr) m_wndEdit.DestroyWindow();
  if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.DestroyWindow();
  if (hadFocus && GetSafeHwnd() != nullptr) SetFocus();
}

BOOL CXTPPropertyGrid::DropDown() {
  CXTPPropertyGridItem* item = m_pSelected;
  if (item == nullptr || item->GetReadOnly() || !(item->GetFlags() & xtpGridItemHasComboButton) || !item->OnRequestEdit())
    return FALSE;
  CloseInplace();
  CXTPPropertyGridItemConstraints* choices = item->GetConstraints();
  const int row = RowOf(item);
  const CRect value = GetValueRect(row);
  CRect client;
  GetClientRect(&client);
  const int height = std::max(1, std::min(choices->GetCount(), kListRows)) * 16 + 4;
  CRect rc(value.left, value.bottom, value.right, value.bottom + height);
  if (rc.bottom > client.bottom && value.top - height >= 0) rc.OffsetRect(0, -(height + value.Height()));
  if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, rc, this, kListID))
    return FALSE;
  m_wndList.SetFont(&m_font);
  m_wndList.SetItemHeight(0, 16);
  for (int i = 0; i < choices->GetCount(); ++i) m_wndList.AddString(choices->GetAt(i));
  m_wndList.SetCurSel(choices->FindConstraint(static_cast<LPCSTR>(item->GetValue())));
  m_wndList.SetFocus();
  m_pEditing = item;
  return TRUE;
}

void CXTPPropertyGrid::ChooseFromDropDown(int nIndex) {
  CXTPPropertyGridItem* item = m_pEditing;
  if (item == nullptr || m_wndList.GetSafeHwnd() == nullptr) return;
  CloseInplace();
  item->OnConstraintChosen(nIndex);
  Invalidate(FALSE);
}

void CXTPPropertyGrid::PressButton() {
  CXTPPropertyGridItem* item = m_pSelected;
  if (item == nullptr || item->GetReadOnly()) return;
  if (item->GetFlags() & xtpGridItemHasComboButton) DropDown();
  else if (item->GetFlags() & xtpGridItemHasExpandButton) item->OnInplaceButtonDown();
}

// ---- In-place controls ------------------------------------------------------------------------

UINT CXTPPropertyGrid::CInplaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CXTPPropertyGrid::CInplaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_RETURN) {
    m_pGrid->CommitEdit();
    return;
  }
  if (nChar == VK_ESCAPE) {
    m_pGrid->CancelEdit();
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTPPropertyGrid::CInplaceEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  // Leaving the edit takes its text, unless the grid is closing it itself.
  if (m_pGrid->m_pEditing != nullptr && m_pGrid->m_wndEdit.GetSafeHwnd() != nullptr) m_pGrid->CommitEdit();
}

UINT CXTPPropertyGrid::CInplaceList::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CXTPPropertyGrid::CInplaceList::OnLButtonUp(UINT nFlags, CPoint point) {
  CListBox::OnLButtonUp(nFlags, point);
  BOOL outside = TRUE;
  const int index = static_cast<int>(ItemFromPoint(point, outside));
  if (!outside) m_pGrid->ChooseFromDropDown(index);
}

void CXTPPropertyGrid::CInplaceList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_RETURN) {
    m_pGrid->ChooseFromDropDown(GetCurSel());
    return;
  }
  if (nChar == VK_ESCAPE) {
    m_pGrid->CancelEdit();
    return;
  }
  CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTPPropertyGrid::CInplaceList::OnKillFocus(CWnd* pNewWnd) {
  CListBox::OnKillFocus(pNewWnd);
  // Closed once the focus has moved on (not inside its own focus change).
  if (m_pGrid->m_wndList.GetSafeHwnd() != nullptr && pNewWnd != this) {
    m_pGrid->m_pEditing = nullptr;
    PostMessage(WM_CLOSE);
  }
}
