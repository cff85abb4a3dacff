#include "stratlab/tools/draw_tool.h"

#include <cstdint>

#include "platform/afxarch.h"

void CDrawTool::Serialize(CArchive& ar) {
  CToolObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_nDrawClassMajor) << static_cast<int32_t>(m_nDrawClassMinor);
  } else {
    m_nDrawStoredMajor = 1;
    m_nDrawStoredMinor = 1;
    const int major = GetStoredVersionMajor(), minor = GetStoredVersionMinor();
    if (major > 1 || (major == 1 && minor > 0)) {
      int32_t drawMajor = 1, drawMinor = 1;
      ar >> drawMajor >> drawMinor;
      m_nDrawStoredMajor = drawMajor;
      m_nDrawStoredMinor = drawMinor;
    }
  }
  if (m_bRecordsPoints) SerializePoints(ar);
}

void CDrawTool::GetAnchor(LONGLONG*, double*) {}

void CDrawTool::GetCorners(LONGLONG*, double*, LONGLONG*, double*) {}

void CDrawTool::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  KeptEndPoints(pKey1, pValue1, pKey2, pValue2);
}
