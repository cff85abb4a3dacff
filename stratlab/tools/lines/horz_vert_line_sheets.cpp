/*
 * Provides the property sheets of the horizontal and the vertical line. Both share one style page
 * that works on four int32 fields through a pointer into the derived page's own style; the
 * horizontal sheet adds a page for the value. Records enter a page through SetValues and leave
 * through GetValues, and the dialog exchange moves the fields to and from the controls.
 */
#include "stratlab/tools/lines/horz_vert_line_sheets.h"

#include <cstddef>
#include <cstring>

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/tool_object.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kHorzSheetTemplate = 15028;
constexpr UINT kHorzStyleTemplate = 15027;
constexpr UINT kHorzValueTemplate = 15318;
constexpr UINT kVertSheetTemplate = 15059;
constexpr UINT kVertStyleTemplate = 15058;

constexpr int kWeightId = 8036;
constexpr int kBottomId = 380;
// Colour, weight, label shown and label side lead both line styles.
constexpr size_t kLineLabelFields = 4;
// The shared page addresses these fields by index, 0 to 3, so moving one would silently swap
// settings.
static_assert(offsetof(HorzLineStyle, color) == 0 && offsetof(HorzLineStyle, weight) == 4 &&
                  offsetof(HorzLineStyle, showValue) == 8 && offsetof(HorzLineStyle, valueAtRight) == 12,
              "the horizontal line's label fields");
static_assert(offsetof(VertLineStyle, color) == 0 && offsetof(VertLineStyle, weight) == 4 &&
                  offsetof(VertLineStyle, showDate) == 8 && offsetof(VertLineStyle, dateAtBottom) == 12 &&
                  sizeof(VertLineStyle) == 16,
              "the vertical line's style is its label fields");

// Colour and weight of a line page.
void ExchangeLine(CDataExchange* pDX, int32_t& color, int32_t& weight) {
  // The exchange functions take references to int and COLORREF, so the fields pass through locals.
  // Copying back is needed when the page is read and changes nothing when it is filled.
  int w = weight;
  DDX_CBIndex(pDX, kWeightId, w);
  weight = w;
  COLORREF c = static_cast<COLORREF>(color);
  DDX_XTColorPicker(pDX, kToolPenColorId, c);
  color = static_cast<int32_t>(c);
}

}  // namespace

// ---- The style page of both lines -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLineLabelPage, CToolPage)
  ON_BN_CLICKED(kToolShowValueId, &CLineLabelPage::OnShowLabel)
END_MESSAGE_MAP()

CLineLabelPage::CLineLabelPage(UINT nIDTemplate, int32_t* pFields, int nSideId)
    : CToolPage(nIDTemplate), m_pFields(pFields), m_nSideId(nSideId) {}

void CLineLabelPage::SetValues(const void* pRecord) {
  // Only the leading 16 bytes are copied. In the horizontal record the value lies outside them, so
  // the style page cannot overwrite what the value page sets.
  std::memcpy(m_pFields, pRecord, kLineLabelFields * sizeof(int32_t));
}

int CLineLabelPage::GetValues(void* pRecord) {
  std::memcpy(pRecord, m_pFields, kLineLabelFields * sizeof(int32_t));
  return 1;
}

void CLineLabelPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  // The control objects are attached before the exchange below works on the same ids.
  DDX_Control(pDX, kToolPenColorId, m_cpColor);
  DDX_Control(pDX, kWeightId, m_cbWeight);
  ExchangeLine(pDX, m_pFields[0], m_pFields[1]);
  ExchangeCheck(pDX, kToolShowValueId, m_pFields[2]);
  ExchangeCheck(pDX, m_nSideId, m_pFields[3]);
}

BOOL CLineLabelPage::OnInitDialog() {
  CToolPage::OnInitDialog();
  // The default items are registered from the current fields first, then the controls are filled.
  // OnShowLabel comes last because it reads the tick that UpdateData has just set.
  m_cpColor.RegisterDefaultItem(static_cast<DWORD>(m_pFields[0]));
  m_cbWeight.RegisterDefaultItem(m_pFields[1], 0);
  UpdateData(FALSE);
  OnShowLabel();
  return TRUE;
}

// The second switch follows the first.
void CLineLabelPage::OnShowLabel() { EnableByCheck(this, kToolShowValueId, {m_nSideId}); }

// ---- Horizontal line -------------------------------------------------------------------------

CHorzLineStylePage::CHorzLineStylePage()
    : CLineLabelPage(kHorzStyleTemplate, reinterpret_cast<int32_t*>(&m_Style), kToolLabelRightId) {
  // The base constructor has only stored the address of m_Style, which did not exist yet at that
  // time. The defaults can be read only here, once the member is built.
  LoadHorzLineDefaults(&m_Style);
}

void CHorzLineStylePage::SaveDefaults(const void* pRecord) {
  SaveHorzLineDefaults(*static_cast<const HorzLineStyle*>(pRecord));
}

CHorzLineValue::CHorzLineValue() : CToolPage(kHorzValueTemplate) {}

void CHorzLineValue::SetValues(const void* pRecord) { m_dValue = static_cast<const HorzLineStyle*>(pRecord)->value; }

int CHorzLineValue::GetValues(void* pRecord) {
  // A property page has no window until it is first shown. In that case the value from SetValues
  // goes back unchanged, without a round trip through text.
  if (GetSafeHwnd()) {
    UpdateData(TRUE);
    m_dValue = legacykit::ConvertStringToDouble(m_strValue, m_nBase);
  }
  static_cast<HorzLineStyle*>(pRecord)->value = m_dValue;
  return 1;
}

void CHorzLineValue::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kToolFirstEditId, m_edValue);
  DDX_Text(pDX, kToolFirstEditId, m_strValue);
}

BOOL CHorzLineValue::OnInitDialog() {
  CToolPage::OnInitDialog();
  const TOOL_PRICE_NOTATION notation = PriceNotationOf(GetSheetTool());
  // GetValues parses the text with this base, so it must come from the same notation that writes
  // the text below.
  m_nBase = notation.ReadBase();
  notation.SetUpEdit(&m_edValue);
  m_strValue = notation.Text(m_dValue);
  UpdateData(FALSE);
  return TRUE;
}

CHorzLineSheet::CHorzLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<HorzLineStyle>(kHorzSheetTemplate, strCaption, pTool, pParent) {
  // The pages are members, so the pointers handed over here stay valid as long as the sheet's own
  // body lives.
  AddToolPage(&m_StylePage);
  AddToolPage(&m_ValuePage);
  LoadHorzLineDefaults(&m_Record);
}

// ---- Vertical line ---------------------------------------------------------------------------

CVertLineStylePage::CVertLineStylePage()
    : CLineLabelPage(kVertStyleTemplate, reinterpret_cast<int32_t*>(&m_Style), kBottomId) {
  // As on the horizontal page, the defaults wait until m_Style is constructed.
  LoadVertLineDefaults(&m_Style);
}

void CVertLineStylePage::SaveDefaults(const void* pRecord) {
  SaveVertLineDefaults(*static_cast<const VertLineStyle*>(pRecord));
}

CVertLineSheet::CVertLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<VertLineStyle>(kVertSheetTemplate, strCaption, pTool, pParent) {
  AddToolPage(&m_StylePage);
  LoadVertLineDefaults(&m_Record);
}
