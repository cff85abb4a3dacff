#pragma once
// The objects that hold other screens: CBaseTab, a tab strip whose pages each show a screen,
// and CBaseScreenCtrl, the rectangle of a screen shown inside the user screen. Both read and
// write their whole element of the user-screen file themselves, so of the common settings
// they keep only the rectangle, its position mode and auto sizing, the name and the control
// id (and the tab its border style and event key); colours, font and data bindings are not
// stored for them.
//
//   <CTRL Type="Tab">
//     <Rect left=".." top=".." right=".." bottom=".." PositionMode=".." AutoSizing=".."/>
//     <Property Style=".." ItemDestroy=".." MinLength=".." Border=".." Count=".." Name=".."
//               ID=".." EKey=".."/>
//     <TabEX><BaseTab Title=".." Screen=".." FixClr="1" clrHLight=".." clrLight=".."
//                     clrDark=".."/>...</TabEX>
//   </CTRL>
//   <CTRL Type="ScreenCtrl">
//     <Rect .../><Property ScrnName=".." Name=".." ID=".."/>
//   </CTRL>
//
// Every attribute but PositionMode, AutoSizing and EKey is required; the colours of a page
// only when its FixClr is not 0. A missing or unconvertible attribute, a child that is not
// an element, a Count outside 0 to kMaxTabItems and a BaseTab beyond the pages Count made
// raise a _com_error whose description names the element and the attribute; what was read
// before stays.
#include "formparts/baseobject.h"
#include "platform/afxcoll.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

// The sides of a tab strip (CBaseTab's style); any other style draws nothing.
enum TabStyle : LONG {
  kTabTop = 0,
  kTabLeft = 1,
  kTabBottom = 2,
  kTabRight = 3,
};

// The most pages a tab read from a file may have.
inline constexpr LONG kMaxTabItems = 1000;

// One page of a tab.
struct _BASE_TAB {
  CString strTitle;   // the caption; empty shows "Test<position from 1>"
  CString strScreen;  // the screen shown in the page (a screen number in decimal)
  // Empty, or the colours of the tab when selected: highlight line, first and second fill.
  CUIntArray arColor;
};

class FORMPARTS_API CBaseTab : public CBaseObject {
 public:
  CBaseTab();
  ~CBaseTab() override;

  // The base's Clear, background not fixed, style top, one page (a surviving first page
  // keeps what it holds), pages' screens destroyed, tabs 75 pixels long.
  void Clear() override;
  CBaseObject* CreateObject() override;
  // The base's copy, then style, page count, item destroy, minimum length and the pages.
  void Copy(CBaseObject* pSource) override;
  // The strip on its side of rect, clipped to rect widened by one pixel; the page area is
  // framed when the border style is not 0.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObject(IXMLDOMElementPtr pElement) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  // ---- Hooks of the runtime's live control ----
  // The colours of a selected tab whose page has none of its own.
  virtual void GetDefSelectColor(COLORREF& clrHLight, COLORREF& clrFill1, COLORREF& clrFill2);
  // The selected page: 0 here.
  virtual int GetCurSel();
  // Advance the running rectangle of a horizontal (vertical) strip to the next tab of
  // nLength pixels: it starts at the old right (bottom) and is 17 pixels thick.
  virtual void GetItemRectHorz(int nIndex, CRect& rect, int nLength);
  virtual void GetItemRectVert(int nIndex, CRect& rect, int nLength);
  // One tab of a horizontal strip as it is drawn: its page, its caption, where its rectangle
  // starts (the rectangle itself begins 2 pixels before) and the caption's extent.
  struct HorzTabItem {
    _BASE_TAB* page;
    CString caption;
    int start;
    CSize extent;
  };
  // One tab of a vertical strip: page, caption, top, the caption's length in widths of "9",
  // the tab's length and the extent of "9".
  struct VertTabItem {
    _BASE_TAB* page;
    CString caption;
    int start;
    int textLength;
    int length;
    CSize nine;
  };
  // Advances rc to tab i of a horizontal strip, as long as its caption on pDC or the minimum
  // length.
  HorzTabItem NextItemHorz(CDC* pDC, int i, CRect& rc);
  // The same for a vertical strip.
  VertTabItem NextItemVert(CDC* pDC, int i, CRect& rc);

  LONG GetStyle() const { return m_nStyle; }
  void SetStyle(LONG nStyle) { m_nStyle = nStyle; }
  LONG GetItemCount() const { return m_nItemCount; }
  // Keeps exactly that many pages: appends empty ones or deletes from the end. A negative
  // count keeps none.
  void SetItemCount(LONG nCount);
  BOOL IsItemDestroy() const { return m_bItemDestroy; }
  void SetItemDestroy(BOOL bDestroy) { m_bItemDestroy = bDestroy; }
  // A negative length makes every tab as long as its caption.
  LONG GetItemMinLength() const { return m_nItemMinLength; }
  void SetItemMinLength(LONG nLength) { m_nItemMinLength = nLength; }
  // The pages, pointers to _BASE_TAB owned by the tab.
  CPtrArray* GetItemArray() { return &m_arItem; }
  // The page at the index, or null at or beyond the last; a negative index throws
  // CInvalidArgException.
  _BASE_TAB* GetBaseTab(LONG nIndex);
  // Titles, screens and colours of the source's pages into the first pages of this tab
  // (as many as both have); nothing for null.
  void CopyBaseTab(CPtrArray* pSource);

  void DrawTop(CDC* pDC, CRect rect);
  void DrawBottom(CDC* pDC, CRect rect);
  void DrawLeft(CDC* pDC, CRect rect);
  void DrawRight(CDC* pDC, CRect rect);

 protected:
  LONG m_nStyle;
  LONG m_nItemCount;
  BOOL m_bItemDestroy;
  CPtrArray m_arItem;
  LONG m_nItemMinLength;

 private:
  void LoadRect(IXMLDOMElementPtr pRect);
  void LoadProperty(IXMLDOMElementPtr pProperty);
  void LoadPages(IXMLDOMElementPtr pTabEX);
  void DeletePages();
};

class FORMPARTS_API CBaseScreenCtrl : public CBaseObject {
 public:
  CBaseScreenCtrl();
  ~CBaseScreenCtrl() override;

  // The base's Clear, background not fixed.
  void Clear() override;
  CBaseObject* CreateObject() override;
  void Copy(CBaseObject* pSource) override;
  // A one-pixel frame in the system window-text colour; the screen is not previewed.
  void DrawObject(CDC* pDC, CRect rect) override;
  void LoadObject(IXMLDOMElementPtr pElement) override;
  // The embedded screen's name is the title (ScrnName).
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
};

}  // namespace formparts
