// How the code selector chooses an instrument: typed text, the history list, stepping,
// the selection dialog and the default instrument; recording the choice in the exchange
// history file, the delayed notification, interlocking, and the user-data series.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "basekit/window_messages.h"
#include "common/fields.h"
#include "platform/msgsender.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/infobar.h"
#include "symbolpick/itemselect.h"
#include "symbolpick/symboldialog.h"
#include "tablekit/layer.h"

using symbolpick::HistoryText;

namespace {

// OnDestroy in codeselect.cpp kills this timer by the literal 101, so both places must change
// together.
constexpr UINT_PTR kNotifyTimer = 101;
constexpr char kSeriesFeedClass[] = "seriesfeed";
// StartSearch looks up names only when the selected instrument belongs to one of these exchanges;
// the comparison ignores case.
const char* const kNameSearchExchanges[] = {"SSE_", "SZSE", "HKSE", "XTAI", "ROCO"};

CString FullCode(const CODE_TABLE* pCode) { return HistoryText(pCode->szCode, sizeof pCode->szCode); }

BOOL IsShown(CCodeListPopup* pList) { return pList != nullptr && ::IsWindow(pList->GetSafeHwnd()) && pList->IsWindowVisible(); }

// Returns 0 for a null or dead window, which OnCopyData takes as a reason to refuse the message.
DWORD WindowProcess(HWND hWnd) {
  DWORD pid = 0;
  if (hWnd != nullptr && ::IsWindow(hWnd)) ::GetWindowThreadProcessId(hWnd, &pid);
  return pid;
}

}  // namespace

namespace symbolpick {

// Reads an 8-byte head, whose count stands at offset 4, followed by records of fixed size. The new
// records are appended to arrOut and belong to the caller, who must delete them as CODE_TABLE;
// FreeUserData does this for the selector. A null or too short block adds nothing and returns 0.
int ParseUserDataBlock(const void* pData, DWORD cbData, CPtrArray& arrOut) {
  if (pData == nullptr || cbData < 8) return 0;
  const char* p = static_cast<const char*>(pData);
  int32_t nCount = 0;
  std::memcpy(&nCount, p + 4, sizeof nCount);
  // The count in the block is held to what its size can contain: a block that claims 10 records
  // but has room for 3 gives 3, and a negative count gives none. An incomplete record at the end
  // is left out by the division.
  const int nRoom = static_cast<int>((cbData - 8) / kUserDataRecordSize);
  if (nCount < 0) nCount = 0;
  if (nCount > nRoom) nCount = nRoom;
  for (int i = 0; i < nCount; ++i) {
    const char* pRecord = p + 8 + static_cast<size_t>(i) * kUserDataRecordSize;
    // The code takes 12 bytes and the name the next 32. strnlen stops at the field's end, so a
    // field filled to its last byte needs no terminating zero.
    const CString code(pRecord, static_cast<int>(strnlen(pRecord, 12)));
    const CString name(pRecord + 12, static_cast<int>(strnlen(pRecord + 12, 32)));
    auto* pCode = new CODE_TABLE;
    // The text fields are padded with spaces, not zeros; the copies below bring no terminator and
    // leave the padding behind them.
    std::memset(pCode, ' ', sizeof(CODE_TABLE));
    std::memcpy(pCode->szCode, code.GetString(), code.GetLength());
    CString trimmed = code;
    trimmed.Trim();
    // The part after the first "$$" becomes the raw code: "AB$$CD" gives "CD". Without the mark
    // the raw code stays blank.
    const int nMark = trimmed.Find("$$");
    if (nMark >= 0) {
      const CString shortCode = trimmed.Mid(nMark + 2);
      std::memcpy(pCode->szRawCode, shortCode.GetString(), shortCode.GetLength());
    }
    std::memcpy(pCode->szName, name.GetString(), name.GetLength());
    pCode->cInstKind = 'D';
    pCode->cTradingFlag = '0';
    arrOut.Add(pCode);
  }
  return nCount;
}

}  // namespace symbolpick

// ---------------------------------------------------------------------------------------
// Showing a record

void CJongCodeSelect::SetCodeName(CODE_TABLE* pCode) {
  if (m_edit.GetSafeHwnd() == nullptr) return;
  m_edit.SetWindowText(pCode != nullptr ? FullCode(pCode).GetString() : "");
  // Selects the whole text, so that the next key typed replaces the code.
  m_edit.SetSel(0, -1);
}

void CJongCodeSelect::ApplyExchange(CODE_TABLE* pCode) {
  if (m_pExchangeWnd == nullptr) return;
  m_pExchangeWnd->SetExchangeCode(pCode != nullptr ? CString(pCode->szExchangeId, sizeof pCode->szExchangeId) : CString());
}

void CJongCodeSelect::SetExchangeComboData(CODE_TABLE* pCode) {
  // Without an exchange window nothing happens at all, and the selection stays as it was.
  if (m_pExchangeWnd == nullptr) return;
  ApplyExchange(pCode);
  m_pSelected = pCode;
}

void CJongCodeSelect::AddToHistory(CODE_TABLE* pCode) {
  if (!m_bNoHistory && pCode != nullptr && m_listHistory.GetSafeHwnd() != nullptr) m_listHistory.AddStringList(pCode);
}

// Shows and stores a record without telling anyone: no timer is started and no message goes to the
// notify window. That is what sets it apart from OnRcvCodeTable. A null record clears the edit,
// the name window, the exchange and the selection.
void CJongCodeSelect::SetJongMok(void* pRecord) {
  auto* pCode = static_cast<CODE_TABLE*>(pRecord);
  SetCodeName(pCode);
  SetItemNameWndCode(pCode);
  if (pCode != nullptr) {
    AddToHistory(pCode);
    ApplyExchange(pCode);
    m_pSelected = pCode;
  } else {
    ApplyExchange(nullptr);
    m_pSelected = nullptr;
    if (m_edit.GetSafeHwnd() != nullptr) m_edit.SetWindowText("");
  }
}

void CJongCodeSelect::SetFullCode(CString strCode, int) {
  if (m_edit.GetSafeHwnd() == nullptr) return;
  strCode.Trim();
  // An empty text, or a lookup that returns null, clears the selector through SetJongMok.
  SetJongMok(strCode.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(strCode, 1));
}

int CJongCodeSelect::GetSelectedFullCode(CString& strOut) {
  // With nothing selected strOut keeps its old content, so callers must look at the return value.
  if (m_pSelected == nullptr) return 0;
  strOut = FullCode(m_pSelected);
  return 1;
}

void CJongCodeSelect::GetWindowTextA(CString& strOut) {
  if (m_edit.GetSafeHwnd() == nullptr) {
    strOut.Empty();
    return;
  }
  m_edit.CKeyDefenseEdit::GetWindowTextA(strOut);
  strOut.Trim();
}

CODE_TABLE* CJongCodeSelect::GetGlobalCodeTable() {
  GTS_HISTORY_FILE* pFile = CGtsCodeFullDownList::HistoryFile();
  if (pFile == nullptr) return nullptr;
  const CString code = HistoryText(pFile->current.szCode, sizeof pFile->current.szCode);
  return code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, 1);
}

void CJongCodeSelect::GetGlobalFullCode(CString& strOut) {
  // strOut is left alone when there is no current record; OnBtnClick relies on this by passing an
  // empty string and testing it afterwards.
  if (CODE_TABLE* pCode = GetGlobalCodeTable()) strOut = FullCode(pCode);
}

CString CJongCodeSelect::GetCurrExchangeComboCode() {
  return m_pExchangeWnd != nullptr ? m_pExchangeWnd->GetSelectedExchangeCode() : CString();
}

// ---------------------------------------------------------------------------------------
// The default instrument

CODE_TABLE* CJongCodeSelect::EqualCodeTableFromTotalCodeList(CString strExchange) {
  strExchange.Trim();
  if (strExchange.IsEmpty()) return nullptr;
  CPtrArray* pArray = CCodeTableMan::GetCodeArrayByExchangeCode(strExchange);
  if (pArray == nullptr) return nullptr;
  // The first entry that is not null wins, in the order of the table.
  for (INT_PTR i = 0; i < pArray->GetSize(); ++i)
    if (auto* pCode = static_cast<CODE_TABLE*>(pArray->GetAt(i))) return pCode;
  return nullptr;
}

// Walks the history records in file order and returns the first that still resolves and passes the
// filters. Mode 0 demands the kind chKind, mode 6 leaves out code kind '2', and other modes take
// any kind. If none fits, the exchange's first instrument is used; with an empty strExchange that
// gives null.
CODE_TABLE* CJongCodeSelect::GetDefaultCode(int nMode, char chKind, CString strExchange) {
  strExchange.Trim();
  if (GTS_HISTORY_FILE* pFile = CGtsCodeFullDownList::HistoryFile()) {
    for (const GTS_HISTORY_RECORD& r : pFile->records) {
      const CString code = HistoryText(r.szCode, sizeof r.szCode);
      if (code.IsEmpty()) continue;
      CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(code, HistoryText(r.szExchange, sizeof r.szExchange));
      if (pCode == nullptr) continue;
      if (!strExchange.IsEmpty() && strExchange.CompareNoCase(SP_FIELD(pCode, szExchangeId)) != 0) continue;
      if (nMode == 0 && pCode->cInstKind != chKind) continue;
      if (nMode == 6 && pCode->cCodeKind == '2') continue;
      return pCode;
    }
  }
  return EqualCodeTableFromTotalCodeList(strExchange);
}

namespace {

// A tradable option that is no spread.
bool IsPlainOption(const CODE_TABLE* pCode) {
  return pCode != nullptr && pCode->cInstKind == '6' && pCode->cCodeKind != '2' && pCode->cTradingFlag == '1';
}

bool IsCall(const CODE_TABLE* pCode) { return pCode->cOptionType == '1'; }

}  // namespace

CODE_TABLE* CJongCodeSelect::GetDefaultOption() {
  // The empty exchange makes this a search of the history alone, because the fallback in
  // GetDefaultCode then returns null and the table search below takes over.
  if (CODE_TABLE* pCode = GetDefaultCode(0, '6', CString())) return pCode;
  return OpeningOptionOfTable();
}

// Goes through the exchanges until one yields an option. Its first plain option fixes the product;
// among that product's calls only those of the nearest expiry are kept and sorted by strike. A
// price above zero picks the nearest strike, otherwise the middle one is taken.
CODE_TABLE* CJongCodeSelect::OpeningOptionOfTable(double dUnderlyingPrice) {
  CPtrArray* pExchanges = CCodeTableMan::GetChinaExchangeArray();
  for (INT_PTR e = 0; e < pExchanges->GetSize(); ++e) {
    const auto* pExchange = static_cast<const EXCHANGE_RECORD*>(pExchanges->GetAt(e));
    if (pExchange == nullptr) continue;
    CPtrArray* pCodes = CCodeTableMan::GetCodeArrayByExchangeCode(SP_FIELD(pExchange, szExchangeCode));
    if (pCodes == nullptr) continue;
    const CODE_TABLE* pFirst = nullptr;
    for (INT_PTR i = 0; i < pCodes->GetSize() && pFirst == nullptr; ++i) {
      const auto* pCode = static_cast<const CODE_TABLE*>(pCodes->GetAt(i));
      if (IsPlainOption(pCode)) pFirst = pCode;
    }
    if (pFirst == nullptr) continue;
    const CString product = SP_FIELD(pFirst, szProductId);
    auto sameProduct = [&](const CODE_TABLE* pCode) {
      return IsPlainOption(pCode) && IsCall(pCode) && SP_FIELD(pCode, szProductId) == product;
    };
    // Nearest expiry: the smallest yyyymmdd among the product's calls.
    CString expiry;
    for (INT_PTR i = 0; i < pCodes->GetSize(); ++i) {
      const auto* pCode = static_cast<const CODE_TABLE*>(pCodes->GetAt(i));
      if (!sameProduct(pCode)) continue;
      const CString date = SP_FIELD(pCode, szExpireDate);
      if (expiry.IsEmpty() || date.Compare(expiry) < 0) expiry = date;
    }
    std::vector<CODE_TABLE*> calls;
    for (INT_PTR i = 0; i < pCodes->GetSize(); ++i) {
      auto* pCode = static_cast<CODE_TABLE*>(pCodes->GetAt(i));
      if (sameProduct(pCode) && SP_FIELD(pCode, szExpireDate) == expiry) calls.push_back(pCode);
    }
    // The first plain option may be a put of a product that has no calls; the search then moves on
    // to the next exchange.
    if (calls.empty()) continue;
    std::stable_sort(calls.begin(), calls.end(),
                     [](const CODE_TABLE* a, const CODE_TABLE* b) { return a->dStrikePrice < b->dStrikePrice; });
    // Takes the lower middle for an even number: 5 calls give index 2, 4 calls give index 1.
    if (dUnderlyingPrice <= 0.0) return calls[(calls.size() - 1) / 2];
    // Only a strictly smaller distance replaces the best, so a tie keeps the lower strike: with
    // strikes 100 and 105 and a price of 102.5 the result is 100.
    CODE_TABLE* pBest = calls.front();
    for (CODE_TABLE* pCode : calls)
      if (std::fabs(pCode->dStrikePrice - dUnderlyingPrice) < std::fabs(pBest->dStrikePrice - dUnderlyingPrice))
        pBest = pCode;
    return pBest;
  }
  return nullptr;
}

CODE_TABLE* CJongCodeSelect::OnDefaultCodeLoading(int nMode, char chKind, CString strExchange) {
  // The no-spreads flag forces mode 6 whatever nMode says, and chKind then plays no part. A result
  // is also shown through SetFullCode, but not notified.
  CODE_TABLE* pCode = GetDefaultCode((m_nCodeSelectType & CODESELECT_NO_SPREADS) ? 6 : nMode, chKind, strExchange);
  if (pCode != nullptr) SetFullCode(FullCode(pCode));
  return pCode;
}

// ---------------------------------------------------------------------------------------
// Lists

CODE_TABLE* CJongCodeSelect::GetListApplyCode() {
  // Only a visible list counts, and the name list goes before the history. Callers must therefore
  // ask before they hide the lists.
  if (IsShown(&m_listName)) return m_listName.GetCurrSelCodeTable();
  if (IsShown(&m_listHistory)) return m_listHistory.GetCurrSelCodeTable();
  return nullptr;
}

void CJongCodeSelect::CheckHideListCtrl() {
  for (CCodeListPopup* pList : {static_cast<CCodeListPopup*>(&m_listHistory), static_cast<CCodeListPopup*>(&m_listName),
                                static_cast<CCodeListPopup*>(m_pSharedHistory), static_cast<CCodeListPopup*>(m_pSharedTotal)})
    if (pList != nullptr && ::IsWindow(pList->GetSafeHwnd())) pList->HideList();
}

void CJongCodeSelect::OnDropClick() {
  m_listHistory.SetCodeStyle(m_nCodeSelectType);
  m_listName.SetCodeStyle(m_nCodeSelectType);
  m_listHistory.SetMainWnd(this);
  m_listHistory.LoadJongCodeList();
  m_listHistory.ShowSelectCodeList(m_pSelected);
  // With the capture, presses elsewhere in the program reach the list, which closes on them. It is
  // taken only if the list really came up.
  if (m_listHistory.IsWindowVisible()) m_listHistory.SetCapture();
}

void CJongCodeSelect::StartSearch() {
  CString text;
  GetWindowTextA(text);
  // Text that starts with a digit is taken for a code and starts no name search.
  if (text.IsEmpty() || (text[0] >= '0' && text[0] <= '9')) return;
  if (IsShown(&m_listHistory)) m_listHistory.HideList();
  if (m_pSelected == nullptr) return;
  const CString exchange = HistoryText(m_pSelected->szExchangeId, sizeof m_pSelected->szExchangeId);
  for (const char* pszExchange : kNameSearchExchanges) {
    if (exchange.CompareNoCase(pszExchange) == 0) {
      m_listName.SetMainWnd(this);
      m_listName.SearchByName(text);
      return;
    }
  }
}

void CJongCodeSelect::OnRcvVKUpDown(UINT nKey) {
  // While one of the selector's own lists is open the keys do not step the instrument. The spin
  // arrows come through here as well.
  if (IsShown(&m_listHistory) || IsShown(&m_listName)) return;
  if (CODE_TABLE* pCode = m_listHistory.GetCodeFromRcvVK(m_pSelected, nKey)) OnRcvCodeTable(pCode);
}

// ---------------------------------------------------------------------------------------
// Resolving typed text

CODE_TABLE* CJongCodeSelect::SetCodeOrName(CString strText) {
  // Tries the text as a code first and then the current row of an open list. Success shows the
  // record and starts the delayed notification; a refusal empties the edit, gives it the focus and
  // returns null without touching m_pSelected. Empty text only closes the lists.
  strText.Trim();
  if (strText.IsEmpty()) {
    CheckHideListCtrl();
    return nullptr;
  }
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(strText, 1);
  auto refuse = [this]() -> CODE_TABLE* {
    CheckHideListCtrl();
    m_edit.SetWindowText("");
    m_edit.SetFocus();
    return nullptr;
  };
  // Tested before the list is asked, so a code refused in order mode is not replaced by whatever
  // row the list stands on.
  if (pCode != nullptr && m_bOrderMode && pCode->cInstKind == '5') return refuse();
  if (pCode == nullptr) pCode = GetListApplyCode();
  if (pCode == nullptr) return refuse();
  // Must come after GetListApplyCode, which finds nothing once the lists are hidden.
  CheckHideListCtrl();
  SetFullCode(FullCode(pCode));
  // SetFullCode looked the record up again by its text; this call makes sure that the selection
  // ends on pCode itself.
  SetJongMok(pCode);
  OnRcvCodeTable(pCode);
  return pCode;
}

void CJongCodeSelect::SetMainFocus(int) {
  if (m_btnDrop.GetSafeHwnd() != nullptr) m_btnDrop.Invalidate();
  if (IsShown(&m_listName) || IsShown(&m_listHistory)) return;
  CString text;
  GetWindowTextA(text);
  const CString selected = m_pSelected != nullptr ? FullCode(m_pSelected) : CString();
  // Text that still equals the selected code, in any case of letters, changes nothing, so no
  // notification goes out for it.
  if (text.CompareNoCase(selected) == 0) return;
  if (CODE_TABLE* pCode = SetCodeOrName(text)) {
    SetJongMok(pCode);
    OnRcvCodeTable(pCode);
  } else {
    // Puts the selected code back after a refusal; this works because a refusal leaves m_pSelected
    // alone.
    m_edit.SetWindowText(selected);
  }
}

// ---------------------------------------------------------------------------------------
// Notification and interlocking

LRESULT CJongCodeSelect::OnCodeSelected(WPARAM wParam, LPARAM) {
  OnRcvCodeTable(reinterpret_cast<CODE_TABLE*>(wParam));
  return 0;
}

void CJongCodeSelect::OnRcvCodeTable(CODE_TABLE* pCode) {
  CheckHideListCtrl();
  if (pCode == nullptr) return;
  SetCodeName(pCode);
  SetItemNameWndCode(pCode);
  CheckInterLocking(pCode);
}

void CJongCodeSelect::CheckInterLocking(void* pRecord) {
  auto* pCode = static_cast<CODE_TABLE*>(pRecord);
  ApplyExchange(pCode);
  m_pSelected = pCode;
  // Each choice restarts the delay, so several quick steps lead to one notification, and it
  // carries the last record, read from m_pSelected when the timer fires.
  KillTimer(kNotifyTimer);
  SetTimer(kNotifyTimer, symbolpick::kNotifyDelayMs, nullptr);
}

void CJongCodeSelect::OnTimer(UINT_PTR nID) {
  if (nID == kNotifyTimer) {
    // Windows timers repeat until killed. It is stopped before the notification, since the windows
    // called there may run for a long time or make a new choice that sets the timer again.
    KillTimer(kNotifyTimer);
    CheckResultInterLocking(nullptr);
    return;
  }
  CWnd::OnTimer(nID);
}

int CJongCodeSelect::ChangeCode(CODE_TABLE* pCode) {
  // Without a notify window the result is 0, the same as an answer of 0, so
  // CheckResultInterLocking then updates only this selector.
  if (m_pNotify == nullptr || !::IsWindow(m_pNotify->GetSafeHwnd())) return 0;
  return static_cast<int>(m_pNotify->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(pCode), 0));
}

// With null, as the timer calls it, the notify window is asked about m_pSelected: an answer of 0
// ends with this selector's own display and history, anything else goes on to the main window.
// With a record that question is skipped and the main window is told directly.
void CJongCodeSelect::CheckResultInterLocking(void* pRecord) {
  if (pRecord != nullptr) {
    ApplyExchange(static_cast<CODE_TABLE*>(pRecord));
    m_pSelected = static_cast<CODE_TABLE*>(pRecord);
  }
  if (m_pSelected == nullptr) return;
  if (pRecord == nullptr) {
    CODE_TABLE* pCode = m_pSelected;
    if (ChangeCode(pCode) == 0) {
      if (!::IsWindow(m_hWnd)) return;
      AddToHistory(pCode);
      SetCodeName(pCode);
      SetItemNameWndCode(pCode);
      ApplyExchange(pCode);
      return;
    }
    // The notify window may have destroyed this window or changed the selection during
    // SendMessage, so both are tested and the record is read again below.
    if (!::IsWindow(m_hWnd) || m_pSelected == nullptr) return;
  }
  CODE_TABLE* pCode = m_pSelected;
  SetFullCode(FullCode(pCode));
  SetJongMok(pCode);
  AddToHistory(pCode);
  // Both the code and the link live on the stack; the pointers sent to the main window hold only
  // until SendMessage returns.
  CString code = FullCode(pCode);
  TIV_CLICK_LINK link = MakeClickLink(m_pOwnerScreen, pCode);
  if (CWnd* pMain = AfxGetMainWnd())
    pMain->SendMessage(WM_TIV_START_SYMBOL_LINK, reinterpret_cast<WPARAM>(&code), reinterpret_cast<LPARAM>(&link));
}

// ---------------------------------------------------------------------------------------
// The selection dialog and the user-data series

void CJongCodeSelect::OnBtnClick() {
  if (m_nCodeSelectType & CODESELECT_USER_DATA) {
    HWND hFeed = ::FindWindowA(kSeriesFeedClass, nullptr);
    if (hFeed != nullptr) {
      // Stored before the request is sent, because the answer can arrive in OnCopyData while
      // SendMessage is still waiting, and it is checked against this window.
      m_hSeriesFeed = hFeed;
      COPYDATASTRUCT cds{};
      cds.dwData = symbolpick::kUserDataCopyId;
      ::SendMessage(hFeed, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&cds));
    } else {
      m_hSeriesFeed = nullptr;
      FreeUserData();
    }
  }
  // The dialog starts at the selected instrument, else at the current one of the history file,
  // else at the default, which is then also shown in the selector.
  CODE_TABLE* pStart = m_pSelected;
  if (pStart == nullptr) {
    CString code;
    GetGlobalFullCode(code);
    if (!code.IsEmpty()) pStart = CCodeTableMan::GetCodeRecord(code, 1);
  }
  if (pStart == nullptr) pStart = OnDefaultCodeLoading(1, 0, CString());
  CRect rc;
  m_btnSearch.GetWindowRect(&rc);
  CJongMokSelectDlg dlg(this, m_nCodeSelectType, CPoint(rc.right + 1, rc.top));
  dlg.SetLastCode(pStart, 0, 0);
  if (m_nCodeSelectType & CODESELECT_USER_DATA) dlg.SetDMListArray(&m_arrUserData);
  const INT_PTR nResult = dlg.DoModal();
  // The selector's window can be destroyed while the dialog's message loop runs; nothing more is
  // done with it in that case.
  if (!::IsWindow(m_hWnd)) return;
  if (nResult == IDOK) {
    if (CODE_TABLE* pCode = dlg.GetSelectedCodeTable()) {
      OnRcvCodeTable(pCode);
      SetFocus();
    }
    return;
  }
  SetFocus();
}

BOOL CJongCodeSelect::OnCopyData(CWnd*, COPYDATASTRUCT* pCopy) {
  if (pCopy == nullptr || pCopy->dwData != symbolpick::kUserDataCopyId) return FALSE;
  // Only the program the request went to may answer it.
  const DWORD feedPid = WindowProcess(m_hSeriesFeed);
  DWORD senderPid = ::GetMessageSenderProcessId();
  // A sender id of 0 is counted as this process, so such a message is accepted only if the feed
  // window belongs to this process too.
  if (senderPid == 0) senderPid = ::GetCurrentProcessId();
  if (feedPid == 0 || senderPid != feedPid) return FALSE;
  // ParseUserDataBlock appends, so the old records must be freed first or the new ones would pile
  // up behind them.
  FreeUserData();
  symbolpick::ParseUserDataBlock(pCopy->lpData, pCopy->cbData, m_arrUserData);
  return TRUE;
}
