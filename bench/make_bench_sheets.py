#!/usr/bin/python3
"""Writes the sheets the import benchmark reads: 1,000 graduates, 40 subjects
and 2 attestation subjects, in every format the program reads.

    bench/make_bench_sheets.py FOLDER

.xls by xlwt (shared strings), .xlsx by openpyxl (inline strings); when
LibreOffice is installed, also .xlsx with shared strings and .ods, converted
by it from the .xls. Needs python3-xlwt and python3-openpyxl.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile

import openpyxl
import xlwt

GRADUATES = 1000
SUBJECTS = 40
ATTESTATION = 2

SURNAMES = ["Іваненко", "Коваль", "Шевчук", "Бондаренко", "Мельник", "Ткаченко", "Кравченко", "Олійник",
            "Сидоренко_Бойко", "Петренко", "Савченко", "Руденко", "Гончаренко", "Литвиненко", "Марченко"]
NAMES = ["Петро Олексійович", "Марія Петрівна", "Анна Іванівна", "Олег Вікторович", "Ірина Степанівна",
         "Андрій Миколайович", "Оксана Василівна", "Тарас Григорович"]
MARKS = [str(m) for m in range(1, 13)] + ["зв", "на", "зарах."]


def rows():
    rnd = random.Random(1000)
    header = ["Реєстр. №", "Прізвище, ім'я, по батькові", "Стать", "Серія", "Номер"]
    header += ["Предмет номер %d" % (i + 1) for i in range(SUBJECTS)] + ["*"]
    header += ["Атестація %d" % (i + 1) for i in range(ATTESTATION)] + ["*"]
    yield ["Відомість для вимірювання швидкості імпорту"]
    yield header
    for g in range(GRADUATES):
        row = [1000 + g, "%s %s" % (rnd.choice(SURNAMES), rnd.choice(NAMES)), rnd.choice("чж"), "ВК",
               "%06d" % (45000 + g)]
        for _ in range(SUBJECTS):
            mark = rnd.choice(MARKS)
            row.append(int(mark) if mark.isdigit() else mark)
        row.append("")
        row += [rnd.randint(6, 12) for _ in range(ATTESTATION)]
        yield row


def write_xls(path):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Відомість")
    for r, row in enumerate(rows()):
        for c, value in enumerate(row):
            if value != "":
                ws.write(r, c, value)
    wb.save(path)


def write_xlsx(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Відомість"
    for row in rows():
        ws.append([None if v == "" else v for v in row])
    wb.save(path)


def convert(source, folder, target_ext, name):
    soffice = shutil.which("soffice")
    if not soffice:
        print("LibreOffice not found: no %s" % name, file=sys.stderr)
        return
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.join(tmp, "profile"), "--headless",
                        "--convert-to", target_ext, "--outdir", tmp, source],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        converted = os.path.join(tmp, os.path.splitext(os.path.basename(source))[0] + "." + target_ext)
        shutil.move(converted, os.path.join(folder, name))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    xls = os.path.join(folder, "bench.xls")
    write_xls(xls)
    write_xlsx(os.path.join(folder, "bench-openpyxl.xlsx"))
    convert(xls, folder, "xlsx", "bench-libreoffice.xlsx")
    convert(xls, folder, "ods", "bench.ods")


if __name__ == "__main__":
    main()
