#!/usr/bin/python3
"""Writes the assessment-sheet template shipped with Бланкар, and the filled
example sheet of the README, with xlwt (Debian python3-xlwt).

    templates/make_template.py

The program reads row 2 from column F: subject names up to a cell holding
only "*", then the state-attestation subjects up to the next "*"; graduates
from row 3 on, one per row, until a row whose name (column B) is empty.
"""

import os

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATE = os.path.join(HERE, "Шаблон вiдомостi.xlt")  # both "i" are Latin
EXAMPLE = os.path.join(HERE, "..", "examples", "Приклад оціночної відомості.xls")

HEADINGS = ["Реєстр. №", "Прізвище, ім'я, по батькові", "Стать (ч/ж)", "Серія диплома", "Номер диплома"]
SUBJECTS = ["Українська мова", "Математика", "Фізична*культура", "Охорона праці", "Спецтехнологія"]
ATTESTATION = ["Кваліфікаційна пробна робота"]
READY_ROWS = 60

NOTES = [
    "Як заповнювати оціночну відомість",
    "",
    "Рядок 2: у стовпцях A–E — заголовки (не змінюйте їх); з стовпця F — назви предметів.",
    "Після останнього предмета — клітинка, у якій лише зірочка *.",
    "Далі — предмети державної кваліфікаційної атестації і ще одна клітинка з зірочкою *.",
    "Предмети можна додавати, вставляючи стовпці перед першою зірочкою.",
    "Зірочка всередині назви (Фізична*культура) переносить назву на новий рядок у додатку.",
    "",
    "З рядка 3 — по одному випускнику в рядку, без порожніх рядків: перший рядок",
    "без прізвища в стовпці B закінчує список.",
    "Прізвище, ім'я, по батькові — через пропуски; прізвище з кількох слів пишіть",
    "через підкреслення: Сидоренко_Бойко Анна Іванівна.",
    "Стать: ж — жіноча, ч (або порожньо) — чоловіча.",
    "Оцінки: числами (10, 11, 12) або скороченнями: зв — звільнений, на — не атестований,",
    "зарах. — зараховано. Порожня клітинка — предмета в додатку немає.",
    "Серію, номер і реєстраційний номер записано як текст, тож нулі на початку зберігаються.",
    "",
    "Збережіть файл і імпортуйте його в Бланкарі: Дані → Імпортувати оціночну відомість...",
]


def styles():
    border = "borders: left thin, right thin, top thin, bottom thin;"
    return {
        "title": xlwt.easyxf("font: bold on, height 280;"),
        "hint": xlwt.easyxf("font: italic on, colour grey50;"),
        "heading": xlwt.easyxf("font: bold on; alignment: wrap on, vert centre, horiz centre;"
                               "pattern: pattern solid, fore_colour light_turquoise;" + border),
        "marker": xlwt.easyxf("font: bold on; alignment: horiz centre, vert centre;"
                              "pattern: pattern solid, fore_colour gray25;" + border),
        "text": xlwt.easyxf(border, num_format_str="@"),
        "name": xlwt.easyxf(border),
        "mark": xlwt.easyxf("alignment: horiz centre;" + border),
        "gap": xlwt.easyxf("pattern: pattern solid, fore_colour gray25;" + border),
    }


def layout(subjects, attestation):
    """Column index of each part: (first subject, first marker, first attestation, second marker)."""
    first_subject = 5
    marker1 = first_subject + len(subjects)
    return first_subject, marker1, marker1 + 1, marker1 + 1 + len(attestation)


def write_sheet(wb, subjects, attestation, graduates, title):
    st = styles()
    ws = wb.add_sheet("Відомість")
    first_subject, marker1, first_dpa, marker2 = layout(subjects, attestation)

    ws.write(0, 0, title, st["title"])
    ws.write(0, first_subject, "Предмети — до першої *, атестація — до другої *", st["hint"])
    for c, h in enumerate(HEADINGS):
        ws.write(1, c, h, st["heading"])
    for i, s in enumerate(subjects):
        ws.write(1, first_subject + i, s, st["heading"])
    ws.write(1, marker1, "*", st["marker"])
    for i, s in enumerate(attestation):
        ws.write(1, first_dpa + i, s, st["heading"])
    ws.write(1, marker2, "*", st["marker"])
    ws.row(1).height_mismatch = True
    ws.row(1).height = 20 * 60

    widths = [10, 36, 7, 9, 11]
    for c, w in enumerate(widths):
        ws.col(c).width = 256 * w
    for c in range(first_subject, marker2 + 1):
        ws.col(c).width = 256 * (3 if c in (marker1, marker2) else 13)

    rows = max(READY_ROWS, len(graduates))
    for r in range(rows):
        g = graduates[r] if r < len(graduates) else None
        row = 2 + r
        regnum, name, gender, seria, number, marks, results = g if g else ("", "", "", "", "", [], [])
        ws.write(row, 0, regnum, st["text"])
        ws.write(row, 1, name, st["name"])
        ws.write(row, 2, gender, st["mark"])
        ws.write(row, 3, seria, st["text"])
        ws.write(row, 4, number, st["text"])
        for i in range(len(subjects)):
            ws.write(row, first_subject + i, marks[i] if i < len(marks) else "", st["mark"])
        ws.write(row, marker1, "", st["gap"])
        for i in range(len(attestation)):
            ws.write(row, first_dpa + i, results[i] if i < len(results) else "", st["mark"])
        ws.write(row, marker2, "", st["gap"])

    ws.portrait = False
    ws.set_panes_frozen(True)
    ws.set_horz_split_pos(2)
    ws.set_vert_split_pos(2)
    return ws


def write_notes(wb):
    ws = wb.add_sheet("Пояснення")
    st = styles()
    ws.col(0).width = 256 * 100
    for r, line in enumerate(NOTES):
        ws.write(r, 0, line, st["title"] if r == 0 else xlwt.easyxf(""))


def make_template():
    wb = xlwt.Workbook(encoding="utf-8")
    write_sheet(wb, SUBJECTS, ATTESTATION, [], "Оціночна відомість групи ___")
    write_notes(wb)
    wb.set_active_sheet(0)
    wb.save(TEMPLATE)


def make_example():
    subjects = ["Українська мова", "Математика", "Фізична*культура", "Охорона праці", "Спецтехнологія",
                "Матеріалознавство", "Креслення"]
    # One attestation column, as the template has: its result stands on the
    # last line of the right page, its name broken over two rows at "*".
    attestation = ["Державна кваліфікаційна*атестація"]
    graduates = [
        ("0417", "Іваненко Петро Олексійович", "ч", "ВК", "045871", [10, 9, 11, 10, 12, 10, 9], [11]),
        ("0418", "Коваль Марія Петрівна", "ж", "ВК", "045872", [12, 11, "зв", 12, 12, 11, 12], [12]),
        ("0419", "Сидоренко_Бойко Анна Іванівна", "ж", "ВК", "045873", [8, 7, 10, 9, 8, "", 7], [9]),
        ("0420", "Мельник Олег Вікторович", "ч", "ВК", "045874", [7, "на", 9, "зарах.", 8, 7, 8], [8]),
        ("0421", "Ткачук Ірина Степанівна", "ж", "ВК", "045875", [11, 10, 12, "зарах.", 11, 12, 10], [11]),
    ]
    wb = xlwt.Workbook(encoding="utf-8")
    write_sheet(wb, subjects, attestation, graduates, "Оціночна відомість групи 31")
    write_notes(wb)
    wb.set_active_sheet(0)
    wb.save(EXAMPLE)


if __name__ == "__main__":
    make_template()
    os.makedirs(os.path.dirname(EXAMPLE), exist_ok=True)
    make_example()
