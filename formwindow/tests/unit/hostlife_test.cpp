// The host's life, its outer host, screen links, the logging switch and its saved state.
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "formrunner/scripthost.h"
#include "hosttest.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "tablekit/layer.h"

namespace hosttest {
namespace {

using HostLifeTest = HostTest;

TEST_F(HostLifeTest, TheParentGivesTheScreenNumberAndTheFormSizesItsFrame) {
  ASSERT_TRUE(MakeHost());
  EXPECT_EQ(host_->GetScreenNumber(), "0215");
  EXPECT_EQ(host_->GetFormName(), "t");
  EXPECT_GE(host_->GetScreenLinkDataID(), 0);
  EXPECT_EQ(Facade()->GetActiveScreen(), 215);
  bool sized = false;
  for (const auto& [msg, params] : outer_->got)
    if (msg == formwindow::kMsgFrameSize && params.first == 200u && params.second == 100) sized = true;
  EXPECT_TRUE(sized);
  // No menu record: no account registration.
  EXPECT_FALSE(host_->IsAccountListener());
  EXPECT_TRUE(frame_->Of(WM_TIV_ADD_ACCOUNT_LISTENER).empty());
}

TEST_F(HostLifeTest, AFormThatCannotBeLoadedCreatesNoWindow) {
  outer_ = new OuterHost(1);
  host_ = new TestHost;
  EXPECT_FALSE(host_->Create(WS_CHILD, CRect(0, 0, 10, 10), outer_, 1, CString("missing")));
  EXPECT_EQ(host_->GetWrappingScreen(), nullptr);
  EXPECT_FALSE(::IsWindow(host_->GetSafeHwnd()));
  EXPECT_NE(OnlyBox().find("missing.qsf"), std::string::npos) << "a box says which file";
}

TEST_F(HostLifeTest, AnOrderScreenListensToAccountsWhileItLives) {
  WriteForm("0215");
  LoadMenus();
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID("0215");
  ASSERT_NE(menu, nullptr);
  menu->orderScreen = '1';
  ASSERT_TRUE(MakeHost());
  EXPECT_TRUE(host_->IsAccountListener());
  ASSERT_EQ(frame_->Of(WM_TIV_ADD_ACCOUNT_LISTENER).size(), 1u);
  EXPECT_EQ(frame_->Of(WM_TIV_ADD_ACCOUNT_LISTENER)[0]->wParam, reinterpret_cast<WPARAM>(host_));
  // The screen's option bits keep its size.
  EXPECT_EQ(Facade()->GetSizeMode(), 2);

  // A tab that shows a form which is no menu screen, with W = 0: only the registration and
  // the status line change.
  WriteFile("SysFiles/default/BuilderTabSize.ini", "[9001]\r\nW=0\r\nH=300\r\nMENU=215\r\n");
  outer_->got.clear();
  host_->OnSetBaseFormChangeMainTab("9001", "");
  EXPECT_FALSE(host_->IsAccountListener());
  EXPECT_EQ(frame_->Of(WM_TIV_REMOVE_ACCOUNT_LISTENER).size(), 1u);
  EXPECT_EQ(owner_->texts.back(), "");
  EXPECT_TRUE(outer_->got.empty());
  EXPECT_EQ(std::string(menu->width, 4), "500 ");
  // With all three values the menu record and the design size change.
  WriteFile("SysFiles/default/BuilderTabSize.ini", "[9001]\r\nW=640\r\nH=300\r\nMENU=215\r\n");
  host_->OnSetBaseFormChangeMainTab("9001", "");
  EXPECT_EQ(std::string(menu->width, 4), "640 ");
  EXPECT_EQ(std::string(menu->height, 4), "300 ");
  EXPECT_EQ(Facade()->GetDefaultSize(), CSize(640, 300));
  ASSERT_FALSE(outer_->got.empty());
  EXPECT_EQ(outer_->got.back().first, formwindow::kMsgDesignSize);
  // Back on the menu screen it registers again; the destructor unregisters.
  host_->OnSetBaseFormChangeMainTab("0215", "");
  EXPECT_TRUE(host_->IsAccountListener());
  delete host_;
  host_ = nullptr;
  EXPECT_EQ(frame_->Of(WM_TIV_REMOVE_ACCOUNT_LISTENER).size(), 2u);
}

// The frame around the outer host: it keeps the titles it is given.
class TitleFrame : public CFrameWnd {
 public:
  std::vector<std::string> titles;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == formwindow::kMsgSetFrameTitle) {
      titles.emplace_back(reinterpret_cast<const CString*>(wParam)->GetString());
      return 1;
    }
    return CFrameWnd::WindowProc(nMsg, wParam, lParam);
  }
};

TEST_F(HostLifeTest, TitlesGoToTheFrameOfTheOuterHost) {
  WriteForm("0215");
  LoadMenus();
  auto* frame = new TitleFrame;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "frame"));
  ASSERT_TRUE(MakeHost(true, frame));
  host_->OnSetBaseFormTitle("my title");
  host_->OnSetBaseFormChangeMainTab("0215", "");
  ASSERT_EQ(frame->titles.size(), 2u);
  EXPECT_EQ(frame->titles[0], "my title");
  const MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID("0215");
  EXPECT_EQ(frame->titles[1], "0215|" + std::string(menu->title, sizeof menu->title));
  delete host_;
  host_ = nullptr;
  delete outer_;
  outer_ = nullptr;
  frame->DestroyWindow();
}

TEST_F(HostLifeTest, DialogClosesFireTheApplyEventAsAsked) {
  ASSERT_TRUE(MakeHost());
  struct {
    int how;
    size_t applies;
    int command;  // 0 none
  } cases[] = {{0, 1, 0}, {1, 1, IDOK}, {2, 0, IDCANCEL}, {3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    sink_.events.clear();
    outer_->got.clear();
    host_->OnDlgClose(c.how);
    EXPECT_EQ(sink_.Of(CScreen::eventApply).size(), c.applies);
    if (c.command == 0) {
      EXPECT_TRUE(outer_->got.empty());
    } else {
      ASSERT_EQ(outer_->got.size(), 1u);
      EXPECT_EQ(outer_->got[0].first, static_cast<UINT>(WM_COMMAND));
      EXPECT_EQ(outer_->got[0].second.first, static_cast<WPARAM>(c.command));
      // The event came before the close.
      if (c.applies != 0) EXPECT_FALSE(sink_.events.empty());
    }
  }
}

TEST_F(HostLifeTest, TheLoggingSwitchIsReadByTheFirstHostOnly) {
  WriteFile("MakeBrevantoPathglow.ini", "[TEST]\r\nLoggingScript=1\r\n");
  ASSERT_EQ(CScriptBaseWnd::GetInstanceCount(), 0);
  auto* first = new TestHost;
  EXPECT_EQ(CScriptBaseWnd::IsLoggingScript(), 1);
  WriteFile("MakeBrevantoPathglow.ini", "[TEST]\r\nLoggingScript=0\r\n");
  auto* second = new TestHost;
  EXPECT_EQ(CScriptBaseWnd::IsLoggingScript(), 1);
  EXPECT_EQ(CScriptBaseWnd::GetInstanceCount(), 2);
  delete second;
  delete first;
  EXPECT_EQ(CScriptBaseWnd::GetInstanceCount(), 0);
  auto* third = new TestHost;
  EXPECT_EQ(CScriptBaseWnd::IsLoggingScript(), 0);
  delete third;
}

TEST_F(HostLifeTest, ScreenLinksGoThroughTheDataIDStore) {
  LoadSymbols();
  ASSERT_TRUE(MakeHost());
  const long id = host_->GetScreenLinkDataID();
  CScriptBaseWnd::StaticSetDataValue(id, "SCREENLINK_CODE", "cu2701");
  CScriptBaseWnd::StaticSetDataValue(id, "SCREENLINK_ACCOUNT", "demo01");
  EXPECT_EQ(host_->GetCodeTable(), CCodeTableMan::GetCodeRecord("cu2701", 1));
  EXPECT_EQ(host_->GetCodeTable(), nullptr);  // taken once
  EXPECT_EQ(host_->GetAccountNo(), "demo01");
  EXPECT_EQ(host_->GetAccountNo(), "");

  // An incoming symbol link: the 40-character record, NULL answers 0.
  EXPECT_EQ(host_->SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, 0), 0);
  host_->SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, reinterpret_cast<WPARAM>(CCodeTableMan::GetCodeRecord("cu2701", 1)));

  // Opening a menu screen of kind 'N' with a symbol handle as "CODEINFO".
  WriteForm("0300");
  LoadMenus();
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID("0300");
  ASSERT_NE(menu, nullptr);
  menu->division = 'N';
  struct Seen {
    UINT screen = 0;
    int code = -1;
    CODE_TABLE* symbol = nullptr;
    int flags = -1;
    int otm = -1;
  } seen;
  frame_->answers[WM_TIV_MAINFRAME_REQUEST] = [&seen](WPARAM, LPARAM l) -> LRESULT {
    const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(l);
    const auto* info = static_cast<const OPEN_SCREEN_INFO*>(request->pData);
    const auto* link = static_cast<const SCREEN_OPEN_LINK*>(info->pArgData);
    seen.screen = info->nScreenNo;
    seen.code = link->nLinkCode;
    if (link->nLinkCode == formwindow::kLinkSymbol) {
      auto* record = static_cast<TIV_DRAG_RECORD*>(link->pLinkData);
      seen.symbol = record->pCodeTable;
      seen.flags = record->nKind * 10 + record->nContents;
      seen.otm = record->nReserved6;
      record->pOwned = ::operator new(16);  // the receiver's, freed by the sender
    }
    return 1;
  };
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 1);
  const LONG handle = CScriptHandles::Instance().AddSymbol(cu);
  const long dataId = CScriptBaseWnd::StaticMakeDataID(nullptr);
  CScriptBaseWnd::StaticSetDataValue(dataId, "CODEINFO", std::to_string(handle).c_str());
  CScriptBaseWnd::StaticSetDataValue(dataId, "OTM", "1");
  host_->OnOpenScreen("0300", 2, dataId);
  EXPECT_EQ(seen.screen, 300u);
  EXPECT_EQ(seen.code, formwindow::kLinkSymbol);
  EXPECT_EQ(seen.symbol, cu);
  EXPECT_EQ(seen.flags, 11);
  EXPECT_EQ(seen.otm, 1);
  CScriptBaseWnd::StaticSetDataValue(dataId, "CODEINFO", "123456789");
  host_->OnOpenScreen("0300", 2, dataId);
  EXPECT_EQ(seen.symbol, nullptr);
  EXPECT_EQ(seen.flags, 0);
  host_->OnOpenScreen("0300", 2, -1);
  EXPECT_EQ(seen.code, 0);
  menu->division = 'B';
  host_->OnOpenScreen("0300", 2, dataId);
  EXPECT_EQ(seen.code, formwindow::kLinkDataID);
  const size_t before = frame_->Of(WM_TIV_MAINFRAME_REQUEST).size();
  host_->OnOpenScreen("0301", 2, dataId);  // no menu record
  host_->OnOpenScreen("0300", 0, dataId);  // no dialog host here
  EXPECT_EQ(frame_->Of(WM_TIV_MAINFRAME_REQUEST).size(), before);
  CScriptBaseWnd::StaticRemoveDataID(dataId);
}

TEST_F(HostLifeTest, TheSavedStateRoundTrips) {
  ASSERT_TRUE(MakeHost());
  CMemFile file;
  {
    CArchive store(&file, CArchive::store);
    host_->Serialize(store);
  }
  file.SeekToBegin();
  int version = -1;
  CString xml;
  {
    CArchive load(&file, CArchive::load);
    load >> version >> xml;
  }
  EXPECT_EQ(version, 0);
  EXPECT_NE(xml.Find("SScr"), -1);
  file.SeekToBegin();
  CArchive load(&file, CArchive::load);
  host_->Serialize(load);  // reads the integer and the text back into the facade
  EXPECT_EQ(file.GetPosition(), file.GetLength());
}

TEST_F(HostLifeTest, OuterHostMessagesCarryTheirValues) {
  ASSERT_TRUE(MakeHost(false));
  // No owning screen: status texts go nowhere.
  host_->SetStatusBarText("quiet");
  EXPECT_EQ(host_->OnGetBaseFormScreenBaseWnd(), nullptr);
  outer_->got.clear();
  host_->OnSetBaseFormMoveWindow(Facade(), CRect(0, 0, 320, 240));
  host_->OnSetBaseFormMoveWindow(nullptr, CRect(0, 0, 1, 1));
  host_->OnDestroyScreen(0);
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  ASSERT_EQ(outer_->got.size(), 2u);
  EXPECT_EQ(outer_->got[0].first, formwindow::kMsgFrameSize);
  EXPECT_EQ(outer_->got[0].second, std::make_pair(WPARAM{320}, LPARAM{240}));
  EXPECT_EQ(outer_->got[1].first, formwindow::kMsgCloseHost);
  EXPECT_EQ(host_->OnGetBaseFormDragOver(nullptr, 0, CPoint()), static_cast<DWORD>(DROPEFFECT_COPY));
  // A change of colours takes the screen background of the shared record.
  TIV_AFX_DATA::GetData().clrScreenBack = RGB(1, 2, 3);
  EXPECT_EQ(host_->SendMessage(WM_TIV_SKIN_CHANGED), 1);
  EXPECT_EQ(Facade()->GetScreenManager()->GetBackgroundColor(), RGB(1, 2, 3));
}

TEST_F(HostLifeTest, AHostWhoseWindowsWentFirstIsDeletedCleanly) {
  ASSERT_TRUE(MakeHost());
  outer_->DestroyWindow();  // takes the host's window and the screen's with it
  EXPECT_FALSE(::IsWindow(host_->GetSafeHwnd()));
  delete host_;
  host_ = nullptr;
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_EQ(CScriptBaseWnd::GetInstanceCount(), 0);
}

}  // namespace
}  // namespace hosttest
