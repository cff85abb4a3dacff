#pragma once
// The order-log inquiry screen: the order-log lines the trade manager uploaded (TR 6310),
// asked of the data server (TR 6320) for the logged-in user and a day and listed page by
// page. The library's screen entry CreateDLLScreen makes it. GUI thread only.
#include "basekit/dllscreen.h"
#include "tablekit/quotegrid.h"
#include "widgetbase/colorcombo.h"
#include "widgetplus/buttons.h"
#include "widgetplus/edits.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

namespace orderloginquiry {

constexpr int kTrQuery = 6320;
constexpr UINT kQueryID = 10145;
constexpr UINT kNextID = 10146;
constexpr UINT kDateID = 10242;
constexpr UINT kUserEditID = 10243;
constexpr UINT kGridID = 10944;
constexpr int kRequestSize = 47;
constexpr int kReplyHeadSize = 47;
constexpr int kRowSize = 341;
constexpr int kKeySize = 18;

// The request body: user (15, blank padded), day yyyymmdd, continuation flag and key, rows a
// page "00020".
#pragma pack(push, 1)
struct ORDERLOG_QUERY {
  char szUser[15];
  char szDate[8];
  char cNext;
  char szKey[kKeySize];
  char szCount[5];
};
#pragma pack(pop)
static_assert(sizeof(ORDERLOG_QUERY) == kRequestSize);

}  // namespace orderloginquiry

class TRADEWATCH_API CJumunLogGrid : public CBasicGridCtrl {
 public:
  void OnSetup() override;
  // Appends the rows of one reply (the grid is sized first when empty).
  void AppendRows(const char* pRows, int nCount);
};

class TRADEWATCH_API CJumunLogWnd : public CWnd {
 public:
  CJumunLogWnd();
  ~CJumunLogWnd() override;

  BOOL Create(CWnd* pParent, const CRect& rect, UINT nID);
  // The query button (or Enter in the user edit): empties the list and asks the first page.
  void Query();
  // The next-page button: asks with the stored continuation.
  void NextPage();

  CJumunLogGrid& Grid() { return m_Grid; }
  CColorEditWnd& UserEdit() { return m_UserEdit; }
  CColorBaseDateTime& DateCtrl() { return m_Date; }
  CPublicCustomButton& NextButton() { return m_btnNext; }
  char NextFlag() const { return m_cNext; }
  CString NextKey() const { return CString(m_szKey, orderloginquiry::kKeySize); }

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void SendQuery();
  void SetStatusText(const char* lpszText);
  HWND MainWindow() const;
  // Places the row above the grid, each control at least as wide as the text it shows.
  void PlaceControls();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnQuery();
  afx_msg void OnNextPage();
  afx_msg LRESULT OnRcvData(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CStatic m_lblUser;
  CColorEditWnd m_UserEdit;
  CStatic m_lblDate;
  CColorBaseDateTime m_Date;
  CPublicCustomButton m_btnQuery;
  CPublicCustomButton m_btnNext;
  CJumunLogGrid m_Grid;
  char m_cNext = 'N';
  char m_szKey[orderloginquiry::kKeySize];
  orderloginquiry::ORDERLOG_QUERY m_request{};
};

// The screen window the screen host gets: holds the inquiry window over its client area.
class TRADEWATCH_API CTradewatchScript : public CScriptDllBaseWnd {
 public:
  CTradewatchScript();
  ~CTradewatchScript() override;

  CJumunLogWnd* GetJumunLogWnd() { return &m_LogWnd; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 protected:
  CJumunLogWnd m_LogWnd;
};

extern "C" TRADEWATCH_API _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                         CString strName, CSize size);
