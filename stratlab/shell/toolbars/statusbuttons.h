#pragma once
// Two small button subclasses of the chart bars that may be given images they do not own:
// cleaning up destroys the normal and pushed icons only when the button owns them, and
// always deletes its bitmap.
#include "stratlab/shell/module.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/dialogs.h"

class STRATLAB_API CXTExtendBtnEx : public widgetlegacy::CXTExtendBtn {
 public:
  CXTExtendBtnEx() = default;
  ~CXTExtendBtnEx() override;
  void SetOwnsIcons(BOOL bOwns) { m_bOwnsIcons = bOwns; }
  BOOL OwnsIcons() const { return m_bOwnsIcons; }
  // Shared icons: the button shows them and never destroys them.
  BOOL SetSharedIcon(CSize size, HICON hIcon);
  void CleanUp();

 private:
  BOOL m_bOwnsIcons = FALSE;
};

class STRATLAB_API CXTTipButtonEx : public widgetlegacy::CXTTipButton {
 public:
  CXTTipButtonEx() = default;
  ~CXTTipButtonEx() override;
  void SetOwnsIcons(BOOL bOwns) { m_bOwnsIcons = bOwns; }
  BOOL OwnsIcons() const { return m_bOwnsIcons; }
  void CleanUp();
  // Drops every image and repaints; 0 when the button had none.
  int RemoveAllImages();

 private:
  BOOL m_bOwnsIcons = FALSE;
};
