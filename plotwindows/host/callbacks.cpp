// The host's CIFSystemChart part: each slot switches to the library's module state, calls
// the host virtual named for it and switches back; a COM error raised inside is logged and
// the slot answers its default. Slots 71 and 73 keep the caller's module state.
#include "plotwindows/charthost.h"
#include "plotwindows/module.h"
#include "platform/comdef.h"

// Receives the chart's callbacks and forwards them to the host window's virtuals, so subclasses
// change behaviour there and not here. Most slots go through Run or RunVoid, which set the module
// state, turn a COM error into a fallback value and put the state back. Slots with output
// parameters often clear them first, because many base virtuals leave them untouched. Some slots
// are answered here without asking the host. The host creates this object in its constructor,
// hands it to the chart in OnCreate and deletes it in its destructor, so it must outlive the
// chart's use of it.
class CTivChartBase::Callbacks final : public CIFSystemChart {
 public:
  // Keeps a reference only and calls nothing on the host, which is still being constructed at this
  // point.
  explicit Callbacks(CTivChartBase* pHost) : m_host(*pHost) {}

  // Runs f in the library's state; a COM error gives fallback.
  template <class R, class F>
  R Run(const char* pszSlot, R fallback, F&& f) {
    // The member is set in OnCreate; a callback before that gets the state from
    // PlotwindowsModuleState directly.
    AFX_MODULE_STATE* own = m_host.m_pOwnModuleState ? m_host.m_pOwnModuleState : PlotwindowsModuleState();
    AFX_MODULE_STATE* saved = AfxSetModuleState(own);
    // The member shows the latest caller's state. The restore below uses the local instead, since
    // a nested slot overwrites the member.
    m_host.m_pSavedModuleState = saved;
    R result = fallback;
    try {
      result = f();
    } catch (const _com_error& e) {
      // The logged name is the one each slot passes, which is mostly the host method's and can
      // differ from the slot's own.
      TRACE("chart host: %s failed with 0x%08X\n", pszSlot, static_cast<unsigned>(e.Error()));
      result = fallback;
    }
    AfxSetModuleState(saved);
    return result;
  }
  template <class F>
  void RunVoid(const char* pszSlot, F&& f) {
    // Run needs a value to return, so the call is wrapped in one that gives a 0 nobody reads.
    Run<int>(pszSlot, 0, [&] {
      f();
      return 0;
    });
  }

  int TivRegisterRealCodes(void* p) override {
    return Run<int>("TivRegisterRealTime", 0, [&] { return m_host.TivRegisterRealTime(p); });
  }
  // The slot has only the request itself, so the host's two further arguments are fixed at null
  // and 0.
  int TivRequestData(void* p) override {
    return Run<int>("TivSendRequest", 0, [&] { return m_host.TivSendRequest(p, nullptr, 0); });
  }
  // The string is not cleared first. When the user cancels the base dialog, the caller's text
  // stays as it was.
  void TivGetCodeSelect(CString& s, int n) override {
    RunVoid("TivGetCodeSelect", [&] { m_host.TivGetCodeSelect(s, n); });
  }
  int TivGetCodeInfo(const char* c, CODE_INFO* p) override {
    return Run<int>("FillChartSymbolInfo", 0, [&] { return m_host.FillChartSymbolInfo(c, p); });
  }
  int TivGetPriceStepTable(const char* c, CPtrArray* p) override {
    return Run<int>("TivGetCodeItems", 0, [&] { return m_host.TivGetCodeItems(c, p); });
  }
  HWND TivGetToolBarControl(HWND, int) override { return nullptr; }
  void TivSetCodeText(int a, const char* c, int b) override {
    RunVoid("TivSetCodeToToolBar", [&] { m_host.TivSetCodeToToolBar(a, c, b); });
  }
  // The host method returns nothing, so 0 goes back whether or not it failed.
  int TivSetRequestInfo(int a, int b, int c, int d, int e, int f, int g, int h) override {
    RunVoid("TivSetRequestInfo", [&] { m_host.TivSetRequestInfo(a, b, c, d, e, f, g, h); });
    return 0;
  }
  int TivGetUserInfo(TIV_USERINFO* p) override {
    return Run<int>("TivGetUserInfo", 0, [&] { return m_host.TivGetUserInfo(p); });
  }
  void TivGetAccountInfo(const char* a, CPtrArray* l) override {
    RunVoid("TivGetAccountInfo", [&] { m_host.TivGetAccountInfo(a, l); });
  }
  void TivGetOrderKind(const char* c, CPtrArray* l, long k) override {
    RunVoid("TivGetOrderKind", [&] { m_host.TivGetOrderKind(c, l, k); });
  }
  void TivGetMailGroups(CPtrArray*, int*) override {}
  int TivCheckPassword(const char* a, const char* p) override {
    return Run<int>("TivCheckPassword", 0, [&] { return m_host.TivCheckPassword(a, p); });
  }
  int TivCheckAccountInfo(void* a, void* b) override {
    return Run<int>("TivCheckAccountInfo", 0, [&] { return m_host.TivCheckAccountInfo(a, b); });
  }
  // The price goes to the host's link window through TivSendLinkRequest; the 0 returned does not
  // tell whether a link window existed.
  int TivSendPointPrice(int k, double v) override {
    RunVoid("TivSendLinkRequest", [&] { m_host.TivSendLinkRequest(k, v); });
    return 0;
  }
  void TivSetRiseSignal(void* s, void* l) override {
    RunVoid("TivSetRiseSignal", [&] { m_host.TivSetRiseSignal(s, l); });
  }
  void TivDeleteSystem(HWND h) override {
    RunVoid("TivDeleteSystem", [&] { m_host.TivDeleteSystem(h); });
  }
  // The host takes the record as an untyped pointer and casts it back to SYSTEM_MONITOR_INFO, so
  // the two types must stay the same.
  int TivModifySystem(SYSTEM_MONITOR_INFO* p) override {
    return Run<int>("TivModifySystem", 0, [&] { return m_host.TivModifySystem(p); });
  }
  void TivModifySystemPosition(int a, int b, CPtrArray* l, HWND h) override {
    RunVoid("TivModifySystemPosition", [&] { m_host.TivModifySystemPosition(a, b, l, h); });
  }
  void TivGetLimitAbility(unsigned int& u) override {
    u = 0;
    RunVoid("TivGetLimitAbility", [&] {
      // The host starts from 0xD0 and may change bits, but 0x30 is added afterwards and cannot be
      // switched off by it. The base body changes nothing, which gives 0xD0 | 0x30 = 0xF0. After a
      // COM error the last step is skipped.
      u = 0xD0;
      m_host.TivGetLimitAbility(u);
      u |= 0x30;
    });
  }
  int TivReleaseRequests() override {
    RunVoid("TivReleaseSimRequests", [&] { m_host.TivReleaseSimRequests(); });
    return 0;
  }
  void TivGetBasicChartForm(CString& s, int k, int& r) override {
    // Both outputs are set first because the base body touches neither; the caller then reads an
    // empty form and 0.
    s.Empty();
    r = 0;
    RunVoid("TivGetBasicChartForm", [&] { m_host.TivGetBasicChartForm(s, k, r); });
  }
  int TivMainFrameRequest() override {
    RunVoid("TivRequestScreenAction", [&] { m_host.TivRequestScreenAction(); });
    return 0;
  }
  void TivSetNoEduSignal(int& n) override {
    // Cleared for the same reason: a host that does not override the virtual leaves 0.
    n = 0;
    RunVoid("TivSetNoEduSignal", [&] { m_host.TivSetNoEduSignal(n); });
  }
  void TivGetAccountPassword(const char* a, CString& p) override {
    RunVoid("TivGetAccountPassword", [&] { m_host.TivGetAccountPassword(a, p); });
  }
  // Returns the caller's own string, emptied, so the reference stays valid as long as that string
  // does.
  CString& TivGetReportTitle(int, CString& t) override {
    t.Empty();
    return t;
  }
  void TivNotifyChartType(int, const char*, void*) override {}
  void TivNotifyChart(const char* a) override {
    RunVoid("TivNotifyChart", [&] { m_host.TivNotifyChart(a); });
  }
  int TivCheckDropCode(int k, const char* c) override {
    // The fallback is 1, the same answer the base body gives, so a COM error does not turn the
    // drop away.
    return Run<int>("TivGetCheckDragNDrop", 1, [&] { return m_host.TivGetCheckDragNDrop(k, c); });
  }
  void* TivGetCopyTradeExtendInfo(void* a, void* b) override {
    return Run<void*>("TivGetCopyTradeExtendInfo", nullptr, [&] { return m_host.TivGetCopyTradeExtendInfo(a, b); });
  }
  void* TivSetupEXSerialize(CArchive& ar, void* p, int a, int b) override {
    return Run<void*>("TivSetupEXSerialize", nullptr, [&] { return m_host.TivSetupEXSerialize(ar, p, a, b); });
  }
  void TivSetExtendSetting(void* a, int b) override {
    RunVoid("TivReserved31", [&] { m_host.TivReserved31(a, b); });
  }
  // Despite its name this slot feeds TivSendOrderRequest, which expects the block as characters;
  // hence the cast.
  void TivSendSystemLog(void* p, int n, void* x) override {
    RunVoid("TivSendOrderRequest", [&] { m_host.TivSendOrderRequest(static_cast<char*>(p), n, x); });
  }
  int TivSendSMS(CString a, CString b, int) override {
    // The arguments go to the host's code-and-name check, and its result is the answer. The third
    // argument is not used.
    const CString code = a, name = b;
    return Run<int>("TivCheckCodeName", 0, [&] { return m_host.TivCheckCodeName(code, name); });
  }
  int TivGetAddOrderKind(int a, const char* c, CPtrArray* l, long k) override {
    return Run<int>("TivGetAddOrderKind", 0, [&] { return m_host.TivGetAddOrderKind(a, c, l, k); });
  }
  int TivGetDelOrderKind(int a, const char* c, CPtrArray* l) override {
    return Run<int>("TivGetDelOrderKind", 0, [&] { return m_host.TivGetDelOrderKind(a, c, l); });
  }
  // Decided here without the host: kind 11 gives 1, other kinds 0.
  int TivIsExtendPriceKind(int k) override { return k == 11 ? 1 : 0; }
  int TivCheckSMSTarget(const char* a) override {
    return Run<int>("TivReserved37", 0, [&] { return m_host.TivReserved37(a); });
  }
  void TivReserved38(int) override {}
  int TivCheckOrderSetting(int a, int b, void* c) override {
    return Run<int>("TivReserved39", 0, [&] { return m_host.TivReserved39(a, b, c); });
  }
  int TivAdjustChartProperty(CHART_PROPERTY*) override { return 0; }
  // The caller's string is emptied and a copy of it returned, so both are empty.
  CString TivGetScreenText(CString& s, CString, int) override {
    s.Empty();
    return s;
  }
  void TivGetInterestGroupList(void* p) override {
    RunVoid("TivGetInterestGroupList", [&] { m_host.TivGetInterestGroupList(p); });
  }
  void TivGetItemListByInterestGroup(void* p) override {
    RunVoid("TivGetItemListByInterestGroup", [&] { m_host.TivGetItemListByInterestGroup(p); });
  }
  // Gives the toolbar's window, whatever the name suggests, and null while there is no toolbar.
  // Reading a handle needs no switch of module state.
  HWND TivGetMainWindow() override { return m_host.m_pToolBar ? m_host.m_pToolBar->GetSafeHwnd() : nullptr; }
  int TivGetInterestKind() override {
    return Run<int>("TivGetInterestKind", 0, [&] { return m_host.TivGetInterestKind(); });
  }
  void TivGetKindList(void* p, int n) override {
    RunVoid("TivGetMenuItemList", [&] { m_host.TivGetMenuItemList(p, n); });
  }
  // The host fills the lists behind p here; u selects which ones, as TivGetCodeLists shows.
  void TivSetSharedBlock(MarketFormulaLists* p, unsigned int u) override {
    RunVoid("TivGetCodeLists", [&] { m_host.TivGetCodeLists(p, u); });
  }
  void TivGetSystemOrderSettingEX(void* a, void* b) override {
    RunVoid("TivGetSystemOrderSettingEX", [&] { m_host.TivGetSystemOrderSettingEX(a, b); });
  }
  void TivSetSystemOrderSettingEX(const char* k, void* a, void* b) override {
    RunVoid("TivSetSystemOrderSettingEX", [&] { m_host.TivSetSystemOrderSettingEX(k, a, b); });
  }
  void TivGetEXAutoModifyPriceKind(const char* c, CPtrArray* l) override {
    RunVoid("TivGetEXAutoModifyPriceKind", [&] { m_host.TivGetEXAutoModifyPriceKind(c, l); });
  }
  int TivGetUserPriceKind(int k) override {
    return Run<int>("TivGetUserPriceKind", 0, [&] { return m_host.TivGetUserPriceKind(k); });
  }
  int TivGetUseSettingOrderEX() override {
    return Run<int>("TivGetUseSettingOrderEX", 0, [&] { return m_host.TivGetUseSettingOrderEX(); });
  }
  void TivSetUserPriceSetup(void* p, int a, int b) override {
    RunVoid("TivSetUserPriceSetup", [&] { m_host.TivSetUserPriceSetup(p, a, b); });
  }
  void TivSetSaveDefaultEXParam(void* p) override {
    RunVoid("TivSetSaveDefaultEXParam", [&] { m_host.TivSetSaveDefaultEXParam(p); });
  }
  void TivGetInterestGroupItems(void* p) override {
    RunVoid("TivReserved55", [&] { m_host.TivReserved55(p); });
  }
  void TivSetChangeTradeEXInfo(int k, void* p) override {
    RunVoid("TivSetChangeTradeEXInfo", [&] { m_host.TivSetChangeTradeEXInfo(k, p); });
  }
  CString TivGetExtraText(CODE_INFO*) override { return CString(); }
  int TivSendPriceLineInfo(unsigned int k, void* p) override {
    return Run<int>("TivSendPriceLineInfo", 0, [&] { return m_host.TivSendPriceLineInfo(k, p); });
  }
  int TivDropOnChart(void* p, CString& c, CString& n) override {
    // Emptied before the call, so a COM error raised early cannot leave the caller with an old
    // code or name.
    c.Empty();
    n.Empty();
    return Run<int>("TivGetCodeFromPosition", 0, [&] { return m_host.TivGetCodeFromPosition(p, c, n); });
  }
  int TivUseTradePassword() override {
    return Run<int>("TivReserved60", 0, [&] { return m_host.TivReserved60(); });
  }
  int TivCanUseSMS() override {
    return Run<int>("TivReserved61", 0, [&] { return m_host.TivReserved61(); });
  }
  int TivCheckOrderAccounts(const char* a, CPtrArray* b) override {
    // As with the drop check, the fallback of 1 equals the base answer.
    return Run<int>("TivReserved62", 1, [&] { return m_host.TivReserved62(a, b); });
  }
  int TivGetMenuMode() override { return 0; }
  void TivGetEXTMenuItem(int, CPtrArray*) override {}
  void TivSetEXTMenuEvent(int) override {}
  void TivNotifyCursorValue(CSubCanvas*, int, HWND, double) override {}
  void TivSetPriceKindName(const char*) override {}
  int TivCheckSignalKeyAccount(const char*) override { return 0; }
  long TivSetEXTAction(int k, void* p) override {
    return Run<long>("TivSetEXTAction", 0, [&] { return m_host.TivSetEXTAction(k, p); });
  }
  int TivPostChartNotice(int w, int l) override {
    // Posted, not sent, so the chart's call returns at once and the host handles the notice later
    // from its message queue. Without a live window the notice is dropped, and 0 is returned
    // either way. Both values are ints, too narrow for a pointer in a 64-bit build.
    if (::IsWindow(m_host.GetSafeHwnd()))
      m_host.PostMessage(WM_TIV_CHART_POST_NOTICE, static_cast<WPARAM>(w), static_cast<LPARAM>(l));
    return 0;
  }
  // Has its own catch because Run would switch the module state. An error gives 0.0, the price the
  // base body also returns when there is no chart.
  double TivGetPriceFX(int w, double* a, double* b) override {
    try {
      return m_host.TivGetMainPrice(w, a, b);
    } catch (const _com_error& e) {
      TRACE("chart host: TivGetMainPrice failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
      return 0.0;
    }
  }
  void TivReserved72(int, int, int) override {}
  // Reaches the same host virtual as TivGetCopyTradeExtendInfo; the two slots differ only in the
  // module state the host runs under.
  void* TivGetCopyTradeExtendInfo2(void* a, void* b) override {
    try {
      return m_host.TivGetCopyTradeExtendInfo(a, b);
    } catch (const _com_error& e) {
      TRACE("chart host: TivGetCopyTradeExtendInfo failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
      return nullptr;
    }
  }
  void TivReserved74(int, int) override {}

 private:
  CTivChartBase& m_host;
};

IMPLEMENT_DYNAMIC(CTivChartBase, CWnd)

CTivChartBase::CTivChartBase() : m_pCallbacks(new Callbacks(this)) {}

CTivChartBase::~CTivChartBase() {
  FreeUserData();
  // OnDestroy normally has emptied this list already; entries are left only when the window's
  // destruction did not run or some were added after it. No stop notices are sent here.
  for (INT_PTR i = 0; i < m_arStrategies.GetSize(); ++i) delete static_cast<CHART_STRATEGY_ENTRY*>(m_arStrategies[i]);
  m_arStrategies.RemoveAll();
  // The chart was given this pointer, so it must have been released first, which OnDestroy does.
  delete m_pCallbacks;
}

// The object stays the host's; a caller must not delete it.
CIFSystemChart* CTivChartBase::ChartInterface() { return m_pCallbacks; }
