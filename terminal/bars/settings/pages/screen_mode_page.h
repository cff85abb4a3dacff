#pragma once
// The settings page of the screen layout: docked and floating screens (SDI) or floating
// screens in an MDI frame, and where symbol linking applies, each beside a fixed preview.
//
// The page edits the screen-mode block of the setting record, four ints in this order:
// SelectScreenMode (0 SDI, 1 MDI), NewScreenCouple, VirtualScreenCouple, and a flag kept
// only in memory: while it is non-zero ApplyRecord leaves the controls as they are;
// StoreSettings clears it.
#include "terminal.h"
#include "bars/settings/style_preview.h"
#include "widgetplus/layout.h"

inline constexpr UINT kSetupScreenModeForm = 700;
inline constexpr UINT kScreenModeSdiRadio = 11032;
inline constexpr UINT kScreenModeMdiRadio = 11033;
inline constexpr UINT kScreenModeNewCoupleCheck = 10217;
inline constexpr UINT kScreenModeVirtualCoupleCheck = 10218;
inline constexpr UINT kScreenModeSdiPreview = 473;
inline constexpr UINT kScreenModeMdiPreview = 10241;
inline constexpr int kScreenModeSdiPicture = 10;
inline constexpr int kScreenModeMdiPicture = 11;

class TERMINAL_API CSetupScreenMode : public CFormWnd {
  DECLARE_DYNAMIC(CSetupScreenMode)
 public:
  CSetupScreenMode();
  ~CSetupScreenMode() override;

  // pBlock: the four ints above (&SETUP_INFO::SelectScreenMode). Nothing for null.
  void ApplyRecord(const int* pBlock);
  void StoreSettings(int* pBlock);

  CScPreviewWnd& SdiPreview() { return m_previewSdi; }
  CScPreviewWnd& MdiPreview() { return m_previewMdi; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;
  // The preview in the place of a placeholder control, showing a picture.
  void PlacePreview(CScPreviewWnd& preview, UINT nPlaceholder, int nPicture);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CScPreviewWnd m_previewSdi;
  CScPreviewWnd m_previewMdi;
};
