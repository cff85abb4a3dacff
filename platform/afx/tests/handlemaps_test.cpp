// Temporary wrappers from FromHandle are objects of the class the handle's kind needs,
// and the thread's message filter copes with a missing main window.
#include "afxtest.h"

namespace {

// Checks that FromHandle picks a wrapper class from the handle itself, gives the same wrapper back
// while it lives, and prefers a permanent wrapper where one exists. The last test passes messages
// to the application's filter with no main window set.
class TempWrapperTest : public afxtest::AfxTest {};

TEST_F(TempWrapperTest, FromHandleMakesAWrapperOfTheObjectsKind) {
  LOGBRUSH lb{BS_SOLID, RGB(1, 2, 3), 0};
  struct Case {
    HGDIOBJ h;
    CRuntimeClass* cls;
  } cases[] = {
      {::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), RUNTIME_CLASS(CPen)},
      {::ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &lb, 0, nullptr), RUNTIME_CLASS(CPen)},
      {::CreateSolidBrush(RGB(1, 2, 3)), RUNTIME_CLASS(CBrush)},
      {::GetStockObject(DEFAULT_GUI_FONT), RUNTIME_CLASS(CFont)},
      {::CreateBitmap(4, 4, 1, 32, nullptr), RUNTIME_CLASS(CBitmap)},
      {::CreateRectRgn(0, 0, 5, 5), RUNTIME_CLASS(CRgn)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.h, nullptr);
    // Called on the base class, so the wrapper's class can come from nothing but the kind of
    // handle. Plain and extended pens are different GDI object types, yet both must give a CPen.
    CGdiObject* w = CGdiObject::FromHandle(c.h);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetRuntimeClass(), c.cls) << c.cls->m_lpszClassName;
    EXPECT_EQ(w->m_hObject, c.h);
    EXPECT_EQ(CGdiObject::FromHandle(c.h), w);  // one wrapper per handle until idle
  }
  // Wrappers go before their handles: GDI may reuse a handle value, and a stale map entry would
  // then answer for a different object.
  CGdiObject::DeleteTempMap();
  // The list includes a stock font, for which DeleteObject does nothing.
  for (const Case& c : cases) ::DeleteObject(c.h);
}

TEST_F(TempWrapperTest, DerivedFromHandleAnswersThroughTheDerivedClass) {
  HPEN pen = ::CreatePen(PS_DASH, 1, RGB(9, 8, 7));
  LOGPEN lp{};
  ASSERT_TRUE(CPen::FromHandle(pen)->IsKindOf(RUNTIME_CLASS(CPen)));
  ASSERT_GT(CPen::FromHandle(pen)->GetLogPen(&lp), 0);
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  CGdiObject::DeleteTempMap();
  ::DeleteObject(pen);
}

TEST_F(TempWrapperTest, PermanentWrapperWinsOverATemporaryOne) {
  CBrush brush;
  ASSERT_TRUE(brush.CreateSolidBrush(RGB(4, 5, 6)));
  EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(brush.m_hObject)), &brush);
}

TEST_F(TempWrapperTest, MessageFilterWithoutAMainWindow) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "lone", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                           nullptr));
  afxtest::App().m_pMainWnd = nullptr;
  MSG msg{wnd.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  // FALSE means the filter did not consume the key, so a message loop would go on to dispatch it.
  EXPECT_FALSE(afxtest::App().PreTranslateMessage(&msg));
  // A thread message has no window, so there is no parent chain from which the filter could start.
  MSG thread{nullptr, WM_APP + 7, 0, 0, 0, {}};
  EXPECT_FALSE(afxtest::App().PreTranslateMessage(&thread));
  wnd.DestroyWindow();
}

}  // namespace
