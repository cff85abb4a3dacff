// CXTMaskEdit: typing overwrites mask positions and skips literals, refused characters
// change nothing, backspace and delete put prompts back (once per key, also when the
// key-down is passed on as a character), masked text in and out, paste.
#include <cstring>
#include <memory>

#include "platform/winclipboard.h"
#include "platform/winglobal.h"
#include "xttest.h"

namespace {

using namespace xttest;

class MaskTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    host_ = std::make_unique<Host>();
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34), host_.get(), 1));
    ASSERT_TRUE(edit_.SetEditMask("000-00-000000", "___-__-______"));
    edit_.SetFocus();
  }
  void TearDown() override {
    edit_.DestroyWindow();
    host_.reset();
    ToolkitTest::TearDown();
  }
  CString Text() {
    CString t;
    edit_.GetWindowText(t);
    return t;
  }
  void Type(const char* s) {
    for (; *s; ++s) edit_.SendMessage(WM_CHAR, static_cast<BYTE>(*s), 1);
  }
  int Caret() {
    int a = 0, b = 0;
    edit_.GetSel(a, b);
    return a;
  }
  std::unique_ptr<Host> host_;
  CXTMaskEdit edit_;
};

TEST_F(MaskTest, TypingFillsTheMaskAndSkipsLiterals) {
  EXPECT_EQ(Text(), CString("___-__-______"));
  EXPECT_EQ(Caret(), 0);
  Type("123");
  EXPECT_EQ(Text(), CString("123-__-______"));
  EXPECT_EQ(Caret(), 4) << "the caret jumps over the literal";
  Type("x4");  // a letter is refused at a digit position
  EXPECT_EQ(Text(), CString("123-4_-______"));
  Type("5678901234");  // beyond the mask nothing more is taken
  EXPECT_EQ(Text(), CString("123-45-678901"));
  EXPECT_EQ(edit_.GetMaskedText(), CString("12345678901"));
}

TEST_F(MaskTest, BackspaceAndDeletePutPromptsBack) {
  Type("12345");
  edit_.SendMessage(WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(Text(), CString("123-4_-______"));
  edit_.SendMessage(WM_CHAR, VK_BACK, 1);  // over the literal
  EXPECT_EQ(Text(), CString("123-__-______"));
  edit_.SendMessage(WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(Text(), CString("12_-__-______"));
  EXPECT_EQ(Caret(), 2);
  // Delete with the keyboard: the prompt comes back at the caret, the text keeps its length.
  edit_.SetSel(0, 0);
  platform::test::InjectKeyPress(VK_DELETE);
  Pump();
  EXPECT_EQ(Text(), CString("_2_-__-______"));
  // A selection is cleared as a whole.
  Type("9");
  edit_.SetSel(0, 2);
  edit_.SendMessage(WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(Text(), CString("___-__-______"));
}

// An edit that passes a Delete or Backspace key-down on as a character as well, as the
// masked edits of the controls library do.
class PostingMaskEdit : public CXTMaskEdit {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_DELETE || pMsg->wParam == VK_BACK))
      PostMessage(WM_CHAR, pMsg->wParam, pMsg->lParam);
    return CXTMaskEdit::PreTranslateMessage(pMsg);
  }
};

TEST_F(MaskTest, AKeyDeletesOnceWhenItsKeyDownIsAlsoPostedAsACharacter) {
  PostingMaskEdit posting;
  ASSERT_TRUE(posting.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 74), host_.get(), 2));
  posting.SetEditMask("00:00", "__:__");
  posting.SetFocus();
  posting.SetMaskedText("1234");
  posting.SetSel(5, 5);
  platform::test::InjectKeyPress(VK_BACK);
  Pump();
  CString t;
  posting.GetWindowText(t);
  EXPECT_EQ(t, CString("12:3_"));
  posting.SetSel(0, 0);
  platform::test::InjectKeyPress(VK_DELETE);
  Pump();
  posting.GetWindowText(t);
  EXPECT_EQ(t, CString("_2:3_"));
  // A '.' typed as text stays a character, not a delete.
  CXTMaskEdit free;
  ASSERT_TRUE(free.Create(WS_CHILD | WS_VISIBLE, CRect(10, 90, 200, 114), host_.get(), 3));
  free.SetEditMask("CCCC", "____");
  free.SendMessage(WM_CHAR, '.', 1);
  free.GetWindowText(t);
  EXPECT_EQ(t, CString(".___"));
}

TEST_F(MaskTest, MaskCharactersAcceptTheirKinds) {
  struct {
    char mask;
    const char* accepted;
    const char* refused;
  } kinds[] = {
      {'0', "09", "a -"}, {'9', "5 ", "a-"}, {'#', "7 +-", "a"}, {'L', "aZ", "1 "},
      {'?', "b ", "2"},  {'A', "a1", " -"}, {'a', "a1 ", "-"}, {'&', "!~a", "\x01"},
  };
  for (const auto& k : kinds) {
    char mask[2] = {k.mask, 0};
    edit_.SetEditMask(mask, "_");
    for (const char* c = k.accepted; *c; ++c) {
      char ch = *c;
      EXPECT_TRUE(edit_.CheckChar(ch, 0)) << k.mask << " '" << *c << "'";
    }
    for (const char* c = k.refused; *c; ++c) {
      char ch = *c;
      EXPECT_FALSE(edit_.CheckChar(ch, 0)) << k.mask << " '" << *c << "'";
    }
  }
  edit_.SetEditMask(">", "_");
  char ch = 'q';
  EXPECT_TRUE(edit_.CheckChar(ch, 0));
  EXPECT_EQ(ch, 'Q');
}

TEST_F(MaskTest, MaskedTextInAndOutAndPaste) {
  edit_.SetMaskedText("12345678901");
  EXPECT_EQ(Text(), CString("123-45-678901"));
  edit_.SetMaskedText("123-45-6");  // literals of the text fall on literal positions
  EXPECT_EQ(Text(), CString("123-45-678901"));
  edit_.SetMaskedText("99", 7);
  EXPECT_EQ(Text(), CString("123-45-998901"));
  EXPECT_EQ(edit_.GetMaskedText(7), CString("998901"));
  // Paste takes the characters the mask accepts.
  ASSERT_TRUE(::OpenClipboard(host_->GetSafeHwnd()));
  ::EmptyClipboard();
  const char data[] = "55a66";
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof data);
  memcpy(::GlobalLock(h), data, sizeof data);
  ::GlobalUnlock(h);
  ::SetClipboardData(CF_TEXT, h);
  ::CloseClipboard();
  edit_.SetSel(0, 0);
  edit_.SendMessage(WM_PASTE);
  EXPECT_EQ(Text(), CString("556-65-998901"));
  // Without a mask the edit is a plain edit.
  edit_.SetUseMask(FALSE);
  edit_.SetWindowText("free text");
  EXPECT_EQ(edit_.GetMaskedText(), CString("free text"));
}

}  // namespace
