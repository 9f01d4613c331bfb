#include "platform/atomic_folder.h"

#include "platform/errors.h"
#include "platform/folder_system.h"
#include "platform/temporary_files.h"
#include "platform/utf8_path.h"

#include <chrono>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void RaiseCreate(fs::path const& name, std::error_code const& error)
{
    throw EFCreateError("Unable to create folder \"" + Utf8FromPath(name) + "\": " + error.message(), error.value());
}

int64_t UnmodifiedSeconds(fs::path const& folder)
{
    std::error_code error;
    auto const written = fs::last_write_time(folder, error);
    if (error)
        return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(fs::file_time_type::clock::now() - written).count();
}

// A folder in the writing folder that a stopped run left: named as our
// temporaries are, its writer gone or it untouched for long (Abandoned()).
// Files are the file sweep's (atomic_file.h), and never looked at here.
bool LeftoverFolder(fs::directory_entry const& entry)
{
    std::error_code error;
    if (!entry.is_directory(error) || entry.is_symlink(error))
        return false;
    std::optional<TemporaryWriter> const writer = WriterOf(Utf8FromPath(entry.path().filename()));
    if (!writer)
        return false;
    TemporaryFacts facts;
    facts.own_system = writer->system == ThisSystemToken() && ThisSystemToken() != "0";
    if (facts.own_system && writer->process == ThisProcessId())
        return false;
    facts.writer_gone = facts.own_system && ProcessEnded(writer->process);
    facts.unmodified_seconds = UnmodifiedSeconds(entry.path());
    return Abandoned(facts);
}

void SweepLeftoverFolders(fs::path const& writing)
{
    std::error_code error;
    fs::directory_iterator listing(writing, error);
    if (error)
        return;
    for (fs::directory_entry const& entry : listing) {
        if (LeftoverFolder(entry))
            fs::remove_all(entry.path(), error);
    }
}

// The folder a name leads to, as an absolute path with a last component of
// its own: "web/", "." and "a/.." name a folder whose parent holds the
// writing folder, as "web" does.
fs::path FolderOf(std::string const& name)
{
    fs::path folder = fs::absolute(PathFromUtf8(name)).lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

}

AtomicFolder::AtomicFolder(std::string const& target)
    : target_(FolderOf(target))
{
    writing_ = target_.parent_path() / WritingFolder;
    SweepLeftoverFolders(writing_);
    std::error_code error;
    fs::create_directory(writing_, error);
    if (error)
        RaiseCreate(target_, error);
    for (unsigned attempt = 0;; ++attempt) {
        // Even attempts for the folder, the odd one after for an old folder
        // moved aside, so that a stopped run's is swept either way.
        path_ = writing_ / TemporaryName(ThisSystemToken(), ThisProcessId(), 2 * attempt);
        aside_ = writing_ / TemporaryName(ThisSystemToken(), ThisProcessId(), 2 * attempt + 1);
        if (!fs::exists(aside_, error) && fs::create_directory(path_, error))
            return;
        if (error || attempt > 100) {
            fs::remove(writing_, error); // only when empty
            RaiseCreate(target_, error ? error : std::make_error_code(std::errc::file_exists));
        }
    }
}

AtomicFolder::~AtomicFolder()
{
    std::error_code error;
    if (!committed_)
        fs::remove_all(path_, error);
    fs::remove(writing_, error); // only when empty
}

void AtomicFolder::Commit()
{
    fs::path const old = PlaceFolder(path_, target_, aside_);
    committed_ = true;
    std::error_code error;
    if (!old.empty())
        fs::remove_all(old, error);
}

}
