#!/usr/bin/python3
"""Reads what korvex-pack exports with readers that share nothing with it: Python's
xml.etree and csv, polib, gettext's msgcat and msgfmt --check and translate-toolkit
(pocount, po2xliff, xliff2po, its TMX reader and po2tmx). Each must see the texts and limits of the pack, which this script
decodes on its own; the files that the tools write must import back into the very
language file that was exported.

    independent_readers.py KORVEX_PACK SAMPLE_PACK WORK_DIR
"""

import csv
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zlib

import polib
import translate.storage.tmx as translate_tmx

KORVEX_PACK, SAMPLE_PACK, WORK = sys.argv[1:4]
XLIFF = "{urn:oasis:names:tc:xliff:document:1.2}"
KORVEX = "{urn:korvex:pack}"
XML = "{http://www.w3.org/XML/1998/namespace}"

failures = []
checks = 0


def expect(condition, what):
    global checks
    checks += 1
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def units(text):
    return len(text.encode("utf-16-le")) // 2


# The pack formats, read and written here from their description.

def read_slots(pack):
    with open(os.path.join(pack, "HeaderInfo.bin"), "rb") as f:
        data = f.read()
    count = struct.unpack_from("<i", data, 24)[0] // 4
    offsets = struct.unpack_from("<%di" % count, data, 36)
    slots, previous = [], 0
    for offset in offsets:
        difference = (offset - previous + 2**31) % 2**32 - 2**31
        slots.append(int(difference / 2))
        previous = offset
    return slots


def read_texts(path, slots):
    with open(path, "rb") as f:
        content = zlib.decompress(f.read())
    texts, at = [], 32
    for slot in slots:
        length = max(slot, 0)
        raw = content[at:at + 2 * length]
        at += 2 * length
        kept = b"".join(raw[i:i + 2] for i in range(0, len(raw), 2) if raw[i:i + 2] != b"\0\0")
        texts.append(kept.decode("utf-16-le", "surrogatepass"))
    return texts


def content_of(path):
    with open(path, "rb") as f:
        return zlib.decompress(f.read())


def write_pack(pack, slots, languages):
    os.makedirs(pack, exist_ok=True)
    offsets, end = [], 0
    for slot in slots:
        end += 2 * slot
        offsets.append(end)
    with open(os.path.join(pack, "HeaderInfo.bin"), "wb") as f:
        f.write(b"\0" * 24 + struct.pack("<i", 4 * len(slots)) + b"\0" * 8)
        f.write(b"".join(struct.pack("<i", o) for o in offsets))
    for name, texts in languages.items():
        content = bytearray(b"PDKMLFS v1.0" + b"\0" * 20)
        for slot, text in zip(slots, texts):
            if slot > 0:
                content += text.encode("utf-16-le").ljust(2 * slot, b"\0")
        content += b"ENDOFFILE\0"
        with open(os.path.join(pack, name), "wb") as f:
            f.write(zlib.compress(bytes(content)))


# (slot, English, Russian): the texts that an exchange format could get wrong.
AWKWARD = [
    (12, "Emoji \U0001F600", "Смайлик \U0001F600"),
    (4, "\U0001F600\U0001F600", "\U0001F600\U0001F600"),
    (20, "Call ended\nDuration", "Вызов\nзавершён"),
    (30, 'Say "hi", then \\go', '"Привет", \\идти'),
    (30, "<b> & &amp; ]]>", "<б> & &amp; ]]>"),
    (10, "Back", ""),
    (0, "", ""),
    (-3, "", ""),
    (16, "  edges \n", "  края \n"),
    (16, "tab\there", "таб\tтут"),
    (24, 'msgstr "x"', 'msgstr "y"'),
    (16, "=1+1,;", "=1+1,;"),
    (8, "OK", "OK"),
    (8, "OK", "Да"),
    (5, "", "Ещё"),
    (3, "abc", "абв"),
    # Real packs have these; msgfmt refuses a translation that does not begin, or end,
    # with a line break as its msgid does.
    (16, "\nMore", "Ещё"),
    (16, "Exit\n", "Выход"),
]


def korvex(*arguments, status=0):
    run = subprocess.run([KORVEX_PACK, *arguments], capture_output=True, text=True)
    expect(run.returncode == status,
           "korvex-pack %s exited %d: %s" % (" ".join(arguments), run.returncode, run.stderr))
    return run


def tool(*arguments):
    run = subprocess.run(list(arguments), capture_output=True, text=True)
    expect(run.returncode == 0, "%s exited %d: %s" % (arguments[0], run.returncode, run.stderr))
    return run.stdout + run.stderr


def check_xliff(path, slots, reference, texts):
    root = ElementTree.parse(path).getroot()
    files = root.findall(XLIFF + "file")
    expect(len(files) == 1, "%s: one <file>" % path)
    expect(files[0].get("source-language") == "en" and files[0].get("target-language") == "ru",
           "%s: languages from the file names" % path)
    units_ = root.iter(XLIFF + "trans-unit")
    for item, unit in enumerate(units_, 1):
        slot = slots[item - 1]
        where = "%s item %d" % (path, item)
        expect(unit.get("id") == str(item) and unit.get("resname") == str(item), where + ": id and resname")
        expect(unit.get("maxwidth") == str(max(slot, 0)) and unit.get("size-unit") == "char",
               where + ": maxwidth in characters")
        expect(unit.get(KORVEX + "slot") == str(slot), where + ": the exact slot length")
        expect(unit.get(XML + "space") == "preserve", where + ": xml:space")
        expect((unit.findtext(XLIFF + "source") or "") == reference[item - 1], where + ": source")
        target = unit.find(XLIFF + "target")
        expect((target.text or "" if target is not None else "") == texts[item - 1], where + ": target")
        expect("room: %d UTF-16 code units" % max(slot, 0) in unit.findtext(XLIFF + "note"), where + ": note")
    expect(item == len(slots), "%s: a unit per string" % path)


def check_csv(path, slots, reference, texts):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    expect(rows[0] == ["item", "slot", "reference", "text"], "%s: header row" % path)
    expect(rows[1:] == [[str(k + 1), str(slots[k]), reference[k], texts[k]] for k in range(len(slots))],
           "%s: every row as the pack has it" % path)


def check_po(path, slots, reference, texts):
    po = polib.pofile(path)
    expect(po.metadata.get("Language") == "ru", "%s: Language" % path)
    expect(len(po) == len(slots), "%s: an entry per string, %d of %d" % (path, len(po), len(slots)))
    for item, entry in enumerate(po, 1):
        room = max(slots[item - 1], 0)
        where = "%s item %d" % (path, item)
        expect(entry.msgctxt == str(item), where + ": msgctxt")
        expect(entry.msgid == reference[item - 1] and entry.msgstr == texts[item - 1], where + ": texts")
        expect("max-length:%d" % room in entry.flags, where + ": max-length flag")
        expect(entry.comment == "room: %d UTF-16 code units" % room, where + ": room comment")
    check_po_with_gettext(path, [item for item in range(1, len(slots) + 1)
                                 if line_break_edges_differ(reference[item - 1], texts[item - 1])])


def line_break_edges_differ(source, text):
    return bool(source and text) and (source.startswith("\n") != text.startswith("\n")
                                      or source.endswith("\n") != text.endswith("\n"))


def check_po_with_gettext(path, edge_items):
    """gettext's parser reads the whole file; msgfmt --check finds nothing wrong but
    the translations whose line breaks at the edges differ from their msgid's."""
    tool("msgcat", "-o", os.devnull, path)
    run = subprocess.run(["msgfmt", "--check", "-o", os.devnull, path], capture_output=True, text=True)
    if not edge_items:
        expect(run.returncode == 0, "msgfmt --check %s exited %d: %s" % (path, run.returncode, run.stderr))
        return
    # msgfmt names the msgstr line; the msgctxt two lines above it names the item.
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    item_at = {index + 1: int(lines[index - 2][9:-1]) for index in range(2, len(lines))
               if lines[index].startswith("msgstr ") and lines[index - 2].startswith("msgctxt ")}
    errors = [line for line in run.stderr.splitlines()
              if ": warning: " not in line and not re.match(r"msgfmt: found \d+ fatal errors?$", line)]
    edge_error = re.compile(r".*:(\d+): 'msgid' and 'msgstr' entries do not both (begin|end) with '\\n'$")
    reported = [item_at.get(int(found.group(1)), 0) for found in map(edge_error.match, errors) if found]
    expect(run.returncode == 1 and len(reported) == len(errors) and sorted(reported) == edge_items,
           "msgfmt --check %s reports only the items %s: %s" % (path, edge_items, run.stderr))


def translated(count_output):
    found = re.search(r"Translated:\s+(\d+)", re.sub(r"\x1b\[[0-9;]*m", "", count_output))
    return int(found.group(1)) if found else -1


def round_trips(pack, blank, slots):
    """Exports ru against en, reads the files with the independent readers and imports
    them, and the tools' own files, into a language without these texts."""
    reference = read_texts(os.path.join(pack, "en.gz"), slots)
    texts = read_texts(os.path.join(pack, "ru.gz"), slots)
    original = content_of(os.path.join(pack, "ru.gz"))
    out = os.path.join(WORK, os.path.basename(pack))
    os.makedirs(out, exist_ok=True)
    filled = sum(1 for text in texts if text)

    exchange = {}
    for extension, check in (("xlf", check_xliff), ("po", check_po), ("csv", check_csv)):
        path = os.path.join(out, "ru." + extension)
        korvex("export", pack, "ru", "--reference", "en", "--output", path)
        check(path, slots, reference, texts)
        exchange[extension] = path
    expect(translated(tool("pocount", exchange["po"])) == filled, "pocount counts the PO's translations")
    expect(translated(tool("pocount", exchange["xlf"])) == filled, "pocount counts the XLIFF's translations")

    exchange["po2xliff"] = os.path.join(out, "po2xliff.xlf")
    tool("po2xliff", "--progress=none", exchange["po"], exchange["po2xliff"])
    exchange["xliff2po"] = os.path.join(out, "xliff2po.po")
    tool("xliff2po", "--progress=none", exchange["xlf"], exchange["xliff2po"])

    for name, path in exchange.items():
        target = os.path.join(out, "imported-%s.gz" % name)
        korvex("import", pack, blank, path, "--output", target, "--force")
        expect(content_of(target) == original, "%s imports back into the same language file" % name)


# A firmware and the next: the pack of the next inserts five strings at the start,
# removes three in the middle and one on its own, rewords two sources slightly, keeps a
# source repeated with two translations, shrinks one slot below its old translation and
# gives a text outside the BMP a slot it fills exactly. Its Russian is still English.
# (old slot, new slot, old English, new English, Russian); None where a pack lacks it.
SHIFTED = [
    (None, 16, None, "Wi-Fi", None),
    (None, 16, None, "Mobile data", None),
    (None, 16, None, "Hotspot", None),
    (None, 16, None, "Airplane mode", None),
    (None, 16, None, "Dark theme", None),
    (12, 12, "Menu", "Menu", "Меню"),
    (16, 16, "Settings", "Settings", "Настройки"),
    (20, 20, "Call ended", "Call ended", "Вызов завершён"),
    (16, 16, "Messages", "Messages", "Сообщения"),
    (32, 32, "Delete all messages?", "Delete all the messages?", "Удалить все сообщения?"),
    (16, 16, "Contacts", "Contacts", "Контакты"),
    (16, 16, "Alarm clock", "Alarm clock", "Будильник"),
    (16, None, "Calendar", None, "Календарь"),
    (16, None, "Calculator", None, "Калькулятор"),
    (16, None, "Converter", None, "Конвертер"),
    (24, 24, "Bluetooth is off", "Bluetooth is off", "Bluetooth выключен"),
    (16, 16, "Save", "Save", "Сохранить"),
    (16, 16, "Save", "Save", "Запомнить"),
    (20, 12, "Low battery", "Low battery", "Батарея разряжена"),
    (12, 7, "Art \U0001F3A8", "Art \U0001F3A8", "Обои \U0001F3A8"),
    (24, 24, "Ringtone volume", "Ring tone volume", "Громкость звонка"),
    (24, None, "Keypad lock", None, "Блокировка клавиатуры"),
    (8, 8, "OK", "OK", "ОК"),
    (8, 8, "Back", "Back", "Назад"),
    (8, 8, "Exit", "Exit", "Выход"),
]


def quality(a, b):
    """The similarity of two texts as the memory rates it: a Levenshtein ratio over code
    points, rounded down."""
    previous = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        current = [i]
        for j, y in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (x != y)))
        previous = current
    return 100 * (max(len(a), len(b)) - previous[-1]) // max(len(a), len(b))


def shifted():
    """fill and export --memory carry the older Russian to the rows of the newer pack by
    their sources; the exports read by polib, msgfmt, xml.etree and csv, the memory
    written as TMX by translate-toolkit, which also turns a PO into a memory."""
    out = os.path.join(WORK, "shifted")
    shutil.rmtree(out, ignore_errors=True)
    old, new = os.path.join(out, "old"), os.path.join(out, "new")
    kept = [row for row in SHIFTED if row[0] is not None]
    write_pack(old, [row[0] for row in kept], {"en.gz": [row[2] for row in kept], "ru.gz": [row[4] for row in kept]})
    moved = [row for row in SHIFTED if row[1] is not None]
    new_slots = [row[1] for row in moved]
    new_english = [row[3] for row in moved]
    write_pack(new, new_slots, {"en.gz": new_english, "ru.gz": new_english})
    expect(all(units(en) <= slot for slot, en in zip(new_slots, new_english)), "the newer English fits its slots")

    # Where each row belongs: the old translation of the same source, unless it would
    # not fit; the reworded and the new rows keep their English.
    item = {row[3]: new_english.index(row[3]) + 1 for row in moved if row[3] == row[2]}
    save_items = [k + 1 for k, en in enumerate(new_english) if en == "Save"]
    shrunk = new_english.index("Low battery") + 1
    reworded = {k + 1: row for k, row in enumerate(moved) if row[2] is not None and row[2] != row[3]}
    expected = []
    for k, row in enumerate(moved, 1):
        fits = row[4] is not None and units(row[4]) <= row[1]
        expected.append(row[4] if row[2] == row[3] and fits else row[3])
    expect(units("Обои \U0001F3A8") == new_slots[item["Art \U0001F3A8"] - 1], "the text outside the BMP fills its slot")
    old_save = [k + 1 for k, row in enumerate(kept) if row[2] == "Save"]

    run = korvex("check", old, "ru", "--reference", "en")
    expect("ru:%d: info: the same source is translated differently in items %d, %d\n" % (old_save[0], *old_save)
           in run.stdout, "check tells the source translated in two ways: %s" % run.stdout)

    filled = os.path.join(out, "ru-filled.gz")
    run = korvex("fill", new, "ru", "--reference", "en", "--memory", old, "--output", filled, status=1)
    expect(read_texts(filled, new_slots) == expected, "fill carries each row to where it belongs: %s"
           % read_texts(filled, new_slots))
    lines = run.stdout.splitlines()
    expect(lines == ["ru:%d: 2 different translations of the same source in the memory, took the one of item %d"
                     % (save_items[0], old_save[0]),
                     "ru:%d: 2 different translations of the same source in the memory, took the one of item %d"
                     % (save_items[1], old_save[1]),
                     "ru:%d: would not fit: %d units, slot %d" % (shrunk, units("Батарея разряжена"),
                                                                 new_slots[shrunk - 1])],
           "fill tells the ambiguous source and the shrunk slot: %s" % run.stdout)
    expect(run.stderr.startswith("korvex-pack fill: 13 rows filled, 0 already equal, 2 fuzzy matches (not filled), "
                                 "1 would not fit, 5 no match; written to "),
           "fill counts what it did: %s" % run.stderr)

    # The exports carry the same, and the fuzzy matches marked; an import of each
    # gives what fill wrote.
    told = "ru:%d: would not fit: %d units, slot %d\n" % (shrunk, units("Батарея разряжена"), new_slots[shrunk - 1])
    exchange = {}
    for extension in ("po", "xlf", "csv"):
        exchange[extension] = os.path.join(out, "ru-memory." + extension)
        run = korvex("export", new, "ru", "--reference", "en", "--memory", old, "--output", exchange[extension])
        expect(run.stderr == told, "export --memory to %s tells the match that would not fit: %s"
               % (extension, run.stderr))

    po = polib.pofile(exchange["po"])
    for entry in po:
        k = int(entry.msgctxt)
        where = "%s item %d" % (exchange["po"], k)
        if k in reworded:
            expect("fuzzy" in entry.flags and entry.previous_msgid == reworded[k][2]
                   and entry.msgstr == reworded[k][4], where + ": the fuzzy match with its previous source")
        else:
            expect("fuzzy" not in entry.flags and entry.previous_msgid is None and entry.msgstr == expected[k - 1],
                   where + ": the exact match or the text")
    run = subprocess.run(["msgfmt", "--check", "-o", os.devnull, exchange["po"]], capture_output=True, text=True)
    expect(run.returncode == 0, "msgfmt --check accepts the fuzzy entries: %s" % run.stderr)
    run = subprocess.run(["msgfmt", "--statistics", "-o", os.devnull, exchange["po"]], capture_output=True, text=True)
    expect(", 2 fuzzy translations" in run.stderr, "msgfmt counts the fuzzy entries: %s" % run.stderr)

    root = ElementTree.parse(exchange["xlf"]).getroot()
    for unit in root.iter(XLIFF + "trans-unit"):
        k = int(unit.get("resname"))
        where = "%s item %d" % (exchange["xlf"], k)
        target = unit.find(XLIFF + "target")
        alternatives = unit.findall(XLIFF + "alt-trans")
        if k in reworded:
            row = reworded[k]
            expect(target.get("state") == "needs-review-translation" and target.text == row[4]
                   and unit.get("approved") != "yes", where + ": the fuzzy match for review")
            expect(len(alternatives) == 1 and alternatives[0].get("match-quality") == str(quality(row[2], row[3]))
                   and alternatives[0].findtext(XLIFF + "source") == row[2]
                   and alternatives[0].findtext(XLIFF + "target") == row[4],
                   where + ": the match, its source and its quality in <alt-trans>")
        else:
            expect(target is not None and target.text == expected[k - 1] and target.get("state") is None
                   and not alternatives, where + ": the exact match or the text")

    with open(exchange["csv"], newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    expect(rows[0] == ["item", "slot", "reference", "text", "memory", "quality"], "the CSV's columns of the memory")
    for k, record in enumerate(rows[1:], 1):
        if k in reworded:
            wanted = [new_english[k - 1], reworded[k][4], str(quality(reworded[k][2], reworded[k][3]))]
        elif expected[k - 1] != new_english[k - 1]:
            wanted = [expected[k - 1], expected[k - 1], "100"]
        else:
            wanted = [new_english[k - 1], "", ""]
        expect(record[3:] == wanted, "%s item %d: text, memory and quality %s" % (exchange["csv"], k, record))

    for name, path in exchange.items():
        target = os.path.join(out, "imported-%s.gz" % name)
        korvex("import", new, "ru", path, "--output", target)
        expect(content_of(target) == content_of(filled), "the import of %s leaves the fuzzy rows, as fill does" % name)

    # The older pack as a TMX memory, which translate-toolkit reads; fill from it
    # carries the same. So does a memory that translate-toolkit writes from a PO.
    tmx = os.path.join(out, "old.tmx")
    korvex("export", old, "ru", "--reference", "en", "--output", tmx)
    memory = translate_tmx.tmxfile.parsefile(tmx)
    pairs = [(unit.getid(), unit.source, unit.target) for unit in memory.units]
    expect(pairs == [(str(k), row[2], row[4]) for k, row in enumerate(kept, 1)],
           "translate-toolkit reads a unit per translated row, tuid the item: %s" % pairs[:3])
    header = ElementTree.parse(tmx).getroot().find("header")
    languages = {tuv.get(XML + "lang") for tuv in ElementTree.parse(tmx).getroot().iter("tuv")}
    expect(header.get("srclang") == "en" and languages == {"en", "ru"}, "srclang and xml:lang from the file names")
    korvex("export", old, "ru", "--reference", "en", "--output", tmx + ".xml", "--format", "tmx",
           "--source-language", "en-GB", "--target-language", "ru-RU")
    root = ElementTree.parse(tmx + ".xml").getroot()
    expect(root.find("header").get("srclang") == "en-GB"
           and {tuv.get(XML + "lang") for tuv in root.iter("tuv")} == {"en-GB", "ru-RU"},
           "--source-language and --target-language name the TMX's languages")

    old_po = os.path.join(out, "old.po")
    korvex("export", old, "ru", "--reference", "en", "--output", old_po)
    converted = os.path.join(out, "po2tmx.tmx")
    tool("po2tmx", "--progress=none", "-l", "ru", old_po, converted)
    for name, source in (("old.tmx", tmx), ("po2tmx", converted)):
        target = os.path.join(out, "from-%s.gz" % name)
        korvex("fill", new, "ru", "--reference", "en", "--memory", source, "--output", target, status=1)
        expect(content_of(target) == content_of(filled), "fill from %s carries what fill from the pack does" % name)


os.makedirs(WORK, exist_ok=True)
shifted()

sample = os.path.join(WORK, "sample-pack")
shutil.rmtree(sample, ignore_errors=True)
shutil.copytree(SAMPLE_PACK, sample)
# Every Russian text of the sample is filled, so importing into Greek must give Russian.
round_trips(sample, "el", read_slots(sample))

generated = os.path.join(WORK, "generated-pack")
shutil.rmtree(generated, ignore_errors=True)
slots = [slot for slot, _, _ in AWKWARD]
write_pack(generated, slots, {
    "en.gz": [en for _, en, _ in AWKWARD],
    "ru.gz": [ru for _, _, ru in AWKWARD],
    "blank.gz": ["" for _ in AWKWARD],
})
expect(all(units(ru) <= max(slot, 0) for slot, _, ru in AWKWARD), "the generated texts fit their slots")
round_trips(generated, "blank", slots)

print("independent readers: %d checks, %d of them failed" % (checks, len(failures)))
sys.exit(1 if failures else 0)
