// The current-price grid's life: the instrument, the snapshot request and its reply, the
// real-time registration and the pushes; the forms fill the row.
#include <cstring>

#include "basekit/kitdata.h"
#include "datalink/requesthead.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "plotwindows/currentgrids.h"
#include "symboltable/symboltable.h"

namespace {

// A shared base runs the request, reply and push cycle for one instrument, and derived forms
// supply the columns, the request and the drawing through virtual calls. SetCodeTable picks the
// layout and calls ReqData, which clears the row, ends the old registration and sends a snapshot
// request. RcvData takes the matching reply, registers for pushes and has the row drawn; from then
// on RcvAutoUpdateData passes matching pushes to the form. m_bWaiting gates replies and
// m_pRegistered gates pushes, so both are dropped outside their phase.
constexpr int kOptionAllKinds = 0x4001;  // the grid's registration option
constexpr COLORREF kTitleText = RGB(0x43, 0x43, 0x43);

// The length is bounded by nMax because a field that fills its whole width has no terminating
// zero.
CString FieldText(const char* p, int nMax) {
  const size_t n = strnlen(p, static_cast<size_t>(nMax));
  CString text(p, static_cast<int>(n));
  text.TrimRight();
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CChartCurrentGrid, CBasicGridCtrl)

BEGIN_MESSAGE_MAP(CChartCurrentGrid, CBasicGridCtrl)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CChartCurrentGrid::CChartCurrentGrid(int nMinWidth) : m_nGridMinWidth(nMinWidth) {}

CChartCurrentGrid::~CChartCurrentGrid() = default;

// The widths 9 and 31 are those of the market and code fields. Replies and pushes are matched by
// comparing strings built here, so both sides of a comparison need the same widths.
CString CChartCurrentGrid::FullCode(const char* pszMarket, const char* pszCode) {
  return CCodeTableMan::GetExtFullCode(pszMarket, 9, pszCode, 31);
}

// The decimals are stored as a digit character: '2' gives 2, while a blank or any other character
// gives 0, as does having no instrument.
int CChartCurrentGrid::Decimals() const {
  if (m_pCodeTable == nullptr) return 0;
  const char d = m_pCodeTable->cTickDecimals;
  return d >= '0' && d <= '9' ? d - '0' : 0;
}

void CChartCurrentGrid::SetRightText(int nCol, DWORD colour, const CString& strText) {
  QuickSetAlignment(nCol, 0, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  QuickSetTextColor(nCol, 0, colour);
  QuickSetText(nCol, 0, strText);
}

void CChartCurrentGrid::SetMinWidth(int nWidth) {
  // Kept as well as applied, because OnSetup applies the stored width again.
  m_nGridMinWidth = nWidth;
  SetMinWidthHeight(nWidth, 0);
  ColAutoResize(0);
}

void CChartCurrentGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetMargin(2);
  SetPopMenu(0, 0);
  SetCurrentCellMode(0);
  SetUserSizingMode(0);
  SetHighlightRow(0, 0);
  if (TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle()) SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
  SetSH_NumberCols(0);
  SetSH_Width(0);
  SetVS_Width(0);
  SetHS_Height(0);
  SetTH_NumberRows(1);
  SetTH_Height(currentgrid::kRowHeight);
  SetDefRowHeight(currentgrid::kRowHeight);
  SetMinWidthHeight(m_nGridMinWidth, 0);
  // The virtual call reaches the derived form's columns here, which it could not do from the base
  // constructor. The layout flag below must agree with the columns just set, since SetCodeTable
  // switches only when the flag differs.
  SetFullColumns();
  m_bShortLayout = 0;
  ColAutoResize(0);
}

// Each weight is a column's share of the width; callers run ColAutoResize afterwards to apply
// them. Both forms share one title string, so a form without the leading exchange column passes
// bSkipFirst and its column 0 takes title 1.
void CChartCurrentGrid::SetColumns(const int* pWeights, int nCount, UINT nTitlesID, int bSkipFirst) {
  SetNumberCols(nCount);
  SetNumberRows(1);
  // Layout switches run this again, so the old weights must go before the new ones are added.
  m_arrColPercent.RemoveAll();
  for (int i = 0; i < nCount; ++i) m_arrColPercent.Add(static_cast<UINT>(pWeights[i]));
  CString titles;
  titles.LoadString(nTitlesID);
  for (int i = 0; i < nCount; ++i) {
    QuickSetText(i, -1, ConvertStringTable(titles, i + (bSkipFirst ? 1 : 0)));
    QuickSetAlignment(i, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetTextColor(i, -1, kTitleText);
    if (m_penTitleBorder != nullptr) {
      CUGCell cell;
      // The cell is read, changed and written back so that the text, alignment and colour set
      // above survive the border change.
      GetCell(i, -1, &cell);
      cell.SetBorderColor(m_penTitleBorder);
      SetCell(i, -1, &cell);
    }
  }
}

// Clicks only move the current cell to the row's first column.
void CChartCurrentGrid::OnLClicked(int, LONG row, int, RECT*, POINT*, int) {
  if (row >= 0) GotoCell(0, row);
}
void CChartCurrentGrid::OnRClicked(int, LONG row, int, RECT*, POINT*, int) {
  if (row >= 0) GotoCell(0, row);
}
// The empty bodies keep heading clicks from reaching the base class handling.
void CChartCurrentGrid::OnTH_LClicked(int, LONG, int, RECT*, POINT*, int) {}
void CChartCurrentGrid::OnTH_RClicked(int, LONG, int, RECT*, POINT*, int) {}

// ---- Instrument and snapshot -------------------------------------------------------------

int CChartCurrentGrid::SetCodeTable(CODE_TABLE* pRecord) {
  if (pRecord == nullptr) {
    // UnregisterInstrument works from m_pRegistered, so the registration ends even though the
    // instrument itself is dropped here.
    UnregisterInstrument();
    ClearCurrentData();
    m_pCodeTable = nullptr;
    m_bWaiting = 0;
    return 0;
  }
  // Choosing the instrument already shown, compared without regard to case, returns 0 and leaves
  // its data and registration running.
  if (m_pCodeTable != nullptr && FullCode(m_pCodeTable->szExchangeId, m_pCodeTable->szCode)
                                         .CompareNoCase(FullCode(pRecord->szExchangeId, pRecord->szCode)) == 0)
    return 0;
  const bool bShort = pRecord->cInstKind == '5';
  // The columns are switched before ReqData, so the clearing and the later drawing see the column
  // count of the new instrument.
  if (bShort && !m_bShortLayout) {
    SetShortColumns();
    m_bShortLayout = 1;
    ColAutoResize(0);
  } else if (!bShort && m_bShortLayout) {
    SetFullColumns();
    m_bShortLayout = 0;
    ColAutoResize(0);
  }
  // Only the pointer is kept, so the record must stay alive while the grid shows it or is
  // registered for it.
  m_pCodeTable = pRecord;
  return ReqData();
}

int CChartCurrentGrid::ReqData() {
  ClearCurrentData();
  UnregisterInstrument();
  m_bWaiting = 0;
  // A request that was not accepted leaves m_bWaiting at 0, and RcvData then ignores any reply.
  if (!RequestCurrentData()) return 0;
  m_bWaiting = 1;
  return 1;
}

int CChartCurrentGrid::SendSnapshotRequest(int nDeviceID, int nTrCode, void* pBody) {
  CWnd* pMain = AfxGetMainWnd();
  if (m_pCodeTable == nullptr || pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return 0;
  DATA_REQRECORD record{};
  InitChartRequestHead(record.hdr, nDeviceID, nTrCode);
  // The tag carries the code blank-padded, as the code field is on the wire.
  std::memcpy(record.hdr.szReqTag, m_pCodeTable->szCode,
              strnlen(m_pCodeTable->szCode, sizeof record.hdr.szReqTag));
  // The record and the body it points to may live on the stack, because SendMessage returns only
  // after the main window has handled the request.
  record.pInData = pBody;
  // The main window takes the requester by its handle.
  return pMain->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&record)) !=
         0;
}

// Needs an instrument to be set; RcvData checks that before calling.
BOOL CChartCurrentGrid::IsReplyForInstrument(const char* pszReplyCode, const char* pszReplyMarket) {
  return FullCode(m_pCodeTable->szExchangeId, m_pCodeTable->szCode).CompareNoCase(FullCode(pszReplyMarket, pszReplyCode)) ==
         0;
}

int CChartCurrentGrid::RcvData(int nLength, char* pData) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(pData);
  if (m_pCodeTable == nullptr || !m_bWaiting || head == nullptr) return 0;
  // A reply to some other transaction returns 1 and leaves the wait open for the snapshot.
  if (head->nTrCode != currentgrid::kTrHomeSnapshot && head->nTrCode != currentgrid::kTrOverseasSnapshot) return 1;
  // The requester tag carries the code (ended by the result that follows it), the message
  // text from its fourth character the market code.
  char code[32] = {};
  std::memcpy(code, head->szReqTag, sizeof head->szReqTag);
  const CString replyCode = FieldText(code, 31);
  const CString replyMarket = FieldText(head->szMessage + 3, 9);
  if (!IsReplyForInstrument(replyCode, replyMarket)) return 0;
  // Cleared before the result and length are checked, so a failed or short reply also ends the
  // wait, and a repeated reply is ignored until the next request.
  m_bWaiting = 0;
  const char* body = pData + sizeof(DATA_RCVHEADER);
  if (head->nResult != 0 || nLength < 0 || !HasWholeSnapshot(body, nLength)) return 0;
  // Recorded only when the registration returns exactly 1, so UnregisterInstrument never cancels
  // one that was not made.
  if (RegisterRealTime(m_pCodeTable, 1) == 1) m_pRegistered = m_pCodeTable;
  DrawCurrentData(body, nLength);
  return 1;
}

// ---- Real time ---------------------------------------------------------------------------

int CChartCurrentGrid::RegisterRealTime(CODE_TABLE* pRecord, int bOn) {
  CWnd* pMain = AfxGetMainWnd();
  if (pRecord == nullptr || pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return 0;
  AUTOUPDATE_SETINFO item;
  std::memcpy(item.szCode, pRecord->szCode, sizeof item.szCode);
  std::memcpy(item.szExchange, pRecord->szExchangeId, sizeof item.szExchange);
  item.cCodeKind = pRecord->cInstKind;
  // The terminal pushes order books only to receivers that ask for them.
  item.nFieldMask = kOptionAllKinds | AUTOUPDATE_BIT_HOKA;
  AUTOUPDATE_REQUEST request{};
  const CString market = FieldText(pRecord->szExchangeId, 9);
  request.nLead1 = market.IsEmpty() ? 1 : 2;
  request.nLead2 = 0;
  request.cLead = 'N';
  request.nMode = bOn ? 1 : 0;
  request.nCount = 1;
  request.pSetInfo = &item;
  // The cast to CIFAutoCommRcv comes first because the pointer travels as a plain integer, and the
  // receiver's base part may lie at another address than the grid object.
  return static_cast<int>(pMain->SendMessage(WM_TIV_REGISTER_REALTIME,
                                             reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(this)),
                                             reinterpret_cast<LPARAM>(&request)));
}

// The registered record is used rather than m_pCodeTable, which SetCodeTable has already replaced
// by the time ReqData gets here. Clearing the pointer makes a second call do nothing.
void CChartCurrentGrid::UnregisterInstrument() {
  if (m_pRegistered != nullptr) RegisterRealTime(m_pRegistered, 0);
  m_pRegistered = nullptr;
}

// Returns 1 for a push that was drawn or whose kind the form does not show, and 0 for one that is
// refused.
int CChartCurrentGrid::RcvAutoUpdateData(LONG nLen, BYTE* pData) {
  if (m_pRegistered == nullptr || pData == nullptr) return 0;
  const auto* push = reinterpret_cast<const RT_PUSH*>(pData);
  const BOOL bQuote = IsQuotePush(push->nKind), bHoka = IsHokaPush(push->nKind);
  if (!bQuote && !bHoka) return 1;
  // nLen counts the push head too, so it is taken off before the comparison. The check must
  // precede PushFullCode, which reads the market and code from the body.
  if (push->pData == nullptr || nLen - basekit::kRtPushHeadLen < PushBodySize(push->nKind)) return 0;
  const CString registered = FullCode(m_pRegistered->szExchangeId, m_pRegistered->szCode);
  if (registered.CompareNoCase(PushFullCode(push->nKind, push->pData)) != 0) return 0;
  if (bQuote)
    DrawRealTimeQuote(push->pData);
  else
    DrawRealTimeHoka(push->pData);
  return 1;
}

void CChartCurrentGrid::OnDestroy() {
  // Done before the base handling, while the grid can still name itself as the receiver to cancel.
  UnregisterInstrument();
  CBasicGridCtrl::OnDestroy();
}

// ---- Base bodies of the form operations -----------------------------------------------------

void CChartCurrentGrid::DrawCurrentData(const char*, int) {}

void CChartCurrentGrid::ClearCurrentData() {
  m_dPrevClose = 0;
  // There is no row to clear until SetColumns has made one.
  if (GetNumberRows() < 1) return;
  for (int c = 0; c < GetNumberCols(); ++c) QuickSetText(c, 0, "");
  RedrawRow(0);
}

void CChartCurrentGrid::DrawRealTimeQuote(const BYTE*) {}
void CChartCurrentGrid::DrawRealTimeHoka(const BYTE*) {}
// With this default ReqData never starts waiting, so a form has to override it to receive a
// snapshot.
int CChartCurrentGrid::RequestCurrentData() { return 0; }
void CChartCurrentGrid::SetFullColumns() {}
void CChartCurrentGrid::SetShortColumns() {}
BOOL CChartCurrentGrid::HasWholeSnapshot(const char*, int) { return FALSE; }
BOOL CChartCurrentGrid::IsQuotePush(int) const { return FALSE; }
BOOL CChartCurrentGrid::IsHokaPush(int) const { return FALSE; }
CString CChartCurrentGrid::PushFullCode(int, const BYTE*) const { return CString(); }
int CChartCurrentGrid::PushBodySize(int) const { return 0; }
