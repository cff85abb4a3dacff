// The editor's lines with their colours, and the undo frames.
#include <algorithm>

#include "conditionbuilder/coloredit.h"

CUndoFrame::~CUndoFrame() = default;

bool CUndoFrame::PopRecord(UndoRecord& record) {
  if (m_records.empty()) return false;
  record = m_records.back();
  m_records.pop_back();
  return true;
}

CLineStore::CLineStore() : m_pColorizer(&m_defaultColorizer) {}

void CLineStore::Check(int index) const {
  if (index < 0 || index >= GetCount()) AfxThrowInvalidArgException();
}

CString CLineStore::GetLine(int index) const {
  Check(index);
  return m_lines[index];
}

const std::vector<int32_t>& CLineStore::GetColours(int index) const {
  Check(index);
  return m_colours[size_t(index)];
}

void CLineStore::UpdateMaxLength() {
  m_nMaxLength = 0;
  for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) m_nMaxLength = std::max(m_nMaxLength, m_lines[i].GetLength());
}

void CLineStore::ColourLine(int index) { m_pColorizer->Colorize(m_lines[index], m_colours[size_t(index)]); }

void CLineStore::SetLine(const CString& text, int index) {
  Check(index);
  m_lines[index] = text;
  ColourLine(index);
  UpdateMaxLength();
}

void CLineStore::RecolorLines() {
  for (int i = 0; i < GetCount(); ++i) ColourLine(i);
  UpdateMaxLength();
}

void CLineStore::RemoveLine(int index) {
  Check(index);
  m_lines.RemoveAt(index);
  m_colours.erase(m_colours.begin() + index);
  UpdateMaxLength();
}

void CLineStore::InsertLine(const CString& text, int index, bool colour) {
  if (index < 0 || index > GetCount()) AfxThrowInvalidArgException();
  m_lines.InsertAt(index, text);
  m_colours.insert(m_colours.begin() + index, std::vector<int32_t>());
  if (colour) {
    ColourLine(index);
    UpdateMaxLength();
  }
}

void CLineStore::Clear() {
  m_lines.RemoveAll();
  m_colours.clear();
  m_nMaxLength = 0;
  InsertLine(CString(), 0, true);
}
