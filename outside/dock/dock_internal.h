#pragma once
// What the library's files share and do not publish: the terminal frames' mix-in as the
// library calls it, the colours it draws with, the record helpers.
#include "dock.h"

// The mix-in of the terminal's screen frames as its callers see it: the operations in
// their slots and the fields up to the link group (byte-packed after the table pointer).
// The library never creates one; it calls the frames it is given.
#pragma pack(push, 1)
class CIFTivFrame {
 public:
  virtual CWnd* GetWndPtr() = 0;
  virtual void Serialize(CWnd* pParent, CArchive& ar1, CArchive& ar2, SERIALIZE_ARG arg) = 0;
  virtual CWnd* GetTab() = 0;
  virtual void SetScreenBase(CWnd* pScreen, int bInsert) = 0;
  virtual CWnd* GetScreenBase() = 0;
  virtual CWnd* GetMainView() = 0;
  virtual void SetTab(CWnd* pTab) = 0;

  int m_nFrameWidth;
  int m_nFrameHeight;
  int m_nLastWidth;
  int m_nLastHeight;
  BOOL m_bMDIChild;
  int m_nInterLockGroup;
};
#pragma pack(pop)

namespace dock {

// The link-group values of the frames.
constexpr int kLinkGroupNone = 0;
constexpr int kLinkGroupAll = 6;

// Colours.
constexpr COLORREF kStationBack = RGB(128, 128, 128);
constexpr COLORREF kHeadBack = RGB(212, 218, 230);
constexpr COLORREF kHeadTab = RGB(232, 235, 242);
constexpr COLORREF kHeadActive = RGB(255, 255, 255);
constexpr COLORREF kHeadBorder = RGB(132, 142, 164);
constexpr COLORREF kHeadText = RGB(0, 0, 0);
constexpr COLORREF kStatusBack = RGB(240, 240, 240);
constexpr COLORREF kStatusText = RGB(60, 60, 60);
constexpr COLORREF kScreenBack = RGB(238, 238, 238);

// Record markers of the work-space records.
constexpr DWORD kTabRecordMark = 0x42415444;    // "DTAB"
constexpr DWORD kCraftRecordMark = 0x54465243;  // "CRFT"
constexpr DWORD kDockRecordMark = 0x4E545344;   // "DSTN"
constexpr DWORD kFloatRecordMark = 0x544C4644;  // "DFLT"
constexpr DWORD kMDIRecordMark = 0x49444D44;    // "DMDI"
constexpr int kMaxRecordCount = 256;            // frames or floating tabs in one record
constexpr int kRecordVersion = 1;
// A screen's own data is written as a length and the bytes, so that a screen whose class
// is gone (or that reads less than it wrote) leaves the rest of the record readable.
constexpr UINT kMaxScreenData = 16u << 20;

// The process's main window (null when none).
CWnd* MainWnd();
LRESULT SendMain(UINT message, WPARAM wParam, LPARAM lParam);

// The window class of screens, tabs and stations (double clicks, arrow cursor).
LPCSTR WindowClass();

}  // namespace dock
