/*
 * Draws several maps in one run. RunBatch first has Outputs settle every map's file name, and
 * returns a usage error before any thread starts if one is empty, of unknown format or taken
 * twice. The workers then draw indexes from a shared counter, pass RenderOne a copy of the options
 * narrowed to one map, and merge its status into a shared maximum. Report writes their lines one
 * at a time under its lock.
 */
#include "app/render_batch.h"

#include "app/output_pattern.h"
#include "platform/console.h"
#include "platform/escaped_controls.h"
#include "platform/utf8_path.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The picture's name for one map, before any is drawn.
std::string OutputFor(RenderOptions const& o, std::string const& map, char const* extension)
{
    if (o.output_dir.empty())
        return o.output.empty() ? BesideTheMap(map, extension) : ExpandOutputPattern(o.output, map);
    // The map's own folder is left out unless the pattern asks for it with %d: with directory
    // "out" and no -o, "maps/a.map" becomes "out/a.png" for PNG.
    std::string const name = ExpandOutputPattern(o.output.empty() ? "%n" + std::string(extension) : o.output, map);
    bool const separated = o.output_dir.ends_with('/') || o.output_dir.ends_with('\\');
    return o.output_dir + (separated ? "" : "/") + name;
}

// Two names of one file, as far as the names tell: "a/./b.png" and "a/b.png".
std::u8string Normal(std::string const& name)
{
    // Works on the text alone, so the files need not exist yet; two paths that meet only through a
    // link still count as different.
    return platform::PathFromUtf8(name).lexically_normal().generic_u8string();
}

// Every map's output, checked: the run is refused before a map is drawn
// when two maps would be written to one file, which would keep only one.
std::vector<std::string> Outputs(RenderOptions const& o)
{
    if (o.output == "-")
        throw UsageError("-o -: standard output takes the picture of one map, not of " + std::to_string(o.maps.size()));
    if (!o.output.empty() && !IsOutputPattern(o.output) && o.output_dir.empty() && o.maps.size() > 1)
        throw UsageError("-o " + o.output + " names one file for " + std::to_string(o.maps.size()) + " maps: give a pattern (%n, %f, %d) or --output-dir");
    // Used only for names made without -o; a name given there keeps whatever ending it has.
    char const* const extension = ExtensionOf(o.format.value_or(PictureFormat::Png));
    std::vector<std::string> outputs;
    std::map<std::u8string, std::string> taken; // output -> its map
    for (std::string const& map : o.maps) {
        if (map == "-")
            throw UsageError("standard input cannot be one of several maps, nor take an output pattern");
        std::string const output = OutputFor(o, map, extension);
        if (output.empty())
            throw UsageError("the output pattern gives '" + map + "' an empty name");
        if (!o.format && !FormatOfName(output))
            throw UsageError("cannot tell the picture format from the name '" + output + "': give --format, or end it in .bmp, .png or .webp");
        // emplace leaves an existing entry untouched, so when the name is taken, at->second is the
        // earlier map and the message can name both.
        auto const [at, fresh] = taken.emplace(Normal(output), map);
        if (!fresh)
            throw UsageError("maps '" + at->second + "' and '" + map + "' would both be written to '" + output + "'");
        outputs.push_back(output);
    }
    return outputs;
}

std::string Clock(double seconds)
{
    // Minutes are not carried into hours: 125.4 seconds give "2:05", 3700 seconds give "61:40".
    long const s = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// Standard error is shared by the workers: each map's line whole, and on a
// terminal the progress line redrawn below the lines.
class Report {
public:
    explicit Report(size_t maps)
        : maps_(maps)
        , terminal_(platform::StandardErrorIsTerminal())
    {
        // On a terminal this shows the count at 0 before the first map is finished; elsewhere it
        // writes an empty text.
        Write("");
    }

    ~Report()
    {
        if (terminal_)
            platform::WriteStandardError("\r\033[K");
    }

    Report(Report const&) = delete;
    Report& operator=(Report const&) = delete;

    void Done(std::string const& line)
    {
        // The lock covers both the count and the write, so each progress line shows a count that
        // includes the line above it.
        std::lock_guard const hold(lock_);
        ++done_;
        Write(line);
    }

private:
    void Write(std::string const& line)
    {
        if (!terminal_) {
            platform::WriteStandardError(line);
            return;
        }
        // Returns to the start of the row and erases the old progress text, so that line takes its
        // place. Progress then lands on the row below when line ends in a newline.
        platform::WriteStandardError("\r\033[K" + line + Progress());
    }

    // "12/500 maps, 63.2 maps/s, 0:07 left"
    std::string Progress() const
    {
        std::string text = std::to_string(done_) + "/" + std::to_string(maps_) + " maps";
        double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // Without a finished map the rate would be 0 and the time left a division by it. With 20
        // of 100 maps done in 10 seconds the rate is 2.0, and 80 / 2.0 gives "0:40 left".
        if (done_ > 0 && seconds > 0) {
            double const rate = double(done_) / seconds;
            char figures[64];
            std::snprintf(figures, sizeof figures, ", %.1f maps/s, ", rate);
            text += figures + Clock(double(maps_ - done_) / rate) + " left";
        }
        return text;
    }

    size_t const maps_;
    bool const terminal_;
    std::chrono::steady_clock::time_point const start_ = std::chrono::steady_clock::now();
    std::mutex lock_;
    size_t done_ = 0;
};

unsigned JobsFor(RenderOptions const& o)
{
    // hardware_concurrency may return 0 when the number is not known; one worker is then assumed.
    // More workers than maps would have nothing to do, hence the last limit.
    unsigned const cores = std::max(1u, std::thread::hardware_concurrency());
    unsigned const wanted = o.jobs > 0 ? unsigned(o.jobs) : std::min(cores, unsigned(MaxJobs));
    return std::min<unsigned>(wanted, unsigned(o.maps.size()));
}

}

bool IsBatch(RenderOptions const& options)
{
    return options.maps.size() > 1 || !options.output_dir.empty() || IsOutputPattern(options.output);
}

RenderStatus RunBatch(RenderOptions const& options, assets::Artwork const& artwork)
{
    std::vector<std::string> outputs;
    try {
        outputs = Outputs(options);
    } catch (UsageError const& e) {
        ReportUsageError(e.what());
        return RenderStatus::Usage;
    }

    Report report(options.maps.size());
    std::atomic<size_t> next { 0 };
    std::atomic<int> worst { 0 };
    auto const work = [&] {
        // The atomic increment gives each index to one worker only, and a worker stops at its
        // first index past the end.
        for (size_t i = next++; i < options.maps.size(); i = next++) {
            RenderOptions one = options;
            one.map = options.maps[i];
            one.maps = { one.map };
            one.output = outputs[i];
            // The output name already includes the directory, so the copy must not carry it as
            // well.
            one.output_dir.clear();
            RenderOutcome const outcome = RenderOne(one, artwork);
            int seen = worst;
            // Raises worst but never lowers it. A failed exchange reloads seen, so if another
            // worker has stored 3 meanwhile, a status of 2 ends the loop without overwriting it.
            while (int(outcome.status) > seen && !worst.compare_exchange_weak(seen, int(outcome.status))) { }
            report.Done(outcome.status == RenderStatus::Success
                    ? platform::EscapeControlCharacters("tilescribe-render: " + one.map + ": written to " + one.output) + "\n"
                    : outcome.message);
        }
    };
    // This thread is one of the workers; where the system refuses more
    // threads, fewer draw the maps.
    std::vector<std::jthread> workers;
    for (unsigned j = 1; j < JobsFor(options); ++j) {
        try {
            workers.emplace_back(work);
        } catch (std::system_error const&) {
            break;
        }
    }
    work();
    // Destroying the jthreads joins them; worst is final only after that, and the workers use this
    // function's locals by reference until then.
    workers.clear();
    return RenderStatus(worst.load());
}
