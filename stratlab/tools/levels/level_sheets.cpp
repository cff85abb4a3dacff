/*
 * Runs the property and display pages of two level tools with one set of code. Each page holds its
 * values as a TIRONE_PROPERTY, and Wide and PutWide convert when the record behind the void
 * pointer is a QUADRANT_PROPERTY. The property page handles the apply item, method, times and
 * extensions, the style page the block of display fields, so both can work on one record without
 * overwriting each other. On OK the sheet collects into a local copy and commits it only if it
 * differs.
 */
#include "stratlab/tools/levels/level_sheets.h"

#include <cstring>

#include "legacykit.h"
#include "stratlab/series/chartobject.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kQuadrantSheet = 15035, kQuadrantProperty = 15034, kQuadrantStyle = 15036;
constexpr UINT kTironeSheet = 15054, kTironeProperty = 15053, kTironeStyle = 15055;

constexpr int kApplyId = 8035;
constexpr int kApplyLabelId = 8019;
constexpr int kExtendLeftId = 8014;
constexpr int kExtendRightId = 8015;
constexpr int kMidPointId = 8067;


// The record of a sheet in the wider layout, and back.
TIRONE_PROPERTY Wide(const void* pRecord, bool bTirone) {
  // The cast is unchecked: bTirone must tell the record's real type, which each page fixes in its
  // constructor.
  if (bTirone) return *static_cast<const TIRONE_PROPERTY*>(pRecord);
  TIRONE_PROPERTY wide;
  QuadrantToTirone(*static_cast<const QUADRANT_PROPERTY*>(pRecord), &wide);
  return wide;
}

// Replaces the whole record, so callers start from Wide of the same record and change only their
// own fields.
void PutWide(const TIRONE_PROPERTY& wide, void* pRecord, bool bTirone) {
  if (bTirone)
    *static_cast<TIRONE_PROPERTY*>(pRecord) = wide;
  else
    *static_cast<QUADRANT_PROPERTY*>(pRecord) = TironeToQuadrant(wide);
}

}  // namespace

// ---- Property pages --------------------------------------------------------------------------

CLevelPropertyPage::CLevelPropertyPage(UINT nIDTemplate, bool bTirone) : CToolPage(nIDTemplate), m_bTirone(bTirone) {
  if (bTirone) {
    LoadTironeLevelPropertyDefaults(&m_Values);
  } else {
    // The quadrant defaults exist only in their own layout, so they are loaded there and then
    // widened.
    QUADRANT_PROPERTY record;
    LoadQuadrantLinePropertyDefaults(&record);
    QuadrantToTirone(record, &m_Values);
  }
}

CQuadrantLinePropertyPage::CQuadrantLinePropertyPage() : CLevelPropertyPage(kQuadrantProperty, false) {}
CTironeLevelPropertyPage::CTironeLevelPropertyPage() : CLevelPropertyPage(kTironeProperty, true) {}

// Takes over this page's fields alone; the display fields in m_Values keep their defaults and are
// never written back from here.
void CLevelPropertyPage::SetValues(const void* pRecord) {
  const TIRONE_PROPERTY wide = Wide(pRecord, m_bTirone);
  m_Values.applyItem = wide.applyItem;
  if (m_bTirone) m_Values.method = wide.method;
  m_Values.startTime = wide.startTime;
  m_Values.endTime = wide.endTime;
  m_Values.extendLeft = wide.extendLeft;
  m_Values.extendRight = wide.extendRight;
  m_Values.dateOnly = wide.dateOnly;
}

int CLevelPropertyPage::GetValues(void* pRecord) {
  // Starting from the record's present content preserves what the style page put there.
  TIRONE_PROPERTY wide = Wide(pRecord, m_bTirone);
  wide.applyItem = m_Values.applyItem;
  if (m_bTirone) wide.method = m_Values.method;
  wide.startTime = m_Values.startTime;
  wide.endTime = m_Values.endTime;
  wide.extendLeft = m_Values.extendLeft;
  wide.extendRight = m_Values.extendRight;
  wide.dateOnly = m_Values.dateOnly;
  PutWide(wide, pRecord, m_bTirone);
  return 1;
}

void CLevelPropertyPage::SaveDefaults(const void* pRecord) {
  if (m_bTirone)
    SaveTironeLevelPropertyDefaults(*static_cast<const TIRONE_PROPERTY*>(pRecord));
  else
    SaveQuadrantLinePropertyDefaults(*static_cast<const QUADRANT_PROPERTY*>(pRecord));
}

void CLevelPropertyPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kApplyId, m_cbApply);
  DDX_Text(pDX, kToolStartTimeId, m_strStart);
  DDX_Text(pDX, kToolEndTimeId, m_strEnd);
  ExchangeCheck(pDX, kExtendLeftId, m_Values.extendLeft);
  ExchangeCheck(pDX, kExtendRightId, m_Values.extendRight);
  if (m_bTirone) {
    int method = m_Values.method;
    DDX_Radio(pDX, kMidPointId, method);
    // DDX_Radio yields -1 when no button of the group is set; the earlier method then stays.
    if (method >= 0) m_Values.method = method;
  }
  // OnInitDialog hides the combo box when there is nothing to choose. The style test then leaves
  // the apply item alone, where an empty box would report -1.
  if ((m_cbApply.GetStyle() & WS_VISIBLE) != 0) {
    int item = m_Values.applyItem;
    DDX_CBIndex(pDX, kApplyId, item);
    if (item >= 0) m_Values.applyItem = item;
  }
}

BOOL CLevelPropertyPage::OnInitDialog() {
  CToolPage::OnInitDialog();
  CLevelSheet* sheet = nullptr;
  // The page need not be a direct child of the sheet, so the search climbs through the parents
  // until one is a CLevelSheet.
  for (CWnd* wnd = GetParent(); wnd && !sheet; wnd = wnd->GetParent()) sheet = dynamic_cast<CLevelSheet*>(wnd);
  CObList* list = sheet ? sheet->GetApplyItemList() : nullptr;
  // A single entry offers no choice, so the box and its label are hidden just as for a missing
  // list.
  if (list && list->GetCount() > 1) {
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      auto* entry = dynamic_cast<CChartValueName*>(list->GetNext(pos));
      // An entry of another class still adds a row, an empty one, so the box has as many rows as
      // the list.
      m_cbApply.AddString(entry ? entry->m_strName : CString());
    }
  } else {
    m_cbApply.ShowWindow(SW_HIDE);
    if (CWnd* label = GetDlgItem(kApplyLabelId)) label->ShowWindow(SW_HIDE);
  }
  m_strStart = AnchorTimeText(m_Values.startTime, m_Values.dateOnly != 0);
  m_strEnd = AnchorTimeText(m_Values.endTime, m_Values.dateOnly != 0);
  // Comes after the rows and time texts are ready: an index can only be selected once its row
  // exists.
  UpdateData(FALSE);
  return TRUE;
}

// ---- Display pages ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQuadrantLineStylePage, CToolPage)
  ON_BN_CLICKED(kToolShowValueId, &CQuadrantLineStylePage::OnDisplayValue)
END_MESSAGE_MAP()

CQuadrantLineStylePage::CQuadrantLineStylePage() : CQuadrantLineStylePage(kQuadrantStyle, false) {}

CQuadrantLineStylePage::CQuadrantLineStylePage(UINT nIDTemplate, bool bTirone)
    : CToolPenPage(nIDTemplate), m_bTirone(bTirone) {
  if (bTirone) {
    LoadTironeLevelStyleDefaults(&m_Values);
  } else {
    QUADRANT_PROPERTY record;
    LoadQuadrantLineStyleDefaults(&record);
    QuadrantToTirone(record, &m_Values);
  }
}

CTironeLevelStylePage::CTironeLevelStylePage() : CQuadrantLineStylePage(kTironeStyle, true) {}

void CQuadrantLineStylePage::SetValues(const void* pRecord) {
  const TIRONE_PROPERTY wide = Wide(pRecord, m_bTirone);
  // Copies the display fields as one block of bytes. They must therefore stay contiguous in
  // TIRONE_PROPERTY, and a field added or moved there needs the offset and length constants to
  // match.
  std::memcpy(reinterpret_cast<char*>(&m_Values) + kTironeDisplayOffset,
              reinterpret_cast<const char*>(&wide) + kTironeDisplayOffset, kLevelDisplayBytes);
}

int CQuadrantLineStylePage::GetValues(void* pRecord) {
  TIRONE_PROPERTY wide = Wide(pRecord, m_bTirone);
  std::memcpy(reinterpret_cast<char*>(&wide) + kTironeDisplayOffset,
              reinterpret_cast<const char*>(&m_Values) + kTironeDisplayOffset, kLevelDisplayBytes);
  PutWide(wide, pRecord, m_bTirone);
  return 1;
}

void CQuadrantLineStylePage::SaveDefaults(const void* pRecord) {
  if (m_bTirone)
    SaveTironeLevelStyleDefaults(*static_cast<const TIRONE_PROPERTY*>(pRecord));
  else
    SaveQuadrantLineStyleDefaults(*static_cast<const QUADRANT_PROPERTY*>(pRecord));
}

void CQuadrantLineStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  ExchangePenControls(pDX, &m_Values.lineStyle, &m_Values.lineWeight, &m_Values.lineColor, true);
  ExchangeCheck(pDX, kToolShowValueId, m_Values.displayValue);
  ExchangeCheck(pDX, kToolLabelRightId, m_Values.displayRight);
  ExchangeCheck(pDX, kToolShowRatioId, m_Values.displayRatio);
  ExchangeCheck(pDX, kToolShowPriceId, m_Values.displayPrice);
}

BOOL CQuadrantLineStylePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  // A style outside 0 to 4 or a weight outside 0 to 7 is registered as 0, so style 6 becomes 0;
  // m_Values itself is not altered by this.
  RegisterPenDefaults(m_Values.lineStyle >= 0 && m_Values.lineStyle <= 4 ? m_Values.lineStyle : 0, m_Values.lineColor,
                      m_Values.lineWeight >= 0 && m_Values.lineWeight <= 7 ? m_Values.lineWeight : 0);
  UpdateData(FALSE);
  // Setting a check box from code sends no click message, so the dependent boxes are enabled or
  // disabled by hand, after UpdateData has set the check.
  OnDisplayValue();
  return TRUE;
}

void CQuadrantLineStylePage::OnDisplayValue() {
  EnableByCheck(this, kToolShowValueId, {kToolLabelRightId, kToolShowRatioId, kToolShowPriceId});
}

// ---- The sheets ------------------------------------------------------------------------------

CLevelSheet::CLevelSheet(UINT nIDTemplate, const CString& strCaption, CToolObject* pTool, CWnd* pParent, int* pLastTab)
    : CToolSheet(nIDTemplate, strCaption, pTool, pParent) {
  RememberTabIn(pLastTab);
}

CLevelSheet::~CLevelSheet() { SetApplyItemList(nullptr); }

// The sheet owns the list and its entries. Passing the present list again must do nothing, or it
// would be deleted while still in use; passing null, as the destructor does, frees it.
void CLevelSheet::SetApplyItemList(CObList* pList) {
  if (pList == m_pApplyList) return;
  if (m_pApplyList) {
    while (!m_pApplyList->IsEmpty()) delete m_pApplyList->RemoveHead();
    delete m_pApplyList;
  }
  m_pApplyList = pList;
}

void CLevelSheet::OnOK() {
  // Input the active page rejects keeps the dialog open. This happens before the local copy is
  // made, so the early return has nothing to free.
  if (CPropertyPage* active = m_tabCtrl.GetActivePage())
    if (!active->UpdateData(TRUE)) return;
  void* local = NewLocalCopy();
  CollectPages(local);
  const bool changed = Differs(local);
  if (changed) CommitLocal(local);
  FreeLocal(local);
  // OK without a change ends as IDCANCEL, so the caller sees IDOK only when something was
  // committed.
  EndDialog(changed ? IDOK : IDCANCEL);
}

// Static, so the next quadrant sheet gets the same variable to remember its tab in; the Tirone
// sheet has its own.
int CQuadrantLineSheet::m_nLastTab = 0;

CQuadrantLineSheet::CQuadrantLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CLevelSheetOf(kQuadrantSheet, strCaption, pTool, pParent, &m_nLastTab, LoadQuadrantLineDefaults) {}

int CTironeLevelSheet::m_nLastTab = 0;

CTironeLevelSheet::CTironeLevelSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CLevelSheetOf(kTironeSheet, strCaption, pTool, pParent, &m_nLastTab, LoadTironeLevelDefaults) {}
