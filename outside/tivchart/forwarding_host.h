/*
 * Stands between one CSystemChart and the container in the calling process.
 * HostWindow::CreateChart builds one object per chart and hands it to CSystemChart::Create as the
 * callback, so the chart's questions arrive here as plain virtual calls. The operations with a
 * body in this header answer on the spot, mostly with zero, null or emptied output, and never
 * touch the link. The object keeps no chart state, just a borrowed link shared with the other
 * charts and its own token.
 */
#pragma once
// The host callback of one chart in the chart host program: the operations that the caller's
// container answers travel as requests on the link (target the chart's callback token); every
// other operation gives the interface's default.
#include "stratengine/ifsystemchart.h"

class CBasePipe;

class CForwardingHost : public CIFSystemChart {
 public:
  // The token comes from the create command (info.token) and is the caller's name for the chart.
  // It is not the id that HostWindow counts up and that incoming commands carry as their target.
  CForwardingHost(CBasePipe* pLink, int nToken) : m_pLink(pLink), m_nToken(nToken) {}
  virtual ~CForwardingHost() = default;

  int TivRegisterRealCodes(void*) override { return 0; }
  int TivRequestData(void* pRequest) override;
  void TivGetCodeSelect(CString& strCode, int nFlag) override;
  int TivGetCodeInfo(const char* pszCode, CODE_INFO* pOut) override;
  int TivGetPriceStepTable(const char* pszCode, CPtrArray* pOut) override;
  HWND TivGetToolBarControl(HWND, int) override { return nullptr; }
  void TivSetCodeText(int, const char*, int) override {}
  int TivSetRequestInfo(int nPeriodKind, int nPeriod, int nRequestKind, int nCount, int nStartDate, int nEndDate,
                        int nMarketKind, int nCountUnit) override;
  int TivGetUserInfo(TIV_USERINFO* pInfo) override;
  // This and the other empty list getters add nothing to the array, so the chart sees just what it
  // held before the call.
  void TivGetAccountInfo(const char*, CPtrArray*) override {}
  void TivGetOrderKind(const char*, CPtrArray*, long) override {}
  void TivGetMailGroups(CPtrArray*, int* pShown) override {
    // The count is optional: a null pointer is skipped, otherwise the chart is told 0 and the list
    // stays as it was.
    if (pShown) *pShown = 0;
  }
  int TivCheckPassword(const char*, const char*) override { return 0; }
  int TivCheckAccountInfo(void*, void*) override { return 0; }
  int TivSendPointPrice(int, double) override { return 0; }
  void TivSetRiseSignal(void*, void*) override {}
  void TivDeleteSystem(HWND) override {}
  int TivModifySystem(SYSTEM_MONITOR_INFO*) override { return 0; }
  void TivModifySystemPosition(int, int, CPtrArray*, HWND) override {}
  void TivGetLimitAbility(unsigned int& uFlags) override { uFlags = 0; }
  int TivReleaseRequests() override;
  void TivGetBasicChartForm(CString& strName, int nKind, int& nFullPath) override;
  int TivMainFrameRequest() override;
  void TivSetNoEduSignal(int&) override {}
  void TivGetAccountPassword(const char*, CString& strPassword) override { strPassword.Empty(); }
  // The reference returned is the chart's own string, emptied first, so no text left in it from
  // before can pass as a title.
  CString& TivGetReportTitle(int, CString& strTitle) override {
    strTitle.Empty();
    return strTitle;
  }
  void TivNotifyChartType(int, const char*, void*) override {}
  void TivNotifyChart(const char* pszText) override;
  // Answers 1, as TivCheckOrderAccounts does; the other int operations answered in this header
  // give 0. Changing it to match them would turn the answer to this check around.
  int TivCheckDropCode(int, const char*) override { return 1; }
  void* TivGetCopyTradeExtendInfo(void*, void*) override { return nullptr; }
  void* TivSetupEXSerialize(CArchive&, void*, int, int) override { return nullptr; }
  void TivSetExtendSetting(void*, int) override {}
  void TivSendSystemLog(void*, int, void*) override {}
  int TivSendSMS(CString, CString, int) override { return 0; }
  int TivGetAddOrderKind(int, const char*, CPtrArray*, long) override { return 0; }
  int TivGetDelOrderKind(int, const char*, CPtrArray*) override { return 0; }
  int TivIsExtendPriceKind(int) override { return 0; }
  int TivCheckSMSTarget(const char*) override { return 0; }
  void TivReserved38(int) override {}
  int TivCheckOrderSetting(int, int, void*) override { return 0; }
  int TivAdjustChartProperty(CHART_PROPERTY*) override { return 0; }
  CString TivGetScreenText(CString& strOut, CString, int) override {
    strOut.Empty();
    return strOut;
  }
  void TivGetInterestGroupList(void* pList) override;
  void TivGetItemListByInterestGroup(void* pGroup) override;
  HWND TivGetMainWindow() override;
  int TivGetInterestKind() override;
  void TivGetKindList(void* pRecord, int nOption) override;
  void TivSetSharedBlock(MarketFormulaLists*, unsigned int) override {}
  void TivGetSystemOrderSettingEX(void*, void*) override {}
  void TivSetSystemOrderSettingEX(const char*, void*, void*) override {}
  void TivGetEXAutoModifyPriceKind(const char*, CPtrArray*) override {}
  int TivGetUserPriceKind(int) override { return 0; }
  int TivGetUseSettingOrderEX() override { return 0; }
  void TivSetUserPriceSetup(void*, int, int) override {}
  void TivSetSaveDefaultEXParam(void*) override {}
  void TivGetInterestGroupItems(void* pList) override;
  void TivSetChangeTradeEXInfo(int, void*) override {}
  CString TivGetExtraText(CODE_INFO*) override { return CString(); }
  int TivSendPriceLineInfo(unsigned int, void*) override { return 0; }
  // Both strings are emptied along with the 0, so a code or name from an earlier drop does not
  // linger.
  int TivDropOnChart(void*, CString& code, CString& name) override {
    code.Empty();
    name.Empty();
    return 0;
  }
  int TivUseTradePassword() override { return 0; }
  int TivCanUseSMS() override { return 0; }
  int TivCheckOrderAccounts(const char*, CPtrArray*) override { return 1; }
  int TivGetMenuMode() override { return 0; }
  void TivGetEXTMenuItem(int, CPtrArray*) override {}
  void TivSetEXTMenuEvent(int) override {}
  void TivNotifyCursorValue(CSubCanvas*, int, HWND, double) override {}
  void TivSetPriceKindName(const char*) override {}
  int TivCheckSignalKeyAccount(const char*) override { return 0; }
  long TivSetEXTAction(int nAction, void* pData) override;
  int TivPostChartNotice(int, int) override { return 0; }
  // Either price pointer may be null; those given are set to 0 so that the chart does not read an
  // unset double.
  double TivGetPriceFX(int, double* pBid, double* pAsk) override {
    if (pBid) *pBid = 0;
    if (pAsk) *pAsk = 0;
    return 0;
  }
  void TivReserved72(int, int, int) override {}
  void* TivGetCopyTradeExtendInfo2(void*, void*) override { return nullptr; }
  void TivReserved74(int, int) override {}

 private:
  // Sends a request with this chart's token; the reply (new[]) or null.
  char* Ask(int nRequest, const void* pPayload, int nLength, int* pReplyLength = nullptr);
  int AskInt(int nSubCode);
  // Not owned, and the defaulted destructor leaves it alone. The link must outlive this object:
  // CTivChartApp::ExitInstance resets the window, and with it the charts and their hosts, before
  // the link.
  CBasePipe* m_pLink;
  int m_nToken;
};
