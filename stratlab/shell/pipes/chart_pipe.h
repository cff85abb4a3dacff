#pragma once
// The link of the chart proxies to one chart host program: the proxies attached to it, the
// host requests served from their containers' callbacks, the broken-link path; and the
// hidden window that runs on the GUI thread what touches windows or the container.
#include <vector>

#include "basekit/window_messages.h"
#include "platform/afxmt.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"
#include "stratlab/shell/pipetransport.h"

class CEXSystemChart;
class CIFSystemChart;

// The text of the box shown once when a host with charts is lost.
extern const char kPipeLostHostText[];

class STRATLAB_API CChartPipe : public CBasePipe {
 public:
  CChartPipe() = default;
  int HandlePipeRequest(PipeRequestRecord* pRecord) override;  // HandleHostRequest
  void OnPipeBroken(CWnd* pRequestWnd) override;
  bool AcceptsPayload(int nCommand, int nLength) const override;
  ~CChartPipe() override;

  // Attaches a proxy with its container's callback under a new callback token (GUI
  // thread); the token.
  int Attach(CEXSystemChart* pChart, CIFSystemChart* pHost);
  void Detach(CEXSystemChart* pChart);
  // The host callback of the attached proxy with that token, or null.
  CIFSystemChart* HostOf(int nToken);
  int AttachedCount();

  // The host program started for this link (owned), or null.
  HANDLE m_hProcess = nullptr;

 private:
  struct Attached {
    CEXSystemChart* chart;
    int token;
    CIFSystemChart* host;
  };
  CCriticalSection m_listLock;  // m_attached; never held while a pipe call waits
  std::vector<Attached> m_attached;
};

// Runs the requests that must run on the GUI thread, and the proxies' forced exits.
class STRATLAB_API CPipeManWnd : public CWnd {
 public:
  BOOL CreateManWnd();

 protected:
  afx_msg LRESULT OnPipeForceExit(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPipeRequestMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

namespace chartpipe {
// Whether the proxy still exists (GUI thread).
bool IsLiveChart(const CEXSystemChart* pChart);
// The host callback of the token among every open link (GUI thread), or null.
CIFSystemChart* FindHost(int nToken);
// Serves a GUI request of the host (3000, 3001, 3009, 3012) from the container.
void RunGuiRequest(CIFSystemChart* pHost, const PipeRequestRecord& record);
}  // namespace chartpipe
