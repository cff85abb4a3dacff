#pragma once
// Support of the object-class and drawing tests: a CTRL element from text or written by an
// object, the attribute names of a child in file order, the kind table's classes, a form in
// a designing host, and a canvas to draw an object's design view on.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formtest.h"
#include "platform/afxwin.h"

namespace screenobjecttest {

// What no object draws.
inline constexpr COLORREF kPaper = RGB(255, 0, 255);

// The face colour the tests give objects and drawing routines.
inline constexpr COLORREF kFace = RGB(200, 100, 50);

inline COLORREF Sys(int index) { return ::GetSysColor(index); }

inline std::string Hex(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof(text), "%06X", static_cast<unsigned>(c));
  return text;
}

// Whether the form's kind table makes an object of class T for the type name.
template <class T>
bool KindTableMakes(const char* type) {
  formparts::CBaseForm form;
  std::unique_ptr<formparts::CBaseObject> object(form.GetNewBaseObject(type));
  return dynamic_cast<T*>(object.get()) != nullptr;
}

// A form in a designing host.
class DesignForm : public formparts::CBaseForm {
 public:
  TCHAR GetFormMode() override { return '0'; }
};

class ObjectTest : public formtest::FormTest {
 protected:
  IXMLDOMElementPtr Element(const std::string& text) {
    document_ = NewDocument();
    EXPECT_EQ(document_->loadXML(_bstr_t(text.c_str())), VARIANT_TRUE) << text;
    return document_->GetdocumentElement();
  }
  IXMLDOMElementPtr Saved(formparts::CBaseObject& object) {
    document_ = NewDocument();
    IXMLDOMElementPtr control = document_->createElement("CTRL");
    document_->appendChild(control);
    object.SaveObject(control, document_);
    return control;
  }
  // The names of the child's attributes in the order they were written.
  static std::vector<std::string> Attributes(IXMLDOMElementPtr control, const char* child) {
    std::vector<std::string> names;
    IXMLDOMElementPtr e = formparts::FindChildElement(control, child);
    if (e == nullptr) return names;
    IXMLDOMNamedNodeMapPtr map = e->Getattributes();
    for (long i = 0; i < map->Getlength(); ++i)
      names.emplace_back(static_cast<const char*>(map->Getitem(i)->GetnodeName()));
    return names;
  }
  static bool Has(IXMLDOMElementPtr control, const char* child, const char* name) {
    IXMLDOMElementPtr e = formparts::FindChildElement(control, child);
    return e != nullptr && e->getAttribute(name).vt != VT_NULL;
  }
  // The names of the CTRL element's children in order.
  static std::vector<std::string> Children(IXMLDOMElementPtr control) {
    std::vector<std::string> names;
    for (IXMLDOMNodePtr n = control->GetfirstChild(); n != nullptr; n = n->GetnextSibling())
      names.emplace_back(static_cast<const char*>(n->GetnodeName()));
    return names;
  }

  IXMLDOMDocument2Ptr document_;
};

// One pixel a drawing must leave.
struct Pixel {
  int x, y;
  COLORREF colour;
};

// A 32-bit bitmap of paper in a memory DC.
class Canvas {
 public:
  static constexpr COLORREF kPaper = screenobjecttest::kPaper;

  Canvas(int width, int height) : width_(width), height_(height) {
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = ::SelectObject(dc, bitmap_);
    dc.FillSolidRect(0, 0, width, height, kPaper);
  }
  ~Canvas() {
    ::SelectObject(dc, old_);
    ::DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Selects the stock black pen and brush, which routines drawing with the DC's own pen
  // and brush then use.
  void SelectBlackPenAndBrush() {
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
  }

  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  std::string HexAt(int x, int y) { return Hex(At(x, y)); }
  // The smallest rectangle holding every pixel of area that is not the background colour;
  // empty when there is none.
  CRect Ink(CRect area, COLORREF background) {
    CRect ink(0, 0, 0, 0);
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        if (At(x, y) == background) continue;
        if (!any) ink.SetRect(x, y, x + 1, y + 1);
        ink.left = std::min<LONG>(ink.left, x);
        ink.top = std::min<LONG>(ink.top, y);
        ink.right = std::max<LONG>(ink.right, x + 1);
        ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        any = true;
      }
    return ink;
  }
  // How many pixels of the rectangle have the colour.
  int Count(COLORREF colour, CRect area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour;
    return n;
  }
  int Count(COLORREF colour) { return Count(colour, CRect(0, 0, width_, height_)); }
  // How many pixels of the rectangle pass the test.
  int Count(CRect area, const std::function<bool(COLORREF)>& test) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
  bool Untouched() { return Ink(CRect(0, 0, width_, height_), kPaper).IsRectEmpty(); }
  // The font selected in the DC.
  HGDIOBJ Font() { return ::GetCurrentObject(dc, OBJ_FONT); }
  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  CDC dc;

 private:
  int width_, height_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Each pixel has its colour; a failure names the drawing and the place.
inline void ExpectPixels(Canvas& canvas, const std::vector<Pixel>& pixels, const std::string& name) {
  for (const Pixel& p : pixels)
    EXPECT_EQ(Hex(canvas.At(p.x, p.y)), Hex(p.colour)) << name << " at (" << p.x << ", " << p.y << ")";
}

}  // namespace screenobjecttest
