#include "orderinputstest.h"

namespace orderinputstest {

bool Blank(screenobjecttest::Canvas& canvas, int x, int y, CSize size) {
  return canvas.Count(kPaper, CRect(x, y, x + size.cx, y + size.cy)) == size.cx * size.cy;
}

bool Shows(screenobjecttest::Canvas& canvas, int x, int y, HBITMAP picture, CSize size) {
  if (picture == nullptr) return false;
  CDC source;
  source.CreateCompatibleDC(nullptr);
  const HGDIOBJ old = ::SelectObject(source, picture);
  bool same = true;
  for (int j = 0; j < size.cy && same; ++j)
    for (int i = 0; i < size.cx && same; ++i) same = canvas.At(x + i, y + j) == source.GetPixel(i, j);
  ::SelectObject(source, old);
  return same;
}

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

std::string Attribute(IXMLDOMElementPtr control, const char* child, const char* name) {
  IXMLDOMElementPtr element = formparts::FindChildElement(control, child);
  if (element == nullptr) return "";
  const _variant_t value = element->getAttribute(name);
  return value.vt == VT_BSTR ? std::string(static_cast<const char*>(_bstr_t(value))) : "";
}

}  // namespace orderinputstest
