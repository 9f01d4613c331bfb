# Draws one picture with tilescribe.exe, waits for it to end, and says whether
# the picture was written. Change $map, $out and the rectangle to your own.
#   powershell -ExecutionPolicy Bypass -File render.ps1
$exe = Join-Path $PSScriptRoot 'tilescribe.exe'
$map = Join-Path $PSScriptRoot 'examples\medium.map'
$out = Join-Path $PSScriptRoot 'medium.bmp'

# The arguments as one line, each name in double quotes: blanks stay in the
# name, and a name that starts with an apostrophe keeps it as a letter.
# -Wait waits for the program, which has no console of its own; -NoNewWindow
# leaves it this console, so that where there is no desktop to show a message
# box on, its message on standard error appears here.
$arguments = 'Y "{0}" "{1}" 0 0 -1 -1' -f $map, $out
Start-Process -FilePath $exe -ArgumentList $arguments -NoNewWindow -Wait

# The program deletes an old picture of that name before anything else, so
# the file is there only if this run succeeded. (Its exit code is always 0.)
if (Test-Path -LiteralPath $out) {
    "Written: $out"
} else {
    Write-Error 'No picture was written: the program showed why.'
    exit 1
}
