#!/usr/bin/env python3
"""Writes the sample language pack in examples/sample-pack: an index file and three
languages (English, Russian, Greek with Japanese menu names), a few hundred strings of
a phone's interface with line breaks, characters outside the Basic Multilingual Plane
and slots filled to their last code unit. Run it again to remake the same files."""

import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PACK = os.path.join(HERE, "sample-pack")

# (English, Russian, Greek/Japanese) texts of a phone's menus.
PHRASES = [
    ("Messages", "Сообщения", "Μηνύματα"),
    ("Contacts", "Контакты", "Επαφές"),
    ("Settings", "Настройки", "設定"),
    ("Call log", "Журнал вызовов", "Αρχείο κλήσεων"),
    ("Camera", "Камера", "カメラ"),
    ("Gallery", "Галерея", "ギャラリー"),
    ("Alarm clock", "Будильник", "Ξυπνητήρι"),
    ("Calendar", "Календарь", "カレンダー"),
    ("Battery low", "Батарея разряжена", "Χαμηλή μπαταρία"),
    ("New message", "Новое сообщение", "新着メッセージ"),
    ("Delete?", "Удалить?", "Διαγραφή;"),
    ("Yes", "Да", "Ναι"),
    ("No", "Нет", "Όχι"),
    ("Back", "Назад", "戻る"),
    ("Options", "Функции", "Επιλογές"),
    ("Ringtones", "Мелодии", "着信音"),
    ("Silent mode", "Без звука", "Σίγαση"),
    ("Flight mode", "Режим полёта", "機内モード"),
    ("Enter PIN", "Введите PIN", "Εισαγωγή PIN"),
    ("Wrong PIN", "Неверный PIN", "Λάθος PIN"),
    ("Bluetooth on", "Bluetooth вкл.", "Bluetooth オン"),
    ("Memory full", "Память заполнена", "メモリがいっぱいです"),
    ("Send", "Отправить", "Αποστολή"),
    ("Reply", "Ответить", "返信"),
    ("Forward", "Переслать", "Προώθηση"),
    ("Emoji \U0001F600", "Смайлик \U0001F600", "絵文字 \U0001F600"),
    ("Music \U0001D11E", "Музыка \U0001D11E", "Μουσική \U0001D11E"),
    ("Call ended\nDuration", "Вызов завершён\nДлительность", "通話終了\n通話時間"),
    ("Missed call\nfrom", "Пропущенный\nвызов от", "Αναπάντητη\nκλήση από"),
]

STRINGS = 300


def units(text):
    """The UTF-16 code units of a text, as the phone stores them."""
    return len(text.encode("utf-16-le")) // 2


def texts_for(rng):
    rows = []
    for k in range(STRINGS):
        phrase = PHRASES[k % len(PHRASES)]
        number = "" if k < len(PHRASES) else " %d" % (k // len(PHRASES))
        rows.append(tuple(p + number for p in phrase))
    # Room for the longest translation, sometimes exactly that (a full slot), else more.
    lengths = []
    for row in rows:
        longest = max(units(t) for t in row)
        lengths.append(longest if rng.random() < 0.3 else longest + rng.randint(1, 12))
    return rows, lengths


def index_file(lengths):
    offsets, end = [], 0
    for length in lengths:
        end += 2 * length
        offsets.append(end)
    header = b"\0" * 24 + struct.pack("<i", 4 * len(lengths)) + b"\0" * 8
    return header + b"".join(struct.pack("<i", o) for o in offsets)


def language_file(texts, lengths):
    content = bytearray(b"PDKMLFS v1.0" + b"\0" * 20)
    for text, length in zip(texts, lengths):
        data = text.encode("utf-16-le")
        content += data + b"\0" * (2 * length - len(data))
    content += b"ENDOFFILE\0"
    return zlib.compress(bytes(content), 6)


def main():
    rng = random.Random(20261216)
    rows, lengths = texts_for(rng)
    os.makedirs(PACK, exist_ok=True)
    with open(os.path.join(PACK, "HeaderInfo.bin"), "wb") as f:
        f.write(index_file(lengths))
    for column, name in enumerate(["en.gz", "ru.gz", "el.gz"]):
        with open(os.path.join(PACK, name), "wb") as f:
            f.write(language_file([row[column] for row in rows], lengths))


if __name__ == "__main__":
    main()
