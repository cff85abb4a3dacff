#include "orderinputstest.h"

#include "platform/testing/capture.h"

namespace orderinputstest {

Canvas::Canvas(int width, int height) {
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
  ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
}

Canvas::~Canvas() {
  ::SelectObject(dc, old_);
  ::DeleteObject(bitmap_);
}

bool Canvas::Blank(int x, int y, CSize size) {
  for (int j = 0; j < size.cy; ++j)
    for (int i = 0; i < size.cx; ++i)
      if (At(x + i, y + j) != kPaper) return false;
  return true;
}

bool Canvas::Shows(int x, int y, HBITMAP picture, CSize size) {
  if (picture == nullptr) return false;
  CDC source;
  source.CreateCompatibleDC(nullptr);
  const HGDIOBJ old = ::SelectObject(source, picture);
  bool same = true;
  for (int j = 0; j < size.cy && same; ++j)
    for (int i = 0; i < size.cx && same; ++i) same = At(x + i, y + j) == source.GetPixel(i, j);
  ::SelectObject(source, old);
  return same;
}

bool Canvas::SavePng(const std::string& path) const { return platform::test::SaveBitmapToPng(bitmap_, path); }

bool UseTerminalResources() {
  static const HINSTANCE resources = [] {
    const HINSTANCE module = ::LoadLibrary("termres.dll");
    if (module != nullptr) AfxSetResourceHandle(module);
    return module;
  }();
  return resources != nullptr;
}

HBITMAP ResourceBitmap(UINT nID) {
  return ::LoadBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP), MAKEINTRESOURCE(nID));
}

IXMLDOMElementPtr ParseControl(IXMLDOMDocument2Ptr document, const std::string& text) {
  EXPECT_EQ(document->loadXML(_bstr_t(text.c_str())), VARIANT_TRUE) << text;
  return document->GetdocumentElement();
}

IXMLDOMElementPtr SaveControl(formparts::CBaseObject& object, IXMLDOMDocument2Ptr document) {
  if (IXMLDOMElementPtr root = document->GetdocumentElement()) document->removeChild(root);
  IXMLDOMElementPtr control = document->createElement("CTRL");
  document->appendChild(control);
  object.SaveObject(control, document);
  return control;
}

std::string Attribute(IXMLDOMElementPtr control, const char* child, const char* name) {
  IXMLDOMElementPtr element = formparts::FindChildElement(control, child);
  if (element == nullptr) return "";
  const _variant_t value = element->getAttribute(name);
  return value.vt == VT_BSTR ? std::string(static_cast<const char*>(_bstr_t(value))) : "";
}

}  // namespace orderinputstest
