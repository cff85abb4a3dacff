#include "stratlab/tools/pictures/picture_sheets.h"

#include "legacykit.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kPictureSheet = 15033;
constexpr UINT kPicturePage = 15032;
constexpr UINT kNumberSheet = 15161;
constexpr UINT kNumberPage = 15160;
constexpr UINT kSmileSheet = 15163;
constexpr UINT kSmilePage = 15162;

constexpr int kSymbolId = 10717;
constexpr int kSizeId = 8036;
constexpr UINT kSizeNames = 62661;

void FillSizes(CComboBox& combo) {
  const CString names = legacykit::LoadResString(kSizeNames);
  combo.ResetContent();
  for (int i = 0; i < 3; ++i) combo.AddString(legacykit::ConvertStringTable(names, i));
}

// A page's colour picker and size box subclassed, then the colour and size through them.
void ExchangeColorAndSize(CDataExchange* pDX, widgetlegacy::CTivColorPicker& picker, CComboBox& sizes, int32_t& color,
                          int32_t& size) {
  DDX_Control(pDX, kToolPenColorId, picker);
  DDX_Control(pDX, kSizeId, sizes);
  COLORREF value = static_cast<COLORREF>(color);
  DDX_XTColorPicker(pDX, kToolPenColorId, value);
  int index = size;
  DDX_CBIndex(pDX, kSizeId, index);
  if (pDX->m_bSaveAndValidate) {
    color = static_cast<int32_t>(value);
    if (index >= 0) size = index;
  }
}

// Their start: the size names, the colour as the picker's default item, the size selected.
void ShowColorAndSize(widgetlegacy::CTivColorPicker& picker, CComboBox& sizes, int32_t color, int32_t size) {
  FillSizes(sizes);
  picker.RegisterDefaultItem(static_cast<DWORD>(color));
  sizes.SetCurSel(size);
}

}  // namespace

// ---- Arrows and triangles -------------------------------------------------------------------

CPictureAssistToolStylePage::CPictureAssistToolStylePage(int nKind) : CToolRecordPage(kPicturePage), m_nKind(nKind) {
  LoadPictureDefaults(nKind, &m_Style);
}

void CPictureAssistToolStylePage::SaveDefaults(const void* pRecord) {
  SavePictureDefaults(m_nKind, *static_cast<const PICTURE_STYLE*>(pRecord));
}

void CPictureAssistToolStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  ExchangeColorAndSize(pDX, m_cpColor, m_cbSize, m_Style.color, m_Style.size);
}

BOOL CPictureAssistToolStylePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  ShowColorAndSize(m_cpColor, m_cbSize, m_Style.color, m_Style.size);
  UpdateData(FALSE);
  return TRUE;
}

CPictureAssistToolSheet::CPictureAssistToolSheet(int nKind, const CString& strCaption, CWnd* pParent)
    : CToolSheetOf<PICTURE_STYLE>(kPictureSheet, strCaption, nullptr, pParent),
      m_nKind(nKind),
      m_pPage(new CPictureAssistToolStylePage(nKind)) {
  AddToolPage(m_pPage.get());
  LoadPictureDefaults(nKind, &m_Record);
}

CPictureAssistToolSheet::~CPictureAssistToolSheet() = default;

// ---- Numbers and faces ----------------------------------------------------------------------

CPictureSymbolStylePage::CPictureSymbolStylePage(UINT nIDTemplate, int nKind, int nPictureKind, int nSymbols)
    : CToolRecordPage(nIDTemplate), m_nKind(nKind), m_nPictureKind(nPictureKind), m_nSymbols(nSymbols), m_cbSymbol(16) {}

CPictureNumberStylePage::CPictureNumberStylePage(int nKind) : CPictureSymbolStylePage(kNumberPage, nKind, 1, 10) {
  LoadPictureNumberDefaults(&m_Style);
}

CPictureSmileStylePage::CPictureSmileStylePage(int nKind) : CPictureSymbolStylePage(kSmilePage, nKind, 0, 3) {
  LoadPictureSmileDefaults(&m_Style);
}

void CPictureSymbolStylePage::SaveDefaults(const void* pRecord) {
  SavePictureMarkDefaults(m_nKind, m_nPictureKind == 1, *static_cast<const PICTURE_SYMBOL_STYLE*>(pRecord));
}

void CPictureSymbolStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSymbolId, m_cbSymbol);
  int symbol = m_Style.kind;
  DDX_CBIndex(pDX, kSymbolId, symbol);
  if (pDX->m_bSaveAndValidate && symbol >= 0) m_Style.kind = symbol;
  ExchangeColorAndSize(pDX, m_cpColor, m_cbSize, m_Style.color, m_Style.size);
}

BOOL CPictureSymbolStylePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  ShowColorAndSize(m_cpColor, m_cbSize, m_Style.color, m_Style.size);
  m_cbSymbol.m_nPictureKind = m_nPictureKind;
  m_cbSymbol.RegisterItem(m_nSymbols, m_Style.kind);
  UpdateData(FALSE);
  return TRUE;
}

CPictureNumberSheet::CPictureNumberSheet(int nKind, const CString& strCaption, CWnd* pParent)
    : CPictureSymbolSheetOf<CPictureNumberStylePage>(kNumberSheet, nKind, strCaption, pParent,
                                                     &LoadPictureNumberDefaults) {}

CPictureSmileSheet::CPictureSmileSheet(int nKind, const CString& strCaption, CWnd* pParent)
    : CPictureSymbolSheetOf<CPictureSmileStylePage>(kSmileSheet, nKind, strCaption, pParent, &LoadPictureSmileDefaults) {}
