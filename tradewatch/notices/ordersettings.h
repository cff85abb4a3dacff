#pragma once
// The notice list's own settings in the "Order Info" section of OrderSet.ini.

namespace tradenotices {

struct NoticeListSettings {
  int nKejaInfo = 1;       // "ViewKejaInfo": 1 shows the account columns
  int nRunPos = 3;         // "ViewWndPos": where the list opens
  int nDelaySeconds = 30;  // "ViewWndDelayTime": how long a list opened by a notice stays
};

// As the file says now; read from the file again only when it changed since the last call
// (the same rule as the notices' routes). Any thread.
NoticeListSettings ReadNoticeListSettings();

struct NoticeRoute;
// The route of a notice of kind nKind and the list's settings from one look at the file.
NoticeRoute ReadNoticeRoute(int nKind, NoticeListSettings* pList);

}  // namespace tradenotices
