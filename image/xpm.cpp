#include "image/xpm.h"

#include "platform/errors.h"
#include "platform/hex_digit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace image {

namespace {

[[noreturn]] void Malformed(char const* what)
{
    throw platform::Exception(std::string("Invalid XPM image: ") + what);
}

// Walks the quoted strings of a C-source XPM text, skipping comments.
class StringReader {
public:
    explicit StringReader(std::string_view text)
        : text_(text)
    {
    }

    std::string_view Next()
    {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos)
                    Malformed("unterminated comment");
                pos_ = end + 2;
            } else if (c == '"') {
                size_t end = text_.find('"', pos_ + 1);
                if (end == std::string_view::npos)
                    Malformed("unterminated string");
                std::string_view s = text_.substr(pos_ + 1, end - pos_ - 1);
                pos_ = end + 1;
                return s;
            } else {
                ++pos_;
            }
        }
        Malformed("too few strings");
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The next token of s from pos on, or an empty view at the end.
std::string_view NextToken(std::string_view s, size_t& pos)
{
    while (pos < s.size() && IsSeparator(s[pos]))
        ++pos;
    size_t const start = pos;
    while (pos < s.size() && !IsSeparator(s[pos]))
        ++pos;
    return s.substr(start, pos - start);
}

int ParseInt(std::string_view s)
{
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || v < 0)
        Malformed("bad number in the values string");
    return v;
}

int Hex(char c)
{
    int const value = platform::HexDigitValue(c);
    if (value < 0)
        Malformed("bad hexadecimal digit in a colour");
    return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

struct Entry {
    Color color;
    bool transparent = false;
};

Entry ParseColor(std::string_view text)
{
    if (EqualsIgnoringCase(text, "None"))
        return { {}, true };
    if (EqualsIgnoringCase(text, "black"))
        return { {}, false };
    if (text.size() < 2 || text[0] != '#' || (text.size() - 1) % 3 != 0)
        Malformed("unsupported colour");
    // Each channel keeps its high byte: the first two of its digits.
    size_t const digits = (text.size() - 1) / 3;
    if (digits < 2 || digits > 4)
        Malformed("unsupported colour");
    auto channel = [&](size_t i) {
        char const* p = text.data() + 1 + i * digits;
        return uint8_t(Hex(p[0]) * 16 + Hex(p[1]));
    };
    return { { channel(0), channel(1), channel(2) }, false };
}

// The colour of a key line: the token after "c".
std::string_view ColorToken(std::string_view rest)
{
    size_t pos = 0;
    for (std::string_view token = NextToken(rest, pos); !token.empty(); token = NextToken(rest, pos)) {
        if (token == "c") {
            std::string_view color = NextToken(rest, pos);
            if (!color.empty())
                return color;
            break;
        }
    }
    Malformed("colour line without a c colour");
}

// Key to colour entry, for keys of up to two characters. The table is kept
// between images; only the keys one image set are cleared afterwards, which
// spares clearing all 65536 slots for every picture. A slot holds its entry
// number plus one, so that the zeroed memory calloc gives means "no entry":
// its pages are touched only where keys fall, not all 256 KiB at start.
class KeyIndex {
public:
    KeyIndex()
    {
        if (!Table()) {
            Table().reset(static_cast<int32_t*>(std::calloc(65536, sizeof(int32_t))));
            if (!Table())
                throw std::bad_alloc();
        }
    }
    ~KeyIndex()
    {
        for (unsigned key : used_)
            Table()[key] = 0;
    }
    KeyIndex(KeyIndex const&) = delete;
    KeyIndex& operator=(KeyIndex const&) = delete;

    void Set(unsigned key, int32_t entry)
    {
        Table()[key] = entry + 1;
        used_.push_back(key);
    }
    // The entry number, or -1 for a key no colour line set.
    int32_t Get(unsigned key) const { return Table()[key] - 1; }

private:
    struct Free {
        void operator()(int32_t* p) const { std::free(p); }
    };
    static std::unique_ptr<int32_t[], Free>& Table()
    {
        static thread_local std::unique_ptr<int32_t[], Free> table;
        return table;
    }
    std::vector<unsigned> used_;
};

// The values string: the size, the number of colours and the characters
// per pixel.
struct XpmValues {
    int width = 0;
    int height = 0;
    int ncolors = 0;
    int cpp = 0;
};

XpmValues ReadValues(StringReader& reader)
{
    std::string_view const values = reader.Next();
    size_t pos = 0;
    XpmValues v;
    v.width = ParseInt(NextToken(values, pos));
    v.height = ParseInt(NextToken(values, pos));
    v.ncolors = ParseInt(NextToken(values, pos));
    v.cpp = ParseInt(NextToken(values, pos));
    if (v.width < 1 || v.height < 1 || v.width > 4096 || v.height > 4096)
        Malformed("unsupported size");
    if (v.cpp < 1 || v.cpp > 2 || v.ncolors < 1 || v.ncolors > (v.cpp == 1 ? 256 : 65536))
        Malformed("unsupported colour count or characters per pixel");
    return v;
}

// Keys of one or two characters index a table directly.
unsigned KeyOf(std::string_view s, int cpp)
{
    auto const b0 = static_cast<unsigned char>(s[0]);
    return cpp == 1 ? b0 : (b0 << 8 | static_cast<unsigned char>(s[1]));
}

// The colour lines, in order; each key is entered in the index. Up to 65536
// colours: an entry number needs more than 16 signed bits.
std::vector<Entry> ReadColourTable(StringReader& reader, XpmValues const& v, KeyIndex& index)
{
    std::vector<Entry> entries;
    entries.reserve(size_t(v.ncolors));
    for (int i = 0; i < v.ncolors; ++i) {
        std::string_view line = reader.Next();
        if (line.size() < size_t(v.cpp))
            Malformed("short colour line");
        index.Set(KeyOf(line, v.cpp), i);
        entries.push_back(ParseColor(ColorToken(line.substr(size_t(v.cpp)))));
    }
    return entries;
}

// Every pixel and mask byte is written by DecodeRow; only row padding needs
// zeros, and it gets them there.
std::shared_ptr<PixelStorage> NewStorage(XpmValues const& v, bool masked)
{
    auto storage = std::make_shared<PixelStorage>();
    storage->width = v.width;
    storage->height = v.height;
    storage->stride = PixelStorage::StrideFor(v.width);
    storage->bytes = NewStorageBytes(storage->size());
    if (masked) {
        storage->mask = NewStorageBytes(storage->size());
        storage->opaque.resize(size_t(v.height));
    }
    return storage;
}

// Pixel row y (counted from the top) into the storage, its mask and its
// opaque span; returns whether a pixel of it is transparent.
bool DecodeRow(std::string_view row, int y, XpmValues const& v, KeyIndex const& index,
    std::vector<Entry> const& entries, PixelStorage& storage)
{
    if (row.size() < size_t(v.width) * size_t(v.cpp))
        Malformed("short pixel row");
    bool const masked = bool(storage.mask);
    bool any_transparent = false;
    size_t const padding = storage.stride - size_t(v.width) * 3;
    size_t const stored = size_t(v.height - 1 - y) * storage.stride;
    uint8_t* out = storage.bytes.get() + stored;
    auto const* keys = reinterpret_cast<unsigned char const*>(row.data());
    int first_opaque = v.width, last_opaque = -1;
    for (int x = 0; x < v.width; ++x) {
        size_t const at = size_t(x);
        unsigned const key = v.cpp == 1 ? keys[at] : (unsigned(keys[2 * at]) << 8 | keys[2 * at + 1]);
        int32_t const i = index.Get(key);
        if (i < 0)
            Malformed("pixel with an unknown key");
        Entry const& e = entries[size_t(i)];
        out[3 * at] = e.color.b;
        out[3 * at + 1] = e.color.g;
        out[3 * at + 2] = e.color.r;
        if (masked) {
            uint8_t* m = storage.mask.get() + stored + 3 * at;
            m[0] = m[1] = m[2] = e.transparent ? 0xFF : 0;
            any_transparent |= e.transparent;
            if (!e.transparent) {
                first_opaque = std::min(first_opaque, x);
                last_opaque = x;
            }
        }
    }
    std::memset(out + size_t(v.width) * 3, 0, padding);
    if (masked) {
        std::memset(storage.mask.get() + stored + size_t(v.width) * 3, 0, padding);
        storage.opaque[size_t(y)] = { uint16_t(first_opaque), uint16_t(last_opaque + 1) };
    }
    return any_transparent;
}

}

DecodedImage DecodeXpm(std::string_view text)
{
    StringReader reader(text);
    XpmValues const v = ReadValues(reader);
    KeyIndex index;
    std::vector<Entry> const entries = ReadColourTable(reader, v, index);

    // Every pixel takes cpp characters of the text: a text too short for the
    // stated size is refused before the pixels are allocated.
    if (text.size() / size_t(v.cpp) / size_t(v.width) < size_t(v.height))
        Malformed("short pixel rows");

    // Only a picture with a "None" colour can have a mask.
    bool const masked = std::any_of(entries.begin(), entries.end(), [](Entry const& e) { return e.transparent; });
    std::shared_ptr<PixelStorage> storage = NewStorage(v, masked);
    bool any_transparent = false;
    for (int y = 0; y < v.height; ++y)
        any_transparent |= DecodeRow(reader.Next(), y, v, index, entries, *storage);

    // A "None" colour that no pixel uses leaves the picture without a mask.
    if (!any_transparent) {
        storage->mask.reset();
        storage->opaque.clear();
    }
    return { std::move(storage), any_transparent };
}

}
