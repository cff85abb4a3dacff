// The notification pop-ups: line cutting, sizes, replacement by id, stacking clear of the
// shown pop-ups, closing through the owner, and the strategy-signal rows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "core/mainframe/mainframe.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/shown.h"

namespace {

// Taken during static initialisation, before a test runs, so a later change of the working
// directory does not move the screenshots.
const std::string g_distDir = std::filesystem::current_path().string();

CRect WorkArea() {
  CRect rc;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

// Measures on a memory DC with the kit's shared bold font, so the expected heights follow the
// installed font. The old font is selected back before the DC goes, because the shared font must
// not stay selected in a dying DC.
int BoldHeight(const CString& text) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* pOld = dc.SelectObject(&TIV_AFX_DATA::GetData().fontBold);
  const int cy = dc.GetTextExtent(text).cy;
  dc.SelectObject(pOld);
  return cy;
}

// Adds one entry per item in item order, whatever its caption, so an index here is also the index
// for GetItem. The tests rely on that: in a connection notice 2 is the heading, 3 the text and 4
// the time.
std::vector<CString> Captions(CXTPPopupControl* p) {
  std::vector<CString> out;
  for (int i = 0; i < p->GetItemCount(); ++i) out.push_back(p->GetItem(i)->GetCaption());
  return out;
}

class NoticePopupTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    // The pop-up list is static and outlives a test, so it is emptied after loading; a leftover
    // entry would shift the counts and indices below.
    CTivPopupControl::DelAllPopupControl();
  }
  void TearDown() override {
    CTivPopupControl::DelAllPopupControl();
    MainFrameTest::TearDown();
  }
  // The list holds untyped pointers and n is not checked here, so check Count() first. New pop-ups
  // are appended, which makes the last index the newest. A pointer from here must not be used once
  // its pop-up has been replaced or closed.
  static CTivPopupControl* At(int n) { return static_cast<CTivPopupControl*>(CTivPopupControl::GetPopupControlList()->GetAt(n)); }
  static int Count() { return static_cast<int>(CTivPopupControl::GetPopupControlList()->GetSize()); }
  termtest::NoGreeksFrame* frame_ = nullptr;
};

TEST(NoticeLines, CutAtLineFeeds) {
  const struct {
    const char* text;
    std::vector<CString> lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"one\ntwo\n", {"one", "two", ""}},
      {"\n", {"", ""}},
  };
  // Each line feed ends one line and begins another, so "\n" gives two empty lines, while the
  // empty text gives none at all.
  for (const auto& c : cases) {
    CStringArray lines;
    notice::CutNoticeLines(c.text, lines);
    // An assertion that stops the test, because the loop below indexes the result by the expected
    // count.
    ASSERT_EQ(lines.GetSize(), (INT_PTR)c.lines.size()) << c.text;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[(INT_PTR)i], c.lines[i]) << c.text;
  }
  CStringArray none;
  notice::CutNoticeLines(nullptr, none);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(NoticePopupTest, AConnectionNoticeReplacesTheShownOneOfItsIdAnywhereInTheList) {
  const CRect work = WorkArea();
  frame_->ShowCommStatusNotify(101, FALSE, 60061, "800123", "");
  frame_->ShowCommStatusNotify(100, FALSE, 60061, "行情", "");
  ASSERT_EQ(Count(), 2);
  // The second stands on top of the first at the bottom-right corner.
  EXPECT_EQ(At(0)->GetAnchorRect(), CRect(work.right - 4 - 300, work.bottom - 101, work.right - 4, work.bottom));
  EXPECT_EQ(At(1)->GetAnchorRect().bottom, At(0)->GetAnchorRect().top);
  const std::vector<CString> first = Captions(At(0));
  ASSERT_GE(first.size(), 5u);
  EXPECT_EQ(first[2], "[重新连接情况通知]");
  EXPECT_EQ(first[3], "重新连接交易系统(800123)中…");
  // "yyyy/mm/dd hh:mm:ss" of the local time after the label.
  EXPECT_EQ(first[4].Left(13), "发生日时(PC):");
  // The label is 13 bytes long: four double-byte characters make 8, and "(PC):" makes 5.
  const CString when = first[4].Mid(13);
  // 10 bytes of date, a space and 8 of time make 19. The length must hold before the separators
  // are read by index.
  ASSERT_EQ(when.GetLength(), 19) << (LPCSTR)when;
  for (int i : {4, 7}) EXPECT_EQ(when[i], '/');
  for (int i : {13, 16}) EXPECT_EQ(when[i], ':');
  EXPECT_EQ(when[10], ' ');
  EXPECT_EQ(At(0)->GetShowDelay(), 0u);

  // Reconnected: the same id replaces the first pop-up, which leaves the list at once;
  // the new one takes the free corner and stays an hour.
  frame_->ShowCommStatusNotify(101, TRUE, 60062, "800123", "");
  ASSERT_EQ(Count(), 2);
  // Removing the old 101 moved notice 100 down to index 0, so the replacement stands at index 1
  // although it is lowest on the screen.
  CTivPopupControl* pNew = At(1);
  EXPECT_EQ(pNew->GetPopupControlKind(), 101);
  EXPECT_EQ(Captions(pNew)[3], "交易系统(800123)连接成功。");
  EXPECT_EQ(pNew->GetShowDelay(), 3600000u);
  EXPECT_EQ(pNew->GetAnchorRect().bottom, work.bottom);

  // An explicit text without a message; a guidance pop-up of id 4 is closed by a status
  // notice that carries id 4.
  frame_->ShowLoginDupCheckNotify("此账号已在其他地方登录.");
  ASSERT_EQ(Count(), 3);
  frame_->ShowCommStatusNotify(4, FALSE, 0, "", "服务器维护中");
  ASSERT_EQ(Count(), 3);
  int nGuidance = 0;
  // Counted by type, not by id, since the status notice now carries id 4 as well.
  for (int i = 0; i < Count(); ++i) nGuidance += dynamic_cast<CLoginDupCheckInfoPopupControl*>(At(i)) != nullptr;
  EXPECT_EQ(nGuidance, 0);
  EXPECT_EQ(Captions(At(2))[3], "服务器维护中");
}

TEST_F(NoticePopupTest, GeneralNoticesStackAndGuidanceSizesFollowTheirLines) {
  frame_->ShowGlobalNotify("第一条\n经纪商消息", nullptr, 0, 1);
  frame_->ShowGlobalNotify("第二条", nullptr, 5, 1);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(At(1)->GetAnchorRect().bottom, At(0)->GetAnchorRect().top);
  // The third argument is in seconds and the delay in milliseconds: 5 becomes 5000.
  EXPECT_EQ(At(1)->GetShowDelay(), 5000u);
  // Without a heading: 5 + 11 + (line + 8) per line + 13.
  const int one = At(1)->GetPopupSize().cy - (5 + 11 + 8 + 13);
  // The line height is recovered from the one-line pop-up instead of being fixed. With a 16-pixel
  // line that one is 53 high, 53 - 37 gives 16 back, and two lines must then be 5 + 11 + 48 + 13 =
  // 77.
  EXPECT_EQ(At(0)->GetPopupSize().cy, 5 + 11 + 2 * (one + 8) + 13);

  // Placement 4: centred on the middle line.
  const CRect work = WorkArea();
  frame_->ShowGlobalNotify("居中", "标题", 0, 4);
  const CRect centred = At(2)->GetAnchorRect();
  // It is the bottom edge that lies on the middle line, so the pop-up stands wholly above it. The
  // tolerance of 1 below allows for halving odd widths.
  EXPECT_EQ(centred.bottom, (work.top + work.bottom) / 2);
  EXPECT_NEAR(centred.CenterPoint().x, (work.left + work.right) / 2, 1);

  // Guidance: an empty text is the heading only (heading + 50); a text ending in a line
  // feed has a final empty line.
  const int head = BoldHeight("[连接状态指引]");
  frame_->ShowNetWorkStatusNotify("");
  CTivPopupControl* pEmpty = At(Count() - 1);
  EXPECT_EQ(pEmpty->GetPopupControlKind(), 5);
  // This is the formula for lines with none of them: 37 above the lines and 13 below make 50.
  EXPECT_EQ(pEmpty->GetPopupSize().cy, head + 50);
  EXPECT_EQ(pEmpty->GetAnchorRect().left, 8);
  // This call replaces the pop-up of id 5, so pEmpty is read only before it.
  frame_->ShowNetWorkStatusNotify("交易系统(连接中断)\n请稍候\n");
  CTivPopupControl* pThree = At(Count() - 1);
  // Two texts and the empty line after the last feed count as three. With a 16-pixel line that is
  // head + 37 + 72 + 13.
  EXPECT_EQ(pThree->GetPopupSize().cy, head + 37 + 3 * (one + 8) + 13);
  // The empty one of the same id went.
  int nFive = 0;
  for (int i = 0; i < Count(); ++i) nFive += At(i)->GetPopupControlKind() == 5;
  EXPECT_EQ(nFive, 1);
}

TEST_F(NoticePopupTest, TheCloseButtonClosesAndTheOwnerDeletesThePopup) {
  frame_->ShowCommStatusNotify(100, FALSE, 60061, "行情", "");
  frame_->ShowCommStatusNotify(101, FALSE, 60061, "800123", "");
  ASSERT_EQ(Count(), 2);
  CTivPopupControl* pFirst = At(0);
  CXTPPopupItem* pClose = nullptr;
  // The close button is found by its id, so the test does not depend on where it stands among the
  // items.
  for (int i = 0; i < pFirst->GetItemCount(); ++i)
    if (pFirst->GetItem(i)->GetID() == kPopupCloseItemID) pClose = pFirst->GetItem(i);
  ASSERT_NE(pClose, nullptr);
  // The kit reports the click to the owner, the main frame.
  frame_->SendMessage(WM_TIV_POPUP_NOTIFY, XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(pClose));
  // SendMessage returns after the owner has handled the click, so the list is already shorter.
  // pFirst and pClose must not be used from here on.
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(At(0)->GetPopupControlKind(), 101);
  // A later notice of placement 1 takes the freed corner.
  frame_->ShowCommStatusNotify(100, FALSE, 60061, "行情", "");
  // Notice 101 keeps its raised place, so the newer entry at index 1 ends up below it.
  EXPECT_EQ(At(1)->GetAnchorRect().bottom, WorkArea().bottom);
}

TEST_F(NoticePopupTest, SignalRowsFollowMarketModeAndSignalType) {
  struct Case {
    int kind, sub, mode, type;
    const char* label4;
    const char* mode_text;
    const char* signal;
    COLORREF colour;
  };
  // Within kind 9 the sub-kind decides: type 4 reads 买入平仓 under 71 but plain 买入 under 70. The last
  // case has a mode and a type without a text, and both values must come out empty.
  const Case cases[] = {
      {1, 0, 0, 1, "产生数量", "测试适用", "买入", RGB(255, 0, 0)},
      {1, 0, 1, 4, "产生数量", "警报后下单", "买入", RGB(255, 0, 0)},
      {1, 0, 2, 3, "产生数量", "自动下单", "卖出", RGB(0, 0, 255)},
      {4, 0, 2, 2, "产生合约", "自动下单", "卖出平仓", RGB(0, 0, 255)},
      {9, 71, 0, 4, "产生合约", "测试适用", "买入平仓", RGB(255, 0, 0)},
      {9, 70, 0, 4, "产生数量", "测试适用", "买入", RGB(255, 0, 0)},
      {6, 0, 3, 5, "产生合约", "", "", RGB(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SIGNAL_NOTICE_INFO info;
    info.strStrategy = "均线交叉策略";
    info.strSymbol = "cu2702";
    info.nMarketKind = c.kind;
    info.nMarketSubKind = c.sub;
    info.nMode = c.mode;
    info.nSignalType = c.type;
    info.nQuantity = 1500;
    info.dPrice = 78012.345;
    info.nDecimals = 2;
    notice::SIGNAL_ROW rows[6];
    notice::BuildSignalRows(info, rows);
    EXPECT_EQ(rows[0].strLabel, "策略名");
    EXPECT_EQ(rows[4].strLabel, c.label4) << c.kind;
    EXPECT_EQ(rows[5].strLabel, "产生信号");
    EXPECT_EQ(rows[2].strValue, c.mode_text) << c.mode;
    EXPECT_EQ(rows[5].strValue, c.signal) << c.kind << "/" << c.type;
    // With an empty signal text there is nothing to paint, so its colour is left open.
    if (*c.signal) {
      EXPECT_EQ(rows[5].clrValue, c.colour) << c.kind << "/" << c.type;
    }
    // The price is rounded to nDecimals and grouped in thousands: 78012.345 with 2 decimals gives
    // 78,012.35.
    EXPECT_EQ(rows[3].strValue, "78,012.35");
    EXPECT_EQ(rows[4].strValue, "1,500");
  }
  // Names are cut to 20 bytes without splitting a double-byte character.
  SIGNAL_NOTICE_INFO info;
  info.strStrategy = "一二三四五六七八九十壹";  // 22 bytes
  info.nMode = 1;
  notice::SIGNAL_ROW rows[6];
  notice::BuildSignalRows(info, rows);
  // Ten double-byte characters fill the 20 bytes. The three dots come on top of that limit, so the
  // result has 23.
  EXPECT_EQ(rows[0].strValue, "一二三四五六七八九十...");
  EXPECT_EQ(rows[2].clrValue, RGB(51, 153, 204));
  EXPECT_TRUE(rows[2].bBold);
}

TEST_F(NoticePopupTest, ASignalPopupNeedsItsRecord) {
  // The cast picks the overload, as a bare nullptr would fit the record and the request alike.
  frame_->ShowSysSignalNotify(static_cast<const SIGNAL_NOTICE_INFO*>(nullptr));
  MAINFRAME_REQUEST request{9, nullptr, nullptr};
  // The request itself is valid but its pData is null, which must show nothing either.
  frame_->ShowSysSignalNotify(&request);
  EXPECT_EQ(Count(), 0);
  SIGNAL_NOTICE_INFO info;
  info.strStrategy = "突破";
  info.nSignalType = 7;  // no such type: the label stays, the value goes
  request.pData = &info;
  frame_->ShowSysSignalNotify(&request);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(At(0)->GetPopupControlKind(), 2);
  EXPECT_EQ(At(0)->GetPopupSize(), CSize(220, 157));
  EXPECT_EQ(At(0)->GetShowDelay(), 10000u);
  const std::vector<CString> items = Captions(At(0));
  int nLabels = 0, nSignal = 0;
  for (const CString& s : items) {
    nLabels += s == "产生信号";
    nSignal += s == "买入" || s == "卖出";
  }
  EXPECT_EQ(nLabels, 1);
  EXPECT_EQ(nSignal, 0);
}

// Waits (in real time) until every shown pop-up has slid in.
void WaitShown() {
  // Gives up after 300 rounds of 10 ms, about three seconds, without reporting it. The caller
  // therefore has to check the states itself.
  for (int i = 0; i < 300; ++i) {
    platform::test::PumpMessages();
    BOOL bAll = TRUE;
    CPtrArray* pList = CTivPopupControl::GetPopupControlList();
    for (INT_PTR n = 0; n < pList->GetSize(); ++n)
      bAll &= static_cast<CTivPopupControl*>(pList->GetAt(n))->GetPopupState() == xtpPopupStateShow;
    if (bAll) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The pop-up's text item of the caption.
CXTPPopupItem* ItemOf(CXTPPopupControl* p, const char* caption) {
  // Returns the first item whose caption matches exactly, or null.
  for (int i = 0; i < p->GetItemCount(); ++i)
    if (p->GetItem(i)->GetCaption() == caption) return p->GetItem(i);
  return nullptr;
}

// Four notices on the screen: each inside the work area, none over another, and the signal's
// values in their colours (买入 red, 自动下单 in the automatic mode's rose), right-aligned
// inside their cells; the picture goes to screenshots/terminal/notices.
TEST_F(NoticePopupTest, StackedNoticesShowApartAndTheSignalsValuesInTheirColours) {
  frame_->ShowCommStatusNotify(100, TRUE, 60062, "行情", "");
  frame_->ShowCommStatusNotify(101, FALSE, 60061, "800123", "");
  SIGNAL_NOTICE_INFO info;
  info.nConnKind = 2;
  info.strStrategy = "均线交叉策略";
  info.strSymbol = "沪铜2702";
  info.nMode = 2;
  info.nSignalType = 1;
  info.nQuantity = 3;
  info.dPrice = 78120;
  info.nDecimals = 0;
  frame_->ShowSysSignalNotify(&info);
  frame_->ShowNetWorkStatusNotify("行情系统连接中断.\n交易系统连接正常.");
  WaitShown();
  ASSERT_EQ(Count(), 4);
  for (int n = 0; n < Count(); ++n) ASSERT_EQ(At(n)->GetPopupState(), xtpPopupStateShow);
  // Repaints at once, because the checks below read pixels from the screen and not the pop-ups'
  // own data.
  for (int n = 0; n < Count(); ++n) At(n)->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const CRect work = WorkArea();
  std::vector<CRect> shown;
  CTivPopupControl* pSignal = nullptr;
  for (int n = 0; n < Count(); ++n) {
    CRect rc, both;
    At(n)->GetWindowRect(&rc);
    // The intersection equals the pop-up's own rectangle only if no part of it lies outside the
    // work area.
    EXPECT_TRUE(both.IntersectRect(&rc, &work) && both == rc) << "notice " << n << " inside the work area";
    // Rectangles that merely share an edge do not intersect, so pop-ups stacked flush pass.
    for (const CRect& other : shown) EXPECT_FALSE(both.IntersectRect(&rc, &other)) << "notice " << n << " over another";
    shown.push_back(rc);
    if (At(n)->GetPopupControlKind() == 2) pSignal = At(n);
  }
  ASSERT_NE(pSignal, nullptr);
  const struct {
    const char* caption;
    COLORREF colour;
  } values[] = {{"买入", RGB(255, 0, 0)}, {"自动下单", RGB(255, 102, 102)}, {"78,120", RGB(0, 0, 0)}};
  for (const auto& v : values) {
    SCOPED_TRACE(v.caption);
    CXTPPopupItem* pItem = ItemOf(pSignal, v.caption);
    ASSERT_NE(pItem, nullptr);
    CRect cell = pItem->GetRect();
    // The item's rectangle is in client coordinates, while the colour search takes no window and
    // works on the screen.
    pSignal->ClientToScreen(&cell);
    const CRect ink = platform::test::ColourBox(cell, v.colour);
    ASSERT_FALSE(ink.IsRectEmpty()) << "shown in its colour";
    EXPECT_GE(ink.left, cell.left);
    EXPECT_LE(ink.right, cell.right);
    // The text may stop up to 6 pixels short of the cell's right edge. Starting right of the
    // centre as well rules out a match that spans the whole cell.
    EXPECT_GE(ink.right, cell.right - 6) << "right-aligned";
    EXPECT_GT(ink.left, cell.CenterPoint().x) << "the value ends at the right of its cell";
  }
  const std::string dir = g_distDir + "/screenshots/terminal/notices";
  std::filesystem::create_directories(dir);
  // Keeps the lower two thirds of the work area: with a height of 900 from 0, the picture starts
  // at 300.
  const CRect area(work.left, work.top + work.Height() / 3, work.right, work.bottom);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(dir + "/popups_stacked.png", &area));
}

}  // namespace
