// mode: search
// Blocks, loops and a Find.
Var: i(0), Sum(0), Hits(0);
Begin
  Sum = 0;
  For i = 1 To 10 Step 1 { Sum = Sum + Close[i]; }
  For i = 10 DownTo 1 Sum = Sum - 1;
  While Hits < 3 Hits = Hits + 1;
  If Sum > 0 Then Begin Hits = 0; End
End
Find(Sum > MA(Close, 10) And Hits == 0);
