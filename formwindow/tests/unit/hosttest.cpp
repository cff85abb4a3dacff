#include "hosttest.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "basekit/cipher.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "instruments.h"

namespace fs = std::filesystem;

namespace hosttest {

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("FormwindowTest") {}
};

void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    ::CoInitialize(nullptr);
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    if (data.fontNormal.GetSafeHandle() == nullptr)
      data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    if (data.fontBold.GetSafeHandle() == nullptr)
      data.fontBold.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

}  // namespace

// ---- The main frame -------------------------------------------------------------------------

FakeMainFrame::FakeMainFrame() {
  CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
}

FakeMainFrame::~FakeMainFrame() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

std::vector<const Sent*> FakeMainFrame::Of(UINT nMsg) const {
  std::vector<const Sent*> out;
  for (const Sent& s : sent)
    if (s.nMsg == nMsg) out.push_back(&s);
  return out;
}

LRESULT FakeMainFrame::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg < WM_USER && nMsg != WM_COMMAND) return CWnd::WindowProc(nMsg, wParam, lParam);
  if (nMsg == WM_TIV_GET_OWNER_SCREEN) return reinterpret_cast<LRESULT>(owner);
  Sent s;
  s.nMsg = nMsg;
  s.wParam = wParam;
  s.lParam = lParam;
  if (nMsg == formwindow::kMsgRequestDataRaw && wParam != 0 && lParam != 0) {
    s.raw = *reinterpret_cast<const RAW_REQUEST_INFO*>(wParam);
    s.request = *reinterpret_cast<const DATA_REQRECORD*>(lParam);
    if (s.raw.nLength > 0) s.data.assign(static_cast<const char*>(s.request.pInData), s.raw.nLength);
  } else if (nMsg == WM_TIV_SEND_ORDER && lParam != 0) {
    s.trade = *reinterpret_cast<const REQ_TRADE*>(lParam);
    if (s.trade.nBodyLen > 0) s.data.assign(reinterpret_cast<const char*>(s.trade.pBody), s.trade.nBodyLen);
  } else if (nMsg == WM_TIV_SEND_INTEGRATION_ORDER && lParam != 0) {
    s.order = *reinterpret_cast<const ORDER_COMMONFRAME*>(lParam);
  } else if (nMsg == WM_TIV_REGISTER_REALTIME && lParam != 0) {
    s.update = *reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
    for (int i = 0; i < s.update.nCount; ++i) s.entries.push_back(s.update.pSetInfo[i]);
  }
  sent.push_back(s);
  auto it = answers.find(nMsg);
  return it != answers.end() ? it->second(wParam, lParam) : 0;
}

// ---- The owning screen and the outer host ---------------------------------------------------

OwnerScreen::OwnerScreen(UINT nScreenTr, int nScreenNo) {
  m_nScreenTR = nScreenTr;
  m_nScreenNo = nScreenNo;
  CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
}

LRESULT OwnerScreen::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_TIV_WRITE_STATUS_TEXT) {
    texts.emplace_back(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
    return 1;
  }
  return CScreenBase::WindowProc(nMsg, wParam, lParam);
}

OuterHost::OuterHost(int nScreenNumber, CWnd* pParent) : screenNumber(nScreenNumber) {
  CreateEx(0, AfxRegisterWndClass(0), "outer", (pParent != nullptr ? WS_CHILD : WS_POPUP) | WS_CLIPCHILDREN, 0, 0, 400,
           300, pParent != nullptr ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

LRESULT OuterHost::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == formwindow::kMsgParentScreenNumber) return screenNumber;
  if (nMsg == WM_COMMAND || nMsg >= WM_USER) {
    got.push_back({nMsg, {wParam, lParam}});
    return 0;
  }
  return CWnd::WindowProc(nMsg, wParam, lParam);
}

// ---- The sink ---------------------------------------------------------------------------------

STDMETHODIMP ScreenSink::QueryInterface(REFIID, void** ppv) {
  *ppv = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP ScreenSink::GetTypeInfoCount(UINT* n) {
  *n = 0;
  return S_OK;
}

STDMETHODIMP ScreenSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT* result, EXCEPINFO*, UINT*) {
  Event e{id, {}};
  for (UINT i = p != nullptr ? p->cArgs : 0; i > 0; --i) {
    VARIANT v;
    VariantInit(&v);
    e.args.push_back(SUCCEEDED(VariantChangeType(&v, &p->rgvarg[i - 1], 0, VT_I4)) ? v.lVal : 0);
  }
  events.push_back(e);
  auto it = textAnswers.find(id);
  if (result != nullptr && it != textAnswers.end()) {
    result->vt = VT_BSTR;
    result->bstrVal = _bstr_t(it->second.c_str()).copy();
  }
  return S_OK;
}

std::vector<ScreenSink::Event> ScreenSink::Of(DISPID id) const {
  std::vector<Event> out;
  for (const Event& e : events)
    if (e.id == id) out.push_back(e);
  return out;
}

bool Advise(CWrappingScreen* pScreen, ScreenSink* pSink) {
  CScreenManager* manager = pScreen != nullptr ? pScreen->GetScreenManager() : nullptr;
  if (manager == nullptr) return false;
  platform::AutomationObject& screen = manager->GetScreen();
  IConnectionPointContainer* container = nullptr;
  if (screen.GetIDispatch(false)->QueryInterface(IID_IConnectionPointContainer,
                                                   reinterpret_cast<void**>(&container)) != S_OK)
    return false;
  IConnectionPoint* point = nullptr;
  const HRESULT found = container->FindConnectionPoint(screen.automationClass().eventIid, &point);
  container->Release();
  if (found != S_OK) return false;
  DWORD cookie = 0;
  const HRESULT advised = point->Advise(pSink, &cookie);
  point->Release();
  return advised == S_OK;
}

// ---- The monitor ------------------------------------------------------------------------------

MonitorWindow::MonitorWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.lpszClassName = formwindow::kTrMonitorClass;
  AfxRegisterClass(&wc);
  CreateEx(0, formwindow::kTrMonitorClass, "monitor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
}

MonitorWindow::~MonitorWindow() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

LRESULT MonitorWindow::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_COPYDATA) {
    const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    copies.emplace_back(block->dwData, std::string(static_cast<const char*>(block->lpData), block->cbData));
    return 1;
  }
  return CWnd::WindowProc(nMsg, wParam, lParam);
}

// ---- The fixture ------------------------------------------------------------------------------

std::vector<std::string>& Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

namespace {
int RecordBox(HWND, LPCSTR lpszText, LPCSTR, UINT) {
  Boxes().emplace_back(lpszText != nullptr ? lpszText : "");
  return IDOK;
}
AFX_MESSAGEBOX_HOOK g_previousBoxHook = nullptr;
}  // namespace

std::string HostTest::OnlyBox() {
  EXPECT_EQ(Boxes().size(), 1u);
  return Boxes().size() == 1 ? Boxes()[0] : std::string();
}

void HostTest::SetUp() {
  EnsureApp();
  Boxes().clear();
  g_previousBoxHook = AfxSetMessageBoxHook(&RecordBox);
  dist_ = fs::current_path().string();
  char pattern[] = "/tmp/formwindow-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(dir_.c_str()));
  CScriptBaseWnd::s_bLoggingScript = 0;
  frame_ = new FakeMainFrame;
  oldMain_ = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = frame_;
  WriteForm("t");
}

void HostTest::TearDown() {
  delete host_;
  host_ = nullptr;
  delete outer_;
  outer_ = nullptr;
  delete owner_;
  owner_ = nullptr;
  AfxGetApp()->m_pMainWnd = oldMain_;
  AfxSetMessageBoxHook(g_previousBoxHook);
  delete frame_;
  frame_ = nullptr;
  CCodeTableMan::ResetCodeTableOnMemory();
  CMainMenuMan::ResetScriptList(0);
  CMainMenuMan::ResetMainMenuOnMemory();
  ::SetCurrentDirectory(dist_.c_str());
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void HostTest::WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path path = Path(name);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void HostTest::WriteForm(const std::string& name) {
  std::string text =
      "<Form FormName=\"t\"><Rect Left=\"0\" Top=\"0\" Right=\"200\" Bottom=\"100\"/>"
      "<Property BkDSPKind=\"0\" clrBkgnd=\"255\" FixBkgnd=\"0\"/><Controls/>"
      "<Script Language=\"JavaScript\" EKey=\"111111111111111111\">var n = 0;</Script></Form>";
  CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
  WriteFile("map/Builder/" + name + ".qsf", text);
}

void HostTest::LoadSymbols() {
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", reinterpret_cast<const char*>(u8"上期所")},
                   {"CFFEX", reinterpret_cast<const char*>(u8"中金所")}};
  auto future = [](const char* exchange, const char* code, double tick) {
    instruments::Instrument in;
    in.exchange = exchange;
    in.code = code;
    in.name = code;
    in.product = std::string(code).substr(0, 2);
    in.productName = in.product;
    in.month = 2701;
    in.multiplier = 5;
    in.tick = tick;
    in.openDate = 20260101;
    in.expireDate = in.startDelivDate = in.endDelivDate = 20270115;
    in.preSettle = 70000;
    in.upperLimit = 75000;
    in.lowerLimit = 65000;
    in.longMargin = in.shortMargin = 0.1;
    in.maxLimitVolume = 10;
    in.file = std::string(exchange) + ".csv";
    return in;
  };
  set.instruments = {future("SHFE", "cu2701", 10), future("CFFEX", "IF2701", 0.02)};
  instruments::WriteCodeTables(set, dir_);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
}

void HostTest::LoadMenus() {
  for (const char* name : {"Table/menu.tbl", "Table/menu_china.tbl", "TivLib.ini"}) {
    std::error_code ignored;
    fs::create_directories(fs::path(Path(name)).parent_path(), ignored);
    fs::copy_file(fs::path(dist_) / name, Path(name), fs::copy_options::overwrite_existing, ignored);
  }
  CMainMenuMan::ConvUserLevel("S1demo01");
  CMainMenuMan::ResetMainMenuOnMemory();
  ASSERT_EQ(CMainMenuMan::LoadScriptList(0), 1);
}

bool HostTest::MakeHost(bool withOwner, CWnd* pOuterParent) {
  outer_ = new OuterHost(215, pOuterParent);
  if (withOwner) {
    owner_ = new OwnerScreen(2150, 215);
    frame_->owner = owner_;
  }
  host_ = new TestHost;
  CRect client(0, 0, 400, 300);
  if (!host_->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, outer_, 1, CString("t"))) return false;
  return Facade() != nullptr && Advise(Facade(), &sink_);
}

int HostTest::Request(int nTrCode, int nKind, int nSelector, std::string& data, int nContinuation, int nReplyForm) {
  SCRIPT_REQUEST request{nTrCode, static_cast<int>(data.size()), nKind, nSelector, nReplyForm,
                         reinterpret_cast<BYTE*>(data.data())};
  return host_->OnSetBaseFormReqData(Facade(), reinterpret_cast<BYTE*>(&request), nContinuation);
}

std::string HostTest::Reply(HWND hScreen, int nTrCode, int nResult, const std::string& body, bool bContinuation,
                            const char* lpszMessage) {
  DATA_RCVHEADER head;
  std::memset(&head, 0, sizeof head);
  head.nDeviceID = 1;
  std::memset(head.szReqTag, ' ', sizeof head.szReqTag);
  char tag[32];
  std::snprintf(tag, sizeof tag, "SCRIPT%x", static_cast<unsigned>(gateway::HandleToInt(hScreen)));
  std::memcpy(head.szReqTag, tag, std::strlen(tag));
  if (bContinuation) head.szReqTag[14] = '1';
  head.nResult = nResult;
  head.nTrCode = nTrCode;
  std::memcpy(head.szMessage, lpszMessage, std::min(std::strlen(lpszMessage), sizeof head.szMessage));
  return std::string(reinterpret_cast<const char*>(&head), sizeof head) + body;
}

TRADE_NOTIFY_HEADER HostTest::Notice(HWND hScreen, HWND hHost, int nRequestKind, int nTrCode, int nKind, int nResult,
                                     int nLength) {
  TRADE_NOTIFY_HEADER head;
  std::memset(&head, 0, sizeof head);
  head.szReqTag[0] = static_cast<char>(nRequestKind);
  char text[32];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(gateway::HandleToInt(hScreen)));
  std::memcpy(head.szReqTag + 1, text, std::strlen(text));
  std::snprintf(text, sizeof text, "%d", nTrCode);
  std::memcpy(head.szReqTag + 9, text, std::strlen(text));
  head.nReqWnd = gateway::HandleToInt(hHost);
  head.nNoticeKind = nKind;
  head.nResult = nResult;
  head.nDataLen = nLength;
  return head;
}

std::string HostTest::OrderData(LONG nSymbolHandle, int nPriceType) {
  SCRIPT_ORDER_DATA d;
  std::memset(&d, 0, sizeof d);
  d.nHeader = 2;
  d.nOrderKind = ORDERKIND_BUY_OPEN;
  d.cConfirmMode = '0';
  std::memcpy(d.szAccountNo, "demo01", 6);
  std::memcpy(d.szPassword, "pw-secret", 9);
  d.nQty = 1;
  d.nPrice = 75000;
  d.nPriceType = nPriceType;
  d.nOrderCond = 0;
  d.cReserved5 = '1';
  d.nRefPrice = 70000;
  d.cErrOrderCheck = '1';
  const int repeat = 1, today = 1;
  std::memcpy(d.reserved6, &repeat, 4);
  std::memcpy(d.reserved6 + 4, &today, 4);
  d.nHedgeMode = 1;
  d.nReplaceKind = 0;
  d.nSymbolHandle = nSymbolHandle;
  return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

}  // namespace hosttest
