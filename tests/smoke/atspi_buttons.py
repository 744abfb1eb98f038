#!/usr/bin/python3
# Prints the push buttons an application shows, one name a line, as a screen reader reads them:
#   atspi_buttons.py APPLICATION
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from atspi_client import application, walk  # noqa: E402

for obj in walk(application(sys.argv[1])):
    states = obj.get_state_set()
    if obj.get_role() == Atspi.Role.PUSH_BUTTON and states.contains(Atspi.StateType.SHOWING):
        print(obj.get_name())
