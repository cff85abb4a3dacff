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

// Search patterns, and patterns of one group, a defaults file names at most.
constexpr int kMaxPatternItems = 1000;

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
  kLinkSignal = 20088,
  kLinkStyle = 2062,
  kLinkWidth = 2063,
  kLinkProfit = 1024,
  kLinkLoss = 1025,
  kCandlePattern = 307,
  kPatternList = 2060
};

// The four rows of the signal display page: shape, colour and size of buy, exit long, sell
// and exit short.
const int kMarkShapes[4] = {2006, 1017, 1020, 1022};
const int kMarkColors[4] = {2007, 1019, 1021, 1023};
const int kMarkSizes[4] = {10510, 10511, 10512, 10513};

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

int ToInt(const CString& text) { return text.IsEmpty() ? 0 : std::atoi(text); }
double ToDouble(const CString& text) { return text.IsEmpty() ? 0.0 : std::atof(text); }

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
  ON_CONTROL(CLBN_CHKCHANGE, kPlotList, &CFormulaPropertyPage::OnChartCheckChange)
  ON_BN_CLICKED(kFillStyles, &CFormulaPropertyPage::OnSetFillStyleInfo)
  ON_BN_CLICKED(kCandlePattern, &CFormulaPropertyPage::OnCheckCandlePattern)
  ON_CONTROL_RANGE(BN_CLICKED, kPyramidFirst, kPyramidLast, &CFormulaPropertyPage::OnPyramidingSet)
  ON_WM_CREATE()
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

void CFormulaPropertyPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (GetFormulaDataPoint() == nullptr) return;
  switch (GetLayout()) {
    case kLayoutInputs:
      DDX_Control(pDX, kInputList, inputList);
      break;
    case kLayoutIndicatorStyle:
    case kLayoutShowMeStyle:
    case kLayoutPaintBarStyle:
      if (formulaKind == KIND_PAINTBAR) {
        DDX_Control(pDX, kPlotList, plotList);
      } else {
        DDX_Control(pDX, kPlotList, plotCheckList);
        DDX_Control(pDX, kDrawType, drawTypeCombo);
      }
      DDX_Control(pDX, kLineStyle, lineStyleCombos[0]);
      DDX_Control(pDX, kPlotColor, pickers[0]);
      DDX_Control(pDX, kLineWidth, lineWeightCombos[0]);
      if (formulaKind == KIND_INDICATOR) {
        DDX_Control(pDX, kPlotValue5, numberEdits[0]);
        DDX_Control(pDX, kPlotValue6, numberEdits[1]);
        DDX_Control(pDX, kPlotSwitch, checkButtons[0]);
      }
      break;
    case kLayoutScale:
      DDX_Control(pDX, kScaleDecimals, numberEdits[2]);
      DDX_Control(pDX, kScaleValue1, numberEdits[3]);
      DDX_Control(pDX, kScaleValue2, numberEdits[4]);
      DDX_Radio(pDX, kScaleFirst, scaleRadio);
      break;
    case kLayoutSignalDisplay:
      for (int row = 0; row < 4; ++row) {
        DDX_Control(pDX, kMarkShapes[row], signCombos[row]);
        DDX_Control(pDX, kMarkColors[row], pickers[row]);
        DDX_Control(pDX, kMarkSizes[row], sizeCombos[row]);
      }
      DDX_Control(pDX, kLinkStyle, lineStyleCombos[1]);
      DDX_Control(pDX, kLinkWidth, lineWeightCombos[1]);
      DDX_Control(pDX, kLinkProfit, pickers[4]);
      DDX_Control(pDX, kLinkLoss, pickers[5]);
      break;
    case kLayoutPyramiding:
      DDX_Radio(pDX, kPyramidFirst, pyramidRadio);
      break;
    case kLayoutGeneral:
      if (formulaKind == KIND_SEARCH) {
        DDX_Control(pDX, kCandlePattern, checkButtons[1]);
        DDX_Control(pDX, kPatternList, patternCombo);
      }
      break;
    default:
      break;
  }
}

BOOL CFormulaPropertyPage::OnSetActive() {
  UpdateData(FALSE);
  return CPropertyPage::OnSetActive();
}

BOOL CFormulaPropertyPage::OnKillActive() {
  UpdateData(TRUE);
  return CPropertyPage::OnKillActive();
}

int CFormulaPropertyPage::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CPropertyPage::OnCreate(lpCreateStruct); }

// Number edits take their texts without digit grouping; their plain number text is read back.
void CFormulaPropertyPage::SetNumberText(CNEdit& edit, const CString& text) {
  if (edit.GetSafeHwnd() != nullptr) edit.SetWindowText(text);
}

CString CFormulaPropertyPage::NumberText(CNEdit& edit) {
  CString text;
  if (edit.GetSafeHwnd() != nullptr) edit.GetWindowText(text);
  return CNEdit::DeleteComma(text);
}

// ---- Inputs ----

void CFormulaPropertyPage::FillInputs() {
  ShowSaveButton(kSaveInputs);
  CListCtrl* list = &inputList;
  if (list->GetSafeHwnd() == nullptr) return;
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

CListBox* CFormulaPropertyPage::PlotListBox() {
  CListBox* list = formulaKind == KIND_PAINTBAR ? &plotList : static_cast<CListBox*>(&plotCheckList);
  return list->GetSafeHwnd() != nullptr ? list : nullptr;
}

void CFormulaPropertyPage::FillPlotStyle() {
  ShowSaveButton(kSaveStyle);
  const bool indicator = formulaKind == KIND_INDICATOR;
  if (formulaKind != KIND_PAINTBAR) {
    const CString names = Resource(kTextDrawTypes);
    CString item;
    for (int i = 0; AfxExtractSubString(item, names, i, '|') && !item.IsEmpty(); ++i) drawTypeCombo.AddString(item);
  }
  CPtrArray* plots = Plots();
  CListBox* list = PlotListBox();
  int listed = 0;
  for (int i = 0; i < Count(plots) && list != nullptr; ++i) {
    const auto* plot = static_cast<FormulaPlotProperty*>(plots->GetAt(i));
    if (plot == nullptr || plot->name.IsEmpty()) continue;
    CString text = plot->name;
    if (formulaKind == KIND_PAINTBAR) text.Format("%s%d", plot->name.GetString(), i + 1);
    // Rows carry the plot's index: unnamed plots get no row.
    const int row = list->AddString(text);
    list->SetItemData(row, static_cast<DWORD_PTR>(i));
    if (formulaKind != KIND_PAINTBAR) plotCheckList.SetCheck(row, plot->value7 != 0 ? 1 : 0);
    ++listed;
  }
  if (Count(plots) > 0 && plots->GetAt(0) != nullptr)
    pickers[0].SetDefaultColor(static_cast<FormulaPlotProperty*>(plots->GetAt(0))->color);
  if (indicator)
    if (CWnd* fill = GetDlgItem(kFillStyles)) fill->EnableWindow(listed > 1);
  if (listed > 0) list->SetCurSel(0);
  lineStyleCombos[0].Fill();
  lineWeightCombos[0].Fill(indicator);
  if (indicator) {
    numberEdits[1].SetInitNumEdit(7, 2, 1);  // five integer digits and two decimals
    numberEdits[1].SetCommaInsertMode(0);
    numberEdits[0].SetInitNumEdit(4, 0, 1);
    numberEdits[0].SetCommaInsertMode(0);
    checkButtons[0].SetCheck(BST_UNCHECKED);
  }
  OnIndicatorChartChange();
}

void CFormulaPropertyPage::SaveCurrentIndicatorStyle(int nIndex) {
  CPtrArray* plots = Plots();
  if (nIndex < 0 || nIndex >= Count(plots) || lineStyleCombos[0].GetSafeHwnd() == nullptr) return;
  auto* plot = static_cast<FormulaPlotProperty*>(plots->GetAt(nIndex));
  plot->value1 = lineStyleCombos[0].GetCurSel();
  plot->color = pickers[0].GetColor();
  plot->style = lineWeightCombos[0].GetCurSel();
  if (formulaKind != KIND_PAINTBAR) plot->value2 = drawTypeCombo.GetCurSel();
  if (formulaKind == KIND_INDICATOR) {
    plot->value5 = ToInt(NumberText(numberEdits[0]));
    plot->value6 = static_cast<float>(ToDouble(NumberText(numberEdits[1])));
    plot->value8 = checkButtons[0].GetCheck() == BST_CHECKED ? 1 : 0;
  }
}

void CFormulaPropertyPage::OnIndicatorChartChange() {
  SaveCurrentIndicatorStyle(currentPlot);
  CListBox* list = PlotListBox();
  if (list == nullptr) return;
  const int row = list->GetCurSel();
  if (row < 0) return;
  const int index = static_cast<int>(list->GetItemData(row));
  CPtrArray* plots = Plots();
  if (index < 0 || index >= Count(plots)) return;
  const auto* plot = static_cast<FormulaPlotProperty*>(plots->GetAt(index));
  lineStyleCombos[0].SetCurSel(plot->value1);
  pickers[0].SetCurSel(static_cast<int>(plot->color));
  lineWeightCombos[0].SetCurSel(plot->style);
  if (formulaKind != KIND_PAINTBAR) drawTypeCombo.SetCurSel(plot->value2);
  if (formulaKind == KIND_INDICATOR) {
    lineWeightCombos[0].m_bTextItem = plot->value2 == 1 ? 1 : 0;
    SetNumberText(numberEdits[0], ConvertDoubleToString(plot->value5, 0));
    SetNumberText(numberEdits[1], ConvertDoubleToString(plot->value6, 2));
    checkButtons[0].SetCheck(plot->value8 ? BST_CHECKED : BST_UNCHECKED);
  }
  EnableControl(plot->value7);
  currentPlot = index;
}

void CFormulaPropertyPage::OnIndicatorLineWidthChange() {
  if (formulaKind != KIND_INDICATOR) return;
  if (drawTypeCombo.GetCurSel() == 1) {
    lineWeightCombos[0].m_bTextItem = 1;
  } else {
    lineWeightCombos[0].m_bTextItem = 0;
    if (lineWeightCombos[0].GetCurSel() == 8) lineWeightCombos[0].SetCurSel(0);
  }
  lineWeightCombos[0].Invalidate();
}

void CFormulaPropertyPage::OnChartCheckChange() {
  if (formulaKind != KIND_INDICATOR && formulaKind != KIND_SHOWME) return;
  if (plotCheckList.GetSafeHwnd() == nullptr) return;
  const int row = plotCheckList.GetCurSel();
  if (row < 0) return;
  const int index = static_cast<int>(plotCheckList.GetItemData(row));
  CPtrArray* plots = Plots();
  if (index < 0 || index >= Count(plots)) return;
  auto* plot = static_cast<FormulaPlotProperty*>(plots->GetAt(index));
  plot->value7 = plotCheckList.GetCheck(row);
  EnableControl(plot->value7);
}

void CFormulaPropertyPage::EnableControl(int bEnable) {
  for (int id : {kPlotValue5, kPlotValue6, kPlotColor, kDrawType, kLineStyle, kLineWidth, kPlotSwitch})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(bEnable != 0);
}

void CFormulaPropertyPage::OnSetFillStyleInfo() {
  if (formulaKind != KIND_INDICATOR) return;
  auto* block = static_cast<INDICATOR*>(GetFormulaDataPoint());
  if (block == nullptr) return;
  CFillStyleSetDlg dlg(this);
  // The dialog reads the plots and inputs in place and edits its own copy of the fills.
  dlg.m_indicator.header = block->header;
  dlg.m_indicator.security = block->security;
  dlg.m_indicator.scale = block->scale;
  dlg.m_indicator.body = block->body;
  dlg.m_indicator.plots = block->plots;
  dlg.m_indicator.inputs = block->inputs;
  if (block->fillStyles != nullptr) {
    dlg.m_indicator.fillStyles = new CPtrArray;
    for (int i = 0; i < Count(block->fillStyles); ++i)
      if (const auto* fill = static_cast<const FormulaFillStyle*>(block->fillStyles->GetAt(i)))
        dlg.m_indicator.fillStyles->Add(new FormulaFillStyle(*fill));
  }
  CResrcSwitcher switcher;
  const INT_PTR result = switcher.DoModal(&dlg);
  dlg.m_indicator.plots = nullptr;
  dlg.m_indicator.inputs = nullptr;
  if (result != IDOK) return;
  if (block->fillStyles == nullptr) block->fillStyles = new CPtrArray;
  for (int i = 0; i < Count(block->fillStyles); ++i) delete static_cast<FormulaFillStyle*>(block->fillStyles->GetAt(i));
  block->fillStyles->RemoveAll();
  for (int i = 0; i < Count(dlg.m_indicator.fillStyles); ++i)
    if (const auto* fill = static_cast<const FormulaFillStyle*>(dlg.m_indicator.fillStyles->GetAt(i)))
      block->fillStyles->Add(new FormulaFillStyle(*fill));
}

// ---- Scale ----

void CFormulaPropertyPage::FillScale() {
  ShowSaveButton(kSaveScale);
  const FormulaScale& scale = static_cast<INDICATOR*>(GetFormulaDataPoint())->scale;
  if (CWnd* fixed = GetDlgItem(kScaleFixed)) fixed->ShowWindow(SheetDefaultFlag() != 0 && scale.scaleMode == 5 ? SW_SHOW : SW_HIDE);
  const CString defaults = DefaultsPath();
  const int minPlace = static_cast<int>(::GetPrivateProfileInt("Indicator", "MinPointPlace", 0, defaults));
  const int maxPlace = static_cast<int>(::GetPrivateProfileInt("Indicator", "MaxPointPlace", 6, defaults));
  CNEdit& decimals = numberEdits[2];
  decimals.SetInitNumEdit(1, 0, 0);
  decimals.SetCommaInsertMode(0);
  decimals.SetRange(minPlace, maxPlace, 1);
  const int places = scale.pointPlace >= 1 && scale.pointPlace <= 49 ? scale.pointPlace : 0;
  for (CNEdit* edit : {&numberEdits[3], &numberEdits[4]}) {
    edit->SetInitNumEdit(50 + places, places, 1);  // fifty integer digits
    edit->SetCommaInsertMode(0);
  }
  CString format;
  format.Format("%%.%df", scale.pointPlace);
  CString text;
  text.Format(format, scale.scaleValue1);
  SetNumberText(numberEdits[3], text);
  text.Format(format, scale.scaleValue2);
  SetNumberText(numberEdits[4], text);
  text.Format("%d", scale.pointPlace);
  SetNumberText(decimals, text);
  // The group runs 1008, 1009, 1011, 1010, 1012 in the template.
  static const int kPositions[] = {0, 1, 3, 2, -1, 4};
  scaleRadio = scale.scaleMode >= 0 && scale.scaleMode <= 5 ? kPositions[scale.scaleMode] : -1;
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
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  const FormulaSignalShow* show = CFormulaManager::GetSignalShow(info);
  if (show == nullptr) return;
  for (int row = 0; row < 4; ++row) {
    signCombos[row].Fill();
    if (const FormulaSignalProperty* mark = CFormulaManager::GetSignalProperty(info, row))
      pickers[row].SetDefaultColor(mark->color);
  }
  CheckDlgButton(kShowNames, show->option2 == 1);
  CheckDlgButton(kShowPrices, show->option3 == 0);
  CheckDlgButton(kShowMarks, show->option1 == 1);
  CheckDlgButton(kLinkSignal, show->linkSignal == 1);
  lineStyleCombos[1].Fill();
  lineWeightCombos[1].Fill(false);
  pickers[4].SetDefaultColor(show->linkProfitColor);
  pickers[5].SetDefaultColor(show->linkLossColor);
  ChartSelect();
  OnSetLinkSignal();
}

void CFormulaPropertyPage::ChartSelect() {
  _FORMULA_BASICINFO* info = GetFormulaInfo();
  const FormulaSignalShow* show = CFormulaManager::GetSignalShow(info);
  if (show == nullptr) return;
  for (int row = 0; row < 4; ++row) {
    const FormulaSignalProperty* mark = CFormulaManager::GetSignalProperty(info, row);
    if (mark == nullptr) continue;
    signCombos[row].SetCurSel(mark->shape);
    pickers[row].SetCurSel(static_cast<int>(mark->color));
    sizeCombos[row].SetCurSel(mark->size);
  }
  lineStyleCombos[1].SetCurSel(show->linkLineType);
  lineWeightCombos[1].SetCurSel(show->linkLineThick);
  pickers[4].SetCurSel(static_cast<int>(show->linkProfitColor));
  pickers[5].SetCurSel(static_cast<int>(show->linkLossColor));
}

void CFormulaPropertyPage::OnSetLinkSignal() {
  const BOOL on = IsDlgButtonChecked(kLinkSignal);
  for (int id : {kLinkStyle, kLinkWidth, kLinkProfit, kLinkLoss})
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
  pyramidRadio = p->pyramiding >= 0 && p->pyramiding <= 2 ? p->pyramiding : -1;
  if (pyramidRadio >= 0) CheckRadioButton(kPyramidFirst, kPyramidLast, kPyramidFirst + pyramidRadio);
  SetDlgItemInt(kOpenContracts, static_cast<UINT>(p->openContracts), TRUE);
  SetDlgItemInt(kOpenEntries, static_cast<UINT>(p->openEntries), TRUE);
}

// The radio is read on apply.
void CFormulaPropertyPage::OnPyramidingSet(UINT) {}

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
  if (formulaKind == KIND_SEARCH && PatternControlsEnabled()) FillPattern();
}

BOOL CFormulaPropertyPage::PatternControlsEnabled() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return FALSE;
  const int number = static_cast<int>(app->GetProfileInt("ReadOnlyEnable", "Number", 0));
  return number != 0 && static_cast<int>(app->GetProfileInt("ReadOnlyEnable", "Set", 0)) == number;
}

void CFormulaPropertyPage::ReadPatternItems(LPCSTR lpszDefaultsFile, CStringArray& items) {
  items.RemoveAll();
  auto read = [&](LPCSTR section, int k) {
    CString key;
    key.Format("PatternName%d", k);
    char text[261] = {};
    ::GetPrivateProfileString(section, key, "", text, sizeof(text), lpszDefaultsFile);
    return CString(text);
  };
  // The counts are the file's: each names at most kMaxPatternItems entries.
  auto count_of = [&](LPCSTR section) {
    const int n = static_cast<int>(::GetPrivateProfileInt(section, "PatternCount", 0, lpszDefaultsFile));
    return n < 0 ? 0 : (n > kMaxPatternItems ? kMaxPatternItems : n);
  };
  const int count = count_of("Search");
  for (int k = 0; k < count; ++k) {
    const CString entry = read("Search", k);
    const int subCount = count_of(entry);
    if (subCount < 1) {
      items.Add(entry);
      continue;
    }
    for (int j = 0; j < subCount; ++j) items.Add(entry + "\\" + read(entry, j));
  }
}

void CFormulaPropertyPage::FillPattern() {
  const FormulaHeader* header = CFormulaManager::GetFormulaHeader(GetFormulaInfo());
  if (header == nullptr || patternCombo.GetSafeHwnd() == nullptr) return;
  checkButtons[1].ShowWindow(SW_SHOW);
  patternCombo.ShowWindow(SW_SHOW);
  checkButtons[1].SetCheck(header->description.IsEmpty() ? BST_UNCHECKED : BST_CHECKED);
  patternCombo.EnableWindow(!header->description.IsEmpty());
  CStringArray items;
  ReadPatternItems(DefaultsPath(), items);
  int selected = 0;
  for (int i = 0; i < items.GetSize(); ++i) {
    CString shown = items[i];
    shown.Replace('\\', '-');
    patternCombo.AddString(shown);
    if (selected == 0 && items[i].CompareNoCase(header->description) == 0) selected = i;
  }
  patternCombo.SetCurSel(selected);
}

void CFormulaPropertyPage::OnCheckCandlePattern() {
  if (patternCombo.GetSafeHwnd() != nullptr) patternCombo.EnableWindow(checkButtons[1].GetCheck() == BST_CHECKED);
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
      block->scale.scaleValue2 = ToDouble(NumberText(numberEdits[4]));
      block->scale.scaleValue1 = ToDouble(NumberText(numberEdits[3]));
      block->scale.pointPlace = ToInt(NumberText(numberEdits[2]));
      return TRUE;
    }
    case kLayoutSignalDisplay: {
      if (IsDlgButtonChecked(kSaveSignal)) RaiseSaveBits(2);
      FormulaSignalShow* show = CFormulaManager::GetSignalShow(info);
      if (show == nullptr) return TRUE;
      show->option2 = IsDlgButtonChecked(kShowNames) ? 1 : 0;
      show->option3 = IsDlgButtonChecked(kShowPrices) ? 0 : 1;
      show->option1 = IsDlgButtonChecked(kShowMarks) ? 1 : 0;
      for (int row = 0; row < 4; ++row) {
        FormulaSignalProperty* mark = CFormulaManager::GetSignalProperty(info, row);
        if (mark == nullptr || signCombos[row].GetSafeHwnd() == nullptr) continue;
        mark->shape = signCombos[row].GetCurSel();
        mark->color = pickers[row].GetColor();
        mark->size = sizeCombos[row].GetCurSel();
      }
      show->linkSignal = IsDlgButtonChecked(kLinkSignal) ? 1 : 0;
      if (lineStyleCombos[1].GetSafeHwnd() != nullptr) {
        show->linkLineType = lineStyleCombos[1].GetCurSel();
        show->linkLineThick = lineWeightCombos[1].GetCurSel();
        show->linkProfitColor = pickers[4].GetColor();
        show->linkLossColor = pickers[5].GetColor();
      }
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
      if (pyramidRadio >= 0) p->pyramiding = pyramidRadio;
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
        // Only shown controls change the pattern: a page without them keeps the stored one.
        if (formulaKind == KIND_SEARCH && patternCombo.GetSafeHwnd() != nullptr &&
            (patternCombo.GetStyle() & WS_VISIBLE) != 0) {
          if (checkButtons[1].GetCheck() != BST_CHECKED) {
            header->description.Empty();
          } else {
            CString pattern;
            patternCombo.GetWindowText(pattern);
            pattern.Replace('-', '\\');
            header->description = pattern;
          }
        }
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
