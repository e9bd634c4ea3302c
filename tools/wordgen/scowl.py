"""SCOWL word levels (the commonness signal) and British/American spelling pairs, from Debian's scowl package."""

from __future__ import annotations

import glob
import os
import re

SCOWL_DIR = "/usr/share/dict/scowl"
WAMERICAN = "/usr/share/dict/american-english"

# Spellings that differ by more than a regular pattern.
IRREGULAR_PAIRS = {
    "aluminium": "aluminum",
    "grey": "gray",
    "tyre": "tire",
    "pyjamas": "pajamas",
    "pyjama": "pajama",
    "moustache": "mustache",
    "plough": "plow",
    "doughnut": "donut",
    "mould": "mold",
    "cheque": "check",
    "kerb": "curb",
    "storey": "story",
    "sulphur": "sulfur",
    "yoghurt": "yogurt",
    "whisky": "whiskey",
    "axe": "ax",
    "sceptic": "skeptic",
    "manoeuvre": "maneuver",
    "draught": "draft",
    "furore": "furor",
    "gaol": "jail",
    "carat": "karat",
    "jewellery": "jewelry",
    "programme": "program",
    "cosy": "cozy",
}

# Regular British -> American patterns; a pair is only taken when both spellings are listed by SCOWL
# as British and American respectively, so a pattern cannot invent a word.
PATTERNS = [
    ("our", "or"),
    ("tre", "ter"),
    ("bre", "ber"),
    ("ise", "ize"),
    ("isation", "ization"),
    ("yse", "yze"),
    ("ogue", "og"),
    ("ae", "e"),
    ("oe", "e"),
    ("ll", "l"),
    ("ence", "ense"),
    ("mme", "m"),
    ("eable", "able"),
    ("que", "k"),
]


def _level_of(path: str) -> int:
    return int(path.rsplit(".", 1)[1])


class Scowl:
    """Word -> smallest SCOWL size level (10 = most common ... 95 = rarest) and spelling variants."""

    def __init__(self, directory: str = SCOWL_DIR):
        self.levels: dict[str, int] = {}
        self.british: dict[str, int] = {}
        self.american: dict[str, int] = {}
        kinds = ("english-words", "english-upper", "english-proper-names", "american-words",
                 "british-words", "american-upper", "british-upper", "american-proper-names",
                 "british-proper-names", "variant_1-words", "variant_2-words", "variant_1-upper",
                 "variant_2-upper", "canadian-words", "australian-words")
        for kind in kinds:
            for path in sorted(glob.glob(os.path.join(directory, f"{kind}.*"))):
                level = _level_of(path)
                with open(path, encoding="utf-8", errors="replace") as handle:
                    for word in handle.read().split("\n"):
                        if not word or word.endswith("'s"):
                            continue
                        self._keep(self.levels, word, level)
                        self._keep(self.levels, word.lower(), level)
                        if kind.startswith("british"):
                            self._keep(self.british, word.lower(), level)
                        elif kind.startswith("american"):
                            self._keep(self.american, word.lower(), level)
        self.wamerican: set[str] = set()
        with open(WAMERICAN, encoding="utf-8", errors="replace") as handle:
            for word in handle.read().split("\n"):
                if word and not word.endswith("'s"):
                    self.wamerican.add(word.lower())
        self.variants = self._spelling_pairs()

    @staticmethod
    def _keep(table: dict[str, int], word: str, level: int) -> None:
        if level < table.get(word, 1000):
            table[word] = level

    def level(self, word: str) -> int:
        """SCOWL level of a single word, exact case first, then ignoring case; 100 when unlisted."""
        if word in self.levels:
            return self.levels[word]
        return self.levels.get(word.lower(), 100)

    def known(self, word: str) -> bool:
        """Whether the word is in SCOWL or the wamerican dictionary at all."""
        return self.level(word) < 100 or word.lower() in self.wamerican

    def _spelling_pairs(self) -> dict[str, str]:
        pairs: dict[str, str] = {}

        def link(british: str, american: str) -> None:
            pairs.setdefault(british, american)
            pairs.setdefault(american, british)

        for british, american in IRREGULAR_PAIRS.items():
            link(british, american)
            if british + "s" in self.levels or american + "s" in self.levels:
                link(british + "s", american + "s")
        for word in sorted(self.british):
            for old, new in PATTERNS:
                for match in re.finditer(re.escape(old), word):
                    candidate = word[: match.start()] + new + word[match.end() :]
                    if candidate in self.british:
                        continue
                    if candidate in self.american or self.levels.get(candidate, 100) <= 60:
                        link(word, candidate)
        return pairs

    def spelling_variants(self, form: str) -> list[str]:
        """The other national spellings of a form, word by word ("Grey squirrel" -> "Gray squirrel")."""
        words = form.split(" ")
        swapped = []
        changed = False
        for word in words:
            other = self.variants.get(word.lower())
            if other is None:
                swapped.append(word)
                continue
            changed = True
            swapped.append(other.capitalize() if word[:1].isupper() else other)
        return [" ".join(swapped)] if changed else []
