"""tilescribe-render's bash completion (completion/tilescribe-render), run in a
real bash on a scratch folder of maps, other files and folders: once on a
bare bash and once with Debian's bash-completion helpers loaded. The words
are cut as readline cuts them (at COMP_WORDBREAKS: --format=p is three
words), the completion function that `complete -p` names is called, and
COMPREPLY is compared as a set. The option list and the value lists are
held to what the built program says in --help and in its messages.

Environment: TILESCRIBE_RENDER (the built program), TILESCRIBE_SOURCE.
"""
import functools
import os
import re
import shutil
import subprocess
import tempfile

import pytest

PROGRAM = os.environ["TILESCRIBE_RENDER"]
SCRIPT = os.path.join(os.environ["TILESCRIBE_SOURCE"], "completion", "tilescribe-render")
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"
WORD_BREAKS = "\"'><=;|&(:"

FILES = ("a.map", "b.MAP", "-dash.map", "my map.map", "notes.txt", "maps/c.map", "maps/d.png")
FOLDERS = {"maps", "out"}
MAPS = {"a.map", "b.MAP", "-dash.map", "my map.map"} | FOLDERS
EVERYTHING = MAPS | {"notes.txt"}

# Run by bash -c: $1 the folder, $2 bash-completion's script to load first
# or nothing, $3 ours, $4 COMP_CWORD, then the words; COMP_LINE in LINE.
DRIVER = r"""
folder=$1 helpers=$2 script=$3 cword=$4
shift 4
[[ $helpers ]] && . "$helpers"
. "$script"
registered=$(complete -p tilescribe-render) || exit 3
function=${registered##*-F }
function=${function%% *}
cd "$folder" || exit 4
COMP_WORDS=("$@") COMP_CWORD=$cword COMP_LINE=$LINE COMP_POINT=${#LINE}
COMPREPLY=()
"$function" tilescribe-render "${COMP_WORDS[cword]}" "${COMP_WORDS[cword - 1]}"
((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}"
"""


@pytest.fixture(scope="module")
def folder():
    with tempfile.TemporaryDirectory(prefix="tilescribe-completion-") as scratch:
        for name in FOLDERS:
            os.mkdir(os.path.join(scratch, name))
        for name in FILES:
            with open(os.path.join(scratch, name), "w", encoding="utf-8") as f:
                f.write("not read\n")
        yield scratch


@pytest.fixture(params=["bare-bash", "bash-completion"])
def helpers(request):
    if request.param == "bash-completion" and not os.path.exists(BASH_COMPLETION):
        pytest.skip("bash-completion is not installed (scripts/install-deps.sh test installs it)")
    return request.param


def words_of(line):
    """The words readline hands the completion function, the cursor at the end."""
    words = re.findall(r"[^\s%s]+|[%s]+" % (re.escape(WORD_BREAKS), re.escape(WORD_BREAKS)), line)
    if not line or line[-1].isspace():
        words.append("")
    return words


def complete(folder, helpers, line):
    words = words_of(line)
    env = dict(os.environ, LINE=line)
    run = subprocess.run(["/bin/bash", "--norc", "--noprofile", "-c", DRIVER, "bash", folder,
                          BASH_COMPLETION if helpers == "bash-completion" else "", SCRIPT, str(len(words) - 1), *words],
                         env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stderr == ""
    return set(run.stdout.splitlines())


def refusal(*arguments):
    """The message of a command line the program refuses."""
    run = subprocess.run([PROGRAM, *arguments, "a.map"], capture_output=True, text=True,
                         stdin=subprocess.DEVNULL, timeout=60)
    assert run.returncode == 2, run.stderr
    return run.stderr


def listed(text):
    """"a, b or c" as a set."""
    return set(re.split(r", | or ", text.strip()))


def program_formats():
    return listed(re.search(r"unknown format 'nonesuch' \((.*?)\)", refusal("--format=nonesuch")).group(1))


def program_tile_sizes():
    return listed(re.search(r"--tile-size: 1 is not (.*?);", refusal("--tile-size=1")).group(1))


def help_options():
    """{option: its value's name, or None} from --help."""
    run = subprocess.run([PROGRAM, "--help"], capture_output=True, text=True, check=True, timeout=60)
    options = {}
    for line in run.stdout.splitlines():
        found = re.match(r"  (-\w), (--[\w-]+)(?:=(\S+))?|      (--[\w-]+)(?:=(\S+))?", line)
        if not found:
            continue
        short, long, value = found.group(1), found.group(2) or found.group(4), found.group(3) or found.group(5)
        if short:
            options[short] = value
        options[long] = value
    return options


# clang-format off
CASES = {
    "options from --f":                 ("--f",                          {"--fit=", "--format="}),
    "options from --no":                ("--no",                         {"--no-trees"}),
    "formats after --format":           ("--format ",                    {"bmp", "png", "webp", "jpeg"}),
    "formats after --format=":          ("--format=",                    {"bmp", "png", "webp", "jpeg"}),
    "formats from --format=p":          ("--format=p",                   {"png"}),
    "formats after an abbreviation":    ("--form=w",                     {"webp"}),
    "folders only after --output-dir":  ("--output-dir ",                FOLDERS),
    "folders only after --tiles=":      ("--tiles=",                     FOLDERS),
    "files and - after -o":             ("-o ",                          EVERYTHING | {"-"}),
    "files after --output=n":           ("--output=n",                   {"notes.txt"}),
    "map files as arguments":           ("",                             MAPS),
    "map files after options":          ("--trees -o x.png --fit=9 a",   {"a.map"}),
    "map files in a folder":            ("maps/",                        {"maps/c.map"}),
    "a map after --":                   ("-- -",                         {"-dash.map"}),
    "a name with a space is one word":  ("my",                           {"my map.map"}),
    "nothing after --fit":              ("--fit ",                       set()),
    "nothing after --size=":            ("--size=",                      set()),
    "nothing after -j":                 ("-j ",                          set()),
    "an ambiguous --t takes no value":  ("--t ",                         MAPS),
    "no value for --trees=":            ("--trees=",                     set()),
    "tile sizes after --tile-size":     ("--tile-size ",                 {"256", "512"}),
}
# clang-format on


@pytest.mark.parametrize("line,expected", CASES.values(), ids=CASES.keys())
def test_completes(folder, helpers, line, expected):
    assert complete(folder, helpers, "tilescribe-render " + line) == expected


def test_every_option_of_help_is_offered(folder, helpers):
    options = help_options()
    expected = {name + ("=" if value and name.startswith("--") else "") for name, value in options.items()}
    assert complete(folder, helpers, "tilescribe-render -") == expected


@functools.cache
def value_cases():
    """{option: what completes its value}, for each option of --help that takes one."""
    enumerated = {"--format": program_formats(), "--tile-size": program_tile_sizes()}
    by_value = {"DIR": FOLDERS, "FILE": EVERYTHING | {"-"}}
    return {name: enumerated.get(name, by_value.get(value, set())) for name, value in help_options().items() if value}


def value_lines():
    """Each of them spaced from its value and, for a long option, joined to it by =."""
    lines = {}
    for option in value_cases():
        lines[option + " spaced"] = (option, option + " ")
        if option.startswith("--"):
            lines[option + " joined"] = (option, option + "=")
    return lines


@pytest.mark.parametrize("option,line", value_lines().values(), ids=value_lines().keys())
def test_values_follow_the_program(folder, helpers, option, line):
    assert complete(folder, helpers, "tilescribe-render " + line) == value_cases()[option]


def test_bash_completion_loads_it_by_the_command_name(folder):
    if not os.path.exists(BASH_COMPLETION):
        pytest.skip("bash-completion is not installed (scripts/install-deps.sh test installs it)")
    with tempfile.TemporaryDirectory(prefix="tilescribe-completion-user-") as user:
        os.mkdir(os.path.join(user, "completions"))
        shutil.copyfile(SCRIPT, os.path.join(user, "completions", "tilescribe-render"))
        script = ". " + BASH_COMPLETION + """
            loader=$(complete -p -D)
            loader=${loader##*-F }
            "${loader%% *}" tilescribe-render
            complete -p tilescribe-render"""
        run = subprocess.run(["/bin/bash", "--norc", "--noprofile", "-c", script],
                             env=dict(os.environ, BASH_COMPLETION_USER_DIR=user), capture_output=True, text=True,
                             stdin=subprocess.DEVNULL, timeout=60)
    assert run.returncode == 0, run.stderr
    assert re.fullmatch(r"complete -F \S+ tilescribe-render\n", run.stdout), run.stdout
