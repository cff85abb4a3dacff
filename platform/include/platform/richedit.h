#pragma once
// The rich edit control ("RichEdit20A", also registered as "RICHEDIT" and
// "RICHEDIT50W"): multi-line text with character formats per range (face, size, bold,
// italic, underline, strike-out, colours, links), paragraph alignment, selection, undo and
// redo, the clipboard, plain-text and RTF streaming, and the EM_ and EN_ messages of rich
// edit. Character positions count UTF-16 units, as rich edit does; a paragraph ends with
// a single '\r'. Narrow text in and out is in the system code page; WM_GETTEXT gives
// "\r\n" line ends.
#include "platform/commdlg.h"
#include "platform/objbase.h"
#include "platform/winctl.h"
#include "platform/winuser.h"

extern "C++" {

#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS RICHEDIT_CLASSA
#define RICHEDIT_CLASS10A "RICHEDIT"
#define MSFTEDIT_CLASS "RICHEDIT50W"

// ---- Styles ------------------------------------------------------------------------------

#define ES_SAVESEL 0x00008000
#define ES_SUNKEN 0x00004000
#define ES_DISABLENOSCROLL 0x00002000
#define ES_SELECTIONBAR 0x01000000
#define ES_NOOLEDRAGDROP 0x00000008
#define ES_VERTICAL 0x00400000
#define ES_NOIME 0x00080000
#define ES_SELFIME 0x00040000

// ---- Messages ----------------------------------------------------------------------------

#define EM_CANPASTE (WM_USER + 50)
#define EM_DISPLAYBAND (WM_USER + 51)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXT (WM_USER + 56)
#define EM_FORMATRANGE (WM_USER + 57)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETOLEINTERFACE (WM_USER + 60)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_PASTESPECIAL (WM_USER + 64)
#define EM_REQUESTRESIZE (WM_USER + 65)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_SETOLECALLBACK (WM_USER + 70)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDWORDBREAK (WM_USER + 76)
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)
#define EM_FINDTEXTEX (WM_USER + 79)
#define EM_GETWORDBREAKPROCEX (WM_USER + 80)
#define EM_SETWORDBREAKPROCEX (WM_USER + 81)
#define EM_SETUNDOLIMIT (WM_USER + 82)
#define EM_REDO (WM_USER + 84)
#define EM_CANREDO (WM_USER + 85)
#define EM_GETUNDONAME (WM_USER + 86)
#define EM_GETREDONAME (WM_USER + 87)
#define EM_STOPGROUPTYPING (WM_USER + 88)
#define EM_SETTEXTMODE (WM_USER + 89)
#define EM_GETTEXTMODE (WM_USER + 90)
#define EM_AUTOURLDETECT (WM_USER + 91)
#define EM_GETAUTOURLDETECT (WM_USER + 92)
#define EM_GETTEXTEX (WM_USER + 94)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)
#define EM_SHOWSCROLLBAR (WM_USER + 96)
#define EM_SETTEXTEX (WM_USER + 97)
#define EM_GETSCROLLPOS (WM_USER + 221)
#define EM_SETSCROLLPOS (WM_USER + 222)
#define EM_SETFONTSIZE (WM_USER + 223)
#define EM_GETZOOM (WM_USER + 224)
#define EM_SETZOOM (WM_USER + 225)

// ---- Notifications ---------------------------------------------------------------------

#define EN_MSGFILTER 0x0700
#define EN_REQUESTRESIZE 0x0701
#define EN_SELCHANGE 0x0702
#define EN_DROPFILES 0x0703
#define EN_PROTECTED 0x0704
#define EN_CORRECTTEXT 0x0705
#define EN_STOPNOUNDO 0x0706
#define EN_IMECHANGE 0x0707
#define EN_SAVECLIPBOARD 0x0708
#define EN_OLEOPFAILED 0x0709
#define EN_OBJECTPOSITIONS 0x070a
#define EN_LINK 0x070b
#define EN_DRAGDROPDONE 0x070c

// The event mask (EM_SETEVENTMASK): a rich edit sends only what the mask asks for
// (EN_SETFOCUS, EN_KILLFOCUS and EN_MAXTEXT always).
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_SCROLLEVENTS 0x00000008
#define ENM_DRAGDROPDONE 0x00000010
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_REQUESTRESIZE 0x00040000
#define ENM_SELCHANGE 0x00080000
#define ENM_DROPFILES 0x00100000
#define ENM_PROTECTED 0x00200000
#define ENM_CORRECTTEXT 0x00400000
#define ENM_IMECHANGE 0x00800000
#define ENM_LANGCHANGE 0x01000000
#define ENM_OBJECTPOSITIONS 0x02000000
#define ENM_LINK 0x04000000

// EM_SETOPTIONS.
#define ECOOP_SET 0x0001
#define ECOOP_OR 0x0002
#define ECOOP_AND 0x0003
#define ECOOP_XOR 0x0004
#define ECO_AUTOWORDSELECTION 0x00000001
#define ECO_AUTOVSCROLL 0x00000040
#define ECO_AUTOHSCROLL 0x00000080
#define ECO_NOHIDESEL 0x00000100
#define ECO_READONLY 0x00000800
#define ECO_WANTRETURN 0x00001000
#define ECO_SAVESEL 0x00008000
#define ECO_SELECTIONBAR 0x01000000
#define ECO_VERTICAL 0x00400000

// ---- Character formats -----------------------------------------------------------------

#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SMALLCAPS 0x00000040
#define CFM_ALLCAPS 0x00000080
#define CFM_HIDDEN 0x00000100
#define CFM_OUTLINE 0x00000200
#define CFM_SHADOW 0x00000400
#define CFM_EMBOSS 0x00000800
#define CFM_IMPRINT 0x00001000
#define CFM_DISABLED 0x00002000
#define CFM_REVISED 0x00004000
#define CFM_REVAUTHOR 0x00008000
#define CFE_SUBSCRIPT 0x00010000
#define CFE_SUPERSCRIPT 0x00020000
#define CFM_SUBSCRIPT (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)
#define CFM_SUPERSCRIPT CFM_SUBSCRIPT
#define CFM_ANIMATION 0x00040000
#define CFM_STYLE 0x00080000
#define CFM_KERNING 0x00100000
#define CFM_SPACING 0x00200000
#define CFM_WEIGHT 0x00400000
#define CFM_UNDERLINETYPE 0x00800000
#define CFM_LCID 0x02000000
#define CFM_BACKCOLOR 0x04000000
#define CFM_CHARSET 0x08000000
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000
#define CFM_EFFECTS (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFE_PROTECTED | CFM_LINK)
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)

#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
#define CFE_AUTOBACKCOLOR CFM_BACKCOLOR
#define CFE_AUTOCOLOR 0x40000000

// EM_SETCHARFORMAT: where the format goes (SCF_DEFAULT: the control's default).
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004
#define SCF_USEUIRULES 0x0008

#define yHeightCharPtsMost 1638

// Heights and offsets in twips (1/1440 inch).
typedef struct _charformatA {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  char szFaceName[LF_FACESIZE];
} CHARFORMATA, CHARFORMAT;
typedef struct _charformatW {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  WCHAR szFaceName[LF_FACESIZE];
} CHARFORMATW;

struct CHARFORMAT2A : CHARFORMATA {
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  LCID lcid;
  DWORD dwReserved;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bReserved1;
};
struct CHARFORMAT2W : CHARFORMATW {
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  LCID lcid;
  DWORD dwReserved;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bReserved1;
};
typedef CHARFORMAT2A CHARFORMAT2;

// ---- Paragraph formats -------------------------------------------------------------------

#define MAX_TAB_STOPS 32
#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_TABSTOPS 0x00000010
#define PFM_NUMBERING 0x00000020
#define PFM_OFFSETINDENT 0x80000000
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFA_JUSTIFY 4

// Indents in twips.
typedef struct _paraformat {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wEffects;
  LONG dxStartIndent;
  LONG dxRightIndent;
  LONG dxOffset;
  WORD wAlignment;
  SHORT cTabCount;
  LONG rgxTabs[MAX_TAB_STOPS];
} PARAFORMAT;
struct PARAFORMAT2 : PARAFORMAT {
  LONG dySpaceBefore;
  LONG dySpaceAfter;
  LONG dyLineSpacing;
  SHORT sStyle;
  BYTE bLineSpacingRule;
  BYTE bOutlineLevel;
  WORD wShadingWeight;
  WORD wShadingStyle;
  WORD wNumberingStart;
  WORD wNumberingStyle;
  WORD wNumberingTab;
  WORD wBorderSpace;
  WORD wBorderWidth;
  WORD wBorders;
};

// ---- Ranges, search, text ------------------------------------------------------------------

typedef struct _charrange {
  LONG cpMin;
  LONG cpMax;  // -1: the end of the text
} CHARRANGE;

typedef struct _textrangeA {
  CHARRANGE chrg;
  LPSTR lpstrText;  // room for the range in the system code page and a NUL
} TEXTRANGEA, TEXTRANGE;

typedef struct _findtextA {
  CHARRANGE chrg;
  LPCSTR lpstrText;
} FINDTEXTA, FINDTEXT;

typedef struct _findtextexA {
  CHARRANGE chrg;
  LPCSTR lpstrText;
  CHARRANGE chrgText;  // out: the match
} FINDTEXTEXA, FINDTEXTEX;

// Word breaks (EM_FINDWORDBREAK).
#define WB_CLASSIFY 3
#define WB_MOVEWORDLEFT 4
#define WB_MOVEWORDRIGHT 5
#define WB_LEFTBREAK 6
#define WB_RIGHTBREAK 7
#define WB_MOVEWORDPREV 4
#define WB_MOVEWORDNEXT 5
#define WB_PREVBREAK 6
#define WB_NEXTBREAK 7

// EM_GETTEXTEX, EM_GETTEXTLENGTHEX, EM_SETTEXTEX. Code page 1200 is UTF-16.
#define GT_DEFAULT 0
#define GT_USECRLF 1
#define GT_SELECTION 2
#define GT_RAWTEXT 4
#define GT_NOHIDDENTEXT 8
typedef struct _gettextex {
  DWORD cb;  // bytes of the buffer
  DWORD flags;
  UINT codepage;
  LPCSTR lpDefaultChar;
  LPBOOL lpUsedDefChar;
} GETTEXTEX;
#define GTL_DEFAULT 0
#define GTL_USECRLF 1
#define GTL_PRECISE 2
#define GTL_CLOSE 4
#define GTL_NUMCHARS 8
#define GTL_NUMBYTES 16
typedef struct _gettextlengthex {
  DWORD flags;
  UINT codepage;
} GETTEXTLENGTHEX;
#define ST_DEFAULT 0
#define ST_KEEPUNDO 1
#define ST_SELECTION 2
#define ST_NEWCHARS 4
typedef struct _settextex {
  DWORD flags;
  UINT codepage;
} SETTEXTEX;

// Text modes (EM_SETTEXTMODE, only while the control is empty).
#define TM_PLAINTEXT 1
#define TM_RICHTEXT 2
#define TM_SINGLELEVELUNDO 4
#define TM_MULTILEVELUNDO 8
#define TM_SINGLECODEPAGE 16
#define TM_MULTICODEPAGE 32

// ---- Streams ------------------------------------------------------------------------------

// The callback moves up to cb bytes; *pcb says how many it moved (0 at the end). A
// non-zero answer stops the stream and becomes dwError.
typedef DWORD(CALLBACK* EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
typedef struct _editstream {
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
} EDITSTREAM;

#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SF_RTFNOOBJS 0x0003
#define SF_TEXTIZED 0x0004
#define SF_UNICODE 0x0010
#define SF_USECODEPAGE 0x0020
#define SFF_PLAINRTF 0x4000
#define SFF_SELECTION 0x8000

// ---- Notification records ----------------------------------------------------------------

typedef struct _selchange {
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp;
} SELCHANGE;
#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
#define SEL_OBJECT 0x0002
#define SEL_MULTICHAR 0x0004
#define SEL_MULTIOBJECT 0x0008

// EN_MSGFILTER: a non-zero answer keeps the message from the control.
typedef struct _msgfilter {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
} MSGFILTER;

typedef struct _enlink {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  CHARRANGE chrg;
} ENLINK;

// EN_PROTECTED: a non-zero answer refuses the change.
typedef struct _enprotected {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  CHARRANGE chrg;
} ENPROTECTED;

typedef struct _reqresize {
  NMHDR nmhdr;
  RECT rc;
} REQRESIZE;

// ---- Printing ------------------------------------------------------------------------------

// EM_FORMATRANGE: rectangles in twips; the answer is the first character that did not fit.
typedef struct _formatrange {
  HDC hdc;
  HDC hdcTarget;
  RECT rc;
  RECT rcPage;
  CHARRANGE chrg;
} FORMATRANGE;

// ---- OLE ---------------------------------------------------------------------------------

interface IOleClientSite;
interface IStorage;
interface IOleObject;
interface IDataObject;
interface IOleInPlaceFrame;
interface IOleInPlaceUIWindow;
typedef IOleClientSite* LPOLECLIENTSITE;
typedef IStorage* LPSTORAGE;
typedef IOleObject* LPOLEOBJECT;
typedef IDataObject* LPDATAOBJECT;
typedef WORD CLIPFORMAT;

typedef struct _reobject {
  DWORD cbStruct;
  LONG cp;
  CLSID clsid;
  LPOLEOBJECT poleobj;
  LPSTORAGE pstg;
  LPOLECLIENTSITE polesite;
  SIZEL sizel;
  DWORD dvaspect;
  DWORD dwFlags;
  DWORD dwUser;
} REOBJECT;
#define REO_GETOBJ_NO_INTERFACES 0x00000000
#define REO_CP_SELECTION ((ULONG)-1)

// The control's OLE interface (EM_GETOLEINTERFACE). Embedded objects are not kept: the
// object count is 0 and inserting answers E_NOTIMPL.
interface IRichEditOle : public IUnknown {
  STDMETHOD(GetClientSite)(LPOLECLIENTSITE* site) PURE;
  STDMETHOD_(LONG, GetObjectCount)() PURE;
  STDMETHOD_(LONG, GetLinkCount)() PURE;
  STDMETHOD(GetObject)(LONG index, REOBJECT* object, DWORD flags) PURE;
  STDMETHOD(InsertObject)(REOBJECT* object) PURE;
  STDMETHOD(ConvertObject)(LONG index, REFCLSID clsidNew, LPCSTR userTypeNew) PURE;
  STDMETHOD(ActivateAs)(REFCLSID clsid, REFCLSID clsidAs) PURE;
  STDMETHOD(SetHostNames)(LPCSTR app, LPCSTR obj) PURE;
  STDMETHOD(SetLinkAvailable)(LONG index, BOOL available) PURE;
  STDMETHOD(SetDvaspect)(LONG index, DWORD dvaspect) PURE;
  STDMETHOD(HandsOffStorage)(LONG index) PURE;
  STDMETHOD(SaveCompleted)(LONG index, LPSTORAGE storage) PURE;
  STDMETHOD(InPlaceDeactivate)() PURE;
  STDMETHOD(ContextSensitiveHelp)(BOOL enterMode) PURE;
  STDMETHOD(GetClipboardData)(CHARRANGE* range, DWORD reco, LPDATAOBJECT* data) PURE;
  STDMETHOD(ImportDataObject)(LPDATAOBJECT data, CLIPFORMAT format, HGLOBAL picture) PURE;
};
typedef IRichEditOle* LPRICHEDITOLE;
DEFINE_GUID(IID_IRichEditOle, 0x00020D00, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
PLATFORM_ASSOCIATE_IID(IRichEditOle, IID_IRichEditOle);

// The program's callback (EM_SETOLECALLBACK); the control holds a reference to it.
interface IRichEditOleCallback : public IUnknown {
  STDMETHOD(GetNewStorage)(LPSTORAGE* storage) PURE;
  STDMETHOD(GetInPlaceContext)(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, void* frameInfo) PURE;
  STDMETHOD(ShowContainerUI)(BOOL show) PURE;
  STDMETHOD(QueryInsertObject)(LPCLSID clsid, LPSTORAGE storage, LONG cp) PURE;
  STDMETHOD(DeleteObject)(LPOLEOBJECT object) PURE;
  STDMETHOD(QueryAcceptData)(LPDATAOBJECT data, CLIPFORMAT* format, DWORD reco, BOOL really, HGLOBAL picture) PURE;
  STDMETHOD(ContextSensitiveHelp)(BOOL enterMode) PURE;
  STDMETHOD(GetClipboardData)(CHARRANGE* range, DWORD reco, LPDATAOBJECT* data) PURE;
  STDMETHOD(GetDragDropEffect)(BOOL drag, DWORD keyState, LPDWORD effect) PURE;
  STDMETHOD(GetContextMenu)(WORD selType, LPOLEOBJECT object, CHARRANGE* selection, HMENU* menu) PURE;
};
typedef IRichEditOleCallback* LPRICHEDITOLECALLBACK;
DEFINE_GUID(IID_IRichEditOleCallback, 0x00020D03, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
PLATFORM_ASSOCIATE_IID(IRichEditOleCallback, IID_IRichEditOleCallback);

}  // extern "C++"
