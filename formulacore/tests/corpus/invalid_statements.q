// mode: indicator
// Several errors, reported in the order of their places.
// expect: 0 6 10 60
// expect: 0 8 14 69
// expect: 0 9 12 8
Value2 = zz;
Value1 = ;
Plot1(Close, 5);
Value3 = 1 + "a";
