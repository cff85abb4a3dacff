// CConditionCtrlView and its form CConditionCtrlWnd: one condition item as a form, with
// the reference-bar row and the buttons that hand the item to the final merge view.
#include <cstdlib>

#include "conditionbuilder/panes.h"
#include "legacykit.h"
#include "toolkitex/xtglobals.h"

namespace {

constexpr char kItemFolder[] = ".\\TivLang\\Conditionbuilder\\Wizard\\";
constexpr UINT IDS_BUTTON_TEXTS = 62710;     // parts 2 to 4: Add, Modify, Reset
constexpr UINT IDS_CHECK_A_CONDITION = 62712;
constexpr UINT IDS_REFERENCE_ROW = 62714;    // parts 0 to 3: the row's texts
constexpr UINT IDS_COUNT_AT_LEAST_ONE = 62715;
constexpr UINT kStaticID = 0xFFFF;  // IDC_STATIC
constexpr int kTitleHeight = 25;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 20;

COLORREF FaceColor() { return legacykit::TIV_AFX_DATA::GetData().clrBtnFace; }

void ApplyFont(CWnd& window) {
  CFont* font = GetConditionbuilderFont();
  window.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : ::GetStockObject(SYSTEM_FONT)));
}

void RedrawNow(CWnd& window) {
  if (::IsWindow(window.GetSafeHwnd())) window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool IsChecked(const CONDITION_ENTRY& entry) {
  CWnd* box = entry.CheckBox.Window;
  if (box != nullptr && ::IsWindow(box->GetSafeHwnd())) return box->SendMessage(BM_GETCHECK) == BST_CHECKED;
  return entry.Check != 0;
}

}  // namespace

// ---- CConditionCtrlWnd ----

BEGIN_MESSAGE_MAP(CConditionCtrlWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(IDC_RADIO_CURRENT, IDC_RADIO_RANGE, &CConditionCtrlWnd::OnRadio)
END_MESSAGE_MAP()

CConditionCtrlWnd::CConditionCtrlWnd() = default;

CConditionCtrlWnd::~CConditionCtrlWnd() { FreeShownItem(); }

int CConditionCtrlWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CString texts = legacykit::LoadResString(IDS_REFERENCE_ROW);
  const DWORD visible = WS_CHILD | WS_VISIBLE;
  struct Label {
    widgetlegacy::CColorStatic& window;
    int part;
    CRect rect;
  } labels[] = {{m_wndLabel, 0, CRect(5, 5, 90, 25)},
                {m_wndLabelBack, 2, CRect(225, 5, 275, 25)},
                {m_wndLabelRange, 3, CRect(330, 5, 450, 25)}};
  for (Label& label : labels) {
    if (!label.window.Create(legacykit::ConvertStringTable(texts, label.part), visible | SS_CENTERIMAGE, label.rect, this, 0))
      return -1;
    label.window.SetBkColor(FaceColor());
    ApplyFont(label.window);
  }
  const CRect radioRects[3] = {CRect(90, 6, 170, 25), CRect(175, 6, 190, 25), CRect(280, 6, 295, 25)};
  for (int i = 0; i < 3; ++i) {
    widgetlegacy::CColorButton& radio = m_btnRadio[i];
    radio.SetTextColor(0);
    radio.SetCtlColor(FaceColor(), FaceColor());
    radio.SetClickMode(0);
    radio.SetButtonMode(1);
    radio.SetFont(GetConditionbuilderFont());
    const DWORD style = visible | BS_AUTORADIOBUTTON | BS_VCENTER | (i == 0 ? WS_GROUP : 0);
    if (!radio.Create(i == 0 ? legacykit::ConvertStringTable(texts, 1) : CString(), style, radioRects[i], this,
                      IDC_RADIO_CURRENT + i))
      return -1;
    ApplyFont(radio);
  }
  if (!m_editBack.Create(visible | WS_BORDER | ES_RIGHT, CRect(195, 5, 220, 25), this, 0) ||
      !m_editRange.Create(visible | WS_BORDER | ES_RIGHT, CRect(300, 5, 325, 25), this, 0))
    return -1;
  ApplyFont(m_editBack);
  ApplyFont(m_editRange);
  if (!m_wndSeparator.Create("", visible | SS_ETCHEDHORZ, CRect(5, 30, 455, 30), this, 0)) return -1;
  m_wndSeparator.SetBkColor(FaceColor());
  OnRadio(IDC_RADIO_CURRENT);
  return 0;
}

void CConditionCtrlWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, FaceColor());
}

BOOL CConditionCtrlWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CConditionCtrlWnd::OnRadio(UINT nID) {
  for (int i = 0; i < 3; ++i) m_btnRadio[i].SetCheck(IDC_RADIO_CURRENT + UINT(i) == nID ? 1 : 0);
  const BOOL back = nID == IDC_RADIO_BACK;
  const BOOL range = nID == IDC_RADIO_RANGE;
  m_editBack.EnableWindow(back);
  m_wndLabelBack.EnableWindow(back);
  m_editRange.EnableWindow(range);
  m_wndLabelRange.EnableWindow(range);
}

void CConditionCtrlWnd::FreeShownItem() {
  if (m_pItem != nullptr) m_manager.FreeItem(&m_pItem);
}

void CConditionCtrlWnd::LoadItem(LPCSTR lpszName) {
  CString path;
  path.Format("%s%s.%s", kItemFolder, lpszName ? lpszName : "", "qfw");
  LockWindowUpdate();
  FreeShownItem();
  m_pItem = m_manager.LoadItemFile(path, this);
  SetRadiosFromItem();
  UnlockWindowUpdate();
  Invalidate();
}

void CConditionCtrlWnd::LoadItemCopy(CONDITION_ITEM* pItem, INT_PTR nEntryIndex) {
  m_nEntryIndex = nEntryIndex;
  LockWindowUpdate();
  FreeShownItem();
  m_pItem = m_manager.CopyItem(pItem, FALSE);
  m_manager.SetCurrentItem(m_pItem);
  if (m_pItem != nullptr) {
    for (INT_PTR i = 0; i < m_pItem->Input.GetSize(); ++i) m_manager.CreateItemControl(m_pItem->Input[i], this);
    for (INT_PTR i = 0; i < m_pItem->Condition.GetSize(); ++i) {
      CONDITION_ENTRY* entry = m_pItem->Condition[i];
      m_manager.CreateItemControl(&entry->CheckBox, this);
      if (entry->CheckBox.Window != nullptr)
        entry->CheckBox.Window->SendMessage(BM_SETCHECK, entry->Check != 0 ? BST_CHECKED : BST_UNCHECKED);
      for (INT_PTR j = 0; j < entry->Controls.GetSize(); ++j) m_manager.CreateItemControl(entry->Controls[j], this);
    }
  }
  SetRadiosFromItem();
  UnlockWindowUpdate();
  Invalidate();
}

void CConditionCtrlWnd::SetRadiosFromItem() {
  if (m_pItem == nullptr) return;
  const int kind = m_pItem->CandleKind == 1 || m_pItem->CandleKind == 2 ? m_pItem->CandleKind : 0;
  for (int i = 0; i < 3; ++i) m_btnRadio[i].SetCheck(i == kind ? 1 : 0);
  if (kind == 1) m_editBack.SetWindowText(m_pItem->PrevCandle);
  if (kind == 2) m_editRange.SetWindowText(m_pItem->PrevCandle);
}

BOOL CConditionCtrlWnd::ValidateItem() {
  if (m_pItem == nullptr) return FALSE;
  CEdit* countEdit = nullptr;
  if (m_btnRadio[0].GetCheck()) {
    m_pItem->CandleKind = 0;
    m_pItem->PrevCandle = "0";
  } else if (m_btnRadio[1].GetCheck()) {
    m_pItem->CandleKind = 1;
    countEdit = &m_editBack;
  } else if (m_btnRadio[2].GetCheck()) {
    m_pItem->CandleKind = 2;
    countEdit = &m_editRange;
  }
  if (countEdit != nullptr) {
    countEdit->GetWindowText(m_pItem->PrevCandle);
    if (std::strtol(m_pItem->PrevCandle, nullptr, 10) <= 0) {
      AfxMessageBox(legacykit::LoadResString(IDS_COUNT_AT_LEAST_ONE), MB_OK);
      m_pItem->PrevCandle = "1";
      countEdit->SetWindowText(m_pItem->PrevCandle);
      return FALSE;
    }
  }
  for (INT_PTR i = 0; i < m_pItem->Condition.GetSize(); ++i)
    if (IsChecked(*m_pItem->Condition[i])) return TRUE;
  AfxMessageBox(legacykit::LoadResString(IDS_CHECK_A_CONDITION), MB_OK);
  return FALSE;
}

CONDITION_ITEM* CConditionCtrlWnd::GetItemCopy() { return m_manager.CopyItem(m_pItem, TRUE); }

void CConditionCtrlWnd::Recolour() {
  for (widgetlegacy::CColorButton& radio : m_btnRadio) {
    radio.SetTextColor(0);
    radio.SetCtlColor(FaceColor(), FaceColor());
    RedrawNow(radio);
  }
  for (widgetlegacy::CColorStatic* label : {&m_wndLabel, &m_wndLabelBack, &m_wndLabelRange, &m_wndSeparator})
    if (::IsWindow(label->GetSafeHwnd())) label->SetBkColor(FaceColor());
  m_manager.RecolourControls();
}

// ---- CConditionCtrlView ----

IMPLEMENT_DYNCREATE(CConditionCtrlView, CCBBaseView)

BEGIN_MESSAGE_MAP(CConditionCtrlView, CCBBaseView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_COMMAND(IDC_ADD, &CConditionCtrlView::OnAdd)
  ON_COMMAND(IDC_MODIFY, &CConditionCtrlView::OnModify)
  ON_COMMAND(IDC_RESET, &CConditionCtrlView::OnReset)
END_MESSAGE_MAP()

void CConditionCtrlView::SetFinalMergeView(CFinalMergeView* pView) { m_pFinalMergeView = pView; }

int CConditionCtrlView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCBBaseView::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  const DWORD clip = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!m_wndTitle.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | clip, none, this, kStaticID)) return -1;
  m_wndTitle.SetBkColor(FaceColor());
  ApplyFont(m_wndTitle);
  if (!m_wndForm.Create("STATIC", "", WS_CHILD | WS_VISIBLE | clip | WS_BORDER, none, this, IDC_FORM)) return -1;
  const CString texts = legacykit::LoadResString(IDS_BUTTON_TEXTS);
  struct Button {
    widgetlegacy::CXTTipButton2& window;
    int part;
    UINT id;
  } buttons[] = {{m_btnAdd, 2, IDC_ADD}, {m_btnModify, 3, IDC_MODIFY}, {m_btnReset, 4, IDC_RESET}};
  for (Button& button : buttons) {
    if (!button.window.Create(legacykit::ConvertStringTable(texts, button.part),
                              WS_CHILD | WS_VISIBLE | clip | BS_CENTER | WS_DISABLED, none, this, button.id))
      return -1;
    button.window.SetXButtonStyle(BS_XT_FLAT);
    ApplyFont(button.window);
  }
  return 0;
}

void CConditionCtrlView::OnSize(UINT nType, int cx, int cy) {
  CCBBaseView::OnSize(nType, cx, cy);
  if (cx < 0 || cy < 0 || !::IsWindow(m_btnReset.GetSafeHwnd())) return;
  m_wndTitle.MoveWindow(0, 0, cx, kTitleHeight);
  m_wndForm.MoveWindow(0, kTitleHeight, cx, cy - kTitleHeight - kButtonHeight);
  m_btnAdd.MoveWindow(0, cy - kButtonHeight, kButtonWidth, kButtonHeight);
  m_btnModify.MoveWindow(kButtonWidth, cy - kButtonHeight, kButtonWidth, kButtonHeight);
  m_btnReset.MoveWindow(2 * kButtonWidth, cy - kButtonHeight, kButtonWidth, kButtonHeight);
}

void CConditionCtrlView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CRect strip(3 * kButtonWidth, client.bottom - kButtonHeight, client.right, client.bottom);
  if (!strip.IsRectEmpty()) dc.FillSolidRect(&strip, FaceColor());
}

BOOL CConditionCtrlView::OnEraseBkgnd(CDC*) { return TRUE; }

void CConditionCtrlView::ShowItem(LPCSTR lpszName) {
  m_strItemName = lpszName ? lpszName : "";
  m_wndTitle.SetWindowText(m_strItemName);
  m_wndForm.SetEntryIndex(0);
  m_wndForm.LoadItem(m_strItemName);
  m_btnAdd.EnableWindow(TRUE);
  m_btnModify.EnableWindow(FALSE);
  m_btnReset.EnableWindow(TRUE);
}

void CConditionCtrlView::EditEntry(CONDITION_ITEM* pItem, INT_PTR nEntryIndex) {
  if (pItem == nullptr) return;
  m_strItemName = pItem->Name;
  m_wndTitle.SetWindowText(m_strItemName);
  m_wndForm.LoadItemCopy(pItem, nEntryIndex);
  m_btnAdd.EnableWindow(TRUE);
  m_btnModify.EnableWindow(TRUE);
  m_btnReset.EnableWindow(TRUE);
}

void CConditionCtrlView::EndEntryEdit() {
  m_wndForm.SetEntryIndex(0);
  m_btnModify.EnableWindow(FALSE);
}

void CConditionCtrlView::OnAdd() {
  if (!m_wndForm.ValidateItem()) return;
  CONDITION_ITEM* copy = m_wndForm.GetItemCopy();
  if (copy == nullptr) return;
  if (m_pFinalMergeView != nullptr)
    m_pFinalMergeView->AddItemToCurrentTab(copy);
  else
    delete copy;
}

void CConditionCtrlView::OnModify() {
  if (!m_wndForm.ValidateItem()) return;
  CONDITION_ITEM* copy = m_wndForm.GetItemCopy();
  if (copy == nullptr) return;
  if (m_pFinalMergeView != nullptr)
    m_pFinalMergeView->ReplaceItemInCurrentTab(copy, reinterpret_cast<HTREEITEM>(m_wndForm.GetEntryIndex()));
  else
    delete copy;
}

void CConditionCtrlView::OnReset() { m_wndForm.LoadItem(m_strItemName); }

void CConditionCtrlView::OnColorChanged() {
  m_wndTitle.SetBkColor(FaceColor());
  m_wndForm.Recolour();
  RedrawNow(m_btnAdd);
  RedrawNow(m_btnModify);
  RedrawNow(m_btnReset);
  RedrawNow(*this);
}
