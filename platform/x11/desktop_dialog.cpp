#include "platform/x11/desktop_dialog.h"

#include "platform/wrapped_text.h"
#include "platform/x11/dialog_icons.h"
#include "platform/x11/server_watch.h"
#include "platform/x11/window_manager_hints.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

// FLTK makes a new modal window transient for an older window and leaves it
// unmapped while that window is iconified; this switch turns that off.
extern int fl_disable_transient_for;

namespace platform {

namespace {

// Layout in pixels.
constexpr int Margin = 12;        // around the contents
constexpr int IconTextGap = 12;   // between the icon and the message
constexpr int TextButtonGap = 16; // between the message and the buttons
constexpr int ButtonGap = 8;      // between two buttons
constexpr int ButtonHeight = 26;
constexpr int MinButtonWidth = 80;
constexpr int ButtonPadding = 24; // label to button edges, both sides together
constexpr int MaxTextWidth = 480; // longer lines wrap, at blanks where there are any
constexpr int ScrollBarWidth = 6; // beside a message taller than the screen allows
constexpr int ScrollBarGap = 6;
constexpr int WheelLines = 3; // lines a turn of the mouse wheel scrolls
// Room the window manager's frame takes around the dialog, which is only
// known once it is shown: a title bar and borders, with some to spare.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 48;
constexpr Fl_Font TextFont = FL_HELVETICA;
constexpr Fl_Fontsize TextSize = 14;

// How often a dialog that waits for its answer asks whether the server still
// answers: one that has stopped would otherwise hold the run for ever.
constexpr double PingSeconds = 2.0;

struct ButtonSpec {
    char const* label; // "&" marks the accelerator
    DialogResult result;
};

// What a kind shows and how it answers; the first button is the default.
struct KindSpec {
    DialogIcon icon;
    std::vector<ButtonSpec> buttons;
    DialogResult escape;
    DialogResult close_box;
};

KindSpec SpecOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::ErrorMessage:
        return { DialogIcon::Error, { { "&OK", DialogResult::Ok } }, DialogResult::Ok, DialogResult::Cancel };
    case DialogKind::PlainMessage:
        return { DialogIcon::Information, { { "&OK", DialogResult::Ok } }, DialogResult::Cancel, DialogResult::Cancel };
    case DialogKind::UnexpectedError:
        break;
    }
    return { DialogIcon::Error, { { "&OK", DialogResult::Ok }, { "Cancel", DialogResult::Cancel } },
        DialogResult::Cancel, DialogResult::Cancel };
}

// A carriage return starts a new line.
std::string DisplayText(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

// The label as shown: without the "&" that marks the accelerator.
std::string VisibleLabel(char const* label)
{
    std::string shown = label;
    std::erase(shown, '&');
    return shown;
}

// The message, in the lines it is wrapped into, drawn without label markup
// so that an "@" or "&" in a file name shows as it stands. A message taller
// than the screen allows shows as many lines as fit, a bar beside them, and
// scrolls with the mouse wheel and Page Up and Page Down.
class MessageText final : public Fl_Widget {
public:
    MessageText(int x, int y, int w, int h, std::vector<std::string> lines, int line_height)
        : Fl_Widget(x, y, w, h)
        , lines_(std::move(lines))
        , line_height_(line_height)
    {
    }

    int VisibleLines() const { return std::min(int(lines_.size()), std::max(1, h() / line_height_)); }
    bool Scrolls() const { return VisibleLines() < int(lines_.size()); }

    void ScrollBy(int lines)
    {
        int const first = std::clamp(first_ + lines, 0, int(lines_.size()) - VisibleLines());
        if (first != first_) {
            first_ = first;
            redraw();
        }
    }

    int handle(int event) override
    {
        if (event == FL_MOUSEWHEEL && Scrolls() && Fl::event_dy()) {
            ScrollBy(Fl::event_dy() * WheelLines);
            return 1;
        }
        return Fl_Widget::handle(event);
    }

    void draw() override
    {
        fl_push_clip(x(), y(), w(), h());
        fl_color(parent() ? parent()->color() : color());
        fl_rectf(x(), y(), w(), h());
        fl_font(TextFont, TextSize);
        fl_color(FL_FOREGROUND_COLOR);
        int const baseline = fl_height() - fl_descent();
        for (int i = 0; i < VisibleLines(); ++i) {
            std::string const& line = lines_[size_t(first_ + i)];
            fl_draw(line.c_str(), int(line.size()), x(), y() + i * line_height_ + baseline);
        }
        if (Scrolls())
            DrawScrollBar();
        fl_pop_clip();
    }

private:
    // Where the shown lines are among all of them.
    void DrawScrollBar()
    {
        int const bar_x = x() + w() - ScrollBarWidth;
        fl_color(FL_DARK1);
        fl_rectf(bar_x, y(), ScrollBarWidth, h());
        int const all = int(lines_.size());
        int const thumb_h = std::max(ScrollBarWidth, h() * VisibleLines() / all);
        int const thumb_y = y() + (h() - thumb_h) * first_ / std::max(1, all - VisibleLines());
        fl_color(FL_DARK3);
        fl_rectf(bar_x, thumb_y, ScrollBarWidth, thumb_h);
    }

    std::vector<std::string> lines_;
    int line_height_;
    int first_ = 0;
};

// A push button that handles its events itself. FLTK's own asks the
// toolkit's options whether to show the focus whenever it is clicked,
// focused or pressed by its shortcut, and reading them writes a preferences
// file into the user's home folder (and, for root, into /etc): a run writes
// nothing but its picture.
class DialogButton final : public Fl_Button {
public:
    using Fl_Button::Fl_Button;

    int handle(int event) override
    {
        switch (event) {
        case FL_FOCUS:
        case FL_UNFOCUS:
        case FL_ENTER:
        case FL_LEAVE:
            redraw();
            return 1;
        case FL_PUSH:
            take_focus();
            Press(true);
            return 1;
        case FL_DRAG:
            Press(Fl::event_inside(this));
            return 1;
        case FL_RELEASE:
            if (!value())
                return 1;
            Press(false);
            do_callback();
            return 1;
        case FL_SHORTCUT:
            if (!test_shortcut())
                return 0;
            take_focus();
            do_callback();
            return 1;
        case FL_KEYBOARD:
            if (Fl::focus() != this || Fl::event_key() != ' ' || (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)))
                return 0;
            do_callback();
            return 1;
        default:
            // Past Fl_Button on purpose: its handling reads the options
            // that write the preferences file.
            return Fl_Widget::handle(event); // NOLINT(bugprone-parent-virtual-call)
        }
    }

    void draw() override
    {
        Fl_Boxtype const frame = value() ? (down_box() ? down_box() : fl_down(box())) : box();
        draw_box(frame, value() ? selection_color() : color());
        draw_label();
        if (Fl::focus() != this)
            return;
        fl_color(fl_contrast(FL_BLACK, color()));
        fl_line_style(FL_DOT);
        fl_rect(x() + Fl::box_dx(frame), y() + Fl::box_dy(frame), w() - Fl::box_dw(frame) - 1,
            h() - Fl::box_dh(frame) - 1);
        fl_line_style(FL_SOLID);
    }

private:
    void Press(bool down)
    {
        if (value() != int(down)) {
            value(down);
            redraw();
        }
    }
};

struct TextLayout {
    std::vector<std::string> lines;
    int line_height;
    int width, height; // of the lines shown
};

// The message wrapped to the room there is; where its lines are taller than
// that, as many as fit are shown, beside a scroll bar.
TextLayout LayOutText(std::string const& text, int room_w, int room_h)
{
    fl_font(TextFont, TextSize);
    auto const width_of = [](std::string_view s) { return fl_width(s.data(), int(s.size())); };
    TextLayout layout { WrapText(text, room_w, width_of), fl_height(), 0, 0 };
    bool const scrolls = int(layout.lines.size()) * layout.line_height > room_h;
    if (scrolls) {
        layout.lines = WrapText(text, room_w - ScrollBarGap - ScrollBarWidth, width_of);
        layout.width = room_w;
    }
    for (std::string const& line : layout.lines)
        layout.width = std::max(layout.width, int(std::ceil(width_of(line))));
    int const shown = std::max(1, std::min(int(layout.lines.size()), room_h / layout.line_height));
    layout.height = shown * layout.line_height;
    return layout;
}

class MessageDialog final : public Fl_Double_Window {
public:
    MessageDialog(DialogKind kind, std::string const& caption, std::string const& text);
    DialogResult Run();
    int handle(int event) override;

private:
    void MapOnScreen();
    static void ButtonPressed(Fl_Widget* button, void* dialog);
    static void ClosedOrEscaped(Fl_Widget* window, void*);
    void Answer(DialogResult result);
    // The button Enter presses: the focused one, else the default.
    Fl_Button* EnterButton() const;

    KindSpec spec_;
    std::string text_;
    std::unique_ptr<Fl_RGB_Image> icon_;
    std::vector<Fl_Button*> buttons_;
    MessageText* message_ = nullptr;
    bool answered_ = false;
    DialogResult result_ = DialogResult::Cancel;
};

MessageDialog::MessageDialog(DialogKind kind, std::string const& caption, std::string const& text)
    : Fl_Double_Window(1, 1)
    , spec_(SpecOf(kind))
    , text_(DisplayText(text))
{
    copy_label(caption.c_str());

    // The dialog and its frame stay on the screen: the text wraps to fit its
    // width, and a text too tall for it scrolls.
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh);
    int const text_x = Margin + DialogIconSize + IconTextGap;
    int const room_w = sw - FrameWidth - text_x - Margin;
    int const room_h = sh - FrameHeight - (2 * Margin + TextButtonGap + ButtonHeight);

    TextLayout layout = LayOutText(text_, std::min(MaxTextWidth, room_w), room_h);
    int const text_w = layout.width, text_h = layout.height;

    // A short message sits level with the middle of the icon.
    int const text_y = Margin + std::max(0, (DialogIconSize - text_h) / 2);
    int const content_bottom = std::max(Margin + DialogIconSize, text_y + text_h);

    std::vector<int> button_widths;
    int row_width = 0;
    for (ButtonSpec const& b : spec_.buttons) {
        int const w = std::max(MinButtonWidth, int(fl_width(VisibleLabel(b.label).c_str())) + ButtonPadding);
        button_widths.push_back(w);
        row_width += w + (row_width ? ButtonGap : 0);
    }

    int const width = std::max(text_x + text_w + Margin, row_width + 2 * Margin);
    int const button_y = content_bottom + TextButtonGap;
    size(width, button_y + ButtonHeight + Margin);

    begin();
    auto* icon_box = new Fl_Box(Margin, Margin, DialogIconSize, DialogIconSize);
    icon_ = MakeDialogIcon(spec_.icon, color());
    icon_box->image(icon_.get());
    message_ = new MessageText(text_x, text_y, text_w, text_h, std::move(layout.lines), layout.line_height);
    int x = (width - row_width) / 2;
    for (size_t i = 0; i < spec_.buttons.size(); ++i) {
        auto* button = new DialogButton(x, button_y, button_widths[i], ButtonHeight, spec_.buttons[i].label);
        button->labelsize(TextSize);
        button->callback(ButtonPressed, this);
        buttons_.push_back(button);
        x += button_widths[i] + ButtonGap;
    }
    end();

    callback(ClosedOrEscaped);
    set_modal();
    size_range(w(), h(), w(), h());
    position(sx + std::max(0, (sw - w()) / 2), sy + std::max(0, (sh - h()) / 2));
}

DialogResult MessageDialog::Run()
{
    MapOnScreen();
    auto last_ping = std::chrono::steady_clock::now();
    while (!answered_ && !ServerGone()) {
        ServerCall call(PingSeconds);
        Fl::wait(PingSeconds);
        auto const now = std::chrono::steady_clock::now();
        if (now - last_ping >= std::chrono::duration<double>(PingSeconds)) {
            XSync(fl_display, False);
            last_ping = now;
        }
    }
    if (!ServerGone()) {
        ServerCall call;
        hide();
    }
    return result_;
}

void MessageDialog::MapOnScreen()
{
    ServerCall call;
    WithServerGrabbed(fl_display, [this] {
        int const was = fl_disable_transient_for;
        fl_disable_transient_for = 1;
        show();
        fl_disable_transient_for = was;
        SetFixedDialogFrame(fl_display, fl_xid(this));
        SetDialogWindowType(fl_display, fl_xid(this));
        SetKeepAbove(fl_display, fl_xid(this));
        // The application's one taskbar entry is the main window's.
        SetSkipTaskbar(fl_display, fl_xid(this));
    });
    buttons_.front()->take_focus();
    // Mapped and focused whatever state the program's other windows are in.
    ActivateWindow(fl_display, fl_xid(this));
}

int MessageDialog::handle(int event)
{
    if (event == FL_KEYBOARD) {
        int const key = Fl::event_key();
        if (key == FL_Enter || key == FL_KP_Enter) {
            EnterButton()->do_callback();
            return 1;
        }
        if ((key == FL_Page_Up || key == FL_Page_Down) && message_->Scrolls()) {
            message_->ScrollBy((key == FL_Page_Up ? -1 : 1) * std::max(1, message_->VisibleLines() - 1));
            return 1;
        }
        // Ctrl+C copies the message, as message boxes elsewhere do.
        if (key == 'c' && (Fl::event_state() & FL_CTRL)) {
            Fl::copy(text_.c_str(), int(text_.size()), 1);
            return 1;
        }
    }
    return Fl_Double_Window::handle(event);
}

Fl_Button* MessageDialog::EnterButton() const
{
    for (Fl_Button* button : buttons_) {
        if (Fl::focus() == button)
            return button;
    }
    return buttons_.front();
}

void MessageDialog::ButtonPressed(Fl_Widget* button, void* dialog)
{
    auto* self = static_cast<MessageDialog*>(dialog);
    for (size_t i = 0; i < self->buttons_.size(); ++i) {
        if (self->buttons_[i] == button)
            self->Answer(self->spec_.buttons[i].result);
    }
}

// The window's callback runs for its close box and for Escape.
void MessageDialog::ClosedOrEscaped(Fl_Widget* window, void*)
{
    auto* self = static_cast<MessageDialog*>(window);
    self->Answer(Fl::event() == FL_CLOSE ? self->spec_.close_box : self->spec_.escape);
}

void MessageDialog::Answer(DialogResult result)
{
    if (answered_)
        return;
    answered_ = true;
    result_ = result;
}

}

DialogResult RunDesktopDialog(DialogKind kind, std::string const& caption, std::string const& text)
{
    // Laying the dialog out measures text, which asks the server.
    std::unique_ptr<MessageDialog> dialog;
    {
        ServerCall call;
        dialog = std::make_unique<MessageDialog>(kind, caption, text);
    }
    DialogResult const result = dialog->Run();
    ServerCall call;
    dialog.reset();
    return result;
}

}
