#pragma once
// CDrawTool, the base of the area and mark tools (family 550): rectangles and ellipses,
// texts and pictures. It adds its own class version to the chart form and the point queries
// the canvas uses to find tools outside a date or value window.
//
// Chart form: the tool base's part, then the class version (int32 major, int32 minor; 1, 1
// here, 1, 2 in the shapes and the text tool). A form whose base part is of version (1, 0)
// has no class version (it reads as 1, 1). A tool that writes no points of its own (it
// leaves m_bRecordsPoints set) appends its kept points (int32 count, then int64 key and
// double value each).
#include "stratlab/tools/tool_object.h"

class STRATLAB_API CDrawTool : public CToolObject {
 public:
  explicit CDrawTool(int nObjectKind = TOOL_FAMILY_DRAW, CChartObject* pOwner = nullptr) : CToolObject(nObjectKind, pOwner) {}

  void Serialize(CArchive& ar) override;
  // Every shape, text and picture is edited in place.
  int GetEditTag() override { return kDrawObjectEditTag; }

  // The anchor of a one-point tool (texts, pictures); nothing here.
  virtual void GetAnchor(LONGLONG* pKey, double* pValue);
  // Key 1, value of the second corner, key 2, value of the first corner; nothing here.
  virtual void GetCorners(LONGLONG* pKey1, double* pValue2, LONGLONG* pKey2, double* pValue1);
  // 0 in every shape, text and picture tool.
  virtual int GetShapeExtra(int, int, int, int, int, int, int, int) { return 0; }
  // Keys and values of the two corner points (the first point twice for one-point tools),
  // for the canvas's window queries.
  virtual void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2);

  int GetDrawVersionMajor() const { return m_nDrawStoredMajor; }
  int GetDrawVersionMinor() const { return m_nDrawStoredMinor; }

 protected:
  // A tool that keeps its own points: class version (1, nMinor), no points kept here, on the
  // pane when one is given.
  void InitDrawnTool(int nMinor, CSubCanvas* pSubCanvas) {
    m_nDrawClassMajor = 1;
    m_nDrawClassMinor = nMinor;
    m_bRecordsPoints = 0;
    if (pSubCanvas) SetSubCanvas(pSubCanvas);
  }
  // Stored forms of this version or older keep their keys as doubles in the old date form.
  bool HasOldDateKeys() const { return m_nDrawStoredMajor <= 1 && m_nDrawStoredMinor <= 1; }

  int m_nDrawClassMajor = 1;
  int m_nDrawClassMinor = 1;
  int m_nDrawStoredMajor = 1;
  int m_nDrawStoredMinor = 1;
  int m_bRecordsPoints = 1;
};
