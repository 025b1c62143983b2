#!/usr/bin/python3
"""Reads what korvex-pack exports with readers that share nothing with it: Python's
xml.etree and csv, polib, gettext's msgcat and msgfmt --check and translate-toolkit
(pocount, po2xliff, xliff2po). Each must see the texts and limits of the pack, which this script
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


os.makedirs(WORK, exist_ok=True)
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
