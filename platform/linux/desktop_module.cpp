// Loads the desktop module and presents through it; where the module comes
// from is desktop_module_file.h's.
#include "platform/desktop_module.h"
#include "platform/linux/desktop_module_file.h"

#include "platform/console.h"
#include "platform/frontend.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace platform {

namespace {

// Set to 1, the loader says on standard error why no desktop is shown.
constexpr char DebugSwitch[] = "TILESCRIBE_DEBUG_DESKTOP";

bool Debugging()
{
    char const* value = std::getenv(DebugSwitch);
    return value && std::strcmp(value, "1") == 0;
}

void Say(std::string const& title, std::string const& text)
{
    WriteStandardError(title + ": " + text + "\n");
}

// The module's table, or nullptr with the reason. The module stays loaded
// until the process ends: the windows' code is in it.
DesktopModule const* LoadModule(std::string& reason)
{
    void* module = OpenDesktopModuleFile(reason);
    if (!module)
        return nullptr;
    auto entry = reinterpret_cast<DesktopModuleEntryFunction>(::dlsym(module, DesktopModuleEntry));
    if (!entry) {
        reason = std::string("the module has no ") + DesktopModuleEntry;
        return nullptr;
    }
    return entry();
}

// The module's windows for as long as the display answers; after that, as
// for a run without one, standard error.
class ModuleFrontend final : public Frontend {
public:
    ModuleFrontend(DesktopModule const& module, std::string title)
        : module_(module)
        , title_(std::move(title))
    {
    }

    bool ShowsWindows() const override { return !fallback_; }

    void ShowMainWindow(FormSettings const& settings) override
    {
        if (fallback_)
            return fallback_->ShowMainWindow(settings);
        settings_ = settings;
        DesktopWindow const window {
            settings_.caption.c_str(),
            settings_.window_class.c_str(),
            settings_.client_width,
            settings_.client_height,
            settings_.centered,
            settings_.dialog_frame,
            settings_.skip_taskbar,
            settings_.minimized,
            settings_.busy_cursor,
            Closed,
            this,
        };
        Check(module_.show_main_window(&window));
    }

    DialogResult ShowDialog(DialogKind kind, std::string const& caption, std::string const& text) override
    {
        if (!fallback_) {
            int const answer = module_.show_dialog(int(kind), caption.c_str(), text.c_str());
            if (Check(answer))
                return answer == DesktopCancel ? DialogResult::Cancel : DialogResult::Ok;
        }
        return fallback_->ShowDialog(kind, caption, text);
    }

    void WaitForEvents(double seconds) override
    {
        if (fallback_ || !Check(module_.wait_for_events(seconds)))
            fallback_->WaitForEvents(seconds);
    }

private:
    // Called from inside the module, which no exception may cross.
    static void Closed(void* self)
    {
        auto const& on_close = static_cast<ModuleFrontend*>(self)->settings_.on_close;
        try {
            if (on_close)
                on_close();
        } catch (...) {
        }
    }

    // Whether the display still answers; once it does not, standard error
    // takes over for good.
    bool Check(int answer)
    {
        if (answer != DesktopGone)
            return true;
        if (!fallback_) {
            fallback_ = MakeStderrFrontend();
            if (Debugging())
                Say(title_, "the display stopped answering; messages go to standard error");
        }
        return false;
    }

    DesktopModule const& module_;
    std::string title_;
    FormSettings settings_;
    std::unique_ptr<Frontend> fallback_;
};

constexpr char NoDesktop[] = "the desktop cannot be shown; messages go to standard error";

// Standard error, where the first message is preceded by the line saying
// that the desktop could not be shown.
class NoticeBeforeMessages final : public Frontend {
public:
    explicit NoticeBeforeMessages(std::string title)
        : title_(std::move(title))
    {
    }

    bool ShowsWindows() const override { return false; }
    void ShowMainWindow(FormSettings const& settings) override { messages_->ShowMainWindow(settings); }

    DialogResult ShowDialog(DialogKind kind, std::string const& caption, std::string const& text) override
    {
        if (!told_)
            Say(title_, NoDesktop);
        told_ = true;
        return messages_->ShowDialog(kind, caption, text);
    }

    void WaitForEvents(double seconds) override { messages_->WaitForEvents(seconds); }

private:
    std::string title_;
    bool told_ = false;
    std::unique_ptr<Frontend> messages_ = MakeStderrFrontend();
};

}

std::unique_ptr<Frontend> OpenDesktopFrontend(std::string const& application_title)
{
    // Without a display named there is nothing to open, and the desktop
    // libraries are not worth loading.
    char const* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;

    std::string reason;
    DesktopModule const* module = LoadModule(reason);
    if (!module) {
        // A display was asked for and cannot be used whatever it does. A run
        // that succeeds prints nothing; one with a message to give says
        // first, once, why it is not a dialog.
        if (!Debugging())
            return std::make_unique<NoticeBeforeMessages>(application_title);
        Say(application_title, NoDesktop);
        Say(application_title, "loading the desktop module: " + reason);
        return nullptr;
    }

    // A display that cannot be reached is what a run without one is.
    char why[512];
    if (module->open(application_title.c_str(), why, sizeof why) != DesktopOk) {
        if (Debugging())
            Say(application_title, std::string("opening the display: ") + why);
        return nullptr;
    }
    return std::make_unique<ModuleFrontend>(*module, application_title);
}

}
