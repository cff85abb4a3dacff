#pragma once
// Shared support of the screen tests: a scratch folder of forms written with formparts'
// writer, a host that records what the screen asks of it, and a parent window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formparts/formparts.h"
#include "formrunner/formrunner.h"
#include "formrunner/testing/neutralhost.h"

namespace screentest {

// A form to write: objects of the kind table, the script and its event key.
class CFormWriter : public formparts::CBaseForm {
 public:
  explicit CFormWriter(CSize size = CSize(400, 300));
  ~CFormWriter() override;
  formparts::CBaseObject* GetBaseObject(int nIndex) override;

  // A new object of the type, named, at the rectangle, with the control ID.
  formparts::CBaseObject* Add(const char* lpszType, const char* lpszName, CRect rect, int nID = 0);
  template <class T>
  T* AddAs(const char* lpszType, const char* lpszName, CRect rect, int nID = 0) {
    return static_cast<T*>(Add(lpszType, lpszName, rect, nID));
  }
  void SetScript(const char* lpszCode, const char* lpszEventKey);
  // A library form naming the library and its argument.
  void SetLibrary(const char* lpszName, const char* lpszArgument, int nSplitMode = 1);
  // Writes the form as the file <name>.qsf in the folder.
  void Write(const std::string& folder, const std::string& name);

  std::vector<std::unique_ptr<formparts::CBaseObject>> objects;
};

// An event key that lets every Screen event through.
inline const char* AllEvents() { return "111111111111111111"; }

// A host that records its calls, one text each, and attaches and sizes the screen as the
// host windows do.
class CTestHost : public CNeutralHost {
 public:
  CWrappingScreen* facade = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> status;
  std::vector<CRect> moves;

  void OnSetBaseFormPreCreate(CWnd* pScreenWnd) override;
  void OnSetBaseFormInitCreate(CWnd* pScreenWnd) override;
  void OnSetBaseFormMoveWindow(void*, CRect rect) override { moves.push_back(rect); }
  void OnSetBaseFormStringtoStatusBar(CString strText) override { status.emplace_back(strText.GetString()); }
  int OnSetDLLReqData(void*, void*) override;
  void OnGetBaseFormAUTORCVINFO(void*, BYTE*) override { calls.emplace_back("autorcvinfo"); }
};

// The window the script log goes to while a test runs.
class CLogWindow : public CWnd {
 protected:
  afx_msg LRESULT OnLogLine(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// Runs with COM, a scratch folder of forms as the screen folder, a parent window, message
// boxes and script log lines recorded.
class ScreenTest : public ::testing::Test {
 public:
  // The message boxes and log lines since the start of the test.
  static std::vector<std::string>& Boxes();
  static std::vector<std::string>& LogLines();
  static std::string Screenshot(const std::string& name);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the form <name> into the facade over the parent, the host attached; 1 or 0.
  int Load(CWrappingScreen& facade, const std::string& name, long nDataId = -1);
  std::string Folder() const { return dir_; }
  std::string dir_;
  CWnd parent_;
  CLogWindow logWindow_;
  CTestHost host_;
};

}  // namespace screentest
