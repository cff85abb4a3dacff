// The numeric edit: typing through the input path in number, fractional, date and time
// modes, the clamping form, and the digit forms in and out.
#include <memory>

#include "programfolder.h"

namespace {

using namespace wltest;

template <class Edit>
class NumEditTest : public LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    host_ = std::make_unique<Host>();
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 210, 34), host_.get(), 5));
  }
  void TearDown() override {
    edit_.DestroyWindow();
    host_.reset();
    LegacyTest::TearDown();
  }
  void Focus() {
    edit_.SetFocus();
    Pump();
  }
  std::unique_ptr<Host> host_;
  Edit edit_;
};

using NumberEdit = NumEditTest<CNumEdit>;
using PlusEdit = NumEditTest<CNumEditPlus>;

TEST_F(NumberEdit, ThousandsSeparatorsFollowTheTyping) {
  edit_.SetInitNumEdit(9, 0);
  EXPECT_EQ(edit_.GetLimitText(), 12u);
  Focus();
  TypeText("1234");
  EXPECT_EQ(TextOf(&edit_), CString("1,234"));
  EXPECT_EQ(CaretOf(&edit_), 5) << "the caret stays after the 4";
  TypeText("56789");
  EXPECT_EQ(TextOf(&edit_), CString("123,456,789"));
  TypeText("5");  // a tenth digit: the last character of the integer part goes
  EXPECT_EQ(TextOf(&edit_), CString("123,456,789"));
  TypeText(".x");
  EXPECT_EQ(TextOf(&edit_), CString("123,456,789")) << "no point without decimals, no letters";
}

TEST_F(NumberEdit, DecimalsAndMinus) {
  edit_.SetInitNumEdit(9, 2, 1);
  EXPECT_EQ(edit_.GetLimitText(), 12u);
  Focus();
  TypeText("-1234.5.6");
  EXPECT_EQ(TextOf(&edit_), CString("-1234.56")) << "no separators with decimals; a second point is dropped";
  CString nine;
  edit_.SetWindowText("-1,234.5");
  edit_.Get9mode(nine);
  EXPECT_EQ(nine, CString("-00123450"));

  edit_.SetInitNumEdit(9, 0, 1);
  edit_.SetWindowText("");
  TypeText("-1234");
  EXPECT_EQ(TextOf(&edit_), CString("-1,234"));
  edit_.SetInitNumEdit(9, 0, 0);
  edit_.SetWindowText("");
  TypeText("-12");
  EXPECT_EQ(TextOf(&edit_), CString("12")) << "minus not allowed";
}

TEST_F(NumberEdit, FractionalBaseTyping) {
  edit_.SetInitNumEdit(9, 0);
  edit_.SetBases(32, 2);
  Focus();
  TypeText("110'16");
  EXPECT_EQ(TextOf(&edit_), CString("110'16"));
  TypeText("5'");
  EXPECT_EQ(TextOf(&edit_), CString("110'16")) << "a third fraction digit and a second apostrophe are refused";
  Key(VK_BACK);
  EXPECT_EQ(TextOf(&edit_), CString("110'16")) << "with both fraction digits typed backspace is refused too";
}

TEST_F(NumberEdit, DateModeRefusesImpossibleDates) {
  edit_.SetInitNumEdit(2);
  EXPECT_EQ(TextOf(&edit_), CString("____/__/__"));
  Focus();
  edit_.SetSel(0, 0);
  TypeText("202402");
  EXPECT_EQ(TextOf(&edit_), CString("2024/02/__"));
  TypeText("3");
  EXPECT_EQ(TextOf(&edit_), CString("2024/02/__")) << "30 February is refused";
  TypeText("29");
  EXPECT_EQ(TextOf(&edit_), CString("2024/02/29")) << "2024 is a leap year";

  edit_.SetInitNumEdit(2);
  edit_.SetSel(0, 0);
  TypeText("2023022");
  TypeText("9");
  EXPECT_EQ(TextOf(&edit_), CString("2023/02/2_")) << "29 February 2023 cannot be completed";

  edit_.SetInitNumEdit(2);
  edit_.SetSel(0, 0);
  TypeText("202405");
  edit_.SetSel(5, 5);
  TypeText("1");
  EXPECT_EQ(TextOf(&edit_), CString("2024/10/__")) << "a month tens of 1 turns a units digit above 2 into 0";
  CString digits;
  edit_.GetDayTime(digits);
  EXPECT_EQ(digits, CString("20241000"));
}

TEST_F(NumberEdit, TimeModeAndSwallowedKeys) {
  edit_.SetInitNumEdit(3);
  Focus();
  edit_.SetSel(0, 0);
  TypeText("24");
  EXPECT_EQ(TextOf(&edit_), CString("2_:__")) << "24 hours are refused";
  TypeText("359");
  EXPECT_EQ(TextOf(&edit_), CString("23:59"));
  // Insert and Control never reach the platform edit; Delete blanks the selection.
  edit_.SetSel(0, 1);
  Key(VK_INSERT);
  Key(VK_DELETE);
  EXPECT_EQ(TextOf(&edit_), CString("__:59"));
}

TEST_F(NumberEdit, TextFromDigits) {
  struct Case {
    int mode;  // 0: number mode with 9 digits and the decimals below
    int decimals;
    int base, baseDigits;
    const char* digits;
    const char* shown;
  } cases[] = {
      {0, 0, 1, 0, "1234", "1,234"},      {0, 2, 1, 0, "123456", "1234.56"},
      {0, 1, 32, 2, "110165", "110'16.5"}, {0, 0, 32, 2, "11016", "110'16"},
      {2, 0, 1, 0, "20240229", "2024/02/29"}, {3, 0, 1, 0, "935", "09:35"},
      {4, 0, 1, 0, "93507", "09:35:07"},  {0, 0, 1, 0, "-5", ""},
      {0, 0, 1, 0, "", ""},
  };
  for (const auto& c : cases) {
    if (c.mode == 0)
      edit_.SetInitNumEdit(9, c.decimals);
    else
      edit_.SetInitNumEdit(c.mode);
    edit_.SetBases(c.base, c.baseDigits);
    edit_.SetText(c.digits);
    EXPECT_EQ(TextOf(&edit_), CString(c.shown)) << c.digits;
  }
}

TEST_F(PlusEdit, ClampsToTheRange) {
  edit_.SetMinMaxRange(1, 400, 0, 0, 0);
  edit_.SetWindowText("25");
  EXPECT_EQ(TextOf(&edit_), CString("25"));
  Focus();
  Key(VK_DELETE);  // the whole text was selected on focus
  EXPECT_EQ(TextOf(&edit_), CString("1")) << "an empty text reaches the minimum";
  edit_.SetSel(0, -1);
  TypeText("500");
  EXPECT_EQ(TextOf(&edit_), CString("400"));
  int a = 0, b = 0;
  edit_.GetSel(a, b);
  EXPECT_EQ(b, 3);
}

}  // namespace
