// The option information screens' shared steps.
#include "info/boardsteps.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "dock.h"
#include "basekit/window_messages.h"
#include "gateway/greeksregister.h"
#include "gateway/rtentries.h"
#include "gateway/rtregister.h"
#include "platform/afxarch.h"
#include "symboltable/symboltable.h"
#include "tablekit/export.h"
#include "tablekit/layer.h"

namespace optinfo {

namespace {
constexpr DWORD kStopWaitMs = 10000;
}  // namespace

// Index 0 is the palest call colour, while the put table runs the other way and ends in white at
// index 24. Entries 14 and 15 here hold the same colour, so those two steps look alike.
const COLORREF kCallRows[25] = {
    RGB(255, 255, 255), RGB(255, 252, 252), RGB(255, 251, 251), RGB(255, 249, 249), RGB(255, 248, 247),
    RGB(254, 246, 245), RGB(254, 244, 244), RGB(254, 243, 242), RGB(254, 239, 238), RGB(254, 234, 233),
    RGB(253, 230, 229), RGB(253, 226, 225), RGB(253, 222, 220), RGB(253, 218, 216), RGB(252, 210, 207),
    RGB(252, 210, 207), RGB(252, 206, 203), RGB(252, 202, 198), RGB(251, 197, 194), RGB(251, 194, 190),
    RGB(251, 189, 185), RGB(251, 185, 181), RGB(250, 181, 177), RGB(250, 177, 172), RGB(250, 173, 168)};
const COLORREF kPutRows[25] = {
    RGB(153, 176, 206), RGB(158, 180, 208), RGB(163, 184, 211), RGB(168, 188, 213), RGB(173, 192, 216),
    RGB(179, 196, 218), RGB(183, 200, 221), RGB(189, 204, 223), RGB(194, 208, 226), RGB(199, 212, 228),
    RGB(204, 215, 230), RGB(209, 219, 233), RGB(214, 223, 235), RGB(219, 227, 238), RGB(224, 231, 240),
    RGB(229, 235, 243), RGB(235, 239, 245), RGB(240, 243, 248), RGB(242, 245, 249), RGB(244, 246, 250),
    RGB(246, 248, 251), RGB(248, 249, 252), RGB(250, 251, 253), RGB(252, 253, 253), RGB(255, 255, 255)};

// A record field filled to its full width has no terminator, so strnlen stops at n and the copy
// cannot run into the next field.
CString Trimmed(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.Trim();
  return s;
}

// Leading blanks are kept, unlike in Trimmed: a 4-byte field holding "AB" gives "AB" and two
// blanks.
CString Padded(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  while (s.GetLength() < static_cast<int>(n)) s += ' ';
  return s;
}

// The conversion gets a terminated copy, since the field itself may end without a zero and be
// followed directly by other digits.
double Number(const char* p, size_t n) { return ConvertStringToDouble(Trimmed(p, n)); }

CString CodeText(const CODE_TABLE* p) { return p != nullptr ? Trimmed(p->szCode, sizeof p->szCode) : CString(); }

int DigitOr(char c, int fallback) { return c >= '0' && c <= '9' ? c - '0' : fallback; }

// The colours are read from the kit at each call, so a caller should ask again after a skin change
// rather than keep the result.
COLORREF SignColour(char sign) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  if (sign == '1' || sign == '2') return kit.clrTextUp;
  if (sign == '4' || sign == '5') return kit.clrTextDown;
  return kit.clrTextSteady;
}

CString Piece(UINT id, int index) {
  CString table;
  table.LoadString(id);
  return ConvertStringTable(table, index);
}

void WriteInt(CArchive& ar, int32_t v) { ar.Write(&v, sizeof v); }

// The four bytes are stored as they lie in memory. EnsureRead throws when the archive ends early,
// so a partly filled number is never returned.
int32_t ReadInt(CArchive& ar) {
  int32_t v = 0;
  ar.EnsureRead(&v, sizeof v);
  return v;
}

CString ReadString(CArchive& ar, int field) {
  const int32_t n = ReadInt(ar);
  // Checked before the cast below, which would turn -1 into an enormous size.
  if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
  std::vector<char> bytes(static_cast<size_t>(n));
  if (n > 0) ar.EnsureRead(bytes.data(), static_cast<UINT>(n));
  // All n bytes have been consumed by now, so the archive stands at the next item even when the
  // text is cut: with n 12 and field 8, twelve bytes are read and eight kept.
  return CString(bytes.data(), std::min<int32_t>(n, field));
}

// Null also when the main window object exists but its window does not, as before its creation or
// after its destruction.
CWnd* MainWindow() {
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr ? app->m_pMainWnd
                                                                                                    : nullptr;
}

CGreeksUpdateRcvThread* StartGreeksReceiver(CWnd* pOwner) {
  auto* receiver = basekit::CreateGreeksReceiver(pOwner);
  if (receiver == nullptr) return nullptr;
  CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(pOwner);
  receiver->SetScreenID(screen != nullptr ? static_cast<LONG>(screen->m_nScreenID) : 0);
  receiver->SetSuspendMode(1);
  // Resumed last, so that the screen number and the mode are set before the worker is let go.
  receiver->ResumeThread();
  return receiver;
}

void StopGreeksReceiver(CGreeksUpdateRcvThread*& pReceiver) {
  CGreeksUpdateRcvThread* receiver = pReceiver;
  if (receiver == nullptr) return;
  // The caller's pointer is cleared before the wait, because the wait serves sent messages: a
  // handler of the window that runs meanwhile finds no receiver instead of one that is ending.
  pReceiver = nullptr;
  HANDLE ended = nullptr;
  receiver->StopThread(&ended);
  // If StopThread leaves the handle null, there is nothing to wait for and this returns at once.
  WaitServing(ended);
}

// A plain wait could deadlock, since the ending thread may itself be blocked in a SendMessage to
// this one. The handle is closed after a timeout too, so the caller must not use it again.
void WaitServing(HANDLE hEnded) {
  if (hEnded == nullptr) return;
  const ULONGLONG until = ::GetTickCount64() + kStopWaitMs;
  while (::GetTickCount64() < until) {
    // Wakes when the thread ends, when a sent message arrives, or after 50 ms, which lets the loop
    // look at its deadline again.
    if (::MsgWaitForMultipleObjects(1, &hEnded, FALSE, 50, QS_SENDMESSAGE) == WAIT_OBJECT_0) break;
    // PeekMessage delivers the pending sent messages as a side effect. With PM_NOREMOVE the posted
    // ones stay queued for the normal message loop.
    MSG msg;
    ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  ::CloseHandle(hEnded);
}

void FillTickEntry(AUTOUPDATE_SETINFO& entry, const CODE_TABLE* p) {
  std::memset(&entry, ' ', sizeof entry);
  // The code field is zeroed after the blanks, since the copy below brings no terminator: a
  // shorter code would otherwise be followed by blanks.
  std::memset(entry.szCode, 0, sizeof entry.szCode);
  std::memcpy(entry.szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
  entry.cCodeKind = ' ';
  entry.nFieldMask = AUTOUPDATE_BIT_TICK;
}

void SendQuoteRegistration(CWnd* pMain, CCurPriceUpdateRcvThread* pReceiver, AUTOUPDATE_SETINFO* pEntries,
                           int nCount, int bOn) {
  if (pMain == nullptr) return;
  // Any nonzero bOn goes out as 1. The request lives on this stack and only points to the caller's
  // entries; SendMessage returns after the main window has handled it, so both are still there.
  AUTOUPDATE_REQUEST request{1, 0, 'N', bOn ? 1 : 0, nCount, pEntries};
  if (pReceiver != nullptr)
    pReceiver->SendRegistration(pMain->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
  else
    pMain->SendMessage(WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(&request));
}

void SendGreeksRegistration(CGreeksUpdateRcvThread* pReceiver, const CPtrArray& codes, int nFieldMask, int bOn) {
  // The last code is dereferenced below to name the series, so an empty list must leave here.
  if (codes.GetSize() == 0) return;
  std::vector<AUTOUPDATE_SETINFO> entries;
  for (INT_PTR i = 0; i < codes.GetSize(); ++i)
    entries.push_back(gateway::RealtimeEntry(*static_cast<const CODE_TABLE*>(codes[i]), nFieldMask));
  gateway::SendGreeksRequest(MainWindow(), pReceiver, *static_cast<const CODE_TABLE*>(codes[codes.GetSize() - 1]),
                             entries, bOn);
}

void SendScreenLink(CWnd* pFrom, CODE_TABLE* pCode) {
  CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(pFrom);
  if (pCode == nullptr || screen == nullptr || screen->GetSafeHwnd() == nullptr) return;
  TIV_CLICK_LINK notice = MakeClickLink(screen, pCode);
  screen->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&notice), 0);
}

void SeriesOptions(const CPtrArray& list, const CString& month, int nSideFilter, CPtrArray& out) {
  out.RemoveAll();
  if (month.GetLength() < 4) return;
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
    auto* p = static_cast<CODE_TABLE*>(list.GetAt(i));
    if (p == nullptr) continue;
    // Trailing blanks go first, or they would count among the last four characters. "202506" and
    // "2506" then match, both ending in "2506".
    CString own(p->szMonth, static_cast<int>(::strnlen(p->szMonth, sizeof p->szMonth)));
    own.TrimRight();
    if (own.GetLength() < 4 || own.Right(4) != month.Right(4)) continue;
    // Each filter drops just the opposite side, so an option whose type is neither '1' nor '2'
    // passes both. out receives the list's own pointers, not copies.
    if (p->cOptionType == '1' && nSideFilter == 3) continue;
    if (p->cOptionType == '2' && nSideFilter == 2) continue;
    out.Add(p);
  }
}

void SetGreeksDelivery(CGreeksUpdateRcvThread* pReceiver, int bOn) {
  if (pReceiver == nullptr) return;
  pReceiver->SetSuspendMode(bOn);
  if (!bOn) pReceiver->CleanUp();
}

// ReplyMessage frees the sending thread before the work starts, so a sender in another thread gets
// 1 whatever is returned here.
LRESULT ServeGreeksBatch(CGreeksUpdateRcvThread* pReceiver, bool bReady, int& bBusy, const GreeksBatchSteps& steps) {
  ::ReplyMessage(1);
  if (pReceiver == nullptr) return 0;
  CPtrArray items;
  pReceiver->GetAutoUpdateRcvBuffer(&items);
  // The buffer has already been taken, so a batch that comes too early or during another one is
  // dropped, not kept for later. The busy case arises when a step lets messages through and a new
  // notice re-enters.
  if (!bReady || bBusy) {
    CGreeksUpdateRcvThread::DeleteRcvBuffer(&items);
    return 0;
  }
  bBusy = 1;
  if (steps.begin) steps.begin();
  for (INT_PTR k = 0; k < items.GetSize(); ++k) {
    const auto* node = static_cast<const GREEKS_PUSH*>(items[k]);
    if (node == nullptr) continue;
    switch (node->nKind) {
      case TIV_PUSH_TICK:
        // A null record is passed over without ending the batch.
        if (RT_TICK* t = basekit::PushRecord<RT_TICK>(node); t != nullptr && steps.tick) steps.tick(t);
        break;
      case TIV_PUSH_HOKA:
        if (RT_HOKA* h = basekit::PushRecord<RT_HOKA>(node); h != nullptr && steps.hoka) steps.hoka(h);
        break;
      case TIV_PUSH_GREEKS:
        if (GREEKS_DATA* g = basekit::PushRecord<GREEKS_DATA>(node); g != nullptr && steps.greeks) steps.greeks(g);
        break;
      default: break;
    }
  }
  if (steps.end) steps.end();
  // Freed only after the end step, so steps may use the record pointers until then but must copy
  // whatever they want to keep.
  CGreeksUpdateRcvThread::DeleteRcvBuffer(&items);
  bBusy = 0;
  return 1;
}

// Columns 2 to 5 and rows 10 to 20 make a table of 10 rows and 3 columns, whose cell (0, 0) holds
// text(2, 10).
void FillExcelTexts(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array,
                    const std::function<CString(int, LONG)>& text) {
  CExcelTextTable table;
  table.Reset(endRow - startRow, endCol - startCol);
  for (LONG r = 0; r < table.rows; ++r)
    for (int c = 0; c < table.cols; ++c) table.At(r, c) = text(startCol + c, startRow + r);
  TivFillExcelArray(table, array, nullptr);
}

}  // namespace optinfo
