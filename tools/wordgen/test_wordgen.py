"""Tests of the generator's pure pieces. Run: python3 -m unittest discover -s tools/wordgen"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from forms import FormCleaner, ascii_fold, plural, reduce, wants_plural  # noqa: E402
from generate import Concept, completion_rate, dedupe, letter_row, merge_curated  # noqa: E402
from isocodes import reorder_name  # noqa: E402


class FakeScowl:
    LEVELS = {"dog": 10, "ox": 20, "familiaris": 95, "pumila": 95, "canis": 80, "aids": 50, "brussels": 50, "sprouts": 35}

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

    def test_plural_marker_in_gloss_is_recognised(self):
        self.assertTrue(wants_plural("(usually in the plural) a garment extending from the waist"))
        self.assertFalse(wants_plural("a garment worn on the upper body"))

    def test_cleaner_drops_binomials_genus_names_digits_and_symbols(self):
        cleaner = FormCleaner({"canis", "malus"}, FakeScowl())
        for text in ["Canis familiaris", "Malus pumila", "genus Canis", "atomic number 26", "Fe", "Calif."]:
            self.assertFalse(cleaner.is_clean(text, concept_is_common_noun=True), text)
        for text in ["dog", "ox", "Brussels sprouts", "AIDS"]:
            self.assertTrue(cleaner.is_clean(text, concept_is_common_noun=True), text)


class IsoNameTests(unittest.TestCase):
    def test_sorted_iso_names_are_written_the_way_people_say_them(self):
        self.assertEqual(reorder_name("Korea, Republic of"), ["Republic of Korea"])
        self.assertEqual(reorder_name("Virgin Islands, British"), ["British Virgin Islands"])
        self.assertEqual(reorder_name("Saint Helena, Ascension and Tristan da Cunha"), ["Saint Helena"])
        self.assertEqual(reorder_name("Holy See (Vatican City State)"), ["Holy See", "Vatican City State"])
        self.assertEqual(reorder_name("Saint Martin (French part)"), ["Saint Martin"])


class CountingTests(unittest.TestCase):
    def test_completion_rate_grows_with_common_answers_and_caps_at_95(self):
        self.assertEqual([completion_rate(n) for n in (3, 5, 10, 18, 40)], [39, 57, 81, 95, 95])

    def test_rows_need_three_common_answers_unless_an_override_says_otherwise(self):
        self.assertIsNone(letter_row("fruits", "K", 2, {}))
        self.assertEqual(letter_row("fruits", "K", 3, {}), "fruits\tK\t39\t3")
        self.assertIsNone(letter_row("fruits", "K", 9, {("fruits", "K"): "drop"}))
        self.assertEqual(letter_row("fruits", "K", 9, {("fruits", "K"): "50"}), "fruits\tK\t50\t9")

    def test_curated_line_absorbs_the_generated_concept_that_shares_a_form(self):
        curated = Concept(["Aubergine"], {"aubergine"}, curated=True)
        generated = Concept(["Eggplant", "Aubergine", "Brinjal"], {"eggplant"})
        merged = merge_curated([curated, generated])
        self.assertEqual(len(merged), 1)
        self.assertEqual(merged[0].forms, ["Aubergine", "Eggplant", "Brinjal"])
        self.assertIn("eggplant", merged[0].common)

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
