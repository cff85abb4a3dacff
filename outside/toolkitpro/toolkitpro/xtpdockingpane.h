#pragma once
// Docking panes: windows by identifier, in groups along the sides of a frame. A group shows
// its selected pane under a caption, with a tab per pane when it holds more than one. The
// frame is told by XTPWM_DOCKINGPANE_NOTIFY (action XTP_DPN_SHOWWINDOW) when a pane is shown,
// and attaches the pane's window then. A group dragged by its caption floats in a window of
// its own where it is dropped, and docks again when dropped near an edge of the frame or on
// a docked group's side. The layout (side or floating place, group, order, selection and the
// sides' sizes) is exchanged through the property-exchange node.
#include <memory>
#include <vector>

#include "platform/afxbars.h"
#include "platform/afxwin.h"
#include "toolkitpro/xtpglobals.h"
#include "toolkitpro/xtppropexchange.h"

constexpr UINT XTPWM_DOCKINGPANE_NOTIFY = 10925;
constexpr WPARAM XTP_DPN_SHOWWINDOW = 1;

enum XTPDockingPaneDirection { xtpPaneDockLeft = 0, xtpPaneDockRight = 1, xtpPaneDockTop = 2, xtpPaneDockBottom = 3 };

class CXTPDockingPaneManager;
class CXTPDockingPaneSide;

class TOOLKITPRO_API CXTPDockingPane {
 public:
  CXTPDockingPane(UINT nID, const CRect& rcInitial) : m_nID(nID), m_rcInitial(rcInitial) {}
  UINT GetID() const { return m_nID; }
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
  // The pane's content window (owned by the caller).
  void Attach(CWnd* pWnd);
  CWnd* GetChild() const { return m_pChild; }
  BOOL IsClosed() const { return m_bClosed; }
  BOOL IsSelected() const;
  XTPDockingPaneDirection GetDirection() const;
  // In a floating window of its own group (GetDirection then tells the side it came from).
  BOOL IsFloating() const;
  // The panes of its group, in tab order.
  const std::vector<CXTPDockingPane*>& GetGroupPanes() const;

 private:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneSide;
  UINT m_nID;
  CRect m_rcInitial;
  CString m_strTitle;
  CWnd* m_pChild = nullptr;
  BOOL m_bClosed = FALSE;
  struct PaneGroup* m_pGroup = nullptr;
};

struct PaneGroup {
  std::vector<CXTPDockingPane*> panes;
  int nSelected = 0;
  CXTPDockingPaneSide* pSide = nullptr;
};

// One side of the frame: a control bar holding its groups one after the other.
class TOOLKITPRO_API CXTPDockingPaneSide : public CControlBar {
 public:
  static constexpr int kCaption = 18;
  static constexpr int kTabs = 20;

  CXTPDockingPaneSide(CXTPDockingPaneManager* pManager, XTPDockingPaneDirection direction, BOOL bFloating = FALSE)
      : m_pManager(pManager), m_direction(direction), m_bFloating(bFloating) {}
  BOOL CreateSide(CFrameWnd* pFrame);
  // A floating window owned by the frame, at a screen rectangle.
  BOOL CreateFloating(CFrameWnd* pFrame, const CRect& rcScreen);
  XTPDockingPaneDirection GetDirection() const { return m_direction; }
  BOOL IsFloating() const { return m_bFloating; }
  int GetSize() const { return m_nSize; }
  void SetSize(int nSize) { m_nSize = nSize; }
  std::vector<std::unique_ptr<PaneGroup>>& Groups() { return m_groups; }
  // The rectangles of a group: the whole, and the content under its caption and over its tabs.
  CRect GroupRect(size_t nGroup) const;
  CRect ContentRect(size_t nGroup) const;
  CRect TabRect(size_t nGroup, size_t nPane) const;
  void LayoutPanes();

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  std::vector<size_t> VisibleGroups() const;

  CXTPDockingPaneManager* m_pManager;
  XTPDockingPaneDirection m_direction;
  BOOL m_bFloating;
  int m_nSize = 200;
  PaneGroup* m_pDragged = nullptr;  // the group whose caption is being dragged
  std::vector<std::unique_ptr<PaneGroup>> m_groups;
};

class TOOLKITPRO_API CXTPDockingPaneManager {
 public:
  CXTPDockingPaneManager();
  ~CXTPDockingPaneManager();
  CXTPDockingPaneManager(const CXTPDockingPaneManager&) = delete;
  CXTPDockingPaneManager& operator=(const CXTPDockingPaneManager&) = delete;

  // The four sides on the frame; FALSE when they cannot be made.
  BOOL InstallDockingPanes(CFrameWnd* pSite);
  CFrameWnd* GetSite() const { return m_pSite; }

  // A new pane in a new group on the side, or, with a neighbour, in a new group after the
  // neighbour's on the neighbour's side. The rectangle's size sets the side's when first.
  CXTPDockingPane* CreatePane(UINT nID, const CRect& rect, XTPDockingPaneDirection direction,
                              CXTPDockingPane* pNeighbour = nullptr);
  // Moves the pane into the target's group, as its last tab.
  void AttachPane(CXTPDockingPane* pPane, CXTPDockingPane* pTarget);
  // Selects the pane in its group and shows it, telling the site (the notify message).
  void ShowPane(UINT nID);
  void ShowPane(CXTPDockingPane* pPane);
  void ClosePane(UINT nID);
  // The pane's group in a floating window at a screen rectangle, or docked on a side (in a
  // new group at its end).
  void FloatPane(CXTPDockingPane* pPane, const CRect& rcScreen);
  void DockPane(CXTPDockingPane* pPane, XTPDockingPaneDirection direction);
  // Where a group dropped at a screen point goes: a side, or -1 to float there.
  int DockTestPosition(CPoint ptScreen) const;
  int GetFloatingCount() const { return static_cast<int>(m_floating.size()); }
  CXTPDockingPaneSide* GetFloating(int i) const { return m_floating[static_cast<size_t>(i)].get(); }
  CXTPDockingPane* FindPane(UINT nID) const;
  int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
  CXTPDockingPaneSide* GetSide(XTPDockingPaneDirection direction) const { return m_sides[direction].get(); }

  // Options the frame sets; the stand-in keeps them.
  void SetTheme(int nTheme) { m_nTheme = nTheme; }
  int GetTheme() const { return m_nTheme; }
  void SetKeyboardNavigation(int n) { m_nKeyboard = n; }
  void SetDefaultPaneOptions(int n) { m_nPaneOptions = n; }
  void SetAlphaDockingContext(BOOL b) { m_bAlpha = b; }
  void SetShowDockingContextStickers(BOOL b) { m_bStickers = b; }
  void SetShowContentsWhileDragging(BOOL b) { m_bContents = b; }
  void SetAnimationDelay(int nAnimationDelay, int nAnimationDuration, int nAnimationInterval) {
    m_nAnimation[0] = nAnimationDelay;
    m_nAnimation[1] = nAnimationDuration;
    m_nAnimation[2] = nAnimationInterval;
  }
  int GetKeyboardNavigation() const { return m_nKeyboard; }
  int GetDefaultPaneOptions() const { return m_nPaneOptions; }
  BOOL IsAlphaDockingContext() const { return m_bAlpha; }
  BOOL IsShowDockingContextStickers() const { return m_bStickers; }
  BOOL IsShowContentsWhileDragging() const { return m_bContents; }

  // The layout through a section: stored or restored by the node's direction.
  void DoPropExchange(CXTPPropExchangeXMLNode* pPX);
  void RecalcLayout();

 private:
  friend class CXTPDockingPaneSide;
  void RemoveFromGroup(CXTPDockingPane* pPane);
  // Moves a whole group to a side's end (or into a new floating window), dropping an emptied
  // floating window.
  void MoveGroup(PaneGroup* pGroup, CXTPDockingPaneSide* pTo);
  CXTPDockingPaneSide* NewFloating(const CRect& rcScreen);
  void DropEmptyFloating();
  // A drag of a group's caption ended at a screen point.
  void EndDrag(PaneGroup* pGroup, CPoint ptScreen);

  CFrameWnd* m_pSite = nullptr;
  std::unique_ptr<CXTPDockingPaneSide> m_sides[4];
  std::vector<std::unique_ptr<CXTPDockingPaneSide>> m_floating;
  std::vector<std::unique_ptr<CXTPDockingPane>> m_panes;
  int m_nTheme = 0;
  int m_nKeyboard = 0;
  int m_nPaneOptions = 0;
  BOOL m_bAlpha = FALSE;
  BOOL m_bStickers = FALSE;
  BOOL m_bContents = FALSE;
  int m_nAnimation[3] = {-1, -1, -1};
};
