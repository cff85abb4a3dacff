#include "screentest.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace screentest {

// ---- The form writer ------------------------------------------------------------------------

CFormWriter::CFormWriter(CSize size) {
  SetLoadingSize(size);
  SetDefRect(CRect(0, 0, size.cx, size.cy));
  SetFormName("test form");
}

CFormWriter::~CFormWriter() = default;

formparts::CBaseObject* CFormWriter::GetBaseObject(int nIndex) {
  return nIndex >= 0 && nIndex < static_cast<int>(objects.size()) ? objects[static_cast<size_t>(nIndex)].get()
                                                                   : nullptr;
}

formparts::CBaseObject* CFormWriter::Add(const char* lpszType, const char* lpszName, CRect rect, int nID) {
  formparts::CBaseObject* object = formparts::CBaseForm::GetNewBaseObject(lpszType);
  if (object == nullptr) return nullptr;
  object->SetTypeName(lpszType);
  object->SetName(lpszName);
  object->SetRect(rect);
  object->SetCtrlID(nID);
  objects.emplace_back(object);
  return object;
}

void CFormWriter::SetScript(const char* lpszCode, const char* lpszEventKey) {
  SetScriptCode(lpszCode, nullptr);
  // The key as the designer makes it: one script entry per character.
  formparts::CEventEntryArray entries;
  for (const char* c = lpszEventKey; *c != '\0'; ++c) entries.Add({formparts::kEventKindScript, *c == '1'});
  SetCheckItemArray(&entries);
}

void CFormWriter::SetLibrary(const char* lpszName, const char* lpszArgument, int nSplitMode) {
  SetDLLForm(TRUE);
  SetDLLName(lpszName);
  SetDLLArgument(lpszArgument);
  SetSplitMode(nSplitMode);
}

void CFormWriter::Write(const std::string& folder, const std::string& name) {
  SaveForm((folder + "/" + name + ".qsf").c_str());
}

// ---- The host -------------------------------------------------------------------------------

void CTestHost::OnSetBaseFormPreCreate(CWnd* pScreenWnd) {
  calls.emplace_back(pScreenWnd != nullptr ? "precreate" : "precreate without window");
}

void CTestHost::OnSetBaseFormInitCreate(CWnd* pScreenWnd) {
  calls.emplace_back(pScreenWnd != nullptr ? "initcreate" : "initcreate without window");
  if (pScreenWnd == nullptr || facade == nullptr) return;
  facade->SetScreenWnd(pScreenWnd);
  const CRect rect = facade->GetRect();
  facade->MoveScreen(rect.Width(), rect.Height());
}

int CTestHost::OnSetDLLReqData(void*, void* lParam) {
  calls.emplace_back(std::string("library request ") + static_cast<const char*>(lParam));
  return 7;
}

// ---- The fixture ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLogWindow, CWnd)
ON_MESSAGE(kScriptLogMessage, &CLogWindow::OnLogLine)
END_MESSAGE_MAP()

LRESULT CLogWindow::OnLogLine(WPARAM wParam, LPARAM) {
  ScreenTest::LogLines().emplace_back(reinterpret_cast<const char*>(wParam));
  return 0;
}

namespace {

int RecordBox(HWND, LPCSTR lpszText, LPCSTR, UINT) {
  ScreenTest::Boxes().emplace_back(lpszText != nullptr ? lpszText : "");
  return IDOK;
}

}  // namespace

std::vector<std::string>& ScreenTest::Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

std::vector<std::string>& ScreenTest::LogLines() {
  static std::vector<std::string> lines;
  return lines;
}

std::string ScreenTest::Screenshot(const std::string& name) {
  const std::string folder = FORMRUNNER_SCREENSHOT_DIR;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder + "/" + name + ".png";
}

void ScreenTest::SetUp() {
  ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
  std::string pattern = (std::filesystem::temp_directory_path() / "formrunner-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  CWrappingScreen::SetScreenPath((dir_ + "/").c_str());
  Boxes().clear();
  LogLines().clear();
  AfxSetMessageBoxHook(&RecordBox);
  ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "screens", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 1000, 800),
                               nullptr, 0));
  ASSERT_TRUE(logWindow_.CreateEx(0, AfxRegisterWndClass(0), "log", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  SetScriptLogWindow(logWindow_.GetSafeHwnd());
}

void ScreenTest::TearDown() {
  SetScriptLogWindow(nullptr);
  if (logWindow_.GetSafeHwnd() != nullptr) logWindow_.DestroyWindow();
  if (parent_.GetSafeHwnd() != nullptr) parent_.DestroyWindow();
  AfxSetMessageBoxHook(nullptr);
  CWrappingScreen::SetScreenPath(".\\map\\Builder\\");
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  ::CoUninitialize();
}

int ScreenTest::Load(CWrappingScreen& facade, const std::string& name, long nDataId) {
  host_.facade = &facade;
  return facade.LoadScreen(CWrappingScreen::GetScreenPath(name.c_str()), CRect(0, 0, 0, 0), &parent_, &host_, 100,
                           nDataId);
}

}  // namespace screentest
