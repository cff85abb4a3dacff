#pragma once
// Support of the order inputs' tests, beside the object tests' shared fixture and canvas:
// the terminal's resources for the button pictures, blocks of a canvas compared with
// paper or a picture, attribute texts, and a form that makes its objects through the
// library's own table of kinds.
#include <string>

#include "formtest.h"
#include "platform/afxwin.h"
#include "screenobjecttest.h"

namespace orderinputstest {

using screenobjecttest::kPaper;
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// Whether the size.cx x size.cy block at (x, y) is all paper.
bool Blank(screenobjecttest::Canvas& canvas, int x, int y, CSize size);
// Whether the block at (x, y) shows the picture's top-left size.cx x size.cy pixels.
bool Shows(screenobjecttest::Canvas& canvas, int x, int y, HBITMAP picture, CSize size);

// Puts the terminal's resource bundle at the head of the resource chain (once); false when
// the program folder has none.
bool UseTerminalResources();
// The bitmap resource, through the resource chain (null when none has it); the caller
// deletes it.
HBITMAP ResourceBitmap(UINT nID);

// The attribute's text on the named child of a control element ("" when absent).
std::string Attribute(IXMLDOMElementPtr control, const char* child, const char* name);

// A form whose objects come from the library's table of kinds.
using formtest::CKindForm;

}  // namespace orderinputstest
