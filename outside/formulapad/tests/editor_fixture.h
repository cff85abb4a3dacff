#pragma once
// A program folder of formula kind folders in the test's scratch folder, the process's
// application object, a chart window listed in "SystemChart.dat" that records the notices
// it gets (but for the lists' in-use questions), and message boxes recorded and answered as the test says.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formulaui/manager.h"
#include "platform/afxwin.h"

namespace formulapad_test {

namespace fs = std::filesystem;

struct Notice {
  ULONG_PTR code;
  std::string bytes;
};
inline std::vector<Notice> g_notices;

struct Box {
  std::string text;
  UINT type;
};
inline std::vector<Box> g_boxes;
inline int g_answer = IDOK;  // what every box answers

inline int RecordBox(HWND, LPCSTR text, LPCSTR, UINT type) {
  g_boxes.push_back({text ? text : "", type});
  return g_answer;
}

inline LRESULT CALLBACK ChartProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData == FORMULA_NOTICE_IN_USE) return 0;  // the lists ask; none is in use here
    g_notices.push_back({data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData)});
    return 1;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

inline void EnsureApp() {
  static const bool done = [] {
    if (AfxGetApp() == nullptr) {
      auto* app = new CWinApp("formulapad_tests");  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      app->InitApplication();
    }
    return true;
  }();
  (void)done;
}

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    saved_ = CFormulaManager::GetExcuteDirectory();
    folder_ = fs::current_path() / ("formulapad_" + std::to_string(::getpid()));
    for (int kind = KIND_INDICATOR; kind <= KIND_PAINTBAR; ++kind) {
      std::string sub = CFormulaManager::GetFormulaPath(kind).GetString();
      for (char& c : sub)
        if (c == '\\') c = '/';
      fs::create_directories(folder_.string() + sub);
    }
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    g_notices.clear();
    g_boxes.clear();
    g_answer = IDOK;
    oldHook_ = AfxSetMessageBoxHook(&RecordBox);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    if (chart_ != nullptr) ::DestroyWindow(chart_);
    CFormulaManager::SetExecuteDirectory(saved_.c_str());
    fs::remove_all(folder_);
  }
  // An open strategy chart, as its notice window is listed.
  void OpenChart() {
    WNDCLASS wc{};
    wc.lpfnWndProc = ChartProc;
    wc.hInstance = ::GetModuleHandle(nullptr);
    wc.lpszClassName = "FormulaPadTestChart";
    ::RegisterClass(&wc);
    chart_ = ::CreateWindow(wc.lpszClassName, "chart", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    std::ofstream(folder_ / "SystemChart.dat")
        << "[p_list]\r\ncount=1\r\n0=" << reinterpret_cast<uintptr_t>(chart_) << "\r\n";
  }
  // The formula file a kind keeps under a name.
  fs::path FormulaFile(int kind, const std::string& name) const {
    std::string sub = CFormulaManager::GetFormulaPath(kind).GetString();
    for (char& c : sub)
      if (c == '\\') c = '/';
    return fs::path(folder_.string() + sub) / (name + CFormulaManager::GetFormulaDotExtension(kind).GetString());
  }
  // The file as the formula manager reads it back; the caller frees it.
  static _FORMULA_BASICINFO* Load(const fs::path& path, int kind) {
    auto* info = new _FORMULA_BASICINFO;
    info->kind = kind;
    info->path = path.string().c_str();
    CFormulaManager manager;
    if (manager.LoadFormula(info, FALSE, TRUE) != 0) {
      CFormulaManager::DeleteFormulaPointer(info, TRUE);
      return nullptr;
    }
    return info;
  }

  fs::path folder_;
  std::string saved_;
  HWND chart_ = nullptr;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

}  // namespace formulapad_test
