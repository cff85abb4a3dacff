// The formula editor program: one main window of class "FormulaEditorClass_4". A formula
// file named on the command line is opened at the start.
#include <algorithm>
#include <memory>

#include "editor_window.h"
#include "formulaui/manager.h"
#include "platform/afxwin.h"

namespace {

class CFormulaPadApp : public CWinApp {
 public:
  CFormulaPadApp() : CWinApp("formulapad") {}

  BOOL InitInstance() override {
    // A second start brings the running editor forward, restored when it was minimised.
    if (HWND running = ::FindWindow(formulapad::kEditorClassName, nullptr)) {
      if (::IsIconic(running)) ::ShowWindow(running, SW_RESTORE);
      ::SetForegroundWindow(running);
      return FALSE;
    }
    // The formulas are those of the program folder the editor lies in.
    char path[MAX_PATH] = {};
    ::GetModuleFileName(nullptr, path, MAX_PATH);
    CString folder(path);
    const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
    if (slash > 0) {
      folder = folder.Left(slash);
      ::SetCurrentDirectory(folder);
      CFormulaManager::SetExecuteDirectory(folder);
    }
    m_window = std::make_unique<formulapad::CFormulaEditorWnd>();
    if (!m_window->CreateEditor(m_nCmdShow != 0 ? m_nCmdShow : SW_SHOWNORMAL)) return FALSE;
    m_pMainWnd = m_window.get();
    CString file(m_lpCmdLine ? m_lpCmdLine : "");
    file.Trim();
    file.Trim('"');
    if (!file.IsEmpty()) m_window->OpenFormula(file);
    return TRUE;
  }

  int ExitInstance() override {
    const int code = CWinApp::ExitInstance();
    m_pMainWnd = nullptr;
    m_window.reset();
    return code;
  }

 private:
  std::unique_ptr<formulapad::CFormulaEditorWnd> m_window;
};

CFormulaPadApp theApp;

}  // namespace

int main(int argc, char** argv) { return AfxRunMain(argc, argv); }
