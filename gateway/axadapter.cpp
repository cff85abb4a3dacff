// CHSCTPApi: the ActiveX-hosted kind. Its market-data side is the CTP API's; its trading
// control lives in a hidden host window and sends nothing through this adapter, so the
// requests of that side are answered as not supported.
#include <cstring>
#include <new>

#include "axapi.h"
#include "gateway/exchapi.h"

using namespace gateway;

// The control wrapper: a child window that exists only when COM provides the control.
class REZUApi : public CWnd {
 public:
  BOOL CreateControl(CWnd* pParent, UINT nID) {
    if (!axapi::IsControlAvailable()) return FALSE;
    return Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
  }
};

class CHSApiOCXIFWnd : public CWnd {
 public:
  explicit CHSApiOCXIFWnd(CHSCTPApi* pOwner) : m_pOwner(pOwner) {}
  ~CHSApiOCXIFWnd() override {
    if (m_hWnd) DestroyWindow();
  }
  CHSCTPApi* GetOwner() const { return m_pOwner; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    return m_control.CreateControl(this, axapi::kControlId) ? 0 : -1;
  }
  afx_msg void OnDestroy() {
    if (m_control.m_hWnd) m_control.DestroyWindow();
    CWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()

 private:
  REZUApi m_control;
  CHSCTPApi* m_pOwner;
};

BEGIN_MESSAGE_MAP(CHSApiOCXIFWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CHSCTPApi, CCTPApi)

CHSCTPApi::CHSCTPApi(CCTPUserSpi* pSpi) : CCTPApi(pSpi) {}

CHSCTPApi::~CHSCTPApi() {
  delete m_pHostWnd;
  m_pHostWnd = nullptr;
}

BOOL CHSCTPApi::CreateHostWindow() {
  if (m_pHostWnd) return TRUE;
  auto* wnd = new (std::nothrow) CHSApiOCXIFWnd(this);
  if (!wnd) return FALSE;
  if (!wnd->CreateEx(0, AfxRegisterWndClass(0), axapi::kHostWindowName, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) {
    delete wnd;
    return FALSE;
  }
  m_pHostWnd = wnd;
  return TRUE;
}

int CHSCTPApi::HostRequest() { return -1; }

int CHSCTPApi::ReqMDUserLogout(CThostFtdcUserLogoutField*) { return 0; }
int CHSCTPApi::ReqTDUserLogout(CThostFtdcUserLogoutField*) { return 0; }
int CHSCTPApi::ReqAuthenticate(CThostFtdcReqAuthenticateField*) { return -1; }
int CHSCTPApi::ReqTDUserLogin(CThostFtdcReqUserLoginField*) { return -1; }
int CHSCTPApi::ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*) { return -1; }
int CHSCTPApi::SubscribeMarketData(char**, int) { return -1; }
int CHSCTPApi::UnSubscribeMarketData(char**, int) { return -1; }

#define NOT_SUPPORTED(NAME) \
  int CHSCTPApi::NAME(void*, int) { return kApiNotSupported; }
NOT_SUPPORTED(ReqQryExchange)
NOT_SUPPORTED(ReqQryInstrument)
NOT_SUPPORTED(ReqQryDepthMarketData)
NOT_SUPPORTED(ReqQryTradingAccount)
NOT_SUPPORTED(ReqQryInvestor)
NOT_SUPPORTED(ReqQryInvestorPosition)
NOT_SUPPORTED(ReqQryOrder)
NOT_SUPPORTED(ReqQryTrade)
NOT_SUPPORTED(ReqOrderInsert)
NOT_SUPPORTED(ReqOrderAction)
NOT_SUPPORTED(ReqUserPasswordUpdate)
NOT_SUPPORTED(ReqTradingAccountPasswordUpdate)
NOT_SUPPORTED(ReqQryCFMMCTradingAccountKey)
NOT_SUPPORTED(ReqQrySettlementInfo)
NOT_SUPPORTED(ReqQrySettlementInfoConfirm)
NOT_SUPPORTED(ReqQryAccountregister)
NOT_SUPPORTED(ReqQryTransferSerial)
NOT_SUPPORTED(ReqQryContractBank)
NOT_SUPPORTED(ReqQueryBankAccountMoneyByFuture)
NOT_SUPPORTED(ReqFromFutureToBankByFuture)
NOT_SUPPORTED(ReqFromBankToFutureByFuture)
NOT_SUPPORTED(ReqQryExecOrder)
NOT_SUPPORTED(ReqExecOrderInsert)
NOT_SUPPORTED(ReqExecOrderAction)
#undef NOT_SUPPORTED

int CHSCTPApi::ReconnectMD() { return 1; }
int CHSCTPApi::ReconnectTD() { return 1; }
void CHSCTPApi::InitTD() {}
