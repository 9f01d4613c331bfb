#include "platform/wrapped_text.h"

#include <algorithm>

namespace platform {

namespace {

// A UTF-8 continuation byte never starts a character, so no break falls
// before one.
size_t NextCharacter(std::string_view text, size_t at)
{
    do
        ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    return at;
}

// How many bytes of a word too wide for a line go on this one: as many
// characters as fit, and at least one so that the text moves on; where a
// slash or backslash falls among them, the line ends after the last one.
size_t WordBreak(std::string_view word, double max_width, TextWidth const& width)
{
    std::vector<size_t> ends; // ends[i]: the bytes of the first i + 1 characters
    for (size_t at = 0; at < word.size();) {
        at = NextCharacter(word, at);
        ends.push_back(at);
    }
    // A longer prefix is never narrower: search for the longest that fits.
    size_t low = 0, high = ends.size() - 1;
    while (low < high) {
        size_t const mid = (low + high + 1) / 2;
        if (width(word.substr(0, ends[mid])) <= max_width)
            low = mid;
        else
            high = mid - 1;
    }
    size_t const fits = ends[low];
    size_t const separator = word.substr(0, fits).find_last_of("/\\");
    if (separator != std::string_view::npos && separator + 1 < fits)
        return separator + 1;
    return fits;
}

// Greedy filling of one paragraph, which holds no line break.
void WrapParagraph(std::string_view paragraph, double max_width, TextWidth const& width, std::vector<std::string>& lines)
{
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
        size_t const word_start = paragraph.find_first_not_of(' ', at);
        if (word_start == std::string_view::npos) {
            line += paragraph.substr(at); // blanks that end a paragraph stay on its line
            break;
        }
        size_t const word_end = std::min(paragraph.find(' ', word_start), paragraph.size());
        std::string_view const blanks = paragraph.substr(at, word_start - at);
        std::string_view word = paragraph.substr(word_start, word_end - word_start);
        at = word_end;
        std::string joined = line;
        joined += blanks;
        joined += word;
        if (width(joined) <= max_width) {
            line = std::move(joined);
            continue;
        }
        if (line.empty()) {
            line = blanks; // blanks that open a paragraph stay in front of its first word
        } else {
            lines.push_back(std::move(line));
            line.clear();
        }
        // A last character wider than a line stays on a line of its own.
        while (NextCharacter(word, 0) < word.size() && width(line + std::string(word)) > max_width) {
            size_t const n = WordBreak(word, max_width - width(line), width);
            lines.push_back(line + std::string(word.substr(0, n)));
            line.clear();
            word.remove_prefix(n);
        }
        line += word;
    }
    lines.push_back(std::move(line));
}

}

std::vector<std::string> WrapText(std::string_view text, double max_width, TextWidth const& width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t const end = text.find('\n', start);
        WrapParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), max_width, width, lines);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

}
