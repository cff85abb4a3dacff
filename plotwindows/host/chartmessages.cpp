// The message list: texts that a host window shows when the posted id comes back.
#include "plotwindows/charthost.h"

namespace {

struct QueuedMessage {
  int nID;
  CString strText;
};

}  // namespace

CChartMsgViewMan& CChartMsgViewMan::Instance() {
  static CChartMsgViewMan instance;
  return instance;
}

CChartMsgViewMan::~CChartMsgViewMan() {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) delete static_cast<QueuedMessage*>(m_entries[i]);
}

int CChartMsgViewMan::AddMessage(CWnd* pWnd, UINT nMsg, const CString& strText) {
  if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd())) return -1;
  const int id = m_nNextID;
  m_entries.Add(new QueuedMessage{id, strText});
  pWnd->PostMessage(nMsg, static_cast<WPARAM>(id), 0);
  ++m_nNextID;
  return id;
}

BOOL CChartMsgViewMan::TakeMessage(int nID, CString& strText) {
  for (INT_PTR i = m_entries.GetSize() - 1; i >= 0; --i) {
    auto* entry = static_cast<QueuedMessage*>(m_entries[i]);
    if (entry->nID != nID) continue;
    strText = entry->strText;
    delete entry;
    m_entries.RemoveAt(i);
    return TRUE;
  }
  return FALSE;
}
