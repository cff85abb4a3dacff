#pragma once
// Support of the order inputs' tests: a small 32-bit canvas to draw design views on, the
// terminal's resources for their button pictures, elements to read from and write to, and
// a form that makes its objects through the library's own table of kinds.
#include <string>

#include "formtest.h"
#include "platform/afxwin.h"

namespace orderinputstest {

inline constexpr COLORREF kPaper = RGB(255, 0, 255);  // what no design view draws
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// A bitmap of paper in a memory DC with a black pen and brush selected.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  // Whether the size.cx x size.cy block at (x, y) is all paper.
  bool Blank(int x, int y, CSize size);
  // Whether the block at (x, y) shows the picture's top-left size.cx x size.cy pixels.
  bool Shows(int x, int y, HBITMAP picture, CSize size);
  bool SavePng(const std::string& path) const;

  CDC dc;

 private:
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Puts the terminal's resource bundle at the head of the resource chain (once); false when
// the program folder has none.
bool UseTerminalResources();
// The bitmap resource, through the resource chain (null when none has it); the caller
// deletes it.
HBITMAP ResourceBitmap(UINT nID);

// The CTRL element of a text, kept alive by the document.
IXMLDOMElementPtr ParseControl(IXMLDOMDocument2Ptr document, const std::string& text);
// The object written into a new CTRL element, the document's root in place of any before.
IXMLDOMElementPtr SaveControl(formparts::CBaseObject& object, IXMLDOMDocument2Ptr document);
// The attribute's text on the named child of a control element ("" when absent).
std::string Attribute(IXMLDOMElementPtr control, const char* child, const char* name);

// A form whose objects come from the library's table of kinds.
class CKindForm : public formtest::CTestForm {
 public:
  formparts::CBaseObject* GetNewBaseObject(CString strType) override {
    return formparts::CBaseForm::GetNewBaseObject(strType);
  }
};

}  // namespace orderinputstest
