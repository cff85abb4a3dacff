// The trade notices' pop-ups: the builder of each kind, its rows and texts, and one trade
// pop-up at a time stacked over the terminal's.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <functional>
#include <memory>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "gateway/orderrecords.h"
#include "tradewatch/notices.h"
#include "tradewatch/trademanager.h"

namespace tradepopups_cases {

using namespace tradenotices;

// The texts are the same for every kind, so an item of kind 100 still carries the text of a buy
// fill; a builder is judged by which fields it shows. The symbol name has three trailing blanks,
// which the pop-ups must trim.
TRADE_NOTIFY_ITEM Item(int kind) {
  TRADE_NOTIFY_ITEM item;
  item.nNoticeKind = kind;
  item.strOrderNo = "000123";
  std::memcpy(item.szSymbolName, "rb2705   ", 9);
  item.strAccount = "8001234";
  item.strAccountName = "一个很长很长很长的账户名称";
  item.strQty = "3";
  item.strPrice = "3,510.0";
  item.strKindText = "买入成交";
  item.clrKind = 0x0000FF;
  item.strMessage = "资金不足";
  return item;
}

std::vector<CString> Captions(CTivPopupControl* p) {
  std::vector<CString> out;
  // An index in the result is the item's index less 2: caption 6 is item 8 of the pop-up.
  for (int i = 2; i < p->GetItemCount(); ++i) out.push_back(p->GetItem(i)->GetCaption());  // past the title bar
  return out;
}

// The owner of the pop-ups: hands their notifications to the list, as the main frame does.
// It stops being the main window before it goes, else its going would post the thread's
// quit and every later message loop of the process would end at once.
class COwner : public CWnd {
 public:
  COwner() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~COwner() override {
    // Cleared only if it still points here, so a later owner is not taken away from the
    // application.
    if (AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd == this) AfxGetApp()->m_pMainWnd = nullptr;
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The code comes in wParam and the pop-up or item in lParam. Passing them on is what lets a
    // closed pop-up leave the list and be deleted.
    if (message == XTPWM_POPUPCONTROL_NOTIFY) return CTivPopupControl::OnTivPopupControlNotify(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TradePopups : public ::testing::Test {
 protected:
  // Pop-ups go first, then the pointer to the main window.
  void TearDown() override {
    CTivPopupControl::DelAllPopupControl();
    if (AfxGetApp() != nullptr) AfxGetApp()->m_pMainWnd = nullptr;
    // No quit is left for the message loops of the next case.
    MSG quit;
    // Looks for a quit and removes it in the same call: the case that left it fails, but the cases
    // after it still get working message loops.
    EXPECT_FALSE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
};

TEST_F(TradePopups, EachKindGetsItsBuilder) {
  // The builders return a pop-up that is in no list, so the caller owns it and may hold it in a
  // unique_ptr.
  std::unique_ptr<CTradeNotifyPopupControl> accepted(CreateAcceptGoodNotifyPopup(Item(100)));
  EXPECT_EQ(CSize(220, 136), accepted->GetPopupSize());
  EXPECT_EQ(5, accepted->GetCellRowCount());
  // The value of 0.35f widened to double, not 0.35 itself.
  EXPECT_DOUBLE_EQ(0.3499999940395355, accepted->GetColumn1Ratio());
  const std::vector<CString> a = Captions(accepted.get());
  ASSERT_EQ(8u, a.size());  // three labelled values and two notes
  EXPECT_STREQ("下单号 ", a[0]);
  EXPECT_STREQ("000123", a[1]);
  // At most 22 bytes, then cut further to the cell's measured width.
  EXPECT_EQ(0, CString("8001234 一个很长很长很...").Find(a[3].Left(a[3].GetLength() - 3)));
  // The account and name are longer than the cell allows, so the caption ends in dots. The check
  // before it compares the part without the dots with the start of the 22-byte cut, as the
  // measured width depends on the font.
  EXPECT_EQ(a[3].Right(3), "...");
  EXPECT_STREQ("rb2705", a[5]);
  EXPECT_STREQ("传送完毕.", a[6]);
  // Item 8 is caption 6, the first of the two notes.
  EXPECT_EQ(0xFF0000u, accepted->GetItem(8)->GetTextColor());

  std::unique_ptr<CTradeNotifyPopupControl> exercise(CreateExecAcceptNotifyPopup(Item(106)));
  EXPECT_EQ(CSize(220, 121), exercise->GetPopupSize());
  // The last note takes the same colour that ConvTradeRcvData gives to an accepted exercise.
  EXPECT_EQ(0xFAB624u, exercise->GetItem(exercise->GetItemCount() - 1)->GetTextColor());

  std::unique_ptr<CTradeNotifyPopupControl> refused(CreateAcceptFailNotifyPopup(Item(202)));
  const std::vector<CString> r = Captions(refused.get());
  // A refusal has no labelled rows, only a heading chosen by the kind, here 202, and the refusal's
  // own text.
  ASSERT_EQ(2u, r.size());
  EXPECT_STREQ("[取消订单接收错误]", r[0]);
  EXPECT_STREQ("资金不足", r[1]);
  EXPECT_EQ(81, refused->GetPopupSize().cy);
  // The width is left open because it follows the measured text, while the height is fixed.
  EXPECT_GT(refused->GetPopupSize().cx, 20);

  TRADE_NOTIFY_ITEM empty = Item(300);
  empty.strQty.Empty();
  std::unique_ptr<CTradeNotifyPopupControl> fill(CreateContractNotifyPopup(empty));
  EXPECT_EQ(CSize(220, 157), fill->GetPopupSize());
  const std::vector<CString> f = Captions(fill.get());
  // Six rows of label and value make 12 captions. A row is not dropped when its value is empty, so
  // the indexes below hold for every fill.
  ASSERT_EQ(12u, f.size());  // every value, even an empty one
  EXPECT_STREQ("处理区分", f[6]);
  EXPECT_STREQ("买入成交", f[7]);
  // Caption 7 is item 2 + 7 = 9. This value alone is checked for clrKind, the colour that goes
  // with the kind's text.
  EXPECT_EQ(0x0000FFu, fill->GetItem(2 + 7)->GetTextColor());
  // The quantity emptied above still has its cell.
  EXPECT_STREQ("", f[9]);
}

TEST_F(TradePopups, OneTradePopupStackedOverOthers) {
  // Made once per process and only if no application exists, because the second one would break
  // MFC's rule of a single CWinApp.
  static bool app = [] {
    if (AfxGetApp() == nullptr) {
      static CWinApp* s_app = new CWinApp("TradePopupTest");  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      s_app->InitApplication();
    }
    return true;
  }();
  (void)app;
  COwner owner;
  AfxGetApp()->m_pMainWnd = &owner;
  // Listed but never shown: stacking goes by the list, so that is enough to push the trade pop-up
  // upwards.
  auto* comm = new CTivPopupControl(101, CSize(300, 101), 1);
  CTivPopupControl::AddPopupControl(comm);
  TRADE_NOTIFY_ITEM first = Item(100), second = Item(101);
  ShowTradeNotifyPopup(&first);
  // The second notice takes the place of the first, though both were asked for in a row. The null
  // call after it must change nothing.
  ShowTradeNotifyPopup(&second);
  ShowTradeNotifyPopup(nullptr);
  CPtrArray& list = *CTivPopupControl::GetPopupControlList();
  int trade = 0;
  CTivPopupControl* pTrade = nullptr;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* p = static_cast<CTivPopupControl*>(list[i]);
    // A replaced pop-up may stay listed until its closed state is handled, so closed ones are left
    // out of the count.
    if (p->GetPopupControlKind() == kTradeNotifyPopupKind && p->GetPopupState() != xtpPopupStateClosed) {
      ++trade;
      pTrade = p;
    }
  }
  EXPECT_EQ(1, trade);
  ASSERT_NE(nullptr, pTrade);
  // The second stands directly above comm, not above the place of the one it replaced.
  EXPECT_EQ(comm->GetAnchorRect().top, pTrade->GetPopupPos().y);
}

TEST_F(TradePopups, HeldWhileTheHostDefers) {
  std::vector<std::function<void()>> held;
  bool locked = true;
  // The hook decides at each request: false lets the pop-up go ahead at once, true means the host
  // has taken the function and will run it later.
  SetPopupDeferral([&](std::function<void()> fn) {
    if (!locked) return false;
    held.push_back(std::move(fn));
    return true;
  });
  TRADE_NOTIFY_ITEM fill = Item(300);
  ShowTradeNotifyPopup(&fill);
  // While held, nothing may be listed, or the waiting pop-up would already take part in the
  // placing of others.
  EXPECT_EQ(0, CTivPopupControl::GetPopupControlList()->GetSize());
  ASSERT_EQ(1u, held.size());
  // The lock is released before the held function runs; if the function came back to the hook
  // while locked, it would only be held again.
  locked = false;
  // No owner window is set in this case, and the pop-up is still built and listed.
  held[0]();
  ASSERT_EQ(1, CTivPopupControl::GetPopupControlList()->GetSize());
  EXPECT_EQ(kTradeNotifyPopupKind,
            static_cast<CTivPopupControl*>(CTivPopupControl::GetPopupControlList()->GetAt(0))->GetPopupControlKind());
  // The hook refers to held and locked, which end with this case, so it must be removed before
  // they go.
  SetPopupDeferral({});
}

// The static initialiser runs once per process and leaves an application alone that another case
// or file has made.
void EnsureApp() {
  static bool app = [] {
    if (AfxGetApp() == nullptr) {
      static CWinApp* s_app = new CWinApp("TradePopupTest");  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      s_app->InitApplication();
    }
    return true;
  }();
  (void)app;
}

// The shown trade pop-up (kind 3), or null.
CTivPopupControl* ShownTradePopup() {
  CPtrArray& list = *CTivPopupControl::GetPopupControlList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* p = static_cast<CTivPopupControl*>(list[i]);
    // The pointer still belongs to the list: it is good only until the pop-up is closed and
    // deleted or the list is emptied.
    if (p->GetPopupControlKind() == kTradeNotifyPopupKind && p->GetPopupState() != xtpPopupStateClosed) return p;
  }
  return nullptr;
}

TEST_F(TradePopups, AGeneralAnswerOfTheTradeManagerPopsUpAsARefusal) {
  EnsureApp();
  COwner owner;
  AfxGetApp()->m_pMainWnd = &owner;
  CTradeManger manager;
  // Transaction 0 is a general answer. Results 0 and 7 must give the same pop-up, so the result
  // does not decide whether it appears.
  for (int result : {0, 7}) {
    char text[] = "  交易系统将于16:00维护  ";
    RCV_TRADE r;
    std::memset(&r, 0, sizeof r);
    r.nTrCode = 0;
    r.nResult = result;
    r.pBody = reinterpret_cast<BYTE*>(text);
    // The length leaves out the terminator and includes the blanks at both ends, which the shown
    // text no longer has.
    r.nBodyLen = static_cast<int>(std::strlen(text));
    manager.OnNotifyRcvMainTrade(reinterpret_cast<WPARAM>(&r), 0);
    CTivPopupControl* pShown = ShownTradePopup();
    ASSERT_NE(nullptr, pShown);
    const std::vector<CString> texts = Captions(pShown);
    ASSERT_EQ(2u, texts.size());
    // The heading shown for a refused order; unlike the exercise and cancel headings it names no
    // special action.
    EXPECT_STREQ("[订单接收错误]", texts[0]);
    EXPECT_STREQ("交易系统将于16:00维护", texts[1]);
    // Emptied within the loop, so the next pass cannot find the pop-up of this one and pass on it.
    CTivPopupControl::DelAllPopupControl();
  }
}

// Pixels of a pop-up painted by its paint manager.
class Painted {
 public:
  // With bItems the pop-up's items are drawn over the background, as on screen.
  Painted(CTivPopupControl& popup, CTivPopupControlPaintMan& paint, bool bItems = false) {
    const CSize size = popup.GetPopupSize();
    CClientDC screen(nullptr);
    dc_.CreateCompatibleDC(&screen);
    // Compatible with the screen and not with dc_: a fresh memory DC holds a one-colour-bit
    // bitmap, and one made to match it would lose the colours read back by At.
    bmp_.CreateCompatibleBitmap(&screen, size.cx, size.cy);
    old_ = dc_.SelectObject(&bmp_);
    paint.DrawBackground(&dc_, &popup, CRect(0, 0, size.cx, size.cy));
    for (int i = 0; bItems && i < popup.GetItemCount(); ++i)
      paint.CXTPPopupPaintManager::DrawItem(&dc_, popup.GetItem(i));
  }
  // Members are destroyed in reverse order, the bitmap before the DC, and GDI does not delete a
  // bitmap that is still selected. Hence the old one goes back first.
  ~Painted() { dc_.SelectObject(old_); }
  COLORREF At(int x, int y) { return dc_.GetPixel(x, y); }
  bool Save(const std::string& path) {
    // The bitmap is taken out of the DC while it is read, as GDI wants for reading its bits, and
    // selected again so that At and the destructor find it as before.
    dc_.SelectObject(old_);
    const bool ok = platform::test::SaveBitmapToPng(static_cast<HBITMAP>(bmp_.GetSafeHandle()), path);
    old_ = dc_.SelectObject(&bmp_);
    return ok;
  }

 private:
  CDC dc_;
  CBitmap bmp_;
  CBitmap* old_;
};

TEST_F(TradePopups, BodiesInTheSkinsColoursWithTheBitmapSetLoadedOncePerSkin) {
  EnsureApp();
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  const int skin = data.nSkinIndex;
  data.nSkinIndex = 1;
  // Drops whatever an earlier case loaded, so that the first paint below has to load. The counter
  // only grows over the process, so the checks compare it with the value taken next.
  CTivPopupControlPaintMan::InvalidateBitmaps();
  const int loads = CTivPopupControlPaintMan::GetBitmapLoadCount();
  CTivPopupControl plain(101, CSize(220, 81), 1);
  CAcceptFailNotifyPopupControlPaintMan refused(&plain);
  {
    Painted p(plain, refused);
    EXPECT_EQ(RGB(0, 0, 0), p.At(0, 40));  // the frame
    EXPECT_EQ(RGB(38, 51, 70), p.At(100, 50));
    // The same colour as the pixel above in COLORREF order: 70, 51 and 38 are 0x46, 0x33 and 0x26.
    EXPECT_EQ(0x463326u, CTivPopupControlPaintMan::m_nBackColor);
  }
  Painted again(plain, refused);
  // Two paints in skin 1 add one load, so the second used the bitmaps of the first.
  EXPECT_EQ(loads + 1, CTivPopupControlPaintMan::GetBitmapLoadCount());  // not on every paint

  CTivPopupControl comm(102, CSize(220, 81), 1);
  CTivCommStatusNotifyPopupControlPaintMan commPaint(&comm);
  // Same skin, another paint manager: the body colour belongs to the pop-up's type as well as to
  // the skin.
  EXPECT_EQ(RGB(53, 53, 53), Painted(comm, commPaint).At(100, 50));

  // A fill's grid: label cells in the label colour, values on white, 0.35 of the width.
  CTivPopupControl fill(103, CSize(220, 157), 1);
  fill.SetCellRowCount(6);
  fill.SetColumn1Ratio(0.35);
  CTradeNotifyPopupControlPaintMan grid(&fill);
  {
    Painted p(fill, grid);
    // Column 0 is the label and column 1 the value, both in the second row. The pixels are taken
    // at the cells' centres, away from the lines between them; no items are drawn, so no text can
    // lie there.
    const CRect label = grid.GetCellRect(0, 1), value = grid.GetCellRect(1, 1);
    EXPECT_EQ(RGB(233, 235, 247), p.At(label.CenterPoint().x, label.CenterPoint().y));
    EXPECT_EQ(RGB(255, 255, 255), p.At(value.CenterPoint().x, value.CenterPoint().y));
  }

  data.nSkinIndex = 2;  // a new skin: loaded again at the next paint
  // Nothing was invalidated by hand: the changed skin index alone causes the load, and only when
  // something is painted.
  Painted other(plain, refused);
  EXPECT_EQ(loads + 2, CTivPopupControlPaintMan::GetBitmapLoadCount());
  EXPECT_EQ(RGB(52, 47, 44), other.At(100, 50));
  data.nSkinIndex = skin;
}

// Pictures of the four trade pop-ups in skins 0 and 1, with the language resources'
// bitmaps and texts, left in the build tree.
TEST_F(TradePopups, PicturesOfTheTradePopups) {
  EnsureApp();
  // Optional: without the library the case goes on with the resources already set.
  if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  auto make = [](CFont& font, int height, int weight) {
    // The fonts are shared by the whole process and may exist already; creating one over a font
    // that has a handle would fail MFC's check. The negative height asks for characters 12 pixels
    // high instead of cells.
    if (font.GetSafeHandle() == nullptr)
      font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  };
  make(data.fontNormal, 12, FW_NORMAL);
  make(data.fontBold, 12, FW_BOLD);
  make(data.fontSmallBold, 12, FW_BOLD);
  const int skin = data.nSkinIndex;
  const std::string folder = TRADEWATCH_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  for (int s : {0, 1}) {
    data.nSkinIndex = s;
    struct Shot {
      const char* name;
      int kind;
    } shots[] = {{"accepted", 100}, {"exercise", 106}, {"refused", 202}, {"fill", 300}};
    for (const Shot& shot : shots) {
      // Each kind goes to its builder by number; whatever is not 100, 106 or 202 is built as a
      // fill.
      std::unique_ptr<CTradeNotifyPopupControl> popup(
          shot.kind == 100   ? CreateAcceptGoodNotifyPopup(Item(shot.kind))
          : shot.kind == 106 ? CreateExecAcceptNotifyPopup(Item(shot.kind))
          : shot.kind == 202 ? CreateAcceptFailNotifyPopup(Item(shot.kind))
                             : CreateContractNotifyPopup(Item(shot.kind)));
      // The pop-up's own manager, set by its builder, so the picture shows the background that
      // belongs to that kind.
      auto* paint = static_cast<CTivPopupControlPaintMan*>(popup->GetPaintManager());
      Painted p(*popup, *paint, true);
      EXPECT_EQ(RGB(0, 0, 0), p.At(0, popup->GetPopupSize().cy / 2));
      EXPECT_TRUE(p.Save(folder + "/popup_" + shot.name + "_skin" + std::to_string(s) + ".png"));
    }
  }
  data.nSkinIndex = skin;
}

// On screen: a fill slides in directly above a communication-status pop-up.
TEST_F(TradePopups, PictureOfAFillAboveACommunicationPopup) {
  EnsureApp();
  if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (data.fontNormal.GetSafeHandle() == nullptr)
    data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  if (data.fontSmallBold.GetSafeHandle() == nullptr)
    data.fontSmallBold.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  // Time moves only when the case advances it, so the slide does not depend on the speed of the
  // machine. It has to exist before the first Show starts a slide.
  platform::ManualClock clock;
  COwner owner;
  AfxGetApp()->m_pMainWnd = &owner;
  auto* comm = new CTivPopupControl(101, CSize(220, 81), 1);
  comm->SetTheme(new CTivCommStatusNotifyPopupControlPaintMan(comm));
  comm->CreatePopupControlTitleBar(CRect(0, 0, 218, 21), nullptr);
  // Placed and added before the fill is asked for, since the fill finds its place by the list.
  CTivPopupControl::FindBestPosition(comm->GetPopupSize(), comm);
  CTivPopupControl::AddPopupControl(comm);
  ASSERT_TRUE(comm->Show(&owner));
  TRADE_NOTIFY_ITEM fill = Item(300);
  ShowTradeNotifyPopup(&fill);
  CTivPopupControl* pFill = ShownTradePopup();
  ASSERT_NE(nullptr, pFill);
  // Runs until both pop-ups have finished sliding, for at most 100 steps of 20 ms, two seconds of
  // clock time. Messages are pumped after each step so that due timers are handled.
  for (int i = 0; i < 100 && (comm->GetPopupState() != xtpPopupStateShow || pFill->GetPopupState() != xtpPopupStateShow);
       ++i) {
    clock.AdvanceMs(20);
    platform::test::PumpMessages();
  }
  ASSERT_EQ(xtpPopupStateShow, pFill->GetPopupState());
  // Checked on the final rectangles after the slide, where the lower edge of one meets the upper
  // edge of the other.
  EXPECT_EQ(comm->GetAnchorRect().top, pFill->GetAnchorRect().bottom);
  CRect area;
  area.UnionRect(comm->GetAnchorRect(), pFill->GetAnchorRect());
  std::filesystem::create_directories(TRADEWATCH_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(std::string(TRADEWATCH_SCREENSHOT_DIR) + "/popups_fill_over_comm.png",
                                                 &area));
}

// Every text of the pop-ups fits the rectangle it is drawn in, measured in the font it is
// drawn in: a long refusal, and an account short in bytes but wide on the screen.
TEST_F(TradePopups, TextsFitTheirRectanglesInTheirDrawnFonts) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (data.fontNormal.GetSafeHandle() == nullptr)
    data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  if (data.fontBold.GetSafeHandle() == nullptr)
    data.fontBold.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  TRADE_NOTIFY_ITEM refused = Item(202);
  refused.strMessage = "CTP:报单字段有误, 平仓量超过持仓量, 请检查可平数量后重新下单";
  TRADE_NOTIFY_ITEM fill = Item(300);
  // Few bytes but wide characters: a cut by byte count alone would let it through without showing
  // whether it fits.
  fill.strAccount = "mo01";
  fill.strAccountName = "演示投资者一";
  std::unique_ptr<CTradeNotifyPopupControl> popups[] = {
      std::unique_ptr<CTradeNotifyPopupControl>(CreateAcceptFailNotifyPopup(refused)),
      std::unique_ptr<CTradeNotifyPopupControl>(CreateContractNotifyPopup(fill)),
      std::unique_ptr<CTradeNotifyPopupControl>(CreateAcceptGoodNotifyPopup(fill))};
  CClientDC dc(nullptr);
  for (auto& popup : popups) {
    const CSize size = popup->GetPopupSize();
    // The title bar's two items are left out.
    for (int i = 2; i < popup->GetItemCount(); ++i) {
      CXTPPopupItem* item = popup->GetItem(i);
      const CString text = item->GetCaption();
      SCOPED_TRACE(text.GetString());
      LOGFONT lf{};
      ASSERT_NE(item->GetTextFont(), nullptr);
      item->GetTextFont()->GetLogFont(&lf);
      // A bold item is drawn with its font made bold, which is usually wider. Measuring the plain
      // font could pass a text that is cut on the screen.
      if (item->IsBold()) lf.lfWeight = FW_BOLD;
      CFont drawn;
      drawn.CreateFontIndirect(&lf);
      CFont* pOld = dc.SelectObject(&drawn);
      const int need = dc.GetTextExtent(text, text.GetLength()).cx;
      // The old font goes back before drawn is destroyed at the end of the pass, as a selected
      // font cannot be deleted.
      dc.SelectObject(pOld);
      EXPECT_LE(need, item->GetRect().Width());
      // Fitting its own rectangle is not enough; the rectangle must also end within the pop-up.
      EXPECT_LE(item->GetRect().right, size.cx);
    }
  }
  // The second pop-up is the fill, and caption 3 its account value. It fits, so it must appear
  // whole and without dots.
  EXPECT_STREQ("mo01 演示投资者一", Captions(popups[1].get())[3]);
}

}  // namespace tradepopups_cases
