// The invisible wait for a strategy's option data before it starts.
#include "autopanel/screen.h"
#include "autoshared/objects.h"
#include "basekit/window_messages.h"
#include "screen/spotlayout.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace optionwait {
enum : UINT { kTemplate = 1108, kSearching = 63025 };
constexpr int kMonthsPerGoods = 2;
constexpr int kMonthLength = 4;
}  // namespace optionwait

// Takes the last four characters before the first semicolon: "AB2406;1" gives "2406". A head of
// four characters or fewer is returned whole, and an entry without a semicolon is all head.
CString autopanel::OptionMonthOf(const CString& strEntry) {
  const int semicolon = strEntry.Find(';');
  const CString head = semicolon >= 0 ? strEntry.Left(semicolon) : strEntry;
  return head.GetLength() > optionwait::kMonthLength ? head.Right(optionwait::kMonthLength) : head;
}

BEGIN_MESSAGE_MAP(CCheckOptLoadDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCheckOptLoadDlg::CCheckOptLoadDlg(CWrapSpotWnd* pHost, CWnd* pParent)
    : CDialog(optionwait::kTemplate, pParent), m_pHost(pHost), m_pPlay(pParent) {}

CCheckOptLoadDlg::~CCheckOptLoadDlg() {
  m_arSymbols.RemoveAll();
  m_arMonths.RemoveAll();
}

// Without an option cache each month counts as received, so the wait ends at the first poll
// instead of running to the timeout.
int CCheckOptLoadDlg::ReceiveStatus(CODE_TABLE* pOption, const CString& strMonth) {
  return m_pOptionCache != nullptr ? m_pOptionCache->GetRcvStatus(pOption, strMonth) : 1;
}

// Fills two parallel arrays, where one index gives a symbol and its month. The underlying's first
// option stands for its whole series, and at most two months are taken for each item. Items
// without a symbol record or without options are left out and so cannot hold up the start.
void CCheckOptLoadDlg::CollectPairs(const CPtrArray& goods) {
  for (INT_PTR i = 0; i < goods.GetSize(); ++i) {
    const auto* item = static_cast<const autoshared::SPOT_OPTIONGOODS*>(goods.GetAt(i));
    if (item == nullptr) continue;
    CODE_TABLE* record = CCodeTableMan::GetCodeRecord(item->strCode, 1);
    if (record == nullptr) continue;
    const CString underlying(record->szCode, static_cast<int>(::strnlen(record->szCode, sizeof record->szCode)));
    CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(underlying, "");
    if (options == nullptr || options->GetSize() == 0) continue;
    auto* first = static_cast<CODE_TABLE*>(options->GetAt(0));
    for (INT_PTR m = 0; m < item->arMonthly.GetSize() && m < optionwait::kMonthsPerGoods; ++m) {
      if (first == nullptr) continue;
      const CString month = autopanel::OptionMonthOf(item->arMonthly[m]);
      m_arSymbols.Add(first);
      m_arMonths.Add(month);
      ReceiveStatus(first, month);  // the first ask starts the month's reception
    }
  }
}

// Each call asks the cache afresh and stops at the first month not yet received. -1 means that
// nothing is awaited, which is also the result for an empty list.
int CCheckOptLoadDlg::FirstPending() {
  for (INT_PTR i = 0; i < m_arSymbols.GetSize(); ++i)
    if (!ReceiveStatus(static_cast<CODE_TABLE*>(m_arSymbols[i]), m_arMonths[i])) return static_cast<int>(i);
  return -1;
}

BOOL CCheckOptLoadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The cache must be fetched before CollectPairs runs, because that already asks for each month's
  // status and would otherwise start no reception.
  if (CWnd* main = AfxGetMainWnd()) {
    m_pScreen = reinterpret_cast<CScreenBase*>(
        main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(m_pPlay)));
    m_pOptionCache = reinterpret_cast<COptionSiseWnd*>(main->SendMessage(WM_TIV_GET_OPTION_SISE_WND));
  }
  if (m_pHost != nullptr) {
    CPtrArray goods;
    m_pHost->GetOptions(goods);
    CollectPairs(goods);
  }
  m_nPollTimer = SetTimer(kPollTimer, kPollMs, nullptr);
  // The second timer limits the wait: the dialog closes even if some month never arrives.
  m_nTimeoutTimer = SetTimer(kTimeoutTimer, kTimeoutMs, nullptr);
  return TRUE;
}

// Completion and timeout both end with IDOK, so the dialog's result does not tell whether all data
// came.
void CCheckOptLoadDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPollTimer) {
    if (FirstPending() >= 0) {
      if (m_pScreen != nullptr) m_pScreen->SetStatusBarText(spottext::Resource(optionwait::kSearching));
      return;
    }
    if (m_pScreen != nullptr) m_pScreen->SetStatusBarText("");
    KillTimer(kPollTimer);
    m_nPollTimer = 0;
    // The command is posted, not sent, so the dialog closes only after this handler has returned.
    PostMessage(WM_COMMAND, IDOK);
  } else if (nIDEvent == kTimeoutTimer) {
    KillTimer(kTimeoutTimer);
    m_nTimeoutTimer = 0;
    PostMessage(WM_COMMAND, IDOK);
  } else {
    CDialog::OnTimer(nIDEvent);
  }
}

void CCheckOptLoadDlg::OnWindowPosChanging(WINDOWPOS* pPos) {
  // Clearing the flag before the base class sees it keeps the window from being shown, while its
  // timers go on working.
  if (pPos != nullptr) pPos->flags &= ~SWP_SHOWWINDOW;
  CDialog::OnWindowPosChanging(pPos);
}

void CCheckOptLoadDlg::OnDestroy() {
  // A timer that has already fired and been killed has its field at 0 and is not killed again.
  if (m_nPollTimer != 0) KillTimer(kPollTimer);
  if (m_nTimeoutTimer != 0) KillTimer(kTimeoutTimer);
  m_nPollTimer = m_nTimeoutTimer = 0;
  m_arSymbols.RemoveAll();
  m_arMonths.RemoveAll();
  CDialog::OnDestroy();
}
