#pragma once
// The studio's application object: start-up, the File commands it handles, and the
// restoring of the main window and of the strategies of the previous run.
#include <functional>
#include <memory>

#include "platform/afxwin.h"
#include "toolkitpro/xtppropexchange.h"

namespace autostudio {

class CAutostudioApp : public CWinApp {
 public:
  CAutostudioApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

 protected:
  afx_msg void OnAppAbout();
  afx_msg void OnStrategyOpen();
  DECLARE_MESSAGE_MAP()

 private:
  // Steps after the main frame exists: the placement and the strategies reopened.
  void RestoreMainWindow(BOOL bFirst, const WINDOWPLACEMENT& placement);
  void ReopenStrategies();
};

// The layout store, from start-up until the main frame is destroyed.
CXTPPropExchangeXMLNode* GetLayoutStore();
void SetLayoutStore(std::unique_ptr<CXTPPropExchangeXMLNode> store);

// MainFrame_WINDOWPLACEMENT of a store: First (1 when missing) and the placement.
BOOL ReadMainPlacement(CXTPPropExchangeXMLNode* pStore, WINDOWPLACEMENT& placement);

// OpenChilds of a store: opens program folder + "Spot\" + ChildName + ".qssx" of each
// Child%d from Childs-1 down to 0, Childs no more than the Child sections held from Child0 on
// (open answers whether it opened), and returns the index
// of the one SelChild names (case ignored) that opened, -1 for none. open is told the index.
int ReopenFromLayout(CXTPPropExchangeXMLNode* pStore, LPCSTR lpszProgramFolder,
                     const std::function<bool(int nIndex, const CString& path)>& open);

// Gives the strategy window of a reopened document the state kept in its Child%d of OpenChilds.
void ApplyChildLayout(CDocument* pDoc, CXTPPropExchangeXMLNode* pStore, int nIndex);

}  // namespace autostudio
