#!/usr/bin/env python3
"""Writes VELTRAM's standard food charts, the exercise chart, the generic
chart index and the demo user's custom charts.

The foods come from the USDA National Nutrient Database for Standard
Reference, release 24 (public domain), as carried by Debian's package
"cronometer": one XML file per food, values per 100 g, household measures
with their grams.  The exercise chart is computed from MET values of the
Compendium of Physical Activities for a person of 150 lb.

Usage:  make_charts.py SOURCE_DIR [OUTPUT_DIR [SOURCES_FILE]]

SOURCE_DIR is the folder "usda_sr24" unpacked from usda_sr24.jar (it holds
foods.index and the files NNNNN.xml); OUTPUT_DIR defaults to the data folder
beside this tool.  SOURCES_FILE, the list of which source food each item
was made from that the chart test reads, defaults to
tests/data/chart_sources.txt for that data folder, else to
OUTPUT_DIR/chart_sources.txt.  The output depends on nothing but the source: the same
source always gives the same bytes.

Python 3 standard library only.
"""

import itertools
import math
import os
import re
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal, ROUND_HALF_UP

# ---------------------------------------------------------------------------
# The item line

MARKERS = [0x01, 0x03, 0x04, 0x14, 0xFE, 0x7F, 0x80, 0x81, 0x9C, 0x9D, 0xE0, 0xE1, 0xE2]
LINE_END = 0x02
COMMA_CODE = "\x15"
FORBIDDEN = set(chr(b) for b in MARKERS + [LINE_END]) | {","}

MAX_ITEMS = 300           # items a chart may hold
ITEM_WIDTH = 20           # list columns of the text fields
DESCR_WIDTH = 19
QUA_WIDTH = 3
UNITS_WIDTH = 8
NUMBER_WIDTH = 4          # CALS ... POT
FIB_WIDTH = 3

EXERCISE_WEIGHT_KG = Decimal("68.04")   # 150 lb


def store_text(text):
    """Text as a chart stores it: commas become the comma code."""
    for ch in text:
        if ord(ch) > 0x7E or ord(ch) < 0x20:
            raise ValueError("unexpected byte in %r" % text)
    return text.replace(",", COMMA_CODE)


def join_item_line(fields):
    assert len(fields) == 13
    out = []
    for marker, text in zip(MARKERS, fields):
        assert not (set(text) & FORBIDDEN), text
        out.append(chr(marker) + text)
    out.append(chr(LINE_END))
    return "".join(out)


def number_text(value, places):
    """Decimal text without leading blanks, leading zero dropped: 0.5 -> .5"""
    q = value.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    if q == 0:
        return "0"
    text = format(q.normalize(), "f")
    if text.startswith("0."):
        text = text[1:]
    elif text.startswith("-0."):
        text = "-" + text[2:]
    return text


def fitted(value, width):
    """One decimal while it fits the column, else whole."""
    text = number_text(value, 1)
    if len(text) > width:
        text = number_text(value, 0)
    return text


def amount_text(amount):
    """A measure's amount as QUA text, or None when it needs more than 3
    characters (".333")."""
    d = Decimal(amount)
    if d <= 0:
        return None
    if d != d.to_integral_value() and (d * 4) != (d * 4).to_integral_value():
        return None        # only whole numbers and quarters: "1", ".5", "1.5", ".25"
    text = format(d.normalize(), "f")
    if text.startswith("0."):
        text = text[1:]
    return text if len(text) <= QUA_WIDTH else None


# ---------------------------------------------------------------------------
# Source

NUTRIENTS = ["Energy", "Protein", "Carbs", "Fat", "Cholesterol", "Sodium", "Potassium", "Fiber"]


class Food:
    def __init__(self, uid, name, measures, nutrients):
        self.uid = uid
        self.group = uid[:2]
        self.name = name
        self.measures = measures      # [(amount text, name, grams text)]
        self.nutrients = nutrients    # name -> Decimal per 100 g


def load_foods(source):
    index = os.path.join(source, "foods.index")
    uids = []
    with open(index, encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if line:
                uids.append(line.split("|", 1)[0])
    foods = []
    for uid in sorted(set(uids)):
        root = ET.parse(os.path.join(source, uid + ".xml")).getroot()
        measures = []
        nutrients = {}
        for child in root:
            if child.tag == "measure":
                grams = child.get("grams")
                if grams and Decimal(grams) > 0:
                    measures.append((child.get("amount", "1.0"), child.get("name", ""), grams))
            elif child.tag == "nutrient" and child.get("name") in NUTRIENTS:
                nutrients[child.get("name")] = Decimal(child.get("amount"))
        if "Energy" not in nutrients:
            continue
        foods.append(Food(uid, root.get("name").strip(), measures, nutrients))
    return foods


# ---------------------------------------------------------------------------
# Charts: file stem, title (the category name of the menu), portion rules

class Chart:
    def __init__(self, stem, title, units, kcal_cap):
        self.stem = stem
        self.title = title
        self.units = units          # preferred portion units, best first
        self.kcal_cap = kcal_cap    # a portion above this is passed over


MEAT_UNITS = ["3oz", "fillet", "steak", "chop", "patty", "piece", "slice", "cup", "oz"]

CHARTS = [
    Chart("bev", "Beverages",
          ["cup", "fl oz4", "can", "bottle", "serving", "jigger", "fl oz", "tbsp", "tsp"], 400),
    Chart("dairy", "Dairy and Eggs",
          ["large", "cup", "slice", "oz", "tbsp", "serving", "piece", "bar"], 260),
    Chart("fast", "Fast Foods",
          ["sandwich", "item", "serving", "piece", "order", "medium", "burrito", "taco", "slice",
           "each", "cup", "oz"], 1500),
    Chart("fish", "Fish and Seafood", ["3oz", "fillet", "piece", "cup", "oz"], 600),
    Chart("fruit", "Fruits",
          ["medium", "cup", "fruit", "large", "small", "piece", "slice", "oz", "serving",
           "tbsp"], 500),
    Chart("grain", "Grain Products",
          ["slice", "piece", "muffin", "bagel", "roll", "biscuit", "pancake", "waffle",
           "tortilla", "cookie", "cracker", "bar", "doughnut", "pastry", "cup", "oz",
           "serving", "tbsp"], 600),
    Chart("mixed", "Meals and Entrees",
          ["serving", "cup", "piece", "item", "each", "sandwich", "burrito", "oz"], 1500),
    Chart("meats", "Meats - Beef, Veal & Lamb", MEAT_UNITS, 800),
    Chart("nuts", "Nuts, Nut Products, and Seeds", ["oz", "tbsp", "cup", "piece"], 600),
    Chart("oilsfat", "Oils, Fats, Spreads and Dressings", ["tbsp", "tsp", "pat", "cup"], 400),
    Chart("pork", "Pork", MEAT_UNITS, 800),
    Chart("poultry", "Poultry", MEAT_UNITS, 800),
    Chart("sauce", "Sauces, Condiments, and Gravies",
          ["tbsp", "cup.5", "tsp", "serving", "cup", "oz"], 300),
    Chart("sausage", "Sausage and Luncheon Meats",
          ["slice", "link", "frank", "patty", "piece", "oz", "serving", "cup"], 500),
    Chart("soup", "Soups", ["cup", "serving", "oz"], 600),
    Chart("sugar", "Sugars and Sweets",
          ["bar", "piece", "cookie", "cup", "tbsp", "tsp", "serving", "oz", "packet", "scoop"],
          400),
    Chart("veget", "Vegetables and Vegetable Products",
          ["cup", "medium", "spear", "stalk", "ear", "piece", "slice", "large", "small",
           "leaf", "oz", "serving", "tbsp"], 500),
]
CHART_BY_STEM = {c.stem: c for c in CHARTS}

# The portion rules of a food that belongs to none of the standard charts
# (baby foods, tribal and restaurant foods, the odd groups).
OTHER = Chart("other", "Other Foods",
              ["serving", "cup", "piece", "item", "each", "slice", "medium", "oz", "tbsp"], 800)
CHART_BY_STEM[OTHER.stem] = OTHER

# Food group (first two digits of the food's number) -> chart.  Groups 06
# and 27 are split between soups and sauces by the food's name.
GROUP_CHART = {
    "14": "bev", "01": "dairy", "21": "fast", "15": "fish", "09": "fruit",
    "08": "grain", "18": "grain", "20": "grain", "22": "mixed",
    "13": "meats", "17": "meats", "23": "meats",     # 23xxx: further beef cuts
    "12": "nuts", "04": "oilsfat", "10": "pork", "05": "poultry",
    "02": "sauce",                                    # spices, herbs, condiments
    "07": "sausage", "19": "sugar", "25": "sugar",   # 25xxx: snacks, like 19's
    "11": "veget", "16": "veget",
}
SOUP_WORDS = re.compile(r"\b(soups?|broth|bouillon|chowder|stock|bisque|consomme)\b", re.I)
# Condiments kept by other groups that belong with the sauces.
CONDIMENTS = re.compile(r"^(Catsup|Pickle relish|Soy sauce)\b")


# A maker's name says nothing of the food: "CAMPBELL Soup Company, PREGO
# ... Italian Sauce" is a sauce.
MAKER = re.compile(r"^[^,]*\b(Company|Inc\.?|Corporation)\s*,\s*", re.I)
SAUCE_WORDS = re.compile(r"\b(sauces?|gravy|gravies|salsa|pico de gallo)\b", re.I)
# Savoury snacks (groups 19 and 25 hold them beside the sweets) go where a
# user looks for what they are made of: banana and other fruit chips with
# the fruits, potato and vegetable chips with the vegetables, jerky with the meats, pork skins with the pork, nut and seed
# mixes with the nuts, and the grain snacks (corn and tortilla chips,
# pretzels, popcorn, puffs, crackers, rice cakes) with the grain products.
SAVOURY_SNACKS = [
    (re.compile(r"\b(banana|plantain|apple|fruit) (chips|crisps)\b", re.I), "fruit"),
    (re.compile(r"\b(potato|vegetable|sweet potato|yucca|yucca \(cassava\)|cassava|taro) "
                r"(chips|crisps|sticks)\b|\bpotato\b.*\b(chips|crisps|sticks)\b", re.I), "veget"),
    (re.compile(r"\bjerky\b|\bmeat-based\b|\bbeef sticks\b", re.I), "meats"),
    (re.compile(r"\bpork skins\b", re.I), "pork"),
    (re.compile(r"\btrail mix\b|\bsesame sticks\b", re.I), "nuts"),
    (re.compile(r"\b(chips|sunchips|crisps|pretzels?|popcorn|puffs|twists|crackers|rice cakes|corn cakes|"
                r"corn nuts|cornnuts|cheese-flavor|pita|bagel chips|extruded|oriental mix|chex mix)\b", re.I), "grain"),
]
SWEET = re.compile(r"\b(caramel|chocolate|candy|candies|sweet(ened)?(?! potato)|sugar|frosted|honey|fudge|"
                   r"granola|bar|bars|fruit)\b", re.I)
PEANUTS = re.compile(r"^Peanut", re.I)
SNACK_HEAD = re.compile(r"^(Snacks?|Tortilla chips|Cheese puffs|Popcorn|Pretzels|Potato chips|Pork skins|"
                        r"Beef jerky)\b")


def savoury_snack(food):
    """The chart a savoury snack of groups 19 and 25 (or of a group no
    standard chart takes) goes to, or None."""
    own = MAKER.sub("", food.name)
    if (food.group in ("19", "25") or food.group not in GROUP_CHART) and SNACK_HEAD.match(own) \
            and not SWEET.search(own):
        for pattern, chart in SAVOURY_SNACKS:
            if pattern.search(own):
                return chart
    return None


def chart_of(food):
    if CONDIMENTS.match(food.name):
        return "sauce"
    own = MAKER.sub("", food.name)
    if food.group in ("06", "27"):
        if SAUCE_WORDS.search(own):
            return "sauce"
        # What a soup maker makes is a soup unless it is named a sauce.
        return "soup" if SOUP_WORDS.search(own) or own != food.name and SOUP_WORDS.search(food.name) \
            else "sauce"
    if food.group == "16" and PEANUTS.match(food.name):
        return "nuts"
    return savoury_snack(food) or GROUP_CHART.get(food.group)


# ---------------------------------------------------------------------------
# Selection: generic foods first, then brand-name and institutional ones;
# no baby foods.

BABY = re.compile(r"\b(babyfood|baby food|infant|toddler|child formula)\b|^Milk, human", re.I)
INSTITUTIONAL = re.compile(
    r"USDA Commodity|school|institutional|food ?service|restaurant|military|"
    r"\bNFSMI\b|Alaska Native|Navajo|Hopi|Apache|Shoshone|Northern Plains|Pueblo|"
    r"Cheyenne|Arapaho|Inupiat|Yupik", re.I)
# Upper-case words are brand names in the source; these few are not.
NOT_BRANDS = {"USDA", "NFS", "NLEA", "UHT", "DHA", "ARA", "II", "III", "RTE"}


def is_brand(name):
    """A word mostly in capitals ("KELLOGG'S", "McDONALD'S") names a brand."""
    for word in re.findall(r"[A-Za-z'&.-]+", name):
        letters = re.sub(r"[^A-Za-z]", "", word)
        capitals = sum(1 for c in letters if c.isupper())
        if letters not in NOT_BRANDS and re.search(r"[A-Z]{3}", letters) \
                and capitals * 2 > len(letters):
            return True
    return False


INDUSTRIAL = re.compile(r"\bindustrial\b", re.I)


def tier(food):
    """0 generic, 1 brand-name or institutional, None left out: baby foods,
    and the fats sold to food makers ("Oil, industrial ...")."""
    if BABY.search(food.name) or INDUSTRIAL.search(food.name):
        return None
    if INSTITUTIONAL.search(food.name) or is_brand(food.name):
        return 1
    return 0


# Words that make a food a less likely first choice (each adds to the rank).
RANK_PENALTIES = [
    (re.compile(r"\bwith salt\b"), 3),
    (re.compile(r"\b(choice|select|prime)\b"), 3),
    (re.compile(r"\b(imitation|industrial|confectionery|heavy duty|formulated)\b", re.I), 4),
    (re.compile(r"\b(unprepared|dry mix|powder|dehydrated|freeze-dried)\b"), 2),
    (re.compile(r"\b(variety meats|by-products|giblets|kidneys|liver|brain|lungs|spleen|"
                r"pancreas|thymus|heart|tongue|tripe|feet|ears|chitterlings|snout|tail)\b"), 3),
    (re.compile(r"\bmature seeds, raw\b"), 2),
    (re.compile(r"\b(back|neck|skin only)\b|, skin\b|\bseparable fat\b"), 3),
    (re.compile(r"\b(canned|frozen)\b"), 1),
    (re.compile(r"\b(low sodium|no salt added|reduced sodium)\b"), 1),
    (re.compile(r"\bhome-prepared\b|\bprepared from recipe\b"), 1),
    (re.compile(r"\bwith added\b|\bfortified\b"), 1),
]
MEAT_CHARTS = {"meats", "pork", "poultry", "fish"}
RAW = re.compile(r"\braw\b")


QUIET_PARTS = re.compile(r", (drained|without salt|all grades|cooked(?=, [a-z]+ed\b))")


def rank(food, chart):
    """Lower is a likelier first choice: plain names before long ones, the
    usual forms before the unusual.  A food the source gives many household
    measures for is a common one."""
    name = QUIET_PARTS.sub("", food.name)
    score = name.count(",") + name.count(";")
    for pattern, penalty in RANK_PENALTIES:
        if pattern.search(food.name):
            score += penalty
    if chart in MEAT_CHARTS and RAW.search(food.name):
        score += 2           # meat, fish and poultry are eaten cooked
    return score - min(len(food.measures), 8)


# ---------------------------------------------------------------------------
# Descriptions: ITEM, DESCR1, DESCR2 out of the source's long names

# Leading words that name a class, not the food: the next part names it.
DROP_HEADS = {
    "Beverages", "Alcoholic beverage", "Alcoholic Beverage", "Fast foods", "Fast Foods",
    "Fast Food", "Fish", "Mollusks", "Crustaceans", "Nuts", "Seeds", "Candies", "Snacks",
    "Game meat", "Cereals ready-to-eat", "Cereals ready to eat", "Cereals", "Spices",
    "Toppings", "Desserts", "Leavening agents", "Frozen novelties", "Beverage",
}
# A few names read better turned round.
REWRITES = [
    (re.compile(r'^Fast Food, Pizza Chain, 14" pizza, '), 'Pizza, chain 14", '),
    (re.compile(r"^Carbonated beverage, low calorie, cola or pepper-types?, "), "Soft drink, diet cola, "),
    (re.compile(r"^Carbonated beverage, "), "Soft drink, "),
    (re.compile(r"^Alcoholic beverage, distilled, "), "Liquor, "),
    (re.compile(r"^KENTUCKY FRIED CHICKEN\b"), "KFC"),
    (re.compile(r"^Tomato products, canned, (\w+)"), r"Tomato \1, canned"),
    (re.compile(r"^CAMPBELL Soup Company, ", re.I), ""),
    (re.compile(r"^Soy sauce made from "), "Soy sauce, from "),
    (re.compile(r"^Sauce, homemade, white"), "White sauce, homemade"),
    (re.compile(r"^Sauce, ready-to-serve, pepper or hot"), "Hot sauce, ready-to-serve"),
    (re.compile(r"^Sauce, ready-to-serve, pepper, TABASCO"), "Hot sauce, TABASCO"),
    (re.compile(r"^Fast [Ff]oods?, "), ""),
    (re.compile(r"^Potatoes, french fried"), "French fries"),
]
# A part that tells the state of a food stays out of the item name.
STATE = re.compile(r"^(raw|cooked|canned|frozen|dried|dehydrated|boiled|baked|fried|"
                   r"microwaved|roasted|broiled|braised|stewed|steamed|unprepared|prepared|"
                   r"drained|home-prepared|fresh|ready to serve|ready to eat|dry|bottled|"
                   r"unheated|heated|with salt|salted|no salt|commercial)\b")
# Leading words the next part qualifies: "Soup, chicken noodle" -> "Chicken
# noodle soup".
SUFFIX_HEADS = {
    "Soup": "soup", "Sauce": "sauce", "Gravy": "gravy", "Puddings": "pudding",
    "Ice creams": "ice cream", "Frostings": "frosting", "Syrups": "syrup",
    "Cookies": "cookies", "Crackers": "crackers", "Cake": "cake", "Pie": "pie",
    "Bread": "bread", "Muffins": "muffin", "Rolls": "rolls", "Cheese": "cheese",
    "Oil": "oil", "Salad dressing": "dressing", "Salad Dressing": "dressing",
    "Pie crust": "pie crust", "Pie fillings": "pie filling", "Doughnuts": "doughnut",
    "Bagels": "bagel", "Biscuits": "biscuit", "Pancakes": "pancakes", "Waffles": "waffles",
    "Tortillas": "tortilla", "Sweeteners": "sweetener", "Gelatin desserts": "gelatin", "Jams and preserves": "jam",
}
# Leading words that go with the next part into the item name.
JOIN_HEADS = {"Beef", "Veal", "Lamb", "Pork", "Chicken", "Turkey", "Duck", "Goose",
              "Milk", "Egg", "Cream", "Yogurt", "Beans", "Potatoes", "Squash", "Peppers",
              "Corn", "Peas", "Cabbage", "Mushrooms", "Tomatoes", "Onions", "Lettuce",
              "Rice", "Wheat flour", "Noodles", "Pasta", "Tea", "Coffee", "Water",
              "Carbonated beverage", "Margarine", "Shortening", "Sausage", "Frankfurter",
              "Bologna", "Salami", "Ham", "Luncheon meat", "Bison", "Goat", "Lemonade",
              "Energy drink", "Sports drink", "Cocoa mix", "Tofu", "Soymilk", "Peanuts",
              "Seaweed", "Cowpeas", "Soybeans", "Lima beans", "Lentils", "Spaghetti",
              "Macaroni", "Cornmeal", "Wheat", "Corn flour", "Barley", "Soft drink"}
# Parts that say nothing a user looks for.
VITAMIN_NOTE = re.compile(r"^((with|without) (added )?(vitamins?|ascorbic acid) ?.*|"
                          r"(fortified|enriched) with vitamins? .*|vitamins? [A-Z].* (fortified|added))$")
SKIP_PARTS = {"all grades", "broilers or fryers", "all classes", "fresh", "regular",
              "all types", "composite of trimmed retail cuts", "NFS", "separable",
              "mature seeds", "choice", "select", "prime", "USDA choice", "USDA select"}
# Cooking methods: "cooked" before one of them is dropped.
METHODS = re.compile(r"^(boiled|roasted|broiled|braised|baked|fried|pan-fried|simmered|stewed|"
                     r"steamed|grilled|microwaved|pan-broiled|sauteed|"
                     r"poached|stir-fried|scrambled|hard-boiled|poached|batter-dipped|"
                     r"breaded|rotisserie)\b")
# Parts dropped first when the descriptions do not fit.
LOW_PARTS = re.compile(r'^(\d/\d+" fat|0" fat|1/4" fat|boneless|bone-in|drained|regular pack|'
                       r"retail cuts|unenriched|enriched|year round average|"
                       r"domesticated|commercial|plain|whole|untrimmed|trimmed|"
                       r"without added ascorbic acid|with added ascorbic acid|"
                       r"includes .*|not fortified|unfortified|fortified|ns as to .*)$")

LIGHT = [
    (r"\bpasteurized process\b", "process"),
    (r"\bprepared from item \d+\b", "from mix"),
    (r"\bseparable lean and fat\b", "lean and fat"),
    (r"\bseparable lean only\b", "lean only"),
    (r"\bseparable fat\b", "fat only"),
    (r'\btrimmed to (\S+)" fat\b', r'\1" fat'),
    (r"\bwithout salt\b", "no salt"),
    (r"^with salt$", "salted"),
    (r"\bcommercially prepared\b", "commercial"),
    (r"\b(home-)?prepared[- ]from[- ]recipe\b", "home recipe"),
    (r"\bready-to-serve\b", "ready to serve"),
    (r"\bready-to-eat\b", "ready to eat"),
    (r"\bready-to-drink\b", "ready to drink"),
    (r"\bsolids and liquids\b", "with liquid"),
    (r"\bdrained solids\b", "drained"),
    (r"\bvariety meats and by-products\b", "variety meats"),
    (r"(?<![-\w])prepared with (equal volume )?", "with "),
    (r"\bwith added ascorbic acid\b", "vitamin C added"),
    (r"\bmeat and skin\b", "with skin"),
    (r"\s+", " "),
]
HEAVY = [
    (r"\bwithout\b", "w/o"), (r"\bwith\b", "w/"), (r" and ", " & "),
    (r"\bcooked\b", "ckd"), (r"\bboneless\b", "bnless"), (r"\bchocolate\b", "choc"),
    (r"\bvegetables?\b", "veg"), (r"\bprepared\b", "prep"), (r"\bfrozen\b", "frzn"),
    (r"\bregular\b", "reg"), (r"\bcommercial\b", "comm"), (r"\bcondensed\b", "cond"),
    (r"\bconcentrate\b", "conc"), (r"\bunprepared\b", "unprep"),
    (r"\bunsweetened\b", "unsweet"), (r"\bsweetened\b", "sweet"),
    (r"\bincluding\b", "incl"), (r"\bvitamins?\b", "vit"), (r"\bfortified\b", "fort"),
    (r"\bdehydrated\b", "dehyd"), (r"\bunenriched\b", "unenr"), (r"\benriched\b", "enr"),
    (r"\breduced\b", "red"), (r"\bpackage\b", "pkg"), (r"\bpowder\b", "pwd"),
    (r"\bartificial(ly)?\b", "artif"), (r"\bflavou?red\b", "flav"),
    (r"\boriginal\b", "orig"), (r"\btablespoons?\b", "tbsp"), (r"\bounces?\b", "oz"),
    (r"\bmedium\b", "med"), (r"\blarge\b", "lg"), (r"\bsmall\b", "sm"),
    (r"\bapproximately\b", "approx"), (r"\bready to eat\b", "RTE"),
    (r"\bready to serve\b", "RTS"), (r"\bready to drink\b", "RTD"),
    (r"\bmicrowaved\b", "microwave"), (r"\bcalories\b", "cal"),
    (r"\bpercent\b", "%"), (r"\bhome recipe\b", "homemade"),
    (r"\bunspecified\b", "unspec"), (r"\bcarbonated\b", "carb"),
    (r"\bbeverage\b", "bev"), (r"\bnonfat\b", "nonfat"),
    (r"\blow calorie\b", "low cal"), (r"\bpepper-types?\b", "pepper"), (r"\bmayonnaise\b", "mayo"),
    (r"\bsodium saccharin\b", "saccharin"),
]


def apply(rules, text):
    for pattern, repl in rules:
        text = re.sub(pattern, repl, text)
    return text.strip()


def split_parts(name, notes=False):
    # Long notes in brackets say little; short ones ("ribs 6-9") stay.  With
    # `notes`, a long note is kept as parts of the name: it may be all that
    # tells two foods apart ("Bologna (chicken, pork, beef)").
    def bracket(m):
        inner = m.group(1)
        if re.search(r"includes|USDA|formerly", inner, re.I):
            return ""
        if len(inner) > 14 or "," in inner:
            return ", " + inner if notes else ""
        return "(" + inner + ")"
    name = re.sub(r"\s*\(([^()]*)\)", lambda m: " " + bracket(m), name)
    name = name.replace(";", ",")
    parts = [apply(LIGHT, p) for p in name.split(",")]
    return [p for p in parts if p]


def capital(text):
    return text[:1].upper() + text[1:]


DANGLING = {"&", "and", "or", "with", "w/", "w/o", "without", "in", "of", "to", "from", "by", "than",
            "for", "the", "as", "at", "on"}


# Joining words whose next word alone says nothing ("w/ low" of "w/ low
# calorie sweetener"); "made from dried" still tells.
BRINGS_ONE = {"&", "and", "or", "with", "w/", "w/o", "without", "than"}


# Words that tell nothing once what follows them is cut off.
SAYS_NOTHING_ALONE = {"made", "prepared", "packed", "containing", "served", "topped", "added"}


def dangles(words):
    """Whether a head ends on a joining word or leaves a bracket open."""
    text = " ".join(words)
    return (bool(words) and words[-1].rstrip(",").lower() in DANGLING) or text.count("(") > text.count(")")


def flow_words(text, width):
    """Longest word-boundary head of text that fits width, and the rest.  A
    head does not end on a joining word ("and", "with")."""
    words = text.split(" ")
    n = 0
    while n < len(words) and len(" ".join(words[:n + 1])) <= width:
        n += 1
    if n == 0 and words[0]:
        # One word wider than the field ("Orange-strawberry-banana"): it
        # breaks after a hyphen, else at the width.
        cut = words[0].rfind("-", 0, width) + 1 or width
        return words[0][:cut], " ".join([words[0][cut:]] + words[1:]).strip()
    while n > 1 and (words[n - 1].rstrip(",").lower() in DANGLING or
                     " ".join(words[:n]).count("(") > " ".join(words[:n]).count(")")):
        n -= 1
    return " ".join(words[:n]), " ".join(words[n:])


def cut_words(text, width):
    """The head of text that fits width when the rest is left out: it ends
    neither on a joining word, nor inside a bracket, nor on the one word a
    joining word brought in ("w/ low" of "w/ low calorie sweetener")."""
    head, rest = flow_words(text, width)
    if not rest:
        return head
    words = head.split(" ")
    if len(words) > 2 and words[-2].rstrip(",").lower() in BRINGS_ONE:
        words = words[:-2]
    while len(words) > 1 and (dangles(words) or words[-1].lower() in ("other", "less", "more")):
        words.pop()
    if "(" in words[-1] and ")" not in words[-1] and len(words) > 1:
        words.pop()
    if len(words) == 1 and words[0].lower() in SAYS_NOTHING_ALONE:
        return ""              # "made" of "made with partially ..." tells nothing
    return " ".join(words).rstrip(",")


def fit_two_lines(parts):
    """DESCR1 and DESCR2 from the parts, breaking between parts when it can
    and between words otherwise; None when they do not fit."""
    whole = ", ".join(parts)
    if len(whole) <= DESCR_WIDTH:
        return whole, ""
    for k in range(len(parts) - 1, 0, -1):
        first = ", ".join(parts[:k])
        second = ", ".join(parts[k:])
        if len(first) + 1 <= DESCR_WIDTH and len(second) <= DESCR_WIDTH:
            return first + ",", second
    first, rest = flow_words(whole, DESCR_WIDTH)
    if first and len(rest) <= DESCR_WIDTH:
        return first, rest
    return None


def head_word(name):
    """The food's kind: the first part of its name that is not a class."""
    for pattern, repl in REWRITES:
        name = pattern.sub(repl, name)
    parts = split_parts(name)
    while len(parts) > 1 and parts[0] in DROP_HEADS:
        parts.pop(0)
    return parts[0].lower() if parts else ""


def name_parts(name, notes=False):
    """The parts of a source name the layout works on."""
    for pattern, repl in REWRITES:
        name = pattern.sub(repl, name)
    # "OSCAR MAYER. Bologna": the maker's name ends at a comma.
    name = re.sub(r"^([A-Z][A-Z' ]+)\. ", r"\1, ", name)
    return split_parts(name, notes)


def layout_name(name, keep=frozenset(), notes=False):
    """(ITEM, DESCR1, DESCR2) for a source name, in plain text (commas as
    ","); the parts in `keep` are kept even when they would say little."""
    parts = name_parts(name, notes)
    head = parts.pop(0)
    while parts and head in DROP_HEADS:
        head = parts.pop(0)
    parts = [p for p in parts if p in keep or (p not in SKIP_PARTS and not VITAMIN_NOTE.match(p))]
    if head in SUFFIX_HEADS and parts and not STATE.match(parts[0]):
        word = SUFFIX_HEADS[head]
        nxt = parts[0]
        named = nxt if word.lower() in nxt.lower() or SOUP_WORDS.search(nxt) \
            else nxt + " " + word
        if len(named) > ITEM_WIDTH:
            named = apply(HEAVY, named)
        if len(named) <= ITEM_WIDTH:
            # "Cookies, oatmeal" -> "Oatmeal cookies"
            head = named
            parts.pop(0)
        elif head == "Soup":
            # A soup's own name says it: "Beef broth or bouillon".
            head = parts.pop(0)
    elif head in JOIN_HEADS and parts:
        while parts and parts[0] in SKIP_PARTS and parts[0] not in keep:
            parts.pop(0)
        if parts and not STATE.match(parts[0]) and len(head + " " + parts[0]) <= ITEM_WIDTH:
            head = head + " " + parts.pop(0)
        # Cured pork is mostly ham: "Pork cured ham" says which.
        if head == "Pork cured" and parts and parts[0] == "ham":
            head = head + " " + parts.pop(0)
    parts = [p for p in parts if p in keep or p not in SKIP_PARTS]
    # "cooked, boiled" -> "boiled"
    parts = [p for i, p in enumerate(parts)
             if not (p == "cooked" and i + 1 < len(parts) and METHODS.match(parts[i + 1]))]
    # "boiled, drained" -> "boiled"; "canned, drained" stays.
    parts = [p for i, p in enumerate(parts)
             if not (p == "drained" and i > 0 and METHODS.match(parts[i - 1]))]
    item = capital(head)
    bracket = re.search(r"\s*(\([^()]*\))", item)
    if len(item) > ITEM_WIDTH and bracket:
        # "Pigeon peas (red gram)": the note goes to the descriptions.
        item = (item[:bracket.start()] + item[bracket.end():]).strip()
        parts.insert(0, bracket.group(1))
    if len(item) > ITEM_WIDTH:
        item = capital(apply(HEAVY, item))
    if len(item) > ITEM_WIDTH:
        item, rest = flow_words(item, ITEM_WIDTH)
        parts.insert(0, rest)
    descr = fit_descriptions(parts, keep)
    return item, descr[0], descr[1]


def shown_text(layout):
    """What a user reads of a layout: its words, whatever the case, the
    punctuation and the line they stand on ("Soft drink | cola" reads like
    "Soft drink cola")."""
    return " ".join(re.findall(r"[a-z0-9]+", " ".join(layout).lower()))


# The layout of every food, made by prepare_layouts.
LAYOUTS = {}


def prepare_layouts(foods):
    """Lays out every food's name.  Foods of one chart that would read
    alike are laid out again keeping the parts of their names that the
    others lack ("meat and skin" against "meat only", "heavy syrup"
    against "water pack").  A name that reads more like another food of
    the source than its own keeps the words that change the energy, and
    the layout starts again from there."""
    base = {f.uid: frozenset() for f in foods}
    words = SourceWords(foods)
    for _ in range(6):
        lay_out_charts(foods, base)
        if not keep_what_tells(foods, base, words):
            break
    choose_telling_layouts(foods, base, words)


def choose_telling_layouts(foods, base, words):
    """A name that still reads like another food takes the first of its
    other layouts that reads as its own and like no other food of its
    chart: its plain one, or one keeping a telling part."""
    by_chart = {}
    for food in foods:
        by_chart.setdefault(chart_of(food) or OTHER.stem, []).append(food)
    for chart in sorted(by_chart):
        shown = {}
        for f in by_chart[chart]:
            shown.setdefault(shown_text(LAYOUTS[f.uid]), set()).add(f.uid)
        for f in by_chart[chart]:
            flagged = bool(words.reads_like(f.uid, LAYOUTS[f.uid]))
            first = first_energy_words(f, words)
            had = len(first & reading_words(" ".join(LAYOUTS[f.uid])))
            if not flagged and had == len(first):
                continue
            parts = name_parts(f.name, True)
            now = reading_words(" ".join(LAYOUTS[f.uid]))
            # The parts the line leaves out, most telling first; up to
            # three of them kept, with or without what the chart needed.
            missing = sorted((importance(p, i), p) for i, p in enumerate(parts)
                             if reading_words(chart_wording([p])) - now)
            missing = [p for _, p in missing][:7]
            trials = [frozenset(), base[f.uid]]
            for n in (1, 2, 3):
                for combo in itertools.combinations(missing, n):
                    trials += [base[f.uid] | set(combo), frozenset(combo)]
            # Of the layouts that read as the food's own, the one that
            # shows most of its telling words.
            # None may leave out a word that changes the energy the line
            # shows now ("lean & fat" for "heated").
            energy = energy_words(f, LAYOUTS[f.uid], words)
            told_now = len(now & words.telling[f.uid])
            best = None
            for n, keep in enumerate(trials):
                layout = layout_name(f.name, keep, needs_notes(f.name, keep))
                text = shown_text(layout)
                if shown.get(text, set()) - {f.uid} or not energy <= reading_words(" ".join(layout)) \
                        or any(dangles(t.split(" ")) for t in layout if t) or words.reads_like(f.uid, layout):
                    continue
                seen = reading_words(" ".join(layout))
                score = (len(seen & first), len(seen & words.telling[f.uid]))
                if not flagged and score[0] <= had or score[1] < told_now:
                    # A name that reads as its own changes only to show more
                    # of the light family, syrup or cooking; none tells less.
                    continue
                if best is None or score > best[0]:
                    best = (score, layout)
            if best:
                layout = best[1]
                shown[shown_text(LAYOUTS[f.uid])].discard(f.uid)
                shown.setdefault(shown_text(layout), set()).add(f.uid)
                LAYOUTS[f.uid] = layout


def lay_out_charts(foods, base):
    by_chart = {}
    for food in foods:
        by_chart.setdefault(chart_of(food) or OTHER.stem, []).append(food)
    for chart in sorted(by_chart):
        foods_of = by_chart[chart]
        keeps = {f.uid: base[f.uid] for f in foods_of}
        notes = {f.uid: needs_notes(f.name, base[f.uid]) for f in foods_of}
        for food in foods_of:
            LAYOUTS[food.uid] = layout_name(food.name, keeps[food.uid], notes[food.uid])
        # Keeping a part can make a food read like a third one; each round
        # adds what tells the foods of every group that still reads alike
        # apart, until no group changes.
        for _ in range(20):
            alike = {}
            for food in foods_of:
                alike.setdefault(shown_text(LAYOUTS[food.uid]), []).append(food)
            changed = False
            for group in alike.values():
                if len(group) < 2:
                    continue
                sets = {f.uid: set(name_parts(f.name, notes[f.uid])) for f in group}
                common = set.intersection(*sets.values())
                if all(sets[f.uid] <= common for f in group):
                    # Nothing but a long note in brackets tells them apart.
                    for f in group:
                        notes[f.uid] = True
                    sets = {f.uid: set(name_parts(f.name, True)) for f in group}
                    common = set.intersection(*sets.values())
                for f in group:
                    keep = keeps[f.uid] | (sets[f.uid] - common)
                    if keep != keeps[f.uid] or notes[f.uid] and LAYOUTS[f.uid] != layout_name(f.name, keep, True):
                        keeps[f.uid] = keep
                        LAYOUTS[f.uid] = layout_name(f.name, keep, notes[f.uid])
                        changed = True
            if not changed:
                break
        # Foods that still read alike had the parts that tell them apart
        # left out for room: those parts take the second line.
        told = {}
        before = {f.uid: LAYOUTS[f.uid] for f in foods_of}
        for _ in range(5):
            alike = {}
            for food in foods_of:
                alike.setdefault(shown_text(LAYOUTS[food.uid]), []).append(food)
            groups = [g for g in alike.values() if len(g) > 1]
            if not groups:
                break
            for group in groups:
                tell_apart(group, told, before)


# ---------------------------------------------------------------------------
# Names that read like another food.  A user reads an item by its words;
# the item reads like the source food whose name shares the most words
# with it, and of two that share as many, like the one whose telling words
# it leaves out fewer of.  Words are compared in the charts' own wording:
# each source name counts with its words before and after the
# abbreviations ("without" and "w/o", "ready to serve" and "RTS"),
# whatever the case, the punctuation and a plural "s".

NOT_COUNTED = {"and", "&", "or", "in", "of", "to", "from", "by", "than", "for", "the", "as", "at",
               "on", "a"}


def reading_words(text):
    """The words of a text as the names are compared: lower case, no
    joining words, a plural "s" taken off."""
    out = set()
    for w in re.findall(r"[a-z0-9/&%']+", text.lower()):
        w = w.strip("'")
        if not w or w in NOT_COUNTED:
            continue
        if len(w) > 3 and w.endswith("ies"):
            w = w[:-3] + "y"
        elif len(w) > 3 and w.endswith("s") and not w.endswith("ss"):
            w = w[:-1]
        out.add(w)
    return out


def chart_wording(parts):
    """The parts of a name as a line may show them: as they are, heavily
    abbreviated, and with a class word turned round ("Ice creams" is "ice
    cream")."""
    text = ", ".join(parts) + " " + " ".join(apply(HEAVY, p) for p in parts)
    if parts and parts[0] in SUFFIX_HEADS:
        text += " " + SUFFIX_HEADS[parts[0]]
    return text


class SourceWords:
    """Every source food's words, and its telling ones (not the parts a
    name leaves out as saying nothing: "all grades", "separable", a
    vitamin note, "boneless", "cooked" before the method), with an index
    from word to food."""

    def __init__(self, foods):
        self.all = {}
        self.telling = {}
        self.index = {}
        for f in foods:
            parts = name_parts(f.name, True)
            self.all[f.uid] = reading_words(chart_wording(parts))
            told = [p for p in name_parts(f.name)
                    if p not in SKIP_PARTS and not VITAMIN_NOTE.match(p) and not LOW_PARTS.match(p)]
            # "cooked, roasted" tells "roasted", as the names show it.
            told = [p for i, p in enumerate(told)
                    if not (p == "cooked" and i + 1 < len(told) and METHODS.match(told[i + 1]))]
            self.telling[f.uid] = reading_words(chart_wording(told))
            for w in self.all[f.uid]:
                self.index.setdefault(w, set()).add(f.uid)

    def score(self, uid, shown):
        return (len(shown & self.all[uid]), -len(self.telling[uid] - shown))

    def reads_like(self, uid, layout):
        """The other source foods the layout of food `uid` reads more like
        than its own."""
        shown = reading_words(" ".join(layout))
        own = self.score(uid, shown)
        if own[0] == len(shown):
            # A food that reads closer shares every shown word.
            postings = [self.index.get(w, set()) for w in shown]
            rivals = set.intersection(*postings) if postings else set()
        else:
            rivals = set()
            for w in shown:
                rivals |= self.index.get(w, set())
        return sorted(u for u in rivals if u != uid and self.score(u, shown) > own)


# The words that change the energy, most telling first: the light and
# sugar-free family; with or without syrup, oil, skin or bone; the
# cooking; the product's own name; the cut.
ENERGY_WORDS = [
    re.compile(r"\b(low|lowfat|reduced|red|diet|light|lite|sugar-free|sugar free|no sugar|"
               r"unsweetened|unsweet|sweetened|sweet|sugar|fat-free|fat free|nonfat|skim|calories?|cal|"
               r"extra lean|regular|reg)\b", re.I),
    re.compile(r"\b(syrup|oil|skin|bone|boneless|bone-in|bnless|water pack|juice pack|packed)\b", re.I),
    re.compile(r"^(raw|cooked|ckd|fried|roasted|unheated|heated|dried|dehydrated|dry)\b|" + METHODS.pattern[1:],
               re.I),
]
CUT_WORDS = re.compile(r"\b(lean|fat|end|ribs?|loin|round|chuck|shank|breast|thigh|leg|wing|"
                       r"steak|roast|fillet|meat)\b", re.I)


def importance(part, position):
    for rank_, pattern in enumerate(ENERGY_WORDS):
        if pattern.search(part):
            return (rank_, position)
    if is_brand(part):
        return (3, position)
    if CUT_WORDS.search(part):
        return (4, position)
    return (5, position)


def first_energy_words(food, words):
    """The telling words of a food's name of the three most telling kinds:
    the light family, syrup, oil, skin or bone, the cooking."""
    out = set()
    for i, p in enumerate(name_parts(food.name)):
        if importance(p, i)[0] < 3:
            out |= reading_words(chart_wording([p]))
    return out & words.telling[food.uid]


def energy_words(food, layout, words):
    """The words of a layout that change the energy of the food most: the
    light family, syrup, oil, skin or bone, the cooking."""
    energy = set()
    for i, p in enumerate(name_parts(food.name, True)):
        if importance(p, i)[0] < 3:
            energy |= reading_words(chart_wording([p]))
    return energy & reading_words(" ".join(layout)) & words.telling[food.uid]


def needs_notes(name, keep):
    """Whether a part to keep is a long note in brackets."""
    return bool(keep - set(name_parts(name)))


def keep_what_tells(foods, base, words):
    """Adds to `base` the part of each name whose layout reads more like
    another source food than its own, most telling first, until the
    layout reads as its own or nothing more helps.  Whether any changed."""
    changed = False
    for food in foods:
        layout = LAYOUTS[food.uid]
        rivals = words.reads_like(food.uid, layout)
        if not rivals:
            continue
        shown = reading_words(" ".join(layout))
        parts = name_parts(food.name, True)
        # The parts a rival lacks, or that the line does not show yet.
        candidates = []
        for i, p in enumerate(parts):
            pw = reading_words(chart_wording([p]))
            if p in base[food.uid] or not pw or pw <= shown:
                continue
            if all(pw <= words.all[r] for r in rivals) and not (pw - shown):
                continue
            candidates.append((importance(p, i), p))
        candidates.sort()
        keep = set(base[food.uid])
        best = len(rivals)
        for _, p in candidates:
            trial = frozenset(keep | {p})
            left = words.reads_like(food.uid, layout_name(food.name, trial, needs_notes(food.name, trial)))
            if len(left) < best or len(left) == best and importance(p, 0)[0] in (2, 3):
                # A part that changes the energy stays even when the name
                # needs another one too ("sm end" and "lean & fat").
                keep = set(trial)
                best = len(left)
            if not left:
                break
        if frozenset(keep) != base[food.uid]:
            base[food.uid] = frozenset(keep)
            changed = True
    return changed


def tell_apart(group, told, before):
    """Lays out foods that read alike with what each has that the others
    lack in place of their last line ("Instant Grits | w/ Redeye Gravy").
    `told` holds the parts each food already shows that way, `before` the
    layouts they had."""
    parts_of = {f.uid: name_parts(f.name, True) for f in group}
    common = set.intersection(*(set(p) for p in parts_of.values()))
    for f in group:
        told[f.uid] = told.get(f.uid, set()) | (set(parts_of[f.uid]) - common)
    extra = {f.uid: ", ".join(p for p in parts_of[f.uid] if p in told[f.uid]) for f in group}
    if all(extra.values()):
        # Words every one of them starts with say nothing between them.
        words = [extra[f.uid].split(" ") for f in group]
        n = 0
        while all(len(w) > n + 1 and w[n] == words[0][n] for w in words):
            n += 1
        # ... up to a joining word: "with Redeye Gravy", "and bacon".
        m = n
        while m > 0 and any(w[m].lower() not in DANGLING for w in words):
            m -= 1
        n = m if m >= 2 else n
        if n < 2 or any(x.endswith(",") for x in words[0][:n]):
            n = 0
        for f, w in zip(group, words):
            extra[f.uid] = " ".join(w[n:])
    for f in group:
        text = apply(HEAVY, extra[f.uid]).strip(", ")
        if not text:
            continue
        item = LAYOUTS[f.uid][0]
        if text.lower().startswith(item.lower() + " "):
            text = text[len(item) + 1:]      # the item name says it already
        context = before[f.uid][1].rstrip(",")
        parts = text.split(", ")
        fit = (context and fit_two_lines([context] + parts)) or fit_two_lines(parts)
        if not fit:
            # Too long: the low parts told in an earlier round go first
            # ("bnless" when this group differs in fat and method).
            now = {apply(HEAVY, q) for q in set(parts_of[f.uid]) - common}
            short = [q for q in parts if q in now or not (LOW_PARTS.match(q) or q == "bnless")]
            fit = (context and fit_two_lines([context] + short)) or fit_two_lines(short)
        if not fit:
            first, rest = flow_words(text, DESCR_WIDTH)
            fit = first, cut_words(rest, DESCR_WIDTH)
        LAYOUTS[f.uid] = (item,) + tuple(fit)


def fit_descriptions(parts, keep=frozenset()):
    """DESCR1 and DESCR2 out of the parts.  Parts in `keep` tell the food
    apart from another that would read alike: they are dropped last."""
    kept = [p in keep for p in parts]
    parts = list(parts)
    heavy = False
    while True:
        fit = fit_two_lines(parts)
        if fit:
            return fit
        if not heavy:
            parts = [apply(HEAVY, p) for p in parts]
            heavy = True
            continue
        # Drop the least telling part: first a low-value one, else the one
        # before the last (the first and the last say most: kind and state);
        # a part that tells the food apart only when nothing else is left.
        free = [i for i in range(len(parts)) if not kept[i]]
        low = [i for i in free if LOW_PARTS.match(parts[i])]
        if low:
            drop = low[-1]
        elif any(kept) and free and len(parts) > 1:
            # The free part that changes the energy least goes first.
            before_last = [i for i in free if i < len(parts) - 1]
            drop = before_last[-1] if before_last else free[-1]
        elif len(parts) > 2:
            drop = len(parts) - 2
        elif len(parts) == 2:
            first = cut_words(parts[0], DESCR_WIDTH - 1)
            if not first:
                return cut_words(parts[1], DESCR_WIDTH), ""
            return first + ",", cut_words(parts[1], DESCR_WIDTH)
        else:
            first, rest = flow_words(parts[0], DESCR_WIDTH)
            return first, cut_words(rest, DESCR_WIDTH)
        parts.pop(drop)
        kept.pop(drop)


# ---------------------------------------------------------------------------
# Portions

UNIT_NAMES = {
    "cup": "cup", "cups": "cup", "fl oz": "fl oz", "oz": "oz", "tbsp": "tbsp",
    "tablespoon": "tbsp", "tsp": "tsp", "teaspoon": "tsp", "medium": "medium",
    "large": "large", "small": "small", "slice": "slice", "slices": "slice",
    "piece": "piece", "serving": "serving", "nlea serving": "serving", "stick": "stick",
    "pat": "pat", "patty": "patty", "link": "link", "fillet": "fillet", "steak": "steak",
    "chop": "chop", "bar": "bar", "cookie": "cookie", "cracker": "cracker",
    "muffin": "muffin", "bagel": "bagel", "roll": "roll", "biscuit": "biscuit",
    "pancake": "pancake", "waffle": "waffle", "tortilla": "tortilla", "fruit": "fruit",
    "sandwich": "sandwich", "burrito": "burrito", "taco": "taco", "can": "can",
    "bottle": "bottle", "packet": "packet", "scoop": "scoop", "each": "each",
    "item": "item", "spear": "spear", "stalk": "stalk", "leaf": "leaf", "ear": "ear",
    "jigger": "jigger", "doughnut": "doughnut", "order": "order", "pastry": "pastry",
    "pieces": "piece", "breast": "breast", "thigh": "thigh", "drumstick": "drumstick",
    "wing": "wing", "leg": "leg", "croissant": "croissant", "enchilada": "enchilada",
    "sundae": "sundae", "strip": "strip", "portion": "portion", "egg": "egg",
    "frank": "frank", "package": "package", "envelope": "envelope", "box": "box",
    "pie": "pie", "pizza": "pizza", "cake": "cake", "fillets": "fillet",
    "links": "link", "frankfurter": "frank", "patties": "patty", "cookies": "cookie", "crackers": "cracker",
}
PLURALS = {"cup": "cups", "slice": "slices", "piece": "pieces", "link": "links",
           "patty": "patties", "cookie": "cookies", "cracker": "crackers", "strip": "strips",
           "stalk": "stalks", "spear": "spears", "leaf": "leaves", "wing": "wings",
           "muffin": "muffins", "roll": "rolls", "biscuit": "biscuits", "pancake": "pancakes",
           "waffle": "waffles", "egg": "eggs", "fillet": "fillets", "bar": "bars",
           "can": "cans", "packet": "packets", "serving": "servings", "frank": "franks"}
SIZE_AFTER_COMMA = re.compile(r"^[a-z -]+,\s*(medium|large|small)\b")


def unit_of(name):
    """The portion unit a measure's name starts with ("cup chopped" -> cup,
    "artichoke, medium" -> medium), or None."""
    low = name.lower().strip()
    words = re.findall(r"[a-z]+", low)
    if not words:
        return None
    if len(words) >= 2 and words[0] + " " + words[1] in UNIT_NAMES:
        return UNIT_NAMES[words[0] + " " + words[1]]
    if words[0] in UNIT_NAMES:
        return UNIT_NAMES[words[0]]
    m = SIZE_AFTER_COMMA.match(low)
    return m.group(1) if m else None
IN_BRACKETS = re.compile(r"\(\s*(\d+(?:\.\d+)?)\s*(fl oz|oz)\s*\)|serving\s+(\d+(?:\.\d+)?)\s*(fl oz|oz)\b")


OUNCE_GRAMS = Decimal("28.35")
FLUID_OUNCE_GRAMS = Decimal("29.57")    # of water


def weight_agrees(unit, amount, grams):
    """Whether a measure in ounces or fluid ounces weighs what it says (the
    source has a few that do not, such as "oz (3 oz)" at 28.35 g)."""
    per = OUNCE_GRAMS if unit == "oz" else FLUID_OUNCE_GRAMS
    ratio = grams / (amount * per)
    return (Decimal("0.9") <= ratio <= Decimal("1.1")) if unit == "oz" else \
        (Decimal("0.6") <= ratio <= Decimal("1.6"))


SMALL_SIZES = re.compile(r"\b(mini|miniature|fun size|snack size|bite size|bite-size)\b", re.I)


def portion_candidates(food):
    """(unit key, QUA, UNITS, grams) for every usable measure, source order."""
    out = []
    for amount, name, grams in food.measures:
        if SMALL_SIZES.search(name):
            continue           # "bar, miniature": the plain size is the one
        qua = amount_text(amount)
        grams = Decimal(grams)
        unit = unit_of(name)
        if unit in ("oz", "fl oz") and not weight_agrees(unit, Decimal(amount), grams):
            unit = None
        if unit and qua:
            out.append((unit, qua, unit, grams))
            if unit == "oz" and qua == "3":
                out.append(("3oz", qua, unit, grams))
            if unit == "oz" and Decimal(amount) > 3:
                # "16 oz" of smoked sausage is a pack, not a helping: one
                # ounce of it, 28.35 g like every ounce the source does not
                # weigh itself.
                out.append((unit, "1", unit, OUNCE_GRAMS))
            if unit == "fl oz" and Decimal(amount) >= 4:
                out.append(("fl oz4", qua, unit, grams))
            if unit == "cup" and Decimal(amount) <= Decimal("0.5"):
                out.append(("cup.5", qua, unit, grams))
            if unit == "cup" and qua == "1":
                # A quarter cup, the usual helping of a sauce or gravy.
                out.append(("cup.5", ".25", unit, grams / 4))
        b = IN_BRACKETS.search(name)
        if b and Decimal(amount) == 1:
            n = b.group(1) or b.group(3)
            u = b.group(2) or b.group(4)
            nq = amount_text(n)
            if nq and (u == "fl oz" or Decimal(n) <= 4) and weight_agrees(u, Decimal(n), grams):
                out.append((u, nq, u, grams))
                if u == "oz" and nq == "3":
                    out.append(("3oz", nq, u, grams))
                if u == "fl oz" and Decimal(n) >= 4:
                    out.append(("fl oz4", nq, u, grams))
    # Three ounces (3 x 28.35 g), the usual portion of meat and fish.
    out.append(("3oz", "3", "oz", OUNCE_GRAMS * 3))
    return out


def values(food, grams):
    """The eight nutrient fields for a portion of the given grams."""
    def scaled(name):
        v = food.nutrients.get(name)
        return None if v is None else v * grams / 100
    fields = []
    for name, places, width in (("Energy", 0, NUMBER_WIDTH), ("Protein", 1, NUMBER_WIDTH),
                                ("Carbs", 1, NUMBER_WIDTH), ("Fat", 1, NUMBER_WIDTH),
                                ("Cholesterol", 0, NUMBER_WIDTH), ("Sodium", 0, NUMBER_WIDTH),
                                ("Potassium", 0, NUMBER_WIDTH), ("Fiber", 1, FIB_WIDTH)):
        v = scaled(name)
        if v is None:
            fields.append("")            # not known for this food
        elif places == 0:
            fields.append(number_text(v, 0))
        else:
            fields.append(fitted(v, width))
    return fields


def fits(fields):
    return all(len(t) <= NUMBER_WIDTH for t in fields[:7]) and len(fields[7]) <= FIB_WIDTH


# Foods whose usual portion is not their chart's.
PORTION_OVERRIDES = [
    (re.compile(r"\bbacon\b", re.I), ["slice"]),
    (re.compile(r"^(Strawberries|Blueberries|Raspberries|Blackberries|Boysenberries|"
                r"Mulberries|Gooseberries|Cranberries|Cherries|Grapes)\b"), ["cup"]),
]


def choose_portion(food, chart):
    """(QUA, UNITS, grams): the first preferred unit whose portion stays
    under the chart's calorie cap, else the smallest such portion, else
    100 grams."""
    cands = portion_candidates(food)
    kcal = food.nutrients["Energy"]
    units = list(chart.units)
    for pattern, first in PORTION_OVERRIDES:
        if pattern.search(food.name):
            units = first + units
    usable = [c for c in cands if fits(values(food, c[3]))]
    # A measure of one unit ("1 cup") before its fractions and multiples.
    usable.sort(key=lambda c: c[1] != "1")
    for unit in units:
        for key, qua, name, grams in usable:
            if key == unit and kcal * grams / 100 <= chart.kcal_cap:
                return qua, name, grams
    preferred = [c for c in usable if c[0] in units]
    if preferred:
        key, qua, name, grams = min(preferred, key=lambda c: c[3])
        return qua, name, grams
    household = household_portion(food, chart)
    if household:
        return household
    # No household measure: a weight, as small as the columns need (bouillon
    # powder holds 24 g of sodium in 100 g).
    for qua, name, grams in (("100", "grams", Decimal(100)), ("1", "oz", OUNCE_GRAMS),
                             ("10", "grams", Decimal(10)), ("1", "gram", Decimal(1))):
        if fits(values(food, grams)):
            return qua, name, grams
    raise ValueError("no portion of %s fits the columns" % food.uid)


# Units of the source's other household measures, as UNITS shows them.
MEASURE_UNITS = {
    "fluid ounce": "fl oz", "fluid ounces": "fl oz", "fl oz": "fl oz", "ounce": "oz", "ounces": "oz",
    "container": "cont", "containers": "cont", "drumstick": "drumstk", "submarine": "sub",
    "chimichanga": "chimi", "pieces": "piece", "tablespoons": "tbsp", "teaspoons": "tsp",
    "croissant": "croissnt", "enchilada": "enchilad", "enchirito": "enchirit", "links": "link",
    "slices": "slice",
}
# Measures that are a whole package: taken only when the source has no
# smaller one.
WHOLE_PACKAGES = {"package", "box", "can", "cont", "block", "lb", "pouch", "bottle", "jar", "bag",
                  "carton", "tub", "pie", "recipe", "loaf", "cake"}
NOT_UNITS = {"ml", "g", "gram", "grams", "kg", "l", "liter", "unit", "portion", "oz"}


def measure_unit(name):
    """UNITS for a source measure's name ("fluid ounce" -> "fl oz",
    "breast, bone and skin removed" -> "breast"), or None."""
    words = re.findall(r"[a-z]+", name.lower())
    if not words:
        return None
    for n in (2, 1):
        key = " ".join(words[:n])
        if len(words) >= n and key in MEASURE_UNITS:
            return MEASURE_UNITS[key]
    unit = unit_of(name) or words[0]
    if unit in NOT_UNITS and unit != unit_of(name):
        return None
    return unit if len(unit) <= UNITS_WIDTH else None


def household_portion(food, chart):
    """(QUA, UNITS, grams) of the source's own household measure when none
    in the chart's units serves: the first that fits the columns, a single
    serving before a whole package."""
    choices = []
    for amount, name, grams in food.measures:
        if SMALL_SIZES.search(name):
            continue
        qua = amount_text(amount)
        unit = measure_unit(name)
        grams = Decimal(grams)
        if not unit:
            continue
        if not qua and unit in WHOLE_PACKAGES and Decimal(amount) < 1:
            # ".167 box (NLEA serving)": the part of a package the source
            # gives is one serving.
            qua, unit, amount = "1", "serving", "1"
        elif not qua:
            # ".333 cup", "3.527 oz": one of the unit instead (an ounce
            # weighs 28.35 g, whatever the source's measure rounds to).
            agrees = unit != "oz" or weight_agrees(unit, Decimal(amount), grams)
            qua, grams = "1", OUNCE_GRAMS if unit == "oz" and agrees else grams / Decimal(amount)
            amount = "1"
        if unit in ("oz", "fl oz") and not weight_agrees(unit, Decimal(amount), grams):
            continue
        if not fits(values(food, grams)):
            continue
        package = unit in WHOLE_PACKAGES
        if package and food.nutrients["Energy"] * grams / 100 > chart.kcal_cap:
            continue           # a whole package of frosting is no helping
        # "potato medium (2-1/4" to 3-1/4" dia)" before "potato large": the
        # middle size is the usual helping.
        medium = not package and qua == "1" and unit not in ("fl oz", "oz", "cup", "tbsp", "tsp") \
            and bool(re.search(r"\bmedium\b", name.lower()))
        if medium:
            unit = "medium"
        choices.append((package, not medium, qua, unit, grams))
    if not choices:
        return None
    choices.sort(key=lambda c: c[:2])
    _, _, qua, unit, grams = choices[0]
    return qua, unit, grams


def portion(food, chart):
    qua, units, grams = choose_portion(food, chart)
    if Decimal(qua) > 1 and units in PLURALS:
        units = PLURALS[units]
    assert len(qua) <= QUA_WIDTH and len(units) <= UNITS_WIDTH, (qua, units)
    return qua, units, grams


# ---------------------------------------------------------------------------
# Building the charts

def food_fields(food, chart):
    item, d1, d2 = LAYOUTS.get(food.uid) or layout_name(food.name)
    # A savoury snack keeps the snack portions of its group ("1 oz" of
    # chips, "1 cake"), not the 3 oz of the meats or the cup of vegetables.
    qua, units, grams = portion(food, CHART_BY_STEM["sugar" if savoury_snack(food) else chart])
    texts = [store_text(t) for t in (item, d1, d2, qua, units)]
    fields = texts + values(food, grams)
    check_widths(fields)
    return fields, grams


def check_widths(fields):
    """Every field fits its column of the food list."""
    widths = [ITEM_WIDTH, DESCR_WIDTH, DESCR_WIDTH, QUA_WIDTH, UNITS_WIDTH] + \
        [NUMBER_WIDTH] * 7 + [FIB_WIDTH]
    for text, width in zip(fields, widths):
        if len(text) > width:
            raise ValueError("%r is wider than %d in %r" % (text, width, fields))


def alike_key(fields):
    """Two items a user cannot tell apart: the same words in any order
    ("single, lg patty" and "lg, single patty") and the same portion and
    values."""
    words = tuple(sorted(shown_text([f.replace(COMMA_CODE, ",") for f in fields[:3]]).split()))
    return ("alike", words) + tuple(fields[3:])


def sort_key(fields):
    return tuple(f.lower() for f in fields[:3]) + tuple(fields[3:5])


KIND_WEIGHT = 2.5
REPEAT_COST = 2


def select(foods, chart):
    """At most MAX_ITEMS foods of a chart, generic foods before brand-name
    and institutional ones.  Foods are grouped by their kind (the first part
    of the name: "Potatoes", "Beans" ...)."""
    seen = set()
    candidates = []
    for food in foods:
        if chart_of(food) != chart:
            continue
        t = tier(food)
        if t is None:
            continue
        candidates.append((t, rank(food, chart), food.name, food.uid, food))
    candidates.sort(key=lambda c: c[:4])
    entries = []
    for t, r, _, uid, food in candidates:
        fields, grams = food_fields(food, chart)
        text = tuple(f.lower() for f in fields[:3])
        if text in seen or alike_key(fields) in seen:
            continue               # another food already shows as this line
        seen.add(text)
        seen.add(alike_key(fields))
        entries.append((t, r, food, fields, grams))
    # A kind the source lists many foods of is a common one; each further
    # food of the same kind counts a little less than the one before.
    # The savoury snacks a user looked for among the sweets come first: a
    # chart full of its own foods would otherwise leave them to the search.
    chosen = [e for e in entries if savoury_snack(e[2])]
    entries = [e for e in entries if not savoury_snack(e[2])]
    for t in (0, 1):
        groups = {}
        for e in entries:
            if e[0] == t:
                groups.setdefault(head_word(e[2].name), []).append(e)
        scored = []
        for k, group in groups.items():
            common = KIND_WEIGHT * math.log2(len(group))
            repeats = {}
            for e in group:
                # The foods shown under one item name ("Beans kidney").
                i = repeats.get(e[3][0].lower(), 0)
                repeats[e[3][0].lower()] = i + 1
                scored.append((e[1] + REPEAT_COST * i - common, e[2].name, e[2].uid, e))
        scored.sort(key=lambda x: x[:3])
        chosen += [x[3] for x in scored[:MAX_ITEMS - len(chosen)]]
    chosen.sort(key=lambda e: sort_key(e[3]))
    return chosen


# ---------------------------------------------------------------------------
# Further charts: every food of the source that none of the standard charts
# holds, for the search.  They are listed in the generic index after the
# standard charts and never shown in the menu.

FURTHER_STEM = "more%02d"
FURTHER_TITLE = "More foods %d"


def further_charts(foods, placed):
    """Lists of (food number, item fields), at most MAX_ITEMS each: the foods not in
    `placed` in the order of the standard charts they belong with (the
    others last), each list sorted like a standard chart.  Every food's
    fields, portion and values follow the rules of its own chart."""
    order = {c.stem: i for i, c in enumerate(CHARTS)}
    order[OTHER.stem] = len(CHARTS)
    rest = []
    written = set()
    for food in sorted(foods, key=lambda f: f.uid):
        if food.uid in placed:
            continue
        chart = chart_of(food) or OTHER.stem
        fields = food_fields(food, chart)[0]
        # A food that would read and count exactly like one already written
        # is that food to the user: it is written once.
        if alike_key(fields) in written:
            continue
        written.add(alike_key(fields))
        rest.append((order[chart], sort_key(fields), food.uid, fields))
    rest.sort(key=lambda r: r[:3])
    charts = []
    for start in range(0, len(rest), MAX_ITEMS):
        chunk = rest[start:start + MAX_ITEMS]
        chunk.sort(key=lambda r: (r[1], r[2]))
        charts.append([(r[2], r[3]) for r in chunk])
    return charts


def header(text):
    line = store_text(text)
    assert not (set(line) & FORBIDDEN) and not line.startswith("\x0e")
    return line


def write_lines(path, lines):
    data = "".join(line + "\r\n" for line in lines).encode("latin-1")
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Exercise: (activity, intensity, MET) from the Compendium of Physical
# Activities.  Calories for 30 minutes at 150 lb = MET x 68.04 kg x 0.5 h.

EXERCISES = [
    ("Aerobic dance", "low impact", "5.0"),
    ("Aerobic dance", "high impact", "7.3"),
    ("Aerobic step", "6-8 inch step", "7.5"),
    ("Basketball", "shooting baskets", "4.5"),
    ("Basketball", "general", "6.5"),
    ("Basketball", "game", "8.0"),
    ("Bicycling", "under 10 mph easy", "4.0"),
    ("Bicycling", "10-11.9 mph light", "6.8"),
    ("Bicycling", "12-13.9 mph medium", "8.0"),
    ("Bicycling", "14-15.9 mph fast", "10.0"),
    ("Bowling", "general", "3.0"),
    ("Calisthenics", "moderate", "3.8"),
    ("Calisthenics", "vigorous", "8.0"),
    ("Canoeing", "leisure", "3.5"),
    ("Dancing", "ballroom slow", "3.0"),
    ("Dancing", "ballroom fast", "5.5"),
    ("Elliptical trainer", "moderate", "5.0"),
    ("Gardening", "general", "3.8"),
    ("Golf", "using power cart", "3.5"),
    ("Golf", "walking with clubs", "4.3"),
    ("Hiking", "cross country", "6.0"),
    ("Horseback riding", "general", "5.5"),
    ("Housework", "cleaning moderate", "3.5"),
    ("Jumping rope", "slow", "8.8"),
    ("Jumping rope", "moderate", "11.8"),
    ("Mowing lawn", "power mower walking", "5.5"),
    ("Raking lawn", "general", "3.8"),
    ("Rowing machine", "moderate", "7.0"),
    ("Rowing machine", "vigorous", "8.5"),
    ("Running", "5 mph (12 min/mile)", "8.3"),
    ("Running", "6 mph (10 min/mile)", "9.8"),
    ("Running", "7 mph (8.5 min/mi)", "11.0"),
    ("Running", "8 mph (7.5 min/mi)", "11.8"),
    ("Running", "10 mph (6 min/mile)", "14.5"),
    ("Shoveling snow", "by hand", "6.0"),
    ("Skating", "ice general", "7.0"),
    ("Skating", "roller", "7.0"),
    ("Skiing", "downhill moderate", "5.3"),
    ("Skiing", "cross-country mod.", "9.0"),
    ("Soccer", "casual", "7.0"),
    ("Soccer", "competitive", "10.0"),
    ("Stair climbing", "machine general", "9.0"),
    ("Stationary bicycle", "light", "3.5"),
    ("Stationary bicycle", "moderate", "6.8"),
    ("Stationary bicycle", "vigorous", "8.8"),
    ("Swimming", "leisurely", "6.0"),
    ("Swimming", "backstroke", "4.8"),
    ("Swimming", "breaststroke", "5.3"),
    ("Swimming", "laps slow", "5.8"),
    ("Swimming", "laps fast", "9.8"),
    ("Table tennis", "general", "4.0"),
    ("Tennis", "doubles", "6.0"),
    ("Tennis", "general", "7.3"),
    ("Tennis", "singles", "8.0"),
    ("Volleyball", "non-competitive", "3.0"),
    ("Volleyball", "beach", "8.0"),
    ("Walking", "2.0 mph slow", "2.8"),
    ("Walking", "2.5 mph", "3.0"),
    ("Walking", "3.0 mph moderate", "3.5"),
    ("Walking", "3.5 mph brisk", "4.3"),
    ("Walking", "4.0 mph very brisk", "5.0"),
    ("Walking", "uphill 3.5 mph", "6.0"),
    ("Water aerobics", "general", "5.5"),
    ("Weight lifting", "light or moderate", "3.5"),
    ("Weight lifting", "vigorous", "6.0"),
    ("Yoga", "hatha", "2.5"),
]
EXERCISE_MINUTES = 30


def exercise_line(activity, intensity, met):
    hours = Decimal(EXERCISE_MINUTES) / 60
    kcal = Decimal(met) * EXERCISE_WEIGHT_KG * hours
    fields = ["Exercise", store_text(activity), store_text(intensity), str(EXERCISE_MINUTES),
              "minutes", number_text(kcal, 0)] + ["0"] * 7
    check_widths(fields)
    return join_item_line(fields)


def exercise_lines(selection=None):
    rows = [e for e in EXERCISES if selection is None or (e[0], e[1]) in selection]
    rows.sort(key=lambda e: (e[0].lower(), Decimal(e[2]), e[1]))
    return [exercise_line(*e) for e in rows]


# ---------------------------------------------------------------------------
# The demo user VELT: a chart index kept as "velt.ndd" between runs, three
# small custom charts with the extension "VEL" and an exercise chart.

DEMO_EXTENSION = "VEL"
DEMO_CHARTS = [
    ("BRKFAST", "Breakfast Favorites", [
        "01077", "01079", "01117", "01132", "01129", "01145", "01009",
        "08037", "08121", "09040", "09200", "09206", "09316", "10862",
        "14209", "18064", "18069", "18001", "19296", "18403",
    ]),
    ("LUNCH", "Lunch and Dinner", [
        "05064", "05069", "07022", "07029", "10150", "11091", "11124", "11282",
        "11529", "11251", "15016", "15209", "15121", "16043", "20041", "20121",
        "21299", "21138", "22910", "13364",
    ]),
    ("SNACKS", "Snacks and Drinks", [
        "01026", "09003", "09004", "09131", "09326", "12061", "14003", "14400",
        "14555", "16097", "14355", "19411", "19120", "19902", "25001", "14096",
    ]),
]
DEMO_EXERCISE = {
    ("Walking", "3.0 mph moderate"), ("Walking", "3.5 mph brisk"),
    ("Bicycling", "10-11.9 mph light"), ("Swimming", "laps slow"),
    ("Gardening", "general"), ("Housework", "cleaning moderate"),
    ("Stationary bicycle", "moderate"), ("Yoga", "hatha"),
    ("Running", "5 mph (12 min/mile)"), ("Golf", "walking with clubs"),
}


# What the chart test needs of the source: for every food its number, the
# chart and item it is shipped as ("-" for a food written once with
# another's line), its name, and the words of that name as the charts word
# them, all of them and the telling ones.  Tab-separated, one food a line.
SOURCES_FILE = "chart_sources.txt"


def write_sources(path, foods, shipped):
    words = SourceWords(foods)
    lines = ["# food\tchart\tITEM\tDESCR1\tDESCR2\tsource name\twords\ttelling words"]
    for food in sorted(foods, key=lambda f: f.uid):
        stem, fields = shipped.get(food.uid, ("-", ["", "", ""]))
        texts = [t.replace(COMMA_CODE, ",") for t in fields[:3]]
        row = [food.uid, stem] + texts + [food.name, " ".join(sorted(words.all[food.uid])),
                                           " ".join(sorted(words.telling[food.uid]))]
        assert not any("\t" in t for t in row)
        lines.append("\t".join(row))
    with open(path, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("latin-1"))


def index_line(stem, title):
    return "\x0e" + stem + "\x0f" + store_text(title) + "\x10"


def main(argv):
    if len(argv) not in (2, 3, 4):
        sys.stderr.write(__doc__)
        return 2
    source = argv[1]
    out = argv[2] if len(argv) == 3 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), os.pardir, "data")
    here = os.path.dirname(os.path.abspath(__file__))
    sources = argv[3] if len(argv) == 4 else os.path.join(here, os.pardir, "tests", "data", SOURCES_FILE) \
        if os.path.realpath(out) == os.path.realpath(os.path.join(here, os.pardir, "data")) \
        else os.path.join(out, SOURCES_FILE)
    os.makedirs(out, exist_ok=True)
    foods = load_foods(source)
    by_uid = {f.uid: f for f in foods}
    prepare_layouts(foods)

    index = []
    placed = set()
    shipped = {}      # food number -> (chart stem, item fields)
    for chart in CHARTS:
        chosen = select(foods, chart.stem)
        placed.update(e[2].uid for e in chosen)
        shipped.update((e[2].uid, (chart.stem, e[3])) for e in chosen)
        lines = [header("VELTRAM food chart - %s - USDA SR24 per portion" % chart.title)]
        lines += [join_item_line(e[3]) for e in chosen]
        assert len(lines) - 1 <= MAX_ITEMS
        write_lines(os.path.join(out, chart.stem + ".dat"), lines)
        index.append(index_line(chart.stem, chart.title))
        print("%-8s %3d items" % (chart.stem, len(lines) - 1))

    ex_header = header("VELTRAM exercise chart - calories for %d minutes at 150 lb" % EXERCISE_MINUTES)
    write_lines(os.path.join(out, "exercise.dat"), [ex_header] + exercise_lines())
    index.append(index_line("exercise", "Exercise"))

    further = further_charts(foods, placed)
    for n, rows in enumerate(further, 1):
        stem = FURTHER_STEM % n
        title = FURTHER_TITLE % n
        lines = [header("VELTRAM food chart - %s - USDA SR24 per portion" % title)]
        lines += [join_item_line(r) for _, r in rows]
        shipped.update((uid, (stem, r)) for uid, r in rows)
        write_lines(os.path.join(out, stem + ".dat"), lines)
        index.append(index_line(stem, title))
        print("%-8s %3d items" % (stem, len(rows)))
    print("%d foods: %d in the standard charts, %d in %d further charts, %d the same as another"
          % (len(foods), len(placed), sum(len(r) for r in further), len(further),
             len(foods) - len(placed) - sum(len(r) for r in further)))
    write_lines(os.path.join(out, "generic.NDX"), index)
    write_sources(sources, foods, shipped)

    demo_index = []
    for stem, title, uids in DEMO_CHARTS:
        rows = []
        for uid in uids:
            food = by_uid[uid]
            chart = chart_of(food)
            assert chart and tier(food) is not None, uid
            rows.append(food_fields(food, chart)[0])
        rows.sort(key=sort_key)
        lines = [header("VELT custom chart - " + title)] + [join_item_line(r) for r in rows]
        write_lines(os.path.join(out, stem + "." + DEMO_EXTENSION), lines)
        demo_index.append(index_line(stem, title))
    write_lines(os.path.join(out, "velt.ndd"), demo_index)
    write_lines(os.path.join(out, "EXERCISE." + DEMO_EXTENSION),
                [header("VELT exercise chart - calories for %d minutes at 150 lb" % EXERCISE_MINUTES)]
                + exercise_lines(DEMO_EXERCISE))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
