// Image lists: images and masks kept as pixels, drawn with the ILD_ styles, overlays,
// icons out of lists, and drag images over a window.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "gdi_internal.h"
#include "platform/imagelist.h"
#include "platform/winkernel.h"

// Keeps each list image as its own block of pixels with a byte mask and composites it in software
// onto a DC. Bitmaps enter through AddPixels, which cuts a strip into items, and icons through
// ImageList_ReplaceIcon; the draw calls and the drag code end in DrawItem. A handle is a plain
// pointer, looked up among the live lists before use. The shared mutex has to be recursive,
// because functions here hold it while calling others that lock it again. One drag exists at a
// time: ImageList_BeginDrag makes a private one-image list, DragEnter, DragMove and DragLeave show
// and hide it, and ImageList_EndDrag frees it.
struct _IMAGELIST {
  int cx = 16, cy = 16;
  UINT flags = 0;
  int grow = 4;
  COLORREF bk = CLR_NONE;
  // Both vectors run row by row from the top, so pixel (x, y) is at y * cx + x. The index depends
  // on the list's current cx, which is why a size change has to drop the items.
  struct Item {
    std::vector<uint32_t> color;  // cx * cy, 0xAARRGGBB
    std::vector<uint8_t> mask;    // 1 = transparent
    // True when the top byte of color is real opacity; when false, drawing ignores that byte and
    // the mask alone decides what shows.
    bool alpha = false;
  };
  std::vector<Item> items;
  // Item index for each overlay number, -1 where none is set. Slot 0 stays unused, since overlay 0
  // in a draw style means no overlay.
  int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Bitmaps handed out by ImageList_GetImageInfo. The list owns them and deletes them on the next
  // such call or when it is destroyed.
  HBITMAP stripImage = nullptr, stripMask = nullptr;
  bool Masked() const { return flags & ILC_MASK; }
};

using namespace platform;
using namespace platform::gdi;

namespace {

// The set is allocated once and not freed, so it outlives static objects that may still use image
// lists while the process exits.
std::set<HIMAGELIST>& Lists() {
  static auto* s = new std::set<HIMAGELIST>;
  return *s;
}

// Compares the pointer with the live lists without dereferencing it, so a destroyed or foreign
// handle gives null. The answer holds only as long as the caller keeps the mutex, hence the lock
// taken before each call.
HIMAGELIST Check(HIMAGELIST l) {
  Lock lock(Mutex());
  return Lists().count(l) ? l : nullptr;
}

// Splits a bitmap into images of the list's width.
int AddPixels(HIMAGELIST l, Bitmap* image, Bitmap* mask, bool useKey, uint32_t key, int at) {
  // A remainder narrower than cx is dropped: a strip 50 wide with cx 16 gives 3 images. A bitmap
  // narrower than cx still gives one, padded with zero pixels.
  int n = image->width / l->cx;
  if (n <= 0) n = 1;
  PixelBuffer ib = image->Buffer();
  PixelBuffer mb = mask ? mask->Buffer() : PixelBuffer{};
  // The low flag bits hold the colour depth. Source alpha is considered for 32-bit lists alone.
  bool depth32 = (l->flags & 0xFE) == ILC_COLOR32;
  // A negative at appends. Otherwise images are stored from at onwards, and those that run past
  // the end of the list are appended.
  int first = at < 0 ? static_cast<int>(l->items.size()) : at;
  for (int k = 0; k < n; ++k) {
    _IMAGELIST::Item it;
    it.color.assign(static_cast<size_t>(l->cx) * l->cy, 0);
    it.mask.assign(it.color.size(), 0);
    bool anyAlpha = false;
    for (int y = 0; y < l->cy && y < image->height; ++y)
      for (int x = 0; x < l->cx; ++x) {
        int sx = k * l->cx + x;
        if (sx >= image->width) continue;
        uint32_t v = ib.Row(y)[sx];
        size_t i = static_cast<size_t>(y) * l->cx + x;
        bool transparent = false;
        if (useKey) transparent = (v & 0xFFFFFF) == key;
        else if (mask && y < mask->height && sx < mask->width) transparent = (mb.Row(y)[sx] & 0xFFFFFF) != 0;
        // One non-zero top byte is enough to treat the whole image as having alpha. The dib test
        // leaves out bitmaps whose top byte carries no meaning.
        if (depth32 && image->dib && (v >> 24)) anyAlpha = true;
        // Transparent pixels are stored as zero even when the list has no mask, in which case they
        // later draw as opaque black.
        it.color[i] = transparent ? 0 : v;
        it.mask[i] = l->Masked() && transparent ? 1 : 0;
      }
    it.alpha = anyAlpha;
    // Without alpha the top byte is cleared, so leftovers from the source are not mistaken for
    // opacity later.
    if (!it.alpha)
      for (uint32_t& c : it.color) c &= 0xFFFFFF;
    if (at < 0 || at + k >= static_cast<int>(l->items.size())) l->items.push_back(std::move(it));
    else l->items[static_cast<size_t>(at + k)] = std::move(it);
  }
  // This has to follow the cutting loop, which still needs to find the key colour in the source.
  // It writes into the caller's bitmap.
  if (useKey && l->Masked()) {
    // As on Windows, the source's key-coloured pixels become black.
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x)
        if ((ib.Row(y)[x] & 0xFFFFFF) == key) ib.Row(y)[x] = 0;
  }
  return first;
}

// Mixes two colours channel by channel with percentB parts of b, rounding down; 0 and 255 at 25
// percent give 63. The top byte of the result is zero.
uint32_t Blend(uint32_t a, uint32_t b, int percentB) {
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    uint32_t va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
    out |= ((va * (100 - percentB) + vb * percentB) / 100) << s;
  }
  return out;
}

// Draws one item and then its overlay. A bk of CLR_DEFAULT means the list's own background, and a
// dx or dy of zero or less means the full size.
BOOL DrawItem(HIMAGELIST l, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg, UINT style) {
  Lock lock(Mutex());
  if (!Check(l) || index < 0 || index >= static_cast<int>(l->items.size())) return FALSE;
  DC* d = GetDC(dc);
  if (!d) return FALSE;
  const auto& it = l->items[static_cast<size_t>(index)];
  // A larger dx or dy is cut to the image size, so the item is cropped from its top left corner
  // and not stretched.
  int w = dx > 0 ? std::min(dx, l->cx) : l->cx, h = dy > 0 ? std::min(dy, l->cy) : l->cy;
  if (bk == CLR_DEFAULT) bk = l->bk;
  // A masked list without a background colour has nothing to paint behind the image, so it draws
  // as transparent even if the style does not ask for it.
  bool transparent = l->Masked() && ((style & ILD_TRANSPARENT) || bk == CLR_NONE);
  int blend = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
  uint32_t fgPx = ToPixel(fg == CLR_DEFAULT || fg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : fg);
  Canvas c;
  // A DC that yields no canvas counts as success with nothing drawn.
  if (!MakeCanvas(d, &c)) return TRUE;
  POINT p = ToDevice(d, x, y);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      int tx = p.x + xx, ty = p.y + yy;
      if (!c.Visible(tx, ty)) continue;
      // The item index follows the loop position and not the clipped target, so clipping does not
      // shift the image.
      size_t i = static_cast<size_t>(yy) * l->cx + xx;
      uint32_t* dst = c.Px(tx, ty);
      bool masked = l->Masked() && it.mask[i];
      uint32_t v;
      // The order of these tests sets the precedence: ILD_MASK wins over everything, and ILD_IMAGE
      // makes both the mask and the alpha be ignored.
      if (style & ILD_MASK) {
        // The mask: black where the image is, white where it is transparent.
        v = masked ? 0xFFFFFF : 0;
        if ((style & ILD_TRANSPARENT) && masked) continue;
      } else if (masked && !(style & ILD_IMAGE)) {
        if (transparent) continue;
        v = ToPixel(bk);
      } else if (it.alpha && !(style & ILD_IMAGE)) {
        // Opacity is turned into a percentage for Blend, so 128 becomes 50 and 255 becomes 100.
        uint32_t a = it.color[i] >> 24;
        v = Blend(*dst & 0xFFFFFF, it.color[i] & 0xFFFFFF, static_cast<int>(a * 100 / 255));
      } else {
        v = it.color[i] & 0xFFFFFF;
      }
      // The selection tint goes over the finished pixel, background fill included, but skipped
      // pixels stay untouched.
      if (blend && !(style & ILD_MASK)) v = Blend(v, fgPx, blend);
      *dst = c.mono ? MonoOf(v) : v;
    }
  c.Touch(p.x, p.y, p.x + w, p.y + h);
  // The overlay number sits in bits 8 to 11 of the style, so 0x200 selects overlay 2. The nested
  // call passes no overlay bits, so it goes one level deep, and a stale overlay index fails its
  // range check and draws nothing.
  UINT ov = (style & ILD_OVERLAYMASK) >> 8;
  if (ov > 0 && ov < 16 && l->overlays[ov] >= 0 && l->overlays[ov] != index)
    DrawItem(l, l->overlays[ov], dc, x, y, dx, dy, CLR_NONE, fg, ILD_TRANSPARENT);
  return TRUE;
}

// State of the drag in progress. hot is the grab point inside the image, pos the pointer position
// relative to lock, and saveDC with saveBm holds the pixels under the shown image.
struct DragState {
  HIMAGELIST list = nullptr;
  POINT hot{0, 0};
  HWND lock = nullptr;
  POINT pos{0, 0};
  bool shown = false;
  HDC saveDC = nullptr;
  HBITMAP saveBm = nullptr;
  HGDIOBJ oldBm = nullptr;
};

DragState& Drag() {
  static DragState* d = new DragState;
  return *d;
}

// Puts the saved background back at the place computed from pos, so it has to run before pos, hot
// or lock change.
void DragHide() {
  DragState& s = Drag();
  if (!s.shown || !s.saveDC) return;
  HDC dc = GetDCEx(s.lock, nullptr, DCX_WINDOW | DCX_CACHE);
  BitBlt(dc, s.pos.x - s.hot.x, s.pos.y - s.hot.y, s.list->cx, s.list->cy, s.saveDC, 0, 0, SRCCOPY);
  ReleaseDC(s.lock, dc);
  s.shown = false;
}

// Does nothing when the image is already up; saving again then would store the drag image itself
// as background.
void DragShow() {
  DragState& s = Drag();
  if (s.shown || !s.list) return;
  HDC dc = GetDCEx(s.lock, nullptr, DCX_WINDOW | DCX_CACHE);
  // The save bitmap is made at the first show and reused until the drag ends, since the image size
  // stays the same throughout.
  if (!s.saveDC) {
    s.saveDC = CreateCompatibleDC(dc);
    s.saveBm = CreateCompatibleBitmap(dc, s.list->cx, s.list->cy);
    s.oldBm = SelectObject(s.saveDC, s.saveBm);
  }
  int x = s.pos.x - s.hot.x, y = s.pos.y - s.hot.y;
  // The background is saved before drawing over it; DragHide depends on this order.
  BitBlt(s.saveDC, 0, 0, s.list->cx, s.list->cy, dc, x, y, SRCCOPY);
  DrawItem(s.list, 0, dc, x, y, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT);
  ReleaseDC(s.lock, dc);
  s.shown = true;
}

}  // namespace

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  // The upper bound keeps cx * cy at no more than 16777216 pixels for each image.
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
  auto* l = new _IMAGELIST;
  l->cx = cx;
  l->cy = cy;
  l->flags = flags;
  l->grow = std::max(1, grow);
  // The initial count is a hint for reserving space, clamped to 1024; the list still starts empty.
  l->items.reserve(static_cast<size_t>(std::clamp(initial, 0, 1024)));
  Lock lock(Mutex());
  Lists().insert(l);
  return l;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST l) {
  Lock lock(Mutex());
  if (!Check(l)) return FALSE;
  // Taking the list out of the set first makes later calls with the same handle fail in Check.
  Lists().erase(l);
  if (l->stripImage) DeleteObject(l->stripImage);
  if (l->stripMask) DeleteObject(l->stripMask);
  delete l;
  return TRUE;
}

HIMAGELIST WINAPI ImageList_Duplicate(HIMAGELIST l) {
  Lock lock(Mutex());
  if (!Check(l)) return nullptr;
  auto* c = new _IMAGELIST(*l);
  // The copied strip handles still belong to the original. Keeping them would make both lists
  // delete the same bitmaps.
  c->stripImage = c->stripMask = nullptr;
  Lists().insert(c);
  return c;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST l) {
  Lock lock(Mutex());
  return Check(l) ? static_cast<int>(l->items.size()) : 0;
}

BOOL WINAPI ImageList_SetImageCount(HIMAGELIST l, UINT count) {
  Lock lock(Mutex());
  if (!Check(l) || count > 100000) return FALSE;
  // New slots have zero colour and a zero mask, so they draw as opaque black until replaced. A
  // smaller count drops images from the end.
  _IMAGELIST::Item blank;
  blank.color.assign(static_cast<size_t>(l->cx) * l->cy, 0);
  blank.mask.assign(blank.color.size(), 0);
  l->items.resize(count, blank);
  return TRUE;
}

int WINAPI ImageList_Add(HIMAGELIST l, HBITMAP image, HBITMAP mask) {
  Lock lock(Mutex());
  if (!Check(l)) return -1;
  Bitmap* ib = GetBitmap(image);
  // A mask handle that does not resolve is treated like no mask, while a bad image handle fails
  // the call.
  Bitmap* mb = mask ? GetBitmap(mask) : nullptr;
  if (!ib) return -1;
  return AddPixels(l, ib, mb, false, 0, -1);
}

int WINAPI ImageList_AddMasked(HIMAGELIST l, HBITMAP image, COLORREF key) {
  Lock lock(Mutex());
  if (!Check(l)) return -1;
  Bitmap* ib = GetBitmap(image);
  if (!ib) return -1;
  // CLR_DEFAULT takes the key from the top left pixel. It goes through COLORREF form because the
  // call below converts back with ToPixel.
  if (key == CLR_DEFAULT) key = ToColor(ib->Buffer().Row(0)[0] & 0xFFFFFF);
  return AddPixels(l, ib, nullptr, l->Masked(), ToPixel(key), -1);
}

BOOL WINAPI ImageList_Replace(HIMAGELIST l, int index, HBITMAP image, HBITMAP mask) {
  Lock lock(Mutex());
  if (!Check(l) || index < 0 || index >= static_cast<int>(l->items.size())) return FALSE;
  Bitmap* ib = GetBitmap(image);
  if (!ib) return FALSE;
  // A strip wider than one image also overwrites the items after index.
  AddPixels(l, ib, mask ? GetBitmap(mask) : nullptr, false, 0, index);
  return TRUE;
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST l, int index, HICON icon) {
  Lock lock(Mutex());
  IconObj* ic = GetIcon(icon);
  // Index -1 appends, and any other index has to name an existing image.
  if (!Check(l) || !ic || index < -1 || index >= static_cast<int>(l->items.size())) return -1;
  _IMAGELIST::Item it;
  it.color.assign(static_cast<size_t>(l->cx) * l->cy, 0);
  it.mask.assign(it.color.size(), 0);
  it.alpha = ic->alpha;
  for (int y = 0; y < l->cy; ++y)
    for (int x = 0; x < l->cx; ++x) {
      // Nearest-pixel scaling to the list's size: with a 32 pixel icon in a 16 pixel list, column
      // 5 reads source column 10.
      int sx = x * ic->width / l->cx, sy = y * ic->height / l->cy;
      size_t s = static_cast<size_t>(sy) * ic->width + sx, i = static_cast<size_t>(y) * l->cx + x;
      it.color[i] = ic->color.empty() ? 0 : ic->color[s];
      it.mask[i] = l->Masked() ? ic->mask[s] : 0;
      // Masked pixels are blackened unless the icon has alpha, whose colour values are kept as
      // they are.
      if (ic->mask[s] && !ic->alpha) it.color[i] = 0;
    }
  if (index < 0) {
    l->items.push_back(std::move(it));
    return static_cast<int>(l->items.size()) - 1;
  }
  l->items[static_cast<size_t>(index)] = std::move(it);
  return index;
}

BOOL WINAPI ImageList_Remove(HIMAGELIST l, int index) {
  Lock lock(Mutex());
  if (!Check(l)) return FALSE;
  if (index < 0) {
    l->items.clear();
    return TRUE;
  }
  if (index >= static_cast<int>(l->items.size())) return FALSE;
  // Later images move down by one, so indices held by callers change.
  l->items.erase(l->items.begin() + index);
  return TRUE;
}

BOOL WINAPI ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags) {
  Lock lock(Mutex());
  // Copying works within a single list, so both handles have to be the same.
  if (!Check(dst) || !Check(src) || dst != src) return FALSE;
  int n = static_cast<int>(dst->items.size());
  if (iDst < 0 || iSrc < 0 || iDst >= n || iSrc >= n) return FALSE;
  if (flags & ILCF_SWAP) std::swap(dst->items[static_cast<size_t>(iDst)], dst->items[static_cast<size_t>(iSrc)]);
  else dst->items[static_cast<size_t>(iDst)] = dst->items[static_cast<size_t>(iSrc)];
  return TRUE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST l, int index, HDC dc, int x, int y, UINT style) {
  return DrawItem(l, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL WINAPI ImageList_DrawEx(HIMAGELIST l, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                             UINT style) {
  return DrawItem(l, index, dc, x, y, dx, dy, bk, fg, style);
}

HICON WINAPI ImageList_GetIcon(HIMAGELIST l, int index, UINT) {
  Lock lock(Mutex());
  if (!Check(l) || index < 0 || index >= static_cast<int>(l->items.size())) return nullptr;
  // The icon gets its own copy of the pixels and mask, so it stays usable after the list changes
  // or goes away.
  auto ic = std::make_shared<IconObj>();
  ic->width = l->cx;
  ic->height = l->cy;
  ic->color = l->items[static_cast<size_t>(index)].color;
  ic->mask = l->items[static_cast<size_t>(index)].mask;
  ic->alpha = l->items[static_cast<size_t>(index)].alpha;
  return static_cast<HICON>(Insert(ic));
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST l, int* cx, int* cy) {
  Lock lock(Mutex());
  if (!Check(l)) return FALSE;
  if (cx) *cx = l->cx;
  if (cy) *cy = l->cy;
  return TRUE;
}

BOOL WINAPI ImageList_SetIconSize(HIMAGELIST l, int cx, int cy) {
  Lock lock(Mutex());
  if (!Check(l) || cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return FALSE;
  l->cx = cx;
  l->cy = cy;
  // The stored items were laid out for the old size and would be indexed wrongly with the new one.
  l->items.clear();
  return TRUE;
}

COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST l, COLORREF c) {
  Lock lock(Mutex());
  // CLR_NONE is also a normal background value, so the result alone does not tell a bad handle
  // from an unset colour.
  if (!Check(l)) return CLR_NONE;
  COLORREF old = l->bk;
  l->bk = c;
  return old;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST l) {
  Lock lock(Mutex());
  return Check(l) ? l->bk : CLR_NONE;
}

BOOL WINAPI ImageList_SetOverlayImage(HIMAGELIST l, int image, int overlay) {
  Lock lock(Mutex());
  if (!Check(l) || overlay < 1 || overlay > 15) return FALSE;
  l->overlays[overlay] = image;
  return TRUE;
}

BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST l, int index, IMAGEINFO* info) {
  Lock lock(Mutex());
  if (!Check(l) || !info || index < 0 || index >= static_cast<int>(l->items.size())) return FALSE;
  int n = static_cast<int>(l->items.size());
  // The strips are rebuilt from the current items on each call, so bitmaps returned by an earlier
  // call stop being valid here.
  if (l->stripImage) DeleteObject(l->stripImage);
  if (l->stripMask) DeleteObject(l->stripMask);
  l->stripImage = CreateBitmap(l->cx * n, l->cy, 1, 32, nullptr);
  l->stripMask = l->Masked() ? CreateBitmap(l->cx * n, l->cy, 1, 1, nullptr) : nullptr;
  PixelBuffer ib = GetBitmap(l->stripImage)->Buffer();
  PixelBuffer mb = l->stripMask ? GetBitmap(l->stripMask)->Buffer() : PixelBuffer{};
  for (int k = 0; k < n; ++k)
    for (int y = 0; y < l->cy; ++y)
      for (int x = 0; x < l->cx; ++x) {
        size_t i = static_cast<size_t>(y) * l->cx + x;
        ib.Row(y)[k * l->cx + x] = l->items[static_cast<size_t>(k)].color[i];
        if (mb.pixels) mb.Row(y)[k * l->cx + x] = l->items[static_cast<size_t>(k)].mask[i] ? 0xFFFFFF : 0;
      }
  info->hbmImage = l->stripImage;
  info->hbmMask = l->stripMask;
  // Images lie side by side: with cx 16, index 2 covers columns 32 up to 48.
  info->rcImage = RECT{index * l->cx, 0, (index + 1) * l->cx, l->cy};
  return TRUE;
}

HIMAGELIST WINAPI ImageList_LoadImage(HINSTANCE inst, LPCSTR name, int cx, int grow, COLORREF mask, UINT type,
                                      UINT flags) {
  if (type != IMAGE_BITMAP) return nullptr;
  // Loading as a DIB section keeps the alpha bytes visible to AddPixels, which ignores them in
  // other bitmaps.
  HBITMAP bm = static_cast<HBITMAP>(LoadImage(inst, name, IMAGE_BITMAP, 0, 0, flags | LR_CREATEDIBSECTION));
  if (!bm) return nullptr;
  BITMAP info{};
  GetObject(bm, sizeof(info), &info);
  // Without a width the images are taken to be square, as wide as the bitmap is high.
  if (cx <= 0) cx = info.bmHeight;
  HIMAGELIST l = ImageList_Create(cx, info.bmHeight, (mask != CLR_NONE ? ILC_MASK : 0) | ILC_COLOR32,
                                  info.bmWidth / std::max(1, cx), grow);
  if (l) {
    if (mask != CLR_NONE) ImageList_AddMasked(l, bm, mask);
    else ImageList_Add(l, bm, nullptr);
  }
  DeleteObject(bm);
  return l;
}

BOOL WINAPI ImageList_BeginDrag(HIMAGELIST l, int index, int hotX, int hotY) {
  Lock lock(Mutex());
  if (!Check(l) || index < 0 || index >= static_cast<int>(l->items.size())) return FALSE;
  // Ends the previous drag first, so its window pixels are restored and its objects freed before
  // the state is filled again.
  ImageList_EndDrag();
  DragState& s = Drag();
  s.list = ImageList_Create(l->cx, l->cy, l->flags, 1, 1);
  // The dragged image is copied into a list of its own, so the source list may change during the
  // drag.
  s.list->items.push_back(l->items[static_cast<size_t>(index)]);
  s.hot = POINT{hotX, hotY};
  return TRUE;
}

void WINAPI ImageList_EndDrag() {
  Lock lock(Mutex());
  DragState& s = Drag();
  // Hiding comes first because it still needs the list size, the save DC and the position.
  DragHide();
  if (s.saveDC) {
    // The save bitmap has to leave the DC before it can be deleted.
    SelectObject(s.saveDC, s.oldBm);
    DeleteObject(s.saveBm);
    DeleteDC(s.saveDC);
  }
  if (s.list) ImageList_Destroy(s.list);
  s = DragState{};
}

BOOL WINAPI ImageList_DragEnter(HWND lock, int x, int y) {
  Lock l(Mutex());
  DragState& s = Drag();
  if (!s.list) return FALSE;
  s.lock = lock ? lock : GetDesktopWindow();
  s.pos = POINT{x, y};
  DragShow();
  return TRUE;
}

BOOL WINAPI ImageList_DragLeave(HWND) {
  Lock l(Mutex());
  // The drag state survives, so a later ImageList_DragEnter can show the image again.
  DragHide();
  return TRUE;
}

BOOL WINAPI ImageList_DragMove(int x, int y) {
  Lock l(Mutex());
  DragState& s = Drag();
  if (!s.list) return FALSE;
  // An image hidden before the move stays hidden; the new position is still recorded for the next
  // show.
  bool was = s.shown;
  DragHide();
  s.pos = POINT{x, y};
  if (was) DragShow();
  return TRUE;
}

BOOL WINAPI ImageList_DragShowNolock(BOOL show) {
  Lock l(Mutex());
  if (show) DragShow();
  else DragHide();
  return TRUE;
}

HIMAGELIST WINAPI ImageList_GetDragImage(POINT* pt, POINT* hot) {
  Lock l(Mutex());
  DragState& s = Drag();
  if (pt) *pt = s.pos;
  if (hot) *hot = s.hot;
  // This is the drag's own list and not a copy; ImageList_EndDrag destroys it.
  return s.list;
}
