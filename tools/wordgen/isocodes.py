"""Countries, US states, currencies and languages from Debian's iso-codes JSON files."""

from __future__ import annotations

import json
import os
import re

ISO_DIR = "/usr/share/iso-codes/json"

# Dependent territories: accepted as answers (a player may well think of Greenland) but not counted
# when judging how easy a letter is, because they are no countries in the everyday sense.
TERRITORIES = {
    "AS", "AI", "AW", "AX", "BL", "BM", "BQ", "CC", "CK", "CW", "CX", "EH", "FK", "FO", "GF", "GG", "GI",
    "GL", "GP", "GU", "HK", "IM", "JE", "KY", "MF", "MO", "MP", "MQ", "MS", "NC", "NF", "NU", "PF", "PM",
    "PN", "PR", "RE", "SH", "SJ", "SX", "TC", "TK", "VG", "VI", "WF", "YT",
}
# Uninhabited or purely administrative entries: never an answer.
NOT_PLACES = {"AQ", "BV", "HM", "UM", "IO", "TF"}


def _load(name: str, key: str) -> list[dict]:
    with open(os.path.join(ISO_DIR, name), encoding="utf-8") as handle:
        return json.load(handle)[key]


def reorder_name(name: str) -> list[str]:
    """ISO's sorted names as people write them: "Korea, Republic of" -> "Republic of Korea",
    "Virgin Islands, British" -> "British Virgin Islands", "Holy See (Vatican City State)" ->
    "Holy See" and "Vatican City State", "Saint Helena, Ascension and ..." -> "Saint Helena"."""
    results = []
    bracket = re.match(r"^(.*?) \((.*)\)$", name)
    if bracket:
        base, inner = bracket.group(1), bracket.group(2)
        results.append(base)
        if "part" not in inner:
            results.append(inner)
        return results
    if ", " in name:
        head, tail = name.split(", ", 1)
        if tail.endswith(" of") or tail.endswith(" of the") or " " not in tail:
            results.append(f"{tail} {head}")
        else:
            # "Saint Helena, Ascension and Tristan da Cunha": the head alone is the name people use.
            # Elsewhere the head alone is ambiguous (both Koreas, both Congos).
            results.append(head)
        return results
    return [name]


class Country:
    def __init__(self, code: str, forms: list[str], sovereign: bool):
        self.code = code
        self.forms = forms
        self.sovereign = sovereign


def countries() -> list[Country]:
    """Every inhabited ISO 3166-1 entry, its everyday name first, then the other ISO names."""
    result = []
    for entry in _load("iso_3166-1.json", "3166-1"):
        code = entry["alpha_2"]
        if code in NOT_PLACES:
            continue
        forms = []
        if "common_name" in entry:
            forms.append(entry["common_name"])
        forms.extend(reorder_name(entry["name"]))
        if "official_name" in entry:
            forms.append(entry["official_name"])
        unique = []
        # "Taiwan, Province of China" and the like are no names people type.
        for form in (f for f in forms if ", " not in f):
            if form.casefold() not in (f.casefold() for f in unique):
                unique.append(form)
        result.append(Country(code, unique, code not in TERRITORIES))
    return result


def us_states() -> list[str]:
    """The fifty states (not the district or the outlying areas)."""
    return sorted(e["name"] for e in _load("iso_3166-2.json", "3166-2")
                  if e["code"].startswith("US-") and e["type"] == "State")


def currencies() -> list[list[str]]:
    """Current ISO 4217 currencies: the full name and the currency's own word ("Zambian Kwacha", "Kwacha")."""
    result = []
    for entry in _load("iso_4217.json", "4217"):
        name = entry["name"]
        if re.search(r"[0-9(]|Fund|Code|Unit|Gold|Silver|Platinum|Palladium|SDR|Transactions|Testing|"
                     r"WIR|Sucre|Mvdol|Unidad|Bond|Drawing", name):
            continue
        forms = [name]
        last = name.split(" ")[-1]
        if last != name and last[:1].isupper():
            forms.append(last)
        result.append(forms)
    return result


def languages() -> list[list[str]]:
    """ISO 639-2 language names that name one language ("Dutch; Flemish" gives both), not families."""
    result = []
    for entry in _load("iso_639-2.json", "639-2"):
        names = [n.strip() for n in entry["name"].split(";")]
        names = [n for n in names if n and not re.search(r"languages|\(|,|Sign|Undetermined|Multiple|"
                                                         r"content|Reserved|Uncoded|Ancient|Old |Middle |"
                                                         r"Official|Classical", n)]
        if names:
            result.append(names)
    return result
