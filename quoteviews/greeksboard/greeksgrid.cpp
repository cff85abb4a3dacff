// The option greeks board.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../datagrid/fields.h"
#include "../datagrid/receivers.h"
#include "basekit/convert.h"
#include "basekit/digitvalue.h"
#include "basekit/kitdata.h"
#include "basekit/mainwnd.h"
#include "basekit/rtbatch.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "gateway/datarequest.h"
#include "gateway/greeksregister.h"
#include "quoteviews/greeksboard.h"

using quoteviews::CopyPadded;
using quoteviews::FieldDigits;
using quoteviews::SameCode;

namespace {

// Rows and columns are fixed, and the (col, row) pairs in the writing methods are literal numbers,
// so moving a cell means changing the snapshot, real-time and greeks paths together. Columns 0 and
// 2 hold titles from row 1 down, columns 1 and 3 the values; row 0 is the underlying's line.
constexpr int kRows = 13;
constexpr int kCols = 4;
constexpr UINT kBoardTitles = 62633;
constexpr int kTrSnapshot = 1130;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
// The option is registered for quotes and order books, the underlying for quotes alone, because a
// book is drawn into an option cell and row 0 needs none.
constexpr int kBitsQuoteAndBook = AUTOUPDATE_BIT_TICK | AUTOUPDATE_BIT_HOKA;
constexpr int kBitsQuote = AUTOUPDATE_BIT_TICK;

// The TR 1130 body, as far as the board reads it.
namespace snap {
// Byte offsets from the start of the body. Prices, change and rate are 16 bytes wide, volume and
// open interest 10, the mark 1: kPrice 40 + 16 gives kMark 56, and kVolume 73 + 10 gives kOpenInt
// 83. The 16 bytes between the end of kLow at 157 and kUpper at 173 are not read.
constexpr int kCode = 9, kPrice = 40, kMark = 56, kChange = 57, kVolume = 73, kOpenInt = 83, kPrevSettle = 93,
              kOpen = 109, kHigh = 125, kLow = 141, kUpper = 173, kLower = 189, kPrevOpenInt = 205,
              kAverage = 215, kRate = 231;
// The field with the highest offset ends here, 231 + 16 = 247 bytes. One length check against this
// covers all the reads, so a field added further back must raise it.
constexpr int kMinLength = kRate + 16;
}  // namespace snap

// The text of a field without blanks on either side, up to its first NUL.
CString Trimmed(const char* p, int n) { return FieldText(p, n, FieldTrim::WhiteSpace); }

// Judged by the first character alone and case-sensitive, so "inf" and "nan" count as no value as
// well as an empty field. Callers pass trimmed text, since a leading blank would hide that
// character.
bool NoValue(const CString& t) { return t.IsEmpty() || t[0] == 'F' || t[0] == 'i' || t[0] == 'n'; }

const TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

// '1' and '2' take the rise colour, '4' and '5' the fall colour; '3' and whatever else arrives
// fall through to steady.
COLORREF MarkColour(char mark) {
  if (mark == '1' || mark == '2') return Kit().clrTextUp;
  if (mark == '4' || mark == '5') return Kit().clrTextDown;
  return Kit().clrTextSteady;
}

}  // namespace

namespace {
// The message number is assigned by Windows at run time and is the same for all who register this
// name in the session, which is why the map uses ON_REGISTERED_MESSAGE with a variable.
const UINT kGreeksGridDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
}  // namespace

IMPLEMENT_DYNCREATE(COptGreeksGrid, CBasicGridCtrl)

BEGIN_MESSAGE_MAP(COptGreeksGrid, CBasicGridCtrl)
  ON_MESSAGE(WM_QV_GREEKS_QUOTE_NOTIFY, &COptGreeksGrid::OnThreadReturn)
  ON_MESSAGE(WM_TIV_GREEKS_UPDATE_NOTIFY, &COptGreeksGrid::OnRcvGreeksUpdateData)
  ON_MESSAGE(WM_TIV_RCV_DATA, &COptGreeksGrid::OnNotifyDataLoad)
  ON_MESSAGE(WM_TIV_CODE_CHANGE, &COptGreeksGrid::OnCodeChange)
  ON_REGISTERED_MESSAGE(kGreeksGridDataLinkRestoredMsg, &COptGreeksGrid::OnDataLinkRestored)
END_MESSAGE_MAP()

COptGreeksGrid::COptGreeksGrid() = default;

COptGreeksGrid::~COptGreeksGrid() { StopThreads(); }

// Cancels the registrations before the receivers stop, because SetAutoUpdate and ReqGreeksUpdate
// send through those threads while they exist. Null records make the calls return early, so this
// also works on a board that never showed an option.
void COptGreeksGrid::StopThreads() {
  ReqGreeksUpdate(0);
  SetAutoUpdate(m_pOption, 0, 1);
  SetAutoUpdate(m_pUnderlying, 0, 0);
  quoteviews::StopReceiver(m_pQuoteThread);
  quoteviews::StopReceiver(m_pGreeksThread);
}

void COptGreeksGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  CUGCtrl::SetVS_Width(0);
  CUGCtrl::SetHS_Height(0);
  SetHeaderDrawGridLine(0);
  SetTH_NumberRows(0);
  SetSH_NumberCols(0);
  SetDefRowHeight(22);
  SetVirtualFill(0);
  SetUserSizingMode(0);
  SetCurrentCellMode(0);
  SetNumberCols(kCols);
  InitialGrid(kRows, -10);
  // Emptied first so that a repeated set-up does not append a second set of four shares.
  m_arrColPercent.RemoveAll();
  // The four shares add up to 10000, with the last column slightly narrower.
  for (UINT share : {2600u, 2600u, 2600u, 2200u}) m_arrColPercent.Add(share);
  ColAutoResize(m_nAutoResizeLastCol);  // the window was sized before the shares were known

  CString titles;
  titles.LoadString(kBoardTitles);
  const COLORREF titleBack = Kit().clrGridTitleBack2;
  for (LONG r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      // Title cells are (0,0) and columns 0 and 2 below row 0. Cell (2,0) is a value, the
      // underlying's change, so row 0 needs its own case.
      const bool title = (r == 0 && c == 0) || (r > 0 && (c == 0 || c == 2));
      if (title) {
        QuickSetBackColor(c, r, titleBack);
        QuickSetAlignment(c, r, kCentre);
        // Titles are taken row by row, two to a row: row 1 uses entries 0 and 1, row 12 entries 22
        // and 23. Cell (0,0) gets none here because InquiryData writes the underlying's name
        // there.
        if (r > 0) QuickSetText(c, r, ConvertStringTable(titles, 2 * (r - 1) + (c == 2 ? 1 : 0)));
      } else {
        QuickSetAlignment(c, r, kRight);
      }
    }
  }

  if (m_pQuoteThread != nullptr || m_pGreeksThread != nullptr) return;  // set up once
  // If no receiver can be created the member stays null, and the registration methods then send
  // straight to the main window.
  if (auto* q = basekit::CreateQuoteReceiver(this, WM_QV_GREEKS_QUOTE_NOTIFY)) {
    q->ResumeThread();
    m_pQuoteThread = q;
  }
  if (auto* g = basekit::CreateGreeksReceiver(this)) {
    g->SetSuspendMode(1);
    g->ResumeThread();
    m_pGreeksThread = g;
  }
}

// Clears values but leaves the titles and the underlying's name. Column 2 is cleared in row 0
// alone, since below that it holds titles.
void COptGreeksGrid::ResetGridCell() {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    QuickSetText(1, r, "");
    QuickSetText(3, r, "");
  }
  if (GetNumberRows() > 0) QuickSetText(2, 0, "");
}

// Decimals come from the shown option's record, so m_pOption has to be set before prices are
// written; without an option they are 0.
int COptGreeksGrid::PriceDecimals() const { return m_pOption != nullptr ? DigitValue(m_pOption->cTickDecimals) : 0; }

// ---- Showing an option ----------------------------------------------------------------

int COptGreeksGrid::InquiryData(CODE_TABLE* pOption) {
  // A refused record returns before anything is cancelled, so the option already on the board
  // keeps its registrations.
  if (pOption == nullptr || pOption->cInstKind != '6') return 0;
  // The old option's greeks and real time are cancelled while m_pOption and m_pUnderlying still
  // describe it. ReqGreeksUpdate builds its request from those members, so after they change it
  // would cancel the wrong pair.
  ReqGreeksUpdate(0);
  SetAutoUpdate(m_pOption, 0, 1);
  RequestSnapshot(pOption);

  // Moving between options of one underlying keeps row 0 and its registration untouched, with no
  // second snapshot for it.
  const bool sameUnderlying = m_pUnderlying != nullptr && SameCode(pOption->szUnderlyingCode, m_pUnderlying->szCode);
  if (!sameUnderlying) {
    SetAutoUpdate(m_pUnderlying, 0, 0);
    // The code field may fill all 31 characters without a NUL, hence the bounded length. The text
    // is kept because it stands in for the record in the title and the greeks request when the
    // lookup finds none.
    m_strUnderlyingCode =
        CString(pOption->szUnderlyingCode, static_cast<int>(::strnlen(pOption->szUnderlyingCode, 31)));
    m_pUnderlying = CCodeTableMan::GetCodeRecord(Trimmed(pOption->szUnderlyingCode, 31), 1);
    CString title;
    if (m_pUnderlying != nullptr) {
      RequestSnapshot(m_pUnderlying);
      title = CString(m_pUnderlying->szName, static_cast<int>(::strnlen(m_pUnderlying->szName, 21)));
      title.TrimRight();
    } else {
      // Without a record no snapshot or quote will fill row 0, so the previous underlying's
      // figures are replaced by dashes and the bare code becomes the title.
      for (int c = 1; c < kCols; ++c) {
        QuickSetText(c, 0, "-");
        QuickSetTextColor(c, 0, Kit().clrTextSteady);
      }
      title = m_strUnderlyingCode;
    }
    QuickSetText(0, 0, title);
    // Does nothing when the lookup failed, as SetAutoUpdate returns at once for a null record.
    SetAutoUpdate(m_pUnderlying, 1, 0);
  }

  // The strike takes its decimals from cExtraFlag, while the prices use cTickDecimals through
  // PriceDecimals.
  QuickSetText(3, 6, ConvertDoubleToString(pOption->dStrikePrice, DigitValue(pOption->cExtraFlag), 0));
  const CString expiry = Trimmed(pOption->szExpireDate, 8);
  // Eight characters are cut 4, 2 and 2, so YYYYMMDD becomes YYYY/MM/DD; a text of another length
  // is shown as it came.
  QuickSetText(1, 12, expiry.GetLength() == 8 ? expiry.Left(4) + "/" + expiry.Mid(4, 2) + "/" + expiry.Mid(6, 2)
                                              : expiry);
  QuickSetAlignment(1, 12, kCentre);
  const CString days = Trimmed(pOption->szDaysLeft, 4);
  CString left;
  // Shows one day less than the field: "15" gives 14. A blank field leaves the cell empty instead
  // of showing a number.
  if (!days.IsEmpty()) left.Format("%lld", FieldDigits(pOption->szDaysLeft, 4) - 1);
  QuickSetText(3, 12, left);

  // Set before the greeks request, which reads m_pOption. From here on replies and pushes are
  // matched against the new option.
  m_pOption = pOption;
  ReqGreeksUpdate(1);
  SetAutoUpdate(pOption, 1, 1);
  Invalidate();
  return 1;
}

// Returns 1 even when InquiryData refuses the record, so the result does not tell the sender
// whether the board changed.
LRESULT COptGreeksGrid::OnCodeChange(WPARAM wParam, LPARAM) {
  InquiryData(reinterpret_cast<CODE_TABLE*>(wParam));
  return 1;
}

LRESULT COptGreeksGrid::OnDataLinkRestored(WPARAM, LPARAM) {
  // The data server logged in again: the option's and its underlying's snapshots anew.
  if (m_pOption != nullptr) RequestSnapshot(m_pOption);
  if (m_pUnderlying != nullptr) RequestSnapshot(m_pUnderlying);
  return 0;
}

void COptGreeksGrid::RequestSnapshot(CODE_TABLE* pCode) {
  const HWND hMain = GetLiveMainHwnd();
  if (hMain == nullptr || pCode == nullptr) return;
  char key[40];
  // The key is 40 bytes, a blank-padded exchange of 9 followed by a NUL-padded code of 31. The
  // reply carries its code at the same offset, 9.
  CopyPadded(key, 9, pCode->szExchangeId, sizeof pCode->szExchangeId, ' ');
  CopyPadded(key + 9, 31, pCode->szCode, sizeof pCode->szCode, '\0');
  gateway::SendDataRequest(hMain, GetSafeHwnd(), kTrSnapshot, key);
}

// Registers or cancels one symbol's real time. bIsOption chooses both the kinds of data asked for
// and which pair of last date and time is reset, so it must match the record passed.
int COptGreeksGrid::SetAutoUpdate(CODE_TABLE* pCode, int bOn, int bIsOption) {
  if (pCode == nullptr) return 0;
  AUTOUPDATE_SETINFO entry =
      quoteviews::RegistrationEntry(pCode, bIsOption ? kBitsQuoteAndBook : kBitsQuote, pCode->cInstKind);
  AUTOUPDATE_REQUEST request{1, 0, 'N', bOn ? 1 : 0, 1, &entry};
  const HWND hMain = GetLiveMainHwnd();
  if (hMain != nullptr) {
    // Without a thread the request goes by SendMessage, which returns after the main window has
    // handled it, so the entry and request on this stack stay valid meanwhile.
    if (m_pQuoteThread != nullptr)
      m_pQuoteThread->SendRegistration(hMain, WM_TIV_REGISTER_REALTIME, &request);
    else
      ::SendMessage(hMain, WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(&request));
  }
  m_bQuoteBusy = 0;
  if (m_pQuoteThread != nullptr) m_pQuoteThread->SetSuspendMode(bOn ? 1 : 0);
  // Cancelling forgets the last date and time drawn. If the old option stopped at 143000 and the
  // next one last traded at 101500, that quote would otherwise be dropped as older.
  if (!bOn) {
    if (bIsOption) {
      m_nOptLastDate = 0;
      m_nOptLastTime = 0;
    } else {
      m_nUndLastDate = 0;
      m_nUndLastTime = 0;
    }
    if (m_pQuoteThread != nullptr) m_pQuoteThread->CleanUp();
  }
  return 1;
}

// Asks for or cancels greeks of the option in m_pOption, so call it with 0 before that member
// changes and with 1 after. With no option it does nothing, which is the case on the first
// InquiryData.
void COptGreeksGrid::ReqGreeksUpdate(int bOn) {
  if (m_pOption == nullptr) return;
  AUTOUPDATE_SETINFO entry = quoteviews::RegistrationEntry(m_pOption, GREEKSCALC_BIT_GREEKS);
  GREEKS_REQ request;
  request.nMode = bOn ? 1 : 0;
  request.nCount = 1;
  // The record's code is used when the lookup succeeded, otherwise the code text kept from the
  // option; the request therefore names an underlying either way.
  if (m_pUnderlying != nullptr)
    CopyPadded(request.szUnderlying, 31, m_pUnderlying->szCode, sizeof m_pUnderlying->szCode, '\0');
  else
    CopyPadded(request.szUnderlying, 31, m_strUnderlyingCode, static_cast<size_t>(m_strUnderlyingCode.GetLength()),
               '\0');
  CopyPadded(request.szSeries, 31, m_pOption->szOptUnderlying, sizeof m_pOption->szOptUnderlying, '\0');
  request.pSetInfo = &entry;
  const HWND hMain = GetLiveMainHwnd();
  if (hMain != nullptr) {
    if (m_pGreeksThread != nullptr)
      m_pGreeksThread->SendRegistration(hMain, WM_TIV_REQUEST_GREEKS, &request);
    else
      ::SendMessage(hMain, WM_TIV_REQUEST_GREEKS, 0, reinterpret_cast<LPARAM>(&request));
  }
  if (m_pGreeksThread != nullptr) {
    m_pGreeksThread->SetSuspendMode(bOn ? 1 : 0);
    if (!bOn) m_pGreeksThread->CleanUp();
  }
}

// ---- Data replies ---------------------------------------------------------------------

LRESULT COptGreeksGrid::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  // A failed request draws no data. Its message goes to the status text of the screen that the
  // main window names as this grid's owner, and is dropped if there is no such window.
  if (head->nResult != 0) {
    const CString text(head->szMessage, static_cast<int>(::strnlen(head->szMessage, sizeof head->szMessage)));
    CWnd* pMain = AfxGetApp() != nullptr ? AfxGetApp()->m_pMainWnd : nullptr;
    auto* pScreen = pMain != nullptr && pMain->GetSafeHwnd() != nullptr
                        ? reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN,
                                                                     reinterpret_cast<WPARAM>(this)))
                        : nullptr;
    if (pScreen != nullptr && pScreen->GetSafeHwnd() != nullptr)
      pScreen->SendMessage(WM_TIV_WRITE_STATUS_TEXT, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    RedrawAll();
    return 0;
  }
  // wParam counts the bytes of the body, which follows directly after the header.
  const int length = static_cast<int>(wParam);
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  // The length is tested first so that memcmp has four bytes to read. A body starting with four
  // NUL bytes is passed over.
  if (length >= 4 && std::memcmp(body, "\0\0\0\0", 4) != 0 && head->nTrCode == kTrSnapshot)
    RcvJongMokData(body, length);
  return 0;
}

void COptGreeksGrid::RcvJongMokData(const char* pBody, int nLength) {
  if (pBody == nullptr || nLength < snap::kMinLength) return;  // a short body draws nothing
  const char* code = pBody + snap::kCode;
  // The reply is recognised by its code, not by order of arrival, so a late reply for a symbol no
  // longer shown writes no cells.
  if (m_pOption != nullptr && SameCode(code, m_pOption->szCode)) {
    // Kept because the order-book path colours its price against this settlement, while a quote
    // brings its own.
    std::memcpy(m_szSettleRef, pBody + snap::kPrevSettle, sizeof m_szSettleRef);
    const char* ref = pBody + snap::kPrevSettle;
    WritePrice2(1, 1, pBody + snap::kOpen, 16, ref, 16);
    WritePrice2(1, 2, pBody + snap::kHigh, 16, ref, 16);
    WritePrice2(1, 3, pBody + snap::kLow, 16, ref, 16);
    // The limits, average, previous settlement and previous open interest are not written by
    // UpdateSiseCTP, which refreshes the other five cells.
    WritePrice2(1, 4, pBody + snap::kUpper, 16, ref, 16);
    WritePrice2(3, 2, pBody + snap::kAverage, 16, ref, 16);
    WritePrice2(3, 3, pBody + snap::kPrevSettle, 16, ref, 16);
    WritePrice2(3, 4, pBody + snap::kLower, 16, ref, 16);
    WritePriceInt(1, 5, pBody + snap::kOpenInt, 10);
    WritePriceInt(3, 1, pBody + snap::kVolume, 10);
    WritePriceInt(3, 5, pBody + snap::kPrevOpenInt, 10);
  } else if (m_pUnderlying != nullptr && SameCode(code, m_pUnderlying->szCode)) {
    // One mark colours all three cells. The change is written with the mark set and no sign asked
    // for, the rate with the sign and no mark.
    const char mark = pBody[snap::kMark];
    WritePrice(1, 0, pBody + snap::kPrice, 16, mark, 0, 0);
    WritePrice(2, 0, pBody + snap::kChange, 16, mark, 1, 0);
    WritePrice(3, 0, pBody + snap::kRate, 16, mark, 0, 1);
  }
  Invalidate();
}

// ---- Real time ------------------------------------------------------------------------

void COptGreeksGrid::UpdateSiseCTP(RT_TICK* pTick) {
  // Colours are worked out against the settlement in the same quote, so they do not depend on a
  // snapshot having arrived.
  const char* ref = pTick->szPrevSettle;
  WritePrice2(1, 1, pTick->szOpen, 16, ref, 16);
  WritePrice2(1, 2, pTick->szHigh, 16, ref, 16);
  WritePrice2(1, 3, pTick->szLow, 16, ref, 16);
  WritePriceInt(1, 5, pTick->szOpenInt, 10);
  WritePriceInt(3, 1, pTick->szVolume, 10);
  Invalidate();
}

void COptGreeksGrid::DrawUnderlyingQuote(const RT_TICK& tick) {
  WritePrice(1, 0, tick.szPrice, 16, tick.cSign, 0, 0);
  WritePrice(2, 0, tick.szChange, 16, tick.cSign, 1, 0);
  WritePrice(3, 0, tick.szRate, 16, tick.cSign, 0, 1);
  RedrawRange(1, 0, 3, 0);
}

LRESULT COptGreeksGrid::OnThreadReturn(WPARAM, LPARAM) {
  basekit::ServeRcvBatch(m_pQuoteThread, m_bQuoteBusy, false, [&](CPtrArray& items) {
    // Newest first: per symbol and kind only the newest usable item of the batch is drawn.
    bool optionDrawn = false, underlyingDrawn = false, bookDrawn = false;
    // Walks backwards so that one draw per kind is enough, and older items of the batch cannot
    // overwrite newer ones.
    for (INT_PTR k = items.GetSize() - 1; k >= 0; --k) {
      auto* item = static_cast<RT_PUSH*>(items[k]);
      if (quoteviews::IsUsableQuote(item)) {
        auto* tick = reinterpret_cast<RT_TICK*>(item->pData);
        const int date = static_cast<int>(FieldDigits(tick->szDate, sizeof tick->szDate));
        const auto time = static_cast<unsigned int>(FieldDigits(tick->szTime, sizeof tick->szTime));
        if (!optionDrawn && m_pOption != nullptr && SameCode(tick->szCode, m_pOption->szCode)) {
          // Drops a quote older than the last one drawn, date first and then time: after 93000, a
          // quote of 92959 on the same date is skipped and another of 93000 is drawn. The flag
          // stays false, so the search goes on.
          if (date < m_nOptLastDate || (date == m_nOptLastDate && time < m_nOptLastTime)) continue;
          m_nOptLastDate = date;
          m_nOptLastTime = time;
          UpdateSiseCTP(tick);
          optionDrawn = true;
        } else if (!underlyingDrawn && m_pUnderlying != nullptr && SameCode(tick->szCode, m_pUnderlying->szCode)) {
          // The underlying has its own date and time, since the two symbols trade independently
          // and one must not hold back the other.
          if (date < m_nUndLastDate || (date == m_nUndLastDate && time < m_nUndLastTime)) continue;
          m_nUndLastDate = date;
          m_nUndLastTime = time;
          DrawUnderlyingQuote(*tick);
          underlyingDrawn = true;
        }
      } else if (!bookDrawn && basekit::PushRecord<RT_HOKA>(item) != nullptr && item->nReserved == 0 &&
                 item->nKind == TIV_PUSH_HOKA && m_pOption != nullptr) {
        auto* book = basekit::PushRecord<RT_HOKA>(item);
        // A book of another option may still be in the batch after a change; it is skipped without
        // setting bookDrawn.
        if (!SameCode(book->szCode, m_pOption->szCode)) continue;
        // Goes into the cell that the snapshot fills from kAverage.
        WritePrice2(3, 2, book->szPrice2, 16, m_szSettleRef, 16);
        RedrawCell(3, 2);
        bookDrawn = true;
      }
    }
  });
  return 0;
}

LRESULT COptGreeksGrid::OnRcvGreeksUpdateData(WPARAM, LPARAM) {
  return basekit::ServeRcvBatch(m_pGreeksThread, m_bGreeksBusy, false, [&](CPtrArray& items) {
    // The newest push of the option shown; pushes of an option left behind are not drawn.
    for (INT_PTR k = items.GetSize() - 1; k >= 0; --k) {
      auto* item = static_cast<GREEKS_PUSH*>(items[k]);
      auto* g = basekit::PushRecord<GREEKS_DATA>(item);
      if (g == nullptr || item->nKind != TIV_PUSH_GREEKS) continue;
      // Compares record addresses, not code texts, so a push is drawn when it points to the very
      // record InquiryData was given.
      if (g->pCodeTable == nullptr || m_pOption == nullptr || g->pCodeTable != m_pOption) continue;
      const GREEKS_VALUES& v = g->values;
      WriteGreeks(1, 6, v.dTheoretical, 2, 0);
      // The one figure taken from the push itself, the others come from its values block.
      // Volatilities get two decimals and "%", the greeks four decimals.
      WriteGreeks(3, 8, g->dHV, 2, 1);
      WriteGreeks(1, 7, v.dDiff, 2, 0);
      WriteGreeks(3, 7, v.dDiffRate, 2, 0);
      WriteGreeks(1, 8, v.dIV, 2, 1);
      WriteGreeks(1, 9, v.dDelta, 4, 0);
      WriteGreeks(3, 9, v.dGamma, 4, 0);
      WriteGreeks(1, 10, v.dTheta, 4, 0);
      WriteGreeks(3, 10, v.dVega, 4, 0);
      WriteGreeks(1, 11, v.dIntrinsic, 2, 0);
      WriteGreeks(3, 11, v.dTimeValue, 2, 0);
      Invalidate();
      // Stops at the newest matching push, as that one fills all the greeks cells.
      break;
    }
  }) ? 1 : 0;
}

// ---- Writers --------------------------------------------------------------------------

void COptGreeksGrid::WritePrice(int col, LONG row, const char* lpszText, int nLength, char cMark, int bSetMark,
                                int bKeepSign) {
  // Null text or a length of 0 becomes an empty string and so ends as "-".
  const CString t = lpszText != nullptr && nLength > 0 ? Trimmed(lpszText, nLength) : CString();
  QuickSetAlignment(col, row, kRight);
  if (NoValue(t)) {
    QuickSetText(col, row, "-");
    QuickSetTextColor(col, row, Kit().clrTextSteady);
  } else {
    QuickSetText(col, row, ConvComma(const_cast<char*>(lpszText), nLength, bKeepSign));
    QuickSetTextColor(col, row, MarkColour(cMark));
  }
  // Also done when "-" was written, so the mark follows the latest field.
  if (bSetMark) DungrakMarkSetting(col, static_cast<int>(row), cMark);
}

// Writes a price coloured by comparison with a reference text. Zero counts as no value here,
// unlike in WritePrice and WritePriceInt.
void COptGreeksGrid::WritePrice2(int col, LONG row, const char* lpszText, int nLength, const char* lpszRef,
                                 int nRefLength) {
  const CString t = lpszText != nullptr && nLength > 0 ? Trimmed(lpszText, nLength) : CString();
  QuickSetAlignment(col, row, kRight);
  // atof stops at a comma and would read "1,234" as 1, so the text goes through ReConvComma first.
  const double value = NoValue(t) ? 0 : std::atof(ReConvComma(t));
  if (NoValue(t) || value == 0) {
    QuickSetText(col, row, "-");
    QuickSetTextColor(col, row, Kit().clrTextSteady);
    return;
  }
  QuickSetText(col, row, ConvComma(t, PriceDecimals()));
  const CString ref = lpszRef != nullptr && nRefLength > 0 ? Trimmed(lpszRef, nRefLength) : CString();
  COLORREF c;
  // Steady needs the two trimmed texts to be identical; otherwise the numbers decide. Against a
  // reference of 3500, 3510 takes the rise colour and 3490 the fall colour. An empty reference
  // reads as 0, so a positive price then shows as a rise.
  if (ref == t)
    c = Kit().clrTextSteady;
  else
    c = std::atof(ReConvComma(ref)) < value ? Kit().clrTextUp : Kit().clrTextDown;
  QuickSetTextColor(col, row, c);
}

void COptGreeksGrid::WritePriceInt(int col, LONG row, const char* lpszText, int nLength) {
  const CString t = lpszText != nullptr && nLength > 0 ? Trimmed(lpszText, nLength) : CString();
  QuickSetAlignment(col, row, kRight);
  if (NoValue(t)) {
    QuickSetText(col, row, "-");
    QuickSetTextColor(col, row, Kit().clrTextSteady);
    return;
  }
  // A count of 0 is a real figure, so it is shown as a number and not as "-".
  QuickSetText(col, row, ConvComma(t, 0));
}

// Keeps two empty states apart: a value that is not finite shows "-", one that has not arrived
// leaves the cell blank.
void COptGreeksGrid::WriteGreeks(int col, LONG row, double dValue, int nDecimals, int bPercent) {
  QuickSetAlignment(col, row, kRight);
  if (!std::isfinite(dValue)) {
    QuickSetText(col, row, "-");
  } else if (dValue == DBL_MIN) {
    QuickSetText(col, row, "");  // the no-value mark
  } else {
    CString text = ConvertDoubleToString(dValue, nDecimals, 1);
    if (bPercent) text += "%";
    QuickSetText(col, row, text);
  }
}
