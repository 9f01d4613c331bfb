#include "platform/win32/message_layout.h"

#include "platform/win32/wide_text.h"
#include "platform/wrapped_text.h"

#include <algorithm>
#include <string_view>
#include <vector>
#include <windows.h>

namespace platform {

namespace {

// The widest a line of the message gets, in average characters of its font.
// The box wraps at blanks by itself at a width of its own (about 44 of them
// under Wine); lines no wider than that keep it from wrapping them again.
constexpr int MaxLineCharacters = 40;
// Room the box takes around its text: frame, icon and margins across;
// frame, caption, margins and the row of buttons down; with some to spare.
constexpr int BoxWidthAroundText = 128;
constexpr int BoxHeightAroundText = 100;

// A device context with the message box's font selected, for measuring.
class MessageFontContext {
public:
    MessageFontContext()
        : dc_(::GetDC(nullptr))
    {
        NONCLIENTMETRICSW metrics {};
        metrics.cbSize = sizeof metrics;
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
        if (dc_ && font_)
            old_font_ = ::SelectObject(dc_, font_);
    }
    ~MessageFontContext()
    {
        if (old_font_)
            ::SelectObject(dc_, old_font_);
        if (font_)
            ::DeleteObject(font_);
        if (dc_)
            ::ReleaseDC(nullptr, dc_);
    }
    MessageFontContext(MessageFontContext const&) = delete;
    MessageFontContext& operator=(MessageFontContext const&) = delete;

    double Width(std::string_view text) const
    {
        std::wstring const wide = Widen(text);
        SIZE size {};
        ::GetTextExtentPoint32W(dc_, wide.c_str(), int(wide.size()), &size);
        return double(size.cx);
    }

    TEXTMETRICW Metrics() const
    {
        TEXTMETRICW metrics {};
        ::GetTextMetricsW(dc_, &metrics);
        metrics.tmHeight = std::max(1L, metrics.tmHeight);
        metrics.tmAveCharWidth = std::max(1L, metrics.tmAveCharWidth);
        return metrics;
    }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_font_ = nullptr;
};

// Whether a word (a run without blanks or line breaks) is wider than a line.
bool HasWordWiderThan(std::string_view text, double max_width, MessageFontContext const& font)
{
    size_t at = 0;
    while ((at = text.find_first_not_of(" \n", at)) != std::string_view::npos) {
        size_t const end = std::min(text.find_first_of(" \n", at), text.size());
        if (font.Width(text.substr(at, end - at)) > max_width)
            return true;
        at = end;
    }
    return false;
}

std::string Joined(std::vector<std::string> const& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

}

std::wstring WithWindowsLineEnds(std::string const& text)
{
    std::string lines;
    for (char c : text) {
        lines += c;
        if (c == '\r')
            lines += '\n';
    }
    return Widen(lines);
}

std::wstring MessageBoxLayout(std::string const& text)
{
    RECT work {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    MessageFontContext const font;
    std::string paragraphs = text;
    std::replace(paragraphs.begin(), paragraphs.end(), '\r', '\n');
    TEXTMETRICW const metrics = font.Metrics();
    int const max_width
        = std::min(MaxLineCharacters * int(metrics.tmAveCharWidth), int(work.right - work.left) - BoxWidthAroundText);
    std::vector<std::string> lines
        = WrapText(paragraphs, max_width, [&font](std::string_view piece) { return font.Width(piece); });

    size_t const fit = size_t(std::max(2, int(work.bottom - work.top - BoxHeightAroundText) / int(metrics.tmHeight)));
    if (lines.size() > fit) {
        lines.resize(fit - 1);
        lines.emplace_back("\xE2\x80\xA6");
    } else if (!HasWordWiderThan(paragraphs, max_width, font)) {
        // The box wraps a message like this one well by itself.
        return WithWindowsLineEnds(text);
    }
    return Widen(Joined(lines));
}

}
