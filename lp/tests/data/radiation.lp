\ The radiation therapy design problem (F. S. Hillier, G. J. Lieberman, Introduction
\ to Operations Research, section 3.4): minimum Z = 5.25 at x1 = 7.5, x2 = 4.5.
Minimize
 Z: 0.4 x1 + 0.5 x2
Subject To
 critical: 0.3 x1 + 0.1 x2 <= 2.7
 tumor: 0.5 x1 + 0.5 x2 = 6
 center: 0.6 x1 + 0.4 x2 >= 6
End
