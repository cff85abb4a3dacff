/*
 * Declares the image-list interface of the drawing library: an opaque handle, the flag sets and
 * the functions that work on it. A list comes from ImageList_Create, ImageList_Duplicate or
 * ImageList_LoadImage, is filled by the add and replace calls, drawn by index, and ended with
 * ImageList_Destroy. The drag calls other than ImageList_BeginDrag take no list handle, so the
 * drag in progress is state held behind the interface, from BeginDrag until EndDrag.
 */
#pragma once
// Image lists: strips of equally sized images with optional masks, drawn with the ILD_
// styles, overlays and drag images.
#include "platform/wingdi.h"

// Declared without a body, so callers can hold and pass the handle but reach the list's contents
// through the functions alone.
struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
// The depth is a value to compare whole, not a set of bits to test: 0x18 equals ILC_COLOR8 |
// ILC_COLOR16, so testing for the bit of ILC_COLOR16 would also match a 24-bit list.
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILC_PALETTE 0x00000800
#define ILC_MIRROR 0x00002000

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_ROP 0x00000040
#define ILD_OVERLAYMASK 0x00000F00
// Puts an overlay number into the bits of ILD_OVERLAYMASK, to be or-ed into a draw style. Overlay
// 3 gives 0x300; numbers up to 15 fit, while 16 gives 0x1000, outside the mask.
#define INDEXTOOVERLAYMASK(i) ((i) << 8)

#define ILCF_MOVE 0x00000000
#define ILCF_SWAP 0x00000001

typedef struct _IMAGEINFO {
  HBITMAP hbmImage;
  HBITMAP hbmMask;
  int Unused1;
  int Unused2;
  RECT rcImage;
} IMAGEINFO, *LPIMAGEINFO;

PLATFORM_GDI_API HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
PLATFORM_GDI_API BOOL WINAPI ImageList_Destroy(HIMAGELIST list);
PLATFORM_GDI_API HIMAGELIST WINAPI ImageList_Duplicate(HIMAGELIST list);
PLATFORM_GDI_API int WINAPI ImageList_GetImageCount(HIMAGELIST list);
PLATFORM_GDI_API BOOL WINAPI ImageList_SetImageCount(HIMAGELIST list, UINT count);
PLATFORM_GDI_API int WINAPI ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
PLATFORM_GDI_API int WINAPI ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
PLATFORM_GDI_API int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
// Index -1 stands for no existing image, which makes the replace call append the icon.
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
PLATFORM_GDI_API BOOL WINAPI ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
PLATFORM_GDI_API BOOL WINAPI ImageList_Remove(HIMAGELIST list, int index);
// Here -1 means the whole list, so an unchecked "not found" index of -1 passed to ImageList_Remove
// empties it.
#define ImageList_RemoveAll(list) ImageList_Remove(list, -1)
PLATFORM_GDI_API BOOL WINAPI ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags);
PLATFORM_GDI_API BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
PLATFORM_GDI_API BOOL WINAPI ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy,
                                             COLORREF bk, COLORREF fg, UINT style);
PLATFORM_GDI_API HICON WINAPI ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
PLATFORM_GDI_API BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
PLATFORM_GDI_API BOOL WINAPI ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
PLATFORM_GDI_API COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
PLATFORM_GDI_API COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST list);
PLATFORM_GDI_API BOOL WINAPI ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);
PLATFORM_GDI_API BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
PLATFORM_GDI_API HIMAGELIST WINAPI ImageList_LoadImage(HINSTANCE instance, LPCSTR name, int cx, int grow,
                                                      COLORREF mask, UINT type, UINT flags);
#define ImageList_LoadImageA ImageList_LoadImage
// Fixes the type to IMAGE_BITMAP and the load flags to 0; a caller that needs load flags uses
// ImageList_LoadImage itself.
#define ImageList_LoadBitmap(inst, name, cx, grow, mask) \
  ImageList_LoadImage(inst, name, cx, grow, mask, IMAGE_BITMAP, 0)
PLATFORM_GDI_API BOOL WINAPI ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY);
PLATFORM_GDI_API void WINAPI ImageList_EndDrag();
PLATFORM_GDI_API BOOL WINAPI ImageList_DragEnter(HWND lock, int x, int y);
PLATFORM_GDI_API BOOL WINAPI ImageList_DragLeave(HWND lock);
PLATFORM_GDI_API BOOL WINAPI ImageList_DragMove(int x, int y);
PLATFORM_GDI_API BOOL WINAPI ImageList_DragShowNolock(BOOL show);
PLATFORM_GDI_API HIMAGELIST WINAPI ImageList_GetDragImage(POINT* pt, POINT* hot);
