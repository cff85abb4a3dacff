#pragma once
// The view controls: header, list view and tree view. Class names, styles, messages,
// records, notifications and the message wrappers (Header_*, ListView_*, TreeView_*).
#include "platform/comctl_common.h"
#include "platform/imagelist.h"
#include "platform/winuser.h"

// The answer of a message as the type its wrapper returns: a wrapper used as a statement
// draws no warning about an unused value.
namespace platform::views_detail {
template <typename T>
inline T As(LRESULT r) {
  return (T)r;
}
}  // namespace platform::views_detail

// ---- Shared by several families ------------------------------------------------------

#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
#define I_INDENTCALLBACK (-1)
#define I_CHILDRENCALLBACK (-1)
#define INDEXTOSTATEIMAGEMASK(i) ((UINT)(i) << 12)

// Owner-draw control types (WM_DRAWITEM CtlType).
#define ODT_HEADER 100
#define ODT_LISTVIEW 102

// ---- Header --------------------------------------------------------------------------

#define WC_HEADERA "SysHeader32"
#define WC_HEADER WC_HEADERA

#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002
#define HDS_HOTTRACK 0x0004
#define HDS_HIDDEN 0x0008
#define HDS_DRAGDROP 0x0040
#define HDS_FULLDRAG 0x0080
#define HDS_FILTERBAR 0x0100
#define HDS_FLAT 0x0200

#define HDI_WIDTH 0x0001
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_DI_SETITEM 0x0040
#define HDI_ORDER 0x0080
#define HDI_FILTER 0x0100

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_JUSTIFYMASK 0x0003
#define HDF_RTLREADING 0x0004
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

typedef struct _HD_ITEMA {
  UINT mask;
  int cxy;
  LPSTR pszText;  // or LPSTR_TEXTCALLBACK: asked for with HDN_GETDISPINFO
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;     // in the header's image list, or I_IMAGECALLBACK
  int iOrder;     // position from the left
  UINT type;
  void* pvFilter;
  UINT state;
} HDITEMA, HDITEM, *LPHDITEMA, *LPHDITEM;
typedef HDITEMA HD_ITEMA;
typedef HDITEM HD_ITEM;

typedef struct _HD_LAYOUT {
  RECT* prc;           // in: the parent's area; out: the part below the header
  WINDOWPOS* pwpos;    // out: where the header goes
} HDLAYOUT, *LPHDLAYOUT;
typedef HDLAYOUT HD_LAYOUT;

#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004
#define HHT_ONDIVOPEN 0x0008
#define HHT_ONFILTER 0x0010
#define HHT_ONFILTERBUTTON 0x0020
#define HHT_ABOVE 0x0100
#define HHT_BELOW 0x0200
#define HHT_TORIGHT 0x0400
#define HHT_TOLEFT 0x0800

typedef struct _HD_HITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
} HDHITTESTINFO, *LPHDHITTESTINFO;
typedef HDHITTESTINFO HD_HITTESTINFO;

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)     // wParam: index; answer: index or -1
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_SETITEMA (HDM_FIRST + 4)        // sends HDN_ITEMCHANGING and HDN_ITEMCHANGED
#define HDM_LAYOUT (HDM_FIRST + 5)          // lParam: HDLAYOUT*
#define HDM_HITTEST (HDM_FIRST + 6)         // lParam: HDHITTESTINFO*; answer: index or -1
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)    // answer: previous list (never destroyed by the header)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
#define HDM_ORDERTOINDEX (HDM_FIRST + 15)
#define HDM_CREATEDRAGIMAGE (HDM_FIRST + 16)  // answer: a new image list the caller destroys
#define HDM_GETORDERARRAY (HDM_FIRST + 17)  // wParam: count, lParam: int[count]
#define HDM_SETORDERARRAY (HDM_FIRST + 18)
#define HDM_SETHOTDIVIDER (HDM_FIRST + 19)  // wParam: TRUE for a point in lParam, else a divider index
#define HDM_SETBITMAPMARGIN (HDM_FIRST + 20)
#define HDM_GETBITMAPMARGIN (HDM_FIRST + 21)
#define HDM_INSERTITEM HDM_INSERTITEMA
#define HDM_GETITEM HDM_GETITEMA
#define HDM_SETITEM HDM_SETITEMA

#define HDN_ITEMCHANGINGA (HDN_FIRST - 0)   // a non-zero answer refuses the change
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ITEMDBLCLICKA (HDN_FIRST - 3)
#define HDN_DIVIDERDBLCLICKA (HDN_FIRST - 5)
#define HDN_BEGINTRACKA (HDN_FIRST - 6)     // a non-zero answer refuses the tracking
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_TRACKA (HDN_FIRST - 8)          // a non-zero answer ends the tracking
#define HDN_GETDISPINFOA (HDN_FIRST - 9)
#define HDN_BEGINDRAG (HDN_FIRST - 10)      // a non-zero answer refuses the drag
#define HDN_ENDDRAG (HDN_FIRST - 11)        // pitem->iOrder: the new place; non-zero keeps the order
#define HDN_FILTERCHANGE (HDN_FIRST - 12)
#define HDN_FILTERBTNCLICK (HDN_FIRST - 13)
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21)
#define HDN_ITEMCLICKW (HDN_FIRST - 22)
#define HDN_ITEMDBLCLICKW (HDN_FIRST - 23)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25)
#define HDN_BEGINTRACKW (HDN_FIRST - 26)
#define HDN_ENDTRACKW (HDN_FIRST - 27)
#define HDN_TRACKW (HDN_FIRST - 28)
#define HDN_GETDISPINFOW (HDN_FIRST - 29)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGA
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDA
#define HDN_ITEMCLICK HDN_ITEMCLICKA
#define HDN_ITEMDBLCLICK HDN_ITEMDBLCLICKA
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKA
#define HDN_BEGINTRACK HDN_BEGINTRACKA
#define HDN_ENDTRACK HDN_ENDTRACKA
#define HDN_TRACK HDN_TRACKA
#define HDN_GETDISPINFO HDN_GETDISPINFOA

typedef struct tagNMHEADERA {
  NMHDR hdr;
  int iItem;
  int iButton;      // 0 left, 1 right, 2 middle
  HDITEMA* pitem;   // may be NULL
} NMHEADERA, NMHEADER, *LPNMHEADERA, *LPNMHEADER;
typedef NMHEADERA HD_NOTIFYA;
typedef NMHEADER HD_NOTIFY;

typedef struct tagNMHDDISPINFOA {
  NMHDR hdr;
  int iItem;
  UINT mask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} NMHDDISPINFOA, NMHDDISPINFO, *LPNMHDDISPINFOA, *LPNMHDDISPINFO;

#define Header_GetItemCount(h) ::platform::views_detail::As<int>(SendMessage((h), HDM_GETITEMCOUNT, 0, 0))
#define Header_InsertItem(h, i, phdi) ::platform::views_detail::As<int>(SendMessage((h), HDM_INSERTITEM, (WPARAM)(int)(i), (LPARAM)(const HDITEM*)(phdi)))
#define Header_DeleteItem(h, i) ::platform::views_detail::As<BOOL>(SendMessage((h), HDM_DELETEITEM, (WPARAM)(int)(i), 0))
#define Header_GetItem(h, i, phdi) ::platform::views_detail::As<BOOL>(SendMessage((h), HDM_GETITEM, (WPARAM)(int)(i), (LPARAM)(HDITEM*)(phdi)))
#define Header_SetItem(h, i, phdi) ::platform::views_detail::As<BOOL>(SendMessage((h), HDM_SETITEM, (WPARAM)(int)(i), (LPARAM)(const HDITEM*)(phdi)))
#define Header_Layout(h, playout) ::platform::views_detail::As<BOOL>(SendMessage((h), HDM_LAYOUT, 0, (LPARAM)(HDLAYOUT*)(playout)))
#define Header_GetItemRect(h, i, prc) ::platform::views_detail::As<BOOL>(SendMessage((h), HDM_GETITEMRECT, (WPARAM)(int)(i), (LPARAM)(RECT*)(prc)))
#define Header_SetImageList(h, himl) ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), HDM_SETIMAGELIST, 0, (LPARAM)(himl)))
#define Header_GetImageList(h) ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), HDM_GETIMAGELIST, 0, 0))
#define Header_OrderToIndex(h, i) ::platform::views_detail::As<int>(SendMessage((h), HDM_ORDERTOINDEX, (WPARAM)(int)(i), 0))
#define Header_CreateDragImage(h, i) ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), HDM_CREATEDRAGIMAGE, (WPARAM)(int)(i), 0))
#define Header_GetOrderArray(h, n, arr) ::platform::views_detail::As<BOOL>(SendMessage((h), HDM_GETORDERARRAY, (WPARAM)(n), (LPARAM)(int*)(arr)))
#define Header_SetOrderArray(h, n, arr) ::platform::views_detail::As<BOOL>(SendMessage((h), HDM_SETORDERARRAY, (WPARAM)(n), (LPARAM)(int*)(arr)))
#define Header_SetHotDivider(h, fPos, dw) ::platform::views_detail::As<int>(SendMessage((h), HDM_SETHOTDIVIDER, (WPARAM)(fPos), (LPARAM)(dw)))
#define Header_SetBitmapMargin(h, m) ::platform::views_detail::As<int>(SendMessage((h), HDM_SETBITMAPMARGIN, (WPARAM)(m), 0))
#define Header_GetBitmapMargin(h) ::platform::views_detail::As<int>(SendMessage((h), HDM_GETBITMAPMARGIN, 0, 0))

// ---- List view -----------------------------------------------------------------------

#define WC_LISTVIEWA "SysListView32"
#define WC_LISTVIEW WC_LISTVIEWA

#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800
#define LVS_ALIGNMASK 0x0c00
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
#define LVS_TYPESTYLEMASK 0xfc00

#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080
#define LVS_EX_FLATSB 0x00000100
#define LVS_EX_REGIONAL 0x00000200
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_UNDERLINEHOT 0x00000800
#define LVS_EX_UNDERLINECOLD 0x00001000
#define LVS_EX_MULTIWORKAREAS 0x00002000
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_BORDERSELECT 0x00008000
#define LVS_EX_DOUBLEBUFFER 0x00010000
#define LVS_EX_HIDELABELS 0x00020000
#define LVS_EX_SINGLEROW 0x00040000
#define LVS_EX_SNAPTOGRID 0x00080000
#define LVS_EX_SIMPLESELECT 0x00100000

// LVM_SETVIEW / LVM_GETVIEW.
#define LV_VIEW_ICON 0x0000
#define LV_VIEW_DETAILS 0x0001
#define LV_VIEW_SMALLICON 0x0002
#define LV_VIEW_LIST 0x0003
#define LV_VIEW_TILE 0x0004

#define LVIF_TEXT 0x00000001
#define LVIF_IMAGE 0x00000002
#define LVIF_PARAM 0x00000004
#define LVIF_STATE 0x00000008
#define LVIF_INDENT 0x00000010
#define LVIF_GROUPID 0x00000100
#define LVIF_COLUMNS 0x00000200
#define LVIF_NORECOMPUTE 0x00000800
#define LVIF_DI_SETITEM 0x00001000

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_GLOW 0x0010
#define LVIS_ACTIVATING 0x0020
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000

typedef struct tagLVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;   // or LPSTR_TEXTCALLBACK: asked for with LVN_GETDISPINFO
  int cchTextMax;
  int iImage;      // or I_IMAGECALLBACK
  LPARAM lParam;
  int iIndent;     // in image widths
  int iGroupId;
  UINT cColumns;
  PUINT puColumns;
} LVITEMA, LVITEM, *LPLVITEMA, *LPLVITEM;
typedef LVITEMA LV_ITEMA;
typedef LVITEM LV_ITEM;

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVCFMT_IMAGE 0x0800
#define LVCFMT_BITMAP_ON_RIGHT 0x1000
#define LVCFMT_COL_HAS_IMAGES 0x8000

typedef struct tagLVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
} LVCOLUMNA, LVCOLUMN, *LPLVCOLUMNA, *LPLVCOLUMN;
typedef LVCOLUMNA LV_COLUMNA;
typedef LVCOLUMN LV_COLUMN;

#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_SUBSTRING 0x0004
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040

typedef struct tagLVFINDINFOA {
  UINT flags;
  LPCSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
} LVFINDINFOA, LVFINDINFO, *LPFINDINFOA, *LPFINDINFO;
typedef LVFINDINFOA LV_FINDINFOA;
typedef LVFINDINFO LV_FINDINFO;

#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

typedef struct tagLVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;
typedef LVHITTESTINFO LV_HITTESTINFO;

#define LVA_DEFAULT 0x0000
#define LVA_ALIGNLEFT 0x0001
#define LVA_ALIGNTOP 0x0002
#define LVA_SNAPTOGRID 0x0005

#define LVSICF_NOINVALIDATEALL 0x00000001
#define LVSICF_NOSCROLL 0x00000002

typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)      // wParam: LVSIL_*; answer: previous list
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)       // answer: index or -1
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETCALLBACKMASK (LVM_FIRST + 10)
#define LVM_SETCALLBACKMASK (LVM_FIRST + 11)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)      // wParam: start (-1 from the top), lParam: LVNI_*
#define LVM_FINDITEMA (LVM_FIRST + 13)        // wParam: start (-1 from the top)
#define LVM_GETITEMRECT (LVM_FIRST + 14)      // lParam: RECT* with left = LVIR_*
#define LVM_SETITEMPOSITION (LVM_FIRST + 15)  // lParam: MAKELPARAM(x, y)
#define LVM_GETITEMPOSITION (LVM_FIRST + 16)
#define LVM_GETSTRINGWIDTHA (LVM_FIRST + 17)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)    // lParam: partial visibility is enough
#define LVM_SCROLL (LVM_FIRST + 20)           // wParam: dx, lParam: dy (pixels)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_ARRANGE (LVM_FIRST + 22)
#define LVM_EDITLABELA (LVM_FIRST + 23)       // answer: the edit window
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)   // lParam: width, LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_CREATEDRAGIMAGE (LVM_FIRST + 33)  // lParam: POINT* for the image's place
#define LVM_GETVIEWRECT (LVM_FIRST + 34)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_GETORIGIN (LVM_FIRST + 41)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)     // wParam: index, -1 for every item
#define LVM_GETITEMSTATE (LVM_FIRST + 44)     // lParam: mask
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)     // answer: length copied
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)     // lParam: LVSICF_* (virtual lists)
#define LVM_SORTITEMS (LVM_FIRST + 48)        // wParam: lParamSort, lParam: PFNLVCOMPARE on item data
#define LVM_SETITEMPOSITION32 (LVM_FIRST + 49)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_GETITEMSPACING (LVM_FIRST + 51)
#define LVM_GETISEARCHSTRINGA (LVM_FIRST + 52)
#define LVM_SETICONSPACING (LVM_FIRST + 53)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)  // wParam: mask (0 all), lParam: styles
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)   // lParam: RECT* with top = sub-item, left = LVIR_*
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_SETCOLUMNORDERARRAY (LVM_FIRST + 58)
#define LVM_GETCOLUMNORDERARRAY (LVM_FIRST + 59)
#define LVM_SETHOTITEM (LVM_FIRST + 60)
#define LVM_GETHOTITEM (LVM_FIRST + 61)
#define LVM_SETHOTCURSOR (LVM_FIRST + 62)
#define LVM_GETHOTCURSOR (LVM_FIRST + 63)
#define LVM_APPROXIMATEVIEWRECT (LVM_FIRST + 64)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_SETHOVERTIME (LVM_FIRST + 71)
#define LVM_GETHOVERTIME (LVM_FIRST + 72)
#define LVM_SETTOOLTIPS (LVM_FIRST + 74)
#define LVM_GETTOOLTIPS (LVM_FIRST + 78)
#define LVM_SORTITEMSEX (LVM_FIRST + 81)      // as LVM_SORTITEMS on item indexes
#define LVM_CANCELEDITLABEL (LVM_FIRST + 179)
#define LVM_SETVIEW (LVM_FIRST + 142)
#define LVM_GETVIEW (LVM_FIRST + 143)
#define LVM_GETITEM LVM_GETITEMA
#define LVM_SETITEM LVM_SETITEMA
#define LVM_INSERTITEM LVM_INSERTITEMA
#define LVM_FINDITEM LVM_FINDITEMA
#define LVM_GETSTRINGWIDTH LVM_GETSTRINGWIDTHA
#define LVM_EDITLABEL LVM_EDITLABELA
#define LVM_GETCOLUMN LVM_GETCOLUMNA
#define LVM_SETCOLUMN LVM_SETCOLUMNA
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNA
#define LVM_GETITEMTEXT LVM_GETITEMTEXTA
#define LVM_SETITEMTEXT LVM_SETITEMTEXTA
#define LVM_GETISEARCHSTRING LVM_GETISEARCHSTRINGA

#define LVN_ITEMCHANGING (LVN_FIRST - 0)      // a non-zero answer refuses the change
#define LVN_ITEMCHANGED (LVN_FIRST - 1)       // iItem -1: every item
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)    // a non-zero answer spares the LVN_DELETEITEMs
#define LVN_BEGINLABELEDITA (LVN_FIRST - 5)   // a non-zero answer refuses the editing
#define LVN_ENDLABELEDITA (LVN_FIRST - 6)     // a non-zero answer takes the new text
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_BEGINRDRAG (LVN_FIRST - 11)
#define LVN_ODCACHEHINT (LVN_FIRST - 13)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_ODSTATECHANGED (LVN_FIRST - 15)
#define LVN_HOTTRACK (LVN_FIRST - 21)
#define LVN_GETDISPINFOA (LVN_FIRST - 50)
#define LVN_SETDISPINFOA (LVN_FIRST - 51)
#define LVN_ODFINDITEMA (LVN_FIRST - 52)      // answer: the index found or -1
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_MARQUEEBEGIN (LVN_FIRST - 56)
#define LVN_GETINFOTIPA (LVN_FIRST - 57)
#define LVN_GETINFOTIPW (LVN_FIRST - 58)
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)
#define LVN_SETDISPINFOW (LVN_FIRST - 78)
#define LVN_ODFINDITEMW (LVN_FIRST - 79)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITA
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITA
#define LVN_GETDISPINFO LVN_GETDISPINFOA
#define LVN_SETDISPINFO LVN_SETDISPINFOA
#define LVN_ODFINDITEM LVN_ODFINDITEMA
#define LVN_GETINFOTIP LVN_GETINFOTIPA

typedef struct tagNMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;   // LVIF_ bits that changed
  POINT ptAction;  // LVN_BEGINDRAG, LVN_COLUMNCLICK
  LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;
typedef LPNMLISTVIEW LPNM_LISTVIEW;

#define LVKF_ALT 0x0001
#define LVKF_CONTROL 0x0002
#define LVKF_SHIFT 0x0004

typedef struct tagNMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;  // LVKF_*
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

typedef struct tagLVDISPINFO {
  NMHDR hdr;
  LVITEMA item;
} NMLVDISPINFOA, NMLVDISPINFO, *LPNMLVDISPINFOA, *LPNMLVDISPINFO;
typedef NMLVDISPINFOA LV_DISPINFOA;
typedef NMLVDISPINFO LV_DISPINFO;

typedef struct tagNMLVCACHEHINT {
  NMHDR hdr;
  int iFrom;
  int iTo;
} NMLVCACHEHINT, *LPNMLVCACHEHINT;
typedef NMLVCACHEHINT NM_CACHEHINT;

typedef struct tagNMLVFINDITEMA {
  NMHDR hdr;
  int iStart;
  LVFINDINFOA lvfi;
} NMLVFINDITEMA, NMLVFINDITEM, *LPNMLVFINDITEMA, *LPNMLVFINDITEM;
typedef NMLVFINDITEMA NM_FINDITEMA;
typedef NMLVFINDITEM NM_FINDITEM;

typedef struct tagNMLVODSTATECHANGE {
  NMHDR hdr;
  int iFrom;
  int iTo;
  UINT uNewState;
  UINT uOldState;
} NMLVODSTATECHANGE, *LPNMLVODSTATECHANGE;
typedef NMLVODSTATECHANGE NM_ODSTATECHANGE;

typedef struct tagLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN;
typedef NMLVKEYDOWN LV_KEYDOWN;

typedef struct tagNMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iSubItem;
  DWORD dwItemType;
  COLORREF clrFace;
  int iIconEffect;
  int iIconPhase;
  int iPartId;
  int iStateId;
  RECT rcText;
  UINT uAlign;
} NMLVCUSTOMDRAW, *LPNMLVCUSTOMDRAW;

typedef struct tagNMLVGETINFOTIPA {
  NMHDR hdr;
  DWORD dwFlags;
  LPSTR pszText;
  int cchTextMax;
  int iItem;
  int iSubItem;
  LPARAM lParam;
} NMLVGETINFOTIPA, NMLVGETINFOTIP, *LPNMLVGETINFOTIPA, *LPNMLVGETINFOTIP;

#define ListView_GetBkColor(h) ::platform::views_detail::As<COLORREF>(SendMessage((h), LVM_GETBKCOLOR, 0, 0))
#define ListView_SetBkColor(h, clr) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETBKCOLOR, 0, (LPARAM)(COLORREF)(clr)))
#define ListView_GetImageList(h, i) ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), LVM_GETIMAGELIST, (WPARAM)(INT)(i), 0))
#define ListView_SetImageList(h, himl, i) \
  ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), LVM_SETIMAGELIST, (WPARAM)(i), (LPARAM)(HIMAGELIST)(himl)))
#define ListView_GetItemCount(h) ::platform::views_detail::As<int>(SendMessage((h), LVM_GETITEMCOUNT, 0, 0))
#define ListView_GetItem(h, pitem) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETITEM, 0, (LPARAM)(LVITEM*)(pitem)))
#define ListView_SetItem(h, pitem) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETITEM, 0, (LPARAM)(const LVITEM*)(pitem)))
#define ListView_InsertItem(h, pitem) ::platform::views_detail::As<int>(SendMessage((h), LVM_INSERTITEM, 0, (LPARAM)(const LVITEM*)(pitem)))
#define ListView_DeleteItem(h, i) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_DELETEITEM, (WPARAM)(int)(i), 0))
#define ListView_DeleteAllItems(h) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_DELETEALLITEMS, 0, 0))
#define ListView_GetCallbackMask(h) ::platform::views_detail::As<UINT>(SendMessage((h), LVM_GETCALLBACKMASK, 0, 0))
#define ListView_SetCallbackMask(h, mask) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETCALLBACKMASK, (WPARAM)(UINT)(mask), 0))
#define ListView_GetNextItem(h, i, flags) ::platform::views_detail::As<int>(SendMessage((h), LVM_GETNEXTITEM, (WPARAM)(int)(i), MAKELPARAM((flags), 0)))
#define ListView_FindItem(h, iStart, plvfi) \
  ::platform::views_detail::As<int>(SendMessage((h), LVM_FINDITEM, (WPARAM)(int)(iStart), (LPARAM)(const LVFINDINFO*)(plvfi)))
#define ListView_GetItemRect(h, i, prc, code) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETITEMRECT, (WPARAM)(int)(i), \
                    ((prc) ? (((RECT*)(prc))->left = (code), (LPARAM)(RECT*)(prc)) : (LPARAM)(RECT*)NULL)))
#define ListView_SetItemPosition(h, i, x, y) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETITEMPOSITION, (WPARAM)(int)(i), MAKELPARAM((x), (y))))
#define ListView_GetItemPosition(h, i, ppt) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETITEMPOSITION, (WPARAM)(int)(i), (LPARAM)(POINT*)(ppt)))
#define ListView_GetStringWidth(h, psz) ::platform::views_detail::As<int>(SendMessage((h), LVM_GETSTRINGWIDTH, 0, (LPARAM)(LPCSTR)(psz)))
#define ListView_HitTest(h, pinfo) ::platform::views_detail::As<int>(SendMessage((h), LVM_HITTEST, 0, (LPARAM)(LV_HITTESTINFO*)(pinfo)))
#define ListView_EnsureVisible(h, i, fPartialOK) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_ENSUREVISIBLE, (WPARAM)(int)(i), MAKELPARAM((fPartialOK), 0)))
#define ListView_Scroll(h, dx, dy) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SCROLL, (WPARAM)(int)(dx), (LPARAM)(int)(dy)))
#define ListView_RedrawItems(h, iFirst, iLast) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_REDRAWITEMS, (WPARAM)(int)(iFirst), (LPARAM)(int)(iLast)))
#define ListView_Arrange(h, code) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_ARRANGE, (WPARAM)(UINT)(code), 0))
#define ListView_EditLabel(h, i) ::platform::views_detail::As<HWND>(SendMessage((h), LVM_EDITLABEL, (WPARAM)(int)(i), 0))
#define ListView_GetEditControl(h) ::platform::views_detail::As<HWND>(SendMessage((h), LVM_GETEDITCONTROL, 0, 0))
#define ListView_CancelEditLabel(h) (void)SendMessage((h), LVM_CANCELEDITLABEL, 0, 0)
#define ListView_GetColumn(h, iCol, pcol) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETCOLUMN, (WPARAM)(int)(iCol), (LPARAM)(LV_COLUMN*)(pcol)))
#define ListView_SetColumn(h, iCol, pcol) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETCOLUMN, (WPARAM)(int)(iCol), (LPARAM)(const LV_COLUMN*)(pcol)))
#define ListView_InsertColumn(h, iCol, pcol) \
  ::platform::views_detail::As<int>(SendMessage((h), LVM_INSERTCOLUMN, (WPARAM)(int)(iCol), (LPARAM)(const LV_COLUMN*)(pcol)))
#define ListView_DeleteColumn(h, iCol) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_DELETECOLUMN, (WPARAM)(int)(iCol), 0))
#define ListView_GetColumnWidth(h, iCol) ::platform::views_detail::As<int>(SendMessage((h), LVM_GETCOLUMNWIDTH, (WPARAM)(int)(iCol), 0))
#define ListView_SetColumnWidth(h, iCol, cx) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETCOLUMNWIDTH, (WPARAM)(int)(iCol), MAKELPARAM((cx), 0)))
#define ListView_GetHeader(h) ::platform::views_detail::As<HWND>(SendMessage((h), LVM_GETHEADER, 0, 0))
#define ListView_CreateDragImage(h, i, lpptUpLeft) \
  ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), LVM_CREATEDRAGIMAGE, (WPARAM)(int)(i), (LPARAM)(LPPOINT)(lpptUpLeft)))
#define ListView_GetViewRect(h, prc) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETVIEWRECT, 0, (LPARAM)(RECT*)(prc)))
#define ListView_GetTextColor(h) ::platform::views_detail::As<COLORREF>(SendMessage((h), LVM_GETTEXTCOLOR, 0, 0))
#define ListView_SetTextColor(h, clr) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETTEXTCOLOR, 0, (LPARAM)(COLORREF)(clr)))
#define ListView_GetTextBkColor(h) ::platform::views_detail::As<COLORREF>(SendMessage((h), LVM_GETTEXTBKCOLOR, 0, 0))
#define ListView_SetTextBkColor(h, clr) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETTEXTBKCOLOR, 0, (LPARAM)(COLORREF)(clr)))
#define ListView_GetTopIndex(h) ::platform::views_detail::As<int>(SendMessage((h), LVM_GETTOPINDEX, 0, 0))
#define ListView_GetCountPerPage(h) ::platform::views_detail::As<int>(SendMessage((h), LVM_GETCOUNTPERPAGE, 0, 0))
#define ListView_GetOrigin(h, ppt) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETORIGIN, 0, (LPARAM)(POINT*)(ppt)))
#define ListView_Update(h, i) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_UPDATE, (WPARAM)(i), 0))
#define ListView_GetItemState(h, i, mask) ::platform::views_detail::As<UINT>(SendMessage((h), LVM_GETITEMSTATE, (WPARAM)(i), (LPARAM)(mask)))
#define ListView_GetCheckState(h, i) ((((UINT)(SendMessage((h), LVM_GETITEMSTATE, (WPARAM)(i), LVIS_STATEIMAGEMASK))) >> 12) - 1)
#define ListView_SetItemCount(h, cItems) SendMessage((h), LVM_SETITEMCOUNT, (WPARAM)(cItems), 0)
#define ListView_SetItemCountEx(h, cItems, dwFlags) \
  SendMessage((h), LVM_SETITEMCOUNT, (WPARAM)(cItems), (LPARAM)(dwFlags))
#define ListView_SortItems(h, pfnCompare, lPrm) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SORTITEMS, (WPARAM)(LPARAM)(lPrm), (LPARAM)(PFNLVCOMPARE)(pfnCompare)))
#define ListView_SortItemsEx(h, pfnCompare, lPrm) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SORTITEMSEX, (WPARAM)(LPARAM)(lPrm), (LPARAM)(PFNLVCOMPARE)(pfnCompare)))
#define ListView_SetItemPosition32(h, i, x0, y0)                                             \
  do {                                                                                     \
    POINT ptNewPos_ = {(x0), (y0)};                                                        \
    SendMessage((h), LVM_SETITEMPOSITION32, (WPARAM)(int)(i), (LPARAM)&ptNewPos_);         \
  } while (0)
#define ListView_GetSelectedCount(h) ::platform::views_detail::As<UINT>(SendMessage((h), LVM_GETSELECTEDCOUNT, 0, 0))
#define ListView_GetItemSpacing(h, fSmall) ::platform::views_detail::As<DWORD>(SendMessage((h), LVM_GETITEMSPACING, (WPARAM)(fSmall), 0))
#define ListView_GetISearchString(h, lpsz) ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETISEARCHSTRING, 0, (LPARAM)(LPSTR)(lpsz)))
#define ListView_SetIconSpacing(h, cx, cy) ::platform::views_detail::As<DWORD>(SendMessage((h), LVM_SETICONSPACING, 0, MAKELONG(cx, cy)))
#define ListView_SetExtendedListViewStyle(h, dw) ::platform::views_detail::As<DWORD>(SendMessage((h), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(dw)))
#define ListView_SetExtendedListViewStyleEx(h, mask, dw) \
  ::platform::views_detail::As<DWORD>(SendMessage((h), LVM_SETEXTENDEDLISTVIEWSTYLE, (WPARAM)(mask), (LPARAM)(dw)))
#define ListView_GetExtendedListViewStyle(h) ::platform::views_detail::As<DWORD>(SendMessage((h), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0))
#define ListView_GetSubItemRect(h, iItem, iSubItem, code, prc)                              \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETSUBITEMRECT, (WPARAM)(int)(iItem),                          \
                    ((prc) ? ((((LPRECT)(prc))->top = (iSubItem)), (((LPRECT)(prc))->left = (code)), \
                              (LPARAM)(prc))                                                \
                           : (LPARAM)(LPRECT)NULL)))
#define ListView_SubItemHitTest(h, plvhti) ::platform::views_detail::As<int>(SendMessage((h), LVM_SUBITEMHITTEST, 0, (LPARAM)(LPLVHITTESTINFO)(plvhti)))
#define ListView_SetColumnOrderArray(h, iCount, pi) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_SETCOLUMNORDERARRAY, (WPARAM)(iCount), (LPARAM)(LPINT)(pi)))
#define ListView_GetColumnOrderArray(h, iCount, pi) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), LVM_GETCOLUMNORDERARRAY, (WPARAM)(iCount), (LPARAM)(LPINT)(pi)))
#define ListView_SetHotItem(h, i) ::platform::views_detail::As<int>(SendMessage((h), LVM_SETHOTITEM, (WPARAM)(i), 0))
#define ListView_GetHotItem(h) ::platform::views_detail::As<int>(SendMessage((h), LVM_GETHOTITEM, 0, 0))
#define ListView_ApproximateViewRect(h, iWidth, iHeight, iCount) \
  ::platform::views_detail::As<DWORD>(SendMessage((h), LVM_APPROXIMATEVIEWRECT, (WPARAM)(iCount), MAKELPARAM(iWidth, iHeight)))
#define ListView_GetSelectionMark(h) ::platform::views_detail::As<int>(SendMessage((h), LVM_GETSELECTIONMARK, 0, 0))
#define ListView_SetSelectionMark(h, i) ::platform::views_detail::As<int>(SendMessage((h), LVM_SETSELECTIONMARK, 0, (LPARAM)(i)))
#define ListView_SetView(h, iView) ::platform::views_detail::As<DWORD>(SendMessage((h), LVM_SETVIEW, (WPARAM)(DWORD)(iView), 0))
#define ListView_GetView(h) ::platform::views_detail::As<DWORD>(SendMessage((h), LVM_GETVIEW, 0, 0))

inline void ListView_SetItemState(HWND h, int i, UINT data, UINT mask) {
  LVITEMA item{};
  item.stateMask = mask;
  item.state = data;
  SendMessage(h, LVM_SETITEMSTATE, (WPARAM)i, (LPARAM)&item);
}
inline void ListView_SetCheckState(HWND h, int i, BOOL check) {
  ListView_SetItemState(h, i, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}
inline void ListView_GetItemText(HWND h, int i, int iSubItem, LPSTR text, int cchTextMax) {
  LVITEMA item{};
  item.iSubItem = iSubItem;
  item.cchTextMax = cchTextMax;
  item.pszText = text;
  SendMessage(h, LVM_GETITEMTEXT, (WPARAM)i, (LPARAM)&item);
}
inline void ListView_SetItemText(HWND h, int i, int iSubItem, LPSTR text) {
  LVITEMA item{};
  item.iSubItem = iSubItem;
  item.pszText = text;
  SendMessage(h, LVM_SETITEMTEXT, (WPARAM)i, (LPARAM)&item);
}

// ---- Tree view -----------------------------------------------------------------------

#define WC_TREEVIEWA "SysTreeView32"
#define WC_TREEVIEW WC_TREEVIEWA

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_RTLREADING 0x0040
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_INFOTIP 0x0800
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000
#define TVS_NOHSCROLL 0x8000

// Items are handles of the control (values that fit in 32 bits), never pointers.
struct _TREEITEM;
typedef struct _TREEITEM* HTREEITEM;

#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIF_INTEGRAL 0x0080
#define TVIF_STATEEX 0x0100
#define TVIF_EXPANDEDIMAGE 0x0200
#define TVIF_DI_SETITEM 0x1000

#define TVIS_FOCUSED 0x0001
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000

typedef struct tagTVITEMA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;     // or LPSTR_TEXTCALLBACK: asked for with TVN_GETDISPINFO
  int cchTextMax;
  int iImage;        // or I_IMAGECALLBACK
  int iSelectedImage;
  int cChildren;     // 0, 1, or I_CHILDRENCALLBACK
  LPARAM lParam;
} TVITEMA, TVITEM, *LPTVITEMA, *LPTVITEM;
typedef TVITEMA TV_ITEMA;
typedef TVITEM TV_ITEM;

typedef struct tagTVITEMEXA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
  int iIntegral;     // height in item heights
  UINT uStateEx;
  HWND hwnd;
  int iExpandedImage;
  int iReserved;
} TVITEMEXA, TVITEMEX, *LPTVITEMEXA, *LPTVITEMEX;

typedef struct tagTVINSERTSTRUCTA {
  HTREEITEM hParent;       // TVI_ROOT or NULL for a top-level item
  HTREEITEM hInsertAfter;  // an item, TVI_FIRST, TVI_LAST or TVI_SORT
  union {
    TVITEMEXA itemex;
    TVITEMA item;
  };
} TVINSERTSTRUCTA, TVINSERTSTRUCT, *LPTVINSERTSTRUCTA, *LPTVINSERTSTRUCT;
typedef TVINSERTSTRUCTA TV_INSERTSTRUCTA;
typedef TVINSERTSTRUCT TV_INSERTSTRUCT;
typedef LPTVINSERTSTRUCT LPTV_INSERTSTRUCT;

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
#define TVE_COLLAPSERESET 0x8000  // with TVE_COLLAPSE: the children are deleted

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A
#define TVGN_NEXTSELECTED 0x000B
#define TVSI_NOSINGLEEXPAND 0x8000

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

typedef struct tagTVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;
typedef TVHITTESTINFO TV_HITTESTINFO;
typedef LPTVHITTESTINFO LPTV_HITTESTINFO;

typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

typedef struct tagTVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
} TVSORTCB, *LPTVSORTCB;
typedef TVSORTCB TV_SORTCB;
typedef LPTVSORTCB LPTV_SORTCB;

#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)       // lParam: item, TVI_ROOT or NULL for every item
#define TVM_EXPAND (TV_FIRST + 2)           // wParam: TVE_*, lParam: item
#define TVM_GETITEMRECT (TV_FIRST + 4)      // wParam: text only; lParam: RECT* holding the item
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)     // wParam: TVSIL_*; answer: previous list
#define TVM_GETNEXTITEM (TV_FIRST + 10)     // wParam: TVGN_*, lParam: item
#define TVM_SELECTITEM (TV_FIRST + 11)      // wParam: TVGN_CARET, TVGN_DROPHILITE or TVGN_FIRSTVISIBLE
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_EDITLABELA (TV_FIRST + 14)      // answer: the edit window
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18) // answer: a new image list the caller destroys
#define TVM_SORTCHILDREN (TV_FIRST + 19)    // wParam: recurse, lParam: parent
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)  // lParam: TVSORTCB*
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22) // wParam: cancel
#define TVM_GETISEARCHSTRINGA (TV_FIRST + 23)
#define TVM_SETTOOLTIPS (TV_FIRST + 24)
#define TVM_GETTOOLTIPS (TV_FIRST + 25)
#define TVM_SETINSERTMARK (TV_FIRST + 26)   // wParam: after, lParam: item
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)   // wParam: height, -1 for the default; answer: previous
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_SETSCROLLTIME (TV_FIRST + 33)
#define TVM_GETSCROLLTIME (TV_FIRST + 34)
#define TVM_SETINSERTMARKCOLOR (TV_FIRST + 37)
#define TVM_GETINSERTMARKCOLOR (TV_FIRST + 38)
#define TVM_GETITEMSTATE (TV_FIRST + 39)    // wParam: item, lParam: mask
#define TVM_SETLINECOLOR (TV_FIRST + 40)
#define TVM_GETLINECOLOR (TV_FIRST + 41)
#define TVM_SETEXTENDEDSTYLE (TV_FIRST + 44)
#define TVM_GETEXTENDEDSTYLE (TV_FIRST + 45)
#define TVM_INSERTITEM TVM_INSERTITEMA
#define TVM_GETITEM TVM_GETITEMA
#define TVM_SETITEM TVM_SETITEMA
#define TVM_EDITLABEL TVM_EDITLABELA
#define TVM_GETISEARCHSTRING TVM_GETISEARCHSTRINGA

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define TVN_SELCHANGINGA (TVN_FIRST - 1)     // a non-zero answer keeps the selection
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_GETDISPINFOA (TVN_FIRST - 3)
#define TVN_SETDISPINFOA (TVN_FIRST - 4)
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5)   // a non-zero answer refuses the change
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)
#define TVN_BEGINDRAGA (TVN_FIRST - 7)
#define TVN_BEGINRDRAGA (TVN_FIRST - 8)
#define TVN_DELETEITEMA (TVN_FIRST - 9)
#define TVN_BEGINLABELEDITA (TVN_FIRST - 10) // a non-zero answer refuses the editing
#define TVN_ENDLABELEDITA (TVN_FIRST - 11)   // a non-zero answer takes the new text
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_GETINFOTIPA (TVN_FIRST - 13)
#define TVN_GETINFOTIPW (TVN_FIRST - 14)
#define TVN_SINGLEEXPAND (TVN_FIRST - 15)
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_SETDISPINFOW (TVN_FIRST - 53)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_BEGINDRAGW (TVN_FIRST - 56)
#define TVN_BEGINRDRAGW (TVN_FIRST - 57)
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_BEGINLABELEDITW (TVN_FIRST - 59)
#define TVN_ENDLABELEDITW (TVN_FIRST - 60)
#define TVN_SELCHANGING TVN_SELCHANGINGA
#define TVN_SELCHANGED TVN_SELCHANGEDA
#define TVN_GETDISPINFO TVN_GETDISPINFOA
#define TVN_SETDISPINFO TVN_SETDISPINFOA
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGA
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDA
#define TVN_BEGINDRAG TVN_BEGINDRAGA
#define TVN_BEGINRDRAG TVN_BEGINRDRAGA
#define TVN_DELETEITEM TVN_DELETEITEMA
#define TVN_BEGINLABELEDIT TVN_BEGINLABELEDITA
#define TVN_ENDLABELEDIT TVN_ENDLABELEDITA
#define TVN_GETINFOTIP TVN_GETINFOTIPA

typedef struct tagNMTREEVIEWA {
  NMHDR hdr;
  UINT action;     // TVC_* for selection changes, TVE_* for expansion
  TVITEMA itemOld;
  TVITEMA itemNew;
  POINT ptDrag;    // client coordinates
} NMTREEVIEWA, NMTREEVIEW, *LPNMTREEVIEWA, *LPNMTREEVIEW;
typedef NMTREEVIEWA NM_TREEVIEWA;
typedef NMTREEVIEW NM_TREEVIEW;
typedef LPNMTREEVIEW LPNM_TREEVIEW;

typedef struct tagTVDISPINFOA {
  NMHDR hdr;
  TVITEMA item;
} NMTVDISPINFOA, NMTVDISPINFO, *LPNMTVDISPINFOA, *LPNMTVDISPINFO;
typedef NMTVDISPINFOA TV_DISPINFOA;
typedef NMTVDISPINFO TV_DISPINFO;

typedef struct tagTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
typedef NMTVKEYDOWN TV_KEYDOWN;

typedef struct tagNMTVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;  // dwItemSpec: the HTREEITEM
  COLORREF clrText;
  COLORREF clrTextBk;
  int iLevel;
} NMTVCUSTOMDRAW, *LPNMTVCUSTOMDRAW;

typedef struct tagNMTVGETINFOTIPA {
  NMHDR hdr;
  LPSTR pszText;
  int cchTextMax;
  HTREEITEM hItem;
  LPARAM lParam;
} NMTVGETINFOTIPA, NMTVGETINFOTIP, *LPNMTVGETINFOTIPA, *LPNMTVGETINFOTIP;

#define TreeView_InsertItem(h, lpis) ::platform::views_detail::As<HTREEITEM>(SendMessage((h), TVM_INSERTITEM, 0, (LPARAM)(LPTV_INSERTSTRUCT)(lpis)))
#define TreeView_DeleteItem(h, hitem) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_DELETEITEM, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_DeleteAllItems(h) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT))
#define TreeView_Expand(h, hitem, code) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_EXPAND, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_GetItemRect(h, hitem, prc, code) \
  (*(HTREEITEM*)(prc) = (hitem), ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_GETITEMRECT, (WPARAM)(code), (LPARAM)(RECT*)(prc))))
#define TreeView_GetCount(h) ::platform::views_detail::As<UINT>(SendMessage((h), TVM_GETCOUNT, 0, 0))
#define TreeView_GetIndent(h) ::platform::views_detail::As<UINT>(SendMessage((h), TVM_GETINDENT, 0, 0))
#define TreeView_SetIndent(h, indent) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_SETINDENT, (WPARAM)(indent), 0))
#define TreeView_GetImageList(h, iImage) ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), TVM_GETIMAGELIST, (WPARAM)(iImage), 0))
#define TreeView_SetImageList(h, himl, iImage) \
  ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), TVM_SETIMAGELIST, (WPARAM)(iImage), (LPARAM)(HIMAGELIST)(himl)))
#define TreeView_GetNextItem(h, hitem, code) \
  ::platform::views_detail::As<HTREEITEM>(SendMessage((h), TVM_GETNEXTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_GetChild(h, hitem) TreeView_GetNextItem(h, hitem, TVGN_CHILD)
#define TreeView_GetNextSibling(h, hitem) TreeView_GetNextItem(h, hitem, TVGN_NEXT)
#define TreeView_GetPrevSibling(h, hitem) TreeView_GetNextItem(h, hitem, TVGN_PREVIOUS)
#define TreeView_GetParent(h, hitem) TreeView_GetNextItem(h, hitem, TVGN_PARENT)
#define TreeView_GetFirstVisible(h) TreeView_GetNextItem(h, NULL, TVGN_FIRSTVISIBLE)
#define TreeView_GetNextVisible(h, hitem) TreeView_GetNextItem(h, hitem, TVGN_NEXTVISIBLE)
#define TreeView_GetPrevVisible(h, hitem) TreeView_GetNextItem(h, hitem, TVGN_PREVIOUSVISIBLE)
#define TreeView_GetSelection(h) TreeView_GetNextItem(h, NULL, TVGN_CARET)
#define TreeView_GetDropHilight(h) TreeView_GetNextItem(h, NULL, TVGN_DROPHILITE)
#define TreeView_GetRoot(h) TreeView_GetNextItem(h, NULL, TVGN_ROOT)
#define TreeView_GetLastVisible(h) TreeView_GetNextItem(h, NULL, TVGN_LASTVISIBLE)
#define TreeView_Select(h, hitem, code) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_SELECTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SelectItem(h, hitem) TreeView_Select(h, hitem, TVGN_CARET)
#define TreeView_SelectDropTarget(h, hitem) TreeView_Select(h, hitem, TVGN_DROPHILITE)
#define TreeView_SelectSetFirstVisible(h, hitem) TreeView_Select(h, hitem, TVGN_FIRSTVISIBLE)
#define TreeView_GetItem(h, pitem) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_GETITEM, 0, (LPARAM)(TV_ITEM*)(pitem)))
#define TreeView_SetItem(h, pitem) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_SETITEM, 0, (LPARAM)(const TV_ITEM*)(pitem)))
#define TreeView_EditLabel(h, hitem) ::platform::views_detail::As<HWND>(SendMessage((h), TVM_EDITLABEL, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_GetEditControl(h) ::platform::views_detail::As<HWND>(SendMessage((h), TVM_GETEDITCONTROL, 0, 0))
#define TreeView_GetVisibleCount(h) ::platform::views_detail::As<UINT>(SendMessage((h), TVM_GETVISIBLECOUNT, 0, 0))
#define TreeView_HitTest(h, lpht) ::platform::views_detail::As<HTREEITEM>(SendMessage((h), TVM_HITTEST, 0, (LPARAM)(LPTV_HITTESTINFO)(lpht)))
#define TreeView_CreateDragImage(h, hitem) ::platform::views_detail::As<HIMAGELIST>(SendMessage((h), TVM_CREATEDRAGIMAGE, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SortChildren(h, hitem, recurse) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_SORTCHILDREN, (WPARAM)(recurse), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_EnsureVisible(h, hitem) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_ENSUREVISIBLE, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SortChildrenCB(h, psort, recurse) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_SORTCHILDRENCB, (WPARAM)(recurse), (LPARAM)(LPTV_SORTCB)(psort)))
#define TreeView_EndEditLabelNow(h, fCancel) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_ENDEDITLABELNOW, (WPARAM)(fCancel), 0))
#define TreeView_GetISearchString(h, lpsz) ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_GETISEARCHSTRING, 0, (LPARAM)(LPSTR)(lpsz)))
#define TreeView_SetInsertMark(h, hItem, fAfter) \
  ::platform::views_detail::As<BOOL>(SendMessage((h), TVM_SETINSERTMARK, (WPARAM)(fAfter), (LPARAM)(hItem)))
#define TreeView_SetItemHeight(h, iHeight) ::platform::views_detail::As<int>(SendMessage((h), TVM_SETITEMHEIGHT, (WPARAM)(iHeight), 0))
#define TreeView_GetItemHeight(h) ::platform::views_detail::As<int>(SendMessage((h), TVM_GETITEMHEIGHT, 0, 0))
#define TreeView_SetBkColor(h, clr) ::platform::views_detail::As<COLORREF>(SendMessage((h), TVM_SETBKCOLOR, 0, (LPARAM)(clr)))
#define TreeView_SetTextColor(h, clr) ::platform::views_detail::As<COLORREF>(SendMessage((h), TVM_SETTEXTCOLOR, 0, (LPARAM)(clr)))
#define TreeView_GetBkColor(h) ::platform::views_detail::As<COLORREF>(SendMessage((h), TVM_GETBKCOLOR, 0, 0))
#define TreeView_GetTextColor(h) ::platform::views_detail::As<COLORREF>(SendMessage((h), TVM_GETTEXTCOLOR, 0, 0))
#define TreeView_SetInsertMarkColor(h, clr) ::platform::views_detail::As<COLORREF>(SendMessage((h), TVM_SETINSERTMARKCOLOR, 0, (LPARAM)(clr)))
#define TreeView_GetInsertMarkColor(h) ::platform::views_detail::As<COLORREF>(SendMessage((h), TVM_GETINSERTMARKCOLOR, 0, 0))
#define TreeView_GetItemState(h, hti, mask) ::platform::views_detail::As<UINT>(SendMessage((h), TVM_GETITEMSTATE, (WPARAM)(hti), (LPARAM)(mask)))
#define TreeView_GetCheckState(h, hti) ((((UINT)(SendMessage((h), TVM_GETITEMSTATE, (WPARAM)(hti), TVIS_STATEIMAGEMASK))) >> 12) - 1)
#define TreeView_SetLineColor(h, clr) ::platform::views_detail::As<COLORREF>(SendMessage((h), TVM_SETLINECOLOR, 0, (LPARAM)(clr)))
#define TreeView_GetLineColor(h) ::platform::views_detail::As<COLORREF>(SendMessage((h), TVM_GETLINECOLOR, 0, 0))

inline void TreeView_SetItemState(HWND h, HTREEITEM hti, UINT data, UINT mask) {
  TVITEMA item{};
  item.mask = TVIF_STATE;
  item.hItem = hti;
  item.stateMask = mask;
  item.state = data;
  SendMessage(h, TVM_SETITEM, 0, (LPARAM)&item);
}
inline void TreeView_SetCheckState(HWND h, HTREEITEM hti, BOOL check) {
  TreeView_SetItemState(h, hti, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
}
