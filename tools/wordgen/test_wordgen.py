"""Tests of the generator's pure pieces. Run: python3 -m unittest discover -s tools/wordgen"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from forms import FormCleaner, ascii_fold, plural, plurals, reduce, wants_plural  # noqa: E402
from generate import (EVERYDAY, FIND_CHANCE_FIRST, KNOWN, RARE, Concept, LetterChance, completion_rate_of, dedupe,  # noqa: E402
                      letter_chances, letter_row, merge_curated)
from isocodes import reorder_name  # noqa: E402


class FakeScowl:
    LEVELS = {"dog": 10, "ox": 20, "familiaris": 95, "pumila": 95, "canis": 80, "aids": 50, "brussels": 50, "sprouts": 35,
              "biceps": 40, "major": 20, "giant": 20, "pika": 70, "collared": 35}

    def level(self, word):
        return self.LEVELS.get(word.lower(), 100)


class FormTests(unittest.TestCase):
    def test_reduction_keeps_only_ascii_letters_and_digits_upper_cased(self):
        for form, reduced in [("Ice cream", "ICECREAM"), ("Salt & pepper", "SALTPEPPER"), ("ice-cream!", "ICECREAM"),
                              ("Crème", "CRME")]:
            self.assertEqual(reduce(form), reduced)

    def test_accented_forms_fold_to_plain_letters_so_typed_answers_match(self):
        self.assertEqual(ascii_fold("Crème brûlée"), "Creme brulee")
        self.assertEqual(ascii_fold("Côte d'Ivoire"), "Cote d'Ivoire")

    def test_plurals_follow_english_endings_on_the_last_word(self):
        for word, expected in [("trouser", "trousers"), ("berry", "berries"), ("box", "boxes"),
                               ("blue jean", "blue jeans"), ("day", "days")]:
            self.assertEqual(plural(word), expected)

    def test_plurals_take_wordnet_exceptions_and_both_forms_of_words_in_o(self):
        exceptions = {"knife": ["knives"], "mango": ["mangoes"], "mouse": ["mice"]}
        for word, expected in [("Knife", ["Knives"]), ("mango", ["mangoes", "mangos"]), ("field mouse", ["field mice"]),
                               ("Cherry", ["Cherries"]), ("Fireman", ["Firemen"]), ("Human", ["Humans"])]:
            self.assertEqual(plurals(word, exceptions), expected)

    def test_plural_marker_in_gloss_is_recognised(self):
        self.assertTrue(wants_plural("(usually in the plural) a garment extending from the waist"))
        self.assertFalse(wants_plural("a garment worn on the upper body"))

    def test_cleaner_drops_binomials_genus_names_digits_and_symbols(self):
        cleaner = FormCleaner({"canis", "malus"}, FakeScowl())
        for text in ["Canis familiaris", "Malus pumila", "genus Canis", "atomic number 26", "Fe", "Calif.",
                     "Arteria facialis", "Capital of Nigeria", "Nigerian capital", "biceps brachii",
                     "pectoralis major"]:
            self.assertFalse(cleaner.is_clean(text, concept_is_common_noun=True), text)
        for text in ["dog", "ox", "Brussels sprouts", "AIDS", "giant pika", "collared pika"]:
            self.assertTrue(cleaner.is_clean(text, concept_is_common_noun=True), text)


class IsoNameTests(unittest.TestCase):
    def test_sorted_iso_names_are_written_the_way_people_say_them(self):
        self.assertEqual(reorder_name("Korea, Republic of"), ["Republic of Korea"])
        self.assertEqual(reorder_name("Virgin Islands, British"), ["British Virgin Islands"])
        self.assertEqual(reorder_name("Saint Helena, Ascension and Tristan da Cunha"), ["Saint Helena"])
        self.assertEqual(reorder_name("Holy See (Vatican City State)"), ["Holy See", "Vatican City State"])
        self.assertEqual(reorder_name("Saint Martin (French part)"), ["Saint Martin"])


class FakeWordNet:
    def gloss_count(self, phrase):
        return 0


class CountingTests(unittest.TestCase):
    def concept(self, *forms_and_tiers):
        concept = Concept([])
        for form, tier in forms_and_tiers:
            concept.add(form, tier == EVERYDAY, tier)
        return concept

    def test_one_answer_everybody_knows_makes_a_letter_easier_than_many_known_ones(self):
        first = letter_chances([self.concept(("Dog", EVERYDAY))], FakeScowl(), FakeWordNet())["D"]
        known = letter_chances([self.concept((f"Dz{i}", KNOWN)) for i in range(40)], FakeScowl(), FakeWordNet())["D"]
        self.assertAlmostEqual(first.chance, FIND_CHANCE_FIRST)
        self.assertEqual(first.everyday, ["Dog"])
        self.assertLess(known.chance, first.chance, "known answers count up to ten")

    def test_a_concept_counts_once_per_letter_with_its_most_common_form_and_rare_forms_not_at_all(self):
        concepts = [self.concept(("Ox", EVERYDAY), ("Oxen", KNOWN)), self.concept(("Ozzle", RARE))]
        chances = letter_chances(concepts, FakeScowl(), FakeWordNet())
        self.assertAlmostEqual(chances["O"].chance, FIND_CHANCE_FIRST)
        self.assertEqual(chances["O"].known, 0)

    def test_rates_cap_at_95(self):
        self.assertEqual([completion_rate_of(c) for c in (0.36, 0.5, 0.999)], [36, 50, 95])

    def test_rows_need_an_everyday_answer_and_a_fair_rate_unless_an_override_says_otherwise(self):
        self.assertIsNone(letter_row("fruits", "K", LetterChance(0.2, ["Kiwi"]), {}))
        self.assertIsNone(letter_row("fruits", "K", LetterChance(0.6, [], 30), {}))
        self.assertEqual(letter_row("fruits", "K", LetterChance(0.36, ["Kiwi", "Kumquat"]), {}), "fruits\tK\t36\t2")
        self.assertIsNone(letter_row("fruits", "K", LetterChance(0.9, ["Kiwi"]), {("fruits", "K"): "drop"}))
        self.assertEqual(letter_row("fruits", "K", LetterChance(0.9, ["Kiwi"]), {("fruits", "K"): "50"}),
                         "fruits\tK\t50\t1")

    def test_curated_line_absorbs_the_generated_concept_that_shares_a_form(self):
        curated = Concept(["Aubergine"], {"aubergine"}, curated=True)
        generated = Concept(["Eggplant", "Aubergine", "Brinjal"], {"eggplant"})
        merged = merge_curated([curated, generated])
        self.assertEqual(len(merged), 1)
        self.assertEqual(merged[0].forms, ["Aubergine", "Eggplant", "Brinjal"])
        self.assertIn("eggplant", merged[0].common)

    def test_a_generated_line_for_an_answer_that_has_a_line_joins_it(self):
        curated = Concept(["Gruyere"], {"gruyere"}, curated=True, tiers={"gruyere": EVERYDAY})
        generated = Concept(["Gruyere", "Gruyère cheese"], set(), tiers={"gruyere": KNOWN, "gruyère cheese": RARE})
        result = dedupe([generated, curated])
        self.assertEqual(len(result), 1)
        self.assertEqual(result[0].forms, ["Gruyere", "Gruyère cheese"])
        self.assertEqual(result[0].tier("Gruyere"), EVERYDAY)
        self.assertEqual(result[0].tier("Gruyère cheese"), RARE)

    def test_a_form_in_two_senses_is_kept_once_and_stays_common(self):
        bird = Concept(["Cock", "Rooster"], set())
        other = Concept(["Cock", "Cockerel"], {"cock"})
        result = dedupe([bird, other])
        forms = [f for c in result for f in c.forms]
        self.assertEqual(sorted(forms), ["Cock", "Cockerel", "Rooster"])
        owner = next(c for c in result if "Cock" in c.forms)
        self.assertIn("cock", owner.common)


if __name__ == "__main__":
    unittest.main()
