#include "stratlab/tools/sheets/tool_sheet.h"

#include <algorithm>

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/tool_object.h"
#include "toolkitex/xtcolor.h"
#include "widgetlegacy/edits.h"

namespace {

constexpr int kTabId = 10794;
constexpr UINT kDefaultCheckId = 8013;

}  // namespace

CToolPage::CToolPage(UINT nIDTemplate) : CDefBtnPropPage(kDefaultCheckId, nIDTemplate) {}

CToolObject* CToolPage::GetSheetTool() {
  for (CWnd* wnd = GetParent(); wnd != nullptr; wnd = wnd->GetParent()) {
    if (auto* sheet = dynamic_cast<CDefToolDlg*>(wnd)) return dynamic_cast<CToolObject*>(sheet->GetToolObj());
  }
  return nullptr;
}

CToolSheet::CToolSheet(UINT nIDTemplate, const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CDefToolDlg(nIDTemplate, pTool, pParent), m_strCaption(strCaption) {}

void CToolSheet::AddToolPage(CToolPage* pPage) {
  m_Pages.push_back(pPage);
  m_tabCtrl.AddPage(pPage);
}

void CToolSheet::DoDataExchange(CDataExchange* pDX) {
  CDefToolDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tabCtrl);
}

BEGIN_MESSAGE_MAP(CToolSheet, CDefToolDlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CToolSheet::OnInitDialog() {
  for (CToolPage* page : m_Pages) page->SetValues(SheetRecord());
  SetWindowText(m_strCaption);
  CDefToolDlg::OnInitDialog();  // binds the tab control, which builds the pages
  UpdateData(FALSE);
  const int count = m_tabCtrl.GetPageCount();
  if (m_pRememberedTab && count > 0) {
    const int tab = *m_pRememberedTab;
    m_tabCtrl.SetActivePage(tab >= 0 && tab < count ? tab : 0);
  }
  return TRUE;
}

void CToolSheet::OnDestroy() {
  if (m_pRememberedTab && m_tabCtrl.GetPropertySheet()->GetSafeHwnd()) {
    const int active = m_tabCtrl.GetActiveIndex();
    if (active >= 0) *m_pRememberedTab = active;
  }
  CDefToolDlg::OnDestroy();
}

int CToolSheet::CollectPages(void* pLocal) {
  for (size_t i = 0; i < m_Pages.size(); ++i) {
    CToolPage* page = m_Pages[i];
    if (page->GetValues(pLocal) != 1) {
      m_tabCtrl.SetActivePage(page);
      return 0;
    }
    if (page->GetDefaultCheck() == 1) page->SaveDefaults(pLocal);
  }
  return 1;
}

void CToolSheet::OnOK() {
  if (CPropertyPage* active = m_tabCtrl.GetActivePage()) {
    if (!active->UpdateData(TRUE)) return;
  }
  void* local = NewLocalCopy();
  const int complete = CollectPages(local);
  if (complete) CommitLocal(local);
  FreeLocal(local);
  if (complete) EndDialog(IDOK);
}

void CToolPage::ExchangeLinePen(CDataExchange* pDX, int32_t* pStyle, int32_t* pWeight, int32_t* pColor) {
  int style = *pStyle, weight = *pWeight;
  DDX_CBIndex(pDX, kToolPenStyleId, style);
  DDX_CBIndex(pDX, kToolPenWeightId, weight);
  *pStyle = style;
  *pWeight = weight;
  COLORREF color = static_cast<COLORREF>(*pColor);
  DDX_XTColorPicker(pDX, kToolPenColorId, color);
  *pColor = static_cast<int32_t>(color);
}

CString TOOL_PRICE_NOTATION::Text(double dValue) const {
  return legacykit::ConvertDoubleToString(dValue, base, subBase, decimals, 1);
}

void TOOL_PRICE_NOTATION::SetUpEdit(widgetlegacy::CNumEdit* pEdit) const {
  pEdit->SetInitNumEdit(9, decimals);
  pEdit->SetBases(base, subBase);
}

TOOL_PRICE_NOTATION CToolPage::PriceNotationOf(CToolObject* pTool) {
  TOOL_PRICE_NOTATION notation;
  if (const CODE_INFO* code = pTool ? pTool->GetChartCodeInfo() : nullptr) {
    notation.decimals = code->priceDecimals;
    notation.base = code->notationBase;
    notation.subBase = code->notationSubBase;
  } else if (pTool) {
    notation.decimals = pTool->GetChartDecimals();
  }
  return notation;
}

void CToolPage::ExchangeEditRun(CDataExchange* pDX, widgetlegacy::CNumEdit* pEdits, CString* pTexts, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    DDX_Control(pDX, kToolFirstEditId + i, pEdits[i]);
    DDX_Text(pDX, kToolFirstEditId + i, pTexts[i]);
  }
}

void CToolPage::ReadEditRun(CWnd* pPage, const CString* pTexts, const CString* pShown, double* pValues, int nCount,
                            int nBase, double* pOut) {
  if (pPage->GetSafeHwnd()) {
    pPage->UpdateData(TRUE);
    for (int i = 0; i < nCount; ++i)
      if (pTexts[i] != pShown[i]) pValues[i] = legacykit::ConvertStringToDouble(pTexts[i], nBase);
  }
  std::copy(pValues, pValues + nCount, pOut);
}

void CToolPage::ExchangeCheck(CDataExchange* pDX, int nId, int32_t& field) {
  int value = field;
  DDX_Check(pDX, nId, value);
  field = value;
}

void CToolPage::EnableByCheck(CWnd* pPage, int nBoxId, const int* pIds, size_t nIds) {
  auto* box = static_cast<CButton*>(pPage->GetDlgItem(nBoxId));
  const BOOL on = box && box->GetCheck() == BST_CHECKED;
  for (size_t i = 0; i < nIds; ++i)
    if (CWnd* item = pPage->GetDlgItem(pIds[i])) item->EnableWindow(on);
}

CString CToolPage::AnchorTimeText(int64_t llTime, bool bDateOnly) {
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llTime);
  return " " + (bDateOnly ? legacykit::__strYYYYMMDD(date) : legacykit::__strYYYYMMDDhhmm(date, time));
}

void CToolPenPage::ExchangePenControls(CDataExchange* pDX, int32_t* pStyle, int32_t* pWeight, int32_t* pColor,
                                       bool bKeepUnselected) {
  DDX_Control(pDX, kToolPenStyleId, m_cbStyle);
  DDX_Control(pDX, kToolPenColorId, m_cpColor);
  DDX_Control(pDX, kToolPenWeightId, m_cbWeight);
  int32_t style = *pStyle, weight = *pWeight;
  ExchangeLinePen(pDX, &style, &weight, pColor);
  if (!bKeepUnselected || style >= 0) *pStyle = style;
  if (!bKeepUnselected || weight >= 0) *pWeight = weight;
}

void CToolPenPage::RegisterPenDefaults(int nStyle, int32_t nColor, int nWeight) {
  m_cbStyle.RegisterDefaultItem(nStyle);
  m_cpColor.RegisterDefaultItem(static_cast<DWORD>(nColor));
  m_cbWeight.RegisterDefaultItem(nWeight, 0);
}

void CToolPenPage::BindPen(int32_t* pStyle, int32_t* pWeight, int32_t* pColor, bool bKeepUnselected) {
  m_Pen = {pStyle, pWeight, pColor, bKeepUnselected};
}

void CToolPenPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  if (m_Pen.style)
    ExchangePenControls(pDX, m_Pen.style, m_Pen.weight, m_Pen.color, m_Pen.keepUnselected);
}

BOOL CToolPenPage::OnInitDialog() {
  CToolPage::OnInitDialog();
  if (m_Pen.style) RegisterPenDefaults(*m_Pen.style, *m_Pen.color, *m_Pen.weight);
  UpdateData(FALSE);
  return TRUE;
}
