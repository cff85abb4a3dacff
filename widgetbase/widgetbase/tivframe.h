#pragma once
// CIFTivFrame: the mix-in of every screen frame (linking group, normal size and
// maximise mode of the fake maximise, property values and their work-space record).
// CFakeChildFrame: the base of the terminal's MDI screen frames.
#include "platform/afxwin.h"
#include "toolkitpro.h"

#ifndef WIDGETBASE_API
#define WIDGETBASE_API PLATFORM_EXPORT
#endif

// Values belong to the terminal's screen frames.
typedef int INTERLINK_GROUP_VALUE;
typedef DWORD SERIALIZE_ARG;

class WIDGETBASE_API CIFTivFrame {
 public:
  CIFTivFrame();
  CIFTivFrame(const CIFTivFrame& other);
  CIFTivFrame& operator=(const CIFTivFrame& other);
  virtual ~CIFTivFrame();

  // Slots, in this order.
  virtual CWnd* GetWndPtr() = 0;
  virtual void Serialize(CWnd* pWnd, CArchive& arHeader, CArchive& arBody, SERIALIZE_ARG nArg) = 0;
  virtual CWnd* GetTab() = 0;
  virtual void SetScreenBase(CWnd* pScreen, int nValue) = 0;
  virtual CWnd* GetScreenBase() = 0;
  virtual CWnd* GetMainView() = 0;
  virtual void SetTab(CWnd* pTab) = 0;

  void InitIFParams();
  void SetInterLockingInfo(INTERLINK_GROUP_VALUE nGroup, int nValue) {
    m_nInterLinkGroup = nGroup;
    m_nInterLockingValue = nValue;
  }
  INTERLINK_GROUP_VALUE GetInterLockingValue() const { return m_nInterLinkGroup; }
  int GetInterLockingInfoValue() const { return m_nInterLockingValue; }
  void SetPropertyInfoValues(int nMaximizeMode, CRect rcNormal, int nValue1, int nValue2, int nValue3);
  void GetPropertyInfoValues(int& nValue1, int& nValue2, int& nValue3) const {
    nValue1 = m_nPropValue1;
    nValue2 = m_nPropValue2;
    nValue3 = m_nPropValue3;
  }
  int GetPersistValue() const { return m_nPersistValue; }
  void SetPersistValue(int nValue) { m_nPersistValue = nValue; }
  void BackUpNormalSize(CRect rcNormal) { m_rcNormal = rcNormal; }
  CRect GetNormalRect() const { return CRect(m_rcNormal); }
  void SetMaximizeMode(bool bMaximize) { m_nMaximizeMode = bMaximize ? 1 : 0; }
  BOOL IsMaximizedMode() const { return m_nMaximizeMode != 0; }
  void SetMDIChild(BOOL bMDIChild) { m_bMDIChild = bMDIChild; }
  BOOL IsMDIChild() const { return m_bMDIChild; }
  CSize GetFrameSize() const { return CSize(m_nFrameCx, m_nFrameCy); }
  CSize GetLastAppliedSize() const { return CSize(m_nLastCx, m_nLastCy); }

  // Sizes the frame for a client size (client + 6, client + 24) with SWP_FRAMECHANGED.
  void ResizeFrameWnd(HWND hWnd, BOOL bMaximizable, SIZE szClient, BOOL bApplySize, BOOL bKeepOther);
  // The frame's work-space record; the direction follows the body archive.
  void SerializeIF(CArchive& arHeader, CArchive& arBody);

 protected:
  int m_nFrameCx, m_nFrameCy;
  int m_nLastCx, m_nLastCy;
  BOOL m_bMDIChild;
  INTERLINK_GROUP_VALUE m_nInterLinkGroup;
  int m_nPersistValue;
  int m_nInterLockingValue;
  int m_nPropValue1, m_nPropValue2, m_nPropValue3;
  int m_nReserved;
  BYTE m_byReserved;
  RECT m_rcNormal;
  int m_nMaximizeMode;
};

class WIDGETBASE_API CFakeChildFrame : public CXTPFrameWndBase<CMDIChildWnd>, public CIFTivFrame {
  DECLARE_DYNCREATE(CFakeChildFrame)
 public:
  CFakeChildFrame();
  ~CFakeChildFrame() override;

  void SetMaximizable(BOOL bMaximizable) { m_bMaximizable = bMaximizable ? 1 : 0; }
  BOOL IsMaximizable() const { return m_bMaximizable; }

  CWnd* GetWndPtr() override { return this; }
  void Serialize(CWnd* pWnd, CArchive& arHeader, CArchive& arBody, SERIALIZE_ARG nArg) override;
  using CObject::Serialize;
  CWnd* GetTab() override { return nullptr; }
  void SetScreenBase(CWnd*, int) override {}
  CWnd* GetScreenBase() override { return nullptr; }
  CWnd* GetMainView() override { return nullptr; }
  void SetTab(CWnd*) override {}

 protected:
  BOOL m_bMaximizable;
  DECLARE_MESSAGE_MAP()
};
