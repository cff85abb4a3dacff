#pragma once
// The process-wide record of shared colours, brushes and fonts, the installation's
// language and its resource library.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// One instance per process, built on first use and destroyed at exit (its fonts and
// brushes with it). The terminal's main frame fills the fonts and the skin; everything
// else only reads it.
class BASEKIT_API TIV_AFX_DATA {
 public:
  virtual ~TIV_AFX_DATA();
  static TIV_AFX_DATA& GetData();

  int nSkinIndex;                 // 0-3
  COLORREF clrScreenBack;         // screens, dialogs, statics; per skin
  COLORREF clrSubBack;            // panels; replaces the key colour of bitmaps
  COLORREF clrOrderFaceBlue;      // order button, kinds 1 and 2
  COLORREF clrOrderFaceRed;       // kinds 0 and 3
  COLORREF clrOrderFaceGreen;     // kind 4
  COLORREF clrOrderFaceOlive;     // kind 5
  COLORREF clrGridBack3;
  COLORREF clrBarBack;            // per skin
  COLORREF clrOrderPanelBlue;
  COLORREF clrOrderPanelRed;
  COLORREF clrOrderPanelGreen;
  COLORREF clrOrderPanelOlive;
  COLORREF clrGridTitleBack;      // per skin
  COLORREF clrGridTitleBack2;
  COLORREF clrGridOuterBorder;
  COLORREF clrGridCellBack;
  COLORREF clrGridCellBackAlt;
  COLORREF clrGridInnerBorder;
  COLORREF clrTextSteady;
  COLORREF clrTextUp;
  COLORREF clrTextDown;
  CFont fontNormal;               // 15 px regular, first face
  CFont fontBold;                 // 15 px bold
  CFont fontSmallBoldAlt;         // 12 px bold, second face
  CFont fontSmall;                // 12 px regular
  CFont fontSmallBold;            // 12 px bold
  HBRUSH hbrScreenBack;           // made by the terminal, remade on each skin change
  HBRUSH hbrOrderPanelBlue;
  HBRUSH hbrOrderPanelRed;
  HBRUSH hbrOrderPanelGreen;
  HBRUSH hbrOrderPanelOlive;
  HBRUSH hbrWhite;
  int nLibraryUsage;              // 0: the process is the terminal; else a host using the libraries

 private:
  TIV_AFX_DATA();
  TIV_AFX_DATA(const TIV_AFX_DATA&) = delete;
  TIV_AFX_DATA& operator=(const TIV_AFX_DATA&) = delete;
};

// The language letter of the installation, read anew on each call from [CUSTOM]
// LANGUAGE of ".\SysFiles\User\launcher.ini": 'K' Korean (also when missing), 'E'
// English, 'C' Chinese, 'J' any other value.
BASEKIT_API char IsKoreanVersion();

// Loads the terminal's resource library of the language from the program folder;
// NULL when it is missing. The caller installs the handle where it needs it.
BASEKIT_API HINSTANCE LoadResourceDll();

// Joins the library named (its module's name, as GetModuleHandle takes it) to the framework's
// extension chain with the language resource library as its resources. FALSE, and not joined,
// when the library is not loaded or the resource library is missing; a later call tries again.
BASEKIT_API BOOL JoinExtensionChainWithResources(AFX_EXTENSION_MODULE& module, LPCSTR library);

// Field index (from 0) of a '|'-separated text; empty when there is no such field.
BASEKIT_API CString ConvertStringTable(CString strText, int nIndex);
