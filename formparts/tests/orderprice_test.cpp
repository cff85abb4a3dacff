// The order price and order count: their settings against the file, copies, and their
// design views with the terminal's button pictures.
#include <functional>
#include <memory>

#include "formparts/orderinputs.h"
#include "orderinputstest.h"

namespace orderpricetest {
namespace {

using formparts::CBaseOrderCount;
using formparts::CBaseOrderPrice;
using orderinputstest::kPaper;
using orderinputstest::kWhite;
using screenobjecttest::Canvas;

class OrderPriceTest : public screenobjecttest::ObjectTest {
 protected:
  template <class T>
  std::unique_ptr<T> Read(const std::string& base, const std::string& property) {
    auto object = std::make_unique<T>();
    object->LoadObject(Element("<CTRL><BaseProperty CTRLID=\"3\" " + base + "/><Property " + property + "/></CTRL>"));
    return object;
  }
};

TEST_F(OrderPriceTest, PriceDefaultsAndItsSpecialRequestIndex) {
  CBaseOrderPrice fresh;
  const auto read = Read<CBaseOrderPrice>("", "");
  for (CBaseOrderPrice* o : {&fresh, read.get()}) {
    EXPECT_EQ(o->GetJongCodeCtrlID(), 0);
    EXPECT_EQ(o->GetControlMode(), 1);
    EXPECT_TRUE(o->IsShowBtn());
    EXPECT_EQ(o->GetFullCode(), "");
    EXPECT_EQ(o->GetSPREQDataIndex(), -1);
    EXPECT_EQ(o->ResizeKind(), 1u);
  }

  // Clearing keeps the index; reading, copying and writing carry it (written only when
  // positive, as the base writes it).
  const auto indexed = Read<CBaseOrderPrice>("SPREQIndex=\"6\"", "");
  EXPECT_EQ(indexed->GetSPREQDataIndex(), 6);
  indexed->Clear();
  EXPECT_EQ(indexed->GetSPREQDataIndex(), 6);
  CBaseOrderPrice copy;
  copy.Copy(indexed.get());
  EXPECT_EQ(copy.GetSPREQDataIndex(), 6);
  EXPECT_EQ(orderinputstest::Attribute(Saved(copy), "BaseProperty", "SPREQIndex"), "6");
}

TEST_F(OrderPriceTest, AStoredControlModeOfZeroReadsAsTheEditForm) {
  const struct {
    const char* property;
    int mode;
  } cases[] = {
      {"ControlMode=\"0\"", 1}, {"ControlMode=\"1\"", 1}, {"ControlMode=\"2\"", 2}, {"ControlMode=\"-4\"", -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(Read<CBaseOrderPrice>("", c.property)->GetControlMode(), c.mode);
  }
  EXPECT_THROW(Read<CBaseOrderPrice>("", "ControlMode=\"list\""), _com_error);
}

TEST_F(OrderPriceTest, PriceReadsBackCopiesAndClones) {
  CBaseOrderPrice object;
  object.SetRect(CRect(1, 2, 151, 22));
  object.SetJongCodeCtrlID(12);
  object.SetControlMode(2);
  object.SetShowBtn(FALSE);
  object.SetFullCode("IF2612 沪深");
  object.SetSPREQDataIndex(3);
  const IXMLDOMElementPtr control = Saved(object);
  EXPECT_EQ(std::string(static_cast<const char*>(formparts::FindChildElement(control, "Property")->Getxml())),
            "<Property JongCtrlID=\"12\" ControlMode=\"2\" ShowBtn=\"0\" FullCode=\"IF2612 沪深\"/>");

  CBaseOrderPrice read;
  read.LoadObject(control);
  CBaseOrderPrice copied;
  copied.Copy(&object);
  std::unique_ptr<formparts::CBaseObject> clone(object.Clone());
  auto* cloned = dynamic_cast<CBaseOrderPrice*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  for (CBaseOrderPrice* o : {&read, &copied, cloned}) {
    EXPECT_EQ(o->GetRect(), CRect(1, 2, 151, 22));
    EXPECT_EQ(o->GetJongCodeCtrlID(), 12);
    EXPECT_EQ(o->GetControlMode(), 2);
    EXPECT_FALSE(o->IsShowBtn());
    EXPECT_EQ(o->GetFullCode(), "IF2612 沪深");
    EXPECT_EQ(o->GetSPREQDataIndex(), 3);
  }
}

TEST_F(OrderPriceTest, CountReadsBackButCopiesKeepTheirButtonWidth) {
  CBaseOrderCount fresh;
  const auto empty = Read<CBaseOrderCount>("", "");
  for (CBaseOrderCount* o : {&fresh, empty.get()}) {
    EXPECT_EQ(o->GetJongCodeCtrlID(), 0);
    EXPECT_TRUE(o->IsUseButton());
    EXPECT_EQ(o->GetBtnWidth(), 106);
    EXPECT_EQ(o->ResizeKind(), 1u);
  }

  CBaseOrderCount object;
  object.SetJongCodeCtrlID(-9);
  object.SetUseButton(FALSE);
  object.SetBtnWidth(60);
  const IXMLDOMElementPtr control = Saved(object);
  EXPECT_EQ(std::string(static_cast<const char*>(formparts::FindChildElement(control, "Property")->Getxml())),
            "<Property JongCtrlID=\"-9\" UseBtn=\"0\" BtnWidth=\"60\"/>");
  CBaseOrderCount read;
  read.LoadObject(control);
  EXPECT_EQ(read.GetJongCodeCtrlID(), -9);
  EXPECT_FALSE(read.IsUseButton());
  EXPECT_EQ(read.GetBtnWidth(), 60);

  CBaseOrderCount copied;
  copied.SetBtnWidth(75);
  copied.Copy(&object);
  std::unique_ptr<formparts::CBaseObject> clone(object.Clone());
  auto* cloned = dynamic_cast<CBaseOrderCount*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(copied.GetBtnWidth(), 75);
  EXPECT_EQ(cloned->GetBtnWidth(), 106);
  for (CBaseOrderCount* o : {&copied, cloned}) {
    EXPECT_EQ(o->GetJongCodeCtrlID(), -9);
    EXPECT_FALSE(o->IsUseButton());
  }
  EXPECT_THROW(Read<CBaseOrderCount>("", "BtnWidth=\"wide\""), _com_error);
}

// What each design view shows where: the white box's right end (the last white column of
// row 10 and the paper after it), and the pictures at their places.
TEST_F(OrderPriceTest, DesignViews) {
  ASSERT_TRUE(orderinputstest::UseTerminalResources()) << "the program folder holds termres";
  const HBITMAP spin = orderinputstest::ResourceBitmap(formparts::kSpinPairBitmap);
  const HBITMAP price = orderinputstest::ResourceBitmap(formparts::kOrderPriceButtonBitmap);
  const HBITMAP count = orderinputstest::ResourceBitmap(formparts::kOrderCountButtonBitmap);
  ASSERT_TRUE(spin && price && count);
  struct Picture {
    int x;
    HBITMAP bitmap;  // null: the place stays blank
    CSize size;
  };
  struct Case {
    const char* name;
    std::function<formparts::CBaseObject*()> make;
    int width, height;
    int boxEnd;  // one past the white box
    int boxBottom;
    std::vector<Picture> pictures;
  } cases[] = {
      {"price, edit form",
       [] { return new CBaseOrderPrice; },
       100,
       20,
       62,
       20,
       {{62, spin, {17, 20}}, {79, nullptr, {1, 20}}, {80, price, {20, 20}}}},
      {"price 77 wide: room for the buttons",
       [] { return new CBaseOrderPrice; },
       77,
       20,
       39,
       20,
       {{39, spin, {17, 20}}, {57, price, {20, 20}}}},
      {"price 76 wide: the box only", [] { return new CBaseOrderPrice; }, 76, 20, 38, 20, {{38, nullptr, {38, 20}}}},
      {"price without its buttons",
       [] {
         auto* o = new CBaseOrderPrice;
         o->SetShowBtn(FALSE);
         return o;
       },
       100,
       20,
       62,
       20,
       {{62, nullptr, {38, 20}}}},
      {"price, pick list 30 high: a 20 high list and the button",
       [] {
         auto* o = new CBaseOrderPrice;
         o->SetControlMode(2);
         return o;
       },
       100,
       30,
       80,
       20,
       {{80, price, {20, 20}}, {80, nullptr, {20, 10}}}},
      {"count", [] { return new CBaseOrderCount; }, 100, 24, 62, 24, {{62, spin, {17, 20}}, {80, count, {20, 20}}}},
      {"count: the use flag and the width do not show",
       [] {
         auto* o = new CBaseOrderCount;
         o->SetUseButton(FALSE);
         o->SetBtnWidth(5);
         return o;
       },
       100,
       20,
       62,
       20,
       {{62, spin, {17, 20}}, {80, count, {20, 20}}}},
      {"count 76 wide: the box only", [] { return new CBaseOrderCount; }, 76, 20, 38, 20, {{38, nullptr, {38, 20}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<formparts::CBaseObject> object(c.make());
    Canvas canvas(c.width + 4, c.height + 4);
    object->DrawObject(&canvas.dc, CRect(0, 0, c.width, c.height));
    EXPECT_EQ(canvas.At(0, 10), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(c.boxEnd - 1, 10), kWhite);
    EXPECT_EQ(canvas.At(c.boxEnd - 1, c.boxBottom - 1), kWhite);
    EXPECT_EQ(canvas.At(10, c.boxBottom), kPaper);
    for (const Picture& p : c.pictures) {
      const int y = p.bitmap == nullptr && p.size.cy < 20 ? 20 : 0;
      if (p.bitmap != nullptr)
        EXPECT_TRUE(orderinputstest::Shows(canvas, p.x, y, p.bitmap, p.size)) << "picture at " << p.x;
      else
        EXPECT_TRUE(orderinputstest::Blank(canvas, p.x, y, p.size)) << "blank at " << p.x;
    }
    EXPECT_TRUE(orderinputstest::Blank(canvas, c.width, 0, CSize(4, c.height + 4)));
  }
  // The pick list's drop-down mark: apex at (width - 34, 11).
  CBaseOrderPrice list;
  Canvas canvas(100, 20);
  list.SetControlMode(3);
  list.DrawObject(&canvas.dc, CRect(0, 0, 100, 20));
  EXPECT_EQ(canvas.At(66, 11), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(66, 12), kWhite);
  for (HBITMAP b : {spin, price, count}) ::DeleteObject(b);
}

// Without the pictures in the resource chain their places stay empty.
TEST_F(OrderPriceTest, MissingPicturesLeaveTheirPlacesEmpty) {
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(::GetModuleHandle(nullptr));
  if (orderinputstest::ResourceBitmap(formparts::kSpinPairBitmap) != nullptr) {
    AfxSetResourceHandle(previous);
    GTEST_SKIP() << "a module of the chain holds the pictures";
  }
  CBaseOrderPrice price;
  CBaseOrderCount count;
  for (formparts::CBaseObject* o : std::initializer_list<formparts::CBaseObject*>{&price, &count}) {
    Canvas canvas(100, 20);
    o->DrawObject(&canvas.dc, CRect(0, 0, 100, 20));
    EXPECT_EQ(canvas.At(61, 10), kWhite);
    EXPECT_TRUE(orderinputstest::Blank(canvas, 62, 0, CSize(38, 20)));
  }
  AfxSetResourceHandle(previous);
}

}  // namespace
}  // namespace orderpricetest
