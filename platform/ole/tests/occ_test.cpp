// Hosting a control in a framework window: a control class of the process, made active in
// place under a parent by CWnd::CreateControl, its properties and methods reached through
// the wrapper's dispatch helpers, and let go when its window is destroyed.
#include <gtest/gtest.h>

#include <string>

#include "platform/afxdisp.h"
#include "platform/afxwin.h"
#include "platform/olectl.h"
#include "platform/testing/display.h"

namespace {

// {5D1C7E20-8A34-4B6F-9C01-2E3F4A5B6C7D}
constexpr CLSID kGauge = {0x5D1C7E20, 0x8A34, 0x4B6F, {0x9C, 0x01, 0x2E, 0x3F, 0x4A, 0x5B, 0x6C, 0x7D}};
// Callers must use these numbers directly, since GetIDsOfNames knows no names.
constexpr DISPID kValue = 1;  // property, long; the window shows it
constexpr DISPID kAdd = 2;    // method (long) -> Value + n

// Gauge objects alive, and calls to Close. They outlast a single test, so SetUp zeroes them; tests
// use them to see whether the host closed and released its control.
int gLive = 0;
int gClosed = 0;

LRESULT CALLBACK GaugeProc(HWND, UINT, WPARAM, LPARAM);

// A control with a window of its own, made when it is activated in place.
class Gauge final : public IOleObject, public IOleInPlaceObject, public IDispatch {
 public:
  Gauge() { ++gLive; }
  // The object is born with one reference. QueryInterface adds the caller's and Release drops the
  // first, leaving a count of 1. If the interface is unknown, that same Release deletes the object
  // and the error is returned.
  static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv) {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* g = new Gauge;
    HRESULT hr = g->QueryInterface(riid, ppv);
    g->Release();
    return hr;
  }
  // Null until DoVerb creates the window, and null again after WM_NCDESTROY, so it never names a
  // destroyed window.
  HWND hWnd = nullptr;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // IUnknown is inherited three times, so the cast must pick one. It is the same one for each
    // request, because COM compares objects by their IUnknown pointer.
    if (riid == IID_IUnknown || riid == IID_IOleObject) *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow) *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (riid == IID_IDispatch) *ppv = static_cast<IDispatch*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG r = --refs_;
    // The count is kept in a local because no member may be touched after the delete.
    if (!r) delete this;
    return r;
  }

  // IOleObject.
  STDMETHODIMP SetClientSite(IOleClientSite* site) override {
    if (site_) site_->Release();
    site_ = site;
    if (site_) site_->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetClientSite(IOleClientSite** pp) override {
    *pp = site_;
    // The pointer handed out carries its own reference, which the caller must release.
    if (site_) site_->AddRef();
    return S_OK;
  }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD) override {
    ++gClosed;
    // Destroying the window clears hWnd through GaugeProc, so another Close would only be counted.
    // The object itself lives until its last reference is released.
    if (hWnd) ::DestroyWindow(hWnd);
    return S_OK;
  }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT rc) override {
    // In-place activation is the one verb supported, and it needs a parent and a rectangle.
    // Repeating it succeeds and keeps the existing window.
    if (verb != OLEIVERB_INPLACEACTIVATE || !parent || !rc) return E_NOTIMPL;
    if (hWnd) return S_OK;
    // The rectangle gives edges, not a size: (10, 20, 110, 50) becomes a 100 by 30 window at (10,
    // 20). It is created hidden. Passing this lets GaugeProc tie the window to the object.
    hWnd = ::CreateWindowEx(0, "OccGauge", "0", WS_CHILD, rc->left, rc->top, rc->right - rc->left,
                            rc->bottom - rc->top, parent, nullptr, nullptr, this);
    return hWnd ? S_OK : E_FAIL;
  }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* id) override {
    *id = kGauge;
    return S_OK;
  }
  STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  // Asks the host to set the client site before other initialisation, and says that the control
  // can be active in place without being UI active.
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* s) override {
    *s = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT;
    return S_OK;
  }
  STDMETHODIMP SetColorScheme(struct tagLOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow / IOleInPlaceObject.
  STDMETHODIMP GetWindow(HWND* p) override {
    *p = hWnd;
    // Fails before activation, so a host has to run the verb before it asks for the window.
    return hWnd ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // Deactivation is accepted but leaves the window alone; Close is the method that destroys it.
  STDMETHODIMP InPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP UIDeactivate() override { return S_OK; }
  STDMETHODIMP SetObjectRects(LPCRECT, LPCRECT) override { return S_OK; }
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

  // IDispatch.
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    VARIANT arg;
    VariantInit(&arg);
    if (id == kValue && (flags & DISPATCH_PROPERTYGET)) {
      // A caller that does not want the value may pass null.
      if (result) {
        result->vt = VT_I4;
        result->lVal = value_;
      }
      return S_OK;
    }
    if (id == kValue && (flags & DISPATCH_PROPERTYPUT)) {
      // One argument is required and is converted to a long first, so value_ and the window text
      // change only after the conversion succeeded.
      if (p->cArgs != 1 || FAILED(VariantChangeType(&arg, &p->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
      value_ = arg.lVal;
      ::SetWindowText(hWnd, std::to_string(value_).c_str());
      return S_OK;
    }
    if (id == kAdd && (flags & DISPATCH_METHOD)) {
      if (p->cArgs != 1 || FAILED(VariantChangeType(&arg, &p->rgvarg[0], 0, VT_I4))) return DISP_E_BADPARAMCOUNT;
      if (result) {
        result->vt = VT_I4;
        // Returns the sum without storing it: with value_ at 42, an argument of 8 gives 50 and the
        // property stays 42.
        result->lVal = value_ + arg.lVal;
      }
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Private, so a Gauge cannot live on the stack or be deleted from outside; it goes through
  // Release.
  ~Gauge() {
    if (site_) site_->Release();
    --gLive;
  }
  ULONG refs_ = 1;
  IOleClientSite* site_ = nullptr;
  LONG value_ = 0;
};

LRESULT CALLBACK GaugeProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The object pointer arrives with the creation data and is kept in the window. A message sent
  // before this one would find no pointer, hence the null check below.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    ::SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  } else if (msg == WM_NCDESTROY) {
    // Also covers a window destroyed along with its parent, without a call to Close.
    if (auto* g = reinterpret_cast<Gauge*>(::GetWindowLongPtr(h, GWLP_USERDATA))) g->hWnd = nullptr;
  }
  return ::DefWindowProc(h, msg, wParam, lParam);
}

// Constructed before the tests run, this makes the class available to CreateControl by class ID
// and by the name given here.
const platform::ComClassRegistration gGaugeClass(kGauge, Gauge::Create, {"OccTest.Gauge"});

// A message the wrapper's own map answers, to show it sees the control's window.
constexpr UINT kPing = WM_APP + 40;
class GaugeWnd : public CWnd {
 protected:
  // Adding one gives a reply the control's own procedure would not produce: 41 comes back as 42
  // only if the wrapper's message map saw the message.
  afx_msg LRESULT OnPing(WPARAM w, LPARAM) { return static_cast<LRESULT>(w) + 1; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(GaugeWnd, CWnd)
  ON_MESSAGE(kPing, &GaugeWnd::OnPing)
END_MESSAGE_MAP()

// True when the call raised a framework exception (which is deleted).
template <typename F>
bool Raises(F&& f) {
  try {
    f();
  } catch (CException* e) {
    // Framework exceptions are caught by pointer and freed through their own Delete, which also
    // copes with those not allocated on the heap. Exceptions of other types pass through.
    e->Delete();
    return true;
  }
  return false;
}

class ControlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = GaugeProc;
      wc.lpszClassName = "OccGauge";
      return ::RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                 300, nullptr, nullptr));
    gLive = gClosed = 0;
  }
  void TearDown() override {
    // A test may have destroyed the host already, so the handle is checked first.
    if (parent_.m_hWnd) parent_.DestroyWindow();
    CWnd::DeleteTempMap();
  }
  CWnd parent_;
};

TEST_F(ControlHostTest, ControlWindowIsAChildWrappedByTheObject) {
  GaugeWnd gauge;
  ASSERT_TRUE(gauge.CreateControl(kGauge, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 20, 110, 50),
                                  &parent_, 1234));
  EXPECT_EQ(::GetParent(gauge.m_hWnd), parent_.m_hWnd);
  EXPECT_EQ(::GetDlgCtrlID(gauge.m_hWnd), 1234);
  EXPECT_TRUE(::IsWindowVisible(gauge.m_hWnd));
  EXPECT_TRUE(gauge.GetStyle() & WS_TABSTOP);
  EXPECT_EQ(CWnd::FromHandlePermanent(gauge.m_hWnd), &gauge);
  EXPECT_EQ(gauge.SendMessage(kPing, 41), 42);
  CRect r;
  gauge.GetWindowRect(&r);
  // The window rectangle is in screen coordinates; converted to the host's client area it must
  // equal the rectangle passed to CreateControl.
  parent_.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 20, 110, 50));
  ASSERT_NE(gauge.GetControlUnknown(), nullptr);
  CLSID cls{};
  IOleObject* obj = nullptr;
  ASSERT_EQ(gauge.GetControlUnknown()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&obj)), S_OK);
  obj->GetUserClassID(&cls);
  obj->Release();
  EXPECT_TRUE(cls == kGauge);
}

TEST_F(ControlHostTest, PropertiesAndMethodsGoThroughTheControlsDispatch) {
  GaugeWnd gauge;
  ASSERT_TRUE(gauge.CreateControl("OccTest.Gauge", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent_, 7));
  // The value travels in a variable argument list, where VT_I4 alone says how to read it, so tag
  // and argument type must agree.
  gauge.SetProperty(kValue, VT_I4, 42L);
  LONG value = 0;
  gauge.GetProperty(kValue, VT_I4, &value);
  EXPECT_EQ(value, 42);
  char text[16] = {};
  ::GetWindowText(gauge.m_hWnd, text, sizeof text);
  EXPECT_STREQ(text, "42");  // the control's own window
  LONG sum = 0;
  gauge.InvokeHelper(kAdd, DISPATCH_METHOD, VT_I4, &sum, reinterpret_cast<const BYTE*>(VTS_I4), 8L);
  EXPECT_EQ(sum, 50);
  // 99 matches neither member, so Invoke returns DISP_E_MEMBERNOTFOUND and the helper turns that
  // failure into an exception.
  EXPECT_TRUE(Raises([&] { gauge.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }));
}

TEST_F(ControlHostTest, DestroyingTheWindowLetsTheControlGo) {
  {
    GaugeWnd gauge;
    ASSERT_TRUE(gauge.CreateControl(kGauge, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent_, 7));
    EXPECT_EQ(gLive, 1);
    gauge.DestroyWindow();
    EXPECT_EQ(gauge.m_hWnd, nullptr);
    EXPECT_EQ(gauge.GetControlUnknown(), nullptr);
  }
  // Checked after the wrapper's destructor has run too: the control is gone and was closed once,
  // not a second time by the destructor.
  EXPECT_EQ(gLive, 0);
  EXPECT_EQ(gClosed, 1);
  // The parent's destruction takes a hosted control with it as well.
  auto* second = new GaugeWnd;
  ASSERT_TRUE(second->CreateControl(kGauge, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &parent_, 8));
  parent_.DestroyWindow();
  // Checked before the delete, so it is the parent's destruction that let the control go. The
  // wrapper object does not delete itself and is still the test's to free.
  EXPECT_EQ(gLive, 0);
  delete second;
}

TEST_F(ControlHostTest, UnknownClassesAndPlainWindowsFailCleanly) {
  GaugeWnd w;
  EXPECT_FALSE(w.CreateControl("OccTest.Missing", nullptr, WS_CHILD, CRect(0, 0, 10, 10), &parent_, 1));
  // A well-formed class ID that is not registered takes the other way of naming a class, and must
  // fail like the unknown name above.
  EXPECT_FALSE(w.CreateControl("{00000000-0000-0000-0000-00000000ABCD}", nullptr, WS_CHILD, CRect(0, 0, 10, 10),
                               &parent_, 1));
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(parent_.GetControlUnknown(), nullptr);
  LONG v = 0;
  // The host is an ordinary window with no control behind it, so a property call has nothing to go
  // to and must raise.
  EXPECT_TRUE(Raises([&] { parent_.GetProperty(kValue, VT_I4, &v); }));
}

}  // namespace
