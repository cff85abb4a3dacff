#pragma once
// The value axis of a pane: converts values to pixel rows and back for every series of
// the pane (with the canvas's margins, its inverted-scale option and an optional log
// scale), and chooses the steps, the first label, the divisor and the label values of the
// value scale painted in the pane's axis columns.
#include <vector>

#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "platform/afxtypes.h"
#include "stratlab/shell/module.h"

class CArchive;
class CDC;
class CCanvas;
class CChartObject;
class CStock;
class CSubCanvas;
struct CODE_INFO;

// Where a scale puts its lines: values with a grid line and a label, and values with only
// a minor tick.
struct YAXIS_TICKS {
  std::vector<double> labels;
  std::vector<double> minors;
};

class STRATLAB_API CYAxis : public CObject {
 public:
  explicit CYAxis(CSubCanvas* pSubCanvas = nullptr);
  ~CYAxis() override;
  CYAxis(const CYAxis&) = delete;
  CYAxis& operator=(const CYAxis&) = delete;

  // ---- Values and rows ----
  // The row of a value on a scale from low to high, clamped to 16 bits.
  int ValueToY(double dLow, double dHigh, double dValue, int bLog) const;
  // The rows of one bar's open, high, low and close (in that order).
  void ValuesToY(double dLow, double dHigh, int bLog, const double prices[4], int rows[4]) const;
  double YToValue(double dLow, double dHigh, int nY, int bLog) const;
  // Pixels kept free above the data (caption, margin, high/low marks) and below it.
  int GetTopMargin() const;
  int GetBottomMargin() const;

  // ---- Range and settings ----
  // Both 0 give -1 .. 1; values past +-1e19 are clamped.
  void SetRange(double dLow, double dHigh);
  void GetRange(double* pLow, double* pHigh) const;
  void SetGridInfo(int nPenStyle, COLORREF crColor, int bHorizontal);
  void SetScaleKind(int nKind) { m_nScaleKind = nKind; }
  int GetScaleKind() const { return m_nScaleKind; }
  double GetUnitValue() const { return m_dUnitValue; }
  void SetUnitValue(double dValue) { m_dUnitValue = dValue; }
  void SetPrinting(int bPrinting) { m_bPrinting = bPrinting; }
  int IsPrinting() const { return m_bPrinting; }
  // The axis keeps nothing in chart forms.
  void Serialize(CArchive& ar) override;

  // ---- Painting ----
  // Paints the scale of the pane's first series in the pane's axis columns: ticks, labels,
  // grid lines across the plotting area, the divisor box and the columns' boundary lines.
  void Draw(CDC* pDC);
  // One side's scale (1 right, 2 left, 3 both); with bOwnScale the series' own range.
  void DrawSide(CChartObject* pSeries, CDC* pDC, int nSide, int bOwnScale, int nDecimals);
  // The scale of one range; returns its divisor.
  double DrawScale(CChartObject* pSeries, CDC* pDC, int nSide, int bOwnScale, double dLow, double dHigh,
                   int nDecimals);
  // A tick and a label at a row; 0 when the label would stand above the plotting area.
  int DrawLabel(CDC* pDC, int nSide, int nY, const CString& strText, int nDigitWidth, int nTextHeight);
  CChartObject* GetMainSeries() const { return m_pMainSeries; }
  CChartObject* GetSecondSeries() const { return m_pSecondSeries; }
  // The label intervals of the last main scale, recorded while band recording is on.
  void SetRecordBands(int bRecord) { m_bRecordBands = bRecord; }
  const CPtrArray& GetLabelBands() const { return m_LabelBands; }
  // The rows of the horizontal grid lines the last paint drew.
  const std::vector<int>& GetGridRows() const { return m_GridRows; }
  void AddLabelBand(double dLow, double dHigh);
  void ClearLabelBands();

  // ---- Scale ----
  // Minor and major step of an automatic scale (in units of nScale, 10^decimals): labels
  // about five text heights apart, fewer when the pane is low.
  void CalcTickStep(double dLow, double dHigh, int nTextHeight, int nAnchorY, int bLog, double* pMinor,
                    double* pMajor, int nScale) const;
  // The step of division mode 1 (an equal split) and of the other modes (the price series'
  // average step; 0.01 without one).
  static double CalcFixedStep(int nMode, int nCount, double dLow, double dHigh, CStock* pStock);
  // The first label: the middle value rounded down to a multiple of the major step.
  static double CalcFirstLabel(double dMid, double dMajor, int nScale);
  // 10^k when labels of nChars characters of nDigitWidth pixels pass the column's room
  // (its width less 8), else 1.
  static double CalcDivisor(int nChars, int nDigitWidth, int nColumnWidth);
  // The label and minor-tick values of one scale. A non-empty level list (pairs of values)
  // labels both values of each pair; division modes 1 and 2 label from low by the fixed
  // step; mode 0 steps by the minor step across the visible rows, labelling every major
  // step from the first label.
  YAXIS_TICKS CalcTicks(double dLow, double dHigh, int bLog, int nMode, int nCount, double dMinor, double dMajor,
                        double dFirstLabel, const std::vector<double>& levels) const;
  // A label text: the number formatter with the symbol record's notation (plain decimals
  // without one) and the decimals.
  static CString FormatValue(double dValue, int nDecimals, const CODE_INFO* pCode);
  // Decimals of a scale: the symbol record's price decimals when it shows plain decimals,
  // else its sub-base digits + 2 (a fractional-priced series); the series' price format
  // without a record.
  static int GetScaleDecimals(const CODE_INFO* pCode, int nPriceFormat, int* pFractional);
  // Half up.
  static double RoundToUnits(double dValue);
  static long long IntPow(long long nBase, int nExponent);

 protected:
  struct Band {
    int top, bottom;
  };
  // The rows the scale spans inside the plotting rectangle.
  Band CalcBand() const;
  int TopMargin(bool bMarked) const;
  CCanvas* GetCanvas() const;

  CSubCanvas* m_pSubCanvas;
  int m_nScaleKind = 0;
  int m_nReserved1 = 5;
  double m_dLow = 0.0;
  double m_dHigh = 0.0;
  double m_dUnitValue = 1.0;
  int m_nGridStyle = 0;
  COLORREF m_crGrid = 0;
  int m_bHorizontalGrid = 1;
  int m_nReserved2 = 1;
  int m_nReserved3 = 0;
  int m_bPrinting = 0;
  double m_dLabelLow = 0.0;
  double m_dLabelHigh = 0.0;
  CPtrArray m_LabelBands;  // owned pairs of doubles
  std::vector<int> m_GridRows;
  int m_bRecordBands = 0;
  double m_dSecondLow = 0.0;
  double m_dSecondHigh = 0.0;
  CPtrArray m_SecondBands;  // owned pairs of doubles
  CChartObject* m_pMainSeries = nullptr;
  CChartObject* m_pSecondSeries = nullptr;
};

// Deletes every element (pairs of doubles) and empties the array.
STRATLAB_API void FreePtrArrayItems(CPtrArray& array);
