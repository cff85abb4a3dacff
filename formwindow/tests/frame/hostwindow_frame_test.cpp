// The host window in the connected terminal: the real main frame, its data-server connection
// to hostsim and, for orders and pushes, its exchange connection to the simulated exchange.
// The test makes the runtime's calls itself and watches the screen's Screen object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../terminal/orderquestions.h"
#include "basekit/cipher.h"
#include "basekit/convert.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "dock.h"
#include "formparts/containers.h"
#include "formparts/form.h"
#include "formparts/textobjects.h"
#include "formrunner/scripthost.h"
#include "formrunner/subscreens.h"
#include "formrunner/tr.h"
#include "formwindow/hostwindow.h"
#include "gateway/orderrecords.h"
#include "gateway/rtregister.h"
#include "platform/testing/capture.h"
#include "cx_engine.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace {

using termtest::PumpUntil;

std::string Hex(HWND h) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(gateway::HandleToInt(h)));
  return text;
}

// Receives the Screen object's events.
class Sink : public IDispatch {
 public:
  std::vector<std::pair<DISPID, std::vector<long>>> events;
  size_t Count(DISPID id) const {
    size_t n = 0;
    for (const auto& e : events) n += e.first == id ? 1 : 0;
    return n;
  }
  std::vector<long> Last(DISPID id) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->first == id) return it->second;
    return {};
  }
  STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
    *ppv = static_cast<IDispatch*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    std::vector<long> args;
    for (UINT i = p != nullptr ? p->cArgs : 0; i > 0; --i) {
      VARIANT v;
      VariantInit(&v);
      args.push_back(SUCCEEDED(VariantChangeType(&v, &p->rgvarg[i - 1], 0, VT_I4)) ? v.lVal : 0);
    }
    events.emplace_back(id, args);
    return S_OK;
  }
};

bool Advise(CWrappingScreen* screen, Sink* sink) {
  CScreenManager* manager = screen->GetScreenManager();
  if (manager == nullptr) return false;
  platform::AutomationObject& object = manager->GetScreen();
  IConnectionPointContainer* container = nullptr;
  if (object.GetIDispatch(false)->QueryInterface(IID_IConnectionPointContainer,
                                                   reinterpret_cast<void**>(&container)) != S_OK)
    return false;
  IConnectionPoint* point = nullptr;
  const HRESULT found = container->FindConnectionPoint(object.automationClass().eventIid, &point);
  container->Release();
  if (found != S_OK) return false;
  DWORD cookie = 0;
  const HRESULT advised = point->Advise(sink, &cookie);
  point->Release();
  return advised == S_OK;
}

// The docked screen that holds the host: its status line and its screen number.
class StatusScreen : public CScreenBase {
 public:
  std::vector<std::string> texts;
  StatusScreen() {
    m_nScreenTR = 215;
    m_nScreenNo = 215;
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_WRITE_STATUS_TEXT) {
      texts.emplace_back(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
      return 1;
    }
    if (nMsg == formwindow::kMsgParentScreenNumber) return 215;
    return CScreenBase::WindowProc(nMsg, wParam, lParam);
  }
};

// The facade whose pushes the test sees, with the head the host reads from them.
class PushFacade : public CWrappingScreen {
 public:
  explicit PushFacade(CScriptBaseWnd* host) : host_(host) {}
  std::vector<AUTO_RCV_INFO> pushes;
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    AUTO_RCV_INFO info{};
    if (pData != nullptr && nLen > 0) host_->OnGetBaseFormAUTORCVINFO(&info, pData);
    pushes.push_back(info);
    CWrappingScreen::RcvAutoUpdateData(nLen, pData);  // on to the screen's TR layer
    return 1;
  }

 private:
  CScriptBaseWnd* host_;
};

// The host, with the heads of the replies and notices that reach it.
class FrameHost : public CScriptBaseWnd {
 public:
  std::vector<std::string> replyTags;
  std::vector<int> notices;
  std::vector<std::string> noticeTexts;  // kind/result/request kind/window

 protected:
  CWrappingScreen* CreateWrappingScreen() override { return new PushFacade(this); }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_RCV_DATA && lParam != 0)
      replyTags.emplace_back(reinterpret_cast<const DATA_RCVHEADER*>(lParam)->szReqTag, 20);
    if (nMsg == WM_TIV_NOTIFY_TRADE && wParam != 0) {
      const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
      notices.push_back(head->nNoticeKind);
      noticeTexts.push_back(std::to_string(head->nNoticeKind) + "/" + std::to_string(head->nResult) + "/" +
                            std::to_string(static_cast<int>(head->szReqTag[0])) + "/" +
                            std::to_string(head->nReqWnd == gateway::HandleToInt(GetSafeHwnd())) + "/" +
                            std::to_string(head->nDataLen) +
                            (head->nResult != 0 && lParam != 0 && head->nDataLen > 0
                                 ? "/" + std::string(reinterpret_cast<const char*>(lParam), head->nDataLen)
                                 : std::string()));
    }
    return CScriptBaseWnd::WindowProc(nMsg, wParam, lParam);
  }
};

class HostFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  void SetUp() override {
    ::CoInitialize(nullptr);  // the form reader's documents
    program_ = std::filesystem::current_path();
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    WriteForm("t");
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 400, 300), &host_, 1));
    host = new FrameHost;
    ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 400, 300), &owner_, 1,
                             CString("0215"), CString("t")));
    ASSERT_NE(host->GetWrappingScreen(), nullptr);
    ASSERT_TRUE(Advise(host->GetWrappingScreen(), &sink));
  }
  void DestroyScreen() override {
    delete host;
    host = nullptr;
    if (::IsWindow(owner_.GetSafeHwnd())) owner_.DestroyWindow();
  }
  void WriteForm(const std::string& name) {
    std::string text =
        "<Form FormName=\"t\"><Rect Left=\"0\" Top=\"0\" Right=\"200\" Bottom=\"100\"/>"
        "<Property BkDSPKind=\"0\" clrBkgnd=\"255\" FixBkgnd=\"0\"/><Controls/>"
        "<Script Language=\"JavaScript\" EKey=\"111111111111111111\">var n = 0;</Script></Form>";
    CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
    std::filesystem::create_directories(folder_->File("map/Builder"));
    folder_->Write("map/Builder/" + name + ".qsf", text);
  }
  CWrappingScreen* Facade() const { return host->GetWrappingScreen(); }
  std::string Notices() const {
    std::string text = "notices:";
    for (const auto& n : host->noticeTexts) text += " " + n;
    return text;
  }
  HWND ScreenHwnd() const { return Facade()->GetScreenWnd()->GetSafeHwnd(); }
  static std::string Key(const char* exchange, const char* code) {
    std::string key(40, ' ');
    std::memcpy(key.data(), exchange, std::strlen(exchange));
    std::memcpy(key.data() + 9, code, std::strlen(code));
    return key;
  }
  int Request(CWrappingScreen* screen, int tr, int kind, int selector, std::string& data, int continuation = 0) {
    SCRIPT_REQUEST request{tr, static_cast<int>(data.size()), kind, selector, 0, reinterpret_cast<BYTE*>(data.data())};
    return host->OnSetBaseFormReqData(screen, reinterpret_cast<BYTE*>(&request), continuation);
  }

  // The delivered menu tables in the test's folder.
  void CopyMenus() {
    std::filesystem::create_directories(folder_->File("Table"));
    for (const char* name : {"Table/menu.tbl", "Table/menu_china.tbl"})
      std::filesystem::copy_file(program_ / name, folder_->File(name),
                                 std::filesystem::copy_options::overwrite_existing);
    CMainMenuMan::ConvUserLevel("S1demo01");
    CMainMenuMan::ResetMainMenuOnMemory();
  }

  std::filesystem::path program_;
  StatusScreen owner_;
  FrameHost* host = nullptr;
  Sink sink;
};

constexpr DISPID kDataLoadEX = CScreen::eventNotifyDataLoadEX;

TEST_F(HostFrameTest, ASnapshotRequestComesBackToTheScreenThatAsked) {
  std::string key = Key("SHFE", "cu2701");
  EXPECT_NE(Request(Facade(), 1130, 0, 0, key), 0);
  ASSERT_TRUE(PumpUntil([&] { return sink.Count(kDataLoadEX) == 1; }));
  EXPECT_EQ(sink.Last(kDataLoadEX), (std::vector<long>{1130, 537}));
  ASSERT_EQ(host->replyTags.size(), 1u);
  std::string tag = "SCRIPT" + Hex(ScreenHwnd());
  tag.resize(20, ' ');
  EXPECT_EQ(host->replyTags[0], tag);
  ASSERT_GE(owner_.texts.size(), 2u);
  EXPECT_EQ(owner_.texts[owner_.texts.size() - 2], "查询中...");
  EXPECT_EQ(owner_.texts.back(), "已正常处理.");

  // A continuation carries '1' at tag byte 14 and comes back as one.
  key = Key("SHFE", "cu2701");
  Request(Facade(), 1130, 0, 0, key, 1);
  ASSERT_TRUE(PumpUntil([&] { return sink.Count(kDataLoadEX) == 2; }));
  ASSERT_EQ(host->replyTags.size(), 2u);
  EXPECT_EQ(host->replyTags[1][14], '1');

  // An unknown symbol: the server's error ends the request with no data.
  std::string unknown = Key("SHFE", "zz9999");
  Request(Facade(), 1130, 0, 0, unknown);
  ASSERT_TRUE(PumpUntil([&] { return sink.Count(kDataLoadEX) == 3; }));
  EXPECT_EQ(sink.Last(kDataLoadEX), (std::vector<long>{1130, 0}));
  EXPECT_NE(owner_.texts.back(), "已正常处理.");
  EXPECT_FALSE(owner_.texts.back().empty());
}

TEST_F(HostFrameTest, ASubScreenGetsItsOwnReplyAndStrayRepliesAreDropped) {
  WriteForm("sub");
  CWrappingScreen sub(1);
  ASSERT_EQ(sub.LoadScreen(CWrappingScreen::GetScreenPath("sub"), CRect(0, 0, 100, 50), Facade()->GetScreenWnd(),
                           static_cast<_IFBaseForm*>(host), 2, -1),
            1);
  Sink subSink;
  ASSERT_TRUE(Advise(&sub, &subSink));
  std::string key = Key("SHFE", "cu2701");
  Request(&sub, 1130, 0, 0, key);
  ASSERT_TRUE(PumpUntil([&] { return subSink.Count(kDataLoadEX) == 1; }));
  EXPECT_EQ(sink.Count(kDataLoadEX), 0u);

  // A reply naming a window that is no screen's is dropped.
  std::string stray(sizeof(DATA_RCVHEADER), '\0');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(stray.data());
  std::memset(head->szReqTag, ' ', 20);
  const std::string tag = "SCRIPT" + Hex(owner_.GetSafeHwnd());
  std::memcpy(head->szReqTag, tag.data(), tag.size());
  head->nTrCode = 1130;
  EXPECT_EQ(host->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(stray.data())), 0);
  EXPECT_EQ(sink.Count(kDataLoadEX) + subSink.Count(kDataLoadEX), 1u);
  sub.DestroyScreen();
}

TEST_F(HostFrameTest, CodeListsAreAnsweredByTheServer) {
  const std::string entries = Key("SHFE", "cu2701") + "F" + Key("CFFEX", "IF2701") + "F";
  host->OnSetBaseFormDataCodeList(Facade(), CString(entries.c_str()), 0, 1239);
  ASSERT_TRUE(PumpUntil([&] { return sink.Count(kDataLoadEX) == 1; }));
  EXPECT_EQ(sink.Last(kDataLoadEX), (std::vector<long>{1239, 8 + 2 * 79}));
  host->OnSetBaseFormDataCodeList(Facade(), CString(entries.c_str()), 0, 1004);
  ASSERT_TRUE(PumpUntil([&] { return sink.Count(kDataLoadEX) == 2; }));
  EXPECT_EQ(sink.Last(kDataLoadEX), (std::vector<long>{1004, 4 + 2 * 194}));
}

class HostExchangeFrameTest : public HostFrameTest {
 protected:
  bool WithExchange() const override { return true; }
  // A lot of copper carried from yesterday, for the position query.
  void ConfigureExchange(ctpsim::ExchangeOptions& x) override { x.accountsText += "position=cu2701:long:1:78000\n"; }
  void SetUp() override {
    // The screen is an order screen of the menu: its host listens to account updates.
    HostFrameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  }
};

TEST_F(HostExchangeFrameTest, RegisteredSymbolsArePushedToTheFacade) {
  std::string entry = std::string("SHFE     ") + "cu2701" + std::string(25, ' ') + "1";
  const int bits = AUTOUPDATE_BIT_TICK;
  entry.append(reinterpret_cast<const char*>(&bits), 4);
  SCRIPT_REALTIME_LIST list{1, 1, reinterpret_cast<BYTE*>(entry.data())};
  EXPECT_NE(host->OnSetBaseFormReqUpdate(Facade(), reinterpret_cast<BYTE*>(&list), 1), 0);
  auto* facade = static_cast<PushFacade*>(Facade());
  bool pushed = false;
  for (int i = 0; i < 40 && !pushed; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    pushed = PumpUntil([&] { return !facade->pushes.empty(); }, 250);
  }
  ASSERT_TRUE(pushed);
  EXPECT_EQ(facade->pushes[0].nTrCode, TIV_PUSH_FIRST_TICK);
  EXPECT_NE(facade->pushes[0].pData, nullptr);
  list.nOnOff = 0;
  host->OnSetBaseFormReqUpdate(Facade(), reinterpret_cast<BYTE*>(&list), 1);
}

TEST_F(HostExchangeFrameTest, APositionQueryCarriesTheBrokerAndItsAnswerTheHead) {
  // The runtime's 35-byte head, then the body: broker (filled by the host) and account.
  std::string data(35, '\0');
  data += std::string(11, '\0') + "demo01" + std::string(7, '\0');
  ASSERT_EQ(data.size(), 59u);
  EXPECT_EQ(Request(Facade(), orders::kTrQueryPositions, 2, 1, data), 3);
  EXPECT_EQ(data.substr(35, 4), "9999");
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& e : sink.events)
      if (e.first == kDataLoadEX && e.second.size() == 2 && e.second[0] == orders::kTrQueryPositions &&
          e.second[1] >= 35)
        return true;  // the answer behind the 35 zero bytes of the head
    return false;
  }, 15000)) << Notices();
  // Too short for its account field: refused before the main frame.
  std::string shortData(58, '\0');
  EXPECT_EQ(Request(Facade(), orders::kTrQueryPositions, 2, 1, shortData), 0);
}

TEST_F(HostExchangeFrameTest, AnOrderAtTheLimitUpPriceIsFilled) {
  WriteForm("0215");
  CopyMenus();
  ASSERT_EQ(CMainMenuMan::LoadScriptList(0), 1);
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID("0215");
  ASSERT_NE(menu, nullptr);
  menu->orderScreen = '1';
  // A second host of the order screen: it registers for account updates at its start.
  delete host;
  host = new FrameHost;
  ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &owner_, 2, CString("t")));
  ASSERT_TRUE(host->IsAccountListener());
  ASSERT_TRUE(Advise(Facade(), &sink));

  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 1);
  ASSERT_NE(cu, nullptr);
  SCRIPT_ORDER_DATA order;
  std::memset(&order, 0, sizeof order);
  order.nHeader = 2;
  order.nOrderKind = ORDERKIND_BUY_OPEN;
  order.cConfirmMode = '0';
  std::memcpy(order.szAccountNo, "demo01", 6);
  std::memcpy(order.szPassword, "pw-demo01", 9);
  order.nQty = 1;
  order.nPrice = 83390;  // the limit-up price
  order.nPriceType = orders::kPriceLimit;
  order.cReserved5 = ' ';
  order.cErrOrderCheck = '0';
  const int one = 1;
  std::memcpy(order.reserved6, &one, 4);
  std::memcpy(order.reserved6 + 4, &one, 4);
  order.nSymbolHandle = CScriptHandles::Instance().AddSymbol(cu);
  std::string data(reinterpret_cast<const char*>(&order), sizeof order);
  // The form asks for no confirmation; the order settings' confirmation comes all the same.
  const UINT_PTR answers = formtest::Questions::Arm(IDOK, IDNO);
  ASSERT_EQ(Request(Facade(), 53000, 3, 1, data), 3);
  ::KillTimer(nullptr, answers);
  EXPECT_EQ(formtest::Questions::asked, std::vector<std::string>{"confirm"});
  // The order answer reaches the host, its message the status line; the exchange fills it.
  auto answered = [&] {
    for (int n : host->notices)
      if (n == orders::kNoticeOrderAnswer) return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil(answered, 15000)) << Notices();
  EXPECT_GE(sink.Count(kDataLoadEX), 1u);
  EXPECT_EQ(sink.Last(kDataLoadEX).front(), 53000);
  ASSERT_FALSE(owner_.texts.empty());
  EXPECT_NE(owner_.texts.back(), "查询中...");
  auto filled = [&] {
    bool traded = false;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      const ctpsim::AccountState* a = e.Account("9999/demo01");
      if (a == nullptr) return;
      for (const auto& t : a->trades) traded = traded || std::string(t.InstrumentID) == "cu2701";
    });
    return traded;
  };
  EXPECT_TRUE(PumpUntil(filled, 15000));

  // An unknown symbol handle is refused before the main frame sees it.
  const size_t before = sink.Count(kDataLoadEX);
  order.nSymbolHandle = 0x7FFFFFF0;
  data.assign(reinterpret_cast<const char*>(&order), sizeof order);
  EXPECT_EQ(Request(Facade(), 53000, 3, 1, data), 0);
  EXPECT_EQ(sink.Count(kDataLoadEX), before + 1);
  EXPECT_EQ(sink.Last(kDataLoadEX), (std::vector<long>{53000, 0}));
  EXPECT_EQ(owner_.texts.back(), "error");
}

// A form of drawn statics bound to the quote snapshot (TR 1130 by its table T0001) and to
// the real-time quotes (A50000), with the form's real-time thread.
class FormWriter : public formparts::CBaseForm {
 public:
  FormWriter() {
    SetLoadingSize(CSize(360, 120));
    SetDefRect(CRect(0, 0, 360, 120));
    SetFormName("quote");
  }
  formparts::CBaseObject* GetBaseObject(int nIndex) override {
    return nIndex >= 0 && nIndex < static_cast<int>(objects.size()) ? objects[static_cast<size_t>(nIndex)].get()
                                                                     : nullptr;
  }
  formparts::CBaseStatic* AddStatic(const char* lpszName, CRect rect, int nID) {
    auto* object = static_cast<formparts::CBaseStatic*>(formparts::CBaseForm::GetNewBaseObject("Static"));
    object->SetTypeName("Static");
    object->SetName(lpszName);
    object->SetRect(rect);
    object->SetCtrlID(nID);
    object->SetDrawObject(TRUE);
    object->SetTRID(1);
    objects.emplace_back(object);
    return object;
  }
  std::vector<std::unique_ptr<formparts::CBaseObject>> objects;
};

class HostTrFrameTest : public HostExchangeFrameTest {
 protected:
  void SetUp() override {
    HostExchangeFrameTest::SetUp();
    if (HasFatalFailure()) return;
    // The delivered TR tables and dictionary, read from the program folder as the terminal does.
    std::filesystem::create_directories(folder_->File("TRTable"));
    for (const char* name : {"TRTable/DataControl.dct", "TRTable/T0001.tbl", "TRTable/A50000.tbl"})
      std::filesystem::copy_file(program_ / name, folder_->File(name),
                                 std::filesystem::copy_options::overwrite_existing);
    FormWriter form;
    formparts::CBaseStatic* code = form.AddStatic("code", CRect(10, 10, 170, 40), 101);
    code->SetTitle("SHFE     cu2701");  // exchange in 9, then the code
    code->SetREQDID(1000);
    code->SetREQDataIndex(1);
    code->SetRCVDID(1000);
    code->SetRCVDataIndex(1);
    code->SetAutoREQ(TRUE);
    formparts::CBaseStatic* price = form.AddStatic("price", CRect(180, 10, 350, 40), 102);
    price->SetRCVDID(1010);
    price->SetRCVDataIndex(2);
    formparts::CBaseStatic* volume = form.AddStatic("volume", CRect(180, 50, 350, 80), 103);
    volume->SetRCVDID(1013);
    volume->SetRCVDataIndex(5);
    form.GetTRList().Add(formrunner::kRealtimeQuoteTR);
    form.SetThreadFlag(TRUE);
    form.SetThreadSec(50);
    formparts::CEventEntryArray entries;
    for (const char* c = "111111111111111111"; *c != '\0'; ++c) entries.Add({formparts::kEventKindScript, *c == '1'});
    form.SetScriptCode("var n = 0;", nullptr);
    form.SetCheckItemArray(&entries);
    form.SaveForm(folder_->File("map/Builder/quote.qsf").c_str());

    delete host;
    host = new FrameHost;
    ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &owner_, 3, CString("0215"),
                             CString("quote")));
    ASSERT_NE(Manager(), nullptr);
    ASSERT_NE(Manager()->GetTRManager(), nullptr);
    ASSERT_TRUE(Advise(Facade(), &sink));
  }
  CScreenManager* Manager() const { return Facade() != nullptr ? Facade()->GetScreenManager() : nullptr; }
  std::string State() {
    std::string text = "events:";
    for (const auto& e : sink.events) text += " " + std::to_string(e.first);
    text += " status:";
    for (const auto& t : owner_.texts) text += " [" + t + "]";
    for (CBaseTREntity* e : Manager()->GetTRManager()->GetEntities())
      text += " tr" + std::to_string(e->GetTRNumber()) +
              (e->IsUsable() ? " usable" : " " + std::string(e->GetTableError()));
    text += " price '" + Shown("price") + "' code '" + Shown("code") + "'";
    return text;
  }
  std::string Shown(const char* lpszName) const {
    for (CIFControl* control : Manager()->GetControls())
      if (control->GetBaseObject()->GetName() == lpszName) return std::string(control->GetBaseObject()->GetTitle());
    return "?";
  }
  static double Number(const std::string& text) { return std::atof(ReConvComma(CString(text.c_str()))); }
  double ExchangeLast() {
    double last = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::InstrumentState* s = e.market().Find("cu2701")) last = s->last;
    });
    return last;
  }
};

TEST_F(HostTrFrameTest, ABoundFormFillsFromTheSnapshotAndFollowsTheExchangesTicks) {
  ASSERT_NE(Manager()->GetTRManager()->GetRealtimeThread(), nullptr) << "the form asks for its thread";
  host->InitScreen(0);  // "OnCreate", then the automatic request of the code's TR
  ASSERT_TRUE(PumpUntil([&] {
    return !Shown("price").empty() && sink.Count(CScreen::eventNotifyDataLoadFinished) == 1;
  })) << State();
  EXPECT_EQ(sink.Count(kDataLoadEX), 0u) << "the reply is the entity's, not raw data";
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 1);
  ASSERT_NE(cu, nullptr);
  const std::string snap = Snapshot(cu);
  ASSERT_GE(snap.size(), 56u);
  EXPECT_DOUBLE_EQ(Number(Shown("price")), Number(snap.substr(40, 16))) << Shown("price");

  // The reply's symbol was registered: the exchange subscribed it and its first quote came.
  auto* facade = static_cast<PushFacade*>(Facade());
  auto firstQuote = [&] {
    for (const AUTO_RCV_INFO& p : facade->pushes)
      if (p.nTrCode == formrunner::kRealtimeFirstQuoteTR) return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil(firstQuote, 5000)) << facade->pushes.size() << " pushes";

  // Ticks reach the statics through the form's thread, in batches.
  bool followed = false;
  for (int i = 0; i < 60 && !followed; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    const double last = ExchangeLast();
    followed = i >= 3 && PumpUntil([&] { return Number(Shown("price")) == last; }, 500);
  }
  EXPECT_TRUE(followed) << Shown("price") << " against " << ExchangeLast();
  const size_t spread = sink.Count(CScreen::eventNotifyAutoUpdate);
  EXPECT_GE(spread, 1u);
  EXPECT_LE(spread, facade->pushes.size()) << "never more spreads than pushes";
  EXPECT_FALSE(Shown("volume").empty());

  const char* dir = std::getenv("FORMWINDOW_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : FORMWINDOW_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  PumpUntil([] { return false; }, 100);
  CRect rc;
  host->GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/userscreen-quote-ticks.png", &rc));

  // The screen goes: its symbol is unregistered and its thread stops.
  const size_t pushes = facade->pushes.size();
  Facade()->DestroyScreen();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(facade->pushes.size(), pushes) << "no pushes after the screen went";
}

// Screens inside a screen at work: split panes and a tab page of the bound quote form, each
// asking the real main frame for TR 1130 through the one host and filled by its own reply.
class NestedTrFrameTest : public HostTrFrameTest {
 protected:
  void SetUp() override {
    HostTrFrameTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::copy_file(folder_->File("map/Builder/quote.qsf"), folder_->File("map/Builder/quote2.qsf"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  void Open(const char* lpszForm) {
    delete host;
    host = new FrameHost;
    ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &owner_, 3, CString("0215"),
                             CString(lpszForm)));
    ASSERT_NE(Manager(), nullptr);
  }
  static std::string PriceOf(CWrappingScreen* screen) {
    CScreenManager* manager = screen != nullptr ? screen->GetScreenManager() : nullptr;
    if (manager == nullptr) return "?";
    for (CIFControl* control : manager->GetControls())
      if (control->GetBaseObject()->GetName() == "price") return std::string(control->GetBaseObject()->GetTitle());
    return "?";
  }
  bool Tagged(CWrappingScreen* screen) const {
    std::string tag = "SCRIPT" + Hex(screen->GetScreenWnd()->GetSafeHwnd());
    tag.resize(20, ' ');
    for (const std::string& t : host->replyTags)
      if (t == tag) return true;
    return false;
  }
};

TEST_F(NestedTrFrameTest, SplitPanesAndATabPageEachGetTheirOwnSnapshot) {
  FormWriter split;
  split.SetSplitMode(2);
  split.SetFirstScrnTitle("quote");
  split.SetSecondScrnTitle("quote2");
  split.SetSplitterWidth(180);
  split.SaveForm(folder_->File("map/Builder/split.qsf").c_str());
  Open("split");
  CScreenSplitterWnd* splitter = Manager()->GetSplitter();
  ASSERT_NE(splitter, nullptr);
  ASSERT_EQ(splitter->PaneManagers().size(), 2u);
  CWrappingScreen* first = splitter->GetFirstPane()->GetScreen();
  CWrappingScreen* second = splitter->GetLastPane()->GetScreen();
  host->InitScreen(0);  // both panes start and send their automatic requests
  ASSERT_TRUE(PumpUntil([&] { return !PriceOf(first).empty() && !PriceOf(second).empty(); }))
      << PriceOf(first) << " / " << PriceOf(second);
  EXPECT_TRUE(Tagged(first));
  EXPECT_TRUE(Tagged(second));
  EXPECT_FALSE(Tagged(Facade())) << "the split screen itself asked for nothing";

  FormWriter tabbed;
  auto* tab = static_cast<formparts::CBaseTab*>(tabbed.formparts::CBaseForm::GetNewBaseObject("Tab"));
  tab->SetTypeName("Tab");
  tab->SetName("tabs");
  tab->SetRect(CRect(0, 0, 360, 120));
  tab->SetCtrlID(60);
  tab->SetItemDestroy(FALSE);
  tab->SetItemCount(2);
  tab->GetBaseTab(0)->strTitle = "铜";
  tab->GetBaseTab(0)->strScreen = "quote";
  tab->GetBaseTab(1)->strTitle = "铜 2";
  tab->GetBaseTab(1)->strScreen = "quote2";
  tabbed.objects.emplace_back(tab);
  tabbed.SaveForm(folder_->File("map/Builder/tabbed.qsf").c_str());
  Open("tabbed");
  host->InitScreen(0);
  CQVScriptTab* control = nullptr;
  for (CIFControl* c : Manager()->GetEmbeddingControls()) control = dynamic_cast<CQVScriptTab*>(c);
  ASSERT_NE(control, nullptr);
  CWrappingScreen* page = control->GetPage(0);
  ASSERT_TRUE(PumpUntil([&] { return !PriceOf(page).empty(); })) << PriceOf(page);
  EXPECT_TRUE(Tagged(page));
  control->SelectTab(1);  // the second page loads and asks in its turn
  CWrappingScreen* other = control->GetPage(1);
  ASSERT_TRUE(PumpUntil([&] { return !PriceOf(other).empty(); })) << PriceOf(other);
  EXPECT_TRUE(Tagged(other));
}

}  // namespace
