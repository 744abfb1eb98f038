#!/usr/bin/python3
# An assistive client as screen readers and on-screen keyboards are: it edits the editor's text
# over AT-SPI and reads back what the editor shows. Exits non-zero at the first mismatch.
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def fail(what):
    print("atspi client: " + what, file=sys.stderr)
    sys.exit(1)


def walk(obj):
    yield obj
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child:
            yield from walk(child)


def application(name):
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app and app.get_name() == name:
                return app
        time.sleep(0.2)
    fail("no accessible application " + name)


def the_text(app):
    for obj in walk(app):
        states = obj.get_state_set()
        if (obj.get_role() == Atspi.Role.TEXT and states.contains(Atspi.StateType.EDITABLE)
                and states.contains(Atspi.StateType.MULTI_LINE)):
            return obj
    fail("no multi-line editable text")


def text_of(obj):
    return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))


def label_starting(app, prefix):
    for obj in walk(app):
        if obj.get_role() == Atspi.Role.LABEL and (obj.get_name() or "").startswith(prefix):
            return obj.get_name()
    return None


def expect(app, obj, text, half):
    # The editor works through its messages; give it a moment.
    for _ in range(50):
        if text_of(obj) == text and label_starting(app, "半角=") == half:
            return
        time.sleep(0.1)
    fail("text %r and label %r, not %r and %r"
         % (text_of(obj), label_starting(app, "半角="), text, half))


def units(text):
    return len(text.encode("utf-16-le")) // 2


def main():
    app = application(sys.argv[1])
    text = the_text(app)

    # Inserted as typed: what the code page lacks enters as "?", and is counted so.
    inserted = "XYZ\U0001F600\u00C4"
    Atspi.EditableText.insert_text(text, 0, inserted, units(inserted))
    expect(app, text, "XYZ??", "半角= 5")

    # Cut and paste as a client does them: the range goes, the clipboard's text comes back.
    Atspi.EditableText.cut_text(text, 0, 1)
    expect(app, text, "YZ??", "半角= 4")
    Atspi.EditableText.paste_text(text, 4)
    expect(app, text, "YZ??X", "半角= 5")

    # A new whole text.
    Atspi.EditableText.set_text_contents(text, "新しい")
    expect(app, text, "新しい", "半角= 6")
    print("atspi client: ok")


if __name__ == "__main__":
    main()
