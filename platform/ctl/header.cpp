// The header control (SysHeader32): a row of column buttons with text, images and
// bitmaps, divider tracking, reordering by drag and drop, owner-draw and custom draw.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "listview_support.h"
#include "platform/winres.h"

namespace platform::ctl {
namespace {

using namespace views;

// The zone is half open: offsets from -4 to +3 around the edge count, so a divider at x=50 is
// grabbed from 46 through 53.
constexpr int kDividerZone = 4;  // pixels on each side of a divider that grab it
constexpr int kArrowWidth = 8;   // sort arrow

// One column as the caller described it. The bitmap handle and the filter pointer are stored as
// given and are not freed here, so they have to outlive the item or be replaced first.
struct HeaderItem {
  std::string text;
  // While this is true, text is empty and TextOf asks the parent for the string instead.
  bool textCallback = false;
  int cxy = 0;
  int fmt = HDF_LEFT;
  HBITMAP hbm = nullptr;
  int image = I_IMAGENONE;
  LPARAM lParam = 0;
  UINT type = 0;
  void* filter = nullptr;
};

// What the mouse is doing. Any value but None goes with mouse capture, and EndModes or
// FinishTracking brings the control back to None. A press turns into Dragging once the mouse has
// moved far enough.
enum class Mode { None, Tracking, Pressing, Dragging };

// State of one control. items is in index order, while order maps screen positions to indices.
// Both have the same length and order holds each index exactly once; inserting, deleting and
// reordering must keep this true, because painting and hit testing use order's entries as
// subscripts without checking them.
struct Header {
  HWND hwnd = nullptr;
  std::vector<HeaderItem> items;
  std::vector<int> order;  // order[position] = item index
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  int bitmapMargin = 6;
  bool redraw = true;
  Mode mode = Mode::None;
  // This and hot are item indices, so inserting or deleting items has to renumber them. dropPos
  // and hotDivider count boundaries between positions instead, from 0 to the number of items.
  int item = -1;           // tracked, pressed or dragged item
  // Mouse position at button down. Tracked widths and the dragged image's place are both computed
  // as offsets from it, so rounding does not build up over many moves.
  POINT press{0, 0};
  int startWidth = 0;      // tracking: width when it began
  bool pressedInside = false;
  int dragX = 0;           // dragging: left edge of the dragged image
  int dropPos = -1;        // dragging: position the item would take
  bool lineShown = false;  // tracking without HDS_FULLDRAG: the line on the parent
  int lineX = 0;
  int hot = -1;
  int hotDivider = -1;
};

Header* Get(HWND hwnd) { return StateOf<Header>(hwnd); }
DWORD Style(const Header* h) { return static_cast<DWORD>(GetWindowLong(h->hwnd, GWL_STYLE)); }
int Count(const Header* h) { return static_cast<int>(h->items.size()); }
bool Valid(const Header* h, int i) { return i >= 0 && i < Count(h); }

// Inverse of order[], found by linear search. Returns -1 if the index is not there, which callers
// use as their test for a bad index.
int PositionOf(const Header* h, int index) {
  for (size_t p = 0; p < h->order.size(); ++p)
    if (h->order[p] == index) return static_cast<int>(p);
  return -1;
}

// Left edge of every position, plus the right edge of the last.
std::vector<int> Edges(const Header* h) {
  // One entry more than there are items, starting at 0 and never decreasing. Widths 50, 0 and 30
  // give 0, 50, 50, 80, so a hidden item shows up as two equal edges.
  std::vector<int> e(h->order.size() + 1, 0);
  for (size_t p = 0; p < h->order.size(); ++p) e[p + 1] = e[p] + std::max(0, h->items[h->order[p]].cxy);
  return e;
}

// Works from the item's current position rather than its index, so the result moves when columns
// are reordered. An unknown index gives an empty rectangle.
RECT ItemRect(const Header* h, int index) {
  RECT client;
  GetClientRect(h->hwnd, &client);
  int pos = PositionOf(h, index);
  if (pos < 0) return RECT{0, 0, 0, 0};
  std::vector<int> e = Edges(h);
  return RECT{e[pos], 0, e[pos + 1], client.bottom};
}

// While redraw is off this does nothing; WM_SETREDRAW makes up for it by invalidating the whole
// window when drawing is turned on again.
void Invalidate(Header* h) {
  if (h->redraw) InvalidateRect(h->hwnd, nullptr, TRUE);
}

// Returns the text to show, sending HDN_GETDISPINFO to the parent for callback items. This can
// change the item: if the parent sets HDI_DI_SETITEM, the answer is stored and the parent is not
// asked again.
std::string TextOf(Header* h, int index) {
  HeaderItem& it = h->items[index];
  if (!it.textCallback) return it.text;
  char buf[260] = {0};
  NMHDDISPINFOA di{};
  di.iItem = index;
  di.mask = HDI_TEXT;
  di.pszText = buf;
  di.cchTextMax = sizeof buf;
  di.lParam = it.lParam;
  NotifyParent(h->hwnd, &di.hdr, HDN_GETDISPINFOA);
  // The parent may fill buf or point pszText at a string of its own, so the result is read through
  // pszText and copied at once. A null or callback pointer counts as empty text.
  std::string s = (di.pszText && di.pszText != LPSTR_TEXTCALLBACK) ? std::string(di.pszText) : std::string();
  if (di.mask & HDI_DI_SETITEM) {
    it.text = s;
    it.textCallback = false;
  }
  return s;
}

// Same scheme as TextOf, for the image index. The request starts out as I_IMAGENONE, so a parent
// that does not answer gets no picture.
int ImageOf(Header* h, int index) {
  HeaderItem& it = h->items[index];
  if (it.image != I_IMAGECALLBACK) return it.image;
  NMHDDISPINFOA di{};
  di.iItem = index;
  di.mask = HDI_IMAGE;
  di.lParam = it.lParam;
  di.iImage = I_IMAGENONE;
  NotifyParent(h->hwnd, &di.hdr, HDN_GETDISPINFOA);
  if (di.mask & HDI_DI_SETITEM) it.image = di.iImage;
  return di.iImage;
}

// Sends a header notification and hands back the parent's answer. For the notifications that ask
// permission, callers treat nonzero as a refusal.
LRESULT Notify(Header* h, UINT code, int index, HDITEMA* item, int button = 0) {
  NMHEADERA nm{};
  nm.iItem = index;
  nm.iButton = button;
  nm.pitem = item;
  return NotifyParent(h->hwnd, &nm.hdr, code);
}

LRESULT NotifyWidth(Header* h, UINT code, int index, int width) {
  HDITEMA it{};
  it.mask = HDI_WIDTH;
  it.cxy = width;
  return Notify(h, code, index, &it);
}

// pos counts places after the item has been taken out. With order 0,1,2, moving item 0 to position
// 2 gives 1,2,0. Positions out of range are clamped to the ends.
void MoveToPosition(Header* h, int index, int pos) {
  int cur = PositionOf(h, index);
  if (cur < 0) return;
  h->order.erase(h->order.begin() + cur);
  pos = std::clamp(pos, 0, static_cast<int>(h->order.size()));
  h->order.insert(h->order.begin() + pos, index);
}

// Copies just the fields named in the mask, without notifying or repainting; SetItem and
// InsertItem do that around it. The index must be valid.
void Apply(Header* h, int index, const HDITEMA& src) {
  HeaderItem& it = h->items[index];
  if (src.mask & HDI_WIDTH) it.cxy = std::max(0, src.cxy);
  if (src.mask & HDI_TEXT) {
    // LPSTR_TEXTCALLBACK is a marker value and not a readable string, so it has to be recognised
    // before pszText is copied. A null pointer sets empty text.
    it.textCallback = src.pszText == LPSTR_TEXTCALLBACK;
    it.text = (!it.textCallback && src.pszText) ? std::string(src.pszText) : std::string();
  }
  if (src.mask & HDI_FORMAT) it.fmt = src.fmt;
  if (src.mask & HDI_LPARAM) it.lParam = src.lParam;
  if (src.mask & HDI_BITMAP) it.hbm = src.hbm;
  if (src.mask & HDI_IMAGE) it.image = src.iImage;
  if (src.mask & HDI_FILTER) {
    it.type = src.type;
    it.filter = src.pvFilter;
  }
  if (src.mask & HDI_ORDER) MoveToPosition(h, index, src.iOrder);
}

// HDM_SETITEM and every width change the user makes: refusable by the parent.
bool SetItem(Header* h, int index, const HDITEMA& src) {
  if (!Valid(h, index)) return false;
  HDITEMA copy = src;
  // The parent gets a copy, so whatever it writes there does not alter the values applied below. A
  // nonzero answer leaves the item as it was.
  if (Notify(h, HDN_ITEMCHANGINGA, index, &copy)) return false;
  // The parent's handler runs arbitrary code and may have deleted items, so the index is checked
  // again before it is used.
  if (!Valid(h, index)) return false;
  Apply(h, index, src);
  copy = src;
  Notify(h, HDN_ITEMCHANGEDA, index, &copy);
  Invalidate(h);
  return true;
}

// Returns the index actually used, or -1 without a source. Indices past the end are clamped, so a
// very large index appends.
int InsertItem(Header* h, int index, const HDITEMA* src) {
  if (!src) return -1;
  index = std::clamp(index, 0, Count(h));
  HeaderItem it;
  h->items.insert(h->items.begin() + index, it);
  // Items at or after the new index have moved up by one, so their entries in order must follow
  // before the new index goes in. Inserting index 1 into order 1,0,2 first gives 2,0,3, then
  // 2,1,0,3 when no position was asked for.
  for (int& o : h->order)
    if (o >= index) ++o;
  int pos = (src->mask & HDI_ORDER) ? src->iOrder : index;
  pos = std::clamp(pos, 0, static_cast<int>(h->order.size()));
  h->order.insert(h->order.begin() + pos, index);
  HDITEMA values = *src;
  // The position has just been set, so Apply must not move the item a second time.
  values.mask &= ~HDI_ORDER;
  Apply(h, index, values);
  // Keeps an ongoing press, drag or resize attached to the same column after the renumbering.
  if (h->mode != Mode::None && h->item >= index) ++h->item;
  if (h->hot >= index) ++h->hot;
  Invalidate(h);
  return index;
}

void EndModes(Header* h);

bool DeleteItem(Header* h, int index) {
  if (!Valid(h, index)) return false;
  // Ends a running mouse action while its item still exists, since finishing a resize reads that
  // item and reports its width to the parent.
  if (h->mode != Mode::None) EndModes(h);
  h->items.erase(h->items.begin() + index);
  // The deleted index leaves order before the higher ones are lowered; the other way round, two
  // entries could hold the same number. Deleting item 0 from order 2,0,1 leaves 2,1 and then 1,0.
  int pos = PositionOf(h, index);
  if (pos >= 0) h->order.erase(h->order.begin() + pos);
  for (int& o : h->order)
    if (o > index) --o;
  if (h->hot == index) h->hot = -1;
  else if (h->hot > index) --h->hot;
  Invalidate(h);
  return true;
}

// Fills the fields named in the caller's mask and leaves the rest untouched. Text is copied into
// the caller's buffer, limited by cchTextMax, and for a callback item this asks the parent.
bool GetItem(Header* h, int index, HDITEMA* out) {
  if (!out || !Valid(h, index)) return false;
  const HeaderItem& it = h->items[index];
  if (out->mask & HDI_WIDTH) out->cxy = it.cxy;
  if (out->mask & HDI_TEXT) {
    // The caller already holds the callback marker, which is the right answer for such an item, so
    // nothing is written.
    if (it.textCallback && out->pszText == LPSTR_TEXTCALLBACK) {
    } else if (out->pszText && out->pszText != LPSTR_TEXTCALLBACK) {
      CopyText(TextOf(h, index), out->pszText, out->cchTextMax);
    }
  }
  if (out->mask & HDI_FORMAT) out->fmt = it.fmt;
  if (out->mask & HDI_LPARAM) out->lParam = it.lParam;
  if (out->mask & HDI_BITMAP) out->hbm = it.hbm;
  if (out->mask & HDI_IMAGE) out->iImage = it.image;
  if (out->mask & HDI_ORDER) out->iOrder = PositionOf(h, index);
  if (out->mask & HDI_FILTER) {
    out->type = it.type;
    out->pvFilter = it.filter;
  }
  return true;
}

// ---- Hit testing ---------------------------------------------------------------------

int HitTest(Header* h, HDHITTESTINFO* hi) {
  RECT client;
  GetClientRect(h->hwnd, &client);
  POINT pt = hi->pt;
  hi->flags = 0;
  hi->iItem = -1;
  if (!PtInRect(&client, pt)) {
    if (pt.y < client.top) hi->flags |= HHT_ABOVE;
    if (pt.y >= client.bottom) hi->flags |= HHT_BELOW;
    if (pt.x < client.left) hi->flags |= HHT_TOLEFT;
    if (pt.x >= client.right) hi->flags |= HHT_TORIGHT;
    return -1;
  }
  std::vector<int> e = Edges(h);
  int n = static_cast<int>(h->order.size());
  // Dividers first: the nearest one within reach wins.
  int best = -1, bestDist = kDividerZone + 1;
  for (int p = 0; p < n; ++p) {
    int d = pt.x - e[p + 1];
    // The strict comparison keeps the first of several dividers at the same distance, so for a
    // stack of equal edges the leftmost position is chosen.
    if (d >= -kDividerZone && d < kDividerZone && std::abs(d) < bestDist) {
      best = p;
      bestDist = std::abs(d);
    }
  }
  if (best >= 0) {
    // Several dividers at one place (zero-width items): left of it the visible item is
    // sized; right of it a hidden item next to it is opened.
    while (best > 0 && h->items[h->order[best]].cxy == 0 && e[best] == e[best + 1]) --best;
    // With widths 50, 0 and 30 the edges are 0, 50, 50, 80. At x=48 the first item is sized; at
    // x=51 the hidden second item is reported with HHT_ONDIVOPEN, so that dragging widens it from
    // zero.
    if (pt.x >= e[best + 1] && best + 1 < n && h->items[h->order[best + 1]].cxy == 0) {
      hi->flags = HHT_ONDIVOPEN;
      hi->iItem = h->order[best + 1];
      return hi->iItem;
    }
    hi->flags = HHT_ONDIVIDER;
    hi->iItem = h->order[best];
    return hi->iItem;
  }
  for (int p = 0; p < n; ++p) {
    if (pt.x >= e[p] && pt.x < e[p + 1]) {
      hi->flags = HHT_ONHEADER;
      hi->iItem = h->order[p];
      return hi->iItem;
    }
  }
  hi->flags = HHT_NOWHERE;
  return -1;
}

// ---- Painting ------------------------------------------------------------------------

void DrawSortArrow(HDC dc, int x, int yMid, bool up) {
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ old = SelectObject(dc, shadow);
  int top = yMid - 3, bottom = yMid + 3;
  if (up) {
    MoveToEx(dc, x + 3, top, nullptr);
    LineTo(dc, x, bottom);
    SelectObject(dc, light);
    LineTo(dc, x + 7, bottom);
    LineTo(dc, x + 4, top);
  } else {
    MoveToEx(dc, x + 7, top, nullptr);
    SelectObject(dc, shadow);
    LineTo(dc, x, top);
    LineTo(dc, x + 3, bottom);
    SelectObject(dc, light);
    LineTo(dc, x + 7, top);
  }
  SelectObject(dc, old);
  DeleteObject(shadow);
  DeleteObject(light);
}

// Lays out pictures, text and sort arrow inside rc. The caller must already have selected the
// font, since the text is measured with whatever the DC holds. Drawing state changed here is
// undone by the SaveDC and RestoreDC pair.
void DrawContent(Header* h, HDC dc, int index, RECT rc, bool pressed, bool hot) {
  const HeaderItem& it = h->items[index];
  if (pressed) OffsetRect(&rc, 1, 1);
  RECT area = rc;
  area.left += h->bitmapMargin;
  area.right -= h->bitmapMargin;
  if (area.right <= area.left) return;
  bool arrow = it.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  // Room for the arrow comes off the right side first, so text and pictures do not run under it.
  // For a 100 pixel item with margin 6 the area shrinks from 6..94 to 6..80, and the arrow is
  // drawn from x=86.
  if (arrow) area.right -= kArrowWidth + h->bitmapMargin;
  // The parent is asked for a callback image only if the format wants one and an image list exists
  // to draw it from. Negative results mean no picture.
  int image = (it.fmt & HDF_IMAGE) && h->images ? ImageOf(h, index) : I_IMAGENONE;
  SIZE imgSize = image >= 0 ? ImageSize(h->images) : SIZE{0, 0};
  BITMAP bm{};
  bool bitmap = (it.fmt & HDF_BITMAP) && it.hbm && GetObject(it.hbm, sizeof bm, &bm);
  // An item whose format names no kind of content at all is still drawn as text.
  bool text = (it.fmt & HDF_STRING) || !(it.fmt & (HDF_BITMAP | HDF_IMAGE | HDF_OWNERDRAW));
  std::string label = text ? TextOf(h, index) : std::string();
  bool onRight = it.fmt & HDF_BITMAP_ON_RIGHT;
  int pictures = (image >= 0 ? imgSize.cx : 0) + (bitmap ? bm.bmWidth : 0);
  int gaps = (image >= 0 && bitmap ? h->bitmapMargin : 0) + (pictures && !label.empty() ? h->bitmapMargin : 0);
  // Pictures keep their full size and the text takes what is left, down to zero; DrawText then
  // shortens it with an ellipsis.
  int avail = std::max(0, static_cast<int>(area.right - area.left) - pictures - gaps);
  int textW = std::min(avail, TextWidth(dc, label));
  // Width of pictures, gaps and text together, which is aligned as one unit. In an area of 6..94,
  // a centred block 40 wide starts at 6 + (88 - 40) / 2 = 30.
  int block = pictures + gaps + textW;
  int x = area.left;
  switch (it.fmt & HDF_JUSTIFYMASK) {
    case HDF_CENTER: x = area.left + std::max(0, static_cast<int>(area.right - area.left) - block) / 2; break;
    case HDF_RIGHT: x = std::max<int>(area.left, area.right - block); break;
    default: break;
  }
  int yMid = (rc.top + rc.bottom) / 2;
  int saved = SaveDC(dc);
  // Pictures are not shortened to fit, so clipping keeps them from spilling into the next column.
  IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
  // Draws the image and then the bitmap, advancing px past both. It runs before or after the text
  // depending on HDF_BITMAP_ON_RIGHT.
  auto pictureAt = [&](int& px) {
    if (image >= 0) {
      ImageList_Draw(h->images, image, dc, px, yMid - imgSize.cy / 2, ILD_TRANSPARENT);
      px += imgSize.cx + (bitmap ? h->bitmapMargin : 0);
    }
    if (bitmap) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, it.hbm);
      BitBlt(dc, px, yMid - bm.bmHeight / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
      px += bm.bmWidth;
    }
  };
  if (pictures && !onRight) {
    pictureAt(x);
    if (!label.empty()) x += h->bitmapMargin;
  }
  if (!label.empty()) {
    RECT tr{x, rc.top, x + textW, rc.bottom};
    SetBkMode(dc, TRANSPARENT);
    COLORREF color = !IsWindowEnabled(h->hwnd) ? GetSysColor(COLOR_GRAYTEXT)
                     : hot                     ? GetSysColor(COLOR_HOTLIGHT)
                                               : GetSysColor(COLOR_BTNTEXT);
    SetTextColor(dc, color);
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &tr,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
    x += textW;
  }
  if (pictures && onRight) {
    if (!label.empty()) x += h->bitmapMargin;
    pictureAt(x);
  }
  if (arrow) DrawSortArrow(dc, area.right + h->bitmapMargin, yMid, it.fmt & HDF_SORTUP);
  RestoreDC(dc, saved);
}

void DrawFrame(HDC dc, RECT rc, bool pressed) {
  if (pressed) {
    FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
}

// Draws one column: custom draw request, background, content or owner draw, then the frame on top.
// The pressed look also applies to the column being dragged, which stays visible in its old place.
void DrawItem(Header* h, HDC dc, int index, const RECT& rc, bool notifyItems) {
  const HeaderItem& it = h->items[index];
  bool pressed = (h->mode == Mode::Pressing && h->item == index && h->pressedInside) ||
                 (h->mode == Mode::Dragging && h->item == index);
  bool hot = (Style(h) & HDS_HOTTRACK) && h->hot == index && h->mode == Mode::None;
  NMCUSTOMDRAW cd{};
  LRESULT answer = CDRF_DODEFAULT;
  if (notifyItems) {
    cd.hdc = dc;
    cd.rc = rc;
    cd.dwItemSpec = static_cast<DWORD_PTR>(index);
    cd.uItemState = (pressed ? CDIS_SELECTED : 0) | (hot ? CDIS_HOT : 0);
    cd.lItemlParam = it.lParam;
    answer = SendCustomDraw(h->hwnd, &cd, CDDS_ITEMPREPAINT);
    // The parent has drawn the item itself, so background, frame and the later notification are
    // skipped too.
    if (answer & CDRF_SKIPDEFAULT) return;
  }
  // With CDRF_NEWFONT the parent has selected its own font into the DC, which must not be
  // replaced; the null oldFont also stops the restore at the end.
  HGDIOBJ oldFont = (answer & CDRF_NEWFONT) ? nullptr : SelectObject(dc, FontOr(h->font));
  FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  if (it.fmt & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_HEADER;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h->hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = pressed ? ODS_SELECTED : 0;
    dis.hwndItem = h->hwnd;
    dis.hDC = dc;
    dis.rcItem = rc;
    dis.itemData = static_cast<ULONG_PTR>(it.lParam);
    // Owner-draw code belongs to the parent and may leave other objects or clipping in the DC, so
    // its state is saved around the call.
    int saved = SaveDC(dc);
    SendMessage(GetParent(h->hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
  } else {
    DrawContent(h, dc, index, rc, pressed, hot);
  }
  DrawFrame(dc, rc, pressed);
  if (oldFont) SelectObject(dc, oldFont);
  if (notifyItems && (answer & CDRF_NOTIFYPOSTPAINT)) SendCustomDraw(h->hwnd, &cd, CDDS_ITEMPOSTPAINT);
}

// Draws columns in screen order, then the filler, then the drag image and the marker bar, so that
// the later ones lie on top. Item notifications are sent only if the parent asks for them in its
// CDDS_PREPAINT answer.
void Paint(Header* h, HDC dc) {
  RECT client;
  GetClientRect(h->hwnd, &client);
  NMCUSTOMDRAW cd{};
  cd.hdc = dc;
  cd.rc = client;
  LRESULT pre = SendCustomDraw(h->hwnd, &cd, CDDS_PREPAINT);
  if (pre & CDRF_SKIPDEFAULT) return;
  bool notifyItems = pre & CDRF_NOTIFYITEMDRAW;
  std::vector<int> e = Edges(h);
  int n = static_cast<int>(h->order.size());
  for (int p = 0; p < n; ++p) {
    RECT rc{e[p], client.top, e[p + 1], client.bottom};
    // Hidden columns and those wholly past the right edge are skipped, and no item notification is
    // sent for them.
    if (rc.right <= rc.left || rc.left >= client.right) continue;
    DrawItem(h, dc, h->order[p], rc, notifyItems);
  }
  // The space after the last item looks like an empty button.
  RECT rest{e[n], client.top, std::max<int>(e[n], client.right), client.bottom};
  if (rest.right > rest.left) {
    FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  if (h->mode == Mode::Dragging && Valid(h, h->item)) {
    // The dragged item follows the mouse; a bar marks where it would go.
    RECT src = ItemRect(h, h->item);
    RECT rc{h->dragX, client.top, h->dragX + (src.right - src.left), client.bottom};
    HGDIOBJ oldFont = SelectObject(dc, FontOr(h->font));
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    DrawContent(h, dc, h->item, rc, false, false);
    DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT);
    SelectObject(dc, oldFont);
  }
  int marker = h->mode == Mode::Dragging ? h->dropPos : h->hotDivider;
  // There is one more edge than there are items, so a marker equal to n is valid and stands after
  // the last column. Other values, such as -1, draw nothing.
  if (marker >= 0 && marker <= n) {
    // Keeps the two pixel bar in view at the ends: edge 0 gives 0..2, and an edge at 300 in a
    // client area 300 wide gives 297..299.
    int x = std::min<int>(e[marker], client.right - 2);
    RECT bar{std::max(0, x - 1), client.top, std::max(0, x - 1) + 2, client.bottom};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(h->hwnd, &cd, CDDS_POSTPAINT);
}

// ---- Tracking, pressing and dragging -------------------------------------------------

// The line that shows the divider's place over the parent while tracking without full drag.
void ToggleTrackLine(Header* h, int x) {
  HWND parent = GetParent(h->hwnd);
  HWND target = parent ? parent : h->hwnd;
  POINT pt{x, 0};
  MapWindowPoints(h->hwnd, target, &pt, 1);
  RECT rc;
  GetClientRect(target, &rc);
  HDC dc = GetDCEx(target, nullptr, DCX_CACHE);
  if (!dc) return;
  PatBlt(dc, pt.x, rc.top, 2, rc.bottom - rc.top, DSTINVERT);
  ReleaseDC(target, dc);
}

void ShowTrackLine(Header* h, int x) {
  // Inverting again at the same place would erase the line, so an unchanged position returns
  // early.
  if (h->lineShown && h->lineX == x) return;
  if (h->lineShown) ToggleTrackLine(h, h->lineX);
  ToggleTrackLine(h, x);
  h->lineShown = true;
  h->lineX = x;
}

void HideTrackLine(Header* h) {
  if (!h->lineShown) return;
  ToggleTrackLine(h, h->lineX);
  h->lineShown = false;
}

// Starting at width 100 with the press at x=98, a mouse at x=120 gives 122. Far enough to the left
// the result stops at 0, which hides the column.
int TrackedWidth(Header* h, int x) { return std::max(0, h->startWidth + (x - h->press.x)); }

void TrackTo(Header* h, int x);
void FinishTracking(Header* h, int x, bool cancel);

// Handles one mouse move of a resize. The parent sees the new width first and can end the tracking
// by answering nonzero. With HDS_FULLDRAG the column changes at once; otherwise only the line
// moves and the width is set at the end.
void TrackTo(Header* h, int x) {
  if (!Valid(h, h->item)) return;
  int width = TrackedWidth(h, x);
  if (NotifyWidth(h, HDN_TRACKA, h->item, width)) {
    FinishTracking(h, x, false);
    return;
  }
  if (Style(h) & HDS_FULLDRAG) {
    if (h->items[h->item].cxy != width) {
      HDITEMA it{};
      it.mask = HDI_WIDTH;
      it.cxy = width;
      // Paints right away, so the column keeps up with the mouse instead of waiting for the queue
      // to run empty.
      if (SetItem(h, h->item, it)) UpdateWindow(h->hwnd);
    }
  } else {
    RECT rc = ItemRect(h, h->item);
    ShowTrackLine(h, rc.left + width);
  }
}

// Ends a resize, whether finished or cancelled. A cancel goes back to startWidth, which matters
// with HDS_FULLDRAG because the column has been changing along the way.
void FinishTracking(Header* h, int x, bool cancel) {
  if (h->mode != Mode::Tracking) return;
  int index = h->item;
  // The mode is cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED
  // straight back to this window, and a mode still set there would end the tracking a second time
  // as a cancel.
  h->mode = Mode::None;
  h->item = -1;
  HideTrackLine(h);
  if (GetCapture() == h->hwnd) ReleaseCapture();
  if (!Valid(h, index)) return;
  int width = cancel ? h->startWidth : TrackedWidth(h, x);
  NotifyWidth(h, HDN_ENDTRACKA, index, width);
  // The width may already be right, as after a full drag or a cancel without one; then no change
  // notifications are sent.
  if (Valid(h, index) && h->items[index].cxy != width) {
    HDITEMA it{};
    it.mask = HDI_WIDTH;
    it.cxy = width;
    SetItem(h, index, it);
  }
}

// The position the dragged item would take with its left edge at left.
int DropPosition(Header* h, int left) {
  std::vector<int> e = Edges(h);
  int n = static_cast<int>(h->order.size());
  int width = ItemRect(h, h->item).right - ItemRect(h, h->item).left;
  int mid = left + width / 2;
  for (int p = 0; p < n; ++p)
    if (mid < (e[p] + e[p + 1]) / 2) return p;
  return n;
}

// Abandons whatever mouse action is running. A resize goes through FinishTracking so that the
// parent gets its end notification; a press or drag is simply dropped. As there, the mode is reset
// before the capture is released.
void EndModes(Header* h) {
  if (h->mode == Mode::Tracking) {
    FinishTracking(h, h->press.x, true);
    return;
  }
  h->mode = Mode::None;
  h->item = -1;
  h->dropPos = -1;
  if (GetCapture() == h->hwnd) ReleaseCapture();
  Invalidate(h);
}

// Decides what a press begins: a resize on a divider, otherwise a press on a column if the style
// allows clicks or dragging. Double clicks are just reported and start no mode.
void OnButtonDown(Header* h, POINT pt, bool dbl) {
  HDHITTESTINFO hi{};
  hi.pt = pt;
  HitTest(h, &hi);
  if (hi.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
    if (dbl) {
      Notify(h, HDN_DIVIDERDBLCLICKA, hi.iItem, nullptr);
      return;
    }
    // The parent can refuse the resize here. Its handler may also change the items, hence the
    // check that follows.
    if (NotifyWidth(h, HDN_BEGINTRACKA, hi.iItem, h->items[hi.iItem].cxy)) return;
    if (!Valid(h, hi.iItem)) return;
    h->mode = Mode::Tracking;
    h->item = hi.iItem;
    h->press = pt;
    h->startWidth = h->items[hi.iItem].cxy;
    SetCapture(h->hwnd);
    if (!(Style(h) & HDS_FULLDRAG)) {
      RECT rc = ItemRect(h, hi.iItem);
      ShowTrackLine(h, rc.right);
    }
    return;
  }
  if (!(hi.flags & HHT_ONHEADER)) return;
  if (dbl && (Style(h) & HDS_BUTTONS)) {
    Notify(h, HDN_ITEMDBLCLICKA, hi.iItem, nullptr);
    return;
  }
  if (!(Style(h) & (HDS_BUTTONS | HDS_DRAGDROP))) return;
  h->mode = Mode::Pressing;
  h->item = hi.iItem;
  h->press = pt;
  // Without HDS_BUTTONS a press can still lead to a drag, but the column is not shown pressed and
  // no click is sent on release.
  h->pressedInside = Style(h) & HDS_BUTTONS;
  SetCapture(h->hwnd);
  Invalidate(h);
}

void OnMouseMove(Header* h, POINT pt, WPARAM keys) {
  switch (h->mode) {
    case Mode::Tracking:
      // The button was released without this window seeing it, so the action ends now instead of
      // following a mouse that is no longer pressed.
      if (!(keys & MK_LBUTTON)) {
        FinishTracking(h, pt.x, false);
        return;
      }
      TrackTo(h, pt.x);
      return;
    case Mode::Pressing: {
      if (!(keys & MK_LBUTTON)) {
        EndModes(h);
        return;
      }
      if ((Style(h) & HDS_DRAGDROP) && BeyondDragDistance(h->press, pt)) {
        if (Notify(h, HDN_BEGINDRAG, h->item, nullptr)) {
          EndModes(h);  // the parent drags it itself
          return;
        }
        RECT rc = ItemRect(h, h->item);
        h->mode = Mode::Dragging;
        // Shifts the image by as much as the mouse has moved since the press, so the grabbed point
        // stays under the cursor.
        h->dragX = rc.left + (pt.x - h->press.x);
        h->dropPos = DropPosition(h, h->dragX);
        Invalidate(h);
        return;
      }
      RECT rc = ItemRect(h, h->item);
      // Moving off the column lifts the button and moving back presses it again; the state at
      // release decides whether it counts as a click.
      bool inside = PtInRect(&rc, pt) && (Style(h) & HDS_BUTTONS);
      if (inside != h->pressedInside) {
        h->pressedInside = inside;
        Invalidate(h);
      }
      return;
    }
    case Mode::Dragging: {
      RECT rc = ItemRect(h, h->item);
      h->dragX = rc.left + (pt.x - h->press.x);
      h->dropPos = DropPosition(h, h->dragX);
      Invalidate(h);
      return;
    }
    case Mode::None:
      if (Style(h) & HDS_HOTTRACK) {
        HDHITTESTINFO hi{};
        hi.pt = pt;
        HitTest(h, &hi);
        int hot = (hi.flags & HHT_ONHEADER) ? hi.iItem : -1;
        if (hot != h->hot) {
          h->hot = hot;
          Invalidate(h);
          // WM_MOUSELEAVE comes once per request, so it is asked for again when the hot column
          // changes. Without it the last column would stay highlighted after the mouse has gone.
          TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, h->hwnd, 0};
          TrackMouseEvent(&t);
        }
      }
      return;
  }
}

void OnButtonUp(Header* h, POINT pt) {
  switch (h->mode) {
    case Mode::Tracking: FinishTracking(h, pt.x, false); return;
    case Mode::Pressing: {
      // Item and press state are copied first because EndModes clears the mode and the item.
      int index = h->item;
      bool click = h->pressedInside;
      EndModes(h);
      if (click) {
        RECT rc = ItemRect(h, index);
        if (PtInRect(&rc, pt)) Notify(h, HDN_ITEMCLICKA, index, nullptr);
      }
      return;
    }
    case Mode::Dragging: {
      int index = h->item;
      int from = PositionOf(h, index);
      int to = h->dropPos;
      // dropPos was counted with the item still in place, while MoveToPosition counts without it.
      // Moving the first of three columns to boundary 2 thus becomes position 1, giving order
      // 1,0,2.
      if (to > from) --to;  // the item leaves its own place first
      EndModes(h);
      if (!Valid(h, index) || to < 0) return;
      HDITEMA it{};
      it.mask = HDI_ORDER;
      it.iOrder = to;
      // The parent is told the target position and can refuse the move by answering nonzero, or
      // carry out its own ordering instead.
      if (!Notify(h, HDN_ENDDRAG, index, &it) && Valid(h, index)) {
        MoveToPosition(h, index, to);
        Invalidate(h);
      }
      return;
    }
    case Mode::None: return;
  }
}

// Renders the column in its normal state into a new one-image list, which the caller has to
// destroy. A hidden column still yields a bitmap one pixel wide.
HIMAGELIST CreateItemImage(Header* h, int index) {
  if (!Valid(h, index)) return nullptr;
  RECT rc = ItemRect(h, index);
  int w = std::max(1, static_cast<int>(rc.right - rc.left)), hgt = std::max(1, static_cast<int>(rc.bottom - rc.top));
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen DC because a fresh memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would lose its colours.
  HBITMAP bm = CreateCompatibleBitmap(screen, w, hgt);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mem, bm);
  RECT local{0, 0, w, hgt};
  HGDIOBJ oldFont = SelectObject(mem, FontOr(h->font));
  FillRect(mem, &local, GetSysColorBrush(COLOR_BTNFACE));
  DrawContent(h, mem, index, local, false, false);
  DrawFrame(mem, local, false);
  SelectObject(mem, oldFont);
  // The bitmap has to be out of the DC before the image list can read it. ImageList_Add copies the
  // pixels, so the bitmap is deleted afterwards.
  SelectObject(mem, old);
  DeleteDC(mem);
  HIMAGELIST list = ImageList_Create(w, hgt, ILC_COLOR32, 1, 1);
  if (list) ImageList_Add(list, bm, nullptr);
  DeleteObject(bm);
  return list;
}

// Window procedure. The Header is created at WM_NCCREATE and deleted at WM_NCDESTROY; messages
// outside that span go to DefWindowProc.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Header* h = Get(hwnd);
  if (!h) {
    if (msg == WM_NCCREATE) {
      h = new Header;
      h->hwnd = hwnd;
      h->bitmapMargin = 3 * GetSystemMetrics(SM_CXEDGE);
      SetState(hwnd, h);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
      // The pointer is detached before the delete, so a message arriving later finds no state.
      // Fonts, image lists and bitmaps are not destroyed, as the control just borrows them.
      SetState(hwnd, nullptr);
      delete h;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // A DC passed in wParam is drawn on directly, without BeginPaint and regardless of the
      // redraw flag.
      if (msg == WM_PRINTCLIENT || wParam) {
        Paint(h, reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even with redraw off, because they validate the window;
      // otherwise WM_PAINT would keep coming back.
      if (h->redraw) Paint(h, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Paint covers the whole width itself, so erasing first would just add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      h->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Invalidate(h);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(h->font);
    // Handled by a flag alone. DefWindowProc would take away the window's visible style while
    // redraw is off.
    case WM_SETREDRAW:
      h->redraw = wParam != 0;
      if (h->redraw) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
    case WM_SIZE:
    case WM_STYLECHANGED:
    case WM_SYSCOLORCHANGE:
      Invalidate(h);
      return 0;
    case WM_GETDLGCODE: return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE: OnMouseMove(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_RBUTTONUP: {
      NMHDR nm{};
      // A nonzero answer swallows the click; otherwise DefWindowProc goes on to produce
      // WM_CONTEXTMENU.
      if (NotifyParent(hwnd, &nm, NM_RCLICK)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_MOUSELEAVE:
      if (h->hot != -1) {
        h->hot = -1;
        Invalidate(h);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window has taken the capture, so button up may never arrive here and the action is
      // abandoned.
      if (reinterpret_cast<HWND>(lParam) != hwnd && h->mode != Mode::None) EndModes(h);
      return 0;
    case WM_CANCELMODE:
      if (h->mode != Mode::None) EndModes(h);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE && h->mode != Mode::None) {
        EndModes(h);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        HDHITTESTINFO hi{};
        hi.pt = pt;
        HitTest(h, &hi);
        if (h->mode == Mode::Tracking || (hi.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
          SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
          return TRUE;
        }
      }
      break;

    case HDM_GETITEMCOUNT: return Count(h);
    case HDM_INSERTITEMA: return InsertItem(h, static_cast<int>(wParam), reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_DELETEITEM: return DeleteItem(h, static_cast<int>(wParam));
    case HDM_GETITEMA: return GetItem(h, static_cast<int>(wParam), reinterpret_cast<HDITEMA*>(lParam));
    case HDM_SETITEMA: {
      auto* src = reinterpret_cast<const HDITEMA*>(lParam);
      return src && SetItem(h, static_cast<int>(wParam), *src);
    }
    // Answers where the header wants to sit: the full width at the top of prc. Then prc is moved
    // down by that height, leaving the space for the content below. With HDS_HIDDEN the height is
    // 0 and prc keeps its size.
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!layout || !layout->prc || !layout->pwpos) return FALSE;
      RECT* r = layout->prc;
      int height = 0;
      if (!(Style(h) & HDS_HIDDEN)) {
        height = FontHeight(h->font) + 6;
        if (h->images) height = std::max<int>(height, ImageSize(h->images).cy + 4);
      }
      WINDOWPOS* wp = layout->pwpos;
      wp->hwnd = hwnd;
      wp->hwndInsertAfter = nullptr;
      wp->x = r->left;
      wp->y = r->top;
      wp->cx = r->right - r->left;
      wp->cy = height;
      wp->flags = SWP_NOZORDER | SWP_NOACTIVATE;
      r->top += height;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* hi = reinterpret_cast<HDHITTESTINFO*>(lParam);
      return hi ? HitTest(h, hi) : -1;
    }
    case HDM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !Valid(h, static_cast<int>(wParam))) return FALSE;
      *r = ItemRect(h, static_cast<int>(wParam));
      return TRUE;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = h->images;
      h->images = reinterpret_cast<HIMAGELIST>(lParam);
      Invalidate(h);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(h->images);
    case HDM_ORDERTOINDEX: {
      int pos = static_cast<int>(wParam);
      // A position out of range is returned unchanged rather than reported as an error.
      return (pos >= 0 && pos < static_cast<int>(h->order.size())) ? h->order[pos] : static_cast<LRESULT>(pos);
    }
    case HDM_CREATEDRAGIMAGE: return reinterpret_cast<LRESULT>(CreateItemImage(h, static_cast<int>(wParam)));
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lParam);
      // wParam is the room in the caller's array; a larger array is fine and its extra entries
      // stay untouched.
      if (!out || wParam < h->order.size()) return FALSE;
      std::copy(h->order.begin(), h->order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      auto* in = reinterpret_cast<const int*>(lParam);
      if (!in || wParam != h->order.size()) return FALSE;
      std::vector<int> next(in, in + wParam);
      std::vector<bool> seen(next.size(), false);
      for (int v : next) {
        // The right count, indices in range and no duplicates together prove a permutation. With
        // three items, 2,0,1 is accepted and 0,0,2 refused, and on refusal the old order stays.
        if (v < 0 || v >= Count(h) || seen[v]) return FALSE;
        seen[v] = true;
      }
      h->order = next;
      Invalidate(h);
      return TRUE;
    }
    case HDM_SETHOTDIVIDER: {
      int divider;
      // A true wParam means lParam holds a point, and the boundary is chosen by column middles as
      // in DropPosition. Otherwise lParam is the boundary itself, and -1 removes the marker.
      if (wParam) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        std::vector<int> e = Edges(h);
        divider = static_cast<int>(h->order.size());
        for (size_t p = 0; p < h->order.size(); ++p)
          if (pt.x < (e[p] + e[p + 1]) / 2) {
            divider = static_cast<int>(p);
            break;
          }
      } else {
        divider = static_cast<int>(lParam);
      }
      if (divider != h->hotDivider) {
        h->hotDivider = divider;
        Invalidate(h);
      }
      return divider;
    }
    case HDM_SETBITMAPMARGIN: {
      int old = h->bitmapMargin;
      h->bitmapMargin = std::max(0, static_cast<int>(wParam));
      Invalidate(h);
      return old;
    }
    case HDM_GETBITMAPMARGIN: return h->bitmapMargin;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all, and with it the divider and item
  // double click notifications.
  RegisterControlClass(WC_HEADERA, HeaderProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW, nullptr);
}

ControlClassRegistrar registrar(Register);

}  // namespace
}  // namespace platform::ctl
