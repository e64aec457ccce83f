@ECHO OFF
PROMPT $P$G
KESTON.COM
ECHO.
ECHO KESTON.TXT tells how to use this disk. Type KESTON -? for help.
