#pragma once
// The frame templates of the command-bars world: CXTPFrameWndBase<TBase> puts the
// command-bars site on a framework frame class (CFrameWnd, CMDIFrameWnd, CMDIChildWnd),
// CXTPFrameWnd and CXTPMDIFrameWnd are the two usual ones. The command bars themselves
// are the site's object; frames that do not use them only call InitCommandBars.
#include "toolkitpro/xtpglobals.h"

class TOOLKITPRO_API CXTPCommandBars : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPCommandBars)
 public:
  explicit CXTPCommandBars(CFrameWnd* pSite = nullptr);
  ~CXTPCommandBars() override;
  CFrameWnd* GetSite() const { return m_pSite; }
  // The saved layout under a profile name; FALSE when none was saved.
  BOOL LoadLayout(LPCSTR lpszProfileName);
  void SaveLayout(LPCSTR lpszProfileName);
  // Layout records as the application profile holds them (section "<name>-Summary").
  int GetSavedCount() const { return m_nSaved; }

 protected:
  CFrameWnd* m_pSite;
  int m_nSaved;
};

// The site side of a frame.
class TOOLKITPRO_API CXTPCommandBarsSiteBase {
 public:
  CXTPCommandBarsSiteBase();
  virtual ~CXTPCommandBarsSiteBase();
  // Makes the command bars of the site; FALSE when they cannot be made.
  virtual BOOL InitCommandBars(CFrameWnd* pSite);
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  void LoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent = FALSE);
  void SaveCommandBars(LPCSTR lpszProfileName);

 protected:
  void DeleteCommandBars();
  CXTPCommandBars* m_pCommandBars;
};

template <class TBase>
class CXTPFrameWndBase : public TBase, public CXTPCommandBarsSiteBase {
 public:
  CXTPFrameWndBase() = default;
  ~CXTPFrameWndBase() override { DeleteCommandBars(); }
  using CXTPCommandBarsSiteBase::InitCommandBars;
  BOOL InitCommandBars() { return CXTPCommandBarsSiteBase::InitCommandBars(this); }

 protected:
  void PostNcDestroy() override {
    DeleteCommandBars();
    TBase::PostNcDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_TEMPLATE_MESSAGE_MAP(CXTPFrameWndBase, TBase, TBase)
END_MESSAGE_MAP()

class TOOLKITPRO_API CXTPFrameWnd : public CXTPFrameWndBase<CFrameWnd> {
  DECLARE_DYNCREATE(CXTPFrameWnd)
 public:
  CXTPFrameWnd();
  ~CXTPFrameWnd() override;
};

class TOOLKITPRO_API CXTPMDIFrameWnd : public CXTPFrameWndBase<CMDIFrameWnd> {
  DECLARE_DYNCREATE(CXTPMDIFrameWnd)
 public:
  CXTPMDIFrameWnd();
  ~CXTPMDIFrameWnd() override;
};
