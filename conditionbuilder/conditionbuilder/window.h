#pragma once
// The condition wizard's window: a frame without caption, menu or bars, split into the
// condition list (top left), the compound list (bottom left), the condition controls (top
// right) and the final merge view (bottom right), each a CCBBaseView. While a wizard window
// exists, ".\Conditionbuilder.dat" holds its handle (4 bytes, little-endian) for the formula
// manager, which sends it formula notices by WM_COPYDATA.
#include "conditionbuilder/conditionbuilder.h"
#include "platform/afxwin.h"
#include "toolkitex/xtframe.h"
#include "toolkitex/xtsplitter.h"

class CConditionListView;
class CCompoundListView;
class CConditionCtrlView;
class CFinalMergeView;

class CONDITIONBUILDER_API CCBSplitter : public CXTSplitterWnd {
  DECLARE_DYNCREATE(CCBSplitter)
};

class CONDITIONBUILDER_API CCBChildSplitter : public CCBSplitter {
  DECLARE_DYNCREATE(CCBChildSplitter)
};

// The panes' base: draws nothing; a pane re-colours and repaints itself on OnColorChanged.
class CONDITIONBUILDER_API CCBBaseView : public CView {
  DECLARE_DYNCREATE(CCBBaseView)
 public:
  void OnDraw(CDC* pDC) override;
  virtual void OnColorChanged();
};

class CONDITIONBUILDER_API CConditionbuilderWnd : public CXTFrameWnd {
 public:
  // The panes, as the pane table numbers them.
  enum Pane { kConditionList, kCompoundList, kConditionCtrl, kFinalMerge, kPaneCount };

  CConditionbuilderWnd();
  ~CConditionbuilderWnd() override;

  int CheckOperation();
  // Eight colours into the process-wide colour settings, then every pane re-coloured.
  void ChangeColor(const COLORREF* pColors);

  // ".\Conditionbuilder.dat".
  static CString HandOffFilePath();

  _IConditionbuilder* m_pHost = nullptr;
  CCBSplitter m_wndSplitter;
  CCBChildSplitter m_wndLeftSplitter;
  CCBChildSplitter m_wndRightSplitter;
  CConditionListView* m_pConditionListView = nullptr;
  CCompoundListView* m_pCompoundListView = nullptr;
  CConditionCtrlView* m_pConditionCtrlView = nullptr;
  CFinalMergeView* m_pFinalMergeView = nullptr;

 protected:
  // The class of each pane's view (each derived from the pane's own class).
  virtual CRuntimeClass* PaneClass(Pane pane) const;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  bool WriteHandOffFile() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  DECLARE_MESSAGE_MAP()
};

// The library's start-up: the language resources (kitres) bound, the library registered
// as an extension library. FALSE when no resources were found.
CONDITIONBUILDER_API BOOL InitConditionbuilder();
CONDITIONBUILDER_API BOOL IsConditionbuilderReady();
// The font the wizard gives its labels, buttons, edits and lists while a wizard window
// exists; null otherwise.
CONDITIONBUILDER_API CFont* GetConditionbuilderFont();
// Whether the window object still exists: a frame whose creation failed after its window
// was made has deleted itself.
CONDITIONBUILDER_API bool IsLivingConditionbuilderWnd(const CConditionbuilderWnd* pWnd);
