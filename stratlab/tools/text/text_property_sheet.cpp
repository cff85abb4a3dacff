/*
 * Edits a copy of a text tool's font record on a single page and, when the user asks, also writes
 * it out as the default for new texts. The record moves from m_Record into the page before the
 * page is built, and back into m_Record when OK is accepted. The saved section and key names are
 * those LoadTextToolDefaults reads, so the two must change together.
 */
#include "stratlab/tools/text/text_property_sheet.h"

#include <cstring>

#include "legacykit.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "stratlab/tools/text/text_tool.h"

namespace {

constexpr UINT kSheetTemplate = 15052;
constexpr int kTabId = 10794;
constexpr int kApplyAllId = 8016;

// The page copies one record over the other byte for byte. This checks the size alone, so the
// order of the fields must be kept equal by hand.
static_assert(sizeof(CANVASPROP_FONT) == sizeof(CANVAS_DSP_FONT_INFO), "the font page edits the text's record");

}  // namespace

void SaveTextToolDefaults(const CANVAS_DSP_FONT_INFO& font) {
  char face[sizeof font.faceName];
  std::memcpy(face, font.faceName, sizeof face);
  // The record's name may fill its array without a terminator, so the copy gets one before it is
  // written as a string.
  face[sizeof face - 1] = '\0';
  legacykit::CProfile file(kToolDefaultsFile, "TEXT_SECTION");
  file.WriteProfileStringA("text_fontkind", face);
  file.WriteProfileInt("text_fontsize", font.size);
  file.WriteProfileInt("text_fontcolor", font.color);
  file.WriteProfileInt("text_fontbold", font.bold ? 1 : 0);
  file.WriteProfileInt("text_fontitalic", font.italic ? 1 : 0);
}

// ---- The page -------------------------------------------------------------------------------

CTextToolFontPage::CTextToolFontPage() : m_clrBackground(RGB(255, 255, 255)) {}

void CTextToolFontPage::SetFontRecord(const CANVAS_DSP_FONT_INFO& font) {
  CANVASPROP_FONT part;
  std::memcpy(&part, &font, sizeof part);
  SetProperty(part);
}

CANVAS_DSP_FONT_INFO CTextToolFontPage::GetFontRecord() const {
  CANVAS_DSP_FONT_INFO font;
  std::memcpy(&font, &GetProperty(), sizeof font);
  return font;
}

BOOL CTextToolFontPage::OnInitDialog() {
  CCansvasPropertyFontPage::OnInitDialog();
  // The box exists only after the base class has set up the dialog.
  if (CWnd* box = GetDlgItem(kApplyAllId)) box->ShowWindow(SW_HIDE);
  return TRUE;
}

// ---- The sheet ------------------------------------------------------------------------------

CTextPropertySheet::CTextPropertySheet(const CString& strCaption, CWnd* pParent, COLORREF clrBackground)
    : CDefDlg(kSheetTemplate, pParent), m_strCaption(strCaption) {
  m_tabCtrl.AddPage(&m_FontPage);
  // These defaults show when the caller sets no record; EditProperty overwrites them with the
  // tool's style before the run.
  LoadTextToolDefaults(&m_Record);
  m_FontPage.SetPreviewBackground(clrBackground);
}

void CTextPropertySheet::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tabCtrl);
}

BOOL CTextPropertySheet::OnInitDialog() {
  m_FontPage.SetFontRecord(m_Record);
  SetWindowText(m_strCaption);
  CDefDlg::OnInitDialog();  // binds the tab control, which builds the page
  UpdateData(FALSE);
  return TRUE;
}

void CTextPropertySheet::OnOK() {
  // A page that refuses its input keeps the sheet open with nothing saved or changed. A page
  // without a window has no input to collect.
  if (m_FontPage.GetSafeHwnd() && !m_FontPage.UpdateData(TRUE)) return;
  const CANVAS_DSP_FONT_INFO font = m_FontPage.GetFontRecord();
  if (m_FontPage.GetDefaultCheck() == 1) SaveTextToolDefaults(font);
  m_Record = font;
  EndDialog(IDOK);
}
