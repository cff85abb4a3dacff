// mode: indicator
// listing: LOAD_BOOL JUMP_FALSE CONST_NUM STORE_NUM POP_NUM JUMP CONST_NUM STORE_NUM POP_NUM
If Condition1 Then Value1 = 1; Else Value1 = 2;
