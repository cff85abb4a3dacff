// The drawing object base: display names, the clip bracket on screen and printer DCs, the
// release of pens and brushes and the 4-byte archive.
#include <gtest/gtest.h>

#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "stratlab/series/drawobject.h"

namespace drawobject_test {

// The smallest usable object: a fixed name and a number on kind 151. The archive test relies on
// the kind coming from this constructor.
class NamedObject : public CDrawObject {
 public:
  NamedObject(const char* name, int number) : CDrawObject(151), name_(name) { SetObjectNumber(number); }
  CString GetName() override { return name_; }

 private:
  CString name_;
};

// A number other than 0 is appended as ":#" and the number, even to an empty name, which gives
// ":#2". With 0 the name stands alone.
TEST(DrawObject, DisplayNameCarriesTheNumberOnceThereIsOne) {
  struct {
    const char* name;
    int number;
    const char* shown;
  } cases[] = {{"MA", 3, "MA:#3"}, {"", 2, ":#2"}, {"MACD", 0, "MACD"}, {"", 0, ""}, {"移动平均", 12, "移动平均:#12"}};
  for (const auto& c : cases) {
    NamedObject object(c.name, c.number);
    EXPECT_EQ(object.GetDisplayName(), CString(c.shown));
  }
  // A dynamically made base has kind 0, no number, no pane and answers with the defaults.
  CObject* made = RUNTIME_CLASS(CDrawObject)->CreateObject();
  auto* base = dynamic_cast<CDrawObject*>(made);
  ASSERT_NE(base, nullptr);
  EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CDrawObject");
  // 0xFFFF is the schema MFC gives a class that can be created dynamically but is not declared
  // serializable.
  EXPECT_EQ(made->GetRuntimeClass()->m_wSchema, 0xFFFFu);
  EXPECT_EQ(base->GetObjectKind(), 0);
  EXPECT_EQ(base->GetObjectNumber(), 0);
  EXPECT_EQ(base->GetSubCanvas(), nullptr);
  EXPECT_EQ(base->HitTest(CPoint(0, 0)), nullptr);
  EXPECT_EQ(base->GetEditTag(), 0);
  EXPECT_EQ(base->SetColor(RGB(1, 2, 3), nullptr), 0);
  EXPECT_EQ(base->GetSystemBaseObject(), nullptr);
  delete made;
}

TEST(DrawObject, ClipBracketDrawsIntoTheRectangleUnderTheViewportOrigin) {
  stratlabtest::PixelCanvas canvas(140, 240);
  CDrawDC& dc = canvas.dc();
  dc.SetViewportOrg(5, 7);
  dc.SetROP2(R2_NOTXORPEN);
  CDrawObject object(100);
  // BeginClip answers the drawing mode it replaces, and EndClip puts that mode back.
  EXPECT_EQ(object.BeginClip(&dc, 10, 20, 110, 220, R2_COPYPEN), R2_NOTXORPEN);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  // The fill is far larger than the rectangle on every side, so the clip alone decides which
  // pixels change.
  dc.FillSolidRect(-50, -50, 400, 400, RGB(0, 0, 0));
  object.EndClip(&dc);
  // The right and bottom edges count: device pixels 15..115 x 27..227.
  EXPECT_EQ(canvas.Painted(RGB(255, 255, 255)), CRect(15, 27, 116, 228));
  EXPECT_EQ(canvas.At(115, 227), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetROP2(), R2_NOTXORPEN);
  // The clip goes with EndClip; a second bracket on the same object starts afresh.
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(0, 0, 2, 2, RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
  // Because the edges count, 0,0,0,0 is a clip of exactly one pixel. FillSolidRect paints opaquely
  // whatever the drawing mode, so that pixel turns plain red and its neighbour at 1,1 stays blue.
  object.BeginClip(&dc, 0, 0, 0, 0, R2_XORPEN);
  EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
  dc.FillSolidRect(0, 0, 140, 240, RGB(255, 0, 0));
  object.EndClip(&dc);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255));

  // A printer copies whatever mode was asked for.
  dc.m_bPrinting = TRUE;
  object.BeginClip(&dc, 0, 0, 10, 10, R2_XORPEN);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  object.EndClip(&dc);
  dc.m_bPrinting = FALSE;
}

TEST(DrawObject, DeleteGdiHandleFreesLiveHandlesAndLeavesNullOnes) {
  CDrawObject object(100);
  HGDIOBJ none = nullptr;
  object.DeleteGdiHandle(&none);
  EXPECT_EQ(none, nullptr);
  for (int release = 0; release < 3; ++release) {
    HGDIOBJ pen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    // The call sets pen to null, so a second copy of the handle is needed to ask whether the GDI
    // object is really gone; GetObjectType answers 0 for a dead handle.
    const HGDIOBJ kept = pen;
    ASSERT_EQ(::GetObjectType(kept), static_cast<DWORD>(OBJ_PEN));
    if (release == 0) object.DeleteGdiHandle(&pen);
    if (release == 1) object.ReleaseHandle(&pen);
    if (release == 2) object.ReleaseHandleEx(&pen);
    EXPECT_EQ(pen, nullptr);
    EXPECT_EQ(::GetObjectType(kept), 0u) << release;
  }
}

TEST(DrawObject, ArchivesItsNumberInFourBytes) {
  CMemFile file;
  {
    NamedObject object("MA", 0x01020304);
    CArchive store(&file, CArchive::store);
    object.Serialize(store);
    // Closing the archive flushes its buffer; the file's length is only reliable after that.
    store.Close();
  }
  ASSERT_EQ(file.GetLength(), 4u);
  BYTE bytes[4] = {};
  file.SeekToBegin();
  file.Read(bytes, 4);
  // The lowest byte comes first, so 0x01020304 is stored as 04 03 02 01.
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  file.SeekToBegin();
  NamedObject loaded("MA", 0);
  CArchive load(&file, CArchive::load);
  loaded.Serialize(load);
  EXPECT_EQ(loaded.GetObjectNumber(), 0x01020304);
  // The four bytes hold nothing but the number; the kind is the constructor's.
  EXPECT_EQ(loaded.GetObjectKind(), 151);
}

}  // namespace drawobject_test
