// Writes pictures of each control in each skin to screenshots/widgetbase for people to
// look at, compared with nothing: scripts/pictures runs it on request.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/testing/capture.h"
#include "wbtest.h"

namespace {

class Screenshots : public wbtest::WbTest {
 protected:
  static std::string Dir() { return "screenshots/widgetbase"; }
  void Shot(CWnd* w, const std::string& name) {
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(w->GetSafeHwnd(), Dir() + "/" + name + ".png")) << name;
  }
};

class CShotFrame : public CFrameWnd, public CIFTivFrame {
 public:
  CShotFrame() { InitIFParams(); }
  CWnd* GetWndPtr() override { return this; }
  void Serialize(CWnd*, CArchive& h, CArchive& b, SERIALIZE_ARG) override { SerializeIF(h, b); }
  using CFrameWnd::Serialize;
  CWnd* GetTab() override { return nullptr; }
  void SetScreenBase(CWnd*, int) override {}
  CWnd* GetScreenBase() override { return nullptr; }
  CWnd* GetMainView() override { return nullptr; }
  void SetTab(CWnd*) override {}
};

TEST_F(Screenshots, DISABLED_PicturesOfEachControlInEachSkin) {
  std::filesystem::create_directories(Dir());
  // The terminal's resource library holds the caption bitmaps.
  HINSTANCE termres = ::LoadLibrary("termres.dll");
  HINSTANCE oldRes = AfxGetResourceHandle();
  if (termres) AfxSetResourceHandle(termres);
  const char* oldTz = getenv("TZ");
  std::string savedTz = oldTz ? oldTz : "";
  setenv("TZ", "CST-8", 1);
  tzset();
  for (int skin = 0; skin < 4; ++skin) {
    TIV_AFX_DATA::GetData().nSkinIndex = skin;
    const std::string suffix = "_skin" + std::to_string(skin);

    // Caption bars: a screen frame, a dialog-style window and the main window with its clock.
    for (CAPTION_TYPE type : {CAPTION_TYPE_POPUP, CAPTION_TYPE_MAIN}) {
      auto* frame = new CShotFrame;
      const char* title = type == CAPTION_TYPE_MAIN ? "Terminal [模拟交易] 用户" : "期权报价";
      ASSERT_TRUE(frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 560, 260)));
      CTivCaption caption;
      caption.Install(frame, frame, type);
      CTivCaption::ReloadBitmaps();
      frame->SendMessage(WM_NCACTIVATE, TRUE, 0);
      CTivCaption::SetShowClock(type == CAPTION_TYPE_MAIN);
      caption.Refresh();
      caption.UpdateTimeInfo(20437LL * 86400 + 5 * 3600 + 5 * 60 + 9);  // 13:05:09 in China
      Shot(frame, std::string("caption_") + (type == CAPTION_TYPE_MAIN ? "main" : "screen") + suffix);
      caption.UnInstall();
      frame->DestroyWindow();
    }

    CWnd* host = Host(620, 360);
    std::vector<std::unique_ptr<CWnd>> keep;
    auto add = [&](CWnd* w) {
      keep.emplace_back(w);
      return w;
    };
    auto* push = static_cast<CTPBaseButton*>(add(new CTPBaseButton));
    push->Create("下单", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34), host, 10);
    auto* pushed = static_cast<CTPBaseButton*>(add(new CTPBaseButton));
    pushed->Create("已选", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 10, 180, 34), host, 11);
    pushed->SetCheck(1);
    auto* disabled = static_cast<CTPBaseButton*>(add(new CTPBaseButton));
    disabled->Create("撤单", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, CRect(190, 10, 270, 34), host, 12);
    auto* check = static_cast<CTPBaseButton*>(add(new CTPBaseButton));
    check->Create("自动确认", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 44, 130, 64), host, 20);
    check->SetCheck(1);
    auto* check2 = static_cast<CTPBaseButton*>(add(new CTPBaseButton));
    check2->Create("提示", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(140, 44, 260, 64), host, 21);
    const char* radios[] = {"买入", "卖出", "平仓"};
    for (int i = 0; i < 3; ++i) {
      auto* r = static_cast<CTPBaseButton*>(add(new CTPBaseButton));
      r->Create(radios[i], WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                CRect(10 + 90 * i, 72, 95 + 90 * i, 92), host, 30 + i);
      if (i == 1) r->SetCheck(1);
    }
    auto* label = static_cast<CTPStatic*>(add(new CTPStatic));
    label->Create("合约代码", WS_CHILD | WS_VISIBLE, CRect(10, 104, 90, 124), host, 40);
    auto* coloured = static_cast<CTPStatic*>(add(new CTPStatic));
    coloured->Create("涨停", WS_CHILD | WS_VISIBLE, CRect(100, 104, 180, 124), host, 41);
    coloured->SetBackColor(RGB(255, 230, 230));
    coloured->SetTextColor(RGB(200, 0, 0));
    auto* edit = static_cast<CVCEdit*>(add(new CVCEdit));
    edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 134, 150, 156), host, 50);
    edit->SetWindowText("IF2612");
    auto* ro = static_cast<CVCEdit*>(add(new CVCEdit));
    ro->Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(160, 134, 300, 156), host, 51);
    ro->SetWindowText("只读 3856.2");
    auto* spin = static_cast<CVCSpinEdit*>(add(new CVCSpinEdit));
    spin->Create(WS_CHILD | WS_VISIBLE, CRect(310, 134, 410, 156), host, 52);
    spin->SetRange32(0, 100);
    spin->SetPos(5);
    spin->CalcInitControl();
    auto* combo = static_cast<CColorBaseComboBox*>(add(new CColorBaseComboBox));
    combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 166, 150, 300), host, 60);
    combo->AddString("上期所");
    combo->AddString("大商所");
    combo->SetCurSel(0);
    auto* list = static_cast<CColorBaseComboBox*>(add(new CColorBaseComboBox));
    list->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(160, 166, 300, 300), host, 61);
    list->AddString("限价 & 市价");
    list->SetCurSel(0);
    auto* picker = static_cast<CColorBaseDateTime*>(add(new CColorBaseDateTime));
    picker->Create(WS_CHILD | WS_VISIBLE, CRect(310, 166, 440, 188), host, 62);
    auto* tab = static_cast<CTabBaseCtrl*>(add(new CTabBaseCtrl));
    tab->Create(WS_CHILD | WS_VISIBLE, CRect(10, 210, 440, 350), host, 70);
    tab->InsertItem(0, "行情");
    tab->InsertItem(1, "持仓");
    tab->InsertItem(2, "委托");
    tab->SetCurSel(1);
    auto* bottom = static_cast<CTabBaseCtrl*>(add(new CTabBaseCtrl));
    bottom->Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM, CRect(450, 210, 610, 350), host, 71);
    bottom->SetBoxDrawMode(1);
    bottom->InsertItem(0, "图表");
    bottom->InsertItem(1, "预警");
    Shot(host, "controls" + suffix);
    host->DestroyWindow();
    delete host_;
    host_ = nullptr;
    keep.clear();
  }
  TIV_AFX_DATA::GetData().nSkinIndex = 0;
  CTivCaption::SetShowClock(FALSE);
  AfxSetResourceHandle(oldRes);
  if (oldTz)
    setenv("TZ", savedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
