// mode: function
// name: Fn
// The error forms of a function's inputs and its own name.
// expect: 0 8 8 116
// expect: 0 9 8 120
// expect: 0 9 23 122
// expect: 0 10 8 129
Input: 5;
Input: L1(Numeric 5), L2 5);
Input: Fn(Numeric);
Fn = 1;
