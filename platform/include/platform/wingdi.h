/*
 * Declares the C-style GDI interface of the platform layer: plain records, numeric constants and
 * exported functions that work on opaque handles. A program obtains a device context, selects
 * pens, brushes, fonts, bitmaps or clip regions into it, draws through it, then puts the earlier
 * objects back before deleting its own. The context carries the state the calls share, such as
 * colours, mapping mode, current position and path, so the order of calls matters. Text records
 * and functions exist under their plain names in the char form, with the A names as aliases and a
 * few W functions beside them. Printing uses the same drawing calls, bracketed by document and
 * page calls, while the spooler part reports on printers and jobs.
 */
#pragma once
// GDI: device contexts, pens, brushes, fonts, bitmaps, regions, drawing, text, icons,
// cursors, printing; and the USER drawing helpers (FillRect, DrawText, DrawEdge ...).
#include "platform/winuser.h"

// One export macro for the functions below, so their linkage can be changed here instead of at
// each declaration.
#define PLATFORM_GDI_API PLATFORM_EXPORT

// ---- Records -------------------------------------------------------------------------

typedef struct tagRGBQUAD {
  // Blue comes first, the reverse of a COLORREF, which keeps red in its low byte. Copying one type
  // over the other as a raw DWORD swaps red and blue.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

#pragma pack(push, 2)
// The first bytes of a .bmp file, read and written as they lie in memory. The two-byte packing
// puts bfSize directly after bfType, at offset 2; with natural alignment it would move to offset 4
// and the record would grow from 14 to 16 bytes.
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Distance from the start of the file to the pixel rows. A 24-bit image without a colour table
  // has 14 + 40 = 54 here.
  DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)
// Stops the build if the packing is lost, since a wrong size would shift the fields read from a
// file.
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// Describes the pixels of a device-independent bitmap. Rows are padded to four bytes: stride =
// ((biWidth * biBitCount + 31) / 32) * 4, so 10 pixels at 24 bits give (240 + 31) / 32 = 8, times
// 4 = 32 bytes, not 30.
typedef struct tagBITMAPINFOHEADER {
  // Set this to the size of the header before passing the record on; it is how a reader tells one
  // header version from another.
  DWORD biSize;
  LONG biWidth;
  // The sign gives the row order: positive means the first row in memory is the bottom one,
  // negative means it is the top one. Take the absolute value before using it as a row count.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for BI_RGB data, so compute the size from the stride and height instead of relying on
  // it there.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // For 1, 4 and 8 bits per pixel, 0 means a full colour table of 2 to the power biBitCount
  // entries, not an empty one.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Header followed directly by the colour table. The array is declared with one element but runs on
// past the record, so allocate by need: 256 colours take 40 + 256 * 4 = 1064 bytes, while sizeof
// gives 44. With BI_BITFIELDS the same place holds colour masks.
typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

// Describes a bitmap to CreateBitmapIndirect and receives the answer of GetObject. For a
// device-dependent bitmap rows are padded to two bytes, unlike the four of a DIB: 10 pixels at 1
// bit take 2 bytes.
typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  // After GetObject this points to the pixels for a DIB section and is null for a device-dependent
  // bitmap.
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// What GetObject fills for a bitmap from CreateDIBSection when given room for the whole record. It
// begins with a BITMAP, so asking with the smaller size still gives the common part.
typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // A POINT, though the pen width is just its x; y is not used.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Its meaning follows lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN, a
  // packed DIB for the DIB pattern styles, ignored for solid and null brushes. It is pointer-sized
  // because it must be able to hold a handle or address.
  ULONG_PTR lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

// What GetObject gives for a pen from ExtCreatePen. Its length varies with elpNumEntries, so ask
// GetObject for the size first instead of using sizeof.
typedef struct tagEXTLOGPEN {
  DWORD elpPenStyle;
  DWORD elpWidth;
  UINT elpBrushStyle;
  COLORREF elpColor;
  ULONG_PTR elpHatch;
  DWORD elpNumEntries;
  DWORD elpStyleEntry[1];
} EXTLOGPEN, *LPEXTLOGPEN;

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64
// The description a font is chosen by. It is a request, not a result: the mapper picks the closest
// font it has, and GetTextFace and GetTextMetrics tell what was really selected.
typedef struct tagLOGFONTA {
  // Negative asks for a character (em) height, positive for a cell height that includes internal
  // leading, 0 for a default. For 10 points at 96 dpi use -MulDiv(10, 96, 72) = -13.
  LONG lfHeight;
  LONG lfWidth;
  // Tenths of a degree, counter-clockwise: 900 makes the text run upwards. In the compatible
  // graphics mode keep lfOrientation equal to it.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The 32 bytes include the terminating zero, so a face name has at most 31 characters.
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, LOGFONT, *PLOGFONT, *LPLOGFONT, *LPLOGFONTA;

// Measurements of the selected font in logical units. tmHeight is tmAscent + tmDescent; external
// leading is outside it, so the line distance is tmHeight + tmExternalLeading. With ascent 13,
// descent 3 and leading 1, lines lie 17 apart.
typedef struct tagTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  // The low four bits hold the TMPF_ flags and the high four the FF_ family.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, TEXTMETRIC, *PTEXTMETRIC, *LPTEXTMETRIC;

// Repeats the TEXTMETRICA fields in the same order and adds its own after them. A font callback
// receives a TEXTMETRICA pointer and can cast it to this for TrueType fonts, so the shared part
// must stay identical in both records.
typedef struct tagNEWTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICA, NEWTEXTMETRIC, *LPNEWTEXTMETRIC;

// Bit sets telling what a font covers: 128 bits for Unicode ranges and 64 for code pages.
typedef struct tagFONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
} FONTSIGNATURE;

typedef struct tagNEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXA, NEWTEXTMETRICEX;

// Starts with a LOGFONTA, so the pointer a font callback receives can be cast to it during
// EnumFontFamiliesEx. The script name comes last, which makes the shorter ENUMLOGFONTA a prefix of
// this record.
typedef struct tagENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
  BYTE elfScript[LF_FACESIZE];
} ENUMLOGFONTEXA, ENUMLOGFONTEX, *LPENUMLOGFONTEX;

typedef struct tagENUMLOGFONTA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
} ENUMLOGFONTA, ENUMLOGFONT, *LPENUMLOGFONT;

// Called once for each font found, with the type as RASTER_FONTTYPE, DEVICE_FONTTYPE or
// TRUETYPE_FONTTYPE bits. Return nonzero to go on and 0 to stop. Check the type before casting
// either record to its longer form.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);
typedef FONTENUMPROCA FONTENUMPROC;

// Splits a character's advance into space before, ink and space after. The advance is A + B + C,
// and A and C may be negative where the glyph overhangs: -1 + 8 + 2 = 9.
typedef struct _ABC {
  int abcA;
  UINT abcB;
  int abcC;
} ABC, *LPABC;

// Extra input and output of DrawTextEx. Set cbSize first; uiLengthDrawn comes back as the number
// of characters processed. The tab length counts average character widths.
typedef struct tagDRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  // Applied on top of any per-pixel alpha: 255 leaves the source at full strength, 0 makes it
  // invisible.
  BYTE SourceConstantAlpha;
  // With AC_SRC_ALPHA the source must be 32-bit with colours already multiplied by alpha: red 200
  // at alpha 128 is stored as 200 * 128 / 255, about 100.
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

typedef USHORT COLOR16;
// A corner of a gradient. Colour channels have 16 bits, so an 8-bit value goes in the high byte:
// 0x80 becomes 0x8000. Passing 0x80 itself gives almost black.
typedef struct _TRIVERTEX {
  LONG x;
  LONG y;
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX;
// The members are indices into the TRIVERTEX array given to GradientFill, not coordinates, so
// several shapes can share one vertex. The triangle record works the same way.
typedef struct _GRADIENT_RECT {
  ULONG UpperLeft;
  ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT;
typedef struct _GRADIENT_TRIANGLE {
  ULONG Vertex1;
  ULONG Vertex2;
  ULONG Vertex3;
} GRADIENT_TRIANGLE, *PGRADIENT_TRIANGLE;

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;
// Header of a palette with palNumEntries entries running on past the one declared. Allocate for
// the real count before filling it.
typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

// Parts of an icon or cursor. fIcon TRUE means icon and FALSE cursor; the hotspot matters for a
// cursor, while an icon uses its centre.
typedef struct _ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  // When hbmColor is null this bitmap is twice the image height: the AND mask in the upper half
  // and the XOR mask in the lower.
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

// Precedes the rectangles of a region. dwSize is the size of this header, 32 bytes, and nCount the
// number of RECTs after it, so three rectangles need 32 + 3 * 16 = 80 bytes.
typedef struct _RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER;
typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
} RGNDATA, *LPRGNDATA;

// Maps x' = x * eM11 + y * eM21 + eDx and y' = x * eM12 + y * eM22 + eDy. With both diagonal
// values 2, the others 0 and eDx 10, (3, 4) becomes (16, 8).
typedef struct tagXFORM {
  FLOAT eM11;
  FLOAT eM12;
  FLOAT eM21;
  FLOAT eM22;
  FLOAT eDx;
  FLOAT eDy;
} XFORM, *LPXFORM;

// Printing.
#define CCHFORMNAME 32
// Printer or display settings. A value counts when its DM_ bit is set in dmFields, so set the bit
// together with the member or the setting can be ignored.
typedef struct _devicemodeA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  // Bytes of private driver data directly behind the record. Copy dmSize + dmDriverExtra bytes,
  // since sizeof alone would cut the data off.
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;  // tenths of a millimetre
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  // Negative values are the DMRES_ quality levels, so test the sign before using it as a
  // resolution.
  short dmPrintQuality;  // dots per inch when positive
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
} DEVMODEA, DEVMODE, *PDEVMODE, *LPDEVMODE, *LPDEVMODEA;

// Called during printing so the program can handle messages; return TRUE to continue and FALSE to
// cancel the job.
typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);
typedef struct _DOCINFOA {
  // Must hold the size of the record before StartDoc is called.
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;  // the PDF file; null: the document name with ".pdf" in the current directory
  LPCSTR lpszDatatype;
  DWORD fwType;
} DOCINFOA, DOCINFO, *LPDOCINFO;

// The EnumPrinters records differ by level, and the number in the name is the level to ask for.
// Their string pointers lead into the caller's buffer, so copy what you need before freeing it.
typedef struct _PRINTER_INFO_1A {
  DWORD Flags;
  LPSTR pDescription;
  LPSTR pName;
  LPSTR pComment;
} PRINTER_INFO_1A, PRINTER_INFO_1;
typedef struct _PRINTER_INFO_2A {
  LPSTR pServerName;
  LPSTR pPrinterName;
  LPSTR pShareName;
  LPSTR pPortName;
  LPSTR pDriverName;
  LPSTR pComment;
  LPSTR pLocation;
  LPDEVMODEA pDevMode;
  LPSTR pSepFile;
  LPSTR pPrintProcessor;
  LPSTR pDatatype;
  LPSTR pParameters;
  PVOID pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
} PRINTER_INFO_2A, PRINTER_INFO_2;
typedef struct _PRINTER_INFO_4A {
  LPSTR pPrinterName;
  LPSTR pServerName;
  DWORD Attributes;
} PRINTER_INFO_4A, PRINTER_INFO_4;

// ---- Constants -----------------------------------------------------------------------

// Object types.
#define OBJ_PEN 1
// These are the values GetObjectType returns and GetCurrentObject takes. They start at 1, which
// leaves 0 free to mean failure.
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13
// Error value for calls whose 0 or null already has another meaning, as when SelectObject is given
// a region. Testing for null alone misses it.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
// The indices pass over 9, so a loop over the stock objects must accept a null handle.
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
// These two stand for a colour kept in the device context, changed by SetDCBrushColor and
// SetDCPenColor without creating new objects.
#define DC_BRUSH 18
#define DC_PEN 19

// Pens.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
// A pen style packs four fields into one DWORD. PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT |
// PS_JOIN_MITER is 0x00012201; the masks give back 0x10000, 1, 0x200 and 0x2000. Solid, round and
// cosmetic are 0, so compare the masked field instead of testing a bit.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// Brushes.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define BS_PATTERN8X8 7
#define BS_DIBPATTERN8X8 8
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
#define DIB_RGB_COLORS 0
// With this the colour table holds 16-bit indices into the selected palette in place of RGBQUAD
// entries, so both the meaning and the size of the table change.
#define DIB_PAL_COLORS 1

// Fonts.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family sits in the upper four bits and the pitch in the low two, so both fit one byte:
// FF_SWISS | VARIABLE_PITCH is 0x22.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)
// The sense is reversed: in tmPitchAndFamily this bit is set for a variable-pitch font and clear
// for a fixed-pitch one.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// Bitmaps.
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
// The colour layout is given by three DWORD masks for red, green and blue after the header, where
// the colour table would otherwise begin.
#define BI_BITFIELDS 3L
#define BI_JPEG 4L
#define BI_PNG 5L

// Background modes, fill modes, stretch modes, arc direction, graphics modes.
#define TRANSPARENT 1
#define OPAQUE 2
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
// Older names for the same four modes, kept equal through aliases so either set can be passed to
// SetStretchBltMode.
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2
#define GM_COMPATIBLE 1
#define GM_ADVANCED 2

// Binary raster operations.
#define R2_BLACK 1
// Each code is a truth table plus 1, with pen as binary 1100 and destination as 1010. XOR of the
// two is 0110 = 6, so R2_XORPEN is 7; the pen alone is 12, so R2_COPYPEN is 13.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations.
#define SRCCOPY (DWORD)0x00CC0020
// Bits 16 to 23 are the truth table of pattern 0xF0, source 0xCC and destination 0xAA. SRCPAINT is
// 0xCC | 0xAA = 0xEE, SRCAND is 0xCC & 0xAA = 0x88 and PATINVERT is 0xF0 ^ 0xAA = 0x5A. The low
// word belongs to the code too, so pass the whole value.
#define SRCPAINT (DWORD)0x00EE0086
#define SRCAND (DWORD)0x008800C6
#define SRCINVERT (DWORD)0x00660046
#define SRCERASE (DWORD)0x00440328
#define NOTSRCCOPY (DWORD)0x00330008
#define NOTSRCERASE (DWORD)0x001100A6
#define MERGECOPY (DWORD)0x00C000CA
#define MERGEPAINT (DWORD)0x00BB0226
#define PATCOPY (DWORD)0x00F00021
#define PATPAINT (DWORD)0x00FB0A09
#define PATINVERT (DWORD)0x005A0049
#define DSTINVERT (DWORD)0x00550009
#define BLACKNESS (DWORD)0x00000042
#define WHITENESS (DWORD)0x00FF0062
// This and CAPTUREBLT are flags to be ORed into a raster operation, not operations themselves.
#define NOMIRRORBITMAP (DWORD)0x80000000
#define CAPTUREBLT (DWORD)0x40000000
// Packs two operations for MaskBlt: fore applies where the mask bit is 1, back where it is 0. The
// shift moves the table byte of back to the top and the mask drops the rest. MAKEROP4(SRCCOPY,
// PATCOPY): 0x00F00021 << 8 leaves 0xF0000000, and ORing in SRCCOPY gives 0xF0CC0020.
#define MAKEROP4(fore, back) (DWORD)((((back) << 8) & 0xFF000000) | (fore))

#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002

// Mapping modes.
#define MM_TEXT 1
// From here to MM_TWIPS the units are physical sizes and y grows upwards, whereas MM_TEXT uses
// pixels with y growing downwards.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
// The last two modes take their scale from the window and viewport extents. For MM_ISOTROPIC set
// the window extent before the viewport extent, because the viewport is adjusted to keep both axes
// equal.
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Region combination.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The order of operands matters here: the result is the first region less the second. RGN_COPY
// takes the first and ignores the second.
#define RGN_DIFF 4
#define RGN_COPY 5

// Text alignment and ExtTextOut.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// The value contains the TA_RIGHT bit, as TA_BASELINE contains the TA_BOTTOM bit. Mask with
// TA_CENTER or TA_BASELINE and compare the result; a single-bit test takes centred text for
// right-aligned.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
// 24 + 6 + 1 + 256 = 287; adding works because these groups share no bits.
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010
#define ETO_RTLREADING 0x0080
#define ETO_IGNORELANGUAGE 0x1000
#define ETO_PDY 0x2000

// DrawText.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Vertical centring and bottom alignment take effect together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// In DrawText the tab length is then taken from bits 8 to 15 of the format, the bits that
// DT_NOCLIP, DT_EXTERNALLEADING, DT_CALCRECT and DT_NOPREFIX normally use, so they cannot be
// combined there. DrawTextEx has iTabLength for this.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures without drawing: the rectangle is changed to fit the text. Multi-line text keeps the
// given width and extends the bottom, so set the width first.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
// Writes the shortened text back to the caller's string when an ellipsis flag applies, so the
// string must be writable and have room for a few more characters.
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// Device capabilities.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
// HORZSIZE and VERTSIZE are in millimetres, HORZRES and VERTRES in pixels.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
// Pixels per logical inch, the value to use when turning point sizes into font heights.
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
// Full sheet size in device units. The printable area starts PHYSICALOFFSETX and PHYSICALOFFSETY
// inside it, so subtract those offsets to place something relative to the paper edge.
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119
#define SHADEBLENDCAPS 120
// Results of the TECHNOLOGY query. They share the DT_ prefix with the DrawText flags but not their
// meaning: DT_RASDISPLAY and DT_CENTER are both 1.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// System colours (GetSysColor), classic values.
#define COLOR_SCROLLBAR 0
// Where a window class or FillRect accepts a colour index in place of a brush, pass the index plus
// 1, as (HBRUSH)(COLOR_WINDOW + 1). The added 1 keeps index 0 apart from a null brush.
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
// Outer and inner lines combine freely into the EDGE_ styles: etched is sunken outside and raised
// inside, 0x0002 | 0x0004 = 6, and bump is the opposite, 0x0001 | 0x0008 = 9.
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
// Makes DrawEdge shrink the caller's rectangle to the area left inside the edges, which is why
// that parameter is not const.
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// DrawFrameControl.
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFC_POPUPMENU 5
// The low state values are reused from type to type: 1 is a minimise button, a check mark or a
// down arrow depending on the DFC_ type. The values from DFCS_INACTIVE upwards are separate flags
// to be ORed in.
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_MENUARROW 0x0000
#define DFCS_MENUCHECK 0x0001
#define DFCS_MENUBULLET 0x0002
#define DFCS_MENUARROWRIGHT 0x0004
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_SCROLLSIZEGRIPRIGHT 0x0010
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIOIMAGE 0x0001
#define DFCS_BUTTONRADIOMASK 0x0002
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_TRANSPARENT 0x0800
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// DrawState.
#define DST_COMPLEX 0x0000
// The low values select the kind of content and the DSS_ bits the effect, ORed into the one flags
// argument of DrawState.
#define DST_TEXT 0x0001
#define DST_PREFIXTEXT 0x0002
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_UNION 0x0010
#define DSS_DISABLED 0x0020
#define DSS_MONO 0x0080
#define DSS_HIDEPREFIX 0x0200
#define DSS_PREFIXONLY 0x0400
#define DSS_RIGHT 0x8000
// Draws the image for DST_COMPLEX within cx by cy and returns TRUE on success.
typedef BOOL(CALLBACK* DRAWSTATEPROC)(HDC dc, LPARAM data, WPARAM wData, int cx, int cy);

// Icons, cursors, images.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
// DI_MASK | DI_IMAGE, the usual way to draw an icon with its transparent parts left out.
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
// With a width or height of 0, uses the system icon size; without this flag 0 means the actual
// size of the image.
#define DI_DEFAULTSIZE 0x0008
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_COLOR 0x00000002
#define LR_COPYRETURNORG 0x00000004
#define LR_COPYDELETEORG 0x00000008
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
// Gives a handle shared between callers, which they must not destroy. Without it each LoadImage
// result belongs to the caller.
#define LR_SHARED 0x00008000
// Predefined resource numbers carried in a string pointer by MAKEINTRESOURCE; they must not be
// read as text. IDC_ARROW and IDI_APPLICATION are both 32512, so it is the choice of LoadCursor or
// LoadIcon that decides what is loaded.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// PrintWindow, WM_PRINT.
#define PW_CLIENTONLY 0x00000001
// Bits for the lParam of WM_PRINT, telling the window which of its parts to draw into the given
// context.
#define PRF_CHECKVISIBLE 0x00000001L
#define PRF_NONCLIENT 0x00000002L
#define PRF_CLIENT 0x00000004L
#define PRF_ERASEBKGND 0x00000008L
#define PRF_CHILDREN 0x00000010L
#define PRF_OWNED 0x00000020L

// Printers.
#define PRINTER_ENUM_DEFAULT 0x00000001
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_NAME 0x00000008
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040
// Each bit marks one DEVMODE member as valid in dmFields. To ask for two A4 copies set dmPaperSize
// and dmCopies and OR in DM_PAPERSIZE | DM_COPIES = 0x102.
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_POSITION 0x00000020L
#define DM_NUP 0x00000040L
#define DM_DISPLAYORIENTATION 0x00000080L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L
#define DM_LOGPIXELS 0x00020000L
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L
#define DM_ICMMETHOD 0x00800000L
#define DM_ICMINTENT 0x01000000L
#define DM_MEDIATYPE 0x02000000L
#define DM_DITHERTYPE 0x04000000L
#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1
#define DMDUP_SIMPLEX 1
#define DMDUP_VERTICAL 2
#define DMDUP_HORIZONTAL 3
#define DMBIN_UPPER 1
#define DMBIN_ONLYONE 1
#define DMBIN_LOWER 2
#define DMBIN_MIDDLE 3
#define DMBIN_MANUAL 4
#define DMBIN_ENVELOPE 5
#define DMBIN_AUTO 7
#define DMBIN_TRACTOR 8
#define DMBIN_LARGECAPACITY 11
#define DMBIN_CASSETTE 14
#define DMBIN_FORMSOURCE 15
#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B5 13
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
// Failure value of the printing calls. Success is a positive result, so test for <= 0 instead of
// for zero.
#define SP_ERROR (-1)

// ---- Device contexts -----------------------------------------------------------------

PLATFORM_GDI_API HDC WINAPI CreateCompatibleDC(HDC dc);
PLATFORM_GDI_API HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode);
// An information context answers queries such as GetDeviceCaps and font measurements but is not
// meant for drawing.
PLATFORM_GDI_API HDC WINAPI CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode);
#define CreateDCA CreateDC
#define CreateICA CreateIC
// For contexts made by the Create functions; one obtained from GetDC goes back through ReleaseDC.
// Select the original objects back first, because an object still selected cannot be deleted
// properly.
PLATFORM_GDI_API BOOL WINAPI DeleteDC(HDC dc);
PLATFORM_GDI_API HDC WINAPI ResetDC(HDC dc, const DEVMODEA* mode);
// Pushes the context state on a stack and returns its level, 0 on failure.
PLATFORM_GDI_API int WINAPI SaveDC(HDC dc);
// A positive value names a level from SaveDC, a negative one counts back from the newest. After
// three saves -1 restores the third, while 1 restores the first and discards the later two.
PLATFORM_GDI_API BOOL WINAPI RestoreDC(HDC dc, int saved);
PLATFORM_GDI_API int WINAPI GetDeviceCaps(HDC dc, int index);
// Returns the object it replaces; keep that and select it back before deleting yours. A bitmap can
// be selected into memory contexts alone, and into one at a time. For a region the result is its
// complexity, not a handle.
PLATFORM_GDI_API HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ obj);
PLATFORM_GDI_API HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
PLATFORM_GDI_API int WINAPI SetMapMode(HDC dc, int mode);
PLATFORM_GDI_API int WINAPI GetMapMode(HDC dc);
// Device = (logical - window origin) * viewport extent / window extent + viewport origin. For
// logical 150, window origin 100, extents 2 to 1 and viewport origin 10, the result is 50 * 2 + 10
// = 110.
PLATFORM_GDI_API BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
PLATFORM_GDI_API BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT org);
PLATFORM_GDI_API BOOL WINAPI OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old);
PLATFORM_GDI_API BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
PLATFORM_GDI_API BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT org);
PLATFORM_GDI_API BOOL WINAPI OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old);
// Extents count in MM_ISOTROPIC and MM_ANISOTROPIC; the fixed mapping modes ignore attempts to set
// them.
PLATFORM_GDI_API BOOL WINAPI SetViewportExtEx(HDC dc, int x, int y, LPSIZE old);
PLATFORM_GDI_API BOOL WINAPI GetViewportExtEx(HDC dc, LPSIZE ext);
PLATFORM_GDI_API BOOL WINAPI SetWindowExtEx(HDC dc, int x, int y, LPSIZE old);
PLATFORM_GDI_API BOOL WINAPI GetWindowExtEx(HDC dc, LPSIZE ext);
// Multiplies each current extent by its first factor and then divides by the second, so neither
// divisor may be 0.
PLATFORM_GDI_API BOOL WINAPI ScaleViewportExtEx(HDC dc, int xn, int xd, int yn, int yd, LPSIZE old);
PLATFORM_GDI_API BOOL WINAPI ScaleWindowExtEx(HDC dc, int xn, int xd, int yn, int yd, LPSIZE old);
// Converts the points in place with the current mapping, so the results are stale once the origin,
// extent or mode changes.
PLATFORM_GDI_API BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count);
PLATFORM_GDI_API BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count);
// Sets the device point where pattern brushes start. Set it when one pattern must run without a
// seam across separately painted areas, and again after choosing HALFTONE stretching.
PLATFORM_GDI_API BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old);
PLATFORM_GDI_API BOOL WINAPI GetBrushOrgEx(HDC dc, LPPOINT org);
PLATFORM_GDI_API BOOL WINAPI GetDCOrgEx(HDC dc, LPPOINT org);
PLATFORM_GDI_API int WINAPI SetGraphicsMode(HDC dc, int mode);
PLATFORM_GDI_API int WINAPI GetGraphicsMode(HDC dc);
PLATFORM_GDI_API COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
PLATFORM_GDI_API COLORREF WINAPI GetTextColor(HDC dc);
PLATFORM_GDI_API COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
PLATFORM_GDI_API COLORREF WINAPI GetBkColor(HDC dc);
PLATFORM_GDI_API int WINAPI SetBkMode(HDC dc, int mode);
PLATFORM_GDI_API int WINAPI GetBkMode(HDC dc);
PLATFORM_GDI_API int WINAPI SetROP2(HDC dc, int mode);
PLATFORM_GDI_API int WINAPI GetROP2(HDC dc);
PLATFORM_GDI_API int WINAPI SetPolyFillMode(HDC dc, int mode);
PLATFORM_GDI_API int WINAPI GetPolyFillMode(HDC dc);
PLATFORM_GDI_API int WINAPI SetStretchBltMode(HDC dc, int mode);
PLATFORM_GDI_API int WINAPI GetStretchBltMode(HDC dc);
PLATFORM_GDI_API UINT WINAPI SetTextAlign(HDC dc, UINT align);
PLATFORM_GDI_API UINT WINAPI GetTextAlign(HDC dc);
PLATFORM_GDI_API int WINAPI SetTextCharacterExtra(HDC dc, int extra);
PLATFORM_GDI_API int WINAPI GetTextCharacterExtra(HDC dc);
PLATFORM_GDI_API int WINAPI SetArcDirection(HDC dc, int dir);
PLATFORM_GDI_API int WINAPI GetArcDirection(HDC dc);
PLATFORM_GDI_API COLORREF WINAPI SetDCBrushColor(HDC dc, COLORREF color);
PLATFORM_GDI_API COLORREF WINAPI SetDCPenColor(HDC dc, COLORREF color);
PLATFORM_GDI_API COLORREF WINAPI GetDCBrushColor(HDC dc);
PLATFORM_GDI_API COLORREF WINAPI GetDCPenColor(HDC dc);
PLATFORM_GDI_API BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT pt);
// Finishes batched drawing. Call it before reading or writing the pixels of a DIB section
// directly, or earlier drawing may not have reached them.
PLATFORM_GDI_API BOOL WINAPI GdiFlush();

// ---- Objects -------------------------------------------------------------------------

PLATFORM_GDI_API HGDIOBJ WINAPI GetStockObject(int index);
// Fails while the object is still selected into a context. Deleting a pattern brush leaves its
// bitmap alone, so that needs its own call.
PLATFORM_GDI_API BOOL WINAPI DeleteObject(HGDIOBJ obj);
// The handle type decides which record is written, and the result is the number of bytes stored.
// With a null out it returns the size needed, which is the way to handle an EXTLOGPEN.
PLATFORM_GDI_API int WINAPI GetObject(HGDIOBJ obj, int size, LPVOID out);
#define GetObjectA GetObject
PLATFORM_GDI_API DWORD WINAPI GetObjectType(HGDIOBJ obj);
// Width 0 gives one pixel whatever the mapping mode. The dashed and dotted styles need a width of
// at most 1 and become solid in wider pens; ExtCreatePen with PS_GEOMETRIC avoids this.
PLATFORM_GDI_API HPEN WINAPI CreatePen(int style, int width, COLORREF color);
PLATFORM_GDI_API HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
// A cosmetic pen must have width 1. styles holds alternating dash and gap lengths and is used with
// PS_USERSTYLE; otherwise pass 0 and null.
PLATFORM_GDI_API HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                                         const DWORD* styles);
PLATFORM_GDI_API HBRUSH WINAPI CreateSolidBrush(COLORREF color);
PLATFORM_GDI_API HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color);
PLATFORM_GDI_API HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
// Packed means the BITMAPINFO, its colour table and the pixels lie in one block without gaps.
PLATFORM_GDI_API HBRUSH WINAPI CreateDIBPatternBrushPt(const void* packedDib, UINT usage);
PLATFORM_GDI_API HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);
PLATFORM_GDI_API HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight,
                                        DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                                        DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                                        DWORD pitchAndFamily, LPCSTR face);
PLATFORM_GDI_API HFONT WINAPI CreateFontIndirect(const LOGFONTA* font);
#define CreateFontA CreateFont
#define CreateFontIndirectA CreateFontIndirect
PLATFORM_GDI_API HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
// Palettes are selected with this, not SelectObject, and take effect on the device after
// RealizePalette.
PLATFORM_GDI_API HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL background);
PLATFORM_GDI_API UINT WINAPI RealizePalette(HDC dc);
PLATFORM_GDI_API UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
PLATFORM_GDI_API UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
PLATFORM_GDI_API COLORREF WINAPI GetNearestColor(HDC dc, COLORREF color);
// Returns 0 for an index out of range, which is also black, so the result cannot show an error.
PLATFORM_GDI_API DWORD WINAPI GetSysColor(int index);
// The brush belongs to the system and must not be deleted.
PLATFORM_GDI_API HBRUSH WINAPI GetSysColorBrush(int index);
PLATFORM_GDI_API BOOL WINAPI SetSysColors(int count, const INT* indices, const COLORREF* colors);

// Bitmaps.
PLATFORM_GDI_API HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
PLATFORM_GDI_API HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm);
// Takes the format of the bitmap now in dc. A fresh memory context holds a 1 by 1 monochrome
// bitmap, so passing it gives a monochrome result; pass the original screen context for colour.
PLATFORM_GDI_API HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
// Returns a bitmap whose pixels the program can reach through *bits. With a null section the
// memory goes away with the bitmap, so do not free it or use the pointer after DeleteObject.
PLATFORM_GDI_API HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                                HANDLE section, DWORD offset);
// Makes a device-dependent bitmap. bits and info are used when init holds CBM_INIT; otherwise the
// contents start undefined.
PLATFORM_GDI_API HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                              const BITMAPINFO* info, UINT usage);
#define CBM_INIT 0x04L
// With null bits it fills in the header of info, so a first call can find the format and size
// before allocating. The bitmap must not be selected into a context during the call, and info
// needs room for the colour table.
PLATFORM_GDI_API int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                                     UINT usage);
PLATFORM_GDI_API int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                                     const BITMAPINFO* info, UINT usage);
PLATFORM_GDI_API int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start,
                                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// Negative widths or heights mirror the image. Returns the number of scan lines copied, not a
// BOOL.
PLATFORM_GDI_API int WINAPI StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                         const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
PLATFORM_GDI_API LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
PLATFORM_GDI_API LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
PLATFORM_GDI_API BOOL WINAPI GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
PLATFORM_GDI_API HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name);
#define LoadBitmapA LoadBitmap

// Regions.
PLATFORM_GDI_API HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
// As with other rectangles here, right and bottom lie outside: 0, 0, 10, 10 covers pixels 0 to 9
// both ways.
PLATFORM_GDI_API HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
PLATFORM_GDI_API HRGN WINAPI ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data);
PLATFORM_GDI_API HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
PLATFORM_GDI_API HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom);
PLATFORM_GDI_API HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rect);
PLATFORM_GDI_API HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fillMode);
PLATFORM_GDI_API HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
// dst must already be a valid region, for instance an empty one from CreateRectRgn, and is
// overwritten. It may be the same as a or b. The result tells empty, simple or complex, or an
// error.
PLATFORM_GDI_API int WINAPI CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
PLATFORM_GDI_API BOOL WINAPI SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
PLATFORM_GDI_API BOOL WINAPI EqualRgn(HRGN a, HRGN b);
PLATFORM_GDI_API int WINAPI OffsetRgn(HRGN rgn, int dx, int dy);
PLATFORM_GDI_API int WINAPI GetRgnBox(HRGN rgn, LPRECT rect);
PLATFORM_GDI_API BOOL WINAPI PtInRegion(HRGN rgn, int x, int y);
PLATFORM_GDI_API BOOL WINAPI RectInRegion(HRGN rgn, const RECT* rect);
// With null data returns the number of bytes needed, so call it twice: once for the size and once
// for the rectangles.
PLATFORM_GDI_API DWORD WINAPI GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data);
PLATFORM_GDI_API BOOL WINAPI FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
PLATFORM_GDI_API BOOL WINAPI FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h);
PLATFORM_GDI_API BOOL WINAPI PaintRgn(HDC dc, HRGN rgn);
PLATFORM_GDI_API BOOL WINAPI InvertRgn(HDC dc, HRGN rgn);
#define RDH_RECTANGLES 1

// Clipping.
PLATFORM_GDI_API int WINAPI SelectClipRgn(HDC dc, HRGN rgn);
// A null region is accepted with RGN_COPY, where it removes the clipping; the other modes need a
// real one. The context works on a copy, so the caller still owns and deletes rgn. Coordinates are
// in device units.
PLATFORM_GDI_API int WINAPI ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
PLATFORM_GDI_API int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_GDI_API int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_GDI_API int WINAPI OffsetClipRgn(HDC dc, int dx, int dy);
PLATFORM_GDI_API int WINAPI GetClipBox(HDC dc, LPRECT rect);
// Copies into an existing region. Returns 1 when there is a clip region, 0 when there is none and
// -1 on error; with 0, rgn is left unchanged, so do not treat it as the clip area.
PLATFORM_GDI_API int WINAPI GetClipRgn(HDC dc, HRGN rgn);
PLATFORM_GDI_API BOOL WINAPI PtVisible(HDC dc, int x, int y);
PLATFORM_GDI_API BOOL WINAPI RectVisible(HDC dc, const RECT* rect);
// The meta region: the clip region joins it and is reset; later clip regions stay inside it.
PLATFORM_GDI_API int WINAPI SetMetaRgn(HDC dc);
PLATFORM_GDI_API int WINAPI GetMetaRgn(HDC dc, HRGN rgn);

// ---- Drawing -------------------------------------------------------------------------

PLATFORM_GDI_API COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
PLATFORM_GDI_API BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF color);
// Returns CLR_INVALID for a point outside the clip area, so compare with that before using the
// colour.
PLATFORM_GDI_API COLORREF WINAPI GetPixel(HDC dc, int x, int y);
PLATFORM_GDI_API BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT old);
// Draws from the current position up to but not including the end point, then moves the position
// there. Joined calls therefore do not paint a shared pixel twice, which matters with XOR modes.
PLATFORM_GDI_API BOOL WINAPI LineTo(HDC dc, int x, int y);
PLATFORM_GDI_API BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
// Starts at the current position and moves it to the last point; Polyline neither uses nor changes
// it.
PLATFORM_GDI_API BOOL WINAPI PolylineTo(HDC dc, const POINT* points, DWORD count);
PLATFORM_GDI_API BOOL WINAPI PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
// Outlines with the selected pen and fills with the selected brush, leaving out the right and
// bottom edges. Select NULL_BRUSH for the outline alone or NULL_PEN for the fill alone.
PLATFORM_GDI_API BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
PLATFORM_GDI_API BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int w, int h);
PLATFORM_GDI_API BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
// The last two points need not lie on the curve: lines from the centre of the box through them
// mark where it starts and ends, going in the arc direction of the context.
PLATFORM_GDI_API BOOL WINAPI Arc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
PLATFORM_GDI_API BOOL WINAPI ArcTo(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
PLATFORM_GDI_API BOOL WINAPI Pie(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
PLATFORM_GDI_API BOOL WINAPI Chord(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
PLATFORM_GDI_API BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);
PLATFORM_GDI_API BOOL WINAPI PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
// Takes one start point and three more for each curve: 4, 7, 10 and so on. PolyBezierTo begins at
// the current position and needs a multiple of three.
PLATFORM_GDI_API BOOL WINAPI PolyBezier(HDC dc, const POINT* points, DWORD count);
PLATFORM_GDI_API BOOL WINAPI PolyBezierTo(HDC dc, const POINT* points, DWORD count);
// Starts recording: drawing calls up to EndPath add to the path instead of painting. Stroking,
// filling or converting it to a region then uses the path up, so use StrokeAndFillPath when both
// are wanted.
PLATFORM_GDI_API BOOL WINAPI BeginPath(HDC dc);
PLATFORM_GDI_API BOOL WINAPI EndPath(HDC dc);
PLATFORM_GDI_API BOOL WINAPI AbortPath(HDC dc);
PLATFORM_GDI_API BOOL WINAPI CloseFigure(HDC dc);
PLATFORM_GDI_API BOOL WINAPI StrokePath(HDC dc);
PLATFORM_GDI_API BOOL WINAPI FillPath(HDC dc);
PLATFORM_GDI_API BOOL WINAPI StrokeAndFillPath(HDC dc);
PLATFORM_GDI_API HRGN WINAPI PathToRegion(HDC dc);
PLATFORM_GDI_API BOOL WINAPI SelectClipPath(HDC dc, int mode);

// Leaves out the right and bottom edges and uses the given brush whatever is selected in dc.
PLATFORM_GDI_API int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_GDI_API int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_GDI_API BOOL WINAPI InvertRect(HDC dc, const RECT* rect);
// Drawn by XOR, so a second call with the same rectangle removes it. Keep the two calls paired.
PLATFORM_GDI_API BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect);
PLATFORM_GDI_API BOOL WINAPI DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
PLATFORM_GDI_API BOOL WINAPI DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
PLATFORM_GDI_API BOOL WINAPI DrawState(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x,
                                      int y, int cx, int cy, UINT flags);
#define DrawStateA DrawState
// Draws a text (proc null: data is the text, count 0 meaning up to its terminator) or what
// proc draws into a cx x cy mask at (0, 0), in the brush (the gray-text colour when null),
// at (x, y); a size of 0 is the text's extent. FALSE when proc fails or nothing is given.
typedef BOOL(CALLBACK* GRAYSTRINGPROC)(HDC dc, LPARAM data, int count);
PLATFORM_GDI_API BOOL WINAPI GrayString(HDC dc, HBRUSH brush, GRAYSTRINGPROC proc, LPARAM data, int count, int x,
                                       int y, int cx, int cy);
#define GrayStringA GrayString

// There is no source context, so use operations without a source, such as PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS or WHITENESS.
PLATFORM_GDI_API BOOL WINAPI PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
PLATFORM_GDI_API BOOL WINAPI BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// Opposite signs for the source and destination width mirror the image left to right, and the same
// holds for the heights. The stretch mode of dst decides how dropped rows and columns are
// combined.
PLATFORM_GDI_API BOOL WINAPI StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                                       DWORD rop);
PLATFORM_GDI_API BOOL WINAPI MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask,
                                    int mx, int my, DWORD rop);
PLATFORM_GDI_API BOOL WINAPI TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                                           int sh, UINT transparent);
PLATFORM_GDI_API BOOL WINAPI AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                                       BLENDFUNCTION blend);
// mesh is an array of GRADIENT_RECT or GRADIENT_TRIANGLE as mode says, and nMesh counts those
// records, not the vertices. The rectangle modes blend between two opposite corners.
PLATFORM_GDI_API BOOL WINAPI GradientFill(HDC dc, PTRIVERTEX vertices, ULONG nVertices, PVOID mesh, ULONG nMesh,
                                         ULONG mode);
PLATFORM_GDI_API BOOL WINAPI ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                                     LPRECT updateRect);

// ---- Text ----------------------------------------------------------------------------

PLATFORM_GDI_API BOOL WINAPI TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// dx gives the distance from each character cell to the next, one entry per character, or is null
// for the font's own spacing. With ETO_PDY it holds pairs. ETO_OPAQUE and ETO_CLIPPED are what
// make rect matter.
PLATFORM_GDI_API BOOL WINAPI ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                                       const INT* dx);
PLATFORM_GDI_API BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
PLATFORM_GDI_API BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                                        UINT count, const INT* dx);
#define TextOutA TextOut
#define ExtTextOutA ExtTextOut
PLATFORM_GDI_API LONG WINAPI TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tabs,
                                          const INT* tabStops, int tabOrigin);
// Width in the low word and height in the high word, so 0x00100040 means 64 wide and 16 high.
PLATFORM_GDI_API DWORD WINAPI GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabs, const INT* tabStops);
// Returns the height of the text. A count of -1 means text ends at its zero.
PLATFORM_GDI_API int WINAPI DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
PLATFORM_GDI_API int WINAPI DrawTextEx(HDC dc, LPSTR text, int count, LPRECT rect, UINT format,
                                      LPDRAWTEXTPARAMS params);
PLATFORM_GDI_API int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
#define DrawTextA DrawText
#define DrawTextExA DrawTextEx
PLATFORM_GDI_API BOOL WINAPI GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE size);
PLATFORM_GDI_API BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
PLATFORM_GDI_API BOOL WINAPI GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE size);
// fit receives how many characters stay within maxExtent, and dx the running width after each one,
// so dx needs room for count entries.
PLATFORM_GDI_API BOOL WINAPI GetTextExtentExPoint(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit,
                                                 LPINT dx, LPSIZE size);
#define GetTextExtentPoint32A GetTextExtentPoint32
#define GetTextExtentPointA GetTextExtentPoint
#define GetTextExtentExPointA GetTextExtentExPoint
PLATFORM_GDI_API BOOL WINAPI GetTextMetrics(HDC dc, LPTEXTMETRIC tm);
#define GetTextMetricsA GetTextMetrics
// Both ends are included: 'A' to 'Z' writes 90 - 65 + 1 = 26 values, and the caller's array must
// hold them.
PLATFORM_GDI_API BOOL WINAPI GetCharWidth32(HDC dc, UINT first, UINT last, LPINT widths);
PLATFORM_GDI_API BOOL WINAPI GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths);
PLATFORM_GDI_API BOOL WINAPI GetCharABCWidths(HDC dc, UINT first, UINT last, LPABC widths);
#define GetCharWidth32A GetCharWidth32
#define GetCharWidthA GetCharWidth
#define GetCharABCWidthsA GetCharABCWidths
PLATFORM_GDI_API int WINAPI GetTextFace(HDC dc, int size, LPSTR face);
#define GetTextFaceA GetTextFace
PLATFORM_GDI_API int WINAPI EnumFontFamiliesEx(HDC dc, LPLOGFONTA logfont, FONTENUMPROCA proc, LPARAM data,
                                              DWORD flags);
PLATFORM_GDI_API int WINAPI EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM data);
PLATFORM_GDI_API int WINAPI EnumFonts(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM data);
#define EnumFontFamiliesExA EnumFontFamiliesEx
#define EnumFontFamiliesA EnumFontFamilies
PLATFORM_GDI_API int WINAPI AddFontResource(LPCSTR file);
PLATFORM_GDI_API BOOL WINAPI RemoveFontResource(LPCSTR file);
// Spreads extra units over count break characters in later text output. Reset it with 0, 0 after
// each line, or the rounding error carries into the next one.
PLATFORM_GDI_API int WINAPI SetTextJustification(HDC dc, int extra, int count);
// Computes number * numerator / denominator with a 64-bit product, rounded to nearest. MulDiv(10,
// 96, 72) is 960 / 72 = 13.3, so 13. Returns -1 on overflow or a zero denominator, which can also
// be a genuine result.
PLATFORM_GDI_API int WINAPI MulDiv(int number, int numerator, int denominator);

// ---- Icons and cursors ---------------------------------------------------------------

PLATFORM_GDI_API HICON WINAPI CreateIconIndirect(PICONINFO info);
PLATFORM_GDI_API HICON WINAPI CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPixel,
                                        const BYTE* andBits, const BYTE* xorBits);
PLATFORM_GDI_API HICON WINAPI CopyIcon(HICON icon);
// For icons from CreateIcon, CreateIconIndirect or CopyIcon; shared ones from LoadIcon must not be
// destroyed.
PLATFORM_GDI_API BOOL WINAPI DestroyIcon(HICON icon);
PLATFORM_GDI_API BOOL WINAPI DestroyCursor(HCURSOR cursor);
// Creates new bitmaps for hbmMask and hbmColor. The caller must delete both, or each call leaks
// two handles.
PLATFORM_GDI_API BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info);
PLATFORM_GDI_API BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);
PLATFORM_GDI_API BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                                       UINT flags);
PLATFORM_GDI_API HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name);
PLATFORM_GDI_API HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name);
PLATFORM_GDI_API HCURSOR WINAPI LoadCursorFromFile(LPCSTR file);
#define LoadIconA LoadIcon
#define LoadCursorA LoadCursor
PLATFORM_GDI_API HCURSOR WINAPI SetCursor(HCURSOR cursor);
PLATFORM_GDI_API HCURSOR WINAPI GetCursor();
// Changes a counter rather than a switch: TRUE adds 1, FALSE subtracts 1, and the cursor shows
// while it is 0 or more. Balance each hide with a show.
PLATFORM_GDI_API int WINAPI ShowCursor(BOOL show);
// Returns a general HANDLE whose kind follows type, so cast and free it accordingly: DeleteObject
// for a bitmap, DestroyIcon or DestroyCursor for the others.
PLATFORM_GDI_API HANDLE WINAPI LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadImageA LoadImage
PLATFORM_GDI_API HANDLE WINAPI CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);

// ---- Windows -------------------------------------------------------------------------

PLATFORM_GDI_API BOOL WINAPI PrintWindow(HWND hwnd, HDC dc, UINT flags);

// ---- Printing ------------------------------------------------------------------------

PLATFORM_GDI_API int WINAPI StartDoc(HDC dc, const DOCINFOA* info);
PLATFORM_GDI_API int WINAPI EndDoc(HDC dc);
// Begins a page; finish it with EndPage before the next one. The order is StartDoc, then
// StartPage, drawing and EndPage for each page, then EndDoc. AbortDoc takes the place of EndDoc
// when the job is dropped.
PLATFORM_GDI_API int WINAPI StartPage(HDC dc);
PLATFORM_GDI_API int WINAPI EndPage(HDC dc);
PLATFORM_GDI_API int WINAPI AbortDoc(HDC dc);
PLATFORM_GDI_API int WINAPI SetAbortProc(HDC dc, ABORTPROC proc);
#define StartDocA StartDoc
// The printer escapes of the older interface: NEWFRAME, ABORTDOC, STARTDOC (input the
// document name), ENDDOC, GETPHYSPAGESIZE and GETPRINTINGOFFSET (output a POINT) on a
// printer DC, and QUERYESCSUPPORT (input the escape as an int). 0 for an escape not
// supported (every escape but QUERYESCSUPPORT on other DCs), SP_ERROR when it fails.
PLATFORM_GDI_API int WINAPI Escape(HDC dc, int escape, int inputSize, LPCSTR input, LPVOID output);
#define NEWFRAME 1
#define ABORTDOC 2
#define QUERYESCSUPPORT 8
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
// Call first with size 0 to learn *needed, then with a buffer that large. returned counts records,
// not bytes; advance by the size of the record for the level asked for.
PLATFORM_GDI_API BOOL WINAPI EnumPrinters(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size,
                                         LPDWORD needed, LPDWORD returned);
// size is a count of characters including the final zero, both as input and as output.
PLATFORM_GDI_API BOOL WINAPI GetDefaultPrinter(LPSTR buffer, LPDWORD size);
#define EnumPrintersA EnumPrinters
#define GetDefaultPrinterA GetDefaultPrinter

// ---- The spooler: the layer's printers opened by name, their state and their queue ----

typedef struct _PRINTER_DEFAULTSA {
  LPSTR pDatatype;
  LPDEVMODEA pDevMode;
  DWORD DesiredAccess;
} PRINTER_DEFAULTSA, PRINTER_DEFAULTS, *LPPRINTER_DEFAULTS;
// One queued print job as EnumJobs reports it. Its pointers lead into the caller's buffer and end
// with it.
typedef struct _JOB_INFO_2A {
  DWORD JobId;
  LPSTR pPrinterName;
  LPSTR pMachineName;
  LPSTR pUserName;
  LPSTR pDocument;
  LPSTR pNotifyName;
  LPSTR pDatatype;
  LPSTR pPrintProcessor;
  LPSTR pParameters;
  LPSTR pDriverName;
  LPDEVMODEA pDevMode;
  LPSTR pStatus;
  PVOID pSecurityDescriptor;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD TotalPages;
  DWORD Size;
  SYSTEMTIME Submitted;
  DWORD Time;
  DWORD PagesPrinted;
} JOB_INFO_2A, JOB_INFO_2, *LPJOB_INFO_2;

#define PRINTER_ACCESS_ADMINISTER 0x00000004
#define PRINTER_ACCESS_USE 0x00000008
// Standard rights plus the two printer rights: 0x000F0000 | 0x4 | 0x8 = 0x000F000C.
#define PRINTER_ALL_ACCESS (0x000F0000L | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE)
// Status values are bits that can be set together, so test them with &. A status of 0 means no
// condition is reported. The printer and job sets use different bits: 0x10 is paper out for a
// printer but printing for a job.
#define PRINTER_STATUS_PAUSED 0x00000001
#define PRINTER_STATUS_ERROR 0x00000002
#define PRINTER_STATUS_PENDING_DELETION 0x00000004
#define PRINTER_STATUS_PAPER_JAM 0x00000008
#define PRINTER_STATUS_PAPER_OUT 0x00000010
#define PRINTER_STATUS_MANUAL_FEED 0x00000020
#define PRINTER_STATUS_PAPER_PROBLEM 0x00000040
#define PRINTER_STATUS_OFFLINE 0x00000080
#define PRINTER_STATUS_IO_ACTIVE 0x00000100
#define PRINTER_STATUS_BUSY 0x00000200
#define PRINTER_STATUS_PRINTING 0x00000400
#define PRINTER_STATUS_OUTPUT_BIN_FULL 0x00000800
#define PRINTER_STATUS_NOT_AVAILABLE 0x00001000
#define PRINTER_STATUS_WAITING 0x00002000
#define PRINTER_STATUS_PROCESSING 0x00004000
#define PRINTER_STATUS_INITIALIZING 0x00008000
#define PRINTER_STATUS_WARMING_UP 0x00010000
#define PRINTER_STATUS_TONER_LOW 0x00020000
#define PRINTER_STATUS_NO_TONER 0x00040000
#define PRINTER_STATUS_PAGE_PUNT 0x00080000
#define PRINTER_STATUS_USER_INTERVENTION 0x00100000
#define PRINTER_STATUS_OUT_OF_MEMORY 0x00200000
#define PRINTER_STATUS_DOOR_OPEN 0x00400000
#define JOB_STATUS_PAUSED 0x00000001
#define JOB_STATUS_ERROR 0x00000002
#define JOB_STATUS_DELETING 0x00000004
#define JOB_STATUS_SPOOLING 0x00000008
#define JOB_STATUS_PRINTING 0x00000010
#define JOB_STATUS_OFFLINE 0x00000020
#define JOB_STATUS_PAPEROUT 0x00000040
#define JOB_STATUS_PRINTED 0x00000080
#define JOB_STATUS_DELETED 0x00000100
#define JOB_STATUS_BLOCKED_DEVQ 0x00000200
#define JOB_STATUS_USER_INTERVENTION 0x00000400
#define JOB_STATUS_RESTART 0x00000800

// A handle on one of the layer's printers (the names EnumPrinters lists, in any letter
// case); FALSE with ERROR_INVALID_PRINTER_NAME for any other name.
PLATFORM_GDI_API BOOL WINAPI OpenPrinter(LPSTR name, LPHANDLE printer, LPPRINTER_DEFAULTS defaults);
// Each handle from a successful OpenPrinter needs one call of this; it is not a GDI object, so
// DeleteObject does not fit.
PLATFORM_GDI_API BOOL WINAPI ClosePrinter(HANDLE printer);
// Level 2 only: the printer's record with its status and job count. With a buffer
// smaller than *needed: FALSE with ERROR_INSUFFICIENT_BUFFER.
PLATFORM_GDI_API BOOL WINAPI GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
// Level 2 only: the jobs from position firstJob on, at most count of them, records first
// and their strings after them in the one buffer.
PLATFORM_GDI_API BOOL WINAPI EnumJobs(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer,
                                      DWORD size, LPDWORD needed, LPDWORD returned);
#define OpenPrinterA OpenPrinter
#define GetPrinterA GetPrinter
#define EnumJobsA EnumJobs

namespace platform {
// Loads the GDI library's hand-over (DC provider, region bridge, default handlers) into
// the window manager. Runs when the library loads; calling it again does nothing.
PLATFORM_GDI_API void InitGdi();
}  // namespace platform
