// The verification host: the engine runs the strategy's top level while the window is
// created; every request is answered with its neutral value.
#include "view/verifyspotwnd.h"

namespace autostudio {

BEGIN_MESSAGE_MAP(CVerifySpotWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace verify_host {
constexpr int kVerifyRun = 1;  // Run's mode: the top level only, then the verification's notice
}  // namespace verify_host

CVerifySpotWnd::CVerifySpotWnd() = default;

CVerifySpotWnd::~CVerifySpotWnd() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  m_pEngine.reset();
}

BOOL CVerifySpotWnd::Create(CFile* pFile, CWnd* pParent) {
  m_pFile = pFile;
  if (pFile == nullptr || pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return FALSE;
  return CWnd::Create("STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, 0);
}

int CVerifySpotWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pEngine = std::make_unique<CWrapSpotCore>();
  // A refusal frees the engine here, before the failed creation takes the windows away.
  if (m_pEngine->Create(m_pFile, this, this) == 0 || m_pEngine->Run(verify_host::kVerifyRun) == 0) {
    m_pEngine.reset();
    return -1;
  }
  return 0;
}

BOOL CVerifySpotWnd::DestroyWindow() {
  m_pEngine.reset();
  return CWnd::DestroyWindow();
}

void CVerifySpotWnd::OnDestroy() {
  m_pEngine.reset();
  CWnd::OnDestroy();
}

int CVerifySpotWnd::RequestData(SPOT_DATA_REQ*) { return 1; }
int CVerifySpotWnd::SendOrder(SPOT_ORDER_REQ*) { return 0; }
void CVerifySpotWnd::PrintMessage(const char*) {}
int CVerifySpotWnd::CreateChartWnd(CREATE_WND_REQ*) { return 0; }
int CVerifySpotWnd::ConnectChart(WPARAM, LPARAM) { return 1; }
CString CVerifySpotWnd::GetDisplayCode(CODE_TABLE*, const char*) { return CString(); }
CString CVerifySpotWnd::GetItemKey(const char*, CString&) { return CString(); }
CString CVerifySpotWnd::GetATMCallRecent(int, int) { return CString(); }
CString CVerifySpotWnd::GetATMPutRecent(int, int) { return CString(); }
double CVerifySpotWnd::GetOptionData(const char*, int, int) { return 0.0; }
double CVerifySpotWnd::GetOptionDataEx(int, int, int, int) { return 0.0; }
double CVerifySpotWnd::GetRiskFreeRate() { return 0.0; }
double CVerifySpotWnd::GetVolatility() { return 0.0; }
int CVerifySpotWnd::ReservedSlot13(int, int) { return 0; }
int CVerifySpotWnd::GetATMCount(int) { return 0; }
void CVerifySpotWnd::OnPaused() {}
CString CVerifySpotWnd::GetRecentFutureCode(const char*) { return CString(); }
CString CVerifySpotWnd::ReservedSlot17(const char*) { return CString(); }
double CVerifySpotWnd::GetInvestorInfo(int, int, int, int, int) { return 0.0; }
int CVerifySpotWnd::GetItemCountOfInterest(int, const char*) { return -1; }
CString CVerifySpotWnd::GetItemCodeInInterest(int, const char*, int) { return CString(); }
int CVerifySpotWnd::GetItemCodes(int, const char*, CStringArray*) { return 0; }
double CVerifySpotWnd::GetTickSize(CODE_TABLE*, double) { return 0.0; }
void CVerifySpotWnd::RemoveRealData(CString) {}
void CVerifySpotWnd::RefreshAccount(const char*) {}
int CVerifySpotWnd::ReqPowerSearch(CString) { return 0; }
int CVerifySpotWnd::GetMarketStatus() { return 0; }
CString CVerifySpotWnd::SendInterests(const char*, CStringArray*, BOOL) { return CString(); }
CString CVerifySpotWnd::GetCodeByExercisePrice(int, double) { return CString(); }
int CVerifySpotWnd::GetLimitedTime(int) { return 0; }
double CVerifySpotWnd::GetTickValue(CODE_TABLE*) { return 0.0; }
CString CVerifySpotWnd::ConvertDecimalToNBases(double, CODE_TABLE*) { return CString(); }
double CVerifySpotWnd::ConvertNBasesToDecimal(const char*, CODE_TABLE*) { return 0.0; }
ISpotGrid* CVerifySpotWnd::CreateGridWnd(SPOT_GRID_REQ*) { return nullptr; }
int CVerifySpotWnd::IsAccountUsable(CString) { return 0; }
CString CVerifySpotWnd::GetUnderlyingCode(CODE_TABLE*, int) { return CString(); }
double CVerifySpotWnd::GetPriceInfo(CODE_TABLE*, int) { return 0.0; }

}  // namespace autostudio
