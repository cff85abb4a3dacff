#pragma once
// The script editor view of a strategy window: the syntax editor under a bar with the list of
// the script's functions, a search box and its button; comment, wrap and block commands with
// their short-cut keys; event-function stubs written from the object information; and the
// verification, which runs the strategy in the engine against a host without a market.
#include <functional>
#include <memory>
#include <vector>

#include "controls/flatcomboex.h"
#include "controls/spotsyntaxedit.h"
#include "platform/afxgdi.h"
#include "platform/afxwin.h"
#include "toolkitpro/xtpsyntaxedit.h"
#include "view/scripttext.h"

namespace autostudio {

class CAutostudioView : public CXTPSyntaxEditView {
  DECLARE_DYNCREATE(CAutostudioView)
 public:
  static constexpr UINT kFunctionList = 408;
  static constexpr UINT kSearchBox = 409;
  static constexpr UINT kSearchButton = 410;
  static constexpr int kSearchHistory = 10;

  CAutostudioView();
  ~CAutostudioView() override;

  // The editor's text replaced (a strategy opened); the function list rebuilt.
  void SetScriptText(LPCSTR lpszText);
  // Appended after the script (a line feed first unless its last line is blank), the caret
  // three lines below the former last line in column 5; else at the caret. One undo step
  // "插入文本"; the strategy is modified and the editor focused.
  void InsertScriptText(LPCSTR lpszText, BOOL bAtEnd);
  // Searched from the caret (case ignored), again from the start or the end when not found;
  // an empty text does nothing. TRUE when found.
  BOOL FindScriptText(LPCSTR lpszText, BOOL bDown);
  // Whether the text holds "function <object>_<event>(".
  BOOL HasEventFunction(LPCSTR lpszObject, LPCSTR lpszEvent) const;
  // The caret to a row (0-based), the row in the middle of the page.
  void GoToLine(int nRow);
  // The document's modified marking; any modification clears the verified flag.
  void MarkModified(BOOL bModified = TRUE);
  BOOL IsVerified() const { return m_bVerified; }
  // The verification: the objects' checks, the strategy written into memory as
  // "Spot\<name>.ttivmsp" of the program folder and run by the engine; its result.
  BOOL Verify();

  const std::vector<CString>& GetFunctionList() const { return m_functions; }
  // The editor with member completion, and the word tip made with it.
  CSpotSyntaxEditCtrl& GetSpotEditCtrl() { return static_cast<CSpotSyntaxEditCtrl&>(GetEditCtrl()); }
  CSpotSyntaxToolTipCtrl& GetWordTip() { return m_wndWordTip; }
  CXTFlatComboEx& GetFunctionCombo() { return m_wndFunctions; }
  CXTFlatComboEx& GetSearchCombo() { return m_wndSearch; }
  CButton& GetSearchButton() { return m_wndFind; }
  int GetBarHeight() const { return m_nBarHeight; }
  // A searched text into the history: at the top when new (case ignored), at most ten.
  void AddSearchHistory(const CString& text);

  // The event-function menu: the drop-down's (319) or the context menu's (152, its
  // seventh item), with the FX event removed when the engine offers no FX object, the chart
  // and DDE objects of the window added, and the existing functions checked. The menu that
  // opens is returned in menu (the whole 152 for the context menu).
  BOOL BuildEventStubMenu(CMenu& menu, BOOL bContext);
  // The drop-down's menu at a screen point (the script bar's drop-down).
  void OpenEventStubMenu(CPoint ptScreen);
  CPoint GetEventStubMenuPoint() const { return m_ptEventStubMenu; }
  // The context menu at a screen point, or for (-1, -1) 5 pixels into the view.
  void OpenContextMenu(CPoint ptScreen);
  // How a menu is opened: its command, or 0 (tests replace it; empty: the platform's).
  using MenuTracker = std::function<UINT(CMenu& popup, CPoint ptScreen, CWnd* pOwner)>;
  static void SetMenuTracker(MenuTracker tracker);
  // A pop-up menu opened as the studio opens its menus (the tracker when one is set).
  static UINT TrackPopup(CMenu& popup, CPoint ptScreen, CWnd* pOwner);
  // The object and event of an event-stub command, with the owner kind whose parameters it
  // takes; FALSE for an id that names none.
  BOOL EventOfCommand(UINT nID, CString& strObject, CString& strEvent, CString& strOwnerKind) const;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnEventStubs();
  afx_msg void OnUpdateEventStubs(CCmdUI* pCmdUI);
  afx_msg void OnEventStub(UINT nID);
  afx_msg void OnUpdateEventStub(CCmdUI* pCmdUI);
  afx_msg void OnFunctionSelected();
  afx_msg void OnSearchSelected();
  afx_msg void OnSearchButton();
  afx_msg void OnLineComment();
  afx_msg void OnBlockComment();
  afx_msg void OnParentheses();
  afx_msg void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
  afx_msg void OnVerify();
  afx_msg void OnEditorProperties();
  // The strategy's name in the printed pages' foot.
  CString GetPrintName() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void RebuildFunctionList();
  void LayoutBar(int cx, int cy);
  void ApplyEditorFont();
  // The key-down table; TRUE when the key is consumed.
  BOOL HandleKeyDown(const MSG& msg);
  void SearchFor(const CString& text, BOOL bDown);
  void ToggleLineComments();
  void Wrap(LPCSTR lpszPrefix, LPCSTR lpszSuffix);
  void IndentSelectedLines();
  void InsertBlock();
  // Closers this view wrote after an opener (the pair keys and blocks), by their distance from
  // the end of the text, which typing before them keeps.
  void RememberCloser(char cCloser, size_t nOffset);
  // A typed closer steps over the one this view wrote right at the caret ('}' also over the
  // blanks and line ends before it); FALSE when there is none, and the key goes on.
  BOOL StepOverCloser(char cCloser);
  void InsertEventStub(UINT nID);
  BOOL IsEventStubChecked(UINT nID) const;
  void AddObjectsToEventMenu(CMenu& events);
  CString StrategyName() const;

  CXTFlatComboEx m_wndFunctions;
  CXTFlatComboEx m_wndSearch;
  CButton m_wndFind;
  CSpotSyntaxToolTipCtrl m_wndWordTip;
  HICON m_hFindIcon = nullptr;
  CFont m_barFont;
  script_text::CFunctionList m_functionList;
  std::vector<CString> m_functions;
  struct WrittenCloser {
    char cCloser;
    size_t nFromEnd;  // bytes from the closer to the end of the text, lines ended by one byte
  };
  std::vector<WrittenCloser> m_closers;
  int m_nBarHeight = 0;
  BOOL m_bVerified = FALSE;
  CPoint m_ptEventStubMenu{-1, -1};
  std::unique_ptr<class CMemberDropTarget> m_pMemberDrop;
};

}  // namespace autostudio
