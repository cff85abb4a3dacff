// The formula pages of the strategy settings: input values or optimisation ranges, the
// signal display and pyramiding, edited on the settings dialog's working formula.
#include <cstdlib>

#include "formulaui/dialogs.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratengine/formulachoice.h"
#include "stratengine/main.h"
#include "stratengine/tradesheet.h"
#include "basekit/dialogitems.h"

namespace {

// Inputs.
constexpr UINT kList = 10906;
constexpr UINT kEditButton = 10905;
constexpr UINT kQuick = 10916;
constexpr UINT kCount = 10917;
constexpr UINT kCountLabel = 10288;
constexpr UINT kSaveInputsBox = 11048;
// Display.
constexpr UINT kMark0 = 10157;
// The mark, colour and size boxes are reached as base ID plus signal index 0 to 3. The runs leave
// no room for a fifth signal: kMark0 + 4 is kColor0, and kSize0 + 4 is kNames.
constexpr UINT kColor0 = 10161;
constexpr UINT kSize0 = 10169;
constexpr UINT kNames = 10173;
constexpr UINT kOpenCount = 10168;
constexpr UINT kPosition = 10174;
constexpr UINT kJoin = 9600;
constexpr UINT kLineStyle = 10146;
constexpr UINT kLineWeight = 10147;
constexpr UINT kProfitColor = 10148;
constexpr UINT kLossColor = 10149;
constexpr UINT kSaveDisplayBox = 10904;
// Pyramiding.
constexpr UINT kRadioNone = 10574;
// The pyramiding mode is the radio's ID minus kRadioNone, so the three IDs must stay consecutive
// and in mode order: 10574 is 0, 10575 is 1 and 10576 is 2.
constexpr UINT kRadioAll = 10576;
constexpr UINT kQuantity = 10914;
constexpr UINT kEntries = 10915;
constexpr UINT kGroupLong = 304;
constexpr UINT kGroupShort = 305;
constexpr UINT kSavePyramidingBox = 10573;

constexpr UINT kColumnName = 60939;   // "参数名称"
constexpr UINT kColumnValue = 60941;  // "参数值"
constexpr UINT kRangeText = 60950;    // "基本 : %s 最小 : %s  最大 : %s  增加 : %s"
// The position in this table is the size stored in the formula, so reordering the items would
// change the meaning of saved formulas.
const char* const kSizeItems[] = {"小", "中", "大"};

// Commas are removed before atoi, which would otherwise stop at the first one: "12,000" gives
// 12000, not 12. Empty text gives 0.
int IntOfText(CWnd* page, UINT id) {
  CString text;
  page->GetDlgItemText(id, text);
  text.Remove(',');
  return std::atoi(text);
}

using dialogitems::Enable;
using dialogitems::Show;

}  // namespace

IMPLEMENT_DYNCREATE(CSystemPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CSystemPropertyPage, CPropertyPage)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(kRadioNone, kRadioAll, &CSystemPropertyPage::OnPyramiding)
  ON_BN_CLICKED(kEditButton, &CSystemPropertyPage::OnEditRow)
  ON_NOTIFY(NM_DBLCLK, kList, &CSystemPropertyPage::OnDblClkList)
  ON_BN_CLICKED(kQuick, &CSystemPropertyPage::OnQuickOptimize)
  ON_EN_CHANGE(kCount, &CSystemPropertyPage::OnChangeCount)
  ON_BN_CLICKED(kJoin, &CSystemPropertyPage::OnJoinLine)
END_MESSAGE_MAP()

CSystemPropertyPage::CSystemPropertyPage()
    : CPropertyPage(15178),
      m_nQuickCheck(0),
      m_nOptimize(0),
      m_nPageKind(-1),
      m_nPyramiding(0),
      m_bSaveDefault(1),
      m_bInit(0) {}

CSystemPropertyPage::~CSystemPropertyPage() = default;

// Picks the dialog template and the page's role, and must run before the page's window is created.
// A kind that is none of the four leaves template 0.
void CSystemPropertyPage::ConstructPage(unsigned int nKind, int nValue) {
  UINT nTemplate = 0;
  if (nKind == kKindDisplay)
    nTemplate = 15181;
  else if (nKind == kKindPyramiding)
    nTemplate = 15180;
  else if (nKind == kKindInputs || nKind == kKindOptimize)
    nTemplate = 15178;
  Construct(nTemplate);
  // An optimisation page is an inputs page with m_nOptimize set. Code that tests m_nPageKind
  // therefore sees kKindInputs for both, and m_nOptimize tells them apart.
  if (nKind == kKindOptimize) {
    m_nOptimize = nValue;
    nKind = kKindInputs;
  }
  m_nPageKind = static_cast<int>(nKind);
  // A nonzero nValue takes away the save-as-default box. The settings dialog passes 1 for an
  // optimisation page and 0 for the others.
  m_bSaveDefault = nValue == 0 ? 1 : 0;
}

CString CSystemPropertyPage::ValueText(double dValue) {
  CString text;
  // "%f" writes six decimals, so 2.5 becomes "2.500000" before trimming, and digits beyond the
  // sixth decimal are lost.
  text.Format("%f", dValue);
  return CFormulaPropertyPage::TrimValueText(text);
}

// The page's parent is normally a tab sheet, so the search climbs until it meets the settings
// dialog. FromHandlePermanent finds existing window objects without making temporary ones, which
// could never pass the cast. The result is null when the page is hosted elsewhere.
CSysTradeSettingDlg* CSystemPropertyPage::FindDialog() const {
  for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h))
    if (auto* dialog = dynamic_cast<CSysTradeSettingDlg*>(CWnd::FromHandlePermanent(h))) return dialog;
  return nullptr;
}

// The formula is looked up on each call and no pointer is kept, so the page follows the dialog if
// its working formula is replaced. Null means no dialog or no formula.
_FORMULA_BASICINFO* CSystemPropertyPage::Formula() const {
  CSysTradeSettingDlg* dialog = FindDialog();
  return dialog != nullptr ? dialog->GetFormulaInfo() : nullptr;
}

int CSystemPropertyPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CPropertyPage::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

// Runs at opening and again whenever the page is shown or left. The m_hWnd tests keep a control
// member from being attached a second time.
void CSystemPropertyPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  _FORMULA_BASICINFO* formula = Formula();
  if (m_nPageKind == kKindInputs) {
    if (const OptimizeKind* kind = CStructManager::GetOptimizeKind(formula)) m_nQuickCheck = kind->method;
    // A box that is not offered stays cleared.
    if (m_bInit && !pDX->m_bSaveAndValidate && !(GetDlgItem(kQuick)->GetStyle() & WS_VISIBLE)) m_nQuickCheck = 0;
    // The style test above reads the box's own visible bit, which stays set while the page itself
    // is hidden. IsWindowVisible would also depend on the parents.
    DDX_Check(pDX, kQuick, m_nQuickCheck);
    if (m_list.m_hWnd == nullptr) DDX_Control(pDX, kList, m_list);
    if (m_editCount.m_hWnd == nullptr) DDX_Control(pDX, kCount, m_editCount);
  } else if (m_nPageKind == kKindDisplay) {
    // One member stands for the set: the twelve signal boxes and the four line controls are
    // attached together, so a single handle test is enough.
    if (m_comboStyle.m_hWnd == nullptr) {
      for (int i = 0; i < 4; ++i) {
        DDX_Control(pDX, kMark0 + i, m_comboMark[i]);
        DDX_Control(pDX, kColor0 + i, m_colorSignal[i]);
        DDX_Control(pDX, kSize0 + i, m_comboSize[i]);
      }
      DDX_Control(pDX, kLineStyle, m_comboStyle);
      DDX_Control(pDX, kLineWeight, m_comboWeight);
      DDX_Control(pDX, kProfitColor, m_colorProfit);
      DDX_Control(pDX, kLossColor, m_colorLoss);
    }
  } else if (m_nPageKind == kKindPyramiding) {
    // The stored mode is taken when loading, and only if it is 0, 1 or 2; any other number leaves
    // m_nPyramiding as it was, so a radio that does not exist is never asked for.
    if (const FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(formula))
      if (p->pyramiding >= 0 && p->pyramiding <= 2 && !pDX->m_bSaveAndValidate) m_nPyramiding = p->pyramiding;
    DDX_Radio(pDX, kRadioNone, m_nPyramiding);
    if (m_editQuantity.m_hWnd == nullptr) {
      DDX_Control(pDX, kQuantity, m_editQuantity);
      DDX_Control(pDX, kEntries, m_editEntries);
    }
  }
}

BOOL CSystemPropertyPage::OnSetActive() {
  // m_bInit is still 0 until OnInitDialog has run, so no exchange is made here for a page that has
  // not been set up.
  if (m_bInit) UpdateData(FALSE);
  return CPropertyPage::OnSetActive();
}

BOOL CSystemPropertyPage::OnKillActive() {
  if (m_bInit) UpdateData(TRUE);
  return CPropertyPage::OnKillActive();
}

// ---- Opening -------------------------------------------------------------------------

BOOL CSystemPropertyPage::OnInitDialog() {
  // The base call performs the first data exchange, which attaches the list, combo and edit
  // members that the Init methods below use. m_bInit is set after it, so that first exchange still
  // sees 0.
  CPropertyPage::OnInitDialog();
  m_bInit = 1;
  _FORMULA_BASICINFO* formula = Formula();
  // A formula stored as a ucf file gets no save-as-default box, whatever ConstructPage chose. The
  // extension is compared without regard to case.
  if (formula != nullptr && legacykit::GetExtFromPath(formula->path).CompareNoCase("ucf") == 0) m_bSaveDefault = 0;
  const bool readOnly = formula != nullptr && CStructManager::IsReadOnlyFormula(formula) != 0;
  if (m_nPageKind == kKindInputs) {
    Show(this, kSaveInputsBox, m_bSaveDefault && !readOnly);
    InitInputs();
  } else if (m_nPageKind == kKindDisplay) {
    Show(this, kSaveDisplayBox, m_bSaveDefault && !readOnly);
    InitDisplay();
  } else if (m_nPageKind == kKindPyramiding) {
    Show(this, kSavePyramidingBox, m_bSaveDefault && !readOnly);
    InitPyramiding();
  }
  // FALSE tells Windows not to set the focus to the page's first control.
  return FALSE;
}

CString CSystemPropertyPage::RowText(const OptimizeInput& entry) const {
  // An input that is not optimised shows its plain value. Otherwise the arguments must follow the
  // resource text's order of base, minimum, maximum and increment: value 10, start 5, end 20 and
  // step 5 show as 10, 5, 20, 5.
  if (entry.use == 0) return ValueText(entry.value);
  CString text;
  text.Format(legacykit::LoadResString(kRangeText), static_cast<LPCSTR>(ValueText(entry.value)),
              static_cast<LPCSTR>(ValueText(entry.start)), static_cast<LPCSTR>(ValueText(entry.end)),
              static_cast<LPCSTR>(ValueText(entry.step)));
  return text;
}

// The quick-optimisation controls are offered for more than one optimised input.
void CSystemPropertyPage::UpdateQuickOptimize() {
  // Item data is read as OptimizeInput here, which holds only when m_nOptimize is set. Rows of a
  // plain inputs page carry FormulaInput pointers, so this must not be called for them.
  int optimised = 0;
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (const auto* entry = reinterpret_cast<const OptimizeInput*>(m_list.GetItemData(i)))
      optimised += entry->use != 0;
  // One optimised input leaves the quick box hidden and two bring it up. It also vanishes again
  // when editing a row drops the number back to one.
  const bool offered = m_nOptimize != 0 && optimised > 1;
  // The tick is removed before it is read below, so a hidden box also leaves its count disabled.
  if (!offered) CheckDlgButton(kQuick, BST_UNCHECKED);
  const bool ticked = IsDlgButtonChecked(kQuick) == BST_CHECKED;
  Show(this, kQuick, offered);
  Show(this, kCount, offered);
  Show(this, kCountLabel, offered);
  Enable(this, kCount, ticked);
  Enable(this, kCountLabel, ticked);
}

void CSystemPropertyPage::InitInputs() {
  _FORMULA_BASICINFO* formula = Formula();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(0, legacykit::LoadResString(kColumnName), LVCFMT_LEFT, 130);
  m_list.InsertColumn(1, legacykit::LoadResString(kColumnValue), LVCFMT_LEFT, 250);
  CPtrArray* inputs = CStructManager::GetFormulaInputPtr(formula);
  CPtrArray* optimize = CStructManager::GetFormulaOptimizeArr(formula);
  const INT_PTR count = inputs != nullptr ? inputs->GetSize() : 0;
  int row = 0;
  for (INT_PTR i = 0; i < count; ++i) {
    // Inputs and optimisation entries are paired by the same index i, while row counts the lines
    // really added. With inputs A, an unnamed one and B, B has i = 2 but row 1. OnOK repeats these
    // skips and must stay in step with them.
    auto* input = static_cast<FormulaInput*>(inputs->GetAt(i));
    if (input == nullptr || input->name.IsEmpty()) continue;
    if (m_nOptimize) {
      auto* entry = optimize != nullptr && i < optimize->GetSize() ? static_cast<OptimizeInput*>(optimize->GetAt(i)) : nullptr;
      if (entry == nullptr) continue;
      m_list.InsertItem(row, input->name);
      // The row points at the working formula's own entry, not at a copy, so the list is valid
      // only as long as that formula lives.
      m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(entry));
      m_list.SetItemText(row, 1, RowText(*entry));
    } else {
      m_list.InsertItem(row, input->name);
      // The same slot holds a FormulaInput here. OnEditRow picks its cast by m_nOptimize, so that
      // flag must not change once the rows are in.
      m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(input));
      m_list.SetItemText(row, 1, CFormulaPropertyPage::TrimValueText(input->value));
    }
    ++row;
  }
  if (row > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_editCount.SetInitNumEdit(9, 0);
  if (m_nOptimize) {
    if (const OptimizeKind* kind = CStructManager::GetOptimizeKind(formula)) {
      CString text;
      text.Format("%d", kind->value);
      m_editCount.SetWindowText(text);
    }
    UpdateQuickOptimize();
  } else {
    CheckDlgButton(kQuick, BST_UNCHECKED);
    for (UINT id : {kQuick, kCount, kCountLabel}) Show(this, id, false);
  }
}

void CSystemPropertyPage::InitDisplay() {
  _FORMULA_BASICINFO* formula = Formula();
  for (int i = 0; i < 4; ++i) {
    m_comboSize[i].ResetContent();
    for (const char* item : kSizeItems) m_comboSize[i].AddString(item);
    const FormulaSignalProperty* p = CStructManager::GetFormulaSignalProperty(formula, i);
    // A signal without a stored property keeps its size list filled but with nothing selected.
    if (p == nullptr) continue;
    m_comboMark[i].RegisterDefaultItem(0);
    m_comboMark[i].SetCurSel(p->shape);
    // The colour box is given the stored colour itself, not a list index, and OnOK reads it back
    // with GetColor.
    m_colorSignal[i].SetCurSel(static_cast<int>(p->color));
    m_comboSize[i].SetCurSel(p->size);
  }
  const FormulaSignalShow* show = CStructManager::GetFormulaSignalShow(formula);
  if (show == nullptr) return;
  m_colorProfit.SetCurSel(static_cast<int>(show->linkProfitColor));
  m_colorLoss.SetCurSel(static_cast<int>(show->linkLossColor));
  m_comboStyle.RegisterDefaultItem(show->linkLineType);
  m_comboWeight.RegisterDefaultItem(show->linkLineThick);
  CheckDlgButton(kJoin, show->linkSignal == 1 ? BST_CHECKED : BST_UNCHECKED);
  // The line controls matter only while signals are joined. OnJoinLine later switches the same
  // four when the box is clicked.
  if (show->linkSignal != 1)
    for (UINT id : {kLineStyle, kLineWeight, kProfitColor, kLossColor}) Enable(this, id, false);
  CheckDlgButton(kNames, show->option2 == 1 ? BST_CHECKED : BST_UNCHECKED);
  // option3 is stored the other way round from its neighbours: 0 means ticked. OnOK writes it back
  // with the same inversion.
  CheckDlgButton(kOpenCount, show->option3 == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kPosition, show->option1 == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CSystemPropertyPage::InitPyramiding() {
  Show(this, kGroupLong, m_bSaveDefault != 0);
  Show(this, kGroupShort, m_bSaveDefault == 0);
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9) {
    m_nPyramiding = 0;
    CheckRadioButton(kRadioNone, kRadioAll, kRadioNone);
    // The formula has to be reset along with the radios. DoDataExchange reloads the mode from the
    // formula each time the page is shown and would otherwise bring the old one back.
    if (FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(Formula())) p->pyramiding = 0;
    for (UINT id = kRadioNone; id <= kRadioAll; ++id) Enable(this, id, false);
  }
  m_editQuantity.SetInitNumEdit(9, 0);
  m_editEntries.SetInitNumEdit(9, 0);
  if (const FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(Formula())) {
    m_editQuantity.SetWindowText(legacykit::ConvertDoubleToString(p->openContracts, 1, 0, 0, 1));
    m_editEntries.SetWindowText(legacykit::ConvertDoubleToString(p->openEntries, 1, 0, 0, 1));
  }
}

// ---- Commands ------------------------------------------------------------------------

void CSystemPropertyPage::OnPyramiding(UINT nID) {
  // The choice goes into the working formula at once, because the next activation reloads the
  // radios from there. Clicking 10575, for example, stores 10575 - 10574 = 1.
  if (FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(Formula()))
    p->pyramiding = static_cast<int32_t>(nID - kRadioNone);
}

INT_PTR CSystemPropertyPage::RunOptimizeDialog(stratengine::CSignalOptimizeDlg& dialog) { return dialog.DoModal(); }

void CSystemPropertyPage::OnEditRow() {
  if (m_nPageKind != kKindInputs || m_list.m_hWnd == nullptr) return;
  // Gives the first selected row, or -1 when none is selected.
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  stratengine::CSignalOptimizeDlg dialog(this);
  if (m_nOptimize) {
    auto* entry = reinterpret_cast<OptimizeInput*>(m_list.GetItemData(row));
    if (entry == nullptr) return;
    dialog.SetOptimizeInfo(entry);
    if (RunOptimizeDialog(dialog) == IDCANCEL) return;
    // The row is redrawn from the entry the dialog was given, so what the dialog stored there is
    // what appears.
    m_list.SetItemText(row, 1, RowText(*entry));
    // The edit may have switched this input's optimisation on or off, which decides whether the
    // quick controls are offered.
    UpdateQuickOptimize();
  } else {
    auto* input = reinterpret_cast<FormulaInput*>(m_list.GetItemData(row));
    if (input == nullptr) return;
    dialog.SetInputInfo(input);
    if (RunOptimizeDialog(dialog) == IDCANCEL) return;
    m_list.SetItemText(row, 1, CFormulaPropertyPage::TrimValueText(input->value));
  }
}

void CSystemPropertyPage::OnDblClkList(NMHDR*, LRESULT* pResult) {
  OnEditRow();
  if (pResult != nullptr) *pResult = 0;
}

void CSystemPropertyPage::OnQuickOptimize() {
  m_nQuickCheck = IsDlgButtonChecked(kQuick) == BST_CHECKED;
  const bool ticked = m_nQuickCheck != 0;
  Enable(this, kCount, ticked);
  Enable(this, kCountLabel, ticked);
}

void CSystemPropertyPage::OnChangeCount() {
  CString text;
  GetDlgItemText(kCount, text);
  // Setting the text raises the change notice again, but "1" no longer matches, so the nesting
  // ends after one step. Empty text is left alone so that a number can be retyped.
  if (text == "0") SetDlgItemText(kCount, "1");
}

void CSystemPropertyPage::OnJoinLine() {
  // All page kinds share one message map, so the handler makes sure it is on the display page
  // before touching that page's controls.
  if (m_nPageKind != kKindDisplay) return;
  const bool on = IsDlgButtonChecked(kJoin) == BST_CHECKED;
  for (UINT id : {kLineStyle, kLineWeight, kProfitColor, kLossColor}) Enable(this, id, on);
}

// ---- Storing -------------------------------------------------------------------------

void CSystemPropertyPage::OnOK() {
  // The settings dialog calls this on its formula pages even if they were never opened. Such a
  // page has no controls, and its part of the formula must stay unchanged.
  if (!m_bInit) return;
  CSysTradeSettingDlg* dialog = FindDialog();
  _FORMULA_BASICINFO* formula = Formula();
  if (m_nPageKind == kKindInputs) {
    if (dialog != nullptr && IsDlgButtonChecked(kSaveInputsBox) == BST_CHECKED) dialog->SetBasicSaveFlag(kSaveParameters);
    // Rows hold the named inputs in order; an optimised entry keeps its input's value.
    CPtrArray* inputs = CStructManager::GetFormulaInputPtr(formula);
    CPtrArray* optimize = CStructManager::GetFormulaOptimizeArr(formula);
    int row = 0;
    for (INT_PTR i = 0; inputs != nullptr && i < inputs->GetSize(); ++i) {
      auto* input = static_cast<FormulaInput*>(inputs->GetAt(i));
      if (input == nullptr || input->name.IsEmpty()) continue;
      const auto* entry = optimize != nullptr && i < optimize->GetSize() ? static_cast<const OptimizeInput*>(optimize->GetAt(i)) : nullptr;
      if (m_nOptimize && entry == nullptr) continue;
      // The row is counted before the optimised entry is skipped, since that entry does have a
      // line in the list. Counting later would give the next inputs the wrong row's text.
      const int at = row++;
      // An optimised row shows the whole range text, which is not a value an input could hold.
      if (m_nOptimize && entry->use != 0) continue;
      if (at < m_list.GetItemCount()) input->value = m_list.GetItemText(at, 1);
    }
    if (OptimizeKind* kind = CStructManager::GetOptimizeKind(formula)) {
      kind->method = IsDlgButtonChecked(kQuick) == BST_CHECKED ? 1 : 0;
      kind->value = IntOfText(this, kCount);
    }
    // IsSaveOptimizeInfo compares the working formula with the original, so the quick method and
    // count must already be stored above. The dialog must also not yet have copied the working
    // formula over the original.
    if (dialog != nullptr && dialog->GetChartType() == 1 && dialog->IsSaveOptimizeInfo() == 1) {
      if (auto* main = dynamic_cast<CSysTradeMain*>(dialog->GetParentMainWnd()))
        main->InsertOptimizeInfo(formula->name, CStructManager::GetOptimizeKind(formula), optimize);
      dialog->SetChangeOptimizeInfo();
    }
  } else if (m_nPageKind == kKindDisplay) {
    if (dialog != nullptr && IsDlgButtonChecked(kSaveDisplayBox) == BST_CHECKED) dialog->SetBasicSaveFlag(kSaveSignalDisplay);
    if (FormulaSignalShow* show = CStructManager::GetFormulaSignalShow(formula)) {
      show->option2 = IsDlgButtonChecked(kNames) == BST_CHECKED ? 1 : 0;
      // Same inversion as in InitDisplay: a ticked box is stored as 0.
      show->option3 = IsDlgButtonChecked(kOpenCount) == BST_CHECKED ? 0 : 1;
      show->option1 = IsDlgButtonChecked(kPosition) == BST_CHECKED ? 1 : 0;
      show->linkSignal = IsDlgButtonChecked(kJoin) == BST_CHECKED ? 1 : 0;
      show->linkLineType = m_comboStyle.GetCurSel();
      show->linkLineThick = m_comboWeight.GetCurSel();
      show->linkProfitColor = m_colorProfit.GetColor();
      show->linkLossColor = m_colorLoss.GetColor();
    }
    for (int i = 0; i < 4; ++i)
      if (FormulaSignalProperty* p = CStructManager::GetFormulaSignalProperty(formula, i)) {
        p->shape = m_comboMark[i].GetCurSel();
        p->color = m_colorSignal[i].GetColor();
        p->size = m_comboSize[i].GetCurSel();
      }
  } else if (m_nPageKind == kKindPyramiding) {
    if (dialog != nullptr && IsDlgButtonChecked(kSavePyramidingBox) == BST_CHECKED) dialog->SetBasicSaveFlag(kSavePyramiding);
    if (FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(formula)) {
      // If no radio is ticked, the formula keeps its present mode.
      for (UINT id = kRadioNone; id <= kRadioAll; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) p->pyramiding = static_cast<int32_t>(id - kRadioNone);
      p->openContracts = IntOfText(this, kQuantity);
      p->openEntries = IntOfText(this, kEntries);
    }
  }
  CPropertyPage::OnOK();
}
