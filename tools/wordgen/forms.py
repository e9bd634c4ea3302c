"""Turning WordNet lemmas and curated names into answer forms: cleaning, display case, plurals, ASCII."""

from __future__ import annotations

import re
import unicodedata


def reduce(form: str) -> str:
    """The form as the game compares it: ASCII letters and digits only, upper-cased."""
    return re.sub(r"[^A-Za-z0-9]", "", form).upper()


def ascii_fold(form: str) -> str:
    """The form with accents removed ("Crème brûlée" -> "Creme brulee"), so that a player who types
    plain letters matches it; a reduced accented form would otherwise lose the letter altogether."""
    decomposed = unicodedata.normalize("NFKD", form)
    folded = "".join(ch for ch in decomposed if not unicodedata.combining(ch))
    return folded.replace("æ", "ae").replace("Æ", "Ae").replace("ø", "o").replace("ß", "ss")


def lemma_text(lemma: str) -> str:
    """A WordNet lemma as text: underscores become spaces, the adjective marker "(p)" goes."""
    return re.sub(r"\([a-z]+\)$", "", lemma).replace("_", " ").strip()


def display_case(text: str, proper: bool) -> str:
    """Proper nouns as written; common nouns with the first letter capitalised and the rest as written."""
    if proper or not text:
        return text
    return text[0].upper() + text[1:]


def is_proper(text: str) -> bool:
    """Whether WordNet writes the lemma as a name (its first letter is a capital)."""
    return text[:1].isupper()


# Words that follow a Latin anatomical name ("pectoralis major", "vastus medialis").
LATIN_QUALIFIERS = {"major", "minor", "maximus", "medius", "longus", "brevis", "superior", "inferior", "anterior",
                    "posterior", "externus", "internus", "profundus", "magnus", "communis"}
LATIN_ENDING = re.compile(r"(us|um|a|ae|is|i|alis|aris|ensis|oides|ium|ia|ica|ata|ans|ens|ior)$")
# Descriptions that WordNet lists as names of a place ("Capital of Nigeria", "Nigerian capital").
DESCRIPTION = re.compile(r"\bcapital\b", re.IGNORECASE)


class FormCleaner:
    """Decides which lemmas are clean answers: no Latin binomials, genus names, digits or abbreviations."""

    def __init__(self, genus_names: set[str], scowl):
        self.genus_names = genus_names
        self.scowl = scowl

    def is_clean(self, text: str, concept_is_common_noun: bool) -> bool:
        if not text or not text[0].isalpha():
            return False
        if re.search(r"[0-9]", text) or "." in text:
            return False
        lowered = text.lower()
        if lowered.startswith(("genus ", "family ", "order ", "class ", "subfamily ", "suborder ")):
            return False
        if lowered.startswith(("capital of ", "state of ", "republic of ")) and concept_is_common_noun:
            return False
        if DESCRIPTION.search(text):
            return False
        words = text.split(" ")
        if self.is_binomial(words):
            return False
        if concept_is_common_noun and self.is_abbreviation(text):
            return False
        return len(reduce(text)) >= 2 or self.scowl.level(lowered) <= 35

    def is_binomial(self, words: list[str]) -> bool:
        """Latin names such as "Canis familiaris" or "Malus pumila": a genus followed by an epithet."""
        if len(words) < 2:
            return False
        if words[0][:1].isupper() and words[0].lower() in self.genus_names and words[1][:1].islower():
            return True
        epithet = words[1]
        if (len(words) == 2 and words[0][:1].isupper() and epithet.islower() and self.scowl.level(epithet) >= 80
                and self.scowl.level(words[0]) >= 70):
            return True
        # Anatomical and zoological Latin ("Arteria facialis", "Sylvia curruca", "biceps brachii",
        # "pectoralis major"): words with Latin endings that no English word list knows, after the
        # first word or including it.
        def latin(word: str, level: int = 80) -> bool:
            return word.islower() and bool(LATIN_ENDING.search(word)) and self.scowl.level(word) >= level
        first = words[0].lower()
        tail = words[1:]
        genus_like = words[0][:1].isupper() or self.scowl.level(first) >= 40
        if genus_like and all(latin(word) for word in tail):
            return True
        return latin(first, 60) and all(latin(word, 60) or word in LATIN_QUALIFIERS for word in tail)

    def is_abbreviation(self, text: str) -> bool:
        """Symbols and short capitalised forms inside common-noun concepts ("Fe", "TB"); well-known
        acronyms ("AIDS") stay."""
        compact = reduce(text)
        if text.isupper() and len(compact) >= 4 and self.scowl.level(text) <= 60:
            return False
        if text.isupper() and len(compact) >= 2:
            return True
        return text[:1].isupper() and len(compact) <= 3 and " " not in text


NOT_MAN = {"human", "shaman", "german", "caiman", "ottoman", "talisman", "cayman", "dolman", "doberman",
           "roman", "walkman", "pullman"}


def plurals(word: str, exceptions: dict[str, list[str]]) -> list[str]:
    """The plurals people type for a noun phrase: WordNet's irregular ones for its last word ("knives",
    "mice", "mangoes"), else the regular one; words in -o take both ("mangos", "mangoes")."""
    head, _, last = word.rpartition(" ")
    lowered = last.lower()
    found = [p for p in exceptions.get(lowered, []) if p != lowered]
    if not found and lowered.endswith("man") and lowered not in NOT_MAN:
        found = [lowered[:-3] + "men"]
    if not found or lowered.endswith("o"):
        found = found + [plural(lowered)]
    capital = last[:1].isupper()
    result = []
    for form in found:
        form = form.capitalize() if capital else form
        result.append(f"{head} {form}" if head else form)
    return result


def plural(word: str) -> str:
    """The regular English plural of a noun phrase's last word."""
    head, _, last = word.rpartition(" ")
    lowered = last.lower()
    if re.search(r"[^aeiou]y$", lowered):
        result = last[:-1] + "ies"
    elif re.search(r"(s|x|z|ch|sh)$", lowered):
        result = last + "es"
    else:
        result = last + "s"
    return f"{head} {result}" if head else result


PLURAL_GLOSS = re.compile(r"^\((usually|often|always)? ?(in the )?plural\)|^\(plural\)")


def wants_plural(gloss: str) -> bool:
    """WordNet marks nouns that people use in the plural ("trouser": "(usually in the plural) ...")."""
    return bool(PLURAL_GLOSS.match(gloss.strip()))
