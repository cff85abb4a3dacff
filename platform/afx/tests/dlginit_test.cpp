// Initialisation data of dialog templates: list and combo entries put in before the data
// exchange, the message numbers the resource tools write, and data that fails.
#include <cstring>
#include <string>
#include <vector>

#include "afxtest.h"
#include "platform/afxdlg.h"

namespace {

constexpr WORD kCombo = 101, kList = 102, kRefusing = 103, kAbsent = 150;

// A dialog template in memory: a combo box, a list box and, when asked, a control that
// refuses every entry.
class TemplateBytes {
 public:
  explicit TemplateBytes(bool withRefusing) {
    Dword(WS_POPUP | WS_VISIBLE);
    Dword(0);
    Word(withRefusing ? 3 : 2);
    for (short v : {10, 10, 160, 100}) Word(static_cast<WORD>(v));
    Word(0), Word(0), Word(0);  // no menu, the dialog class, no title
    Item(kCombo, CBS_DROPDOWNLIST | WS_VSCROLL, 0x85, 7, 7);
    Item(kList, LBS_NOTIFY, 0x83, 7, 30);
    if (withRefusing) Item(kRefusing, 0, 0, 90, 7, u"DlgInitRefusing");
  }
  LPCDLGTEMPLATE get() const { return reinterpret_cast<LPCDLGTEMPLATE>(b_.data()); }

 private:
  void Word(WORD w) { b_.insert(b_.end(), {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)}); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d));
    Word(static_cast<WORD>(d >> 16));
  }
  void Item(WORD id, DWORD style, WORD atom, short x, short y, const char16_t* cls = nullptr) {
    while (b_.size() % 4) b_.push_back(0);
    Dword(WS_CHILD | WS_VISIBLE | style);
    Dword(0);
    for (short v : {x, y, short(70), short(60)}) Word(static_cast<WORD>(v));
    Word(id);
    if (cls) {
      for (const char16_t* c = cls; *c; ++c) Word(*c);
      Word(0);
    } else {
      Word(0xFFFF), Word(atom);
    }
    Word(0), Word(0);  // no text, no creation data
  }
  std::vector<BYTE> b_;
};

// Initialisation records: control id, message, text (its terminator counted).
class InitBytes {
 public:
  InitBytes& Add(WORD id, WORD msg, const std::string& text) {
    DWORD len = static_cast<DWORD>(text.size() + 1);
    Raw(&id, 2), Raw(&msg, 2), Raw(&len, 4), Raw(text.c_str(), len);
    return *this;
  }
  void* End() {
    WORD zero = 0;
    Raw(&zero, 2);
    return b_.data();
  }

 private:
  void Raw(const void* p, size_t n) { b_.insert(b_.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n); }
  std::vector<BYTE> b_;
};

LRESULT CALLBACK RefusingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == CB_ADDSTRING || m == LB_ADDSTRING) return CB_ERRSPACE;
  return ::DefWindowProc(h, m, w, l);
}

class InitDialog : public CDialog {
 public:
  CString exchanged = "SHFE";  // selected by the exchange, so the entries must be there first
  std::vector<CString> combo, list;
  BOOL baseResult = -1;
  int selected = -2;

  BOOL OnInitDialog() override {
    baseResult = CDialog::OnInitDialog();
    auto texts = [this](int id, UINT count, UINT get) {
      std::vector<CString> out;
      int n = (int)SendDlgItemMessage(id, count, 0, 0);
      for (int i = 0; i < n; ++i) {
        char buf[64] = {};
        SendDlgItemMessage(id, get, i, (LPARAM)buf);
        out.emplace_back(buf);
      }
      return out;
    };
    combo = texts(kCombo, CB_GETCOUNT, CB_GETLBTEXT);
    list = texts(kList, LB_GETCOUNT, LB_GETTEXT);
    selected = (int)SendDlgItemMessage(kCombo, CB_GETCURSEL, 0, 0);
    if (baseResult) EndDialog(IDOK);
    return baseResult;
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_CBString(pDX, kCombo, exchanged); }
};

class DlgInitTest : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    ::InitCommonControls();
    WNDCLASS wc{};
    wc.lpfnWndProc = RefusingProc;
    wc.lpszClassName = "DlgInitRefusing";
    ::RegisterClass(&wc);  // once per process; later calls fail harmlessly
  }
};

TEST_F(DlgInitTest, EntriesArriveInOrderBeforeTheExchange) {
  TemplateBytes t(false);
  InitBytes init;
  init.Add(kCombo, 0x0403, "CFFEX")         // combo, as the resource tools write it
      .Add(kCombo, CB_ADDSTRING, "SHFE")    // the 32-bit number works as well
      .Add(kList, 0x0401, "ag")             // list, as the resource tools write it
      .Add(kList, LB_ADDSTRING, "cu")
      .Add(kList, 0x0376, "persisted")      // another kind of record: skipped
      .Add(kAbsent, 0x0403, "nowhere");     // no such control: nothing happens
  InitDialog dlg;
  ASSERT_TRUE(dlg.InitModalIndirect(t.get(), nullptr, init.End()));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.baseResult, TRUE);
  EXPECT_EQ(dlg.combo, (std::vector<CString>{"CFFEX", "SHFE"}));
  EXPECT_EQ(dlg.list, (std::vector<CString>{"ag", "cu"}));
  EXPECT_EQ(dlg.selected, 1);
}

TEST_F(DlgInitTest, ARefusedEntryEndsTheDialog) {
  TemplateBytes t(true);
  InitBytes init;
  init.Add(kCombo, 0x0403, "CFFEX").Add(kRefusing, 0x0403, "full");
  InitDialog dlg;
  ASSERT_TRUE(dlg.InitModalIndirect(t.get(), nullptr, init.End()));
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(dlg.baseResult, FALSE);
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST_F(DlgInitTest, NoDataIsNoFailure) {
  TemplateBytes t(false);
  InitDialog dlg;
  ASSERT_TRUE(dlg.InitModalIndirect(t.get()));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.combo.empty());
  EXPECT_EQ(dlg.selected, CB_ERR);
  // A template name without initialisation data in the resources is fine too.
  EXPECT_TRUE(dlg.ExecuteDlgInit(MAKEINTRESOURCE(7777)));
  EXPECT_TRUE(dlg.ExecuteDlgInit(static_cast<LPVOID>(nullptr)));
}

}  // namespace
