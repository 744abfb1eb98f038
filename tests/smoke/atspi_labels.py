#!/usr/bin/python3
# Prints the editor's two count labels as a screen reader reads them over AT-SPI, one a line:
#   atspi_labels.py APPLICATION
import sys

from atspi_client import application, label_starting

app = application(sys.argv[1])
for prefix in ("半角=", "全角="):
    print(label_starting(app, prefix) or "")
