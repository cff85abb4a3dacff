// The script-visible plain controls in loaded screens: their identity in the type library,
// event keys, the shared members, the button's click styles and binding, the static's
// received values, the picture and the HTML view, with screenshots.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formparts/buttons.h"
#include "formparts/panels.h"
#include "formparts/textobjects.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "screentest.h"

namespace controls_test {

using screentest::AllEvents;
using screentest::CFormWriter;
using screentest::CTestHost;
using screentest::ScreenTest;

// Records the dialog results it is asked to close with, and what the script had written by then.
class CDialogHost : public CTestHost {
 public:
  std::vector<int> closes;
  std::string scriptAtClose;
  void OnDlgClose(int nResult) override {
    closes.push_back(nResult);
    // Read during the call, because a host that then destroys its screen leaves no manager to ask
    // afterwards.
    if (facade != nullptr) scriptAtClose = facade->GetScreenManager()->GetScreen().GetString().GetString();
  }
};

// A 24-bit bottom-up bitmap file of one colour.
void WriteBitmapFile(const std::string& path, int cx, int cy, COLORREF clr) {
  // Rows in a bitmap file are padded to a multiple of four bytes: 3 pixels take 9 bytes and fill
  // 12, while 8 pixels take 24 and need no padding.
  const int stride = (cx * 3 + 3) & ~3;
  const int imageSize = stride * cy;
  // 54 is the 14-byte file header plus the 40-byte information header. Filling with zeros also
  // supplies the row padding and the header fields that are not set below.
  std::vector<unsigned char> bytes(54 + static_cast<size_t>(imageSize), 0);
  // Stores a value low byte first, whatever the byte order of the machine, so 54 becomes 54, 0, 0,
  // 0.
  auto put32 = [&bytes](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<uint32_t>(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(cx));
  put32(22, static_cast<uint32_t>(cy));
  // Two-byte fields whose high bytes are already zero, so one byte each is enough.
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, static_cast<uint32_t>(imageSize));
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      unsigned char* p = &bytes[54 + static_cast<size_t>(y * stride + x * 3)];
      // The file holds blue, green, red, while the lowest byte of a COLORREF is red.
      p[0] = GetBValue(clr);
      p[1] = GetGValue(clr);
      p[2] = GetRValue(clr);
    }
  // Binary mode keeps a byte of value 10 from being changed on the way out. The temporary stream
  // closes at the end of the statement, so the file is complete when the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class ControlsTest : public ScreenTest {
 protected:
  // The overload taking an error code does not throw, so a file that was never written, or is
  // already gone, does not stop the rest from being removed.
  void TearDown() override {
    std::error_code ignored;
    for (const std::string& path : made_) std::filesystem::remove(path, ignored);
    ScreenTest::TearDown();
  }
  // The host learns its facade before the load starts, so a callback raised during loading already
  // finds it. Returns LoadScreen's result, which is 1 on success.
  int LoadWith(CWrappingScreen& facade, const std::string& name, CTestHost& host) {
    host.facade = &facade;
    return facade.LoadScreen(CWrappingScreen::GetScreenPath(name.c_str()), CRect(0, 0, 0, 0), &parent_, &host, 100,
                             -1);
  }
  // The test scripts use Screen.String as their log, and this reads it back.
  static std::string Written(CWrappingScreen& facade) {
    return facade.GetScreenManager()->GetScreen().GetString().GetString();
  }
  template <class T>
  static T* Control(CWrappingScreen& facade, size_t index) {
    // Indexes follow the order in which the objects were added to the form. A control of another
    // class gives null, while an index past the end throws.
    return dynamic_cast<T*>(facade.GetScreenManager()->GetControls().at(index));
  }
  // A file of the program folder (the test's current folder), its folders made, removed after
  // the test. The folders stay: test cases running beside this one share the program folder.
  std::string ProgramFile(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::current_path() / relative;
    std::filesystem::create_directories(path.parent_path());
    // Noted before the file exists: removing a path that was never written does no harm, while a
    // file not noted here would stay behind.
    made_.push_back(path.string());
    return path.string();
  }
  // Shows the parent without activating it, paints it with its children at once, and handles
  // waiting messages before the capture. A failed capture is reported, but the test goes on.
  void Shot(const char* name) {
    const std::string folder = FORMRUNNER_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    parent_.ShowWindow(SW_SHOWNA);
    parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), folder + "/" + name + ".png")) << name;
  }

  std::vector<std::string> made_;
};

TEST_F(ControlsTest, EachPlainControlIsItsCoclassInTheTypeLibrary) {
  CFormWriter form;
  form.Add("Button", "Send", CRect(10, 10, 90, 34), 1);
  // Makes the static a window of its own. The test counts four controls and expects the list of
  // windowless objects to be empty.
  static_cast<formparts::CBaseStatic*>(form.Add("Static", "Price", CRect(10, 40, 90, 60), 2))->SetDrawObject(FALSE);
  form.Add("Picture", "Logo", CRect(10, 70, 90, 110), 3);
  form.Add("HtmlView", "Page", CRect(100, 10, 300, 110), 4);
  form.Write(Folder(), "identity");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "identity"), 1);
  struct Case {
    const char* clsid;
    const char* eventIid;
    size_t members;
  };
  // The rows stand in the order of the Add calls above, since the loop uses one index for both.
  const Case cases[] = {
      {"{29883043-9591-4B7A-8B08-B2590430880C}", "{0B20D5CD-32A3-44B6-A789-EEFBEAAF7D08}", 15},
      {"{5C5A05E6-9D26-4E6A-9AF8-AB1EBC70F29B}", "{A68003C8-B1BE-4B9E-BECB-B56AA556F93F}", 12},
      {"{8C67E2B3-E16C-4E1A-BCF1-F22CD73F90C6}", "{ECDB95B9-7A2B-467D-865E-63806B6230DD}", 2},
      {"{104444FC-E46E-43D1-A110-5672E9E1B68A}", "{261DC6EC-6AE0-426F-8004-33E90F2A367A}", 5},
  };
  ASSERT_EQ(facade.GetScreenManager()->GetControls().size(), 4u);
  ASSERT_TRUE(facade.GetScreenManager()->GetWindowlessObjects().empty());
  for (size_t i = 0; i < 4; ++i) {
    CScriptControl* control = ScriptControlOf(facade.GetScreenManager()->GetControls()[i]);
    ASSERT_NE(control, nullptr) << i;
    CLSID clsid, eventIid;
    ASSERT_EQ(CLSIDFromString(_bstr_t(cases[i].clsid), &clsid), S_OK);
    ASSERT_EQ(CLSIDFromString(_bstr_t(cases[i].eventIid), &eventIid), S_OK);
    GUID got;
    control->GetClassID(&got);
    EXPECT_EQ(got, clsid) << i;
    EXPECT_EQ(control->automationClass().members.size(), cases[i].members) << i;
    // The event interface is answered with its own ID and another ID with GUID_NULL, which the
    // next line tries with the class ID.
    EXPECT_EQ(control->GetConnectionHook(eventIid), eventIid);
    EXPECT_EQ(control->GetConnectionHook(clsid), GUID_NULL);
    // The class information the engine reads.
    IProvideMultipleClassInfo* info = nullptr;
    ASSERT_EQ(control->GetScriptDispatch()->QueryInterface(IID_IProvideMultipleClassInfo,
                                                            reinterpret_cast<void**>(&info)),
              S_OK);
    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(info->GetClassInfo(&coclass), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, clsid);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    // The attributes belong to the type information, so they go back before the reference to it is
    // released.
    coclass->ReleaseTypeAttr(attr);
    coclass->Release();
    GUID source;
    EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_EQ(source, eventIid);
    // An unknown kind has to fail and also clear the output, which still holds the event ID from
    // the call before.
    EXPECT_EQ(info->GetGUID(7, &source), E_INVALIDARG);
    EXPECT_EQ(source, GUID_NULL);
    ITypeInfo* dispatch = nullptr;
    EXPECT_EQ(info->GetInfoOfIndex(0, 0, &dispatch, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(dispatch, control->GetDispatchTypeInfo()) << "index 0 answers the dispatch interface";
    // The expectations above do not end the test when they fail, so the pointer may still be null
    // here.
    if (dispatch != nullptr) dispatch->Release();
    // A control describes a single class, so index 1 is already out of range.
    EXPECT_EQ(info->GetInfoOfIndex(1, MULTICLASSINFO_GETTYPEINFO, &dispatch, nullptr, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    info->Release();
  }
}

TEST_F(ControlsTest, TheEventKeyOfAControlDecidesWhichOfItsEventsAreRaised) {
  struct Case {
    const char* key;
    const char* seen;
  };
  // The key is read by position: the first character stands for OnRcvData, the second for
  // OnLClicked and the third for OnDbLClicked. Missing characters count as off, so "01" raises the
  // click alone and an empty key raises nothing.
  const Case cases[] = {{"1", "rcv;"}, {"", ""}, {"01", "click;"}, {"111", "rcv;click;dbl;"}};
  for (const Case& c : cases) {
    CFormWriter form;
    auto* price = form.AddAs<formparts::CBaseStatic>("Static", "Price", CRect(10, 10, 110, 30), 1);
    price->SetDrawObject(FALSE);
    price->SetEventKey(c.key);
    form.SetScript(
        "function Price::OnRcvData(v) { Screen.String += 'rcv;'; return 0; }\n"
        "function Price::OnLClicked() { Screen.String += 'click;'; }\n"
        "function Price::OnDbLClicked() { Screen.String += 'dbl;'; }\n",
        AllEvents());
    form.Write(Folder(), "keys");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "keys"), 1);
    auto* control = Control<CQVStatic>(facade, 0);
    ASSERT_NE(control, nullptr);
    // The same three triggers run for every key, so any difference in the log comes from the key.
    control->SetText("12");
    control->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The full key logs "rcv;click;dbl;", so a double click raises its own event and not a second
    // click.
    control->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(Written(facade), c.seen) << "key \"" << c.key << "\"";
  }
}

TEST_F(ControlsTest, ShowWindowComparesTheStoredValueAsAnInteger) {
  CFormWriter form;
  form.Add("Button", "Send", CRect(10, 10, 90, 34), 1)->SetTitle("Send");
  // The timer number picks the step. No timer runs: the test sends WM_TIMER itself to make the
  // script act at a chosen moment.
  form.SetScript(
      "function Screen::OnTimer(n) {\n"
      "  if (n == 1) Send.ShowWindow(true);\n"
      "  if (n == 2) Send.ShowWindow(2);\n"
      "  if (n == 3) Send.ShowWindow(0);\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "show");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "show"), 1);
  auto* send = Control<CQVButton>(facade, 0);
  ASSERT_NE(send, nullptr);
  CScreenManager* manager = facade.GetScreenManager();
  send->ShowWindow(SW_HIDE);  // behind the form object's back
  // The window is hidden while the object still holds 1, so whether this call acts shows which of
  // the two it compares with.
  manager->SendMessage(WM_TIMER, 1);
  // Reads the style bit, because IsWindowVisible would also depend on whether the parent is shown.
  EXPECT_FALSE((send->GetStyle() & WS_VISIBLE) != 0) << "TRUE equals the stored 1: nothing happens";
  EXPECT_EQ(send->GetBaseObject()->IsVisible(), 1);
  // 2 differs from the stored 1, so this call goes through and brings the window back.
  manager->SendMessage(WM_TIMER, 2);
  EXPECT_TRUE((send->GetStyle() & WS_VISIBLE) != 0);
  EXPECT_EQ(send->GetBaseObject()->IsVisible(), 2) << "2 is stored as it is";
  manager->SendMessage(WM_TIMER, 3);
  EXPECT_FALSE((send->GetStyle() & WS_VISIBLE) != 0);
  EXPECT_EQ(send->GetBaseObject()->IsVisible(), 0);
}

TEST_F(ControlsTest, ClickStylesActAfterOnClicked) {
  struct Case {
    int style;
    int trid;
    std::vector<int> closes;
    bool refocus;
  };
  // Styles 7, 8 and 9 close the dialog with 0, 1 and 2. Styles 1 and 2 make the button the one to
  // get the focus back, even with no TR ID, while style 0 does neither, even with one.
  const Case cases[] = {
      {1, 0, {}, true}, {2, 0, {}, true}, {7, 0, {0}, false}, {8, 0, {1}, false}, {9, 0, {2}, false}, {0, 5, {}, false},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    auto* button = form.AddAs<formparts::CBaseButton>("Button", "Go", CRect(10, 10, 90, 34), 1);
    button->SetTitle("Go");
    button->SetBtnClickStyle(c.style);
    button->SetTRID(c.trid);
    button->SetEventKey("1");
    form.SetScript("function Go::OnClicked() { Screen.String += 'clicked;'; }\n", AllEvents());
    form.Write(Folder(), "click");
    CWrappingScreen facade;
    CDialogHost host;
    ASSERT_EQ(LoadWith(facade, "click", host), 1);
    auto* go = Control<CQVButton>(facade, 0);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetButtonWnd(), nullptr);
    // A user's click on the inner button.
    go->GetButtonWnd()->SendMessage(BM_CLICK);
    // Messages that the click has posted are handled before the results are read.
    platform::test::PumpMessages();
    EXPECT_EQ(Written(facade), "clicked;") << "style " << c.style;
    EXPECT_EQ(host.closes, c.closes) << "style " << c.style;
    if (!c.closes.empty()) EXPECT_EQ(host.scriptAtClose, "clicked;") << "OnClicked is raised first";
    EXPECT_EQ(facade.GetScreenManager()->GetRefocusControl() == go, c.refocus) << "style " << c.style;
  }
}

// Closes the screen when asked to close the dialog, as a dialog host does.
class CClosingHost : public CDialogHost {
 public:
  void OnDlgClose(int nResult) override {
    // The base has to record first: it reads the script's text from the screen manager, which is
    // gone after DestroyScreen.
    CDialogHost::OnDlgClose(nResult);
    // The hard case: the screen is asked to go while its own button is still inside the click that
    // led here, so the button and the manager have to last until that click has returned.
    facade->DestroyScreen();
  }
};

TEST_F(ControlsTest, AButtonThatClosesItsScreenFinishesItsClickFirst) {
  CFormWriter form;
  auto* button = form.AddAs<formparts::CBaseButton>("Button", "Close", CRect(10, 10, 90, 34), 1);
  button->SetBtnClickStyle(8);
  button->SetEventKey("1");
  form.SetScript("function Close::OnClicked() { Screen.String = 'closing'; }\n", AllEvents());
  form.Write(Folder(), "closing");
  CWrappingScreen facade;
  CClosingHost host;
  ASSERT_EQ(LoadWith(facade, "closing", host), 1);
  // Kept so that IsLive can be asked about this address later. The facade no longer gives it out
  // by then, and it must not be used as an object.
  CScreenManager* manager = facade.GetScreenManager();
  Control<CQVButton>(facade, 0)->GetButtonWnd()->SendMessage(BM_CLICK);
  platform::test::PumpMessages();
  EXPECT_EQ(host.closes, std::vector<int>{1});
  EXPECT_EQ(host.scriptAtClose, "closing");
  EXPECT_EQ(facade.GetScreenManager(), nullptr);
  EXPECT_FALSE(CScreenManager::IsLive(manager)) << "the screen went once the click was done";
}

TEST_F(ControlsTest, TheFocusReturnsToARequestingButtonAfterTheReply) {
  CFormWriter form;
  auto* send = form.AddAs<formparts::CBaseButton>("Button", "Send", CRect(10, 10, 90, 34), 1);
  send->SetTitle("Send");
  send->SetBtnClickStyle(1);
  send->SetTRID(1130);
  auto* other = form.AddAs<formparts::CBaseButton>("Button", "Other", CRect(10, 40, 90, 64), 2);
  other->SetTitle("Other");
  form.Write(Folder(), "refocus");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "refocus"), 1);
  parent_.ShowWindow(SW_SHOW);
  auto* sendButton = Control<CQVButton>(facade, 0);
  sendButton->GetButtonWnd()->SendMessage(BM_CLICK);
  // Moves the focus away after the request, so its return to Send below can come only from the
  // reply.
  Control<CQVButton>(facade, 1)->SetBtnFocus();
  ASSERT_EQ(CWnd::GetFocus(), Control<CQVButton>(facade, 1)->GetButtonWnd());
  BYTE reply[4] = {};
  // The reply carries the TR ID that Send requested. Its four zero bytes matter to no control, as
  // the form binds none to the reply.
  facade.ReceiveData(1130, reply, sizeof(reply), 0);
  EXPECT_EQ(CWnd::GetFocus(), sendButton->GetButtonWnd());
}

TEST_F(ControlsTest, AContinuationButtonIsLitByTheReplyAndNotByTheBinding) {
  CFormWriter form;
  auto* next = form.AddAs<formparts::CBaseButton>("Button", "Next", CRect(10, 10, 90, 34), 1);
  next->SetTitle("Next");
  next->SetBtnClickStyle(2);
  next->SetBtnClickSub("Y");
  auto* send = form.AddAs<formparts::CBaseButton>("Button", "Send", CRect(10, 40, 90, 64), 2);
  send->SetBtnClickStyle(1);
  send->SetBtnClickSub("K1");
  form.SetScript("function Screen::OnTimer(n) { Next.EnableWindow(true); }\n", AllEvents());
  form.Write(Folder(), "next");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "next"), 1);
  auto* nextButton = Control<CQVButton>(facade, 0);
  auto* sendButton = Control<CQVButton>(facade, 1);
  // Starts disabled, so a binding that did enable the button would be noticed on the next line.
  nextButton->EnableWindow(FALSE);
  nextButton->EnableControl(TRUE);
  EXPECT_FALSE(nextButton->IsWindowEnabled()) << "the binding does not enable a continuation button";
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  EXPECT_TRUE(nextButton->IsWindowEnabled()) << "the script does";
  EXPECT_FALSE(nextButton->GetButtonWnd()->IsWindowEnabled() == FALSE) << "the inner button follows";
  // Every reply turns the state left by the one before it, so no row can pass by doing nothing.
  // "y" and "Y" both light the button, while "N" and an empty reply turn it off.
  const std::pair<const char*, bool> replies[] = {{"N", false}, {"y", true}, {"", false}, {"Y", true}};
  for (const auto& [value, lit] : replies) {
    nextButton->SetText(value);
    EXPECT_EQ(nextButton->IsWindowEnabled() != FALSE, lit) << value;
    EXPECT_EQ(nextButton->GetButtonWnd()->IsWindowEnabled() != FALSE, lit) << value;
  }
  // Each supplies its click value to the request it sends.
  CString value;
  // The last argument says whether the request is a continuation. The style 2 button gives its
  // click value for TRUE and the style 1 button for FALSE; otherwise they give an empty text, so
  // one request does not carry both.
  EXPECT_EQ(*nextButton->GetText(&value, 0, 0, TRUE), "Y");
  // The buffer still holds "Y" from the line before, so the empty result also shows that it was
  // cleared.
  EXPECT_EQ(*nextButton->GetText(&value, 0, 0, FALSE), "");
  EXPECT_EQ(*sendButton->GetText(&value, 0, 0, FALSE), "K1");
  EXPECT_EQ(*sendButton->GetText(&value, 0, 0, TRUE), "");
  sendButton->EnableControl(FALSE);
  EXPECT_FALSE(sendButton->IsWindowEnabled());
  // An ordinary button follows the binding in both directions, unlike the continuation button
  // above.
  sendButton->EnableControl(TRUE);
  EXPECT_TRUE(sendButton->IsWindowEnabled());
}

TEST_F(ControlsTest, ScriptMembersOfTheButton) {
  CFormWriter form;
  auto* custom = form.AddAs<formparts::CBaseButton>("Button", "Custom", CRect(10, 10, 90, 34), 1);
  custom->SetTitle("Custom");
  custom->SetBtnStyle(2);
  auto* image = form.AddAs<formparts::CBaseButton>("Button", "Image", CRect(10, 40, 90, 64), 2);
  image->SetBtnUseImage(TRUE, "59999");
  form.Add("Button", "Bare", CRect(10, 70, 90, 94), 3)->SetTitle("Bare");
  // Reaches the object added last, so this line has to come straight after the Add of "Bare".
  static_cast<formparts::CBaseButton*>(form.objects.back().get())->SetBtnStyle(1);
  form.SetScript(
      "function Screen::OnTimer(n) {\n"
      "  Custom.Text = 'Renamed';\n"
      "  Custom.SetTextColor(0x0000FF);\n"
      "  Image.SetText('none');\n"
      "  Screen.String = Custom.GetText() + '|' + Custom.Text + '|' + Image.GetText() + '|' + Bare.GetText() + '|' +\n"
      "      Custom.GetTextColor() + '|' + Custom.GetLeft(1) + ',' + Custom.GetTop(1) + ',' + Custom.GetRight(1) +\n"
      "      ',' + Custom.GetBottom(1);\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "members");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "members"), 1);
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  // The two empty fields belong to Image, whose text stays empty even after SetText, and to Bare,
  // whose title "Bare" is not reported. 0x0000FF reads back as 255, and the four edges are those
  // of the form rectangle.
  EXPECT_EQ(Written(facade), "Renamed|Renamed|||255|10,10,90,34");
  auto* bare = Control<CQVButton>(facade, 2);
  EXPECT_EQ(bare->GetButtonWnd(), nullptr) << "button style 1 has no inner button";
  EXPECT_NE(bare->GetSafeHwnd(), nullptr) << "but its window is made";
  // The lowest byte of a colour number is red, so the script's 0x0000FF is red and not blue.
  EXPECT_EQ(Control<CQVButton>(facade, 0)->GetTextClr(), RGB(255, 0, 0));
}

// The terminal's resource bundle at the head of the resource chain while it lives.
class CResourceBundle {
 public:
  // The old handle is taken before anything changes. When the library cannot be loaded, the chain
  // stays as it was and Loaded answers false.
  CResourceBundle() : previous_(AfxGetResourceHandle()), bundle_(::LoadLibrary("termres.dll")) {
    if (bundle_ != nullptr) AfxSetResourceHandle(bundle_);
  }
  // The old handle goes back first, so no lookup can reach the library once it is freed.
  ~CResourceBundle() {
    AfxSetResourceHandle(previous_);
    if (bundle_ != nullptr) ::FreeLibrary(bundle_);
  }
  bool Loaded() const { return bundle_ != nullptr; }

 private:
  HINSTANCE previous_;
  HINSTANCE bundle_;
};

TEST_F(ControlsTest, AnImageButtonTakesItsBitmapsFromTheResourceChainByNumber) {
  // Declared before the facade and so destroyed after it: the resources stay available for as long
  // as the screen and its buttons exist.
  CResourceBundle bundle;
  ASSERT_TRUE(bundle.Loaded());
  CFormWriter form;
  auto* image = form.AddAs<formparts::CBaseButton>("Button", "Image", CRect(10, 10, 30, 30), 1);
  image->SetBtnUseImage(TRUE, "135");
  form.Add("Button", "Plain", CRect(40, 10, 100, 30), 2)->SetTitle("Plain");
  form.SetScript("function Screen::OnTimer(n) { Image.SetBitmap(n); Plain.SetBitmap(n); }\n", AllEvents());
  form.Write(Folder(), "image");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "image"), 1);
  // The cast is unchecked and holds because Image was given a bitmap; the inner window of another
  // kind of button need not be of this class.
  auto* inner = static_cast<CXTRollOverButton*>(Control<CQVButton>(facade, 0)->GetButtonWnd());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetCurrentBitmapID(), 135);
  int cx = 0, cy = 0;
  inner->GetImageSize(cx, cy);
  EXPECT_EQ(CSize(cx, cy), CSize(20, 20)) << "sized to the form rectangle";
  CScreenManager* manager = facade.GetScreenManager();
  // The script passes the timer number on as the bitmap number, so this message asks both buttons
  // for bitmap 133.
  manager->SendMessage(WM_TIMER, 133);
  EXPECT_EQ(inner->GetCurrentBitmapID(), 133);
  manager->SendMessage(WM_TIMER, 59999);
  EXPECT_EQ(inner->GetCurrentBitmapID(), 133) << "a number without a bitmap changes nothing";
  // Plain was sent the same SetBitmap calls as Image, and they did not turn it into an image
  // button.
  EXPECT_EQ(Control<CQVButton>(facade, 1)->GetKind(), CWrappingScriptButton::kPlain);
}

TEST_F(ControlsTest, AStaticTakesReceivedValuesUnlessItsHandlerKeepsThem) {
  struct Case {
    const char* handler;
    const char* text;
  };
  // A handler that returns 1 keeps the old text. Returning 0, or having no handler at all, lets
  // the value through, and it is formatted on the way: "1234" becomes "1,234".
  const Case cases[] = {
      {"function Price::OnRcvData(v) { return 1; }\n", "old"},
      {"function Price::OnRcvData(v) { return 0; }\n", "1,234"},
      {"", "1,234"},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    auto* price = form.AddAs<formparts::CBaseStatic>("Static", "Price", CRect(10, 10, 110, 30), 1);
    price->SetDrawObject(FALSE);
    price->SetTitle("old");
    price->SetDSPKind(formparts::kStaticNumber);
    price->SetUseComma(TRUE);
    price->SetEventKey("1");
    form.SetScript(c.handler, AllEvents());
    form.Write(Folder(), "rcv");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "rcv"), 1);
    auto* control = Control<CQVStatic>(facade, 0);
    ASSERT_NE(control, nullptr);
    // TRUE in all three cases, so the result does not tell a caller whether the handler kept the
    // value out.
    EXPECT_TRUE(control->SetText("1234"));
    CString text;
    control->GetWindowText(text);
    EXPECT_EQ(text, c.text) << c.handler;
    // The form object's title has to match the window, so it holds the formatted text or, when the
    // handler refused, the old one.
    EXPECT_EQ(control->GetBaseObject()->GetTitle(), c.text) << c.handler;
  }
}

TEST_F(ControlsTest, TheStaticsTextColourPropertyIsSetTextColor) {
  CFormWriter form;
  // One static is coloured through the property and the other through the method, so that the two
  // routes can be compared.
  form.AddAs<formparts::CBaseStatic>("Static", "A", CRect(10, 10, 110, 30), 1)->SetDrawObject(FALSE);
  form.AddAs<formparts::CBaseStatic>("Static", "B", CRect(10, 40, 110, 60), 2)->SetDrawObject(FALSE);
  form.SetScript(
      "function Screen::OnTimer(n) {\n"
      "  A.TextColor = 0x123456; B.SetTextColor(0x123456);\n"
      "  A.SetBKColor(0x00FF00); A.SetStrData('raw'); A.Text = 'shown';\n"
      "  Screen.String = A.TextColor + '|' + B.GetTextColor() + '|' + A.GetBKColor() + '|' + A.GetStrData() + '|' +\n"
      "      A.GetText();\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "colours");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "colours"), 1);
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  // 0x123456 is 1193046 and 0x00FF00 is 65280. GetStrData still gives "raw" after the text was set
  // to "shown", so the two are stored apart.
  EXPECT_EQ(Written(facade), "1193046|1193046|65280|raw|shown");
  auto* a = Control<CQVStatic>(facade, 0);
  auto* b = Control<CQVStatic>(facade, 1);
  // Asks the base class directly, to check the colour that it holds and not only what the script
  // is told.
  EXPECT_EQ(a->CTPStatic::GetTextColor(), b->CTPStatic::GetTextColor());
  EXPECT_EQ(a->CTPStatic::GetTextColor(), static_cast<COLORREF>(0x123456));
}

TEST_F(ControlsTest, APictureKeepsItsImageForNamesThatAreMissingOrLeaveTheFolder) {
  WriteBitmapFile(ProgramFile("SysFiles/default/Image/red.bmp"), 8, 8, RGB(255, 0, 0));
  WriteBitmapFile(ProgramFile("SysFiles/default/Image/blue.bmp"), 8, 8, RGB(0, 0, 255));
  // This file really exists one folder up, so when the names with ".." below change nothing, a
  // missing file cannot be the reason.
  WriteBitmapFile(ProgramFile("SysFiles/default/outside.bmp"), 8, 8, RGB(0, 255, 0));
  CFormWriter form;
  auto* logo = form.AddAs<formparts::CBasePicture>("Picture", "Logo", CRect(10, 10, 74, 42), 1);
  logo->SetFileName("red.bmp");
  logo->SetUseBorder(TRUE);
  form.SetScript("function Screen::OnTimer(n) { Logo.SetBitmap(Screen.String); }\n", AllEvents());
  form.Write(Folder(), "picture");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "picture"), 1);
  auto* picture = Control<CQVPicture>(facade, 0);
  ASSERT_NE(picture, nullptr);
  HBITMAP first = picture->GetBitmap();
  ASSERT_NE(first, nullptr) << "the form's picture is loaded";
  BITMAP info{};
  ::GetObject(first, sizeof(info), &info);
  CRect client;
  picture->GetClientRect(&client);
  EXPECT_EQ(CSize(info.bmWidth, info.bmHeight), client.Size()) << "stretched to the client area";
  EXPECT_NE(picture->GetStyle() & WS_BORDER, 0u);
  for (const char* name : {"missing.bmp", "..\\outside.bmp", "../outside.bmp", "\\etc\\passwd", ""}) {
    facade.GetScreenManager()->GetScreen().SetString(name);
    facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
    // The same handle and not just an equal picture: a refused name leaves the loaded bitmap in
    // place.
    EXPECT_EQ(picture->GetBitmap(), first) << name;
  }
  // Reads the pixel at (32, 16), the middle of the 64 by 32 form rectangle and well clear of the
  // border. The old object is selected back because a bitmap can be in just one device context at
  // a time and must be free for the control to use.
  auto centre = [picture]() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), picture->GetBitmap());
    const COLORREF clr = dc.GetPixel(32, 16);
    ::SelectObject(dc.GetSafeHdc(), old);
    return clr;
  };
  EXPECT_EQ(centre(), RGB(255, 0, 0));
  facade.GetScreenManager()->GetScreen().SetString("blue.bmp");
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  EXPECT_NE(picture->GetBitmap(), first);
  EXPECT_EQ(centre(), RGB(0, 0, 255));
  // A PNG file too.
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap green;
    CClientDC screen(picture);
    // Made to match the window's device context. One matched to the new memory context would be
    // monochrome and lose the green.
    green.CreateCompatibleBitmap(&screen, 6, 6);
    CBitmap* old = dc.SelectObject(&green);
    dc.FillSolidRect(0, 0, 6, 6, RGB(0, 160, 0));
    // Taken out of the device context before it is saved, so the bitmap is free to be read.
    dc.SelectObject(old);
    ASSERT_TRUE(platform::test::SaveBitmapToPng(static_cast<HBITMAP>(green.GetSafeHandle()),
                                                ProgramFile("SysFiles/default/Image/green.png")));
  }
  facade.GetScreenManager()->GetScreen().SetString("green.png");
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  EXPECT_EQ(centre(), RGB(0, 160, 0));
  // Separators and drive letters are refused even without "..", so a name can only mean a file
  // directly in the picture folder.
  EXPECT_FALSE(CQVPicture::IsSafePictureName("a/b.bmp"));
  EXPECT_FALSE(CQVPicture::IsSafePictureName("c:x.bmp"));
  EXPECT_TRUE(CQVPicture::IsSafePictureName("logo.png"));
}

TEST_F(ControlsTest, TheHtmlViewOpensLocalPagesAndReportsItsCommandStates) {
  // The temporary stream closes at the end of the statement, so the page is on disk before the
  // screen opens it.
  std::ofstream(ProgramFile("htmlpages/first.html"))
      << "<html><body><h1>First</h1><p>A local page.</p></body></html>";
  std::ofstream(ProgramFile("htmlpages/second.html")) << "<html><body><h1>Second</h1></body></html>";
  CFormWriter form;
  auto* page = form.AddAs<formparts::CBaseHtmlView>("HtmlView", "Page", CRect(10, 10, 310, 160), 1);
  page->SetHtmlViewURL("\\htmlpages\\first.html");
  page->SetBorderStyle(3);
  page->SetEventKey("1");
  // Logs every change as command=state, so "2=1;" means that command 2 became available.
  form.SetScript(
      "function Page::OnCommandStateChange(command, enable) {\n"
      "  Screen.String += command + '=' + (enable ? 1 : 0) + ';';\n"
      "}\n"
      "function Screen::OnTimer(n) {\n"
      "  if (n == 1) Page.OpenHtml('\\\\htmlpages\\\\second.html');\n"
      "  if (n == 2) Page.GoBack();\n"
      "  if (n == 3) Page.OpenHtml('http://example.com/x.html');\n"
      "}\n",
      AllEvents());
  form.Write(Folder(), "html");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "html"), 1);
  auto* view = Control<CQVHtmlViewCtrl>(facade, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->GetStyle() & WS_BORDER, 0u);
  CRect rect;
  view->GetWindowRect(&rect);
  // 310 - 10 by 160 - 10: the border lies inside the form rectangle and does not make the window
  // larger.
  EXPECT_EQ(rect.Size(), CSize(300, 150));
  EXPECT_NE(view->GetLocationURL().Find("first.html"), -1) << view->GetLocationURL().GetString();
  CScreenManager* manager = facade.GetScreenManager();
  // The log is emptied before each navigation that is checked, so a match below cannot come from
  // an earlier page.
  manager->GetScreen().SetString("");
  manager->SendMessage(WM_TIMER, 1);
  EXPECT_NE(view->GetLocationURL().Find("second.html"), -1);
  EXPECT_NE(Written(facade).find("2=1;"), std::string::npos) << Written(facade) << ": back became available";
  Shot("htmlview_second");
  manager->GetScreen().SetString("");
  manager->SendMessage(WM_TIMER, 2);
  EXPECT_NE(view->GetLocationURL().Find("first.html"), -1);
  EXPECT_NE(Written(facade).find("1=1;"), std::string::npos) << Written(facade) << ": forward became available";
  manager->SendMessage(WM_TIMER, 3);
  // The view still shows the page that GoBack returned to, so the third step left the location
  // alone.
  EXPECT_NE(view->GetLocationURL().Find("first.html"), -1) << "a web address is not fetched";
  Shot("htmlview_back");

  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(CQVHtmlViewCtrl::NavigationTarget("\\pages\\a.html"), CString((here + "\\pages\\a.html").c_str()));
  // The marker counts anywhere in the text and not just at its start, and the text is then handed
  // back unchanged.
  EXPECT_EQ(CQVHtmlViewCtrl::NavigationTarget("see http://x"), "see http://x");
  // The folder is put in front without a separator, so a local page has to bring its own leading
  // backslash, as "\\pages\\a.html" does.
  EXPECT_EQ(CQVHtmlViewCtrl::NavigationTarget("HTTP://x"), CString((here + "HTTP://x").c_str())) << "case-sensitive";
  EXPECT_EQ(CQVHtmlViewCtrl::NavigationTarget(""), "");
}

TEST_F(ControlsTest, ScreenshotOfButtonsStaticsAndAPicture) {
  WriteBitmapFile(ProgramFile("SysFiles/default/Image/stripe.bmp"), 4, 4, RGB(40, 120, 200));
  CFormWriter form(CSize(520, 260));
  const int styles[] = {0, 2, 2};
  const char* titles[] = {"Plain", "Custom", "Disabled"};
  for (int i = 0; i < 3; ++i) {
    // Buttons 100 wide with gaps of 10: the left edges are 10, 120 and 230.
    auto* b = form.AddAs<formparts::CBaseButton>("Button", titles[i], CRect(10 + i * 110, 10, 110 + i * 110, 36),
                                                 i + 1);
    b->SetTitle(titles[i]);
    b->SetBtnStyle(styles[i]);
    b->SetFaceColor(i == 1 ? RGB(120, 170, 230) : RGB(200, 200, 200));
    b->SetTextColor(i == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    b->SetFixBkgnd(TRUE);
    if (i == 2) b->SetEnable(FALSE);
  }
  const char* aligns[] = {"Left edge", "Centred static", "Right, modal"};
  for (int i = 0; i < 3; ++i) {
    auto* s = form.AddAs<formparts::CBaseStatic>("Static", aligns[i], CRect(10, 50 + i * 30, 220, 72 + i * 30),
                                                 10 + i);
    s->SetDrawObject(FALSE);
    s->SetTitle(aligns[i]);
    s->SetHAlign(i);
    // Gives the border values 3, 1 and 2 in turn, one for each row of the looks table below.
    s->SetBorderStyle(i == 0 ? 3 : i);
    s->SetTextColor(RGB(0, 0, 120));
    // The middle static alone gets a fixed background, so it is the one expected not to be
    // transparent.
    if (i == 1) {
      s->SetFixBkgnd(TRUE);
      s->SetFaceColor(RGB(255, 250, 205));
    }
  }
  auto* image = form.AddAs<formparts::CBaseButton>("Button", "Image", CRect(340, 10, 360, 30), 4);
  image->SetBtnUseImage(TRUE, "135");
  auto* picture = form.AddAs<formparts::CBasePicture>("Picture", "Stripe", CRect(240, 50, 340, 140), 20);
  picture->SetFileName("stripe.bmp");
  picture->SetUseBorder(TRUE);
  form.Write(Folder(), "shots");
  // Loaded before the screen, because the image button looks up bitmap 135 while it is being made.
  CResourceBundle bundle;
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "shots"), 1);
  facade.MoveScreen(520, 260);
  EXPECT_FALSE(Control<CQVButton>(facade, 2)->IsWindowEnabled()) << "a disabled form object";
  // The statics' alignment, border and background, as the form object asks.
  struct Look {
    DWORD align;
    DWORD style;
    DWORD exStyle;
    BOOL transparent;
  };
  const Look looks[] = {
      {SS_LEFT, WS_BORDER, 0, TRUE},
      {SS_CENTER, 0, WS_EX_STATICEDGE, FALSE},
      {SS_RIGHT, 0, WS_EX_DLGMODALFRAME, TRUE},
  };
  for (size_t i = 0; i < 3; ++i) {
    // The three buttons were added first, so the statics are controls 3, 4 and 5.
    auto* text = Control<CQVStatic>(facade, 3 + i);
    ASSERT_NE(text, nullptr) << i;
    const DWORD style = text->GetStyle();
    EXPECT_EQ(style & SS_TYPEMASK, looks[i].align) << i;
    EXPECT_NE(style & SS_CENTERIMAGE, 0u) << i;
    // Without SS_NOTIFY a static lets mouse messages fall through to its parent, and its click
    // events could not be raised.
    EXPECT_NE(style & SS_NOTIFY, 0u) << i;
    EXPECT_EQ(style & WS_BORDER, looks[i].style) << i;
    // Border value 1 gives the static edge and 2 the dialog frame as extended styles, while 3 is
    // the plain WS_BORDER checked on the line above.
    EXPECT_EQ(text->GetExStyle() & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME), looks[i].exStyle) << i;
    EXPECT_EQ(text->IsTransparentBkgnd(), looks[i].transparent) << i;
  }
  // The image is written for a person to look at and compared with nothing, so the checks above
  // are what can fail on a wrong look.
  Shot("plain_controls");
}

}  // namespace controls_test
