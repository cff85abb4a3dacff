// The main-window protocol answered by a running main frame: every message with its
// parameters and result, the addresses of the data blocks and the account lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "core/mainframe/mainframe.h"
#include "core/mainframe/registered_windows.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/display.h"

namespace {

using termtest::MainFrameTest;

ACCOUNT_RECORD Account(char kind, const char* number, const char* password, const char* broker = "") {
  ACCOUNT_RECORD r;
  r.Init();
  r.cKind = kind;
  std::memset(r.szAccNo, ' ', sizeof(r.szAccNo));
  std::memcpy(r.szAccNo, number, std::strlen(number));
  std::strncpy(r.szPassword, password, sizeof(r.szPassword));
  std::strncpy(r.szBrokerID, broker, sizeof(r.szBrokerID));
  return r;
}

// A window that counts the messages it gets.
class RecordingWnd : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> got;
  BOOL Make(CWnd* parent) {
    return CreateEx(0, AfxRegisterWndClass(0), "rec", WS_CHILD, CRect(0, 0, 10, 10), parent, 77);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER) got.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ProtocolTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    ASSERT_TRUE(::IsWindow(frameWnd_));
    platform::test::PumpMessages();
  }
  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(frameWnd_, msg, w, l); }
  template <class P>
  LRESULT Send(UINT msg, P* w, LPARAM l = 0) {
    return ::SendMessage(frameWnd_, msg, (WPARAM)w, l);
  }
  void FillAccounts() {
    ACCOUNT_RECORD in[4] = {Account('3', "12345", "pw0", "B0"), Account('3', "123456789", "", "B1"),
                            Account('3', "00011XYZ", "pw2", "B2"), Account('3', "00031QQ", "pw3", "B3")};
    std::memcpy(in[0].szAccName, "Holder", 6);
    in[2].cStatus[3] = 'Y';
    ASSERT_EQ(Send(WM_TIV_SET_ACCOUNT_LIST, in, MAKELPARAM(0, 4)), 0);
    frame_->m_AccTable.pRecords[3].cKind = '2';
  }
  CMainFrame* frame_ = nullptr;
};

TEST_F(ProtocolTest, DataBlockAddresses) {
  char* login = reinterpret_cast<char*>(&frame_->m_LoginInfo);
  struct Case {
    UINT msg;
    WPARAM w;
    LRESULT expected;
  } const cases[] = {
      {WM_TIV_GET_LOGIN_INFO, 0, (LRESULT)login},
      {WM_TIV_GET_SESSION_INFO, 0, (LRESULT)login},
      {WM_TIV_GET_SESSION_INFO, 1, (LRESULT)(login + 127)},
      {WM_TIV_GET_SESSION_INFO, 2, 0},
      {WM_TIV_GET_SERVER_INFO, 0, (LRESULT)(login + 127)},
      {WM_TIV_GET_SESSION_BLOCK_B, 0, (LRESULT)(login + 142)},
      {WM_TIV_GET_SESSION_BLOCK_A, 0, (LRESULT)(login + 182)},
      {WM_TIV_GET_CONNECT_MODE, 0, (LRESULT)(login + 221)},
      {WM_TIV_GET_SESSION_FLAG_B, 0, (LRESULT)(login + 222)},
      {WM_TIV_GET_SESSION_FLAG_A, 0, (LRESULT)(login + 224)},
      {WM_TIV_GET_USER_BLOCK, 0, (LRESULT)(login + 231)},
      {WM_TIV_GET_ACCOUNT_RECORD, 0, (LRESULT)(login + 55)},
      {WM_TIV_GET_ACCOUNT_TABLE, 0, (LRESULT)&frame_->m_AccTable},
      {WM_TIV_GET_ACCOUNT_TABLE_EX, 0, (LRESULT)&frame_->m_AccTable},
  };
  for (const Case& c : cases) EXPECT_EQ(Send(c.msg, c.w), c.expected) << c.msg << " wParam " << c.w;
  // Before the log-in the blocks hold their defaults.
  EXPECT_EQ(*reinterpret_cast<char*>(Send(WM_TIV_GET_CONNECT_MODE)), 'N');
  EXPECT_EQ(*reinterpret_cast<char*>(Send(WM_TIV_GET_SESSION_FLAG_B)), '0');
  const auto* table = reinterpret_cast<const ACCOUNT_TABLE*>(Send(WM_TIV_GET_ACCOUNT_TABLE));
  EXPECT_EQ(table->nCount, 0);
}

TEST_F(ProtocolTest, TheUserPasswordsAddressIsWhereThePasswordStoreKeepsIt) {
  passwordstore::Set(passwordstore::kUser, "pw-user1", 8);
  const auto* p = reinterpret_cast<const char*>(Send(WM_TIV_GET_SESSION_BLOCK_B));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, passwordstore::Address(passwordstore::kUser));
  EXPECT_EQ(std::string(p, 9), std::string("pw-user1\0", 9)) << "a zero-padded 40-character field";
  EXPECT_EQ(frame_->m_LoginInfo.szPassword[0], 0) << "the block's field stays empty";
  // A changed password is read at the same address.
  passwordstore::Set(passwordstore::kUser, "pw-user2", 8);
  EXPECT_STREQ(p, "pw-user2");
  passwordstore::Remove(passwordstore::kUser);
  EXPECT_EQ(Send(WM_TIV_GET_SESSION_BLOCK_B), (LRESULT)frame_->m_LoginInfo.szPassword);
}

TEST_F(ProtocolTest, FixedAndDefaultAnswers) {
  frame_->m_Session.nOrderSetting = 7;
  frame_->m_ServerTime.nStrikePriceSort = 3;
  int64_t t = 0;
  struct Case {
    const char* name;
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT expected;
  } const cases[] = {
      {"ping", WM_TIV_PING, 5, 0, 1},
      {"10843", WM_TIV_RESERVED_10843, 0, 0, 1},
      {"3579", WM_TIV_RESERVED_3579, 0, 0, 0},
      {"3580", WM_TIV_RESERVED_3580, 0, 0, 0},
      {"10829", WM_TIV_RESERVED_10829, 0, 0, 0},
      {"1556", WM_TIV_RESERVED_1556, 0, 0, 0},
      {"4191", WM_TIV_RESERVED_4191, 0, 0, 0},
      {"mode code", WM_TIV_GET_MODE_CODE, 0, 0, '0'},
      {"socket state", WM_TIV_CONNECTION_STATE, 1, 0, 1},
      {"cancel log-in", WM_TIV_CANCEL_LOGIN, 0, 0, 1},
      {"network error", WM_TIV_NETWORK_ERROR, 3, 0, 0},
      {"network error ack", WM_TIV_NETWORK_ERROR_ACK, 0, 0, 1},
      {"account query done", WM_TIV_ACCOUNT_QUERY_DONE, 0, 0, 1},
      {"order setting", WM_TIV_GET_ORDER_SETTING, 0, 0, 7},
      {"one-click code", WM_TIV_GET_FRAME_VALUE_E, 0, 0, 1},
      {"strike sort", WM_TIV_GET_FRAME_VALUE_F, 0, 0, 3},
      {"closing flag", WM_TIV_IS_CLOSING, 0, 0, 0},
      {"volatility period", WM_TIV_GET_VOLATILITY_PERIOD, 0, 0, 60},
      {"cd interest", WM_TIV_GET_CD_INTEREST, 0, 0, 0},
      {"server time before its thread", WM_TIV_GET_SERVER_TIME, 0, 0, 0},
      {"today before its thread", WM_TIV_GET_TODAY, 0, 0, 0},
      {"server kind", WM_TIV_GET_SERVER_KIND, 0, 0, 0},
      {"simulation", WM_TIV_IS_SIMULATION, 0, 0, 0},
      {"site kind without a site", WM_TIV_GET_SITE_KIND, 0, 0, -1},
      {"caption time null", WM_TIV_SET_CAPTION_TIME, 0, 0, -1},
      {"caption time", WM_TIV_SET_CAPTION_TIME, (WPARAM)&t, 0, 0},
      {"full screen off", WM_TIV_FULLSCREEN_OFF, 0, 0, 1},
      {"destroy option window", WM_TIV_DESTROY_OPTION_SISE_WND, 0, 0, 1},
      {"find open screens", WM_TIV_FIND_OPEN_SCREENS, 0, 1234, 1},
      {"update screen button", WM_TIV_UPDATE_SCREEN_BUTTON, 0, 0, 1},
      {"apply skin", WM_TIV_APPLY_SKIN, 0, 0, 0},
      {"broadcast 2524 ignored", WM_TIV_BROADCAST_2524, 0, 0, 0},
      {"broadcast 2524", WM_TIV_BROADCAST_2524, 1, 0, 0},
      {"relay trade notice", WM_TIV_RELAY_TRADE_NOTICE, 0, 0, 0},
      {"forward to trade manager without a question", WM_TIV_FORWARD_TO_TRADE_MANAGER, 0, 0, 0},
      {"forward to strategy order man", WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN, 1, 2, 0},
      {"order list null", WM_TIV_SEND_ORDER_LIST, 0, 0, 0},
      {"trade request null", WM_TIV_SEND_TRADE, 0, 0, 0},
      {"active view absent", WM_TIV_FORWARD_TO_ACTIVE_VIEW, 0, 0, 0},
      {"owner screen of nothing", WM_TIV_GET_OWNER_SCREEN, 0, 0, 0},
      {"nearest future", WM_TIV_GET_NEAREST_FUTURE, 0, 0, FALSE},
      {"reconnect log without a list", WM_TIV_GET_RECONNECT_LOG, 0, 0, FALSE},
      {"set setup value", WM_TIV_SET_SETUP_VALUE, 2, 0, 1},
      {"lock question cancelled", WM_TIV_SHOW_NOTICE_62606, 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Send(c.msg, c.w, c.l), c.expected) << c.name;
  EXPECT_NE(Send(WM_TIV_GET_TRADE_MANAGER), 0) << "the frame's own trade manager";
  EXPECT_EQ(frame_->m_SetupInfo.ScreenColorSel, 2) << "9991 stores the scheme";
  EXPECT_EQ(frame_->m_nLocked, 0) << "the question was not confirmed";
  EXPECT_NE(g_nTivHitCapButtonMsg, 0u);
  EXPECT_NE(g_nTivFakeMaximizeMsg, g_nTivHitCapButtonMsg);
  EXPECT_EQ(Send(g_nTivFakeMaximizeMsg, 0, 0), 1);
  // Exiting closes the frame, so it comes last.
  EXPECT_EQ(Send(WM_TIV_EXIT_PROGRAM), 1);
  EXPECT_EQ(Send(WM_TIV_EXIT_PROGRAM), 0) << "only once";
}

TEST_F(ProtocolTest, LoginFlagsAndSiteKind) {
  frame_->m_LoginInfo.cServerKind = 'S';
  EXPECT_EQ(Send(WM_TIV_GET_SERVER_KIND), 'S');
  EXPECT_EQ(Send(WM_TIV_IS_SIMULATION), 1);
  EXPECT_EQ(Send(WM_TIV_SET_SESSION_FLAG_B, 0, 1), 1);
  EXPECT_EQ(frame_->m_LoginInfo.cSysEdu, '1');
  EXPECT_EQ(Send(WM_TIV_SET_SESSION_FLAG_B, 0, 2), 1);
  EXPECT_EQ(frame_->m_LoginInfo.cSysEdu, '0');
  std::memcpy(frame_->m_Session.servers[0].szSiteName, "dtiv", 4);
  EXPECT_EQ(Send(WM_TIV_GET_SITE_KIND), 1);
}

TEST_F(ProtocolTest, AccountMessages) {
  FillAccounts();
  ACCOUNT_RECORD* rec = frame_->m_AccTable.pRecords;
  struct Case {
    const char* text;
    LRESULT record;     // 1531
    LRESULT broker;     // 10840
    LRESULT password;   // 1533 first byte
    LRESULT marked;     // 1555
  } const cases[] = {
      {"12345", (LRESULT)&rec[0], (LRESULT)rec[0].szBrokerID, 'p', 0},
      {"123456789", (LRESULT)&rec[1], (LRESULT)rec[1].szBrokerID, 0, 0},
      {"1234", 0, 0, 0, 0},
      {"123456", 0, 0, 0, 0},
      {"00011XYZ", (LRESULT)&rec[2], (LRESULT)rec[2].szBrokerID, 'p', 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Send(WM_TIV_CHECK_ACCOUNT, c.text), c.record) << c.text;
    EXPECT_EQ(Send(WM_TIV_GET_ACCOUNT_RECORD, c.text), c.broker) << c.text;
    EXPECT_EQ(Send(WM_TIV_GET_ACCOUNT_PASSWORD, 0, (LPARAM)c.text), c.password) << c.text;
    EXPECT_EQ(Send(WM_TIV_IS_ACCOUNT_MARKED, c.text), c.marked) << c.text;
  }
  char buf[81] = {};
  EXPECT_EQ(Send(WM_TIV_GET_ACCOUNT_PASSWORD, buf, (LPARAM) "12345"), 'p');
  EXPECT_STREQ(buf, "pw0");
  EXPECT_EQ(Send(WM_TIV_GET_ACCOUNT_NAME, buf, (LPARAM) "12345"), 'H');
  EXPECT_STREQ(buf, "Holder");

  CPtrArray list;
  EXPECT_EQ(Send(WM_TIV_GET_ACCOUNTS_WITH_PASSWORD, 1, (LPARAM)&list), 0);
  EXPECT_EQ(list.GetSize(), 2) << "kind '3' with a password (record 3 is kind '2')";

  char number[16] = {};
  EXPECT_EQ(Send(WM_TIV_GET_ACCOUNT_STRING, ACC_KIND_FLAG_2, (LPARAM)number), 0);
  EXPECT_EQ(FieldText(number, 15, FieldTrim::Spaces), "00031QQ");

  char field[16] = "00031ZZ        ";
  EXPECT_EQ(Send(WM_TIV_GET_ACCOUNT_INFO, ACC_KIND_FLAG_2, (LPARAM)field), 0);
  EXPECT_EQ(FieldText(field, 15, FieldTrim::Spaces), "00031QQ") << "the last usable record of kind '2'";

  ACCOUNT_RECORD extra = Account('3', "999", "");
  EXPECT_EQ(Send(WM_TIV_ADD_ACCOUNT_DETAIL, &extra), 0);
  EXPECT_EQ(Send(WM_TIV_CHECK_ACCOUNT, "999"), 0) << "not a simulation server";
  frame_->m_LoginInfo.cServerKind = 'S';
  EXPECT_NE(Send(WM_TIV_CHECK_ACCOUNT, "999"), 0);

  EXPECT_EQ(Send(WM_TIV_SET_ACCOUNT_LIST, 0, MAKELPARAM(0, 2)), -1);
  EXPECT_EQ(frame_->m_AccTable.nCount, 4);
}

TEST_F(ProtocolTest, ProductTableLookups) {
  PRODUCT_ENTRY products[2];
  std::memset(products, ' ', sizeof(products));
  std::memcpy(products[0].szSiteName, "Alpha", 5);
  std::memcpy(products[1].szSiteName, "Beta", 4);
  frame_->m_MFData.SetProducts(products, 2);
  EXPECT_EQ(Send(WM_TIV_FIND_TABLE_ENTRY_A, 0, (LPARAM) "beta"), (LRESULT)frame_->m_Session.pProducts[1].szProductID);
  EXPECT_EQ(Send(WM_TIV_FIND_TABLE_ENTRY_B, 0, (LPARAM) "Alpha"), (LRESULT)frame_->m_Session.pProducts[0].szAuthCode);
  EXPECT_EQ(Send(WM_TIV_FIND_TABLE_ENTRY_A, 0, (LPARAM) "Gamma"), 0);
}

TEST_F(ProtocolTest, AccountManagerReadsTheSavedListOnlyForAnEmptyTable) {
  EXPECT_EQ(Send(WM_TIV_OPEN_ACCOUNT_MANAGER), 0) << "no AccManager.dat: 0 and nothing shown";
  folder_->Write("SysFiles/user/AccManager.dat", "not hexadecimal\n");
  EXPECT_EQ(Send(WM_TIV_OPEN_ACCOUNT_MANAGER), -1) << "a bad file";
  EXPECT_EQ(frame_->m_AccTable.nCount, 0);
  FillAccounts();
  EXPECT_EQ(Send(WM_TIV_OPEN_ACCOUNT_MANAGER), 0) << "with accounts the file is not read";
  EXPECT_EQ(frame_->m_AccTable.nCount, 4);
  // The password dialog request is skipped for one account or a quote-only log-in.
  ACCOUNT_RECORD one = Account('3', "1", "");
  Send(WM_TIV_SET_ACCOUNT_LIST, &one, MAKELPARAM(0, 1));
  EXPECT_EQ(Send(WM_TIV_OPEN_ACCOUNT_PASSWORD_DLG, 1, 0), 0);
}

TEST_F(ProtocolTest, OrderWindowsReceiveCopyDataRequest1000) {
  RecordingWnd a, b;
  ASSERT_TRUE(a.Make(frame_));
  ASSERT_TRUE(b.Make(frame_));
  EXPECT_EQ(Send(WM_TIV_REGISTER_ORDER_WINDOW, 1, (LPARAM)&a), 0);
  EXPECT_EQ(Send(WM_TIV_REGISTER_ORDER_WINDOW, 1, (LPARAM)&b), 0);
  EXPECT_EQ(Send(WM_TIV_REGISTER_ORDER_WINDOW, 1, (LPARAM)&a), 0);
  EXPECT_EQ(Send(WM_TIV_REGISTER_ORDER_WINDOW, 2, (LPARAM)&a), 0) << "removes the first occurrence";
  char payload[] = "order";
  COPYDATASTRUCT cds{1000, sizeof(payload), payload};
  EXPECT_EQ(Send(WM_COPYDATA, 0, (LPARAM)&cds), FALSE) << "no sender window";
  COPYDATASTRUCT empty{1000, 0, nullptr};
  EXPECT_EQ(Send(WM_COPYDATA, (WPARAM)frameWnd_, (LPARAM)&empty), FALSE) << "nothing to forward";
  EXPECT_TRUE(a.got.empty());
  Send(WM_COPYDATA, (WPARAM)frameWnd_, (LPARAM)&cds);
  ASSERT_EQ(a.got.size(), 1u) << "a is still listed once";
  EXPECT_EQ(a.got[0], std::make_pair((UINT)WM_TIV_CTI_ACCOUNT_INFO, (WPARAM)sizeof(payload)));
  EXPECT_EQ(b.got.size(), 1u);
  Send(WM_TIV_REGISTER_ORDER_WINDOW, 2, (LPARAM)&a);
  Send(WM_TIV_REGISTER_ORDER_WINDOW, 2, (LPARAM)&b);
  a.DestroyWindow();
  b.DestroyWindow();
}

TEST_F(ProtocolTest, SymbolLinkSuspendsUntilAWorkGroupIsOpened) {
  int data = 0;
  SYMBOL_LINK_RECORD link{{1, 1, 1}, reinterpret_cast<CScreenBase*>(&data), &data};
  SYMBOL_LINK_RECORD noFlag{{1, 0, 1}, reinterpret_cast<CScreenBase*>(&data), &data};
  SYMBOL_LINK_RECORD noData{{1, 1, 1}, reinterpret_cast<CScreenBase*>(&data), nullptr};
  EXPECT_EQ(Send(WM_TIV_START_SYMBOL_LINK, 0, (LPARAM)&noFlag), 0);
  EXPECT_EQ(Send(WM_TIV_START_SYMBOL_LINK, 0, (LPARAM)&noData), 0);
  frame_->m_SetupInfo.ScreenLink = 0;
  EXPECT_EQ(Send(WM_TIV_START_SYMBOL_LINK, 0, (LPARAM)&link), 1);
  EXPECT_EQ(frame_->m_bLinkSuspended, 1) << "linking found off";
  frame_->m_SetupInfo.ScreenLink = 1;
  EXPECT_EQ(Send(WM_TIV_START_SYMBOL_LINK, 0, (LPARAM)&link), 1);
  EXPECT_EQ(frame_->m_bLinkSuspended, 1) << "switching linking on does not lift the suspension";
  EXPECT_EQ(Send(WM_TIV_OPEN_WORKGROUP, (WPARAM) "Group", 5), 0);
  EXPECT_EQ(frame_->m_bLinkSuspended, 0) << "opening a work group sets it from the switch";
}

TEST_F(ProtocolTest, LockCommandMinimisesAndUnlockNeedsThePassword) {
  frame_->SendMessage(WM_COMMAND, 8134, 0);
  platform::test::PumpMessages();
  EXPECT_EQ(frame_->m_nLocked, 1);
  EXPECT_TRUE(frame_->IsIconic());
  EXPECT_EQ(Send(WM_QUERYOPEN), FALSE) << "no password given";
  EXPECT_EQ(frame_->m_nLocked, 1);
}

TEST_F(ProtocolTest, ReconnectLogLinesAreAppended) {
  CStringArray lines;
  EXPECT_EQ(Send(WM_TIV_GET_RECONNECT_LOG, &lines), FALSE) << "no file";
  folder_->Write("SysFiles/User/AutoReconnect.log", "first\r\nsecond\r\n");
  lines.Add("kept");
  EXPECT_EQ(Send(WM_TIV_GET_RECONNECT_LOG, &lines), TRUE);
  ASSERT_EQ(lines.GetSize(), 3);
  EXPECT_EQ(lines[2], "second");
}

TEST_F(ProtocolTest, RequestCodesAnsweredFromTheDataBlocks) {
  std::memcpy(frame_->m_LoginInfo.szShared2, "ABCDEFGHIJKLM", 13);
  RecordingWnd w;
  ASSERT_TRUE(w.Make(frame_));
  const int before = RegisteredWindowList::GetCount();
  int one = 1, zero = 0;
  char copy[14] = {};
  struct Case {
    int code;
    void* data;
    LRESULT expected;
  } const cases[] = {
      {3, nullptr, -1},
      {21, nullptr, (LRESULT)frame_->m_LoginInfo.szShared1},
      {1026, &zero, (LRESULT)frame_->m_LoginInfo.szShared2},
      {1026, &one, 1},
      {1036, &one, 0},
      {1036, &zero, 1},
      {1025, copy, 1},
      {6, &one, 1},
  };
  for (const Case& c : cases) {
    MAINFRAME_REQUEST req{c.code, w.GetSafeHwnd(), c.data};
    EXPECT_EQ(Send(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&req), c.expected) << "code " << c.code;
  }
  EXPECT_STREQ(copy, "ABCDEFGHIJKLM");
  EXPECT_EQ(RegisteredWindowList::GetCount(), before + 1);
  w.got.clear();
  Send(WM_TIV_APPLY_SKIN);
  EXPECT_EQ(w.got.size(), 1u) << "the registered window follows the skin change";
  MAINFRAME_REQUEST remove{6, w.GetSafeHwnd(), &zero};
  EXPECT_EQ(Send(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&remove), 1);
  EXPECT_EQ(RegisteredWindowList::GetCount(), before);
  w.DestroyWindow();
}

}  // namespace
