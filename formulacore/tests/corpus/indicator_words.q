// mode: indicator
// Every price word, keyword variable, colour and plot form of an indicator.
Input: Length(14), Title("Avg"), Show(True), Alpha(Length * 2);
Var: Total(0), Flag(False), Label("x"), Value3(0), Condition4(False), Pair(Close, Data2);
Array: Buf[10](0), Grid[2, 3](0), Marks[4](True), Back[3](Close, Data2);
Value1 = Index + SDate + STime + Date + Time + Close + Open + High + Low + Volume;
Value2 = Amount + OpenInterest + Bids + Asks + Ticks + DownTicks + UpTicks + DownVol + UpVol;
Value3 = BasePrice + BDate + C[1] + O + H + L + V + OI + BP + M;
Value4 = CurrentBar + MaxBarsBack + GlobalBarIndex + BarIndex + DataCompress + BarInterval;
Value5 = BigPointValue + PointValue + PriceScale + DeliveryMonth + DeliveryYear + ExpirationDate;
Value6 = Def + Black + Blue + Cyan + Green + Magenta + Red + Yellow + White + LBlue + LCyan;
Value7 = LGreen + LMagenta + Pink + LYellow + Gray + BWhite + PointStop + PercentStop;
Value8 = Data2(Close) + Data2("High") + (Close - Open)[2] - -Value1 * 3 / 2 % 5 ^ 2;
Condition1 = CrossUp(Close, Open) Or CrossDown(High, Low) And !Flag;
Condition2 = Value1 == Value2 || Value1 <> Value2 && Value1 >= 1 && Value1 <= 2;
Condition3 = Value1 > 1 And Value1 < 2 And Label + "y" == "xy";
Buf[1] = Buf[2][1] + Grid[1, 2] + Highest(Close, Length)[1] + MA(Close, 5);
Total = Total + Value8 + Alpha;
If Show Then Plot1(Total, "Total", Red, Black, 2); Else Plot1(0);
Plot2[1](Close);
Plot3(Open, "Open", Blue);
Plot4(High, "High", Blue, Green);
PlotBaseLine1(0, "Zero");
Value9 = Plot1 + Plot1[1] + Plot("Total") + Plot(2)[1];
NoPlot(3);
;
{}
Begin End
Var2 = CurrentDate() + Var2;
