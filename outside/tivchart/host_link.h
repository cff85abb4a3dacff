#pragma once
// The chart host program's side of the pipe link: its server pipe takes the commands of the
// one parent process, each run on the GUI thread in arrival order (value queries wait for
// it, the others are answered at once); its client handle carries the charts' requests to
// the caller's callback pipe.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "stratlab/shell/pipetransport.h"

class CSystemChart;
class CForwardingHost;

namespace tivchart {

class HostLink;

// One command handed to the GUI thread.
struct Job {
  PipeRequestHeader header{};
  std::vector<char> payload;
  std::vector<char> reply;
  HANDLE done = nullptr;  // set when a waiting query has its reply
};

// The hidden window of the GUI thread that runs the jobs, and the charts it hosts.
class HostWindow : public CWnd {
 public:
  explicit HostWindow(HostLink* link);
  ~HostWindow() override;
  BOOL CreateHostWindow();
  // Whether the chart id is one of ours (any thread).
  bool HasChart(int id);
  int ChartCount();

 protected:
  afx_msg LRESULT OnJob(WPARAM, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  struct Chart {
    std::unique_ptr<CForwardingHost> host;
    std::unique_ptr<CSystemChart> chart;
    CWnd* frame = nullptr;
  };
  void Run(Job& job);
  void CreateChart(const Job& job, std::vector<char>& reply);
  void DestroyChart(int id, bool last);
  void Capture();
  HostLink* m_link;
  CCriticalSection m_idLock;  // m_ids
  std::vector<int> m_ids;
  std::map<int, Chart> m_charts;
  int m_nextId = 0;
};

class HostLink : public CBasePipe {
 public:
  int HandlePipeRequest(PipeRequestRecord* pRecord) override;
  void OnPipeBroken(CWnd* pRequestWnd) override;
  bool AcceptsPayload(int nCommand, int nLength) const override;

  // Opens the client end to the caller's callback pipe (GUI thread, at the first create).
  bool ConnectCaller(const char* pszName);

  HostWindow* m_window = nullptr;
  DWORD m_guiThread = 0;
};

}  // namespace tivchart
