#!/usr/bin/python3
"""Writes the workbook fixtures of the import tests into this folder.

    xvfb-run -a tests/data/make_sheets.py [FILE...]

Names of files given: only those are written; the others stay as they are.
Every workbook is written by a real spreadsheet program or library, never by
hand: LibreOffice (through its Python UNO bridge, so that formulas carry
their cached results and the active sheet can be chosen), openpyxl and xlwt.
Damaged files are made from those by cutting or overwriting bytes.

Needs python3-openpyxl, python3-xlwt, libreoffice-calc and python3-uno.
None of these is needed to build or to run the tests.
"""

import datetime
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

import openpyxl
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
# Where the files are written first; they are copied to HERE at the end.
OUT = HERE


def out(name):
    return os.path.join(OUT, name)


# ---------------------------------------------------------------------------
# The main sheet, written by LibreOffice in three formats.
#
# Three sheets; the second, "Відомість", is active. The first one has a "*"
# where the import would look, so reading the wrong sheet shows at once.
# Row 6 has no name: the graduate in row 7 must not be read. Rows 10 and 11
# hold cells for the reader's own tests.

SUBJECTS = ["Українська мова", "Математика", "Фізична*культура", "Історія України"]
ATTESTATION = ["Кваліфікаційна пробна робота", "Письмова екзаменаційна робота"]


def main_sheet_cells():
    """(row, column, kind, value), rows and columns from 1."""
    cells = [(1, 1, "s", "Оціночна відомість групи 31")]
    heads = ["Реєстр. №", "Прізвище, ім'я, по батькові", "Стать", "Серія", "Номер"]
    heads += SUBJECTS + ["*"] + ATTESTATION + ["*"]
    cells += [(2, c + 1, "s", h) for c, h in enumerate(heads)]
    rows = [
        # A      B                                   C       D     E
        [("n", 101), ("s", "Іваненко Петро Олексійович"), ("s", "ч"), ("s", "ВК"), ("n", 12345),
         # F         G            H           I (formula, number result)
         ("n", 10), ("n", 10.5), ("s", "зв"), ("f", "=5+7"),
         # J: the "*" column is never read
         ("s", "x"),
         # K, L
         ("n", 11), ("s", "зарах.")],
        [("n", 102), ("rich", [("Коваль", True), (" Марія Петрівна", False)]), ("s", "Ж"), ("s", "ВК"),
         ("s", "012346"),
         ("s", "   "), ("s", "на"), ("f", '=CONCATENATE("зара";"х.")'), ("n", 9),
         ("s", ""),
         ("d", datetime.date(2024, 6, 30)), ("s", "")],
        [("n", 103), ("s", "Сидоренко-Бойко_Анна Іванівна"), ("s", "жін."), ("s", "ВК"), ("n", 12347),
         ("f", "=1/0"), ("n", 12), ("s", ""), ("s", ""),
         ("s", ""),
         ("s", "добре"), ("n", 10)],
    ]
    for r, row in enumerate(rows):
        for c, (kind, value) in enumerate(row):
            cells.append((3 + r, 1 + c, kind, value))
    cells += [(6, 1, "n", 104)]  # a row without a name ends the list
    cells += [(7, 1, "n", 105), (7, 2, "s", "Пізній Рядок"), (7, 6, "n", 7)]
    # Cells for the reader's own tests.
    cells += [
        (10, 1, "s", "a\tb"),
        (10, 2, "s", "рядок1\nрядок2"),
        (10, 3, "s", "a   b"),
        (10, 4, "f", "=TRUE()"),
        (10, 5, "f", "=0.1+0.2"),
        (10, 6, "n", 1234567.891),
        (10, 7, "t", 12.5 / 24),
        (10, 8, "dt", datetime.datetime(2024, 6, 30, 10, 15)),
        (10, 9, "n", -5),
        (10, 10, "f", '=""'),
        (10, 11, "pct", 0.25),
        (10, 12, "s", " пробіли навколо "),
        (11, 1, "n", 0.1),
        (11, 2, "n", 123456789012345678),
    ]
    return cells


def decoy_sheet_cells():
    return [(1, 1, "s", "Інструкція"), (2, 6, "s", "*"), (3, 2, "s", "Не цей аркуш")]


LIBREOFFICE_OUTPUTS = [
    ("graduates.xlsx", "Calc MS Excel 2007 XML", None),
    ("graduates.xls", "MS Excel 97", None),
    ("graduates.ods", "calc8", None),
    ("encrypted.xls", "MS Excel 97", "secret"),
    ("encrypted.ods", "calc8", "secret"),
]


def make_libreoffice_sheets():
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
    from com.sun.star.lang import Locale

    def prop(name, value):
        p = PropertyValue()
        p.Name = name
        p.Value = value
        return p

    profile = tempfile.mkdtemp(prefix="blankar-lo-")
    pipe = "blankar_fixtures_%d" % os.getpid()
    office = subprocess.Popen(["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
                               "--norestore", "--nologo", "--nodefault", "--nolockcheck",
                               "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe])
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(120):
            try:
                ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                time.sleep(0.5)
        else:
            sys.exit("LibreOffice did not start")
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
        formats = doc.NumberFormats
        locale = Locale("uk", "UA", "")

        def number_format(code):
            key = formats.queryKey(code, locale, False)
            return key if key != -1 else formats.addNew(code, locale)

        sheets = doc.Sheets
        first = sheets.getByIndex(0)
        first.Name = "Інструкція"
        sheets.insertNewByName("Відомість", 1)
        sheets.insertNewByName("Примітки", 2)

        def fill(sheet, cells):
            for row, col, kind, value in cells:
                cell = sheet.getCellByPosition(col - 1, row - 1)
                if kind == "s":
                    if value:
                        cell.setString(value)
                elif kind == "n":
                    cell.setValue(float(value))
                elif kind == "f":
                    cell.setFormula(value)
                elif kind == "rich":
                    text = cell.getText()
                    cursor = text.createTextCursor()
                    for part, bold in value:
                        cursor.CharWeight = 150.0 if bold else 100.0
                        text.insertString(cursor, part, False)
                elif kind == "d":
                    cell.setValue((value - datetime.date(1899, 12, 30)).days)
                    cell.NumberFormat = number_format("DD.MM.YYYY")
                elif kind == "dt":
                    delta = value - datetime.datetime(1899, 12, 30)
                    cell.setValue(delta.days + delta.seconds / 86400)
                    cell.NumberFormat = number_format("DD.MM.YYYY HH:MM")
                elif kind == "t":
                    cell.setValue(value)
                    cell.NumberFormat = number_format("HH:MM")
                elif kind == "pct":
                    cell.setValue(value)
                    cell.NumberFormat = number_format("0%")
                else:
                    raise ValueError(kind)

        fill(first, decoy_sheet_cells())
        fill(sheets.getByName("Відомість"), main_sheet_cells())
        sheets.getByName("Примітки").getCellByPosition(0, 0).setString("Примітки")
        doc.CurrentController.setActiveSheet(sheets.getByName("Відомість"))
        doc.calculateAll()

        for name, filter_name, password in LIBREOFFICE_OUTPUTS:
            props = [prop("FilterName", filter_name), prop("Overwrite", True)]
            if password:
                props.append(prop("Password", password))
            doc.storeToURL(uno.systemPathToFileUrl(out(name)), tuple(props))
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes away with the office
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
        shutil.rmtree(profile, ignore_errors=True)


# ---------------------------------------------------------------------------
# Sheets written by openpyxl: inline strings, absolute part names, the
# 1904 date system, and the shapes of sheet the import must cope with.

def header_row(subjects, attestation, end_markers=True):
    row = ["Реєстр. №", "ПІБ", "Стать", "Серія", "Номер"] + subjects
    row += ["*"] if end_markers else []
    row += attestation
    row += ["*"] if end_markers else []
    return row


def save_openpyxl(name, rows, active_second=False, epoch1904=False):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Аркуш1"
    if active_second:
        ws["F2"] = "*"
        ws = wb.create_sheet("Відомість")
        wb.active = 1
        for sheet in wb.worksheets:
            sheet.sheet_view.tabSelected = sheet is ws
    if epoch1904:
        wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row, start=1):
            if value is None or value == "":
                continue
            cell = ws.cell(row=r, column=c, value=value)
            if isinstance(value, datetime.date):
                cell.number_format = "DD.MM.YYYY"
    wb.save(out(name))


def make_openpyxl_sheets():
    save_openpyxl("openpyxl_active.xlsx", [
        ["Відомість"],
        header_row(["Математика", "Фізика"], ["ДКА"]),
        [7, "Шевченко Тарас Григорович", "ч", "ВК", 54321, 11, 10.25, "*", datetime.date(2024, 6, 30)],
        [8, "Українка Леся", "ж", "ВК", "00077", "", 12, "*", "зарах."],
    ], active_second=True, epoch1904=True)

    save_openpyxl("no_subjects.xlsx", [
        ["Без предметів"],
        header_row([], ["Кваліфікаційна пробна робота"]),
        [1, "Перший Учень", "ч", "ВК", 1, "*", 10],
    ])

    subjects = ["Предмет %d" % i for i in range(1, 34)]
    marks32 = [10] * 32 + [""]
    save_openpyxl("marks32.xlsx", [
        ["32 оцінки"],
        header_row(subjects, []),
        [1, "Учень Перший", "ч", "ВК", 1] + marks32 + ["*"],
        [2, "Учень Другий", "ж", "ВК", 2] + marks32[::-1] + ["*"],
    ])
    save_openpyxl("marks33.xlsx", [
        ["33 оцінки"],
        header_row(subjects, []),
        [1, "Учень Перший", "ч", "ВК", 1] + marks32 + ["*"],
        [2, "Учень Другий", "ж", "ВК", 2] + [9] * 33 + ["*"],
        [3, "Учень Третій", "ч", "ВК", 3] + [8] * 33 + ["*"],
    ])

    save_openpyxl("empty_b3.xlsx", [
        ["Порожня B3"],
        header_row(["Математика"], ["ДКА"]),
        [1, "", "ч", "ВК", 1, 10, "*", 11],
        [2, "Після Порожнього", "ч", "ВК", 2, 10, "*", 11],
    ])

    # Every column of the widest sheet filled in row 2, and no "*".
    wide = ["Реєстр. №", "ПІБ", "Стать", "Серія", "Номер"] + ["Предмет %d" % i for i in range(6, 16385)]
    save_openpyxl("header_no_end.xlsx", [["Без кінця"], wide, [1, "Учень", "ч", "ВК", 1]])

    # One graduate per problem the group check finds, in the rows its tests
    # name; 40 subjects, of which only the graduate in row 10 has every mark.
    subjects40 = ["Предмет %d" % i for i in range(1, 41)]
    two = [10, 11] + [""] * 38
    save_openpyxl("check_group.xlsx", [
        ["Перевірка групи"],
        header_row(subjects40, ["Кваліфікаційна атестація"]),
        [1, "Бондар Олег Іванович", "ч", "ВК", 100001] + two + ["*", 12],
        [2, "Гнатюк Ірина Петрівна", "x", "ВК", 100002] + two + ["*", 12],
        [3, "Одноіменний", "ч", "ВК", 100003] + two + ["*", 12],
        [4, "Дорош Павло Іванович", "ч", "", 100004] + two + ["*", 12],
        [5, "Євтух Марія Олегівна", "ж", "ВК", ""] + two + ["*", 12],
        [6, "Жук Андрій Ігорович", "ч", "ВК", 100001] + two + ["*", 12],
        [7, "Зінченко Ольга Іванівна", "ж", "ВК", 100007] + ["відм", 11] + [""] * 38 + ["*", 12],
        [8, "Ілляшенко Богдан Романович", "ч", "ВК", 100008] + [9] * 40 + ["*", 12],
    ])

    save_openpyxl("dpa_no_end.xlsx", [
        ["Без другої зірочки"],
        ["Реєстр. №", "ПІБ", "Стать", "Серія", "Номер", "Математика", "*", "ДКА", "Ще ДКА"],
        [1, "Учень", "ч", "ВК", 1, 10, "*", 11, 12],
    ])


# ---------------------------------------------------------------------------
# A sheet written by xlwt: the active sheet chosen by the library, and a
# string table long enough to run over several CONTINUE records, with the
# record boundaries falling inside one-byte and two-byte strings alike.

def filler_strings():
    strings = []
    for i in range(1500):
        if i % 3 == 0:
            strings.append("Latin filler %d %s" % (i, "x" * (i % 37)))
        else:
            strings.append("Рядок %d %s" % (i, "ж" * (i % 41)))
    return strings


def make_xlwt_sheet():
    wb = xlwt.Workbook(encoding="utf-8")
    decoy = wb.add_sheet("Аркуш1")
    decoy.write(1, 5, "*")
    ws = wb.add_sheet("Відомість")
    date_style = xlwt.easyxf(num_format_str="DD.MM.YYYY")
    header = header_row(["Математика", "Фізика"], ["ДКА"])
    for c, h in enumerate(header):
        ws.write(1, c, h)
    ws.write(2, 0, 31)
    ws.write(2, 1, "Франко Іван Якович")
    ws.write(2, 2, "ч")
    ws.write(2, 3, "ВК")
    ws.write(2, 4, 10001)
    ws.write(2, 5, 12)
    ws.write(2, 6, 7.5)
    ws.write(2, 8, datetime.date(2024, 6, 28), date_style)
    for i, text in enumerate(filler_strings()):
        ws.write(20 + i, 25, text)
    ws.set_selected(True)
    decoy.set_selected(False)
    wb.set_active_sheet(1)
    wb.save(out("xlwt_active.xls"))


# ---------------------------------------------------------------------------
# A sheet whose string table announces fewer strings than it holds, as report
# generators write them: written by xlwt, then the counts in the header of the
# SST record (total references and unique strings, the first eight bytes of its
# payload) are overwritten with smaller ones. The strings run over several
# CONTINUE records, so the ones past the announced count sit in the record
# and in its continuations.

def understated_sst_strings():
    return ["Рядок звіту %d %s" % (i, "ж" * (i % 29)) for i in range(700)]


def make_understated_sst():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Відомість")
    header = header_row(["Математика", "Фізика"], ["ДКА"])
    for c, h in enumerate(header):
        ws.write(1, c, h)
    graduates = [(201, "Бойко Андрій Петрович", "ч", "ВК", 20001, 11, "зв", "10"),
                 (202, "Ткаченко Олена Іванівна", "ж", "ВК", 20002, 9, 12, "зарах.")]
    for r, row in enumerate(graduates):
        for c, value in enumerate(row[:7]):
            ws.write(2 + r, c, value)
        ws.write(2 + r, 8, row[7])
    for i, text in enumerate(understated_sst_strings()):
        ws.write(20 + i, 25, text)
    path = out("understated_sst.xls")
    wb.save(path)

    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = data.find(b"\xfc\x00")
    while at >= 0:
        length = struct.unpack_from("<H", data, at + 2)[0]
        total, unique = struct.unpack_from("<II", data, at + 4)
        continued = data[at + 4 + length: at + 6 + length] == b"\x3c\x00"
        if continued and 700 < unique <= total < 100000:
            break
        at = data.find(b"\xfc\x00", at + 1)
    assert at >= 0, "SST not found"
    struct.pack_into("<II", data, at + 4, 5, 3)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Broken input.

def make_broken_files():
    with open(out("graduates.xlsx"), "rb") as f:
        xlsx = f.read()
    with open(out("truncated.xlsx"), "wb") as f:
        f.write(xlsx[: len(xlsx) * 3 // 5])

    with zipfile.ZipFile(out("not_a_workbook.xlsx"), "w") as z:
        z.writestr("readme.txt", "Це просто архів.")
        z.writestr("photos/list.txt", "1\n2\n")

    with open(out("not_a_workbook.xls"), "w", encoding="utf-8") as f:
        f.write("Реєстр. №;ПІБ\n1;Учень\n")

    with open(out("graduates.xls"), "rb") as f:
        xls = bytearray(f.read())
    with open(out("truncated.xls"), "wb") as f:
        f.write(xls[: len(xls) // 2])

    # The sheet list (BOUNDSHEET records) points far beyond the stream.
    damaged = bytearray(xls)
    name = "Відомість".encode("utf-16-le")
    at = damaged.find(bytes([len("Відомість"), 1]) + name)
    assert at > 10, "BOUNDSHEET of the active sheet not found"
    damaged[at - 6: at - 2] = struct.pack("<I", 0x7FFFFF00)
    with open(out("damaged_sheet_offset.xls"), "wb") as f:
        f.write(damaged)

    # The string table claims far more strings than it holds.
    damaged = bytearray(xls)
    at = damaged.find(b"\xfc\x00")
    while at >= 0:
        length = struct.unpack_from("<H", damaged, at + 2)[0]
        total, unique = struct.unpack_from("<II", damaged, at + 4)
        if 8 < length <= 8224 and 0 < unique <= total < 100000:
            break
        at = damaged.find(b"\xfc\x00", at + 1)
    assert at >= 0, "SST not found"
    struct.pack_into("<II", damaged, at + 4, 0x7FFFFFFF, 0x7FFFFFFF)
    with open(out("damaged_sst.xls"), "wb") as f:
        f.write(damaged)


def main():
    global OUT
    wanted = sys.argv[1:]
    if wanted:
        OUT = tempfile.mkdtemp(prefix="blankar-fixtures-")
    make_libreoffice_sheets()
    make_openpyxl_sheets()
    make_xlwt_sheet()
    make_understated_sst()
    make_broken_files()
    if wanted:
        for name in wanted:
            shutil.copyfile(out(name), os.path.join(HERE, name))
        shutil.rmtree(OUT)


if __name__ == "__main__":
    main()
