@echo off
rem Draws one picture with tilescribe.exe, waits for it to end, and says
rem whether the picture was written. Change MAP, OUT and the rectangle to your
rem own. In a .cmd file every percent sign of a name is written twice (%%) and,
rem outside double quotes, an ampersand is written ^&. A name that starts with
rem an apostrophe must be enclosed in double quotes, as every name is here.
setlocal
rem The folder of this file, ending in a backslash.
set "HERE=%~dp0"
set "EXE=%HERE%tilescribe.exe"
set "MAP=%HERE%examples\medium.map"
set "OUT=%HERE%medium.bmp"

rem A batch file waits for the program, though it has no console of its own
rem (typed at the prompt, it would need start /wait). Where there is no
rem desktop to show a message box on, the message goes to standard error.
"%EXE%" Y "%MAP%" "%OUT%" 0 0 -1 -1

rem The program deletes an old picture of that name before anything else, so
rem the file is there only if this run succeeded. (Its exit code is always 0.)
if exist "%OUT%" (
  echo Written: "%OUT%"
) else (
  echo No picture was written: the program showed why.
  exit /b 1
)
