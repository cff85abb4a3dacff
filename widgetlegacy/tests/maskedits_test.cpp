// Masked date and time edits: overwrite typing, refused digits, backspace to the default.
#include <memory>

#include "programfolder.h"

namespace {

using namespace wltest;

template <class Edit>
class MaskTest : public LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    host_ = std::make_unique<Host>();
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 160, 34), host_.get(), 1));
    edit_.SetFocus();
    Pump();
  }
  void TearDown() override {
    edit_.DestroyWindow();
    host_.reset();
    LegacyTest::TearDown();
  }
  void TypeAt(int pos, const char* text) {
    edit_.SetSel(pos, pos);
    TypeText(text);
  }
  std::unique_ptr<Host> host_;
  Edit edit_;
};

using TimeEdit = MaskTest<CTimeEdit>;
using DateEdit = MaskTest<CDateEdit>;

TEST_F(TimeEdit, HoursUpToTheLimit) {
  edit_.SetTime(CString("00:00:00"));
  TypeAt(0, "47");
  EXPECT_EQ(TextOf(&edit_), CString("47:00:00"));
  EXPECT_EQ(CaretOf(&edit_), 3) << "the caret skips the separator";
  TypeAt(1, "8");
  EXPECT_EQ(TextOf(&edit_), CString("47:00:00")) << "48 hours are refused";
  TypeAt(3, "59");
  TypeAt(6, "6");
  EXPECT_EQ(TextOf(&edit_), CString("47:59:00")) << "a seconds tens above 5 is refused";
  TypeAt(6, "5");
  TypeText("9");
  EXPECT_EQ(TextOf(&edit_), CString("47:59:59"));
  EXPECT_EQ(edit_.GetTimeStr(), CString("47:59:59"));
}

TEST_F(TimeEdit, LimitsSetByTheOwner) {
  edit_.SetHours(12);
  edit_.SetTime(CString("00:00:00"));
  TypeAt(0, "13");
  EXPECT_EQ(TextOf(&edit_), CString("10:00:00"));
  TypeAt(0, "12");
  EXPECT_EQ(TextOf(&edit_), CString("12:00:00"));
  TypeAt(0, "09");
  EXPECT_EQ(TextOf(&edit_), CString("09:00:00"));
}

TEST_F(TimeEdit, BackspaceRestoresTheDefaultAndKeysAreSwallowed) {
  edit_.SetTime(CString("00:00:00"));
  TypeAt(0, "123456");
  EXPECT_EQ(TextOf(&edit_), CString("12:34:56"));
  edit_.SetSel(4, 4);
  Key(VK_BACK);
  EXPECT_EQ(TextOf(&edit_), CString("12:04:56"));
  EXPECT_EQ(CaretOf(&edit_), 3);
  Key(VK_DELETE);
  Key(VK_INSERT);
  EXPECT_EQ(TextOf(&edit_), CString("12:04:56"));
  edit_.SetSel(8, 8);
  TypeText("1");
  EXPECT_EQ(TextOf(&edit_), CString("12:04:56")) << "nothing is typed past the mask";
}

TEST_F(TimeEdit, ChecksWorkBeforeAnyTextWasSet) {
  // The shadow text exists from creation, so the tens digits read are the mask's zeros.
  EXPECT_EQ(edit_.GetShadowText(), CString("00:00:00"));
  TypeText("4");
  TypeText("8");
  EXPECT_EQ(TextOf(&edit_).Left(1), CString("4"));
  EXPECT_EQ(TextOf(&edit_).Find('8'), -1) << "48 hours are refused in a fresh edit too";
}

TEST_F(DateEdit, DayAndMonthDigits) {
  COleDateTime day(2024, 1, 1, 0, 0, 0);
  edit_.SetDate(day);
  EXPECT_EQ(TextOf(&edit_), CString("01/01/2024"));
  TypeAt(0, "4");
  EXPECT_EQ(TextOf(&edit_), CString("01/01/2024")) << "a day tens above 3 is refused";
  TypeAt(0, "32");
  EXPECT_EQ(TextOf(&edit_), CString("31/01/2024")) << "31 then a units digit above 1 is refused";
  TypeAt(1, "1");
  EXPECT_EQ(TextOf(&edit_), CString("31/01/2024"));
  TypeAt(2, "2");
  EXPECT_EQ(TextOf(&edit_), CString("31/01/2024")) << "typing on '/' types it first; a month tens of 2 is refused";
  TypeAt(2, "1");
  TypeText("3");
  EXPECT_EQ(TextOf(&edit_), CString("31/11/2024")) << "a month units digit above 2 is refused after 1";
}

}  // namespace
