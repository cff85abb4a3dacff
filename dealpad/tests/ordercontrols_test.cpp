// The order input controls' value rules: kind lists into a combo, quantity spin steps,
// the price combo's list and typed prices, the price edit's texts; and the account combo
// filled from an account list answer by its kind flags.
#include <cstring>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "dptest.h"
#include "gateway/commdef.h"

namespace ordercontrolstest {

using dptest::DealpadTest;

class OrderControlsTest : public DealpadTest {};

TEST_F(OrderControlsTest, KindListFillsComboUpToItsFirstBadLine) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &Frame(), 100));
  struct {
    const char* list;
    std::vector<std::pair<std::string, int>> items;
  } cases[] = {
      {"전부|2\n일부|1\n", {{"전부", 2}, {"일부", 1}}},
      {"a|1\n\nb|2\n", {{"a", 1}}},
      {"a|1\nno bar\nb|2\n", {{"a", 1}}},
      {"a|-1\n|3\nb|2\n", {{"a", -1}}},
      {"a|7", {{"a", 7}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(dealpad::FillKindCombo(combo, c.list), static_cast<int>(c.items.size()));
    ASSERT_EQ(combo.GetCount(), static_cast<int>(c.items.size()));
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      EXPECT_EQ(std::string(text), c.items[i].first);
      EXPECT_EQ(static_cast<int>(static_cast<LONG_PTR>(combo.GetItemData(i))), c.items[i].second);
    }
    EXPECT_EQ(combo.GetCurSel(), c.items.empty() ? -1 : 0);
  }
  combo.DestroyWindow();
}

TEST_F(OrderControlsTest, QuantitySpinStepsByTheUnitWithinTheLimit) {
  struct {
    int v, step, unit, limit, result;
  } cases[] = {
      {13, 1, 10, 0, 20},    {13, -1, 10, 0, 10},  {20, -1, 10, 0, 10},
      {0, -1, 10, 0, 0},     {495, 1, 10, 500, 500}, {13, 0, 10, 0, 13},
      {999999995, 1, 10, 0, 999999999}, {999999995, 1, 10, -1, 1000000000},
      {2147483640, 1, 10, -1, 2147483647}, {5, 1, 1, 0, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dealpad::QuantitySpinStep(c.v, c.step, c.unit, c.limit), c.result)
        << c.v << " step " << c.step << " unit " << c.unit << " limit " << c.limit;
}

TEST_F(OrderControlsTest, PriceComboListAndDefaultItem) {
  CODE_TABLE futures = dptest::Symbol('4');
  CODE_TABLE noLimits = dptest::Symbol('L');
  struct {
    const CODE_TABLE* code;
    int kind, tradeKind;
    bool basket;
    const char* first;  // nullptr: no list
    int index, kindAfter;
  } cases[] = {
      {nullptr, 0, 60, true, "설정값 없음", 6, 1},
      {nullptr, 0, 100, true, "설정값 없음", 11, 1},
      {nullptr, 0, 60, false, nullptr, -1, 0},
      {&futures, 1, 0, false, "상한가", 6, 1},
      {&noLimits, 1, 4, false, "매도5호가", 5, 1},
      {&futures, 1, 5, false, nullptr, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tradeKind);
    int kind = c.kind, index = 0;
    const CString list = dealpad::PriceComboList(c.code, kind, c.tradeKind, c.basket, index);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(kind, c.kindAfter);
    if (c.first == nullptr) {
      EXPECT_TRUE(list.IsEmpty());
      continue;
    }
    EXPECT_EQ(std::string(list.Left(list.Find('|'))), c.first);
  }
  // The index counts the no-preset line: 6 is the first sell level, 11 the fourth buy level.
  int kind = 0, index = 0;
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &Frame(), 100));
  dealpad::FillKindCombo(combo, dealpad::PriceComboList(nullptr, kind, 60, true, index));
  CString text;
  combo.GetLBText(6, text);
  EXPECT_EQ(std::string(text), "매도1호가");
  combo.GetLBText(11, text);
  EXPECT_EQ(std::string(text), "매수4호가");
  combo.DestroyWindow();
}

TEST_F(OrderControlsTest, TypedPricesScaleByTheSymbolsDecimals) {
  CODE_TABLE two = dptest::Symbol('4', "IF2701", 2);
  CODE_TABLE none = dptest::Symbol('4', "rb2705", 0, 1.0);
  struct {
    const CODE_TABLE* code;
    const char* text;
    bool ok;
    int value;
    const char* shown;
  } cases[] = {
      {&two, "12", true, 1200, "12.00"},
      {&two, "1.15", true, 115, "1.15"},
      {&two, "1,234.5", true, 123450, "1234.50"},
      {&two, "1.155", false, 0, ""},
      {&two, "1.1.5", false, 0, ""},
      {&two, "12a", false, 0, ""},
      {&two, "-12", false, 0, ""},
      {&none, "3512", true, 3512, "3512"},
      {&none, "3512.5", false, 0, ""},
      {nullptr, "3512", true, 3512, "3512"},
      {nullptr, "35.12", false, 0, ""},
      {&two, "", false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int value = 0;
    CString shown;
    ASSERT_EQ(dealpad::ReadTypedPrice(c.text, c.code, value, shown), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(std::string(shown), c.shown);
  }
}

TEST_F(OrderControlsTest, PriceEditTextsRoundTrip) {
  CODE_TABLE two = dptest::Symbol('4', "IF2701", 2);
  CODE_TABLE none = dptest::Symbol('4', "rb2705", 0, 1.0);
  CODE_TABLE zeroAllowed = dptest::Symbol('4', "IO24C", 2);
  EXPECT_EQ(std::string(dealpad::PriceEditText(123450, &two)), "1234.50");
  EXPECT_EQ(std::string(dealpad::PriceEditText(3512, &none)), "3512");
  EXPECT_EQ(std::string(dealpad::PriceEditText(3512, nullptr)), "3512");
  struct {
    const CODE_TABLE* code;
    const char* text;
    bool ok;
    long value;
  } cases[] = {
      {&two, "1,234.50", true, 123450}, {&two, "0.29", true, 29}, {&two, "0", false, 0},
      {&zeroAllowed, "0", true, 0},     {&two, "", false, 0},     {&two, "12x", false, 0},
      {nullptr, "12", false, 0},        {&none, "3,512", true, 3512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    long value = -1;
    ASSERT_EQ(dealpad::ReadPriceEditText(c.text, c.code, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// A main window that answers the log-in block and records the account list request, and
// a parent that counts the loaded notices.
class AccountFrame : public CFrameWnd {
 public:
  std::string input;
  char login[256] = "user0001       rest";
  char mode = 'N';

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 10827) return reinterpret_cast<LRESULT>(&mode);
    if (message == 10828) return reinterpret_cast<LRESULT>(login);
    if (message == WM_TIV_REQUEST_DATA) {
      const auto* request = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      if (request->hdr.nTrCode == 4526) input.assign(static_cast<const char*>(request->pInData), 18);
      return 1;
    }
    if (message == WM_TIV_ACCOUNT_LIST_LOADED) ++loaded;
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }

 public:
  int loaded = 0;
};

std::vector<char> AccountAnswer(const std::vector<std::pair<std::string, char>>& accounts, int nCut = 0) {
  std::string body(18, ' ');
  body[0] = '3';
  char count[3];
  std::snprintf(count, sizeof count, "%02d", static_cast<int>(accounts.size()));
  body.replace(16, 2, count);
  for (const auto& a : accounts) {
    std::string entry(96, ' ');
    entry.replace(0, a.first.size(), a.first);
    entry[15] = a.second;
    entry.replace(16, 4, "张三");
    body += entry;
  }
  body.resize(body.size() - nCut);
  std::vector<char> packet(sizeof(DATA_RCVHEADER) + body.size());
  DATA_RCVHEADER head{};
  head.nTrCode = 4526;
  std::memcpy(packet.data(), &head, sizeof head);
  std::memcpy(packet.data() + sizeof head, body.data(), body.size());
  return packet;
}

TEST_F(OrderControlsTest, AccountComboListsTheKindsItsFlagsTake) {
  auto* frame = new AccountFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Accounts"));
  CWnd* saved = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = frame;

  CTAccountComboBox combo;
  ASSERT_TRUE(combo.Create(0x10000, frame, CRect(0, 0, 300, 200), 200, '1'));
  EXPECT_EQ(frame->input, std::string("1user0001       ") + "  ") << "kind, 15 log-in bytes, two blanks";
  EXPECT_FALSE(combo.IsWindowEnabled());

  const std::vector<char> answer =
      AccountAnswer({{"8001234", '2'}, {"8005678", '1'}, {"123456789012345", '1'}, {"8009999", '3'}});
  const int length = static_cast<int>(answer.size() - sizeof(DATA_RCVHEADER));
  // A body shorter than its count says fills nothing.
  const std::vector<char> cut = AccountAnswer({{"8005678", '1'}}, 1);
  EXPECT_EQ(combo.SendMessage(WM_TIV_RCV_DATA, cut.size() - sizeof(DATA_RCVHEADER),
                              reinterpret_cast<LPARAM>(cut.data())),
            0);
  EXPECT_EQ(combo.GetCount(), 0);
  EXPECT_EQ(frame->loaded, 0);

  EXPECT_EQ(combo.SendMessage(WM_TIV_RCV_DATA, length, reinterpret_cast<LPARAM>(answer.data())), 1);
  ASSERT_EQ(combo.GetCount(), 2);
  EXPECT_EQ(frame->loaded, 1);
  EXPECT_TRUE(combo.IsWindowEnabled());
  CString text;
  combo.GetLBText(0, text);
  EXPECT_EQ(std::string(text).substr(0, 19), "800-56-78      " "    ");
  EXPECT_NE(std::string(text).find("张三"), std::string::npos);
  CString account;
  EXPECT_EQ(combo.GetCurrAccount(account), 1);
  EXPECT_EQ(std::string(account), "8005678");
  EXPECT_EQ(combo.GetCurrAccountKind(), '1');
  combo.SetCurSel(1);
  combo.GetLBText(1, text);
  EXPECT_EQ(std::string(text).substr(0, 19), "123-45-678901  2345");
  EXPECT_EQ(combo.GetCurrAccount(account), 1);
  EXPECT_EQ(std::string(account), "123456789012345") << "a 15-character number comes back whole";
  combo.DestroyWindow();

  // In connect mode 'Y' nothing is asked and the parent hears at once.
  frame->mode = 'Y';
  frame->input.clear();
  CTAccountComboBox offline;
  ASSERT_TRUE(offline.Create(0x10000, frame, CRect(0, 0, 300, 200), 201, '1'));
  EXPECT_TRUE(frame->input.empty());
  EXPECT_EQ(frame->loaded, 2);
  offline.DestroyWindow();

  AfxGetApp()->m_pMainWnd = saved;
  frame->DestroyWindow();
}

TEST_F(OrderControlsTest, PickerLoopEndsByPickByClickOutsideAndByClose) {
  struct {
    const char* name;
    bool toDialog;
    UINT message;
    WPARAM wParam;
    INT_PTR result;
    int picked;
  } cases[] = {
      {"pick", true, WM_TIV_NUMBER_PICKED, 20, IDOK, 20},
      {"click outside", false, WM_LBUTTONDOWN, MK_LBUTTON, IDCANCEL, dealpad::kNoNumberPicked},
      {"close", true, WM_SYSCOMMAND, SC_CLOSE, IDCANCEL, dealpad::kNoNumberPicked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NonModalDialog<CNumSelectDlg> dlg(POINT{0, 0}, 1, 1, "", &Frame());
    HWND hPicker = nullptr;
    WhenModal([&](HWND hDlg) {
      hPicker = hDlg;
      EXPECT_TRUE(Frame().IsWindowEnabled()) << "the owner keeps working";
      ::PostMessage(c.toDialog ? hDlg : Frame().GetSafeHwnd(), c.message, c.wParam, 0);
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.GetSelectedNum(), c.picked);
    EXPECT_NE(hPicker, nullptr);
    EXPECT_FALSE(::IsWindow(hPicker)) << "the picker is gone when the loop returns";
  }

  // The price picker closed by a click outside before its answer: its timer goes with it.
  CODE_TABLE code = dptest::Symbol('4', "IF2701", 1, 0.2);
  NonModalDialog<CPriceSelectGetCurrentDlg> price(POINT{0, 0}, &Frame());
  price.SetJongMokInfo(&code);
  WhenModal([&](HWND) { ::PostMessage(Frame().GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0); });
  EXPECT_EQ(price.DoModal(), IDCANCEL);
  EXPECT_FALSE(price.IsWaiting());
  EXPECT_EQ(price.GetSelectedPrice(), dealpad::kNoPricePicked);
}

}  // namespace ordercontrolstest
