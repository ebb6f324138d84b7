#!/usr/bin/env python3
"""Writes the small layout files (.blf) the layout tests read.

Run from this folder: python3 make_layout_fixtures.py
"""


def write(name, text, encoding="ascii", newline="\r\n"):
    with open(name, "wb") as f:
        f.write(text.replace("\n", newline).encode(encoding))


# Linked coordinates in a line's own section have no effect; the sections of
# the last subject lines are never read; integers may be hexadecimal.
write("layout_links.blf", """[SeriaLine]
X=0x1E
Y=24
L=12
[NumberLine]
X=50
Y=99
L=30
[Fio2Line]
X=40
Y=39.5
L=90
[EndDayLine]
X=70
Y=52
L=10
[LeftLastLine]
X=77
Y=1
L=5
[RightLastLine]
X=88
Y=2
L=6
[NonLinesData]
LeftLastY=140
RightLastY=141
PageWidth=0xD3
PageHeight=149
""")

# The same calibration written on a system with a decimal comma and on one
# with a decimal point.
CALIBRATION = """[SeriaLine]
X=31
Y=22{sep}5
L=10
[Qual4Line]
X=14
Y=51{sep}7
L=75
[NonLinesData]
LeftLastY=136{sep}5
RightLastY=137
PageWidth=210
PageHeight=148
"""
write("layout_comma.blf", CALIBRATION.format(sep=","))
write("layout_point.blf", CALIBRATION.format(sep="."))

# As an existing Windows installation keeps it: Windows-1251, CRLF, a comment
# and a section of someone else's that saving must keep.
write("layout_cp1251.blf", """; Макет для принтера у кабінеті №12
[Примітка]
Принтер=Canon LBP 2900, лоток 2
[DirectorLine]
X=36
Y=83,5
L=52
[NonLinesData]
PageWidth=211
""", encoding="cp1251")

# Values that are not numbers fall back to the defaults.
write("layout_garbage.blf", """[SeriaLine]
X=тридцять
Y=22;5
L=
[GolovaLine]
X=15 mm
Y=abc
L=0x
[NonLinesData]
PageWidth=0
PageHeight=-148
""", encoding="utf-8-sig", newline="\n")
