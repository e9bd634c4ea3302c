#!/usr/bin/env python3
"""Regenerates the word sources in assets/words/ from Debian's packaged lexical data and the curated lists.

Usage: python3 tools/wordgen/generate.py [--out DIR]

Reads WordNet 3.0 (wordnet-base, wordnet-sense-index), SCOWL (scowl), wamerican and iso-codes, plus the
hand-reviewed files under assets/words/curated/, and writes categories.tsv, letters.tsv and
entries/<tag>.txt. The same inputs always give byte-identical output.
"""

from __future__ import annotations

import argparse
import math
import os
import re
import sys
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import isocodes  # noqa: E402
from categories import CATEGORIES, CategoryDef  # noqa: E402
from forms import (FormCleaner, ascii_fold, display_case, is_proper, lemma_text, plural,  # noqa: E402
                   plurals, reduce, wants_plural)
from scowl import Scowl  # noqa: E402
from wordnet import Synset, WordNet  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WORDS_DIR = os.path.join(REPO, "assets", "words")
START_LETTERS = "ABCDEFGHIJKLMNOPRSTVW"
COMMON_LEVEL = 35
NAME_LEVEL = 50
# Every word of an everyday multi-word term is this common ("ice cream"), and a known one at least this.
EVERYDAY_LEVEL = 20
KNOWN_LEVEL = 40
# A name mentioned in this many glosses is one most players know (Paris, the Nile).
EVERYDAY_MENTIONS = 3
# WordNet labels its insults in the gloss; "offensive" alone also means an attack (battles, football).
OFFENSIVE_GLOSS = re.compile(r"\b(offensive (term|name|word|slang|way)|ethnic slur|slur|obscene|vulgar|"
                             r"derogatory|disparaging (term|name)|contemptuous (term|name))\b", re.IGNORECASE)


# The chance that a player thinks of one particular answer: a first answer everybody knows (every word at
# the commonest word-list levels), another everyday answer, a known one. Known answers count up to
# MAX_KNOWN_COUNTED: thousands of catalogue entries do not make a letter easy.
FIND_CHANCE_FIRST = 0.35
FIND_CHANCE_EVERYDAY = 0.12
FIND_CHANCE_KNOWN = 0.02
MAX_KNOWN_COUNTED = 10
FIRST_ANSWER_MENTIONS = 10
# A letter row needs this completion rate at least (three everyday answers, or one first answer).
MIN_RATE = 30


EVERYDAY, KNOWN, RARE = 1, 2, 3
TIER_MARKS = {EVERYDAY: "", KNOWN: "*", RARE: "~"}


@dataclass
class Concept:
    """One thing (a synset or a curated line): its forms, the first shown, which count as common, and
    the commonness tier of every form (everyday, known, rare; by casefolded form)."""
    forms: list[str]
    common: set[str] = field(default_factory=set)
    curated: bool = False
    tiers: dict[str, int] = field(default_factory=dict)

    def add(self, form: str, common: bool = False, tier: int = RARE) -> None:
        key = form.casefold()
        if form and key not in (f.casefold() for f in self.forms):
            self.forms.append(form)
        if common:
            self.common.add(key)
        self.tiers[key] = min(self.tiers.get(key, RARE), tier)

    def tier(self, form: str) -> int:
        return self.tiers.get(form.casefold(), RARE)

    def best_tier(self) -> int:
        return min((self.tier(f) for f in self.forms), default=RARE)


class Curation:
    """The reviewed lists under assets/words/curated/ and the block list."""

    def __init__(self, words_dir: str):
        self.dir = os.path.join(words_dir, "curated")
        self.blocked = set(read_list(os.path.join(words_dir, "blocklist.txt")))
        self.plurals = set(read_list(os.path.join(self.dir, "plurals.txt")))
        self.overrides = self._read_overrides(os.path.join(self.dir, "letter_overrides.tsv"))

    def entries(self, tag: str) -> list[tuple[list[str], bool]]:
        """Curated lines of a category: forms and whether they count as common (a leading "~" says not)."""
        result = []
        for line in read_list(os.path.join(self.dir, "entries", f"{tag}.txt"), keep_case=True):
            common = not line.startswith("~")
            forms = [f.strip() for f in line.lstrip("~").split("|") if f.strip()]
            result.append((forms, common))
        return result

    def demoted(self, tag: str) -> set[str]:
        """Forms of a category that stay accepted but are never shown: general terms and odd senses
        ("Garment", "Vessel", "Equine") reviewed by hand."""
        return {f.casefold() for f in read_list(os.path.join(self.dir, "known", f"{tag}.txt"), keep_case=True)}

    def exclusions(self, tag: str) -> set[str]:
        return {f.casefold() for f in read_list(os.path.join(self.dir, "exclude", f"{tag}.txt"), keep_case=True)}

    def is_blocked(self, form: str) -> bool:
        """A form that is a blocked word or phrase or holds one as a whole word, also in the plural."""
        lowered = form.casefold()
        if lowered in self.blocked:
            return True
        for word in re.split(r"[ \-']", lowered):
            singulars = {word, word[:-1] if word.endswith("s") else word, word[:-2] if word.endswith("es") else word}
            if singulars & self.blocked:
                return True
        return False

    @staticmethod
    def _read_overrides(path: str) -> dict[tuple[str, str], str]:
        overrides = {}
        for line in read_list(path, keep_case=True):
            parts = line.split("\t")
            if parts[0] == "tag":
                continue
            overrides[(parts[0], parts[1])] = parts[2]
        return overrides


def read_list(path: str, keep_case: bool = False) -> list[str]:
    """Non-blank, non-comment lines of a text file; an absent file is an empty list."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as handle:
        lines = [line.rstrip("\n") for line in handle]
    lines = [line for line in lines if line.strip() and not line.startswith("#")]
    return lines if keep_case else [line.strip().casefold() for line in lines]


class Generator:
    def __init__(self, words_dir: str):
        self.words_dir = words_dir
        self.wordnet = WordNet()
        self.scowl = Scowl()
        genus_names = {lemma[len("genus_"):] for lemma in self.wordnet.noun_index if lemma.startswith("genus_")}
        self.cleaner = FormCleaner(genus_names, self.scowl)
        self.curation = Curation(words_dir)

    # ----- commonness -----------------------------------------------------------------------------

    def is_common_sense(self, synset: Synset, lemma: str, text: str, proper: bool) -> bool:
        """Whether most players would think of this form for this meaning (counts towards the rates)."""
        key = lemma.lower()
        tagged = synset.tags(lemma) > 0
        words = text.split(" ")
        if proper:
            known = all(self.scowl.level(word) <= NAME_LEVEL for word in words)
            return known and (tagged or len(words) == 1 or self.wordnet.gloss_mentions(text))
        if tagged:
            return True
        if len(words) == 1:
            if self.scowl.level(text.lower()) > COMMON_LEVEL:
                return False
            return not self.is_rare_sense(key)
        return all(self.scowl.level(word.lower()) <= COMMON_LEVEL for word in words) and \
            self.wordnet.gloss_mentions(text)

    def tier_of(self, synset: Synset, lemma: str, text: str, proper: bool, named: bool, common: bool) -> int:
        """Everyday (what comes to mind first, shown on walls and typed by the bot), known (a player
        recognises it) or rare (accepted, never shown). Everyday needs the word's first meaning, or one
        people use: "Snowflake" the bird, "Queen" the insect and "Alabama" the language are common words
        in a sense nobody means first."""
        words = text.split(" ")
        known_words = all(self.scowl.level(word) <= NAME_LEVEL for word in words)
        tagged = synset.tags(lemma) > 0
        if proper:
            if not named:
                return KNOWN if known_words else RARE
            if common and self.is_main_sense(synset, lemma) and \
                    (tagged or self.wordnet.gloss_count(text) >= EVERYDAY_MENTIONS):
                return EVERYDAY
            return KNOWN if common or known_words else RARE
        if common:
            if not self.is_main_sense(synset, lemma):
                return KNOWN
            if len(words) == 1:
                return EVERYDAY if self.scowl.level(text.lower()) <= NAME_LEVEL else KNOWN
            everyday_words = all(self.scowl.level(word.lower()) <= EVERYDAY_LEVEL for word in words)
            return EVERYDAY if everyday_words or tagged else KNOWN
        if len(words) == 1 and self.is_rare_sense(lemma.lower()):
            return RARE
        return KNOWN if all(self.scowl.level(word.lower()) <= KNOWN_LEVEL for word in words) else RARE

    def is_main_sense(self, synset: Synset, lemma: str) -> bool:
        """The lemma's first noun sense, its only one, or an early sense that texts use."""
        number = synset.sense_number(lemma)
        senses = len(self.wordnet.noun_index.get(lemma.lower(), []))
        return number == 1 or senses <= 1 or (synset.tags(lemma) >= 2 and number <= 3)

    def is_rare_sense(self, key: str) -> bool:
        """An untagged sense of a word that people use for something else ("heavy" the villain actor,
        "emperor" the grape): the word is common, this meaning is not."""
        noun_tags = self.wordnet.lemma_tags_noun.get(key, 0)
        all_tags = self.wordnet.lemma_tags_all_pos.get(key, 0)
        return noun_tags >= 3 or (all_tags - noun_tags) >= 5

    # ----- concepts from WordNet ------------------------------------------------------------------

    def synsets_of(self, category: CategoryDef) -> list[Synset]:
        chosen: dict[int, Synset] = {}
        for name in category.roots:
            root = self.wordnet.synset(name)
            for synset in self.wordnet.closure(root, with_instances=False):
                if synset.offset != root.offset or category.include_roots:
                    chosen[synset.offset] = synset
        for name in category.named:
            for synset in self.wordnet.instances_below(self.wordnet.synset(name)):
                chosen[synset.offset] = synset
        for name in category.exclude:
            for synset in self.wordnet.closure(self.wordnet.synset(name), with_instances=True):
                chosen.pop(synset.offset, None)
        return [chosen[offset] for offset in sorted(chosen)]

    def concept_of(self, synset: Synset, named: bool) -> Concept | None:
        if OFFENSIVE_GLOSS.search(synset.gloss):
            return None
        texts = [lemma_text(lemma) for lemma in synset.lemmas]
        common_noun = not is_proper(texts[0])
        concept = Concept([])
        plural_wanted = wants_plural(synset.gloss)
        for lemma, text in zip(synset.lemmas, texts):
            if not self.cleaner.is_clean(text, common_noun):
                continue
            proper = is_proper(text)
            form = display_case(text, proper)
            # A name inside a category of kinds ("Hoosier" among jobs) is no answer people count on.
            common = (named or not proper) and self.is_common_sense(synset, lemma, text, proper)
            tier = self.tier_of(synset, lemma, text, proper, named, common)
            if plural_wanted or text.lower() in self.curation.plurals:
                concept.add(display_case(plural(text), proper), common, tier)
            concept.add(form, common, tier)
        return concept if concept.forms else None

    # ----- concepts from iso-codes ----------------------------------------------------------------

    def iso_concepts(self, kind: str) -> list[Concept]:
        if kind == "countries":
            concepts = []
            for country in isocodes.countries():
                concept = Concept([])
                for index, form in enumerate(country.forms):
                    everyday = index == 0 and country.sovereign
                    concept.add(form, everyday, EVERYDAY if everyday else KNOWN)
                concepts.append(concept)
            return concepts
        if kind == "us_states":
            return [Concept([name], {name.casefold()}, tiers={name.casefold(): EVERYDAY})
                    for name in isocodes.us_states()]
        if kind == "currencies":
            return [self.named_concept(forms) for forms in isocodes.currencies()]
        if kind == "languages":
            return [self.named_concept(forms) for forms in isocodes.languages()]
        raise ValueError(f"unknown iso source {kind}")

    def named_concept(self, forms: list[str]) -> Concept:
        concept = Concept([])
        for form in forms:
            levels = [self.scowl.level(word) for word in form.split(" ")]
            known = max(levels) <= NAME_LEVEL
            concept.add(form, known, EVERYDAY if max(levels) <= COMMON_LEVEL else KNOWN if known else RARE)
        return concept

    # ----- one category ---------------------------------------------------------------------------

    def concepts_of(self, category: CategoryDef) -> list[Concept]:
        concepts: list[Concept] = []
        curated = [line for tag in (category.tag,) + category.includes for line in self.curation.entries(tag)]
        for forms, common in curated:
            tiers = {f.casefold(): self.curated_tier(f, common) for f in forms}
            concepts.append(Concept(list(forms), {f.casefold() for f in forms} if common else set(), True, tiers))
        if category.iso:
            concepts.extend(self.iso_concepts(category.iso))
        for synset in self.synsets_of(category):
            concept = self.concept_of(synset, bool(category.named) or category.proper_members)
            if concept is not None:
                concepts.append(concept)
        self.demote_general_terms(category, concepts)
        concepts = merge_curated(concepts)
        excluded = self.curation.exclusions(category.tag)
        # An excluded form goes with its plurals.
        excluded |= {p.casefold() for form in excluded for p in plurals(form, self.wordnet.plural_exceptions)}
        for concept in concepts:
            self.add_variants(concept)
            if category.countable and not (category.named or category.iso or category.proper_members):
                self.add_plurals(concept)
            concept.forms = [f for f in concept.forms
                             if f.casefold() not in excluded and not self.curation.is_blocked(f)]
            # Every member counts for a list everyone learns, but only the members themselves: the hand
            # list or the iso list, not WordNet's neighbours ("Heavy metal" among the elements).
            if category.all_common and concept.forms and (concept.curated or category.iso):
                concept.common.add(concept.forms[0].casefold())
                concept.tiers[concept.forms[0].casefold()] = EVERYDAY
        concepts = dedupe([c for c in concepts if c.forms])
        demoted = self.curation.demoted(category.tag)
        for concept in concepts:
            for form in concept.forms:
                if form.casefold() in demoted:
                    concept.tiers[form.casefold()] = max(KNOWN, concept.tier(form))
            promote_common_display(concept)
            self.keep_everyday_to_the_display_form(concept)
        return concepts

    def keep_everyday_to_the_display_form(self, concept: Concept) -> None:
        """In a generated concept only the shown form and its other spellings stay everyday: its
        aliases ("Toffy" beside Toffee, "Gob" beside Sailor) are what a dictionary lists, not what people
        say. Hand-curated lines keep every form as picked."""
        if concept.curated or not concept.forms:
            return
        shown = concept.forms[0]
        spellings = {shown.casefold(), ascii_fold(shown).casefold()}
        spellings |= {v.casefold() for v in self.scowl.spelling_variants(shown)}
        for form in concept.forms[1:]:
            if form.casefold() not in spellings:
                concept.tiers[form.casefold()] = max(KNOWN, concept.tier(form))

    def curated_tier(self, form: str, common: bool) -> int:
        """A hand-picked everyday answer is everyday when the word lists know its words (or, for a name,
        some gloss mentions it); "Idiazabal" and "Karri" stay known."""
        if not common:
            return KNOWN
        words = form.split(" ")
        known = all(min(self.scowl.level(word), self.scowl.level(word.lower())) <= NAME_LEVEL for word in words)
        return EVERYDAY if known or self.wordnet.gloss_count(form) > 0 else KNOWN

    def demote_general_terms(self, category: CategoryDef, concepts: list[Concept]) -> None:
        """Generated forms that name the category itself or a kind of it by the category's own word
        ("Insect", "Cutting tool", "Team sport", "Alcoholic drink") are no answers people give: known at
        most. Categories whose data is weak keep only their hand-picked lines everyday."""
        heads = set()
        for name in category.roots + category.named:
            for lemma in self.wordnet.synset(name).lemmas:
                heads.add(lemma_text(lemma).lower().split(" ")[-1])
        for concept in concepts:
            if concept.curated:
                continue
            for form in concept.forms:
                last = form.lower().split(" ")[-1]
                if category.everyday_curated_only or last in heads or plural(last) in heads:
                    concept.tiers[form.casefold()] = max(KNOWN, concept.tier(form))

    def add_variants(self, concept: Concept) -> None:
        """Other spellings of every form: British/American, accents folded, "St" for "Saint"."""
        for form in list(concept.forms):
            common = form.casefold() in concept.common
            tier = concept.tier(form)
            variants = self.scowl.spelling_variants(form)
            folded = ascii_fold(form)
            if folded != form:
                variants.append(folded)
            if form.startswith("Saint "):
                variants += ["St " + form[6:], "St. " + form[6:]]
            for variant in variants:
                concept.add(variant, common, tier)

    def add_plurals(self, concept: Concept) -> None:
        """The plural of every common-noun form ("Cherries", "Knives"): players type either. A plural
        is never shown, so it is known at best."""
        for form in list(concept.forms):
            words = form.split(" ")
            last = words[-1]
            # Names inside a category of kinds ("Granny Smith") have no plural.
            if not last.isalpha() or any(is_proper(word) for word in words[1:]) or last.isupper():
                continue
            if last.lower().endswith("s") and not last.lower().endswith(("ss", "us", "is")):
                continue
            tier = max(KNOWN, concept.tier(form))
            for plural_form in plurals(form, self.wordnet.plural_exceptions):
                concept.add(plural_form, False, tier)


def promote_common_display(concept: Concept) -> None:
    """Generated concepts show their most common form ("Merchant ship", not "Bottom"): the example
    word on a wall should be one the player knows."""
    if concept.curated or not concept.forms:
        return
    best = min(concept.tier(f) for f in concept.forms)
    first = next(f for f in concept.forms if concept.tier(f) == best)
    concept.forms.remove(first)
    concept.forms.insert(0, first)


def merge_curated(concepts: list[Concept]) -> list[Concept]:
    """A curated line and a generated concept that share a form are one concept; the curated line's
    display form and commonness win."""
    owner: dict[str, Concept] = {}
    result = []
    for concept in concepts:
        target = None
        if not concept.curated:
            target = next((owner[f.casefold()] for f in concept.forms if f.casefold() in owner), None)
        if target is None:
            result.append(concept)
            target = concept
            if concept.curated:
                for form in concept.forms:
                    owner.setdefault(form.casefold(), concept)
            continue
        for form in concept.forms:
            target.add(form, form.casefold() in concept.common, concept.tier(form))
    return result


def dedupe(concepts: list[Concept]) -> list[Concept]:
    """No form (nor reduced form) twice in a category: curated and common concepts keep theirs first."""
    ordered = sorted(concepts, key=lambda c: (not c.curated, not c.common))
    owners: dict[str, Concept] = {}
    result = []
    for concept in ordered:
        main = reduce(concept.forms[0]) if concept.forms else ""
        if not concept.curated and main in owners:
            # A second line for the same answer ("Gruyère" beside the hand-picked "Gruyere"): its other
            # forms join the line that has it, so each answer has one line.
            owner = owners[main]
            for form in concept.forms:
                key = reduce(form)
                if key and key not in owners:
                    owners[key] = owner
                    owner.add(form, form.casefold() in concept.common, concept.tier(form))
                elif key:
                    for kept_form in owner.forms:
                        if reduce(kept_form) == key:
                            owner.tiers[kept_form.casefold()] = min(owner.tier(kept_form), concept.tier(form))
            continue
        kept = []
        for form in concept.forms:
            key = reduce(form)
            if not key:
                continue
            if key in owners:
                # The same answer in a second sense: the first concept keeps it, and it stays common
                # if either sense is.
                owner = owners[key]
                if form.casefold() in concept.common:
                    owner.common.update(f.casefold() for f in owner.forms if reduce(f) == key)
                for kept_form in owner.forms:
                    if reduce(kept_form) == key:
                        owner.tiers[kept_form.casefold()] = min(owner.tier(kept_form), concept.tier(form))
                continue
            owners[key] = concept
            kept.append(form)
        concept.forms = kept
        concept.common = {c for c in concept.common if c in {f.casefold() for f in kept}}
        if kept:
            result.append(concept)
    return result


@dataclass
class LetterChance:
    """How easy a category is with a start letter: the chance that a player finds an answer, and the
    everyday answers it rests on."""
    chance: float = 0.0
    everyday: list[str] = field(default_factory=list)
    known: int = 0


def letter_chances(concepts: list[Concept], scowl: Scowl, wordnet: WordNet) -> dict[str, LetterChance]:
    """Per start letter, 1 minus the chance that a player thinks of none of the answers, each answer
    found with the chance of its tier: a first answer that everybody knows ("Green" for Colours with G)
    makes a letter easy on its own, a handful of everyday ones too, many known ones only a little."""
    missed: dict[str, float] = {}
    result: dict[str, LetterChance] = {}
    for concept in concepts:
        best: dict[str, tuple[int, str]] = {}
        for form in concept.forms:
            key = reduce(form)
            if key:
                best[key[0]] = min(best.get(key[0], (RARE + 1, form)), (concept.tier(form), form))
        for letter, (tier, form) in best.items():
            stats = result.setdefault(letter, LetterChance())
            if tier == EVERYDAY:
                # Word lists rank every name alike; how often glosses mention one tells Paris from Bilbao.
                words = form.split(" ")
                # A single word up to the common levels ("Mango", "Notebook"); every word of a term at
                # the commonest ones ("Ice cream").
                limit = COMMON_LEVEL if len(words) == 1 else EVERYDAY_LEVEL
                first_answer = all(min(scowl.level(word), scowl.level(word.lower())) <= limit for word in words) \
                    or wordnet.gloss_count(form) >= FIRST_ANSWER_MENTIONS
                chance = FIND_CHANCE_FIRST if first_answer else FIND_CHANCE_EVERYDAY
                stats.everyday.append(concept.forms[0] if reduce(concept.forms[0]).startswith(letter) else form)
            elif tier == KNOWN and stats.known < MAX_KNOWN_COUNTED:
                chance = FIND_CHANCE_KNOWN
                stats.known += 1
            else:
                continue
            missed[letter] = missed.get(letter, 1.0) * (1 - chance)
    for letter, stats in result.items():
        stats.chance = 1 - missed.get(letter, 1.0)
    return result


def completion_rate_of(chance: float) -> int:
    """The completion rate of a letter row in percent; no row promises more than 95."""
    return min(95, round(100 * chance))


def write_text(path: str, lines: list[str]) -> None:
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write("".join(line + "\n" for line in lines))


def common_answers(concepts: list[Concept], letter: str) -> list[str]:
    """The display forms of the concepts that count as common answers for a letter (for the review)."""
    return [c.forms[0] for c in concepts
            if any(reduce(f).startswith(letter) for f in c.forms if f.casefold() in c.common)]


def generate(words_dir: str, review_path: str | None = None) -> None:
    generator = Generator(WORDS_DIR)
    category_lines = ["id\ttag\ttitle\tdescription"]
    letter_rows = []
    entries_dir = os.path.join(words_dir, "entries")
    os.makedirs(entries_dir, exist_ok=True)
    expected_files = set()
    review_lines = []
    for category in sorted(CATEGORIES, key=lambda c: c.id):
        concepts = generator.concepts_of(category)
        concepts.sort(key=lambda c: (c.forms[0].casefold(), c.forms[0]))
        header = [f"# {category.title}: generated by tools/wordgen/generate.py; edit the curated lists instead."]
        write_text(os.path.join(entries_dir, f"{category.tag}.txt"),
                   header + [" | ".join(TIER_MARKS[c.tier(f)] + f for f in c.forms) for c in concepts])
        expected_files.add(f"{category.tag}.txt")
        category_lines.append(f"{category.id}\t{category.tag}\t{category.title}\t{category.description}")
        chances = letter_chances(concepts, generator.scowl, generator.wordnet)
        for letter in START_LETTERS:
            stats = chances.get(letter, LetterChance())
            row = letter_row(category.tag, letter, stats, generator.curation.overrides)
            if row is not None:
                letter_rows.append(row)
                review_lines.append(f"{row}\t{', '.join(stats.everyday)}")
    for stale in sorted(set(os.listdir(entries_dir)) - expected_files):
        os.remove(os.path.join(entries_dir, stale))
    write_text(os.path.join(words_dir, "categories.tsv"), category_lines)
    if review_path:
        review_lines.sort(key=lambda line: (int(line.split("\t")[3]), line))
        write_text(review_path, review_lines)
    letter_rows.sort(key=lambda row: row.split("\t")[:2])
    write_text(os.path.join(words_dir, "letters.tsv"), ["tag\tletter\tcompletion_rate\tcommon_count"] + letter_rows)


def letter_row(tag: str, letter: str, stats: LetterChance, overrides: dict[tuple[str, str], str]) -> str | None:
    """The letters.tsv row of a category and letter, after the reviewed override if there is one. A row
    needs an everyday answer to show and a fair chance that a player finds one."""
    override = overrides.get((tag, letter))
    count = len(stats.everyday)
    if override == "drop":
        return None
    if override is not None:
        return f"{tag}\t{letter}\t{int(override)}\t{count}"
    rate = completion_rate_of(stats.chance)
    if count == 0 or rate < MIN_RATE:
        return None
    return f"{tag}\t{letter}\t{rate}\t{count}"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=WORDS_DIR, help="word sources folder (default assets/words)")
    parser.add_argument("--review", metavar="FILE",
                        help="also write every letter row with the common answers it was counted from, "
                             "fewest first, for the hand review")
    args = parser.parse_args()
    generate(os.path.abspath(args.out), args.review)
    return 0


if __name__ == "__main__":
    sys.exit(main())
