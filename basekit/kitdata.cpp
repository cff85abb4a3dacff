// The module data record, the installation's language and its resource library.
#include "kitimpl.h"
#include "platform/wingdi.h"

TIV_AFX_DATA::TIV_AFX_DATA()
    : nSkinIndex(0),
      clrScreenBack(RGB(238, 238, 238)),
      clrSubBack(RGB(233, 235, 247)),
      clrOrderFaceBlue(RGB(154, 193, 232)),
      clrOrderFaceRed(RGB(247, 148, 140)),
      clrOrderFaceGreen(RGB(109, 194, 98)),
      clrOrderFaceOlive(RGB(152, 178, 57)),
      clrGridBack3(RGB(237, 255, 208)),
      clrBarBack(RGB(139, 139, 139)),
      clrOrderPanelBlue(RGB(200, 228, 249)),
      clrOrderPanelRed(RGB(254, 212, 213)),
      clrOrderPanelGreen(RGB(217, 244, 187)),
      clrOrderPanelOlive(RGB(223, 231, 194)),
      clrGridTitleBack(RGB(230, 232, 238)),
      clrGridTitleBack2(RGB(238, 238, 238)),
      clrGridOuterBorder(RGB(103, 106, 115)),
      clrGridCellBack(RGB(255, 255, 255)),
      clrGridCellBackAlt(RGB(244, 244, 244)),
      clrGridInnerBorder(RGB(174, 177, 184)),
      clrTextSteady(RGB(0, 0, 0)),
      clrTextUp(RGB(255, 0, 0)),
      clrTextDown(RGB(0, 0, 206)),
      hbrScreenBack(nullptr),
      hbrOrderPanelBlue(::CreateSolidBrush(clrOrderPanelBlue)),
      hbrOrderPanelRed(::CreateSolidBrush(clrOrderPanelRed)),
      hbrOrderPanelGreen(::CreateSolidBrush(clrOrderPanelGreen)),
      hbrOrderPanelOlive(::CreateSolidBrush(clrOrderPanelOlive)),
      hbrWhite(::CreateSolidBrush(RGB(255, 255, 255))),
      nLibraryUsage(0) {}

TIV_AFX_DATA::~TIV_AFX_DATA() {
  CFont* fonts[] = {&fontNormal, &fontBold, &fontSmallBoldAlt, &fontSmall, &fontSmallBold};
  for (CFont* font : fonts)
    if (font->GetSafeHandle()) ::DeleteObject(font->Detach());
  HBRUSH* brushes[] = {&hbrScreenBack,      &hbrOrderPanelBlue,  &hbrOrderPanelRed,
                       &hbrOrderPanelGreen, &hbrOrderPanelOlive, &hbrWhite};
  for (HBRUSH* brush : brushes) {
    if (*brush) ::DeleteObject(*brush);
    *brush = nullptr;
  }
}

TIV_AFX_DATA& TIV_AFX_DATA::GetData() {
  // Destroyed at exit, before the drawing library it was built on.
  static TIV_AFX_DATA data;
  return data;
}

char IsKoreanVersion() {
  char value[128] = {};
  ::GetPrivateProfileString("CUSTOM", "LANGUAGE", "KOREAN", value, sizeof(value), ".\\SysFiles\\User\\launcher.ini");
  CString language(value);
  if (language.CompareNoCase("KOREAN") == 0) return 'K';
  if (language.CompareNoCase("ENGLISH") == 0) return 'E';
  if (language.CompareNoCase("CHINA") == 0) return 'C';
  return 'J';
}

HINSTANCE LoadResourceDll() {
  LPCSTR name;
  switch (IsKoreanVersion()) {
    case 'J': name = "/termresjap.dll"; break;
    case 'E': name = "/termreseng.dll"; break;
    case 'C': name = "/termres.dll"; break;
    default: name = "/termreskor.dll"; break;
  }
  CString path = GetCurrentDirectoryA() + name;
  return ::LoadLibrary(path);
}

BOOL JoinExtensionChainWithResources(AFX_EXTENSION_MODULE& module, LPCSTR library) {
  if (!module.bInitialized && !AfxInitExtensionModule(module, ::GetModuleHandle(library))) return FALSE;
  HINSTANCE resources = LoadResourceDll();
  if (resources == nullptr) return FALSE;
  module.hResource = resources;
  new CDynLinkLibrary(module);  // owned by the chain
  return TRUE;
}

CString ConvertStringTable(CString strText, int nIndex) {
  if (nIndex < 0) return CString();
  int start = 0;
  for (int field = 0; field < nIndex; ++field) {
    int bar = strText.Find('|', start);
    if (bar < 0) return CString();
    start = bar + 1;
  }
  int bar = strText.Find('|', start);
  return bar < 0 ? strText.Mid(start) : strText.Mid(start, bar - start);
}
