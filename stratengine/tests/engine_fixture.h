#pragma once
// The engine tests' process: the application, a formula folder of each test's own, formula
// files written by the formula manager, the main window's message boxes recorded, and a
// driver for the modal dialogs the code under test opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "basekit/screenmsg.h"
#include "formulaui/execution.h"
#include "legacykit.h"
#include "platform/afxdlg.h"
#include "platform/afxwin.h"
#include "platform/testing/capture.h"
#include "stratengine/stratengine.h"

namespace enginetest {

namespace fs = std::filesystem;

inline CWinApp& App() {
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("stratengine_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return *app;
}

// Answers the message-box request as the terminal's main frame does, recording the texts.
class BoxFrame : public CFrameWnd {
 public:
  std::vector<std::string> texts;
  std::vector<UINT> styles;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIV_SHOW_MESSAGE) return CFrameWnd::WindowProc(message, wParam, lParam);
    const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    texts.emplace_back(info->lpszText ? info->lpszText : "");
    styles.push_back(info->nStyle);
    return IDOK;
  }
};

// Runs a script on the modal dialog that the code under test opens.
class ModalDriver : public CWnd {
 public:
  std::function<void(CWnd&)> script;
  int runs = 0;

  ModalDriver() { CreateEx(0, AfxRegisterWndClass(0), "driver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~ModalDriver() override { DestroyWindow(); }
  void Arm(std::function<void(CWnd&)> s) {
    script = std::move(s);
    tries_ = 0;
    PostMessage(kRun);
  }

 protected:
  static constexpr UINT kRun = WM_APP + 91;
  static BOOL CALLBACK FindModal(HWND hwnd, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr || !wnd->CWnd::ContinueModal() || !(wnd->m_nFlags & WF_MODALLOOP)) return TRUE;
    *reinterpret_cast<CWnd**>(lParam) = wnd;
    return FALSE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRun) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* modal = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindModal, reinterpret_cast<LPARAM>(&modal));
    if (modal == nullptr) {
      if (++tries_ < 200) PostMessage(kRun);
      return 0;
    }
    ++runs;
    if (script) script(*modal);
    if (::IsWindow(modal->GetSafeHwnd()) && modal->CWnd::ContinueModal()) modal->EndModalLoop(IDABORT);
    return 0;
  }

 private:
  int tries_ = 0;
};

// Shows the dialog modally and runs the script once on it; the dialog's answer.
inline INT_PTR RunModal(CDialog& dialog, const std::function<void(CWnd&)>& script) {
  ModalDriver driver;
  driver.Arm(script);
  const INT_PTR answer = dialog.DoModal();
  EXPECT_EQ(driver.runs, 1);
  return answer;
}

// A descriptor that frees its block.
struct Owned {
  explicit Owned(int kind = KIND_NONE) { info.kind = kind; }
  ~Owned() { CFormulaManager::DeleteFormulaPointer(&info, FALSE); }
  _FORMULA_BASICINFO* operator->() { return &info; }
  _FORMULA_BASICINFO* get() { return &info; }
  _FORMULA_BASICINFO info;
};

// Descriptors hold the formula texts of most kinds scrambled; these turn a plain text into
// that form and back.
inline CString Scrambled(const char* plain) {
  CString text(plain);
  CFormulaManager::SecurityTempSet(text, 1);
  return text;
}
inline std::string Plain(const CString& held) {
  CString text(held);
  CFormulaManager::SecurityTempSet(text, 0);
  return text.GetString();
}

inline CPtrArray* NewInputs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  auto* list = new CPtrArray;
  for (auto [name, value] : pairs) list->Add(new FormulaInput{name, value});
  return list;
}

inline void ReplaceInputs(_FORMULA_BASICINFO* info, CPtrArray* inputs) {
  CPtrArray*& slot = info->kind == KIND_INDICATOR ? static_cast<INDICATOR*>(info->data)->inputs
                     : info->kind == KIND_SIGNAL  ? static_cast<SIGNAL*>(info->data)->inputs
                                                  : static_cast<STRATEGY*>(info->data)->inputs;
  if (slot) {
    for (INT_PTR i = 0; i < slot->GetSize(); ++i) delete static_cast<FormulaInput*>(slot->GetAt(i));
    delete slot;
  }
  slot = inputs;
}

inline const FormulaInput* InputAt(_FORMULA_BASICINFO* info, int i) {
  return static_cast<const FormulaInput*>(CStructManager::GetFormulaInputPtr(info)->GetAt(i));
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    start_ = fs::current_path();
    folder_ = start_ / ("formulas_" + std::to_string(::getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "TivLang" / "Signals");
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    frame_ = new BoxFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
    App().m_pMainWnd = frame_;
  }
  void TearDown() override {
    App().m_pMainWnd = nullptr;
    frame_->DestroyWindow();
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // Shows the window, paints it whole and writes its picture to screenshots/stratengine.
  void Shot(CWnd& w, const char* name) {
    w.ShowWindow(SW_SHOW);
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const fs::path dir = start_ / "screenshots" / "stratengine";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(w.GetSafeHwnd(), (dir / name).string())) << name;
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  std::string SignalPath(const std::string& name) const {
    return (folder_ / "TivLang" / "Signals" / (name + std::string(CFormulaManager::GetFormulaDotExtension(KIND_SIGNAL))))
        .string();
  }

  // A new formula of the kind, verified, with the text and inputs given, written to path.
  void Write(const std::string& path, int kind, const char* text,
             std::initializer_list<std::pair<const char*, const char*>> inputs = {}, bool verified = true,
             const std::function<void(_FORMULA_BASICINFO*)>& edit = nullptr) {
    Owned f(kind);
    f->name = fs::path(path).stem().string().c_str();
    f->path = path.c_str();
    CFormulaManager manager;
    manager.LoadNewFormula(f.get());
    ASSERT_NE(f->data, nullptr);
    CFormulaManager::GetFormulaHeader(f.get())->verified = verified ? 1 : 0;
    CFormulaManager::GetFormulaBody(f.get())->text =
        kind == KIND_FUNCTION || kind == KIND_SEARCH ? CString(text) : Scrambled(text);
    if (inputs.size() && (kind == KIND_INDICATOR || kind == KIND_SIGNAL || kind == KIND_STRATEGY))
      ReplaceInputs(f.get(), NewInputs(inputs));
    if (edit) edit(f.get());
    ASSERT_EQ(manager.SaveFormula(f.get()), 0) << path;
  }

  // A signal formula in the signal folder, verified, with its text and stored inputs.
  void WriteSignal(const std::string& name, const char* text,
                   std::initializer_list<std::pair<const char*, const char*>> inputs = {}) {
    Write(SignalPath(name), KIND_SIGNAL, text, inputs);
  }
  // An edit for Write: the strategy is composed of these signals, in this order.
  static std::function<void(_FORMULA_BASICINFO*)> ComposedOf(std::initializer_list<const char*> names) {
    std::vector<std::string> list(names.begin(), names.end());
    return [list](_FORMULA_BASICINFO* f) {
      auto* block = static_cast<STRATEGY*>(f->data);
      if (block->signals == nullptr) block->signals = new CPtrArray;
      for (const std::string& name : list) {
        auto* s = new SignalNameInStrategy;
        s->name = name.c_str();
        block->signals->Add(s);
      }
    };
  }

  fs::path start_, folder_;
  std::string savedFolder_;
  BoxFrame* frame_ = nullptr;
};

// The message text a general CTivException of a code and argument shows.
inline std::string MessageText(UINT code, const char* argument) {
  CString text;
  CTivException::FormatString(text, code, argument);
  return text.GetString();
}

}  // namespace enginetest
