// mode: indicator
// Every error form of the declarations (each after its syntax error, not listed).
// expect: 0 13 7 115
// expect: 0 14 8 117
// expect: 0 15 8 121
// expect: 0 15 23 117
// expect: 0 16 5 124
// expect: 0 17 6 123
// expect: 0 18 9 123
// expect: 0 19 7 125
// expect: 0 20 8 126
// expect: 0 21 10 126
Input 5;
Input: 5;
Input: L1(Numeric 5), L2 5);
Var 5;
Var: 5;
Var: x 5);
Array 5;
Array: 5;
Array: A 5);
Input: ;
Var: ;
Array: ;
Value1 = 1;
