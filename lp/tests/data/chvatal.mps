* The first example of V. Chvatal, Linear Programming (1983), chapter 2:
* maximise 5 x1 + 4 x2 + 3 x3; maximum 13 at x1 = 2, x2 = 0, x3 = 1.
* MPS states a minimisation: the objective here is minus that one (minimum -13).
NAME CHVATAL
ROWS
 N MINUSZ
 L C1
 L C2
 L C3
COLUMNS
 X1 MINUSZ -5 C1 2
 X1 C2 4 C3 3
 X2 MINUSZ -4 C1 3
 X2 C2 1 C3 4
 X3 MINUSZ -3 C1 1
 X3 C2 2 C3 2
RHS
 RHS C1 5 C2 11
 RHS C3 8
ENDATA
