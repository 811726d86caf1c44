\ The Wyndor Glass Co. product-mix problem (F. S. Hillier, G. J. Lieberman,
\ Introduction to Operations Research, chapter 3): maximum Z = 36 at x1 = 2, x2 = 6.
Maximize
 Z: 3 x1 + 5 x2
Subject To
 plant1: x1 <= 4
 plant2: 2 x2 <= 12
 plant3: 3 x1 + 2 x2 <= 18
End
