/*
 * Rewrites error messages from the form 'Unable to open file "NAME": CAUSE' into 'NAME: cannot
 * open the file: CAUSE'. InRenderLayout tries the known openings in turn; SplitQuoted separates
 * name and cause, and Joined puts them together again. A message that matches no opening is
 * returned unchanged.
 */
#include "app/render_message.h"

#include <string_view>

namespace {

// The quoted name and what follows it in 'PREFIX"NAME"REST'. The causes the
// system gives hold no quotes, so the name runs to the last one.
struct Quoted {
    std::string name;
    std::string rest; // without the ": " that introduces it
};

bool SplitQuoted(std::string_view text, std::string_view prefix, Quoted& out)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    // Searching from the end keeps quotes inside the name: 'a"b.map": No such file' gives the name
    // 'a"b.map' and the rest 'No such file'.
    size_t const close = text.rfind('"');
    if (close == std::string_view::npos)
        return false;
    out.name = text.substr(0, close);
    std::string_view rest = text.substr(close + 1);
    if (rest.starts_with(": "))
        rest.remove_prefix(2);
    else if (rest.starts_with(' '))
        rest.remove_prefix(1);
    out.rest = rest;
    return true;
}

std::string Joined(std::string const& name, std::string const& what, std::string const& cause)
{
    // With no cause the second colon is dropped too, so the message does not end in ": ".
    return name + ": " + what + (cause.empty() ? "" : ": " + cause);
}

}

std::string InRenderLayout(std::string const& message)
{
    std::string_view const text = message;
    Quoted q;
    constexpr std::string_view StandardOutput = "Unable to write to standard output";
    if (text.starts_with(StandardOutput)) {
        std::string_view cause = text.substr(StandardOutput.size());
        if (cause.starts_with(": "))
            cause.remove_prefix(2);
        return Joined("standard output", "cannot write", std::string(cause));
    }
    if (SplitQuoted(text, "Map file \"", q))
        return q.name + ": " + q.rest;
    if (SplitQuoted(text, "Unable to read the size of file \"", q))
        return Joined(q.name, "cannot read the file's size", q.rest);
    // The verb is carried over as it stands, so a new one needs only an entry in this list if its
    // message has the same shape.
    for (std::string_view verb : { "open", "read", "close", "create", "write" }) {
        std::string const prefix = "Unable to " + std::string(verb) + " file \"";
        if (SplitQuoted(text, prefix, q))
            return Joined(q.name, "cannot " + std::string(verb) + " the file", q.rest);
    }
    return message;
}
