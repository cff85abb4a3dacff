#pragma once
// The wizard's picture buttons: a roll-over button showing a bitmap of the common
// resources, with its tip, on the face colour.
#include "legacykit.h"
#include "widgetlegacy/buttons.h"

inline bool CreatePictureButton(widgetlegacy::CXTRollOverButton& button, CWnd* pParent, UINT nID, UINT nBitmap,
                                int nSize, UINT nTip) {
  // A push button: the roll-over button draws itself, a check box's frame it would not.
  if (!button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), pParent, nID)) return false;
  button.SetBitmaps(nBitmap, nSize, nSize);
  button.SetToolTipText(legacykit::LoadResString(nTip));
  button.SetTransBackColor(legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
  return true;
}
