// The strategy pane's notices to the terminal.
#include "panes/strategynotice.h"

#include <cstring>
#include <string>

#include "app/end_to_end_watch.h"
#include "app/settings.h"
#include "app/terminallink.h"
#include "autoengine/editorlink.h"

namespace autostudio {

namespace {

void CopyField(char (&field)[SPOT_STRATEGY_NOTICE::kTextBytes], const CString& text) {
  const int n = autoengine::WholeCharacterPrefix(text, text.GetLength(), SPOT_STRATEGY_NOTICE::kTextBytes - 1);
  std::memcpy(field, static_cast<LPCSTR>(text), static_cast<size_t>(n));
}

}  // namespace

SPOT_STRATEGY_NOTICE BuildStrategyNotice(int nKind, const CStrategyNoticeTexts& texts) {
  SPOT_STRATEGY_NOTICE notice;
  std::memset(&notice, 0, sizeof notice);
  notice.nKind = nKind;
  CopyField(notice.szSourceGroup, texts.strSourceGroup);
  CopyField(notice.szOldName, texts.strOldName);
  CopyField(notice.szOldPath, texts.strOldPath);
  CopyField(notice.szTargetGroup, texts.strTargetGroup);
  CopyField(notice.szName, texts.strName);
  CopyField(notice.szPath, texts.strPath);
  return notice;
}

void SendStrategyNotice(HWND hStudio, int nKind, const CStrategyNoticeTexts& texts) {
  SPOT_STRATEGY_NOTICE notice = BuildStrategyNotice(nKind, texts);
  const CString& name = nKind == kNoticeStrategyMoved ? texts.strOldName : texts.strName;
  WatchStrategy("strategy-notice", (std::to_string(nKind) + " " + static_cast<LPCSTR>(name)).c_str());
  SendToParentWith(kLinkSettings, hStudio, "SpotStrategy", static_cast<int>(sizeof notice), &notice);
}

}  // namespace autostudio
