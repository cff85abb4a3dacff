#pragma once
// CConditionbuilderScreen: the terminal screen of the condition wizard. It embeds the wizard
// through the wizard control (builderctl, loaded by file name from the program folder),
// makes the wizard's window over its client area, keeps it the screen's size and lets the
// wizard decide whether the screen may close. Without the control it opens empty. GUI
// thread only.
#include "dock.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

interface ITivATLConditionbuilder;

class PLOTWINDOWS_API CConditionbuilderScreen : public CScreenBase {
  DECLARE_DYNAMIC(CConditionbuilderScreen)
 public:
  // Dynamic creation that answers null, having logged it, when the control library answers
  // neither its class factory nor its interface.
  static CObject* PASCAL CreateObject();

  CConditionbuilderScreen();
  ~CConditionbuilderScreen() override;

  // A new wizard control, or null when the library, its entry point or the object is
  // missing; null at once when existing is not null. Raises the COM error when the library
  // answers neither the class factory nor the interface.
  static IDispatch* CreateInterface(IDispatch* existing);
  // The library CreateInterface loads, by file name from the program folder.
  static void SetControlLibraryName(const char* pszName);

  ITivATLConditionbuilder* GetControl() const { return m_pControl; }

  // ---- CScreenBase ----
  void OnInitialScreenBase(int bRestored) override;
  // 1 when there is no control; else what the wizard answers, for either bAsk.
  int IsCloseScreenBase(int& nFlag, int nReserved, int bAsk) override;
  void Serialize(CArchive& ar) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  ITivATLConditionbuilder* m_pControl = nullptr;

  DECLARE_MESSAGE_MAP()
};
