* The cutting-plane example of H. A. Taha, Operations Research: An Introduction
* (integer programming chapter): maximise 7 x1 + 10 x2 with -x1 + 3 x2 <= 6,
* 7 x1 + x2 <= 35, x1 and x2 integer; integer maximum 58 at x1 = 4, x2 = 3 (the
* continuous maximum is 66.5). The objective here is minus that one (minimum -58).
NAME TAHACUT
ROWS
 N MINUSZ
 L C1
 L C2
COLUMNS
 MARKER 'MARKER' 'INTORG'
 X1 MINUSZ -7 C1 -1
 X1 C2 7
 X2 MINUSZ -10 C1 3
 X2 C2 1
 MARKER 'MARKER' 'INTEND'
RHS
 RHS C1 6 C2 35
BOUNDS
 PL BND X1
 PL BND X2
ENDATA
