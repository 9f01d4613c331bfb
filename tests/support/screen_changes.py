"""What the desktop tests wait on: a connection of their own to the X server
that hears of every change a test can wait for (windows made, mapped, moved,
managed, renamed, focused or gone, pixels drawn, the clipboard taking a new
owner), so that a wait blocks until the server reports one and looks again,
rather than looking at intervals.

A window that has never been mapped nor taken over by the window manager
reports nothing: the helpers a test looks with (xclip's window, say) would
otherwise wake the wait they serve, and it would spin."""
import select
import time

from Xlib import X, display, error
from Xlib.ext import damage, xfixes

STRUCTURE = X.StructureNotifyMask | X.SubstructureNotifyMask
SHOWN = STRUCTURE | X.PropertyChangeMask | X.FocusChangeMask


class ScreenChanges:
    def __init__(self, display_name):
        self.display = display.Display(display_name)
        # A window may be gone by the time it is listened to.
        self.display.set_error_handler(lambda *_: None)
        self.display.xfixes_query_version()
        self.display.damage_query_version()
        root = self.display.screen().root
        self.root = root.id
        self.shown = {self.root}
        self.listen(root)
        self.display.xfixes_select_selection_input(root, self.display.intern_atom("CLIPBOARD"),
                                                   xfixes.XFixesSetSelectionOwnerNotifyMask)
        # Drawing anywhere on the screen, reported once until it is taken.
        self.damage = root.damage_create(damage.DamageReportNonEmpty)
        self.display.sync()
        self.damage_event = self.display.extension_event.DamageNotify
        self.selection_event = self.display.extension_event.SetSelectionOwnerNotify

    def close(self):
        self.display.close()

    def listen(self, window):
        """Listens to the window and, through it, to its children, which are
        listened to in turn; those already mapped also for their properties
        and focus."""
        try:
            shown = window.id in self.shown or window.get_attributes().map_state != X.IsUnmapped
            window.change_attributes(event_mask=SHOWN if shown else STRUCTURE)
            if shown:
                self.shown.add(window.id)
            for child in window.query_tree().children:
                self.listen(child)
        except error.XError:
            pass  # gone already

    def show(self, window):
        """A window mapped or managed: its properties and focus count now."""
        if window.id not in self.shown:
            self.shown.add(window.id)
            try:
                window.change_attributes(event_mask=SHOWN)
            except error.XError:
                pass

    def take(self, event):
        """Follows the event; returns whether it is a change to report."""
        if event.type == self.damage_event:
            self.display.damage_subtract(self.damage)
            return True
        if event.type == self.selection_event:
            return True
        if event.type == X.CreateNotify:
            self.listen(event.window)
            return event.window.id in self.shown
        if event.type in (X.MapNotify, X.ReparentNotify):
            self.show(event.window)
            return True
        if event.type in (X.UnmapNotify, X.ConfigureNotify, X.DestroyNotify):
            return event.window.id in self.shown
        if event.type == X.PropertyNotify:
            return event.window.id in self.shown
        return event.type in (X.FocusIn, X.FocusOut)

    def drain(self):
        """Follows the events that have arrived; returns whether any is a
        change. What it listens to anew is in force when it returns."""
        changed = False
        while True:
            while self.display.pending_events():
                changed = self.take(self.display.next_event()) or changed
            # The round trip puts what was listened to anew in force, and
            # may bring more events.
            self.display.sync()
            if not self.display.pending_events():
                return changed

    def wait(self, timeout):
        """Blocks until the server reports a change, or timeout seconds pass
        (the caller's failure detector); returns whether a change came."""
        end = time.monotonic() + timeout
        while True:
            if self.drain():
                return True
            remaining = end - time.monotonic()
            if remaining <= 0:
                return False
            select.select([self.display], [], [], remaining)
