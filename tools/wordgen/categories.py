"""The categories of the game: stable id, tag, wall title, description, and where their answers come from.

Ids are never reused: a category that is dropped keeps its id retired, a new one takes the next free id.
Sources:
  roots      WordNet synsets whose hyponym closure gives the answers (the roots themselves excluded
             unless include_roots, countable=False).
  named      WordNet synsets whose *instances* (named things, at any depth below) give the answers.
  exclude    WordNet synsets whose closure is removed (a subtree that is no part of the category).
  iso        an iso-codes list ("countries", "us_states", "currencies", "languages").
Every category also takes the hand-curated lines of assets/words/curated/entries/<tag>.txt and drops
the forms of assets/words/curated/exclude/<tag>.txt.
"""

from __future__ import annotations

from dataclasses import dataclass, field


@dataclass(frozen=True)
class CategoryDef:
    id: int
    tag: str
    title: str
    description: str
    roots: tuple[str, ...] = ()
    named: tuple[str, ...] = ()
    exclude: tuple[str, ...] = ()
    iso: str = ""
    include_roots: bool = False
    # Named things count as common when they are known to the word lists; for categories of named
    # things that everyone learns at school (countries, states) every member counts.
    all_common: bool = False
    # Members are names even when WordNet files them as kinds ("French" under natural_language).
    proper_members: bool = False
    # Answers are things one can count, so their plurals are accepted too ("Cherries" for Fruits);
    # not for categories of states, fields and styles (colours, feelings, sports, languages).
    countable: bool = True
    # Only the hand-curated lines are everyday: the lexical data of the category is full of general
    # terms ("Sinking feeling", "Skin colour") that nobody names.
    everyday_curated_only: bool = False
    # Categories whose hand-curated lines this one takes too (Food takes those of Fruits, Cheeses ...).
    includes: tuple[str, ...] = ()
    extra: dict = field(default_factory=dict, hash=False, compare=False)


JOB_ROOTS = (
    "worker.n.01", "professional.n.01", "health_professional.n.01", "scientist.n.01", "artist.n.01",
    "performer.n.01", "entertainer.n.01", "engineer.n.01", "businessman.n.01", "merchant.n.01",
    "craftsman.n.03", "lawman.n.01", "employee.n.01", "educator.n.01", "musician.n.01", "writer.n.01",
    "cook.n.01", "agent.n.02", "clergyman.n.01", "nurse.n.01", "doctor.n.01", "firefighter.n.01",
    "policeman.n.01", "farmer.n.01", "pilot.n.01", "lawyer.n.01", "teacher.n.01", "journalist.n.01",
    "butcher.n.01", "judge.n.01", "soldier.n.01", "architect.n.01", "official.n.01",
)

CATEGORIES: list[CategoryDef] = [
    CategoryDef(1, "fruits", "Fruits", "Fruits that people eat.",
                roots=("edible_fruit.n.01", "berry.n.01")),
    CategoryDef(2, "vegetables", "Vegetables", "Vegetables eaten raw or cooked.",
                roots=("vegetable.n.01",)),
    CategoryDef(3, "animals", "Animals", "Any kind of animal, from ants to zebras.",
                roots=("chordate.n.01", "invertebrate.n.01")),
    CategoryDef(4, "mammals", "Mammals", "Warm-blooded animals with hair that feed their young on milk.",
                roots=("mammal.n.01",)),
    CategoryDef(5, "birds", "Birds", "Birds of every kind.", roots=("bird.n.01",)),
    CategoryDef(6, "fish", "Fish", "Fish of the sea, lakes and rivers.",
                roots=("fish.n.01", "food_fish.n.01")),
    CategoryDef(7, "insects", "Insects and bugs", "Insects, spiders and other creepy-crawlies.",
                roots=("insect.n.01", "arachnid.n.01")),
    CategoryDef(8, "reptiles", "Reptiles and amphibians", "Snakes, lizards, turtles, frogs and their kin.",
                roots=("reptile.n.01", "amphibian.n.03")),
    CategoryDef(9, "dog_breeds", "Dog breeds", "Breeds and kinds of dog.", roots=("dog.n.01",)),
    CategoryDef(10, "countries", "Countries", "Countries of the world today.", iso="countries",
                all_common=True),
    CategoryDef(11, "capitals", "Capital cities", "Capital cities of the countries of the world.",
                all_common=True),
    CategoryDef(12, "cities", "Cities", "Cities and large towns anywhere in the world.",
                named=("city.n.01", "port.n.01", "national_capital.n.01", "state_capital.n.01")),
    CategoryDef(13, "us_states", "US states", "The states of the United States of America.",
                iso="us_states", all_common=True),
    CategoryDef(14, "jobs", "Jobs", "Jobs, trades and professions.", roots=JOB_ROOTS, include_roots=True),
    CategoryDef(15, "sports", "Sports", "Sports and athletic games.",
                roots=("sport.n.01", "athletic_game.n.01"), countable=False),
    CategoryDef(16, "instruments", "Musical instruments", "Instruments that make music.",
                roots=("musical_instrument.n.01",)),
    CategoryDef(17, "clothing", "Clothing", "Things people wear, from hats to shoes.",
                roots=("clothing.n.01", "footwear.n.01", "footwear.n.02", "headdress.n.01")),
    CategoryDef(18, "colours", "Colours", "Colours and shades.",
                roots=("color.n.01", "chromatic_color.n.01", "achromatic_color.n.01"), countable=False, everyday_curated_only=True),
    CategoryDef(19, "flowers", "Flowers", "Flowers of gardens, fields and bouquets.",
                roots=("flower.n.01",)),
    CategoryDef(20, "trees", "Trees", "Trees of forests, parks and orchards.", roots=("tree.n.01",)),
    CategoryDef(21, "herbs_spices", "Herbs and spices", "Herbs and spices used in cooking.",
                roots=("herb.n.02", "spice.n.02")),
    CategoryDef(22, "cheeses", "Cheeses", "Cheeses from around the world.", roots=("cheese.n.01",)),
    CategoryDef(23, "desserts", "Desserts", "Sweet things served at the end of a meal.",
                roots=("dessert.n.01", "cake.n.03", "pie.n.01", "ice_cream.n.01", "pastry.n.02",
                       "pudding.n.01", "cookie.n.01")),
    CategoryDef(24, "drinks", "Drinks", "Anything people drink.", roots=("beverage.n.01", "alcohol.n.01"), everyday_curated_only=True),
    CategoryDef(25, "vehicles", "Vehicles", "Things that carry people or goods.",
                roots=("vehicle.n.01", "public_transport.n.01")),
    CategoryDef(26, "tools", "Tools", "Tools for building, fixing and making.",
                roots=("tool.n.01", "hand_tool.n.01")),
    CategoryDef(27, "kitchen", "Kitchen utensils", "Things used to cook, serve and eat food.",
                roots=("kitchen_utensil.n.01", "cutlery.n.02", "strainer.n.01", "cookware.n.01",
                       "kitchen_appliance.n.01")),
    CategoryDef(28, "furniture", "Furniture", "Furniture for the home, office and garden.",
                roots=("furniture.n.01",)),
    CategoryDef(29, "body_parts", "Body parts", "Parts of the human body, inside and out.",
                roots=("external_body_part.n.01", "organ.n.01", "bone.n.01", "muscle.n.01",
                       "body_part.n.01")),
    CategoryDef(30, "diseases", "Illnesses", "Diseases, illnesses and medical conditions.",
                roots=("disease.n.01", "illness.n.01"), countable=False),
    CategoryDef(31, "games", "Games", "Board games, card games and games people play.",
                roots=("game.n.01", "board_game.n.01", "card_game.n.01"), countable=False),
    CategoryDef(32, "shapes", "Shapes", "Shapes and figures, flat and solid.",
                roots=("plane_figure.n.01", "solid.n.03")),
    CategoryDef(33, "feelings", "Feelings", "Feelings and emotions.", roots=("feeling.n.01", "emotion.n.01"), countable=False, everyday_curated_only=True),
    CategoryDef(34, "sciences", "Sciences", "Sciences and fields of study.",
                roots=("science.n.01", "natural_science.n.01"), countable=False),
    CategoryDef(35, "containers", "Containers", "Things that hold other things.", roots=("container.n.01",),
                exclude=("wheeled_vehicle.n.01", "self-propelled_vehicle.n.01")),
    CategoryDef(36, "rooms", "Rooms", "Rooms of houses and other buildings.", roots=("room.n.01",)),
    CategoryDef(37, "buildings", "Buildings", "Kinds of building.", roots=("building.n.01",)),
    CategoryDef(38, "fabrics", "Fabrics", "Cloth and materials for clothes.", roots=("fabric.n.01",), countable=False),
    CategoryDef(39, "elements", "Chemical elements", "The elements of the periodic table.",
                roots=("chemical_element.n.01",), all_common=True, countable=False, everyday_curated_only=True),
    CategoryDef(40, "metals", "Metals", "Metals and alloys.", roots=("metallic_element.n.01", "alloy.n.01"), countable=False),
    CategoryDef(41, "gemstones", "Gemstones", "Precious and semi-precious stones.",
                roots=("gem.n.02", "precious_stone.n.01", "transparent_gem.n.01")),
    CategoryDef(42, "languages", "Languages", "Languages spoken around the world.",
                roots=("natural_language.n.01",), iso="languages",
                proper_members=True),
    CategoryDef(43, "weather", "Weather", "Weather and what falls from the sky.",
                roots=("weather.n.01", "atmospheric_phenomenon.n.01", "precipitation.n.03", "storm.n.01",
                       "wind.n.01"), countable=False, everyday_curated_only=True),
    CategoryDef(44, "music_genres", "Music genres", "Styles of music.",
                roots=("music_genre.n.01", "popular_music.n.01"), countable=False),
    CategoryDef(45, "dances", "Dances", "Dances and styles of dancing.",
                roots=("dance.n.01", "social_dancing.n.01", "folk_dancing.n.01", "dancing.n.01"), countable=False),
    CategoryDef(46, "boats", "Boats and ships", "Things that float and carry people.",
                roots=("boat.n.01", "ship.n.01", "vessel.n.02")),
    CategoryDef(47, "weapons", "Weapons", "Weapons old and new.", roots=("weapon.n.01",)),
    CategoryDef(48, "toys", "Toys", "Toys and things children play with.", roots=("plaything.n.01",)),
    CategoryDef(49, "meat", "Meat", "Meats and cuts of meat.", roots=("meat.n.01",)),
    CategoryDef(50, "crimes", "Crimes", "Crimes and offences.", roots=("crime.n.01",), countable=False),
    CategoryDef(51, "dishes", "Dishes", "Dishes and meals from around the world.",
                roots=("dish.n.02", "soup.n.01", "sandwich.n.01", "pasta.n.02")),
    CategoryDef(52, "breads", "Breads and pastries", "Breads, rolls and baked goods.",
                roots=("bread.n.01", "pastry.n.02", "baked_goods.n.01")),
    CategoryDef(53, "sauces", "Sauces and condiments", "Sauces, dressings and condiments.",
                roots=("sauce.n.01", "condiment.n.01")),
    CategoryDef(54, "sweets", "Sweets", "Sweets, candy and chocolate.", roots=("candy.n.01",)),
    CategoryDef(55, "seafood", "Seafood", "Fish and shellfish that people eat.",
                roots=("seafood.n.01", "shellfish.n.01")),
    CategoryDef(56, "rivers", "Rivers", "Rivers of the world.", named=("river.n.01",)),
    CategoryDef(57, "mythical", "Mythical creatures", "Creatures of myths, legends and fairy tales.",
                roots=("imaginary_being.n.01",)),
    CategoryDef(58, "currencies", "Currencies", "Money of the world: currencies and coins.",
                roots=("monetary_unit.n.01",), iso="currencies"),
    CategoryDef(59, "jewellery", "Jewellery", "Things people wear to adorn themselves.",
                roots=("jewelry.n.01",)),
    CategoryDef(60, "hairstyles", "Hairstyles", "Haircuts and hairstyles.", roots=("hairdo.n.01",)),
    CategoryDef(61, "family", "Family members", "Relatives and members of a family.",
                roots=("relative.n.01",)),
    CategoryDef(62, "religions", "Religions", "Religions and faiths.", roots=("religion.n.02", "religion.n.01"),
                proper_members=True, countable=False, everyday_curated_only=True),
    CategoryDef(63, "space", "Space", "Planets, stars and other things in space.",
                roots=("celestial_body.n.01",), named=("celestial_body.n.01", "constellation.n.02")),
    CategoryDef(64, "plants", "Plants", "Plants of every kind: herbs, shrubs, vines and more.",
                roots=("shrub.n.01", "vine.n.01", "herb.n.01", "houseplant.n.01", "aquatic_plant.n.01")),
    CategoryDef(65, "nuts_grains", "Nuts and grains", "Nuts, seeds, grains and cereals.",
                roots=("edible_nut.n.01", "grain.n.02", "cereal.n.03", "edible_seed.n.01")),
    CategoryDef(66, "cocktails", "Cocktails", "Mixed drinks and cocktails.", roots=("cocktail.n.01", "mixed_drink.n.01")),
    CategoryDef(67, "tableware", "Tableware", "Dishes, glasses and cutlery for the table.",
                roots=("tableware.n.01",)),
    CategoryDef(68, "bags", "Bags", "Bags, cases and things to carry stuff in.",
                roots=("bag.n.01", "bag.n.04", "case.n.05")),
    CategoryDef(69, "hats", "Hats", "Hats, caps and other headwear.", roots=("headdress.n.01",)),
    CategoryDef(70, "shoes", "Footwear", "Shoes, boots and other footwear.",
                roots=("footwear.n.01", "footwear.n.02")),
    CategoryDef(71, "pets", "Pets", "Animals people keep at home."),
    CategoryDef(72, "farm_animals", "Farm animals", "Animals kept on a farm."),
    CategoryDef(73, "sea_creatures", "Sea creatures", "Animals that live in the sea."),
    CategoryDef(74, "zoo_animals", "Zoo animals", "Animals people see at the zoo."),
    CategoryDef(75, "school_subjects", "School subjects", "Subjects taught at school.", countable=False),
    CategoryDef(76, "hobbies", "Hobbies", "Things people do for fun in their spare time.", countable=False),
    CategoryDef(77, "breakfast", "Breakfast foods", "Things people eat and drink for breakfast."),
    CategoryDef(78, "pizza_toppings", "Pizza toppings", "Things that go on a pizza.", countable=False),
    CategoryDef(79, "board_games", "Board games", "Board games, old and new.", roots=("board_game.n.01",),
                countable=False),
    CategoryDef(80, "film_genres", "Film genres", "Kinds of film.", countable=False),
    CategoryDef(81, "beach", "Things at the beach", "What people take, see and do at the seaside."),
    CategoryDef(82, "computer", "Computer words", "Computers, the internet and the words that go with them."),
    CategoryDef(83, "landmarks", "Famous landmarks", "Famous buildings, monuments and sights of the world.",
                all_common=True, countable=False),
    CategoryDef(84, "car_brands", "Car brands", "Makers of cars.", countable=False),
    CategoryDef(85, "bathroom", "Things in a bathroom", "What is found in a bathroom."),
    CategoryDef(86, "stationery", "Stationery", "Pens, paper and things for the desk."),
    CategoryDef(87, "garden", "Things in a garden", "What is found in a garden, from the lawn to the shed."),
    CategoryDef(88, "ice_cream", "Ice cream flavours", "Flavours of ice cream, gelato and sorbet.", countable=False),
    CategoryDef(89, "mountains", "Mountains", "Mountains, peaks and ranges of the world.",
                named=("mountain.n.01", "mountain_peak.n.01", "volcano.n.02", "range.n.04")),
    CategoryDef(90, "islands", "Islands", "Islands of the world.", named=("island.n.01",)),
    CategoryDef(91, "food", "Food", "Anything people eat.",
                roots=("edible_fruit.n.01", "vegetable.n.01", "cheese.n.01", "dessert.n.01", "dish.n.02",
                       "bread.n.01", "sauce.n.01", "candy.n.01", "seafood.n.01", "meat.n.01", "edible_nut.n.01",
                       "cake.n.03", "pie.n.01", "sandwich.n.01", "pasta.n.02", "soup.n.01", "egg.n.02",
                       "baked_goods.n.01", "cereal.n.03"),
                includes=("fruits", "vegetables", "cheeses", "desserts", "dishes", "breads", "sauces", "sweets",
                          "seafood", "meat", "nuts_grains", "breakfast", "herbs_spices")),
]
