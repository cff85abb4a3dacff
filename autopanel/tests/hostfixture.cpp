// The host tests' application, terminal stand-in, code tables and strategy files.
#include "hostfixture.h"

#include "autoengine/objectinfo.h"
#include "autoengine/strategylist.h"
#include "autoshared/autoshared.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "instruments.h"
#include "testinstruments.h"

namespace hostfixture {

namespace {

using testinstruments::Future;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("AutopanelTest") {}
};

// The static's initialiser runs the lambda on the first call only, so later tests reuse the same
// application, COM state and font. An application that already exists is kept instead of making a
// second one.
void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* app = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      app->InitApplication();
    }
    ::CoInitialize(nullptr);  // the DOM's classes need COM on the thread
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    if (data.fontNormal.GetSafeHandle() == nullptr)
      data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    // When the library can't be loaded, the resource handle stays as it was and the set-up goes
    // on.
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

// Reads a fixed-width field that may fill its whole width without a terminator; strnlen stops at
// the first null or at n.
std::string Field(const char* p, size_t n) { return std::string(p, ::strnlen(p, n)); }

}  // namespace

// Installs one answer per message. The lambdas hold this object's address, so it must stay in
// place for as long as the frame can receive messages.
void TerminalRecords::AnswerOn(testframe::CStandInMainFrame& frame) {
  std::memset(login, 0, sizeof login);
  std::memcpy(login, "demo01", 6);
  frame.Answer(WM_TIV_GET_ACCOUNT_TABLE, [this](WPARAM, LPARAM lParam) -> LRESULT {
    // One message serves two purposes: a zero lParam asks for the table, and any other value is
    // the address being given back, which is only recorded.
    if (lParam != 0) {
      accountTableReleases.push_back(lParam);
      return 0;
    }
    ++accountTableAsks;
    // The table points straight into the accounts vector, so adding an account afterwards can move
    // the rows and leave an earlier answer stale. With no accounts the count is 0 and the pointer
    // null.
    table_ = {static_cast<int>(accounts.size()), accounts.empty() ? nullptr : accounts.data()};
    return reinterpret_cast<LRESULT>(&table_);
  });
  frame.Answer(WM_TIV_CHECK_ACCOUNT, [this](WPARAM wParam, LPARAM) -> LRESULT {
    const char* number = reinterpret_cast<const char*>(wParam);
    // Returns the address of the row inside the vector, not a copy, so a change the test makes to
    // the row is visible to whoever kept the answer.
    for (KEJA_DETAIL& d : accounts)
      if (number != nullptr && Field(d.szAccNo, sizeof d.szAccNo) == number) return reinterpret_cast<LRESULT>(&d);
    return 0;
  });
  frame.Answer(WM_TIV_GET_ACCOUNT_PASSWORD, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    auto it = passwords.find(reinterpret_cast<const char*>(lParam));
    // The 40-character cap means the receiver's buffer must hold 41 bytes with the terminator. An
    // unknown account answers 0 and leaves the buffer untouched.
    if (it == passwords.end() || wParam == 0) return 0;
    // The main frame writes up to 40 characters and a terminator.
    const size_t n = std::min<size_t>(it->second.size(), 40);
    std::memcpy(reinterpret_cast<char*>(wParam), it->second.data(), n);
    reinterpret_cast<char*>(wParam)[n] = '\0';
    return 1;
  });
  frame.Answer(WM_TIV_GET_TODAY, [](WPARAM, LPARAM) -> LRESULT { return 20270105; });
  frame.Answer(WM_TIV_GET_TRADE_MANAGER, [this](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(tradeManager); });
  frame.Answer(WM_TIV_GET_OPTION_SISE_WND, [this](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(optionSiseWnd); });
  frame.Answer(WM_TIV_GET_SESSION_INFO, [this](WPARAM wParam, LPARAM) -> LRESULT {
    return wParam == 0 ? reinterpret_cast<LRESULT>(login) : 0;
  });
  frame.Answer(WM_TIV_SEND_INTEGRATION_ORDER, [this](WPARAM, LPARAM lParam) -> LRESULT {
    auto* f = reinterpret_cast<ORDER_COMMONFRAME*>(lParam);
    // The number is written into the sender's own frame before the copy is taken, so both carry
    // it: the first order gets 41, the next 42. The number is used up and the frame kept whatever
    // orderAnswer says.
    f->nOrderSeqNo = nextSequence++;
    frames.push_back(*f);
    framePasswords.push_back(Field(f->szPassword, sizeof f->szPassword));
    return orderAnswer;
  });
  frame.Answer(WM_TIV_SEND_TRADE_TEXT, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    refusals.push_back(*reinterpret_cast<const REQ_TRADE*>(wParam));
    refusalTexts.emplace_back(reinterpret_cast<const char*>(lParam));
    return 0;
  });
  frame.Answer(WM_TIV_REQUEST_DATA, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const DATA_REQRECORD*>(lParam);
    Request r{request->hdr.nTrCode, request->hdr, {}, reinterpret_cast<HWND>(wParam)};
    // The body is read only for the three request numbers below, each with its own fixed length;
    // for others it stays empty. The bytes are copied here because the record would otherwise
    // depend on the sender's memory after the call.
    const char* body = static_cast<const char*>(request->pInData);
    if (r.tr == 1130) r.body.assign(body, 40);
    if (r.tr == 1271) r.body.assign(body, 48);
    // This body has 47 fixed bytes followed by a pointer to the item text. The eight digits at
    // offset 39 give the text's length: "00000012" appends 12 bytes, making a body of 59.
    if (r.tr == 4703) {
      r.body.assign(body, 47);
      const char* text = nullptr;
      // Copied bytewise because offset 47 is not aligned for a pointer.
      std::memcpy(&text, body + 47, sizeof text);
      char digits[9] = {};
      // The ninth byte of digits stays zero and ends the string for atoi.
      std::memcpy(digits, body + 39, 8);
      r.body.append(text, static_cast<size_t>(std::atoi(digits)));
    }
    requests.push_back(std::move(r));
    return requestAnswer;
  });
  frame.Answer(WM_TIV_REGISTER_REALTIME, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
    // The null request has to be handled first, as the code below reads through pSetInfo.
    if (request == nullptr) {
      registrations.push_back({-1, "", ""});
      return 1;
    }
    registrations.push_back({request->nMode, Field(request->pSetInfo->szCode, 31), Field(request->pSetInfo->szExchange, 9)});
    return 1;
  });
  frame.Answer(WM_TIV_ADD_ACCOUNT_LISTENER, [this](WPARAM, LPARAM) -> LRESULT {
    ++listenersAdded;
    return 0;
  });
  frame.Answer(WM_TIV_REMOVE_ACCOUNT_LISTENER, [this](WPARAM, LPARAM) -> LRESULT {
    ++listenersRemoved;
    return 0;
  });
}

std::vector<std::string>& Boxes() {
  static std::vector<std::string> shown;
  return shown;
}

namespace {
// Records the text and answers at once, so no message box waits for a user and blocks the test. A
// null text is stored as an empty string.
int BoxHook(HWND, LPCSTR text, LPCSTR, UINT) {
  Boxes().emplace_back(text != nullptr ? text : "");
  return IDOK;
}

constexpr UINT_PTR kAnswerTimer = 0x7A11;

// Runs from the dialog's own message loop. The timer is stopped first because an answer may itself
// serve messages, and a second tick would then answer the same dialog twice.
void CALLBACK AnswerDialog(HWND hWnd, UINT, UINT_PTR, DWORD) {
  ::KillTimer(hWnd, kAnswerTimer);
  DialogAnswers& answers = Dialogs();
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  if (auto* wait = dynamic_cast<CCheckOptLoadDlg*>(wnd)) {
    ++answers.waits;
    if (answers.wait) answers.wait(*wait);
    else wait->SendMessage(WM_TIMER, CCheckOptLoadDlg::kPollTimer);
  } else if (auto* setup = dynamic_cast<CSetupSpotdlg*>(wnd)) {
    ++answers.setups;
    if (answers.setup) answers.setup(*setup);
    else setup->SendMessage(WM_COMMAND, IDOK);
    // ContinueModal is still true when the answer did not end the dialog, for example when its OK
    // was refused. Cancelling here lets the modal call return instead of hanging the test.
    if (setup->GetSafeHwnd() != nullptr && setup->ContinueModal()) {
      answers.leftOpen = true;
      setup->EndDialog(IDCANCEL);
    }
  }
}

// Once a dialog of the screen is initialised, its answer runs from the dialog's own loop.
HHOOK g_dialogHook = nullptr;
// Called after a window procedure has handled a message, so at WM_INITDIALOG the dialog's controls
// are already set up. The answer is put off to a timer because the modal loop has not started yet.
LRESULT CALLBACK DialogHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && ret != nullptr && ret->message == WM_INITDIALOG) {
    CWnd* wnd = CWnd::FromHandlePermanent(ret->hwnd);
    if (dynamic_cast<CCheckOptLoadDlg*>(wnd) != nullptr || dynamic_cast<CSetupSpotdlg*>(wnd) != nullptr)
      ::SetTimer(ret->hwnd, kAnswerTimer, 0, &AnswerDialog);
  }
  return ::CallNextHookEx(g_dialogHook, code, wParam, lParam);
}
}  // namespace

DialogAnswers& Dialogs() {
  static DialogAnswers answers;
  return answers;
}

void StartApp() { EnsureApp(); }

// Builds the surroundings in order of need: folder, object list, code tables, then windows. A
// failed ASSERT leaves early, yet TearDown still runs, which is why it checks for null pointers.
void HostTest::SetUp() {
  EnsureApp();
  Boxes().clear();
  AfxSetMessageBoxHook(&BoxHook);
  Dialogs() = DialogAnswers();
  g_dialogHook = ::SetWindowsHookEx(WH_CALLWNDPROCRET, &DialogHook, nullptr, ::GetCurrentThreadId());
  // Kept before the current folder changes, so that TearDown can return to it and the next test's
  // folder is not nested inside this one.
  runFolder_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Each test gets its own folder named suite.test, emptied first so files of an earlier run can't
  // influence it.
  folder_ = runFolder_ / "autopanel_work" / (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_ / "Spot");
  std::filesystem::create_directories(folder_ / "SysFiles" / "User");
  std::filesystem::copy_file(std::filesystem::path(AUTOPANEL_DIST_DIR) / "Spot" / "ObjectInfo.oit",
                             folder_ / "Spot" / "ObjectInfo.oit");
  std::filesystem::current_path(folder_);
  CSpotFileManager::SetModulePath((folder_.string() + "/").c_str());
  autoengine::GetSpotObjManager().RemoveAll();
  ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);

  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}, {"CFFEX", "CFFEX"}};
  set.instruments.push_back(Future("SHFE", "cu2701", 2701, 10));
  set.instruments.push_back(Future("SHFE", "cu2702", 2702, 10));
  set.instruments.push_back(Future("CFFEX", "IF2701", 2701, 0.2));
  instruments::WriteCodeTables(set, folder_.string());
  // The code tables are process-wide, so those of the previous test are dropped before the files
  // just written are loaded.
  CCodeTableMan::ResetCodeTableOnMemory();
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();

  frame_ = new Frame;
  ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
  AfxGetApp()->m_pMainWnd = frame_;
  CCodeTableMan::SetMainFrameWnd(frame_);
  ASSERT_TRUE(play_.CreateEx(0, AfxRegisterWndClass(0), "play", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  screen_ = new CTivSpotScreen;
  // TearDown deletes the screen itself; with automatic deletion left on, destroying the window
  // would free it a first time.
  screen_->m_bAutoDelete = FALSE;
  screen_->m_nScreenTR = 6004;
  screen_->m_nScreenNo = 1018;
  ASSERT_TRUE(screen_->CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
}

void HostTest::TearDown() {
  play_.DestroyWindow();
  if (screen_ != nullptr) {
    screen_->DestroyWindow();
    delete screen_;
    screen_ = nullptr;
  }
  // Serves what is still queued while the main frame and code tables exist.
  Pump();
  CCodeTableMan::SetMainFrameWnd(nullptr);
  if (frame_ != nullptr) {
    // Cleared before the frame is destroyed, since MFC posts a quit message when the application's
    // main window goes away, and that would stay in the queue for the next test.
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  CCodeTableMan::ResetCodeTableOnMemory();
  std::filesystem::current_path(runFolder_);
  AfxSetMessageBoxHook(nullptr);
  if (g_dialogHook != nullptr) ::UnhookWindowsHookEx(g_dialogHook);
  g_dialogHook = nullptr;
}

// The objects and script are placed in the XML as they are, so a script containing < or & must
// come escaped or in a CDATA section. Failures are reported by EXPECT only, and the path is
// returned even then.
std::string HostTest::Strategy(const std::string& name, const std::string& objects, const std::string& script) {
  const std::string xml = "<Strategy Engine=\"v8\"><Objects>" + objects + "</Objects><Script Language=\"JavaScript\">" +
                          script + "</Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>";
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  platform::xml::LoadXmlCodePageText(document, xml, &ok);
  EXPECT_EQ(ok, VARIANT_TRUE) << xml;
  const std::string path = (folder_ / "Spot" / (name + ".qssx")).string();
  EXPECT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
  return path;
}

// Returns null when the strategy can't be created, so callers must check before use. The host's
// parent is play_, so it should be released before TearDown destroys that window.
std::unique_ptr<TestHost> HostTest::Host(const std::string& path, bool bScreen) {
  auto host = std::make_unique<TestHost>();
  if (!host->Create("strategy", path.c_str(), &play_)) return nullptr;
  if (bScreen) host->SetScreen(screen_);
  return host;
}

// The code starts at 0 and the exchange at 31, padded with spaces: "cu2701" and "SHFE" give the
// code, 25 spaces, the exchange and 5 spaces. The length stays 40 only while the exchange has at
// most 9 characters.
std::string HostTest::Key(const char* code, const char* exchange) {
  std::string key(40, ' ');
  key.replace(0, std::strlen(code), code);
  key.replace(31, std::strlen(exchange), exchange);
  return key;
}

std::string HostTest::MarketData(const char* name, const char* code, const char* exchange) {
  return std::string("<Object Name=\"") + name + "\" Type=\"3\" FullCode=\"" + Key(code, exchange) + "\" ItemName=\"" +
         code + "\"/>";
}

std::string HostTest::Account(const char* name, const char* number) {
  return std::string("<Object Name=\"") + name + "\" Type=\"4\" AccountNumber=\"" + number + "\" AccountName=\"" + name +
         " account\" DisplayAccountNumber=\"" + number + "\"/>";
}

// Stops when the queue is empty, or after 500 messages so that a handler which keeps posting to
// itself can't hold the test forever.
void HostTest::Pump() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

}  // namespace hostfixture
