// The binding of controls to TR fields: values of windowless and windowed controls, the
// request and reply IDs, fonts, enabling, geometry under zoom, saved values and the order
// price's second binding.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "formparts/baseobject.h"
#include "formparts/orderinputs.h"
#include "formrunner/binding.h"
#include "platform/afxwin.h"
#include "platform/testing/display.h"

namespace {

using formparts::CBaseObject;

// Tests how controls are bound to form objects, without loading a screen. A test builds a form
// object, hands it to a control through InitControl and then works with the _IFData that the
// control gives out. Controls bound with a null window keep their value in the object's title;
// those derived from CEditControl own a real edit window, and values go through its text. The
// fixture makes the application object once per process, and a parent window and COM anew for
// every test. Text and ParentRect read back what a request would send and where a window stands in
// its parent.
class BindingTestApp : public CWinApp {
 public:
  BindingTestApp() : CWinApp("FormrunnerBindingTest") {}
};

// The static's initializer runs once per process, so a call from a later SetUp does no work and
// cannot make a second application object.
void EnsureApp() {
  static CWinApp* app = [] {
    // An application object that already exists is kept, because MFC knows a single current
    // application.
    CWinApp* existing = AfxGetApp();
    if (existing != nullptr) return existing;
    auto* made = new BindingTestApp;  // lives as long as the process
    // The object has to exist before this call, which fills in the handles of the current
    // application.
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    made->InitApplication();
    return static_cast<CWinApp*>(made);
  }();
  (void)app;
}

// A form object of any kind, cleared as the object classes do.
class CPlainObject : public CBaseObject {
 public:
  // Clear comes before the two setters, so the type and name are written onto an already cleared
  // object.
  explicit CPlainObject(const char* type = "Edit", const char* name = "edit1") {
    Clear();
    SetTypeName(type);
    SetName(name);
  }
};

// A parent that keeps the font it is given, as the screen manager does.
class CFontParent : public CWnd {
 public:
  // A borrowed handle: the test's CFont stays its owner and nothing here deletes it. It starts
  // null, so a test that leaves it alone binds its controls under a parent without a font.
  HFONT m_hFont = nullptr;

 protected:
  // A window of a plain registered class keeps no font, as the default procedure ignores
  // WM_SETFONT. Answering both font messages here lets a test choose the font that a child control
  // finds.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETFONT) {
      m_hFont = reinterpret_cast<HFONT>(wParam);
      return 0;
    }
    if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(m_hFont);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A control whose window is an edit at the form object's rectangle.
template <typename Base>
class CEditControl : public CWnd, public Base {
 public:
  // InitControl leads here once the form object is set, and without an object no window is made.
  // The calls go through this-> because Base is a template parameter, whose members an unqualified
  // name would not find.
  void CreateControl(CWnd* pParent) override {
    CBaseObject* object = this->GetBaseObject();
    if (object == nullptr) return;
    CreateEx(0, "Edit", "", this->GetWindowStyle(), object->GetRect(), pParent, object->GetCtrlID());
  }
};

using CWindowControl = CEditControl<CIFControl>;

class CPriceControl : public CEditControl<CIFPriceControl> {
 public:
  // Answers a number the test chooses and ignores the window text, so the price binding and the
  // plain binding of one control can be told apart.
  LONG GetCurrentPrice() override { return m_nPrice; }
  LONG m_nPrice = 0;
};

// A windowless price control, as when its window could not be made.
class CBarePriceControl : public CIFPriceControl {
 public:
  // A value that would show: if the price were asked for without a window, the request would read
  // "77" and not be empty.
  LONG GetCurrentPrice() override { return 77; }
};

// Counts what the plain binding hands its owner.
class CRecordingControl : public CIFControl {
 public:
  // Joins the arguments, so that one comparison checks both their values and their order: (3,
  // TRUE, 71) is kept as "3,1,71".
  void AfterSetData(int nRow, BOOL bRealTime, int nTRNumber) override {
    afterSetData = std::to_string(nRow) + "," + std::to_string(bRealTime) + "," + std::to_string(nTRNumber);
  }
  void EnableControl(BOOL bEnable) override { enabled = bEnable; }
  std::string afterSetData;
  // Neither TRUE nor FALSE, so a call that never came cannot be mistaken for EnableControl(FALSE).
  int enabled = -1;
};

// The string starts as "stale", so a GetReqData that leaves its buffer untouched fails the tests
// that expect an empty value.
CString Text(_IFData* pData) {
  CString out("stale");
  pData->GetReqData(&out, 0, 0, 0, FALSE);
  return out;
}

// TRUE asks for the parent's client coordinates, the same space as the form object's rectangle;
// FALSE would give screen coordinates.
CRect ParentRect(CIFControl& control) {
  RECT rect{};
  control.GetControlRect(&rect, TRUE);
  return CRect(rect);
}

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    // The window stands away from the screen's origin, so client and screen coordinates differ by
    // 100 and a mix-up of the two shows in the rectangle tests.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE, CRect(100, 100, 600, 500),
                                 nullptr, 0));
  }
  // Runs after the test body has returned, so the controls and XML pointers local to the test are
  // gone before COM is closed.
  void TearDown() override {
    parent_.DestroyWindow();
    ::CoUninitialize();
  }

  // Gives a null pointer when the document cannot be created, which the callers assert on.
  // Asynchronous loading is off, so a document is complete before a test reads it.
  static IXMLDOMDocumentPtr NewDocument() {
    IXMLDOMDocumentPtr document;
    if (FAILED(document.CreateInstance(CLSID_DOMDocument))) return nullptr;
    document->Putasync(VARIANT_FALSE);
    return document;
  }

  CFontParent parent_;
};

TEST_F(BindingTest, NewControlStartsWithNeutralState) {
  CIFControl control;
  EXPECT_FALSE(control.IsUpDnMode());
  // The row starts at 0 and not at -1; -1 is what OnRealData leaves after a call without a record.
  EXPECT_EQ(control.GetAutoRow(), 0);
  EXPECT_EQ(control.GetAutoItemIndex(), -1);
  EXPECT_EQ(control.GetCodeRecord(), nullptr);
  EXPECT_EQ(control.GetRatioX(), 1.0f);
  EXPECT_EQ(control.GetRatioY(), 1.0f);
  EXPECT_EQ(control.GetIFData(), nullptr);
  EXPECT_EQ(control.GetControlWnd(), nullptr);
  control.SetUpDnMode('1');
  EXPECT_TRUE(control.IsUpDnMode());
}

TEST_F(BindingTest, WindowlessValueLandsInTitleAndMarksRedraw) {
  CPlainObject object("Static", "price");
  CIFControl control;
  control.InitControl(nullptr, &object, &parent_);
  ASSERT_NE(control.GetIFData(), nullptr);
  EXPECT_EQ(control.GetIFData()->GetBaseObject(), &object);
  EXPECT_EQ(object.GetParent(), static_cast<void*>(&parent_));
  // Lowered first, so the TRUE seen below can come only from the received value.
  object.SetReDrawMode(FALSE);

  EXPECT_TRUE(control.GetIFData()->SetRcvData("123.5", 4, nullptr));
  EXPECT_EQ(object.GetTitle(), "123.5");
  EXPECT_TRUE(object.GetReDrawMode());
  CString out;
  // GetText returns the pointer it was given, which lets a caller use the result directly.
  EXPECT_EQ(control.GetText(&out, 0, 0, FALSE), &out);
  EXPECT_EQ(out, "123.5");
  EXPECT_EQ(Text(control.GetIFData()), "123.5");

  object.SetReDrawMode(FALSE);
  EXPECT_TRUE(control.GetIFData()->SetRealData("124", 0, nullptr));
  control.GetIFData()->SetData("125");
  EXPECT_EQ(object.GetTitle(), "125");
  EXPECT_TRUE(object.GetReDrawMode());

  // What needs a window falls back or does nothing.
  RECT rect{1, 2, 3, 4};
  // The rectangle holds 1, 2, 3, 4 beforehand, so the null rectangle proves that it was written
  // and not just left alone.
  control.GetControlRect(&rect, FALSE);
  EXPECT_TRUE(CRect(rect).IsRectNull());
  EXPECT_FALSE(control.SetControlRect(0, 0, 10, 10));
  EXPECT_EQ(control.GetControlFont(), nullptr);
  control.MoveControl(0, 0, 10, 10);
  // The ratio is stored even though there is no window to scale, while the object's design
  // rectangle stays as it was.
  control.Zoom(2.0f, 3.0f);
  EXPECT_EQ(control.GetRatioX(), 2.0f);
  EXPECT_EQ(object.GetRect(), CRect(0, 0, 0, 0));
}

TEST_F(BindingTest, WindowedValueGoesToWindowText) {
  CPlainObject object;
  object.SetRect(CRect(10, 10, 110, 30));
  CWindowControl control;
  control.InitControl(&control, &object, &parent_);
  ASSERT_TRUE(::IsWindow(control.GetSafeHwnd()));
  object.SetReDrawMode(FALSE);

  control.GetIFData()->SetRcvData("42", 0, nullptr);
  EXPECT_EQ(object.GetTitle(), "42");
  // With a window the new text goes straight to it, so the object's redraw flag is left down,
  // unlike in the windowless case.
  EXPECT_FALSE(object.GetReDrawMode());
  CString text;
  control.GetWindowText(text);
  EXPECT_EQ(text, "42");

  // A request takes what the window shows, not the title.
  control.SetWindowText("43");
  EXPECT_EQ(Text(control.GetIFData()), "43");
  control.DestroyWindow();
  // SetWindowText changed the window and not the title. Once the window is gone, the request falls
  // back to the title, still "42" from the received value.
  EXPECT_EQ(Text(control.GetIFData()), "42");
}

TEST_F(BindingTest, FieldIdsAndIndexesComeFromTheFormObject) {
  struct Case {
    int reqDID, reqIndex, rcvDID, rcvIndex;
    BOOL hasReq;
  };
  const Case cases[] = {
      {0, 7, 0, 9, FALSE},  // request index set, but no request ID
      {3, 7, 4, 9, TRUE},
      {-1, 2, 5, 1, FALSE},
  };
  for (const Case& c : cases) {
    CPlainObject object;
    object.SetREQDID(c.reqDID);
    object.SetREQDataIndex(c.reqIndex);
    object.SetRCVDID(c.rcvDID);
    object.SetRCVDataIndex(c.rcvIndex);
    CIFControl control;
    control.InitControl(nullptr, &object, &parent_);
    _IFData* data = control.GetIFData();
    EXPECT_EQ(data->GetReqDID(), c.reqDID);
    EXPECT_EQ(data->GetReqDataIndex(), c.reqIndex);
    EXPECT_EQ(data->GetRcvDID(), c.rcvDID);
    EXPECT_EQ(data->GetRcvDataIndex(), c.rcvIndex);
    // The ID decides and the index does not: index 7 with ID 0 gives FALSE, the same index with ID
    // 3 gives TRUE, and a negative ID counts as none.
    EXPECT_EQ(control.HasReqData(), c.hasReq) << c.reqDID;
  }
  // A control without a form object has to answer FALSE and not reach through a null pointer.
  CIFControl unbound;
  EXPECT_FALSE(unbound.HasReqData());
}

TEST_F(BindingTest, PlainBindingDefersToOwner) {
  CPlainObject object;
  CRecordingControl control;
  control.InitControl(nullptr, &object, &parent_);
  _IFData* data = control.GetIFData();
  EXPECT_EQ(data->GetOwner(), &control);
  EXPECT_EQ(data->OnRcvLoopData(1, 2, 3), 0);
  EXPECT_EQ(data->GetRowOffset(), 0);
  EXPECT_EQ(data->GetAutoKeyList(), nullptr);
  CString codes("x");
  // The "x" put in before shows that the string is emptied, and not merely returned.
  EXPECT_EQ(data->GetAutoCodes(&codes, TRUE), &codes);
  EXPECT_TRUE(codes.IsEmpty());

  data->SetDataColor(RGB(1, 2, 3), 5);
  EXPECT_EQ(object.GetTextColor(), RGB(1, 2, 3));
  data->AfterSetData(3, TRUE, 71);
  EXPECT_EQ(control.afterSetData, "3,1,71");
  data->EnableControl(FALSE);
  EXPECT_EQ(control.enabled, FALSE);
  EXPECT_FALSE(data->IsUpDnMode());
  // Set after the binding was made: the data asks its owner for the mode at the time of the call
  // and holds no copy from InitControl.
  control.SetUpDnMode('1');
  EXPECT_TRUE(data->IsUpDnMode());
}

TEST_F(BindingTest, RealTimeRecordKeepsSymbolAndAutoRow) {
  std::array<char, 97> record{};
  const auto* symbol = reinterpret_cast<const CODE_PARAM*>(record.data());
  CIFControl control;
  EXPECT_TRUE(control.OnRealData("1", "A", symbol, 5));
  EXPECT_EQ(control.GetAutoRow(), 0);
  // The control keeps the address and not a copy, so the record has to outlive its use through
  // GetCodeRecord.
  EXPECT_EQ(control.GetCodeRecord(), symbol);
  // A call without a record also drops the earlier pointer, so no stale record is left behind.
  EXPECT_FALSE(control.OnRealData("1", "A", nullptr, 5));
  EXPECT_EQ(control.GetAutoRow(), -1);
  EXPECT_EQ(control.GetCodeRecord(), nullptr);
}

TEST_F(BindingTest, WindowStyleFollowsFormObject) {
  struct Case {
    BOOL visible;
    int border;
    BOOL tabStop;
    DWORD style;
  };
  // Of the border values tried, 3 alone gives WS_BORDER. WS_CHILD is there in every row, whatever
  // the object says.
  const Case cases[] = {
      {TRUE, 3, FALSE, WS_CHILD | WS_VISIBLE | WS_BORDER},
      {FALSE, 0, FALSE, WS_CHILD},
      {FALSE, 2, TRUE, WS_CHILD | WS_TABSTOP},
      {TRUE, 1, TRUE, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
  };
  for (const Case& c : cases) {
    CPlainObject object;
    object.SetVisible(c.visible);
    object.SetBorderStyle(c.border);
    object.SetTabStop(c.tabStop);
    CIFControl control;
    // Setting the object is enough here, as the style is worked out from it before any window
    // exists.
    control.SetBaseObject(&object);
    EXPECT_EQ(control.GetWindowStyle(), c.style) << c.visible << c.border << c.tabStop;
  }
}

TEST_F(BindingTest, DisabledFormObjectKeepsWindowDisabled) {
  CPlainObject object;
  object.SetRect(CRect(0, 0, 50, 20));
  object.SetEnable(FALSE);
  CWindowControl control;
  control.InitControl(&control, &object, &parent_);
  ASSERT_TRUE(::IsWindow(control.GetSafeHwnd()));
  EXPECT_FALSE(control.IsWindowEnabled());
  // The object's own flag has the last word: a request to enable takes effect only while the
  // object is enabled too.
  control.EnableControl(TRUE);
  EXPECT_FALSE(control.IsWindowEnabled());

  object.SetEnable(TRUE);
  control.EnableControl(TRUE);
  EXPECT_TRUE(control.IsWindowEnabled());
  control.EnableControl(FALSE);
  EXPECT_FALSE(control.IsWindowEnabled());
  control.DestroyWindow();
}

TEST_F(BindingTest, FontComesFromParentOrObject) {
  CFont screenFont;
  // A negative height asks for a character height in pixels. The -20 here and the -15 further down
  // tell the parent's font from the object's own.
  ASSERT_TRUE(screenFont.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
  parent_.m_hFont = screenFont;

  // The parent's font, whose description the object takes.
  CPlainObject shared;
  shared.SetRect(CRect(0, 0, 50, 20));
  CWindowControl sharing;
  sharing.InitControl(&sharing, &shared, &parent_);
  ASSERT_NE(sharing.GetControlFont(), nullptr);
  // Equal handles show that the very same GDI font is shared and no copy was made.
  EXPECT_EQ(sharing.GetControlFont()->GetSafeHandle(), screenFont.GetSafeHandle());
  EXPECT_EQ(shared.GetFont().lfHeight, -20);

  // An own font made from the object's description.
  CPlainObject own;
  own.SetRect(CRect(0, 30, 50, 50));
  own.SetUseMyFont(TRUE);
  LOGFONTA described = own.GetFont();
  described.lfHeight = -15;
  own.SetFont(described);
  CWindowControl owning;
  owning.InitControl(&owning, &own, &parent_);
  CFont* font = owning.GetControlFont();
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->GetSafeHandle(), screenFont.GetSafeHandle());
  LOGFONTA shown{};
  font->GetLogFont(&shown);
  EXPECT_EQ(shown.lfHeight, -15);

  // Bold wins over an own font; a windowless own font changes nothing.
  CPlainObject bold;
  bold.SetUseMyFont(TRUE);
  bold.SetUseBoldFont(TRUE);
  CIFControl boldControl;
  boldControl.InitControl(nullptr, &bold, &parent_);
  // With both flags set the object takes over the parent's -20, so its own description was not
  // used.
  EXPECT_EQ(bold.GetFont().lfHeight, -20);
  CPlainObject bare;
  bare.SetUseMyFont(TRUE);
  bare.SetFont(described);
  CIFControl bareControl;
  bareControl.InitControl(nullptr, &bare, &parent_);
  EXPECT_EQ(bare.GetFont().lfHeight, -15);

  sharing.DestroyWindow();
  owning.DestroyWindow();
}

TEST_F(BindingTest, ParentWithoutFontGivesStockFont) {
  LOGFONTA stock{};
  ASSERT_NE(::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock), 0);
  CPlainObject object;
  LOGFONTA other = object.GetFont();
  // A height unlike the stock font's, so a match below means that InitControl replaced the
  // description.
  other.lfHeight = -31;
  object.SetFont(other);
  CIFControl control;
  control.InitControl(nullptr, &object, &parent_);
  EXPECT_EQ(object.GetFont().lfHeight, stock.lfHeight);
  EXPECT_STREQ(object.GetFont().lfFaceName, stock.lfFaceName);
}

TEST_F(BindingTest, ZoomScalesDesignRectangleTruncated) {
  CPlainObject object;
  object.SetRect(CRect(10, 10, 61, 31));
  CWindowControl control;
  control.InitControl(&control, &object, &parent_);
  // Traced: 61 * 1.5 = 91.5 becomes 91 and 31 * 0.5 = 15.5 becomes 15. Rounding would give 92 and
  // 16.
  control.Zoom(1.5f, 0.5f);
  EXPECT_EQ(ParentRect(control), CRect(15, 5, 91, 15));
  EXPECT_EQ(object.GetRect(), CRect(10, 10, 61, 31));
  // Scaling starts from the design rectangle and not from the current window, so the truncated
  // edges come back exactly and errors do not add up.
  control.Zoom(1.0f, 1.0f);
  EXPECT_EQ(ParentRect(control), CRect(10, 10, 61, 31));
  control.DestroyWindow();
}

TEST_F(BindingTest, SetControlRectMovesChangedEdgesOnly) {
  struct Case {
    float ratio;
    CRect design;
    CRect requested;
    CRect movedDesign;
  };
  const Case cases[] = {
      // Only the top edge, at ratio 1: window and object move it by the same amount.
      {1.0f, CRect(10, 20, 110, 60), CRect(10, 5, 110, 60), CRect(10, 5, 110, 60)},
      // At ratio 2 the window is (20, 40, 220, 120); the top moves up 7, the object 3.
      {2.0f, CRect(10, 20, 110, 60), CRect(20, 33, 220, 120), CRect(10, 17, 110, 60)},
      // Every edge at ratio 1.5, window (15, 30, 165, 90).
      {1.5f, CRect(10, 20, 110, 60), CRect(16, 20, 180, 101), CRect(10, 14, 120, 67)},
  };
  for (const Case& c : cases) {
    CPlainObject object;
    object.SetRect(c.design);
    CWindowControl control;
    control.InitControl(&control, &object, &parent_);
    control.Zoom(c.ratio, c.ratio);
    EXPECT_TRUE(control.SetControlRect(c.requested.left, c.requested.top, c.requested.right, c.requested.bottom));
    // The window gets exactly what was asked for, even where scaling the new design edge would
    // not: at ratio 2 a design top of 17 gives 34, but the window stays at 33.
    EXPECT_EQ(ParentRect(control), c.requested) << c.ratio;
    // Every edge moves by its window change divided by the ratio and truncated toward zero. At 1.5
    // the left goes +1 to 0, the top -10 to -6, the right +15 to +10 and the bottom +11 to +7, so
    // (10, 20, 110, 60) becomes (10, 14, 120, 67).
    EXPECT_EQ(object.GetRect(), c.movedDesign) << c.ratio;
    control.DestroyWindow();
  }
}

TEST_F(BindingTest, ControlRectInScreenOrParentCoordinates) {
  CPlainObject object;
  object.SetRect(CRect(10, 20, 60, 40));
  CWindowControl control;
  control.InitControl(&control, &object, &parent_);
  RECT rect{};
  EXPECT_EQ(control.GetControlRect(&rect, FALSE), &rect);
  CRect expected(10, 20, 60, 40);
  parent_.ClientToScreen(&expected);
  EXPECT_EQ(CRect(rect), expected);

  // Moves the window and leaves the design rectangle alone, unlike SetControlRect, so a later Zoom
  // would place the control from the old design.
  control.MoveControl(5, 6, 25, 16);
  EXPECT_EQ(ParentRect(control), CRect(5, 6, 25, 16));
  EXPECT_EQ(object.GetRect(), CRect(10, 20, 60, 40));
  control.DestroyWindow();
}

TEST_F(BindingTest, SavedValueRoundTrip) {
  IXMLDOMDocumentPtr document = NewDocument();
  ASSERT_NE(document, nullptr);
  IXMLDOMElementPtr screen = document->createElement("SScr");
  document->appendChild(screen);

  CPlainObject object("Edit", "qty");
  // Without a request ID nothing would be written or read back.
  object.SetREQDID(12);
  CIFControl control;
  control.InitControl(nullptr, &object, &parent_);
  control.WriteSavedValue(screen, document, _variant_t("250"));
  // The element is named after the object's type, and the Name attribute holds its name.
  EXPECT_EQ(std::string(static_cast<const char*>(screen->Getxml())),
            "<SScr><Edit Name=\"qty\" value=\"250\"/></SScr>");
  _variant_t value = control.ReadSavedValue(screen);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(value))), "250");
}

TEST_F(BindingTest, SavedValueIsNullWithoutRequestIdOrElement) {
  IXMLDOMDocumentPtr document = NewDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(document->loadXML("<SScr><Edit Name=\"qty\" value=\"9\"/><Combo Name=\"kind\" value=\"1\"/>"
                                "<Edit Name=\"bare\"/></SScr>"));
  IXMLDOMElementPtr screen = document->GetdocumentElement();

  struct Case {
    const char* type;
    const char* name;
    int reqDID;
  };
  const Case cases[] = {
      {"Edit", "qty", 0},    // an element exists, but the object feeds no request field
      {"Edit", "other", 5},  // no element of that name
      {"Edit", "kind", 5},   // the name belongs to another type
      {"Edit", "bare", 5},   // the element has no value
  };
  for (const Case& c : cases) {
    CPlainObject object(c.type, c.name);
    object.SetREQDID(c.reqDID);
    CIFControl control;
    control.InitControl(nullptr, &object, &parent_);
    EXPECT_EQ(control.ReadSavedValue(screen).vt, VT_NULL) << c.name;
    control.WriteSavedValue(screen, document, _variant_t("x"));
  }
  // Only the controls with a request ID wrote.
  EXPECT_EQ(screen->GetchildNodes()->Getlength(), 6);
  EXPECT_EQ(CIFControl().ReadSavedValue(screen).vt, VT_NULL);
}

TEST_F(BindingTest, SavedValueNameWithQuoteSelectsOnlyItsElement) {
  IXMLDOMDocumentPtr document = NewDocument();
  ASSERT_NE(document, nullptr);
  IXMLDOMElementPtr screen = document->createElement("SScr");
  document->appendChild(screen);

  CPlainObject victim("Edit", "b");
  victim.SetREQDID(1);
  CIFControl victimControl;
  victimControl.InitControl(nullptr, &victim, &parent_);
  victimControl.WriteSavedValue(screen, document, _variant_t("victim"));

  // Put between quotes in an XPath query as they stand, these names would change its meaning: the
  // first and third would also select the element "b", and the second would end the string too
  // early.
  const char* names[] = {"a' or @Name='b", "it's", "x']|//*[@Name='b"};
  for (const char* name : names) {
    CPlainObject object("Edit", name);
    object.SetREQDID(1);
    CIFControl control;
    control.InitControl(nullptr, &object, &parent_);
    // Read before the write, so a null shows that the name did not match the element "b" that is
    // already there.
    EXPECT_EQ(control.ReadSavedValue(screen).vt, VT_NULL) << name;
    control.WriteSavedValue(screen, document, _variant_t(name));
    _variant_t value = control.ReadSavedValue(screen);
    ASSERT_EQ(value.vt, VT_BSTR) << name;
    EXPECT_STREQ(static_cast<const char*>(_bstr_t(value)), name);
  }
  _variant_t value = victimControl.ReadSavedValue(screen);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_STREQ(static_cast<const char*>(_bstr_t(value)), "victim");
}

TEST_F(BindingTest, PriceBindingOnlyWithSpecialRequestIndex) {
  formparts::CBaseOrderPrice object;
  object.SetRect(CRect(0, 0, 80, 20));
  object.SetREQDID(3);
  object.SetREQDataIndex(4);
  CPriceControl control;
  control.InitControl(&control, &object, &parent_);
  ASSERT_TRUE(::IsWindow(control.GetSafeHwnd()));
  object.SetSPREQDataIndex(0);
  // Index 0 means no second binding, although the control is bound and has its window.
  EXPECT_EQ(control.GetSubIFData(0), nullptr);

  // Changed after InitControl and still honoured, so the index is looked up when the binding is
  // asked for.
  object.SetSPREQDataIndex(6);
  _IFData* price = control.GetSubIFData(0);
  ASSERT_NE(price, nullptr);
  // Repeated calls give the same object, so a caller may keep the pointer while the control lives.
  EXPECT_EQ(control.GetSubIFData(0), price);
  EXPECT_EQ(control.GetSubIFData(1), nullptr);
  EXPECT_EQ(price->GetReqDataIndex(), 6);
  EXPECT_EQ(price->GetReqDID(), 3);
  EXPECT_EQ(control.GetIFData()->GetReqDataIndex(), 4);

  control.SetWindowText("12.5");
  // The window text stays "12.5" throughout, so what is sent follows GetCurrentPrice alone.
  // Negative and zero prices are sent as they are.
  for (LONG current : {12345, -5, 0}) {
    control.m_nPrice = current;
    EXPECT_EQ(Text(price), std::to_string(current).c_str());
  }
  EXPECT_EQ(Text(control.GetIFData()), "12.5");
  control.DestroyWindow();
  // The last price was 0, so "0" would appear here if the missing window were not checked.
  EXPECT_EQ(Text(price), "");
}

TEST_F(BindingTest, WindowlessPriceControlSendsNoPrice) {
  formparts::CBaseOrderPrice object;
  object.SetSPREQDataIndex(2);
  CBarePriceControl control;
  control.InitControl(nullptr, &object, &parent_);
  ASSERT_NE(control.GetSubIFData(0), nullptr);
  EXPECT_EQ(Text(control.GetSubIFData(0)), "");
}

}  // namespace
