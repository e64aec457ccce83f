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
REM made on A:. NOTRUN.COM sets the exit code 255, which KESTON.COM never
REM gives: when DOS refuses the line, nothing else sets one, and the run
REM must not pass.
COPY /B A:\CMDHEAD.BIN+C:\KESTON.CMD+A:\CMDTAIL.BIN A:\KESTON.BAT > NUL
A:\NOTRUN.COM
CALL A:\KESTON.BAT
REM The result on a line of its own: KESTON.COM ends its last line without a
REM line end.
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
