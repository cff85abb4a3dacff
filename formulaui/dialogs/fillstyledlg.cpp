// The fill-style dialog: fills between two plots of an indicator, kept as list rows.
#include "formulaui/dialogs.h"

namespace {

enum : UINT { kTextFillExists = 20087, kTextSamePlot = 20088 };

const int kWidths[] = {0, 1, 2, 15};

CString Resource(UINT nID) {
  CResrcSwitcher switcher;
  return switcher.LoadString(nID);
}

CString Selected(CComboBox& combo) {
  CString text;
  const int sel = combo.GetCurSel();
  if (sel >= 0) combo.GetLBText(sel, text);
  return text;
}

void SelectText(CComboBox& combo, const CString& text) {
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString item;
    combo.GetLBText(i, item);
    if (item.CompareNoCase(text) == 0) {
      combo.SetCurSel(i);
      return;
    }
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CFillStyleSetDlg, CLangRefDefDlg)

BEGIN_MESSAGE_MAP(CFillStyleSetDlg, CLangRefDefDlg)
  ON_BN_CLICKED(IDC_FILL_ADD, &CFillStyleSetDlg::OnAdd)
  ON_BN_CLICKED(IDC_FILL_CHANGE, &CFillStyleSetDlg::OnChange)
  ON_BN_CLICKED(IDC_FILL_DELETE, &CFillStyleSetDlg::OnDelete)
  ON_LBN_SELCHANGE(IDC_FILL_LIST, &CFillStyleSetDlg::OnSelectRow)
  ON_UPDATE_COMMAND_UI(IDC_FILL_DELETE, &CFillStyleSetDlg::OnUpdateRowCommand)
  ON_UPDATE_COMMAND_UI(IDC_FILL_CHANGE, &CFillStyleSetDlg::OnUpdateRowCommand)
  ON_MESSAGE(WM_KICKIDLE, &CFillStyleSetDlg::OnKickIdle)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CFillStyleSetDlg::CFillStyleSetDlg(CWnd* pParentWnd)
    : CLangRefDefDlg(IDD_FILL_STYLE, pParentWnd), m_picker(new CQNColorPicker) {}

CFillStyleSetDlg::~CFillStyleSetDlg() {
  FreeList();
  delete m_picker;
}

void CFillStyleSetDlg::DoDataExchange(CDataExchange* pDX) {
  CLangRefDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FILL_FIRST, m_first);
  DDX_Control(pDX, IDC_FILL_SECOND, m_second);
  DDX_Control(pDX, IDC_FILL_RELATION, m_relation);
  DDX_Control(pDX, IDC_FILL_WIDTH, m_width);
  DDX_Control(pDX, IDC_FILL_COLOR, *m_picker);
  DDX_Control(pDX, IDC_FILL_LIST, m_list);
}

CString CFillStyleSetDlg::RowText(const FormulaFillStyle& entry) {
  const int index = entry.number3 >= 0 && entry.number3 < 4 ? entry.number3 : 0;
  CString text;
  text.Format("%s|%s|%s|%u|%d", static_cast<LPCSTR>(entry.text1), entry.number1 == 1 ? ">" : "<",
              static_cast<LPCSTR>(entry.text2), static_cast<unsigned>(entry.number2), kWidths[index]);
  return text;
}

BOOL CFillStyleSetDlg::OnInitDialog() {
  CLangRefDefDlg::OnInitDialog();
  if (const CPtrArray* plots = m_indicator.plots) {
    for (INT_PTR i = 0; i < plots->GetSize(); ++i) {
      const auto* plot = static_cast<const FormulaPlotProperty*>(plots->GetAt(i));
      if (plot == nullptr || plot->name.IsEmpty()) continue;
      // At its index, or after the named plots before it when unnamed ones precede.
      const int at = static_cast<int>(i) < m_first.GetCount() ? static_cast<int>(i) : -1;
      m_first.InsertString(at, plot->name);
      m_second.InsertString(at, plot->name);
    }
  }
  m_first.SetCurSel(0);
  m_second.SetCurSel(0);
  m_picker->SetDefaultColor(0);
  for (int width : kWidths) {
    CString text;
    text.Format("%d", width);
    m_width.SetItemData(m_width.AddString(text), static_cast<DWORD_PTR>(width));
  }
  m_width.SetCurSel(0);
  m_relation.AddString("<");
  m_relation.AddString(">");
  m_relation.SetCurSel(0);
  if (const CPtrArray* fills = m_indicator.fillStyles) {
    for (INT_PTR i = 0; i < fills->GetSize(); ++i) {
      const auto* fill = static_cast<const FormulaFillStyle*>(fills->GetAt(i));
      if (fill == nullptr) continue;
      const int row = m_list.AddString(RowText(*fill));
      m_list.SetItemDataPtr(row, new FormulaFillStyle(*fill));
    }
  }
  return FALSE;
}

BOOL CFillStyleSetDlg::ReadFill(FormulaFillStyle& entry, int nSkipRow) {
  const CString first = Selected(m_first), second = Selected(m_second);
  const int relation = Selected(m_relation) == ">" ? 1 : 0;
  if (first.CompareNoCase(second) == 0) {
    MessageBox(Resource(kTextSamePlot), "", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  for (int row = 0; row < m_list.GetCount(); ++row) {
    if (row == nSkipRow) continue;
    const auto* fill = static_cast<const FormulaFillStyle*>(m_list.GetItemDataPtr(row));
    if (fill == nullptr) continue;
    const bool same = fill->text1.CompareNoCase(first) == 0 && fill->number1 == relation &&
                      fill->text2.CompareNoCase(second) == 0;
    const bool reversed = fill->number1 != relation && fill->text2.CompareNoCase(first) == 0 &&
                          fill->text1.CompareNoCase(second) == 0;
    if (same || reversed) {
      MessageBox(Resource(kTextFillExists), "", MB_OK | MB_ICONWARNING);
      return FALSE;
    }
  }
  entry.text1 = first;
  entry.number1 = relation;
  entry.text2 = second;
  entry.number2 = m_picker->GetColor();
  entry.number3 = m_width.GetCurSel() >= 0 ? m_width.GetCurSel() : 0;
  return TRUE;
}

void CFillStyleSetDlg::OnAdd() {
  FormulaFillStyle entry;
  if (!ReadFill(entry, -1)) return;
  const int row = m_list.AddString(RowText(entry));
  m_list.SetItemDataPtr(row, new FormulaFillStyle(entry));
}

void CFillStyleSetDlg::OnChange() {
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  auto* fill = static_cast<FormulaFillStyle*>(m_list.GetItemDataPtr(row));
  FormulaFillStyle entry = fill ? *fill : FormulaFillStyle();
  if (fill == nullptr || !ReadFill(entry, row)) return;
  *fill = entry;
  m_list.DeleteString(row);
  m_list.InsertString(row, RowText(*fill));
  m_list.SetItemDataPtr(row, fill);
  m_list.SetCurSel(row);
  m_list.Invalidate();
}

void CFillStyleSetDlg::OnDelete() {
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  delete static_cast<FormulaFillStyle*>(m_list.GetItemDataPtr(row));
  m_list.DeleteString(row);
}

void CFillStyleSetDlg::OnSelectRow() {
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  const auto* fill = static_cast<const FormulaFillStyle*>(m_list.GetItemDataPtr(row));
  if (fill == nullptr) return;
  if (m_picker->GetColor() != fill->number2) m_picker->SetColor(fill->number2);
  m_relation.SetCurSel(fill->number1 == 1 ? 1 : 0);
  m_width.SetCurSel(fill->number3 >= 0 && fill->number3 < 4 ? fill->number3 : 0);
  SelectText(m_first, fill->text1);
  SelectText(m_second, fill->text2);
}

void CFillStyleSetDlg::OnUpdateRowCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(m_list.GetCurSel() >= 0); }

LRESULT CFillStyleSetDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CFillStyleSetDlg::OnOK() {
  if (m_indicator.fillStyles != nullptr) {
    for (INT_PTR i = 0; i < m_indicator.fillStyles->GetSize(); ++i)
      delete static_cast<FormulaFillStyle*>(m_indicator.fillStyles->GetAt(i));
    m_indicator.fillStyles->RemoveAll();
  } else if (m_list.GetCount() > 0) {
    m_indicator.fillStyles = new CPtrArray;
  }
  for (int row = 0; row < m_list.GetCount(); ++row)
    if (const auto* fill = static_cast<const FormulaFillStyle*>(m_list.GetItemDataPtr(row)))
      m_indicator.fillStyles->Add(new FormulaFillStyle(*fill));
  m_bAccepted = TRUE;
  EndDialog(IDOK);
}

void CFillStyleSetDlg::FreeRows() {
  for (int row = 0; row < m_list.GetCount(); ++row) {
    delete static_cast<FormulaFillStyle*>(m_list.GetItemDataPtr(row));
    m_list.SetItemDataPtr(row, nullptr);
  }
}

void CFillStyleSetDlg::FreeList() {
  if (m_indicator.fillStyles == nullptr) return;
  for (INT_PTR i = 0; i < m_indicator.fillStyles->GetSize(); ++i)
    delete static_cast<FormulaFillStyle*>(m_indicator.fillStyles->GetAt(i));
  delete m_indicator.fillStyles;
  m_indicator.fillStyles = nullptr;
}

void CFillStyleSetDlg::OnDestroy() {
  FreeRows();
  if (!m_bAccepted) FreeList();
  CLangRefDefDlg::OnDestroy();
}
