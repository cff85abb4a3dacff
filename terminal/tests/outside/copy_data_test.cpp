// Copy-data requests: layouts checked before use, replies only to a verified sender's
// studio window; web links from the settings open only web addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "core/outside/outside_requests.h"
#include "support/mainframe_fixture.h"
#include "platform/detail/process.h"
#include "symboltable/symboltable.h"

namespace {

std::vector<std::vector<char>> g_replies;
std::vector<ULONG_PTR> g_codes;

LRESULT CALLBACK StudioProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const char* p = static_cast<const char*>(cds->lpData);
    g_codes.push_back(cds->dwData);
    g_replies.emplace_back(p, p + cds->cbData);
    return TRUE;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

const char kStudioClass[] = "TestStudioWindow";

std::vector<char> FormulaRequest(size_t size, const char* text) {
  std::vector<char> v(size, ' ');
  if (size >= 12) {
    const int32_t n[3] = {7, -2, 40};
    std::memcpy(v.data(), n, sizeof(n));
  }
  if (size >= 52) {
    std::memcpy(v.data() + 12, "IF2406", 6);
    std::memcpy(v.data() + 43, "CFFEX", 5);
  }
  if (text != nullptr && size > 268) std::memcpy(v.data() + 268, text, std::min(size - 268, std::strlen(text) + 1));
  return v;
}


TEST(OutsideCopyDataLayout, FormulaPropertyRequestNeedsItsWholeLayout) {
  const struct {
    size_t size;
    const char* text;  // null: the text area holds no zero byte
    bool ok;
  } cases[] = {
      {0, nullptr, false},   {12, nullptr, false},   {100, nullptr, false}, {268, nullptr, false},
      {300, nullptr, false},  // text runs to the end of the block
      {269, "", true},       {290, "MA(5)", true},
  };
  for (const auto& c : cases) {
    std::vector<char> data = FormulaRequest(c.size, c.text);
    COPYDATASTRUCT cds{COPYDATA_FORMULA_PROPERTY, (DWORD)c.size, c.size ? data.data() : nullptr};
    FORMULA_PROPERTY_REQUEST req;
    EXPECT_EQ(ParseFormulaPropertyRequest(&cds, &req) != FALSE, c.ok) << c.size;
    if (c.ok) {
      EXPECT_EQ(req.nValue[0], 7);
      EXPECT_EQ(req.nValue[1], -2);
      EXPECT_EQ(req.nValue[2], 40);
      EXPECT_STREQ(req.strCode, "IF2406");
      EXPECT_STREQ(req.strExchange, "CFFEX");
      EXPECT_STREQ(req.strText, c.text);
    }
  }
  EXPECT_FALSE(ParseFormulaPropertyRequest(nullptr, nullptr));
}

TEST(OutsideCopyDataLayout, SymbolReplyCarriesNameCodeExchangeAndShortCode) {
  CODE_TABLE code;
  std::memset(&code, ' ', sizeof(code));
  std::memset(code.szCode, 0, sizeof(code.szCode));
  std::memcpy(code.szCode, "au2506", 6);
  std::memset(code.szExchangeId, 0, sizeof(code.szExchangeId));
  std::memcpy(code.szExchangeId, "SHFE", 4);
  std::memcpy(code.szName, "Gold 2506", 9);  // blank-padded to its 21 bytes
  const std::vector<char> r = BuildSymbolReply(code, "AU06");
  ASSERT_EQ(r.size(), kCopyDataBlock);
  EXPECT_EQ(std::string(r.data()), "Gold 2506") << "trailing blanks removed";
  // The 40-character key of the real-time tables: code and exchange in blanks.
  EXPECT_EQ(std::string(r.data() + 256, 40), "au2506" + std::string(25, ' ') + "SHFE" + std::string(5, ' '));
  EXPECT_EQ(r[296], '\0');
  EXPECT_EQ(std::string(r.data() + 512), "AU06");
  EXPECT_EQ(std::string(r.data() + 768), "SHFE");
  EXPECT_EQ(r.back(), '\0');
}

TEST(OutsideCopyDataLayout, AccountListReplyBlocks) {
  KEJA_TABLE empty{0, nullptr};
  const std::vector<char> none = BuildAccountListReply(empty);
  ASSERT_EQ(none.size(), 5u);
  EXPECT_EQ(std::string(none.data(), 5), std::string("0000\0", 5));

  KEJA_DETAIL acc[2];
  for (auto& a : acc) a.Init();
  std::memcpy(acc[0].szAccNo, "123456789012345", 15);  // fills its field: no zero byte
  std::memcpy(acc[0].szAccName, "Zhang", 5);
  std::memcpy(acc[0].szBrokerID, "9999", 4);
  std::memcpy(acc[1].szAccNo, "42", 2);
  KEJA_TABLE table{2, acc};
  const std::vector<char> r = BuildAccountListReply(table);
  ASSERT_EQ(r.size(), 2 * kCopyDataBlock + 5);
  EXPECT_EQ(std::string(r.data(), 4), "0002");
  const char* b0 = r.data() + 4;
  EXPECT_STREQ(b0, "Zhang");
  EXPECT_EQ(std::string(b0 + 256), "123456789012345");
  EXPECT_STREQ(b0 + 768, "9999");
  CString dashed("123456789012345");
  InsertDash(dashed);
  EXPECT_STREQ(b0 + 512, dashed);
  EXPECT_EQ(std::string(b0 + 1024 + 256), "42");
  EXPECT_EQ(r.back(), '\0');
}

class OutsideFrame : public termtest::NoGreeksFrame {
 public:
  using CMainFrame::OpenHomePage;
  using CMainFrame::RunFormulaEditor;
};

class OutsideFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new OutsideFrame;
    Load(frame_);
    WNDCLASS wc{};
    wc.lpfnWndProc = StudioProc;
    wc.hInstance = ::GetModuleHandle(nullptr);
    wc.lpszClassName = kStudioClass;
    ::RegisterClass(&wc);
    studio_ = ::CreateWindow(kStudioClass, "studio", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_replies.clear();
    g_codes.clear();
  }
  void TearDown() override {
    if (::IsWindow(studio_)) ::DestroyWindow(studio_);
    platform::SetDesktopOpener(nullptr);
    MainFrameTest::TearDown();
  }
  LRESULT Send(ULONG_PTR code, HWND hSender, std::vector<char> data = {}) {
    COPYDATASTRUCT cds{code, (DWORD)data.size(), data.empty() ? nullptr : data.data()};
    return ::SendMessage(frameWnd_, WM_COPYDATA, (WPARAM)hSender, (LPARAM)&cds);
  }
  OutsideFrame* frame_ = nullptr;
  HWND studio_ = nullptr;
};

TEST_F(OutsideFrameTest, AccountListGoesOnlyToTheVerifiedSendersStudio) {
  // No studio class configured: nothing is sent.
  Send(COPYDATA_ACCOUNT_LIST, studio_);
  EXPECT_TRUE(g_replies.empty());

  folder_->Write("autoengine.ini", std::string("[Config]\r\nScriptEditor=") + kStudioClass + "\r\n");
  // A sender that is no window, or none at all, is refused.
  Send(COPYDATA_ACCOUNT_LIST, nullptr);
  Send(COPYDATA_ACCOUNT_LIST, reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7ffff0)));
  EXPECT_TRUE(g_replies.empty());

  Send(COPYDATA_ACCOUNT_LIST, studio_);
  ASSERT_EQ(g_replies.size(), 1u);
  EXPECT_EQ(g_codes[0], COPYDATA_ACCOUNT_LIST);
  const int count = frame_->m_AccTable.pRecords ? frame_->m_AccTable.nCount : 0;
  EXPECT_EQ(g_replies[0].size(), (size_t)count * kCopyDataBlock + 5);
}

TEST_F(OutsideFrameTest, TheFormulaEditorGetsTheUserIdAndNothingElse) {
  WNDCLASS wc{};
  wc.lpfnWndProc = StudioProc;
  wc.hInstance = ::GetModuleHandle(nullptr);
  wc.lpszClassName = "FormulaEditorClass_4";
  ::RegisterClass(&wc);
  HWND editor = ::CreateWindow(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const struct {
    const char* id;  // the 15 characters of the log-in record
    const char* sent;
  } cases[] = {{"trader012345678", "trader012345678"}, {"demo01         ", "demo01"}};
  for (const auto& c : cases) {
    g_replies.clear();
    g_codes.clear();
    std::memcpy(frame_->m_LoginInfo.szLoginID, c.id, 15);
    frame_->RunFormulaEditor(nullptr);
    ASSERT_EQ(g_replies.size(), 1u) << c.id;
    EXPECT_EQ(g_codes[0], 7u);
    ASSERT_EQ(g_replies[0].size(), 521u);
    std::vector<char> expected(521, 0);
    std::memcpy(expected.data() + 264, c.sent, std::strlen(c.sent));
    EXPECT_EQ(g_replies[0], expected) << c.id;
  }
  ::DestroyWindow(editor);
}

TEST_F(OutsideFrameTest, WebLinksOpenOnlyWebAddresses) {
  std::vector<std::string> opened;
  platform::SetDesktopOpener([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  const struct {
    const char* value;
    const char* opens;  // null: nothing is opened
  } cases[] = {
      {"https://home.test/tiv", "https://home.test/tiv"},
      {"  HTTP://home.test/a?b=1  ", "HTTP://home.test/a?b=1"},
      {"0", nullptr},
      {"", nullptr},
      {"http://", nullptr},
      {"file:///etc/passwd", nullptr},
      {"calc.exe", nullptr},
      {"http://home.test/a b", nullptr},  // would be split into two arguments
      {"javascript:alert(1)", nullptr},
  };
  for (const auto& c : cases) {
    opened.clear();
    folder_->Write("SysFiles/Default/WebLinkURL.ini", std::string("[HomePage]\r\nTIV=") + c.value + "\r\n");
    frame_->OpenHomePage();
    EXPECT_EQ(IsOpenableWebAddress(c.value), c.opens != nullptr) << c.value;
    if (c.opens == nullptr) {
      EXPECT_TRUE(opened.empty()) << c.value;
    } else {
      ASSERT_EQ(opened.size(), 1u) << c.value;
      EXPECT_EQ(opened[0], c.opens);
    }
  }
}

}  // namespace
