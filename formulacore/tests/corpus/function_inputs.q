// mode: function
// name: Fn
// Every parameter type of a function.
Input: N1(Numeric), N2(NumericRef), N3(NumericSeries), N4(NumericSimple);
Input: S1(String), S2(StringRef), S3(StringSeries), S4(StringSimple);
Input: B1(TrueFalse), B2(TrueFalseRef), B3(TrueFalseSeries), B4(TrueFalseSimple);
Input: A1[R1](TrueFalseArray), A2[R2](TrueFalseArrayRef), A3[R3, C3](NumericArray);
Input: A4[R4](NumericArrayRef), A5[R5](StringArray), A6[R6](StringArrayRef);
Var: Acc(0);
Acc = N1 + N2 + N3[1] + N4 + A3[R3 - 1, C3 - 1];
N2 = Acc;
Fn = Acc;
