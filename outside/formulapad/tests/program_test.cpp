// The program as the system starts it: "formulapad.exe" from the program folder opens the
// editor's window, which the formula manager finds as the system's editor, which answers
// nothing to a program that is not the system's, which a second start restores from
// minimised, and which closes on WM_CLOSE with exit code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "formulaui/manager.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"

namespace {

HWND WaitForEditor(bool present) {
  HWND found = nullptr;
  for (int i = 0; i < 1000; ++i) {
    found = ::FindWindow("FormulaEditorClass_4", nullptr);
    if ((found != nullptr) == present) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return found;
}

TEST(FormulaPadProgram, StartedByTheCallersNameItOpensTheEditorWindow) {
  ASSERT_EQ(::FindWindow("FormulaEditorClass_4", nullptr), nullptr);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = "Open";
  info.lpFile = "formulapad.exe";
  info.lpDirectory = ".";
  info.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(::ShellExecuteEx(&info));
  ASSERT_NE(info.hProcess, nullptr);
  HWND editor = WaitForEditor(true);
  ASSERT_NE(editor, nullptr);
  // The formula manager takes it for the system's editor; the editor takes this test
  // program for a stranger and answers nothing.
  EXPECT_EQ(CFormulaManager::FindFormulaEditor(), editor);
  EXPECT_EQ(CFormulaManager::SendEditorSetData(8, nullptr), 0);

  // A second start restores the minimised editor and ends; still one editor.
  ::ShowWindow(editor, SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(editor));
  SHELLEXECUTEINFO again = info;
  again.hProcess = nullptr;
  ASSERT_TRUE(::ShellExecuteEx(&again));
  ASSERT_EQ(::WaitForSingleObject(again.hProcess, 10000), WAIT_OBJECT_0);
  DWORD secondCode = 1;
  ::GetExitCodeProcess(again.hProcess, &secondCode);
  ::CloseHandle(again.hProcess);
  EXPECT_EQ(secondCode, 0u);
  EXPECT_FALSE(::IsIconic(editor));
  EXPECT_EQ(::FindWindowEx(nullptr, editor, "FormulaEditorClass_4", nullptr), nullptr);
  ::PostMessage(editor, WM_CLOSE, 0, 0);
  ASSERT_EQ(::WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  ::GetExitCodeProcess(info.hProcess, &code);
  EXPECT_EQ(code, 0u);
  ::CloseHandle(info.hProcess);
  EXPECT_EQ(WaitForEditor(false), nullptr);
}

}  // namespace
