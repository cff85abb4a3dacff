// The option boards' base window: the greeks receiver and the series' registration, the alarm
// switch's saved state, the status text, the skin change, the erase and the layout on resize.
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "info/boardsteps.h"
#include "optdesk/optrefexwnd.h"

namespace optboard_base {

// Both boards keep the alarm switch under the reference board's key.
const char* const kSettingsFile = ".\\SysFiles\\User\\launcher.ini";
const char* const kSettingsSection = "OptionReference";

}  // namespace optboard_base

BEGIN_MESSAGE_MAP(COptBoardBaseWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &COptBoardBaseWnd::OnBroadCastChangeColor)
END_MESSAGE_MAP()

void COptBoardBaseWnd::CreateAutoThread() { m_pReceiver = optinfo::StartGreeksReceiver(this); }

void COptBoardBaseWnd::DestroyAutoThread() {
  ReqGreeksUpdate(0);
  // Unregisters everywhere, holds and drops the queue and lets the worker end.
  optinfo::StopGreeksReceiver(m_pReceiver);
}

void COptBoardBaseWnd::SendGreeksRequest(int bOn) {
  optinfo::SendGreeksRegistration(m_pReceiver, m_arrOptions, m_nRequestFlags, bOn);
  optinfo::SetGreeksDelivery(m_pReceiver, bOn);
  if (!bOn) m_arrOptions.RemoveAll();
}

void COptBoardBaseWnd::LoadSiseAlarm() {
  if (m_nAlarm != -1) return;
  CProfile profile(optboard_base::kSettingsFile, optboard_base::kSettingsSection);
  m_nAlarm = profile.GetProfileIntA("SiseAlarm", 0) != 0 ? 1 : 0;
}

void COptBoardBaseWnd::SaveSiseAlarm() {
  m_nAlarm = m_chkAlarm.GetCheck() == BST_CHECKED ? 1 : 0;
  CProfile profile(optboard_base::kSettingsFile, optboard_base::kSettingsSection);
  profile.WriteProfileInt("SiseAlarm", m_nAlarm);
}

int COptBoardBaseWnd::EndSeriesChange(bool bLoaded) {
  m_bBusy = 0;
  if (!bLoaded) return 0;
  DynamicControlReSize();
  return 1;
}

void COptBoardBaseWnd::MessageOutString(UINT wParam, LPARAM lParam) {
  if (CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(this))
    screen->SendMessage(WM_TIV_WRITE_STATUS_TEXT, wParam, lParam);
}

BOOL COptBoardBaseWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void COptBoardBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  DynamicControlReSize();
}

LRESULT COptBoardBaseWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  if (m_chkAlarm.GetSafeHwnd() != nullptr) {
    m_chkAlarm.SetBackColor(TIV_AFX_DATA::GetData().clrScreenBack);
    m_chkAlarm.Invalidate();
  }
  Invalidate();
  return 1;
}
