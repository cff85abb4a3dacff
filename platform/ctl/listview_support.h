#pragma once
// Helpers shared by the header, list view and tree view classes: fonts and text, custom
// draw, following a mouse press, window scroll bars, label-edit windows, check-box
// images, drag images and a sort that survives inconsistent comparers.
#include <string>
#include <vector>

#include "ctl_internal.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"

namespace platform::ctl::views {

// ---- Text ----------------------------------------------------------------------------

HFONT DefaultFont();
// The font a control draws with: its WM_SETFONT font or the default GUI font.
inline HFONT FontOr(HFONT font) { return font ? font : DefaultFont(); }
int TextWidth(HDC dc, const std::string& text);
int TextWidth(HDC dc, const char* text);
// Height of a line in the font (tmHeight).
int FontHeight(HFONT font);
// Average character width of the font.
int FontAveWidth(HFONT font);
// Copies text into a caller's buffer of cch bytes (terminated, no split character).
// Returns the number of bytes copied.
int CopyText(const std::string& text, LPSTR out, int cch);
// Case-insensitive comparison of the first prefix.size() bytes (character-aware).
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
bool EqualsNoCase(const std::string& a, const std::string& b);
// True when the bytes end in the middle of a double-byte character.
bool EndsWithLeadByte(const std::string& bytes);

// ---- Custom draw ---------------------------------------------------------------------

// Sends NM_CUSTOMDRAW with the given stage; cd is the first member of a larger record.
LRESULT SendCustomDraw(HWND hwnd, NMCUSTOMDRAW* cd, DWORD stage);

// ---- Mouse presses -------------------------------------------------------------------

enum class Press { Released, Dragged, Cancelled, Pending };

// Follows a press that began at start (client coordinates) with the mouse captured, the
// way the list and tree views do: messages already queued (and those arriving within a
// short while) are taken here, so the button release never reaches the window's own
// handler. Released: the button came up first (where = release point); Dragged: the
// mouse moved beyond the drag distance first (where = that point); Cancelled: Escape,
// another button, or the capture went away. Pending: nothing decided yet; the capture
// stays and the caller finishes the press in its own mouse handlers.
Press FollowPress(HWND hwnd, POINT start, bool rightButton, POINT* where);
// For callers finishing a Pending press from WM_MOUSEMOVE.
bool BeyondDragDistance(POINT start, POINT now);

// ---- Scroll bars ---------------------------------------------------------------------

// Sets a window scroll bar; the layer hides it when the page covers the range.
void SetBar(HWND hwnd, int bar, int min, int max, int page, int pos);
// New position for a WM_HSCROLL/WM_VSCROLL code. line and page are step sizes; maxPos
// the largest useful position.
int ScrollTarget(HWND hwnd, int bar, WPARAM wParam, int pos, int line, int page, int maxPos);

// ---- Label editing -------------------------------------------------------------------

// An "Edit" child over rc holding text, created hidden so the parent can be asked (and can
// adjust the edit) before it shows; ShowLabelEdit shows it with the text selected and the
// focus in it. Enter and Escape and the loss of the focus call finish(owner, save); finish
// destroys the edit. NULL when the edit class is missing.
using FinishEdit = void (*)(HWND owner, bool save);
HWND CreateLabelEdit(HWND owner, const RECT& rc, const std::string& text, HFONT font, FinishEdit finish);
void ShowLabelEdit(HWND edit);
std::string WindowTextOf(HWND hwnd);

// ---- Images --------------------------------------------------------------------------

// Check-box state images: unchecked then checked, each cx x cy. With leadingBlank an empty
// image comes first (tree views draw state image n, list views image n - 1).
HIMAGELIST CreateCheckBoxImages(int cx, int cy, bool leadingBlank);
int ImageCount(HIMAGELIST list);
SIZE ImageSize(HIMAGELIST list);
// An image list holding one image: the item's icon and its text on the window colour.
HIMAGELIST CreateDragImage(HIMAGELIST icons, int image, const std::string& text, HFONT font);

// ---- Dotted lines --------------------------------------------------------------------

// Every other pixel of a horizontal or vertical line (the tree's lines).
void DottedLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF color);

// ---- Sorting -------------------------------------------------------------------------

// A stable merge sort that stays within its ranges whatever the comparer answers (the
// comparers of programs need not be consistent).
template <typename T, typename Less>
void SafeSort(std::vector<T>& v, Less less) {
  size_t n = v.size();
  if (n < 2) return;
  std::vector<T> tmp(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = lo + width < n ? lo + width : n;
      size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
      while (i < mid) tmp[k++] = v[i++];
      while (j < hi) tmp[k++] = v[j++];
    }
    v.swap(tmp);
  }
}

}  // namespace platform::ctl::views
