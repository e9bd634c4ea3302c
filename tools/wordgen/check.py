#!/usr/bin/env python3
"""Checks the word sources in assets/words/: format, size targets, playable letters per league band, and
the sanity list of everyday answers (tools/wordgen/expected.tsv).

Usage: python3 tools/wordgen/check.py [--dir DIR] [--quiet]
Prints a per-letter, per-band table of playable categories; exits with 1 when any check fails.
"""

from __future__ import annotations

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
START_LETTERS = "ABCDEFGHIJKLMNOPRSTVW"
# League bands of completion rates (inclusive), easiest league first.
BANDS = [(60, 100), (45, 100), (30, 90), (15, 80), (0, 70)]
MIN_CATEGORIES = 90
MIN_ANSWERS = 50000
MIN_ROWS = 600
MIN_PER_BAND = 6
# Share of the everyday test list that must be accepted.
MIN_EXPECTED_SHARE = 0.995
SEPARATOR = " | "
# A form's tier is written before it: nothing for everyday, "*" for known, "~" for rare.
TIER_MARKS = {"*": 2, "~": 3}


def split_tier(form: str) -> tuple[str, int]:
    """The form without its tier mark, and its tier (1 everyday, 2 known, 3 rare)."""
    if form[:1] in TIER_MARKS:
        return form[1:], TIER_MARKS[form[0]]
    return form, 1


def reduce(form: str) -> str:
    return re.sub(r"[^A-Za-z0-9]", "", form).upper()


class Report:
    def __init__(self):
        self.failures: list[str] = []

    def fail(self, message: str) -> None:
        self.failures.append(message)


def read_lines(path: str, report: Report) -> list[str]:
    with open(path, "rb") as handle:
        data = handle.read()
    if b"\r" in data:
        report.fail(f"{path}: CR characters (LF line endings only)")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        report.fail(f"{path}: not UTF-8 ({error})")
        text = data.decode("utf-8", errors="replace")
    if text and not text.endswith("\n"):
        report.fail(f"{path}: last line has no line ending")
    return text.split("\n")[:-1] if text.endswith("\n") else text.split("\n")


def check_categories(words_dir: str, report: Report) -> dict[str, str]:
    """categories.tsv: the header, unique positive ids and tags; returns tag -> title."""
    lines = read_lines(os.path.join(words_dir, "categories.tsv"), report)
    if not lines or lines[0] != "id\ttag\ttitle\tdescription":
        report.fail("categories.tsv: wrong header")
    titles: dict[str, str] = {}
    ids: set[int] = set()
    for number, line in enumerate(lines[1:], start=2):
        parts = line.split("\t")
        if len(parts) != 4 or not all(parts):
            report.fail(f"categories.tsv:{number}: expected 4 non-empty fields")
            continue
        id_text, tag, title, _ = parts
        if not id_text.isdigit() or int(id_text) <= 0 or int(id_text) in ids:
            report.fail(f"categories.tsv:{number}: id {id_text!r} not a new positive integer")
        else:
            ids.add(int(id_text))
        if not re.fullmatch(r"[a-z0-9_]+", tag) or tag in titles:
            report.fail(f"categories.tsv:{number}: tag {tag!r} invalid or repeated")
        titles[tag] = title
    if len(titles) < MIN_CATEGORIES:
        report.fail(f"{len(titles)} categories, want at least {MIN_CATEGORIES}")
    return titles


def check_entries(words_dir: str, tags: dict[str, str], report: Report) -> dict[str, list[list[str]]]:
    """entries/<tag>.txt: separator, sorting, no repeated form; returns tag -> concepts (lists of forms)."""
    entries: dict[str, list[list[str]]] = {}
    entries_dir = os.path.join(words_dir, "entries")
    for name in sorted(os.listdir(entries_dir)):
        if name[:-4] not in tags:
            report.fail(f"entries/{name}: no such category in categories.tsv")
    for tag in tags:
        path = os.path.join(entries_dir, f"{tag}.txt")
        if not os.path.exists(path):
            report.fail(f"entries/{tag}.txt missing")
            continue
        concepts = []
        seen: set[str] = set()
        previous = ""
        for number, line in enumerate(read_lines(path, report), start=1):
            if not line.strip() or line.startswith("#"):
                continue
            forms = [split_tier(f)[0] for f in line.split(SEPARATOR)]
            if any(not f or f != f.strip() or "|" in f for f in forms):
                report.fail(f"entries/{tag}.txt:{number}: malformed line {line!r}")
            for form in forms:
                if form.casefold() in seen:
                    report.fail(f"entries/{tag}.txt:{number}: form {form!r} repeated")
                seen.add(form.casefold())
            if forms[0].casefold() < previous:
                report.fail(f"entries/{tag}.txt:{number}: {forms[0]!r} out of order")
            previous = forms[0].casefold()
            concepts.append(forms)
        entries[tag] = concepts
    return entries


def check_letters(words_dir: str, entries: dict[str, list[list[str]]], report: Report) -> list[tuple[str, str, int]]:
    """letters.tsv: header, sorting, valid letters and rates, every row backed by answers."""
    lines = read_lines(os.path.join(words_dir, "letters.tsv"), report)
    if not lines or lines[0] != "tag\tletter\tcompletion_rate\tcommon_count":
        report.fail("letters.tsv: wrong header")
    rows = []
    previous = ("", "")
    for number, line in enumerate(lines[1:], start=2):
        parts = line.split("\t")
        if len(parts) != 4:
            report.fail(f"letters.tsv:{number}: expected 4 fields")
            continue
        tag, letter, rate, count = parts
        if tag not in entries:
            report.fail(f"letters.tsv:{number}: unknown tag {tag!r}")
            continue
        if letter not in START_LETTERS or len(letter) != 1:
            report.fail(f"letters.tsv:{number}: {letter!r} is no start letter")
        if not rate.isdigit() or not 0 <= int(rate) <= 100 or not count.isdigit():
            report.fail(f"letters.tsv:{number}: bad rate or count")
            continue
        if (tag, letter) <= previous:
            report.fail(f"letters.tsv:{number}: not sorted by tag, then letter")
        previous = (tag, letter)
        if not any(reduce(f).startswith(letter) for concept in entries[tag] for f in concept):
            report.fail(f"letters.tsv:{number}: {tag} has no answer starting with {letter}")
        rows.append((tag, letter, int(rate)))
    return rows


def check_expected(entries: dict[str, list[list[str]]], report: Report) -> int:
    """Every everyday answer of the sanity list is accepted by an exact match of its reduced form."""
    accepted = {tag: {reduce(f) for concept in concepts for f in concept} for tag, concepts in entries.items()}
    checked = 0
    missing = []
    covered: set[str] = set()
    with open(os.path.join(HERE, "expected.tsv"), encoding="utf-8") as handle:
        for number, line in enumerate(handle, start=1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            tag, answer = line.split("\t")
            covered.add(tag)
            checked += 1
            if tag not in accepted:
                report.fail(f"expected.tsv:{number}: unknown tag {tag!r}")
            elif reduce(answer) not in accepted[tag]:
                missing.append(f"expected.tsv:{number}: {answer!r} is not accepted in {tag}")
    for tag in accepted:
        if tag not in covered:
            report.fail(f"expected.tsv: no everyday answer of {tag} is listed")
    share = 1 - len(missing) / max(checked, 1)
    print(f"everyday test list: {checked - len(missing)} of {checked} accepted ({100 * share:.2f}%)")
    for line in missing:
        print(f"MISS {line}")
    if share < MIN_EXPECTED_SHARE:
        report.fail(f"everyday test list {100 * share:.2f}% accepted, want at least {100 * MIN_EXPECTED_SHARE}%")
    return checked


def band_table(rows: list[tuple[str, str, int]], report: Report, quiet: bool) -> None:
    header = "letter " + " ".join(f"{lo:>3}-{hi:<3}" for lo, hi in BANDS) + "  rows"
    if not quiet:
        print(header)
    for letter in START_LETTERS:
        rates = [rate for _, row_letter, rate in rows if row_letter == letter]
        counts = [sum(1 for rate in rates if lo <= rate <= hi) for lo, hi in BANDS]
        for (lo, hi), count in zip(BANDS, counts):
            if count < MIN_PER_BAND:
                report.fail(f"letter {letter}: {count} playable categories in band {lo}-{hi}")
        if not quiet:
            print(f"{letter:<6} " + " ".join(f"{count:>7}" for count in counts) + f"  {len(rates):>4}")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default=os.path.join(REPO, "assets", "words"))
    parser.add_argument("--quiet", action="store_true", help="print only the summary and failures")
    args = parser.parse_args()
    report = Report()
    tags = check_categories(args.dir, report)
    entries = check_entries(args.dir, tags, report)
    rows = check_letters(args.dir, entries, report)
    band_table(rows, report, args.quiet)
    answers = sum(len(concept) for concepts in entries.values() for concept in concepts)
    if answers < MIN_ANSWERS:
        report.fail(f"{answers} accepted answers, want at least {MIN_ANSWERS}")
    if len(rows) < MIN_ROWS:
        report.fail(f"{len(rows)} letter rows, want at least {MIN_ROWS}")
    expected = check_expected(entries, report)
    print(f"{len(tags)} categories, {answers} accepted answers, {len(rows)} letter rows, "
          f"{expected} expected answers checked")
    for failure in report.failures:
        print(f"FAIL {failure}")
    print("OK" if not report.failures else f"{len(report.failures)} failures")
    return 0 if not report.failures else 1


if __name__ == "__main__":
    sys.exit(main())
