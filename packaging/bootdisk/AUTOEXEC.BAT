@ECHO OFF
PROMPT $P$G
KESTON.COM
ECHO.
ECHO KESTON.TXT on this disk tells how to use it.
