#pragma once
// What a dialog page shows must show whole: every visible control inside the page, and the
// caption of every label, check box, radio button and group box as wide as its text in the
// control's own font. Returns how many controls were looked at.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/afxwin.h"
#include "platform/mbstring.h"

namespace testframe {

inline int ExpectShownWhole(CWnd* page) {
  CRect area;
  page->GetClientRect(&area);
  page->ClientToScreen(&area);
  int seen = 0;
  for (CWnd* child = page->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    if (!child->IsWindowVisible()) continue;
    ++seen;
    CRect place;
    child->GetWindowRect(&place);
    char kind[32] = {};
    child->GetClassName(kind, sizeof kind);
    CString caption;
    child->GetWindowText(caption);
    SCOPED_TRACE(::testing::Message() << kind << " " << child->GetDlgCtrlID() << " \"" << caption.GetString() << "\"");
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(&place, &area) && inside == place) << "inside the page";
    const bool label = ::_stricmp(kind, "Static") == 0, button = ::_stricmp(kind, "Button") == 0;
    if (caption.IsEmpty() || !(label || button)) continue;
    const DWORD style = child->GetStyle();
    int room = place.Width();
    if (label) {
      const DWORD type = style & SS_TYPEMASK;
      if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) continue;
    } else {
      const DWORD type = style & BS_TYPEMASK;
      if (type == BS_GROUPBOX)
        room -= 16;  // the frame's corners either side of the caption
      else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
               type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
        room -= 16;  // the box or dot and its gap
      else if (type == BS_OWNERDRAW)
        continue;
      else
        room -= 4;  // the push button's frame
    }
    CClientDC dc(child);
    CFont* font = child->GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    caption.Remove('&');
    int widest = 0, total = 0;
    for (int from = 0; from <= caption.GetLength();) {
      int end = caption.Find('\n', from);
      if (end < 0) end = caption.GetLength();
      const int width = dc.GetTextExtent(caption.Mid(from, end - from)).cx;
      widest = std::max(widest, width), total += width;
      from = end + 1;
    }
    const int lineHeight = std::max(1, static_cast<int>(dc.GetTextExtent("国").cy));
    if (old) dc.SelectObject(old);
    // A label that wraps, or a button of several lines, shows as many lines as its height holds.
    const bool wraps = label ? (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP : (style & BS_MULTILINE) != 0;
    const int held = wraps ? place.Height() / lineHeight : 1;
    if (held > 1)
      EXPECT_LE(total, room * held) << "the caption is cut";
    else
      EXPECT_LE(widest, room) << "the caption is cut";
  }
  return seen;
}

}  // namespace testframe
