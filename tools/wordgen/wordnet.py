"""Reader for the WordNet 3.0 noun database as Debian packages it (wordnet-base, wordnet-sense-index)."""

from __future__ import annotations

import os
import re
from collections import Counter
from dataclasses import dataclass, field

WORDNET_DIR = "/usr/share/wordnet"

HYPONYM = "~"
INSTANCE_HYPONYM = "~i"


@dataclass
class Synset:
    offset: int
    lexfile: int
    lemmas: list[str]
    pointers: list[tuple[str, int]]
    gloss: str
    tag_counts: dict[str, int] = field(default_factory=dict)
    sense_numbers: dict[str, int] = field(default_factory=dict)

    def hyponyms(self) -> list[int]:
        return [target for symbol, target in self.pointers if symbol == HYPONYM]

    def instances(self) -> list[int]:
        return [target for symbol, target in self.pointers if symbol == INSTANCE_HYPONYM]

    def tags(self, lemma: str) -> int:
        """SemCor tag count of this sense of the lemma (0 when untagged)."""
        return self.tag_counts.get(lemma.lower(), 0)

    def sense_number(self, lemma: str) -> int:
        """Rank of this sense among the lemma's noun senses (1 is the most frequent)."""
        return self.sense_numbers.get(lemma.lower(), 99)


class WordNet:
    """The noun synsets, the noun index and the SemCor counts of every sense."""

    def __init__(self, directory: str = WORDNET_DIR):
        self.synsets: dict[int, Synset] = {}
        self.noun_index: dict[str, list[int]] = {}
        # Total SemCor count of a lemma over every part of speech, to spot rare noun senses of
        # words that people know as adjectives or verbs.
        self.lemma_tags_all_pos: dict[str, int] = {}
        self.lemma_tags_noun: dict[str, int] = {}
        self.other_pos_lemmas: set[str] = set()
        self._read_data(os.path.join(directory, "data.noun"))
        self._read_index(os.path.join(directory, "index.noun"))
        self._read_sense_index(os.path.join(directory, "index.sense"))
        for pos in ("adj", "verb", "adv"):
            self._read_other_index(os.path.join(directory, f"index.{pos}"))
        # How many glosses mention a phrase of one to four words: how well known a name or term is.
        self.gloss_phrases: Counter[str] = Counter()
        for synset in self.synsets.values():
            words = re.sub(r"[^a-z0-9']+", " ", synset.gloss.lower()).split()
            phrases = set(words)
            for size in (2, 3, 4):
                for start in range(len(words) - size + 1):
                    phrases.add(" ".join(words[start : start + size]))
            self.gloss_phrases.update(phrases)
        self.plural_exceptions = self._read_exceptions(os.path.join(directory, "noun.exc"))

    def _read_data(self, path: str) -> None:
        with open(path, encoding="utf-8", errors="replace") as handle:
            for line in handle:
                if line.startswith("  "):
                    continue
                body, _, gloss = line.partition(" | ")
                parts = body.split()
                offset = int(parts[0])
                lexfile = int(parts[1])
                word_count = int(parts[3], 16)
                lemmas = [parts[4 + 2 * i] for i in range(word_count)]
                cursor = 4 + 2 * word_count
                pointer_count = int(parts[cursor])
                cursor += 1
                pointers = []
                for _ in range(pointer_count):
                    symbol, target, pos = parts[cursor], parts[cursor + 1], parts[cursor + 2]
                    if pos == "n":
                        pointers.append((symbol, int(target)))
                    cursor += 4
                self.synsets[offset] = Synset(offset, lexfile, lemmas, pointers, gloss.strip())

    def _read_index(self, path: str) -> None:
        with open(path, encoding="utf-8", errors="replace") as handle:
            for line in handle:
                if line.startswith("  "):
                    continue
                parts = line.split()
                lemma, synset_count, pointer_count = parts[0], int(parts[2]), int(parts[3])
                offsets = parts[6 + pointer_count : 6 + pointer_count + synset_count]
                self.noun_index[lemma] = [int(offset) for offset in offsets]

    def _read_other_index(self, path: str) -> None:
        with open(path, encoding="utf-8", errors="replace") as handle:
            for line in handle:
                if not line.startswith("  "):
                    self.other_pos_lemmas.add(line.split(" ", 1)[0])

    def _read_sense_index(self, path: str) -> None:
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                key, offset, sense_number, tag_count = line.split()
                lemma, _, rest = key.partition("%")
                tags = int(tag_count)
                self.lemma_tags_all_pos[lemma] = self.lemma_tags_all_pos.get(lemma, 0) + tags
                if not rest.startswith("1:"):
                    continue
                self.lemma_tags_noun[lemma] = self.lemma_tags_noun.get(lemma, 0) + tags
                synset = self.synsets.get(int(offset))
                if synset is not None:
                    synset.tag_counts[lemma] = tags
                    synset.sense_numbers[lemma] = int(sense_number)

    def synset(self, name: str) -> Synset:
        """The synset named like "edible_fruit.n.01" (lemma, part of speech, sense number)."""
        lemma, pos, number = name.rsplit(".", 2)
        if pos != "n":
            raise ValueError(f"only noun synsets are supported: {name}")
        offsets = self.noun_index.get(lemma.lower())
        if offsets is None or int(number) > len(offsets):
            raise KeyError(f"no WordNet synset {name}")
        return self.synsets[offsets[int(number) - 1]]

    def closure(self, root: Synset, with_instances: bool) -> list[Synset]:
        """The root and every synset below it by hyponym (and, if asked, instance) links, in offset order."""
        seen: set[int] = set()
        stack = [root.offset]
        while stack:
            offset = stack.pop()
            if offset in seen:
                continue
            seen.add(offset)
            synset = self.synsets[offset]
            stack.extend(synset.hyponyms())
            if with_instances:
                stack.extend(synset.instances())
        return [self.synsets[offset] for offset in sorted(seen)]

    def instances_below(self, root: Synset) -> list[Synset]:
        """Every instance (named thing) of the root class or of any class below it, in offset order."""
        found: set[int] = set()
        for synset in self.closure(root, with_instances=False):
            found.update(synset.instances())
        return [self.synsets[offset] for offset in sorted(found)]

    def gloss_mentions(self, phrase: str) -> bool:
        """Whether a phrase occurs in some gloss: multi-word terms that glosses use are established ones."""
        return self.gloss_count(phrase) > 0

    def gloss_count(self, phrase: str) -> int:
        """The number of glosses that mention the phrase (up to four words)."""
        return self.gloss_phrases.get(" ".join(re.sub(r"[^a-z0-9']+", " ", phrase.lower()).split()), 0)

    @staticmethod
    def _read_exceptions(path: str) -> dict[str, list[str]]:
        """WordNet's irregular plurals (noun.exc: "knives knife"), as singular -> plurals."""
        plurals: dict[str, list[str]] = {}
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                parts = line.split()
                if len(parts) >= 2 and "_" not in parts[0]:
                    for singular in parts[1:]:
                        plurals.setdefault(singular, []).append(parts[0])
        return plurals
