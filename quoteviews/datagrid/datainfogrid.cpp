// The data grid base: symbol, registration and the real-time path.
#include <cstring>

#include "basekit/convert.h"
#include "basekit/digitvalue.h"
#include "basekit/mainwnd.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "basekit/window_messages.h"
#include "fields.h"
#include "receivers.h"
#include "gateway/rtregister.h"
#include "quoteviews/datagrid.h"

using quoteviews::CopyPadded;
using quoteviews::FieldDigits;
using quoteviews::SameCode;

namespace {

constexpr int kCodeLength = 31;

const UINT kDataGridDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);

}  // namespace

IMPLEMENT_DYNCREATE(CDataInfoBaseGrid, CBasicGridCtrl)

BEGIN_MESSAGE_MAP(CDataInfoBaseGrid, CBasicGridCtrl)
  ON_MESSAGE(WM_QV_CURPRICE_NOTIFY, &CDataInfoBaseGrid::OnThreadReturn)
  ON_WM_DESTROY()
  ON_REGISTERED_MESSAGE(kDataGridDataLinkRestoredMsg, &CDataInfoBaseGrid::OnDataLinkRestored)
END_MESSAGE_MAP()

CDataInfoBaseGrid::CDataInfoBaseGrid() = default;

CDataInfoBaseGrid::~CDataInfoBaseGrid() { DeleteAutoUpdate(); }

int CDataInfoBaseGrid::CreateEx(CWnd* pParent, RECT rect, UINT nID, int bAutoUpdate, int bForwardOrder) {
  CBasicGridCtrl::Create(pParent, rect, nID);
  m_bAutoUpdate = bAutoUpdate;
  m_bForwardOrder = bForwardOrder;
  if (bAutoUpdate && m_pRcvThread == nullptr) {
    if (auto* p = basekit::CreateQuoteReceiver(this, WM_QV_CURPRICE_NOTIFY)) {
      p->ResumeThread();
      m_pRcvThread = p;
    }
  }
  return 1;
}

void CDataInfoBaseGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  CUGCtrl::SetVS_Width(0);
  CUGCtrl::SetHS_Height(0);
  SetHeaderDrawGridLine(0);
  SetDrawGridLine(3);
  SetTH_NumberRows(0);
  SetSH_NumberCols(0);
  SetSH_Width(0);
  SetTH_Height(0);
  SetDefRowHeight(22);
  SetVirtualFill(0);
  SetUserSizingMode(0);
  SetPopMenu(1, 1);
  SetMargin(5);
}

// ---- Symbol ---------------------------------------------------------------------------

void CDataInfoBaseGrid::SetNowCode(char* lpszCode) {
  const CString code = lpszCode != nullptr ? FieldText(lpszCode, kCodeLength, FieldTrim::TrailingSpaces) : CString();
  SetIFCodeSelect(code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, 1));
}

int CDataInfoBaseGrid::SetIFCodeSelect(CODE_TABLE* pCode) {
  m_pCodeTable = pCode;
  m_nDecimals = pCode != nullptr ? DigitValue(pCode->cTickDecimals) : 0;
  return 1;
}

int CDataInfoBaseGrid::InquiryData(CODE_TABLE*) { return 0; }

int CDataInfoBaseGrid::GetDecimalPlace() { return m_pCodeTable != nullptr ? DigitValue(m_pCodeTable->cTickDecimals) : 0; }

double CDataInfoBaseGrid::GetPrice(LONG lValue) {
  const int d = GetDecimalPlace();
  double x = static_cast<double>(lValue);
  for (int i = 0; i < d; ++i) x /= 10.0;
  return x;
}

CODE_TABLE* CDataInfoBaseGrid::GetFullCode(int, LONG, CString& strCode) {
  strCode.Empty();
  if (m_pCodeTable == nullptr) return nullptr;
  strCode = FieldText(m_pCodeTable->szCode, kCodeLength, FieldTrim::TrailingSpaces);
  return m_pCodeTable;
}

int CDataInfoBaseGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols();
  startRow = -1;
  endRow = GetNumberRows();
  return 1;
}

int CDataInfoBaseGrid::RequestData(const char*) { return 0; }
int CDataInfoBaseGrid::RefreshAfterDataLink() { return m_pCodeTable != nullptr ? InquiryData(m_pCodeTable) : 0; }

LRESULT CDataInfoBaseGrid::OnDataLinkRestored(WPARAM, LPARAM) { return RefreshAfterDataLink(); }
int CDataInfoBaseGrid::GetHokaSiseUpdateFlag(char*) { return 0; }
void CDataInfoBaseGrid::UpdateSiseCTP(RT_TICK*) {}
void CDataInfoBaseGrid::DrawVirtualGridLine(int, LONG, CDC*) {}

// ---- Registration ---------------------------------------------------------------------

void CDataInfoBaseGrid::SendRegistration(CODE_TABLE* pCode, const char* lpszCode, int bRegister) {
  AUTOUPDATE_SETINFO entry;
  std::memset(entry.szCode, 0, sizeof entry.szCode);
  std::memset(entry.szExchange, ' ', sizeof entry.szExchange);
  entry.cCodeKind = ' ';
  char code[kCodeLength + 1] = {};
  if (bRegister) {
    CopyPadded(entry.szCode, sizeof entry.szCode, lpszCode, kCodeLength, '\0');
    entry.cCodeKind = pCode->cInstKind;
  } else {
    CopyPadded(entry.szCode, sizeof entry.szCode, pCode->szCode, sizeof pCode->szCode, '\0');
    CopyPadded(entry.szExchange, sizeof entry.szExchange, pCode->szExchangeId, sizeof pCode->szExchangeId, ' ');
  }
  CopyPadded(code, kCodeLength, lpszCode, kCodeLength, '\0');
  entry.nFieldMask = GetHokaSiseUpdateFlag(code);
  if (bRegister) m_nUpdateKinds = entry.nFieldMask;
  AUTOUPDATE_REQUEST request{1, 0, 'N', bRegister ? 1 : 0, 1, &entry};
  const HWND hMain = GetLiveMainHwnd();
  if (hMain == nullptr) return;
  if (m_pRcvThread != nullptr)
    m_pRcvThread->SendRegistration(hMain, WM_TIV_REGISTER_REALTIME, &request);
  else
    ::SendMessage(hMain, WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(&request));
}

int CDataInfoBaseGrid::SiseHokaAutoUpdateON(char* lpszCode) {
  if (lpszCode == nullptr || lpszCode[0] == '\0') return 0;
  SetNowCode(lpszCode);
  if (m_pCodeTable == nullptr) return 0;
  char code[kCodeLength + 1] = {};
  CopyPadded(code, kCodeLength, lpszCode, kCodeLength, '\0');
  SendRegistration(m_pCodeTable, code, 1);
  m_strRegCode = code;
  m_pRegCodeTable = m_pCodeTable;
  m_bBusy = 0;
  if (m_pRcvThread != nullptr) m_pRcvThread->SetSuspendMode(1);
  return 1;
}

void CDataInfoBaseGrid::SiseHokaAutoUpdateOFF() {
  if (m_strRegCode.IsEmpty() || m_pRegCodeTable == nullptr) return;
  char code[kCodeLength + 1] = {};
  CopyPadded(code, kCodeLength, m_strRegCode, static_cast<size_t>(m_strRegCode.GetLength()), '\0');
  SendRegistration(m_pRegCodeTable, code, 0);
  m_strRegCode.Empty();
  m_pRegCodeTable = nullptr;
  m_nLastDate = 0;
  m_nLastTime = 0;
  m_nUpdateKinds = 0;
  if (m_pRcvThread != nullptr) {
    m_pRcvThread->SetSuspendMode(0);
    m_pRcvThread->CleanUp();
  }
}

void CDataInfoBaseGrid::SetAutoUpdateSet(char* lpszCode) {
  if (m_pRcvThread == nullptr) return;
  SiseHokaAutoUpdateOFF();
  SiseHokaAutoUpdateON(lpszCode);
}

void CDataInfoBaseGrid::DeleteAutoUpdate() {
  if (m_bAutoUpdate) SiseHokaAutoUpdateOFF();
  quoteviews::StopReceiver(m_pRcvThread);
}

void CDataInfoBaseGrid::OnDestroy() {
  DeleteAutoUpdate();
  CBasicGridCtrl::OnDestroy();
}

// ---- Real time ------------------------------------------------------------------------

LRESULT CDataInfoBaseGrid::OnThreadReturn(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  if (m_bBusy || m_pRcvThread == nullptr) return 0;
  m_bBusy = 1;
  CPtrArray items;
  m_pRcvThread->GetAutoUpdateRcvBuffer(&items);
  const INT_PTR n = items.GetSize();
  for (INT_PTR k = 0; k < n; ++k) {
    void* p = items[m_bForwardOrder ? k : n - 1 - k];
    if (quoteviews::IsUsableQuote(p)) OnNotifyAutoData(basekit::kRtPushHeadLen, static_cast<char*>(p));
  }
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&items);
  m_bBusy = 0;
  return 0;
}

int CDataInfoBaseGrid::OnNotifyAutoData(LONG, char* pItem) {
  if (!quoteviews::IsUsableQuote(pItem) || m_pCodeTable == nullptr || m_bRealHold) return 0;
  auto* tick = reinterpret_cast<RT_TICK*>(reinterpret_cast<RT_PUSH*>(pItem)->pData);
  if (!SameCode(tick->szCode, m_pCodeTable->szCode)) return 0;
  const int date = static_cast<int>(FieldDigits(tick->szDate, sizeof tick->szDate));
  const auto time = static_cast<unsigned int>(FieldDigits(tick->szTime, sizeof tick->szTime));
  if (date < m_nLastDate || (date == m_nLastDate && time < m_nLastTime)) return 0;
  m_nLastDate = date;
  m_nLastTime = time;
  UpdateSiseCTP(tick);
  return 1;
}
