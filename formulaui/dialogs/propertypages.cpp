// The pages of the formula property sheet: the layout of a kind's page, its filling from the
// sheet's working descriptor and its apply step.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulacore/engine.h"
#include "platform/afxcmn.h"
#include "platform/mbstring.h"
#include "platform/winfile.h"
#include "platform/winprofile.h"

namespace {

enum : UINT {
  kTextForbiddenCharacter = 20049,
  kTextNameCaption = 20050,
  kTextLeadingPeriod = 20051,
  kTextLeadingBlank = 20052,
  kTextTrailingBlank = 20053,
  kTextEmptyName = 20054,
  kTextNameExists = 20055,
  kTextSearchLimit = 20081,
  kTextInputName = 20083,
  kTextInputValue = 20084,
  kTextOptimizeRange = 20086,
  kTextSearchLabel = 20143,
  kTextCompileFailed = 20144,
  kTextDrawTypes = 20136,
  kTextScaleFixedDefault = 20142
};

enum : int {
  kSaveInputs = 10607,
  kSaveStyle = 2001,
  kSaveScale = 2000,
  kSaveSignal = 2002,
  kSavePyramiding = 2049,
  kSaveSearch = 2003,
  kInputList = 2006,
  kInputEdit = 2005,
  kOptimizeMethod = 2017,
  kOptimizeValue = 2018,
  kName = 1000,
  kComment = 1001,
  kReturnFirst = 2010,
  kReturnLast = 2012,
  kSearchBars = 1006,
  kSearchUse = 2004,
  kSearchLabel = 2061,
  kPyramidFirst = 1003,
  kPyramidLast = 1005,
  kOpenContracts = 2014,
  kOpenEntries = 2015,
  kPlotList = 1051,
  kDrawType = 1016,
  kLineStyle = 1017,
  kPlotColor = 1018,
  kLineWidth = 1019,
  kPlotValue6 = 1022,
  kPlotValue5 = 1023,
  kPlotSwitch = 308,
  kFillStyles = 2009,
  kScaleFirst = 1008,
  kScaleFixed = 1012,
  kScaleAxis = 1013,
  kScaleValue2 = 1020,
  kScaleValue1 = 1021,
  kScaleDecimals = 1022,
  kShowMarks = 10672,
  kShowNames = 20087,
  kShowPrices = 2008,
  kLinkSignal = 20088
};

CString Resource(UINT nID) {
  CResrcSwitcher switcher;
  return switcher.LoadString(nID);
}

float PowerOfTen(int n) {
  float result = 1.0f;
  float base = 10.0f;
  while (n > 0) {
    if (n & 1) result *= base;
    base *= base;
    n >>= 1;
  }
  return result;
}

CString DefaultsPath() {
  return CString(CFormulaManager::GetExcuteDirectory()) + "\\TivLang\\FormulaDefault.ini";
}

bool HasForbiddenCharacter(const CString& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.GetString());
  const auto* end = p + text.GetLength();
  while (p < end && *p != 0) {
    const size_t n = _mbclen(p);
    if (n <= 1 && std::strchr("\"*/:<>?\\|", *p) != nullptr) return true;
    p += n > 0 ? n : 1;
  }
  return false;
}

int ReadInt(CWnd* page, int nID) {
  CString text;
  page->GetDlgItemText(nID, text);
  return text.IsEmpty() ? 0 : std::atoi(text);
}

int Count(const CPtrArray* list) { return list != nullptr ? static_cast<int>(list->GetSize()) : 0; }

// The value column of an input under optimisation: its range when used, else its value.
CString OptimizeText(const OptimizeInput& entry) {
  CString texts[4];
  const double numbers[4] = {entry.value, entry.start, entry.end, entry.step};
  for (int k = 0; k < 4; ++k) {
    texts[k].Format("%f", numbers[k]);
    texts[k] = CFormulaPropertyPage::TrimValueText(texts[k]);
  }
  if (entry.use == 0) return texts[0];
  CString value;
  value.Format(Resource(kTextOptimizeRange), texts[0].GetString(), texts[1].GetString(), texts[2].GetString(),
               texts[3].GetString());
  return value;
}

}  // namespace

IMPLEMENT_DYNCREATE(CFormulaPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CFormulaPropertyPage, CPropertyPage)
  ON_BN_CLICKED(kSearchUse, &CFormulaPropertyPage::OnCheckUserPeriod)
  ON_BN_CLICKED(kInputEdit, &CFormulaPropertyPage::OnValueEdit)
  ON_NOTIFY(NM_DBLCLK, kInputList, &CFormulaPropertyPage::OnDoubleClickList)
  ON_LBN_SELCHANGE(kPlotList, &CFormulaPropertyPage::OnIndicatorChartChange)
  ON_CBN_SELCHANGE(kDrawType, &CFormulaPropertyPage::OnIndicatorLineWidthChange)
  ON_CONTROL_RANGE(BN_CLICKED, kScaleFirst, kScaleFixed, &CFormulaPropertyPage::OnScalingMinMax)
  ON_BN_CLICKED(kScaleAxis, &CFormulaPropertyPage::OnScalingAxis)
  ON_BN_CLICKED(kLinkSignal, &CFormulaPropertyPage::OnSetLinkSignal)
  ON_CONTROL_RANGE(BN_CLICKED, kReturnFirst, kReturnLast, &CFormulaPropertyPage::OnSetReturnType)
END_MESSAGE_MAP()

CFormulaPropertyPage::CFormulaPropertyPage() : CPropertyPage(557) {}

CFormulaPropertyPage::Layout CFormulaPropertyPage::LayoutOf(int nKind, int nPageIndex, UINT* pTemplate,
                                                            UINT* pCaption) {
  struct Cell {
    Layout layout;
    UINT templ, caption;
  };
  static const Cell kInputs{kLayoutInputs, 1056, 20039};
  static const Cell kGeneral{kLayoutGeneral, 557, 20057};
  Cell cell{kLayoutNone, 500, 500};
  switch (nKind) {
    case KIND_INDICATOR: {
      const Cell cells[] = {kInputs, {kLayoutIndicatorStyle, 558, 20058}, {kLayoutScale, 562, 20059}, kGeneral};
      if (nPageIndex >= 0 && nPageIndex < 4) cell = cells[nPageIndex];
      break;
    }
    case KIND_FUNCTION:
      cell = {kLayoutFunctionGeneral, 1057, 20057};
      break;
    case KIND_SIGNAL:
    case KIND_STRATEGY: {
      const Cell cells[] = {kInputs, {kLayoutSignalDisplay, 1055, 20058}, {kLayoutPyramiding, 303, 20097}, kGeneral};
      if (nPageIndex >= 0 && nPageIndex < 4) cell = cells[nPageIndex];
      break;
    }
    case KIND_SEARCH: {
      const Cell cells[] = {kInputs, {kLayoutSearchPeriod, 561, 20079}, kGeneral};
      if (nPageIndex >= 0 && nPageIndex < 3) cell = cells[nPageIndex];
      break;
    }
    case KIND_SHOWME:
    case KIND_PAINTBAR: {
      const Cell style = nKind == KIND_SHOWME ? Cell{kLayoutShowMeStyle, 1058, 20058}
                                              : Cell{kLayoutPaintBarStyle, 1059, 20058};
      const Cell cells[] = {kInputs, style, kGeneral};
      if (nPageIndex >= 0 && nPageIndex < 3) cell = cells[nPageIndex];
      break;
    }
    default:
      break;
  }
  if (pTemplate != nullptr) *pTemplate = cell.templ;
  if (pCaption != nullptr) *pCaption = cell.caption;
  return cell.layout;
}

void CFormulaPropertyPage::SetConstruct(int nKind, int nPageIndex) {
  if (nKind < KIND_INDICATOR || nKind > KIND_PAINTBAR) return;
  formulaKind = nKind;
  pageIndex = nPageIndex;
  if ((nKind == KIND_SIGNAL || nKind == KIND_STRATEGY) && nPageIndex == 4) {
    optimizeMode = 1;
    pageIndex = 0;
  }
  UINT templ = 0, caption = 0;
  LayoutOf(formulaKind, pageIndex, &templ, &caption);
  Construct(templ, caption);
}

_FORMULA_BASICINFO* CFormulaPropertyPage::GetFormulaInfo() {
  auto* sheet = dynamic_cast<CFormulaPropertySheet*>(GetParentSheet());
  return sheet != nullptr ? sheet->GetFormulaInfo() : nullptr;
}

void* CFormulaPropertyPage::GetFormulaDataPoint() {
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  return info != nullptr ? info->data : nullptr;
}

int CFormulaPropertyPage::SheetDefaultFlag() {
  auto* sheet = dynamic_cast<CFormulaPropertySheet*>(GetParentSheet());
  return sheet != nullptr ? sheet->GetDefaultFlag() : 0;
}

void CFormulaPropertyPage::RaiseSaveBits(int nBits) {
  if (auto* sheet = dynamic_cast<CFormulaPropertySheet*>(GetParentSheet())) sheet->SetBasicSaveFlag(nBits);
}

CString CFormulaPropertyPage::ConvertDoubleToString(double value, int nDecimals) {
  const double half = 5.0 / PowerOfTen(nDecimals + 1);
  value = value >= 0 ? value + half : value - half;
  double whole = 0;
  double fraction = std::modf(value, &whole);
  const bool negativeBelowOne = whole == 0 && fraction < 0;
  fraction = std::fabs(fraction);
  CString text;
  if (nDecimals <= 0) {
    text.Format("%.0f", negativeBelowOne ? 0.0 : whole);
  } else {
    const long digits = static_cast<long>(fraction * PowerOfTen(nDecimals));
    text.Format("%.0f.%0*ld", negativeBelowOne ? 0.0 : whole, nDecimals, digits);
  }
  if (negativeBelowOne) text = "-" + text;
  return text;
}

CString CFormulaPropertyPage::TrimValueText(CString text) {
  if (text.Find('.') >= 0) text.TrimRight('0');
  text.TrimRight('.');
  return text;
}

int CFormulaPropertyPage::GetReturnType(char letter) {
  switch (letter) {
    case 'N':
    case 'V':
      return 0;
    case 'B':
      return 1;
    case 'S':
      return 2;
    default:
      return -1;
  }
}

char CFormulaPropertyPage::GetReturnType(int nIndex) const {
  static const char kLetters[] = {'N', 'B', 'S'};
  return nIndex >= 0 && nIndex < 3 ? kLetters[nIndex] : static_cast<char>(returnTypeLetter);
}

int CFormulaPropertyPage::Message(UINT nID, UINT nType, BOOL bCaption, LPCSTR lpszArg) {
  CString text, caption;
  if (bCaption) {
    const CString kindName = CFormulaManager::GetFormulaKindString(formulaKind);
    caption.Format(Resource(kTextNameCaption), kindName.GetString());
    text.Format(Resource(nID), kindName.GetString());
  } else {
    text.Format(Resource(nID), lpszArg != nullptr ? lpszArg : "");
  }
  return MessageBox(text, caption, nType);
}

int CFormulaPropertyPage::IsValidFormulaName(CString& name) {
  if (name == initialName) return 1;
  if (!name.IsEmpty() && name[0] == ' ') {
    if (Message(kTextLeadingBlank, MB_YESNO | MB_ICONQUESTION, TRUE) != IDYES) return 0;
    name.TrimLeft(' ');
  }
  if (!name.IsEmpty() && name[name.GetLength() - 1] == ' ') {
    Message(kTextTrailingBlank, MB_OK | MB_ICONINFORMATION, TRUE);
    name.TrimRight(' ');
  }
  if (!name.IsEmpty() && name[0] == '.') {
    Message(kTextLeadingPeriod, MB_OK | MB_ICONERROR, TRUE);
    return 0;
  }
  if (name.IsEmpty()) {
    Message(kTextEmptyName, MB_OK | MB_ICONERROR, TRUE);
    return 0;
  }
  if (HasForbiddenCharacter(name)) {
    Message(kTextForbiddenCharacter, MB_OK | MB_ICONERROR, TRUE);
    return 0;
  }
  const CString path = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(formulaKind) +
                       name + CFormulaManager::GetFormulaDotExtension(formulaKind);
  if (::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    Message(kTextNameExists, MB_OK | MB_ICONERROR, TRUE);
    return 0;
  }
  if (_FORMULA_BASICINFO* info = GetFormulaInfo()) info->path = path;
  return 1;
}

void CFormulaPropertyPage::ShowSaveButton(int nID) {
  CWnd* button = GetDlgItem(nID);
  if (button == nullptr) return;
  const FormulaHeader* header = CFormulaManager::GetFormulaHeader(GetFormulaInfo());
  const int readOnly = header != nullptr ? header->readOnly : 0;
  bool show = SheetDefaultFlag() != 0 && readOnly != 1;
  if (nID == kSavePyramiding && formulaKind == KIND_STRATEGY) show = SheetDefaultFlag() != 0;
  button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CFormulaPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (GetFormulaDataPoint() == nullptr) return TRUE;
  switch (GetLayout()) {
    case kLayoutInputs:
      FillInputs();
      break;
    case kLayoutGeneral:
    case kLayoutFunctionGeneral:
      FillGeneral();
      break;
    case kLayoutSearchPeriod:
      FillSearchPeriod();
      break;
    case kLayoutPyramiding:
      FillPyramiding();
      break;
    case kLayoutIndicatorStyle:
    case kLayoutShowMeStyle:
    case kLayoutPaintBarStyle:
      FillPlotStyle();
      break;
    case kLayoutScale:
      FillScale();
      break;
    case kLayoutSignalDisplay:
      FillSignalDisplay();
      break;
    default:
      break;
  }
  return TRUE;
}

// ---- Inputs ----

void CFormulaPropertyPage::FillInputs() {
  ShowSaveButton(kSaveInputs);
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kInputList));
  if (list == nullptr) return;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT);
  list->InsertColumn(0, Resource(kTextInputName), LVCFMT_LEFT, 130);
  list->InsertColumn(1, Resource(kTextInputValue), LVCFMT_LEFT, 250);
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  CPtrArray* inputs = Inputs();
  CPtrArray* optimize = CFormulaManager::GetOptimizeInputs(info);
  int row = 0;
  for (int i = 0; i < Count(inputs); ++i) {
    auto* input = static_cast<FormulaInput*>(inputs->GetAt(i));
    if (input == nullptr || input->name.IsEmpty()) continue;
    // Rows carry the input's index: unnamed inputs get no row.
    const int at = list->InsertItem(row++, input->name);
    list->SetItemData(at, static_cast<DWORD_PTR>(i));
    CString value = TrimValueText(input->value);
    if (optimizeMode != 0 && i < Count(optimize)) value = OptimizeText(*static_cast<OptimizeInput*>(optimize->GetAt(i)));
    list->SetItemText(at, 1, value);
  }
  if (row > 0) list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (optimizeMode != 0)
    if (const OptimizeKind* kind = CFormulaManager::GetOptimizeKind(info))
      SetDlgItemInt(kOptimizeValue, static_cast<UINT>(kind->value), TRUE);
}

CPtrArray* CFormulaPropertyPage::Inputs() {
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  if (info == nullptr || info->data == nullptr) return nullptr;
  switch (info->kind) {
    case KIND_INDICATOR:
      return static_cast<INDICATOR*>(info->data)->inputs;
    case KIND_SEARCH:
      return static_cast<SEARCH*>(info->data)->inputs;
    case KIND_SHOWME:
    case KIND_PAINTBAR:
      return static_cast<SHOWME*>(info->data)->inputs;
    default:
      return CFormulaManager::GetFormulaInputs(info);
  }
}

void CFormulaPropertyPage::OnValueEdit() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kInputList));
  if (list == nullptr) return;
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  const int i = static_cast<int>(list->GetItemData(row));
  CPtrArray* inputs = Inputs();
  CPtrArray* optimize = CFormulaManager::GetOptimizeInputs(GetFormulaInfo());
  CSignalOptimizeDlg dlg(this);
  CResrcSwitcher switcher;
  if (optimizeMode != 0) {
    if (i < 0 || i >= Count(optimize) || optimize->GetAt(i) == nullptr) return;
    dlg.m_nMode = 1;
    dlg.m_pEntry = static_cast<OptimizeInput*>(optimize->GetAt(i));
    if (switcher.DoModal(&dlg) == IDOK) SetValueText(row, OptimizeText(*dlg.m_pEntry));
  } else {
    if (i < 0 || i >= Count(inputs) || inputs->GetAt(i) == nullptr) return;
    dlg.m_nMode = 0;
    dlg.m_pInput = static_cast<FormulaInput*>(inputs->GetAt(i));
    if (switcher.DoModal(&dlg) == IDOK) SetValueText(row, TrimValueText(dlg.m_pInput->value));
  }
}

// The list is looked up again: a modal loop's idle time frees temporary window objects.
void CFormulaPropertyPage::SetValueText(int nRow, const CString& text) {
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kInputList))) list->SetItemText(nRow, 1, text);
}

void CFormulaPropertyPage::OnDoubleClickList(NMHDR*, LRESULT* pResult) {
  OnValueEdit();
  *pResult = 0;
}

BOOL CFormulaPropertyPage::ApplyInputs() {
  if (IsDlgButtonChecked(kSaveInputs)) RaiseSaveBits(1);
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  CPtrArray* inputs = Inputs();
  CPtrArray* optimize = CFormulaManager::GetOptimizeInputs(info);
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kInputList))) {
    for (int row = 0; row < list->GetItemCount(); ++row) {
      const int i = static_cast<int>(list->GetItemData(row));
      if (i < 0 || i >= Count(inputs)) continue;
      if (optimizeMode != 0 && i < Count(optimize) && static_cast<OptimizeInput*>(optimize->GetAt(i))->use != 0)
        continue;
      static_cast<FormulaInput*>(inputs->GetAt(i))->value = list->GetItemText(row, 1);
    }
  }
  if (OptimizeKind* kind = CFormulaManager::GetOptimizeKind(info)) {
    kind->method = IsDlgButtonChecked(kOptimizeMethod) ? 1 : 0;
    kind->value = ReadInt(this, kOptimizeValue);
  }
  return TRUE;
}

// ---- Plot styles ----

CPtrArray* CFormulaPropertyPage::Plots() {
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  if (info == nullptr || info->data == nullptr) return nullptr;
  if (info->kind == KIND_INDICATOR) return static_cast<INDICATOR*>(info->data)->plots;
  if (info->kind == KIND_SHOWME || info->kind == KIND_PAINTBAR) return static_cast<SHOWME*>(info->data)->plots;
  return nullptr;
}

void CFormulaPropertyPage::FillPlotStyle() {
  ShowSaveButton(kSaveStyle);
  const bool indicator = formulaKind == KIND_INDICATOR;
  if (formulaKind != KIND_PAINTBAR) {
    const CString names = Resource(kTextDrawTypes);
    CString item;
    for (int i = 0; AfxExtractSubString(item, names, i, '|') && !item.IsEmpty(); ++i)
      SendDlgItemMessage(kDrawType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.GetString()));
  }
  CPtrArray* plots = Plots();
  int listed = 0;
  for (int i = 0; i < Count(plots); ++i) {
    const auto* plot = static_cast<FormulaPlotProperty*>(plots->GetAt(i));
    if (plot == nullptr || plot->name.IsEmpty()) continue;
    CString text = plot->name;
    if (formulaKind == KIND_PAINTBAR) text.Format("%s%d", plot->name.GetString(), i + 1);
    // Rows carry the plot's index: unnamed plots get no row.
    const int row = static_cast<int>(SendDlgItemMessage(kPlotList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString())));
    SendDlgItemMessage(kPlotList, LB_SETITEMDATA, row, i);
    ++listed;
  }
  if (indicator)
    if (CWnd* fill = GetDlgItem(kFillStyles)) fill->EnableWindow(listed > 1);
  static const char* const kStyles[] = {"0", "1", "2", "3", "4"};
  for (const char* style : kStyles) SendDlgItemMessage(kLineStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
  for (int w = 0; w < (indicator ? 9 : 8); ++w) {
    CString text;
    text.Format("%d", w);
    SendDlgItemMessage(kLineWidth, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
  if (indicator) CheckDlgButton(kPlotSwitch, BST_UNCHECKED);
  if (listed > 0) SendDlgItemMessage(kPlotList, LB_SETCURSEL, 0);
  OnIndicatorChartChange();
}

void CFormulaPropertyPage::SaveCurrentIndicatorStyle(int nIndex) {
  CPtrArray* plots = Plots();
  if (nIndex < 0 || nIndex >= Count(plots)) return;
  auto* plot = static_cast<FormulaPlotProperty*>(plots->GetAt(nIndex));
  plot->value1 = static_cast<int>(SendDlgItemMessage(kLineStyle, CB_GETCURSEL));
  plot->style = static_cast<int>(SendDlgItemMessage(kLineWidth, CB_GETCURSEL));
  if (formulaKind != KIND_PAINTBAR) plot->value2 = static_cast<int>(SendDlgItemMessage(kDrawType, CB_GETCURSEL));
  if (formulaKind == KIND_INDICATOR) {
    plot->value5 = ReadInt(this, kPlotValue5);
    CString text;
    GetDlgItemText(kPlotValue6, text);
    plot->value6 = text.IsEmpty() ? 0.0f : static_cast<float>(std::atof(text));
    plot->value8 = IsDlgButtonChecked(kPlotSwitch) ? 1 : 0;
  }
}

void CFormulaPropertyPage::OnIndicatorChartChange() {
  SaveCurrentIndicatorStyle(currentPlot);
  const int row = static_cast<int>(SendDlgItemMessage(kPlotList, LB_GETCURSEL));
  if (row < 0) return;
  const int index = static_cast<int>(SendDlgItemMessage(kPlotList, LB_GETITEMDATA, row));
  CPtrArray* plots = Plots();
  if (index < 0 || index >= Count(plots)) return;
  const auto* plot = static_cast<FormulaPlotProperty*>(plots->GetAt(index));
  SendDlgItemMessage(kLineStyle, CB_SETCURSEL, plot->value1);
  SendDlgItemMessage(kLineWidth, CB_SETCURSEL, plot->style);
  if (formulaKind != KIND_PAINTBAR) SendDlgItemMessage(kDrawType, CB_SETCURSEL, plot->value2);
  if (formulaKind == KIND_INDICATOR) {
    SetDlgItemText(kPlotValue5, ConvertDoubleToString(plot->value5, 0));
    SetDlgItemText(kPlotValue6, ConvertDoubleToString(plot->value6, 2));
    CheckDlgButton(kPlotSwitch, plot->value8 ? BST_CHECKED : BST_UNCHECKED);
  }
  EnableControl(plot->value7);
  currentPlot = index;
}

void CFormulaPropertyPage::OnIndicatorLineWidthChange() {
  if (formulaKind != KIND_INDICATOR) return;
  if (SendDlgItemMessage(kDrawType, CB_GETCURSEL) != 1 && SendDlgItemMessage(kLineWidth, CB_GETCURSEL) == 8)
    SendDlgItemMessage(kLineWidth, CB_SETCURSEL, 0);
}

void CFormulaPropertyPage::EnableControl(int bEnable) {
  for (int id : {kPlotValue5, kPlotValue6, kPlotColor, kDrawType, kLineStyle, kLineWidth, kPlotSwitch})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(bEnable != 0);
}

// ---- Scale ----

void CFormulaPropertyPage::FillScale() {
  ShowSaveButton(kSaveScale);
  const FormulaScale& scale = static_cast<INDICATOR*>(GetFormulaDataPoint())->scale;
  if (CWnd* fixed = GetDlgItem(kScaleFixed)) fixed->ShowWindow(SheetDefaultFlag() != 0 && scale.scaleMode == 5 ? SW_SHOW : SW_HIDE);
  CString format;
  format.Format("%%.%df", scale.pointPlace);
  CString text;
  text.Format(format, scale.scaleValue1);
  SetDlgItemText(kScaleValue1, text);
  text.Format(format, scale.scaleValue2);
  SetDlgItemText(kScaleValue2, text);
  SetDlgItemInt(kScaleDecimals, static_cast<UINT>(scale.pointPlace), TRUE);
  const int id = ScaleRadioOf(scale.scaleMode);
  if (id != 0) CheckRadioButton(kScaleFirst, kScaleFixed, id);
  const BOOL user = scale.scaleMode == 2;
  for (int edit : {kScaleValue1, kScaleValue2})
    if (CWnd* control = GetDlgItem(edit)) control->EnableWindow(user);
}

int CFormulaPropertyPage::ScaleRadioOf(int nMode) {
  switch (nMode) {
    case 0: return 1008;
    case 1: return 1009;
    case 2: return 1010;
    case 3: return 1011;
    case 5: return 1012;
    default: return 0;
  }
}

void CFormulaPropertyPage::OnScalingMinMax(UINT nID) {
  auto* block = static_cast<INDICATOR*>(GetFormulaDataPoint());
  if (block == nullptr) return;
  static const int kModes[] = {0, 1, 2, 3, 5};
  const int mode = kModes[nID - kScaleFirst];
  block->scale.option2 = 0;
  block->scale.scaleMode = mode;
  if (mode == 3 || mode == 5) block->scale.option2 = 1;
  for (int edit : {kScaleValue1, kScaleValue2})
    if (CWnd* control = GetDlgItem(edit)) control->EnableWindow(mode == 2);
}

void CFormulaPropertyPage::OnScalingAxis() {
  if (auto* block = static_cast<INDICATOR*>(GetFormulaDataPoint())) block->scale.option1 = 2;
}

// ---- Signal display ----

void CFormulaPropertyPage::FillSignalDisplay() {
  ShowSaveButton(kSaveSignal);
  const FormulaSignalShow* show = CFormulaManager::GetSignalShow(GetFormulaInfo());
  if (show == nullptr) return;
  CheckDlgButton(kShowNames, show->option2 == 1);
  CheckDlgButton(kShowPrices, show->option3 == 0);
  CheckDlgButton(kShowMarks, show->option1 == 1);
  CheckDlgButton(kLinkSignal, show->linkSignal == 1);
  OnSetLinkSignal();
}

void CFormulaPropertyPage::OnSetLinkSignal() {
  const BOOL on = IsDlgButtonChecked(kLinkSignal);
  for (int id : {2062, 2063, 1024, 1025})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

// ---- Search period ----

void CFormulaPropertyPage::FillSearchPeriod() {
  ShowSaveButton(kSaveSearch);
  const int limit = static_cast<int>(::GetPrivateProfileInt("Search", "MinimumBar", 200, DefaultsPath()));
  CString label;
  label.Format(Resource(kTextSearchLabel), limit);
  SetDlgItemText(kSearchLabel, label);
  const auto* search = static_cast<SEARCH*>(GetFormulaDataPoint());
  if (search->minimumBar != 0) {
    CString text;
    text.Format("%d", search->minimumBar & 0x7fffffff);
    SetDlgItemText(kSearchBars, text);
    CheckDlgButton(kSearchUse, BST_CHECKED);
  } else {
    SetDlgItemText(kSearchBars, "");
    if (CWnd* edit = GetDlgItem(kSearchBars)) edit->EnableWindow(FALSE);
  }
}

void CFormulaPropertyPage::OnCheckUserPeriod() {
  CWnd* edit = GetDlgItem(kSearchBars);
  if (edit == nullptr) return;
  if (IsDlgButtonChecked(kSearchUse)) {
    edit->EnableWindow(TRUE);
    edit->SetFocus();
  } else {
    edit->SetWindowText("");
    edit->EnableWindow(FALSE);
  }
}

// ---- Pyramiding ----

void CFormulaPropertyPage::FillPyramiding() {
  ShowSaveButton(kSavePyramiding);
  const FormulaSignalPyramiding* p = CFormulaManager::GetSignalPyramiding(GetFormulaInfo());
  if (p == nullptr) return;
  pyramidRadio = p->pyramiding;
  if (p->pyramiding >= 0 && p->pyramiding <= 2)
    CheckRadioButton(kPyramidFirst, kPyramidLast, kPyramidFirst + p->pyramiding);
  SetDlgItemInt(kOpenContracts, static_cast<UINT>(p->openContracts), TRUE);
  SetDlgItemInt(kOpenEntries, static_cast<UINT>(p->openEntries), TRUE);
}

// ---- General ----

void CFormulaPropertyPage::FillGeneral() {
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  const FormulaHeader* header = CFormulaManager::GetFormulaHeader(info);
  initialName = info->name;
  SetDlgItemText(kName, info->name);
  if (header == nullptr) return;
  SetDlgItemText(kComment, header->text2);
  if (formulaKind == KIND_FUNCTION) {
    returnTypeLetter = header->returnType;
    returnTypeIndex = GetReturnType(header->returnType);
    if (returnTypeIndex >= 0) CheckRadioButton(kReturnFirst, kReturnLast, kReturnFirst + returnTypeIndex);
  }
}

void CFormulaPropertyPage::OnSetReturnType(UINT nID) { returnTypeIndex = static_cast<int>(nID) - kReturnFirst; }

// ---- Apply ----

BOOL CFormulaPropertyPage::ApplyLayout() {
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  switch (GetLayout()) {
    case kLayoutInputs:
      return ApplyInputs();
    case kLayoutIndicatorStyle:
    case kLayoutShowMeStyle:
    case kLayoutPaintBarStyle:
      if (IsDlgButtonChecked(kSaveStyle)) RaiseSaveBits(2);
      SaveCurrentIndicatorStyle(currentPlot);
      return TRUE;
    case kLayoutScale: {
      auto* block = static_cast<INDICATOR*>(info->data);
      if (IsDlgButtonChecked(kSaveScale)) {
        if (block->scale.scaleMode == 5) {
          MessageBox(Resource(kTextScaleFixedDefault), "", MB_OK);
          return FALSE;
        }
        RaiseSaveBits(4);
      }
      CString text;
      GetDlgItemText(kScaleValue2, text);
      block->scale.scaleValue2 = std::atof(text);
      GetDlgItemText(kScaleValue1, text);
      block->scale.scaleValue1 = std::atof(text);
      block->scale.pointPlace = ReadInt(this, kScaleDecimals);
      return TRUE;
    }
    case kLayoutSignalDisplay: {
      if (IsDlgButtonChecked(kSaveSignal)) RaiseSaveBits(2);
      FormulaSignalShow* show = CFormulaManager::GetSignalShow(info);
      if (show == nullptr) return TRUE;
      show->option2 = IsDlgButtonChecked(kShowNames) ? 1 : 0;
      show->option3 = IsDlgButtonChecked(kShowPrices) ? 0 : 1;
      show->option1 = IsDlgButtonChecked(kShowMarks) ? 1 : 0;
      show->linkSignal = IsDlgButtonChecked(kLinkSignal) ? 1 : 0;
      return TRUE;
    }
    case kLayoutSearchPeriod: {
      if (IsDlgButtonChecked(kSaveSearch)) RaiseSaveBits(2);
      const int limit = static_cast<int>(::GetPrivateProfileInt("Search", "MinimumBar", 200, DefaultsPath()));
      const int bars = ReadInt(this, kSearchBars);
      if (bars > limit) {
        CString number;
        number.Format("%d", limit);
        CString text;
        text.Format(Resource(kTextSearchLimit), limit);
        MessageBox(text, "", MB_OK | MB_ICONERROR);
        return FALSE;
      }
      static_cast<SEARCH*>(info->data)->minimumBar = bars;
      return TRUE;
    }
    case kLayoutPyramiding: {
      if (IsDlgButtonChecked(kSavePyramiding)) RaiseSaveBits(4);
      FormulaSignalPyramiding* p = CFormulaManager::GetSignalPyramiding(info);
      if (p == nullptr) return TRUE;
      for (int id = kPyramidFirst; id <= kPyramidLast; ++id)
        if (IsDlgButtonChecked(id)) p->pyramiding = id - kPyramidFirst;
      p->openContracts = ReadInt(this, kOpenContracts);
      p->openEntries = ReadInt(this, kOpenEntries);
      return TRUE;
    }
    case kLayoutGeneral:
    case kLayoutFunctionGeneral: {
      CString name;
      GetDlgItemText(kName, name);
      if (!IsValidFormulaName(name)) {
        SetDlgItemText(kName, name);
        if (CWnd* edit = GetDlgItem(kName)) {
          edit->SendMessage(EM_SETSEL, 0, -1);
          edit->SendMessage(EM_SCROLLCARET, 0, 0);
          edit->SetFocus();
        }
        return FALSE;
      }
      info->name = name;
      if (FormulaHeader* header = CFormulaManager::GetFormulaHeader(info)) {
        GetDlgItemText(kComment, header->text2);
        if (formulaKind == KIND_FUNCTION) header->returnType = GetReturnType(returnTypeIndex);
      }
      return TRUE;
    }
    default:
      return TRUE;
  }
}

BOOL CFormulaPropertyPage::OnApply() {
  if (GetFormulaDataPoint() == nullptr) return CPropertyPage::OnApply();
  UpdateData(TRUE);
  if (!ApplyLayout()) return FALSE;
  if (pageIndex == 0) {
    CExecuteLang executor;
    if (!executor.ParseExecute(GetFormulaInfo(), 1, nullptr)) {
      CString text;
      CPtrArray* errors = executor.GetErrorInfo();
      if (errors != nullptr && errors->GetSize() > 0 && errors->GetAt(0) != nullptr)
        text = static_cast<ERROR_INFO*>(errors->GetAt(0))->text;
      if (text.IsEmpty()) text = Resource(kTextCompileFailed);
      MessageBox(text, "", MB_OK | MB_ICONERROR);
      return FALSE;
    }
  }
  return CPropertyPage::OnApply();
}
