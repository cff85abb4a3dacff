// The price-type combo: its own 24 pixel rectangle against the list rectangle of the
// designer's opened list, through hits, resizing, the file and copies.
#include <memory>

#include "formparts/orderinputs.h"
#include "orderinputstest.h"

namespace hokatypetest {
namespace {

using formparts::CBaseHokaType;
using orderinputstest::kPaper;
using orderinputstest::kWhite;
using screenobjecttest::Canvas;

class HokaTypeTest : public screenobjecttest::ObjectTest {
 protected:
  std::unique_ptr<CBaseHokaType> Read(const std::string& children) {
    auto object = std::make_unique<CBaseHokaType>();
    object->LoadObject(
        Element("<CTRL><Rect left=\"10\" top=\"20\" right=\"130\" bottom=\"200\"/><BaseProperty CTRLID=\"3\"/>" +
                children + "</CTRL>"));
    return object;
  }
  // Draws the object where it stands, which places its drop-down button.
  static void Draw(CBaseHokaType& object) {
    Canvas canvas(400, 400);
    object.DrawObject(&canvas.dc, object.GetRect());
  }
};

TEST_F(HokaTypeTest, NewAndReadObjects) {
  CBaseHokaType fresh;
  EXPECT_EQ(fresh.GetRect(), CRect(0, 0, 0, 24));
  EXPECT_EQ(fresh.GetDnBtnRect(), CRect(-1, -1, -1, -1));
  EXPECT_EQ(fresh.GetComboRect(), CRect(0, 0, 0, 24));  // the list rect is not a list
  EXPECT_FALSE(fresh.GetComboMode());
  EXPECT_EQ(fresh.ResizeKind(), 1u);

  // Rect is read 24 pixels tall; without HokaComboRect the list is the object itself.
  const auto plain = Read("<Property/>");
  EXPECT_EQ(plain->GetRect(), CRect(10, 20, 130, 44));
  EXPECT_EQ(plain->GetComboRect(), CRect(10, 20, 130, 44));
  for (CBaseHokaType* o : {&fresh, plain.get()}) {
    EXPECT_EQ(o->GetJongCodeCtrlID(), 0);
    EXPECT_EQ(o->GetTradeKind(), -1);
    EXPECT_FALSE(o->IsOTMarket());
    EXPECT_FALSE(o->IsDaejuOrderMode());
  }

  // A stored list rect gives its height only: the list hangs from the object's own top,
  // left and right. One no taller than the box is the box.
  const struct {
    const char* rect;
    CRect list;
  } lists[] = {
      {"HokaComboLeft=\"0\" HokaComboTop=\"500\" HokaComboRight=\"5\" HokaComboBottom=\"624\"", {10, 20, 130, 144}},
      {"HokaComboLeft=\"0\" HokaComboTop=\"500\" HokaComboRight=\"5\" HokaComboBottom=\"524\"", {10, 20, 130, 44}},
      {"", {10, 20, 130, 44}},
      {"HokaComboTop=\"-2147483648\" HokaComboBottom=\"2147483647\"", {10, 20, 130, 2147483647}},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.rect);
    const auto read = Read(std::string("<HokaComboRect ") + l.rect + "/>");
    EXPECT_EQ(read->GetComboRect(), l.list);
    EXPECT_EQ(read->GetRect(), CRect(10, 20, 130, 44));
  }
  EXPECT_THROW(Read("<Property TradeKind=\"any\"/>"), _com_error);
  EXPECT_THROW(Read("<HokaComboRect HokaComboBottom=\"x\"/>"), _com_error);
}

TEST_F(HokaTypeTest, AHitOnTheDropDownButtonOpensTheList) {
  CBaseHokaType object;
  object.SetRect(CRect(10, 10, 110, 34));
  object.SetComboRect(CRect(0, 0, 0, 124));
  object.SetHitPoint(CPoint(100, 20));  // nothing drawn yet: no button to hit
  EXPECT_FALSE(object.GetComboMode());
  Draw(object);
  EXPECT_EQ(object.GetDnBtnRect(), CRect(90, 10, 110, 34));

  object.SetHitPoint(CPoint(90, 10));
  EXPECT_TRUE(object.GetComboMode());
  EXPECT_EQ(object.ResizeKind(), 2u);
  EXPECT_EQ(object.GetRect(), CRect(10, 10, 110, 134));

  // While open, a taller rect sizes the list; the box keeps its 24 pixels.
  object.SetRect(CRect(10, 10, 110, 210));
  EXPECT_EQ(object.GetRect(), CRect(10, 10, 110, 210));
  EXPECT_EQ(object.GetComboRect(), CRect(10, 10, 110, 210));

  for (const CPoint outside : {CPoint(110, 20), CPoint(89, 20), CPoint(100, 34)}) {
    object.SetHitPoint(CPoint(100, 20));
    object.SetHitPoint(outside);
    EXPECT_FALSE(object.GetComboMode()) << outside.x << ", " << outside.y;
  }
  EXPECT_EQ(object.ResizeKind(), 1u);
  EXPECT_EQ(object.GetRect(), CRect(10, 10, 110, 34));
  EXPECT_EQ(object.GetComboRect(), CRect(10, 10, 110, 210));
}

TEST_F(HokaTypeTest, ResizingWhileClosedMovesTheListsSides) {
  CBaseHokaType object;
  object.SetRect(CRect(0, 0, 100, 24));
  object.SetComboRect(CRect(0, 0, 0, 124));
  object.SetRect(CRect(10, 5, 150, 90));  // wider: the list follows left and right only
  EXPECT_EQ(object.GetRect(), CRect(10, 5, 150, 29));
  EXPECT_EQ(object.GetComboRect(), CRect(10, 0, 150, 124));
  object.SetRect(CRect(30, 40, 170, 64));  // moved, as wide: the list stays
  EXPECT_EQ(object.GetComboRect(), CRect(10, 0, 150, 124));
}

TEST_F(HokaTypeTest, DesignView) {
  CBaseHokaType object;
  object.SetRect(CRect(0, 0, 60, 24));
  object.SetComboRect(CRect(0, 0, 0, 100));
  object.SetComboMode(TRUE);
  Canvas canvas(70, 120);
  object.DrawObject(&canvas.dc, CRect(0, 0, 60, 110));
  EXPECT_EQ(canvas.At(0, 12), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(canvas.At(59, 23), kWhite);
  EXPECT_TRUE(orderinputstest::Blank(canvas, 0, 24, CSize(70, 96)));  // the box only, however tall the rect
  EXPECT_EQ(canvas.At(46, 13), RGB(0, 0, 0));                         // the drop-down mark's apex
  EXPECT_EQ(canvas.At(46, 14), kWhite);
  EXPECT_EQ(object.GetDnBtnRect(), CRect(40, 0, 60, 24));
  EXPECT_EQ(object.GetComboRect(), CRect(0, 0, 60, 110));  // an open list takes the rect drawn

  // 20 pixels wide: no mark, and the button stays where it was last drawn.
  Canvas narrow(30, 30);
  object.DrawObject(&narrow.dc, CRect(5, 0, 25, 24));
  EXPECT_EQ(object.GetDnBtnRect(), CRect(40, 0, 60, 24));
  for (int x = 8; x < 22; ++x)
    for (int y = 3; y < 20; ++y) ASSERT_EQ(narrow.At(x, y), kWhite) << x << ", " << y;
  EXPECT_EQ(narrow.At(26, 10), kPaper);
}

TEST_F(HokaTypeTest, SavedReadCopiedAndCloned) {
  CBaseHokaType object;
  object.SetRect(CRect(10, 20, 130, 44));
  object.SetComboRect(CRect(0, 0, 0, 150));
  object.SetJongCodeCtrlID(7);
  object.SetTradeKind(2);
  object.SetOTMarket(TRUE);
  object.SetDaejuOrderMode(TRUE);
  Draw(object);
  object.SetHitPoint(CPoint(120, 30));
  ASSERT_TRUE(object.GetComboMode());

  // Saved open, Rect holds the list; read back, the object is closed and 24 tall.
  const IXMLDOMElementPtr control = Saved(object);
  EXPECT_EQ(orderinputstest::Attribute(control, "Rect", "bottom"), "170");
  EXPECT_EQ(std::string(static_cast<const char*>(formparts::FindChildElement(control, "Property")->Getxml())),
            "<Property JongCtrlID=\"7\" TradeKind=\"2\" OTMarket=\"1\" DaeJuMode=\"1\"/>");
  EXPECT_EQ(std::string(static_cast<const char*>(formparts::FindChildElement(control, "HokaComboRect")->Getxml())),
            "<HokaComboRect HokaComboLeft=\"10\" HokaComboRight=\"130\" HokaComboTop=\"20\" HokaComboBottom=\"170\"/>");

  CBaseHokaType read;
  read.LoadObject(control);
  CBaseHokaType copied;
  copied.Copy(&object);
  std::unique_ptr<formparts::CBaseObject> clone(object.Clone());
  auto* cloned = dynamic_cast<CBaseHokaType*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  for (CBaseHokaType* o : {&read, &copied, cloned}) {
    EXPECT_FALSE(o->GetComboMode());  // the open state and the hit stay the source's
    EXPECT_EQ(o->GetRect(), CRect(10, 20, 130, 44));
    EXPECT_EQ(o->GetComboRect(), CRect(10, 20, 130, 170));
    EXPECT_EQ(o->GetJongCodeCtrlID(), 7);
    EXPECT_EQ(o->GetTradeKind(), 2);
    EXPECT_TRUE(o->IsOTMarket());
    EXPECT_TRUE(o->IsDaejuOrderMode());
  }
}

}  // namespace
}  // namespace hokatypetest
