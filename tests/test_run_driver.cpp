// The run sequence of the real program, run headless: the exact text on
// standard error, nothing on standard output, exit code 0, and which files
// the run deleted, left alone or wrote.
#include "tests/support/case_name.h"
#include "tests/support/map_file.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Both halves are adjacent literals that the compiler joins, so the space closing the first one is
// part of the expected text. Every message is compared byte for byte, so a change of wording in
// the program has to be made here too.
std::string const Usage = "Tilescribe Usage: Tilescribe.exe <Show Trees (Y or N)> <Input Map File> <Output bitmap file> "
                          "<Start X> <Start Y> <End X> <End Y>";
// The first "Error" is the caption of the message dialog and the second opens its text. The other
// plain messages below follow the same pattern.
std::string const WrongNumber = "Error: Error: Wrong number of paramiters specified. " + Usage + "\n";
std::string const OutOfRange = "Error: Error: X Y paramiters are out of range. " + Usage + "\n";
// Not a picture, only bytes that can be recognised: finding them again shows that the run neither
// deleted nor rewrote the file.
std::string const OldOutput = "old output";
// The whole map gives a picture of 760 x 360, which is 19 x 9 cells of 40 pixels, so an end of -1
// stands for column 18 and row 8 here, counted from 0.
std::string const Map = MapBytes(20, 10); // 20 columns, 10 rows

// 120 + 1 + 120 + 1 + 40 + 4 = 286 characters, over 255 even before the folder is put in front.
// Each part stays below the 255 bytes that Linux file systems commonly allow for one name.
std::string const LongName = std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(40, 'f') + ".map";

// The name goes in as the message shows it, so a caller with control characters passes them
// already escaped. A directory and an empty name get this same message.
std::string MapMissing(std::string const& name)
{
    return "Error: Error: Map file " + name + " does not exist. " + Usage + "\n";
}

// The name is the output argument as it was typed, not the path it resolves to:
// {T}/folder/../map.map keeps its detour.
std::string OutputIsInput(std::string const& name)
{
    return "Error: Error: Output bitmap file " + name + " is the input map file. " + Usage + "\n";
}

// The unexpected-error dialog as standard error shows it.
std::string Unexpected(std::string const& caption, std::string const& line)
{
    // The line brings its own full stop. The caption is the executable's name, so the tables
    // below, which expect "tilescribe", depend on what the tested binary is called.
    return caption + ": " + line + "\n\nPress Ok to ignore and risk data corruption.\nPress Cancel to kill the program.\n";
}

// Works on its own copy of the text and replaces every occurrence. The text to look for must not
// be empty, since that would match at every position and the loop would not end.
std::string Replace(std::string text, std::string const& from, std::string const& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Runs `program` headless with a deadline (an idle program that never ends
// fails with exit code 124 instead of hanging the test). `unprivileged` runs
// it as nobody when the tests run as root, since root may delete and read
// any file.
RunResult RunHeadless(std::string const& program, std::vector<std::string> const& args, bool unprivileged = false)
{
    RunOptions options;
    options.deadline_seconds = 120;
    options.as_nobody = unprivileged;
    // RunProgram takes the path and the complete argument vector separately, so the program's own
    // path has to be put in as argument 0 before the user's arguments.
    std::vector<std::string> argv = { program };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(program, argv, options);
}

// Describes {T}/out.bmp alone, whatever output the arguments name. Kept means the old bytes are
// still there, Deleted that nothing exists at the path, and Written that a picture of the stated
// size is there; its pixels are not compared.
enum class Output {
    Kept,
    Deleted,
    Written
};

// Each case runs in a fresh folder {T} holding map.map (the 20 x 10 map),
// out.bmp (an old output file) and the empty directory folder.
struct RunCase {
    // The tables fill these fields by position, so their order matters. Names must stay distinct
    // within a table after CaseName, because GoogleTest refuses duplicate test names.
    std::string name;
    std::vector<std::string> args; // {T} stands for the folder
    std::string err;               // exact standard error; {T} the folder
    Output output;                 // what became of {T}/out.bmp
    // Read only for Output::Written, in the form "760 x 360".
    std::string size = "";         // of the written picture
    // Runs after the standard files and the folder's permissions are in place and just before the
    // program, so it can add to them or override them.
    std::function<void(std::string const&)> prepare = {};
    // Runs last, for what the output field cannot express, such as a link that must still be a
    // link.
    std::function<void(std::string const&)> check = {};
    // Needed by cases that expect a refusal by file permissions, which root would not meet.
    bool unprivileged = false;
};

// The folder is known only once a test runs, so {T} stays in the text until then. These strings
// must be defined above the tables, since objects of one source file are initialised in the order
// of their definitions.
std::string const Out = "{T}/out.bmp";
std::string const MapFile = "{T}/map.map";

// clang-format off
RunCase const ArgumentCases[] = {
    { "no arguments", {}, WrongNumber, Output::Kept },
    { "one argument", { "Y" }, WrongNumber, Output::Kept },
    { "two arguments", { "Y", MapFile }, WrongNumber, Output::Kept },
    // From three arguments on the output's name is known: an old output goes
    // before any failure is reported.
    { "three arguments", { "Y", MapFile, Out }, Unexpected("tilescribe", "\"\" is an invalid integer."), Output::Deleted },
    { "six arguments", { "Y", MapFile, Out, "0", "0", "1" }, Unexpected("tilescribe", "\"\" is an invalid integer."),
        Output::Deleted },
    { "abc as start x; 5 to 7 not examined", { "Y", MapFile, Out, "abc", "x", "", "%" },
        Unexpected("tilescribe", "\"abc\" is an invalid integer."), Output::Deleted },
    { "bad end y", { "Y", MapFile, Out, "0", "0", "1", "1 " }, Unexpected("tilescribe", "\"1 \" is an invalid integer."),
        Output::Deleted },
    { "bad number before a missing map", { "Y", "{T}/none.map", Out, "0", "0", "1", "0x" },
        Unexpected("tilescribe", "\"0x\" is an invalid integer."), Output::Deleted },
    { "prefixes and blanks convert", { "N", MapFile, Out, " 1", "$0", "0x3", "%10" }, "", Output::Written, "120 x 120" },
    { "-1 ends at the map's last drawable column and row", { "Y", MapFile, Out, "0", "0", "-1", "-1" }, "", Output::Written,
        "760 x 360" },
    { "-2 stays -2", { "Y", MapFile, Out, "0", "0", "-2", "-1" }, OutOfRange, Output::Deleted },
    { "extra arguments ignored", { "y", MapFile, Out, "2", "3", "-1", "-1", "junk", "", "9" }, "", Output::Written,
        "680 x 240" },
    { "map path longer than 255 characters", { "Y", "{T}/" + LongName, Out, "0", "0", "-1", "-1" }, "", Output::Written,
        "760 x 360", [](std::string const& t) {
            // The parent path is the two nested folders of 120 characters, which have to exist
            // before the file can be written.
            fs::create_directories(fs::path(t + "/" + LongName).parent_path());
            WriteFile(t + "/" + LongName, Map);
        } },
    { "map is a directory", { "Y", "{T}/folder", Out, "0", "0", "-1", "-1" }, MapMissing("{T}/folder"), Output::Deleted },
    { "map missing", { "Y", "{T}/none.map", Out, "0", "0", "-1", "-1" }, MapMissing("{T}/none.map"), Output::Deleted },
    { "empty map name", { "Y", "", Out, "0", "0", "-1", "-1" }, MapMissing(""), Output::Deleted },
    // A name's control characters are escaped: the message stays one line
    // and sends no escape sequence to the terminal.
    { "control characters in the map's name", { "Y", "{T}/x\ny\x1b[31mRED.map", Out, "0", "0", "-1", "-1" },
        MapMissing("{T}/x\\ny\\033[31mRED.map"), Output::Deleted },
    { "control characters in a number", { "Y", MapFile, Out, "1\r\n2", "0", "-1", "-1" },
        Unexpected("tilescribe", "\"1\\r\\n2\" is an invalid integer."), Output::Deleted },
    { "control characters in an unexpected error's name", { "Y", "{T}/a\tb\x7f\xc2\233c.map", Out, "0", "0", "-1", "-1" },
        Unexpected("tilescribe",
            "Map file \"{T}/a\\tb\\177\\302\\233c.map\" states a map of 221 x 5 cells; the limit is 220 x 220 cells, with at least 1 column."),
        Output::Deleted, "", [](std::string const& t) { WriteFile(t + "/a\tb\x7f\xc2\233c.map", MapBytes(221, 5)); } },
    { "oversize map header", { "Y", "{T}/big.map", Out, "0", "0", "-1", "-1" },
        Unexpected("tilescribe",
            "Map file \"{T}/big.map\" states a map of 221 x 5 cells; the limit is 220 x 220 cells, with at least 1 column."),
        Output::Deleted, "", [](std::string const& t) { WriteFile(t + "/big.map", MapBytes(221, 5)); } },
    { "map read error", { "Y", "/proc/self/mem", Out, "0", "0", "-1", "-1" },
        Unexpected("tilescribe", "Unable to read file \"/proc/self/mem\": Input/output error."), Output::Deleted },
    { "map without read permission", { "Y", "{T}/secret.map", Out, "0", "0", "-1", "-1" },
        Unexpected("tilescribe", "Unable to open file \"{T}/secret.map\": Permission denied."), Output::Deleted, "",
        [](std::string const& t) {
            WriteFile(t + "/secret.map", Map);
            // Only the file loses its permissions. The folder can still be searched, so the map is
            // found to exist and the run fails when opening it, which is a different message from
            // a missing map.
            fs::permissions(t + "/secret.map", fs::perms::none);
            fs::permissions(t, fs::perms::all); // nobody may delete out.bmp
        },
        {}, true },
};
// clang-format on

// clang-format off
RunCase const OutputCases[] = {
    { "output is the map by the same name", { "Y", MapFile, MapFile, "0", "0", "-1", "-1" }, OutputIsInput(MapFile),
        Output::Kept },
    { "output is the map through ..", { "Y", MapFile, "{T}/folder/../map.map", "0", "0", "-1", "-1" },
        OutputIsInput("{T}/folder/../map.map"), Output::Kept },
    { "output is a hard link to the map", { "Y", MapFile, "{T}/hard.map", "0", "0", "-1", "-1" },
        OutputIsInput("{T}/hard.map"), Output::Kept, "",
        [](std::string const& t) { fs::create_hard_link(t + "/map.map", t + "/hard.map"); },
        [](std::string const& t) { EXPECT_EQ(ReadFile(t + "/hard.map"), Map); } },
    { "output is a symbolic link to the map", { "Y", "{T}/link.map", "{T}/folder/../link.map", "0", "0", "-1", "-1" },
        OutputIsInput("{T}/folder/../link.map"), Output::Kept, "",
        [](std::string const& t) { fs::create_symlink("map.map", t + "/link.map"); },
        [](std::string const& t) { EXPECT_TRUE(fs::is_symlink(t + "/link.map")); } },
    { "a symbolic link as output is written through", { "Y", MapFile, "{T}/link.bmp", "0", "0", "-1", "-1" }, "",
        Output::Written, "760 x 360", [](std::string const& t) { fs::create_symlink("out.bmp", t + "/link.bmp"); },
        [](std::string const& t) { EXPECT_TRUE(fs::is_symlink(t + "/link.bmp")); } },
    { "a symbolic link's target is the old output", { "Y", "{T}/none.map", "{T}/link.bmp", "0", "0", "-1", "-1" },
        MapMissing("{T}/none.map"), Output::Deleted, "",
        [](std::string const& t) { fs::create_symlink("out.bmp", t + "/link.bmp"); },
        [](std::string const& t) { EXPECT_TRUE(fs::is_symlink(t + "/link.bmp")); } },
    { "a dangling symbolic link as output stays", { "Y", "{T}/none.map", "{T}/link.bmp", "0", "0", "-1", "-1" },
        MapMissing("{T}/none.map"), Output::Kept, "",
        [](std::string const& t) { fs::create_symlink("gone.bmp", t + "/link.bmp"); },
        [](std::string const& t) { EXPECT_TRUE(fs::is_symlink(t + "/link.bmp")); } },
    { "a directory as output stays", { "Y", "{T}/none.map", "{T}/folder", "0", "0", "-1", "-1" },
        MapMissing("{T}/none.map"), Output::Kept, "", {},
        [](std::string const& t) { EXPECT_TRUE(fs::is_directory(t + "/folder")); } },
    { "a pipe as output stays", { "Y", "{T}/none.map", "{T}/pipe", "0", "0", "-1", "-1" }, MapMissing("{T}/none.map"),
        Output::Kept, "", [](std::string const& t) { ASSERT_EQ(::mkfifo((t + "/pipe").c_str(), 0666), 0); },
        [](std::string const& t) { EXPECT_TRUE(fs::is_fifo(t + "/pipe")); } },
    { "an output that cannot be deleted: no message for it", { "Y", MapFile, Out, "0", "0", "-2", "-1" }, OutOfRange,
        Output::Kept, "",
        [](std::string const& t) {
            // Deleting a file takes write permission on its folder, not on the file, so the folder
            // becomes read and search only for everyone. The range error of -2 then ends the run
            // before a picture is due, and its message must stand alone.
            fs::permissions(t, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                    | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        },
        {}, true },
};
// clang-format on

void PrintTo(RunCase const& c, std::ostream* out)
{
    *out << c.name;
}

// GoogleTest accepts only letters, digits and underscores in these names, so the sentence that
// names a case goes through CaseName first.
std::string NameOf(testing::TestParamInfo<RunCase> const& info)
{
    return CaseName(info.param.name);
}

// Each case of the tables is a test of its own, named for it.
class RunCaseTest : public testing::TestWithParam<RunCase> { };

}

// Builds the folder, lets the case alter it, expands {T} in the arguments, runs the program once,
// and then compares the streams, the exit state and the files left behind.
TEST_P(RunCaseTest, ExactMessageAndFiles)
{
    RunCase const& c = GetParam();
    TempDir dir;
    std::string const& t = dir.path();
    WriteFile(t + "/map.map", Map);
    WriteFile(t + "/out.bmp", OldOutput);
    // Serves as a path that exists but is no file, and as the detour in names such as
    // {T}/folder/../map.map.
    fs::create_directory(t + "/folder");
    // Folders from mkdtemp are private; the unprivileged runs must reach them.
    fs::permissions(t, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // This has to follow the permission change above, or the added bits would undo part of what a
    // case sets. An empty std::function must not be called: it would throw.
    if (c.prepare)
        c.prepare(t);

    std::vector<std::string> args;
    // An empty argument passes through unchanged and still counts, which the cases with "" rely
    // on.
    for (auto const& a : c.args)
        args.push_back(Replace(a, "{T}", t));
    RunResult const r = RunHeadless(TILESCRIBE_BINARY, args, c.unprivileged);

    EXPECT_EQ(r.err, Replace(c.err, "{T}", t));
    EXPECT_EQ(r.out, "");
    // Failed runs are expected to end with 0 as well, so standard error alone tells them apart. A
    // run stopped by the deadline shows up here as 124.
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.signal, 0);
    // Checked in every case, and it matters most where the output names the map: the refusal must
    // come before any deletion or writing.
    EXPECT_EQ(ReadFile(t + "/map.map"), Map) << "the map file changed";
    // Where the output argument is a symbolic link to out.bmp, this looks at the link's target,
    // and the case's check looks at the link itself.
    switch (c.output) {
    case Output::Kept:
        EXPECT_EQ(ReadFile(t + "/out.bmp"), OldOutput);
        break;
    case Output::Deleted:
        EXPECT_FALSE(Exists(t + "/out.bmp"));
        break;
    case Output::Written:
        // For a start of 2, 3 and an end of -1, -1, columns 2 to 18 and rows 3 to 8 are drawn: 17
        // x 40 = 680 by 6 x 40 = 240.
        EXPECT_EQ(PictureSize(t + "/out.bmp"), c.size);
        break;
    }
    if (c.check)
        c.check(t);
}

INSTANTIATE_TEST_SUITE_P(ArgumentsAndMapChecks, RunCaseTest, testing::ValuesIn(ArgumentCases), NameOf);
// The same test body under a prefix of its own, so a filter can pick out the output cases.
INSTANTIATE_TEST_SUITE_P(OutputCleanUp, RunCaseTest, testing::ValuesIn(OutputCases), NameOf);

// The application title, the caption of the unexpected-error dialog, is the
// executable's file name without folder and last extension; the error
// message dialog keeps "Error" whatever the name.
TEST(RunDriver, CaptionsFollowExecutableName)
{
    struct Named {
        std::string file;
        std::vector<std::string> args;
        std::string err;
    };
    // Only the last extension goes, so a.b.exe gives a.b. The files m and o need not exist,
    // because the bad number is reported before the map is looked for.
    Named const cases[] = {
        { "a.b.exe", { "Y", "m", "o" }, Unexpected("a.b", "\"\" is an invalid integer.") },
        { "a.b.exe", { "Y" }, WrongNumber },
        { "Tilescribe.exe", { "Y", "m", "o", "q" }, Unexpected("Tilescribe", "\"q\" is an invalid integer.") },
        { "no-extension", { "Y", "m", "o" }, Unexpected("no-extension", "\"\" is an invalid integer.") },
        { "line\rbreak.exe", { "Y", "m", "o" }, Unexpected("line\rbreak", "\"\" is an invalid integer.") },
    };
    TempDir dir;
    for (Named const& c : cases) {
        SCOPED_TRACE(c.file);
        std::string const copy = dir / c.file;
        // The folder is shared by all cases and a.b.exe occurs twice, so without overwriting the
        // second copy would throw. The copy keeps the file's permissions and with them the right
        // to execute it.
        fs::copy_file(TILESCRIBE_BINARY, copy, fs::copy_options::overwrite_existing);
        RunResult const r = RunHeadless(copy, c.args);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.exit_code, 0);
    }
}
