// mode: paintbar
// A paint bar with four prices, its name, colour and width.
Input: Limit(0);
If Close > Open + Limit Then
  PlotPaintBar(High, Low, Open, Close, "Up", Red, 2);
Else
  PlotPaintBar[1](High, Low, "Up");
NoPlot(1);
