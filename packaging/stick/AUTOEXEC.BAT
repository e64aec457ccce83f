@ECHO OFF
PROMPT $P$G
PATH A:\
REM A: is the floppy in memory, gone at power-off: work on the stick's own
REM partition, C:, where files stay.
C:
CD \
IF NOT EXIST C:\BOOT\FLOPPY.IMG GOTO NOSTICK
IF EXIST C:\KESTON.CMD GOTO UNATTENDED
A:\KESTON.COM
ECHO.
ECHO README.TXT on this stick tells how to use it.
GOTO END

:UNATTENDED
REM KESTON.CMD's line becomes the arguments of KESTON.COM in a batch file
REM made on A:.
COPY /B A:\CMDHEAD.BIN+C:\KESTON.CMD+A:\CMDTAIL.BIN A:\KESTON.BAT > NUL
CALL A:\KESTON.BAT
REM The result on a line of its own: KESTON.COM ends its last line without a
REM line end.
ECHO.
IF ERRORLEVEL 1 GOTO FAILED
ECHO Exit code %ERRORLEVEL%: PASS
GOTO END
:FAILED
ECHO Exit code %ERRORLEVEL%: FAIL
GOTO END

:NOSTICK
A:
A:\KESTON.COM
ECHO.
ECHO The stick's partition is not drive C: here. Files written on A: are
ECHO lost at power-off.
:END
