/*
 * Splits the process's wide command line into arguments by one of two sets of rules and narrows
 * them for the program. ReadCommandLine picks the splitter and takes the program's name from the
 * module's path instead of the line. Both splitters skip that name with AfterProgramName, then
 * move one index along the line and end an argument at a separator outside quotes or at the line's
 * end.
 */
#include "platform/command_line.h"

#include "platform/win32/command_line_split.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <windows.h>

namespace platform {

namespace {

bool Separates(wchar_t c)
{
    return c <= L' ';
}

// Skips the program's name: a stretch in double quotes, or up to a blank.
size_t AfterProgramName(std::wstring_view line)
{
    if (!line.empty() && line[0] == L'"') {
        size_t const close = line.find(L'"', 1);
        // A quote that is never closed takes the whole line, which leaves no arguments.
        return close == std::wstring_view::npos ? line.size() : close + 1;
    }
    size_t i = 0;
    while (i < line.size() && line[i] != L' ' && line[i] != L'\t')
        ++i;
    return i;
}

bool Blank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The double quotes in a row from `i`, counting the one that opened the
// stretch: every third gives a letter, and what is left says whether the
// stretch goes on (returned).
bool QuotesInARow(std::wstring_view line, size_t& i, bool quoted, std::wstring& argument)
{
    // In "a""b" the second quote meets an open stretch, so the count starts at 1; the third quote
    // brings it to 3, adds a letter and closes the stretch. The argument is a"b.
    size_t quotes = quoted ? 1 : 0;
    for (; i < line.size() && line[i] == L'"'; ++i) {
        if (++quotes == 3) {
            argument += L'"';
            quotes = 0;
        }
    }
    return quotes == 1;
}

std::wstring ModuleFileName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD const n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        // A result as long as the buffer means that the path was cut, so the buffer is doubled and
        // the call made again.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}

std::vector<std::wstring> SplitCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> arguments;
    size_t i = AfterProgramName(line);
    for (;;) {
        while (i < line.size() && Separates(line[i]))
            ++i;
        if (i == line.size())
            return arguments;
        std::wstring argument;
        wchar_t quote = 0;
        // Only the character that opened a stretch closes it, so "it's" in double quotes keeps its
        // apostrophe. An unclosed stretch runs to the end of the line, and an empty pair of quotes
        // still gives an empty argument.
        for (size_t const start = i; i < line.size() && (quote || !Separates(line[i])); ++i) {
            wchar_t const c = line[i];
            if (quote && c == quote)
                quote = 0;
            else if (!quote && (c == L'"' || (c == L'\'' && i == start)))
                quote = c;
            else
                argument += c;
        }
        arguments.push_back(std::move(argument));
    }
}

std::vector<std::wstring> SplitSystemCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> arguments;
    size_t i = AfterProgramName(line);
    for (;;) {
        while (i < line.size() && Blank(line[i]))
            ++i;
        if (i == line.size())
            return arguments;
        std::wstring argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !Blank(line[i]))) {
            // A run of backslashes that reaches the end gives npos, which is brought back to the
            // line's length.
            size_t const after = std::min(line.find_first_not_of(L'\\', i), line.size());
            size_t const backslashes = after - i;
            i = after;
            bool const before_quote = i < line.size() && line[i] == L'"';
            // Three backslashes and a quote give one backslash and a literal quote; four give two
            // backslashes, and the quote then opens or closes a stretch.
            argument.append(before_quote ? backslashes / 2 : backslashes, L'\\');
            if (before_quote && backslashes % 2 == 1) {
                argument += L'"';
                ++i;
            } else if (before_quote) {
                quoted = QuotesInARow(line, i, quoted, argument);
            } else if (backslashes == 0) {
                // After backslashes nothing is taken here: the character that follows may be a
                // blank that ends the argument, so the loop's condition must see it first.
                argument += line[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
}

CommandLine ReadCommandLine(int, char**, Splitting splitting)
{
    // The C runtime's argv is in the legacy code page, which cannot hold
    // every name: the wide command line can.
    CommandLine line;
    std::wstring const path = ModuleFileName();
    // Where the path has no separator, npos + 1 wraps to 0 and the whole of it is kept; an empty
    // path stays empty.
    line.program_name = Narrow(path.substr(path.find_last_of(L"\\/") + 1));
    std::wstring_view const whole = ::GetCommandLineW();
    auto const arguments = splitting == Splitting::System ? SplitSystemCommandLine(whole) : SplitCommandLine(whole);
    for (std::wstring const& argument : arguments)
        line.arguments.push_back(Narrow(argument));
    return line;
}

}
