#pragma once
// What the account inputs' design views share: the white sunken box and the closed picker.
#include "formparts/baseobject.h"

class CDC;

namespace formparts::inputparts {

// The box filled white and given sunken edges.
void DrawWhiteBox(CDC* pDC, const CRect& rect);
// A picker's closed combo: the white box 20 pixels tall whatever the rect's height, with
// the down triangle when it is wider than 20 pixels.
void DrawPickerBox(CDC* pDC, const CRect& rect);

}  // namespace formparts::inputparts
