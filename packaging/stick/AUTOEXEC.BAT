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
REM KESTON.CMD's first line becomes the arguments of KESTON.COM in a batch
REM file made on A:, unless CMDFILE.COM refuses it (no arguments, or text
REM DOS would take for itself): then it says why and ends with exit code 3.
REM NOTRUN.COM sets the exit code 255, which KESTON.COM never gives: when
REM DOS refuses the line, nothing else sets one, and the run must not pass.
A:\CMDFILE.COM C:\KESTON.CMD A:\KESTON.BAT
IF ERRORLEVEL 1 GOTO RESULT
A:\NOTRUN.COM
CALL A:\KESTON.BAT
:RESULT
REM The result on a line of its own: KESTON.COM and CMDFILE.COM end their
REM last line without a line end.
ECHO.
IF ERRORLEVEL 255 GOTO NOTRUN
IF ERRORLEVEL 1 GOTO FAILED
ECHO Exit code %ERRORLEVEL%: PASS
GOTO END
:NOTRUN
ECHO KESTON.CMD's line did not run: DOS takes lines of up to 124 characters.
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
