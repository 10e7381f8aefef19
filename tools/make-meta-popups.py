#!/usr/bin/env python3
"""Writes the meta-game popup templates (daily reward, quests, skins shop) under
content/templates/ui/popups/, in the look of the other popups. Run from the repository root
after changing a layout here; the files it writes are content like any other."""
import json
import os

OUT = "content/templates/ui/popups"
WHITE = [1, 1, 1, 1]
INK = [0.2, 0.22, 0.3, 1]
GREY = [0.45, 0.47, 0.55, 1]
BLUE = [0.28, 0.48, 0.88, 1]
GREEN = [0.3, 0.7, 0.35, 1]
GOLD = [1, 0.8, 0.25, 1]
PAPER = [0.98, 0.96, 0.92, 1]
CARD = [0.93, 0.9, 0.84, 1]


def rect(size=None, pos=None, anchor_min=None, anchor_max=None, pivot=None):
    r = {"$type": "RectTransform"}
    if anchor_min: r["anchorMin"] = anchor_min
    if anchor_max: r["anchorMax"] = anchor_max
    if pivot: r["pivot"] = pivot
    if size is not None: r["sizeDelta"] = size
    if pos: r["anchoredPosition"] = pos
    return r


def full():
    return rect([0, 0], None, [0, 0], [1, 1])


def image(sprite=None, color=WHITE, sliced=None, raycast=True, **extra):
    i = {"$type": "Image", "color": color}
    if sprite: i["sprite"] = "images/ui/" + sprite
    if sliced:
        i.update({"type": "Sliced", "border": [sliced] * 4, "borderScale": 1})
    if not raycast: i["raycastTarget"] = False
    i.update(extra)
    return i


def text(value, size, color=INK, align="MiddleCenter", bold=False):
    t = {"$type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "horizontalOverflow": "Overflow", "raycastTarget": False}
    if bold: t["fontStyle"] = "Bold"
    return t


def call(component, method, target=".", arg=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if arg is not None: c["arg"] = arg
    return c


def button(*calls):
    return {"$type": "Button", "onClick": list(calls)}


def node(name, components, children=(), active=True):
    n = {"name": name, "components": components}
    if children: n["children"] = list(children)
    if not active: n["active"] = False
    return n


def label(name, value, size, pos, width=600, color=INK, bold=False, align="MiddleCenter"):
    return node(name, [rect([width, size + 24], pos), text(value, size, color, align, bold)])


def coin_amount(name, pos, size=40, color=INK):
    """A coin icon with an amount beside it; the amount text is `name`/Count."""
    return node(name, [rect([220, 60], pos)], [
        node("Icon", [rect([52, 52], [-60, 0]), image("coin.png", raycast=False)]),
        node("Count", [rect([140, 60], [40, 0]), text("x0", size, color, "MiddleLeft", True)]),
    ])


def price(path, name, pos):
    """A shop price view: PriceUI with a coin visualiser (bare number) and a free label."""
    return node(name, [rect([220, 60], pos),
                       {"$type": "PriceUI", "_prices": [{"ref": path + "/Coins"}, {"ref": path + "/Free"}]}], [
        node("Coins", [rect([220, 60]),
                       {"$type": "CurrencyPriceVisualizer", "_text": {"ref": path + "/Coins/Count"},
                        "_textFormat": "{0}", "_canBuyColor": WHITE, "_cannotBuyColor": [1, 0.55, 0.5, 1]}], [
            node("Icon", [rect([48, 48], [-50, 0]), image("coin.png", raycast=False)]),
            node("Count", [rect([130, 60], [30, 0]), text("0", 38, WHITE, "MiddleLeft", True)]),
        ]),
        node("Free", [rect([220, 60]), {"$type": "FreePriceVisualizer"}, text("free", 38, WHITE, bold=True)]),
    ])


def popup(name, comment, popup_component, panel_size, title, children):
    return comment, {
        "name": name,
        "components": [
            full(),
            {"$type": "TransformRoot", "_root": {"ref": "Root"},
             "_activationEffect": {"Type": "Scale", "From": [0.6, 0.6, 1], "To": [1, 1, 1], "Duration": 0.25},
             "_deactivationEffect": {"Type": "Scale", "From": [1, 1, 1], "To": [0.6, 0.6, 1], "Duration": 0.15}},
            dict(popup_component, _root={"ref": "."}),
        ],
        "children": [node("Root", [full()], [
            node("Shadow", [rect([panel_size[0] + 60, panel_size[1] + 60], [0, -14]),
                            image("panel_shadow.png", sliced=64, raycast=False)]),
            node("Panel", [rect(panel_size), image("panel.png", PAPER, sliced=56)], [
                node("Header", [rect([0, 150], None, [0, 1], [1, 1], [0.5, 1]),
                                image("panel.png", BLUE, sliced=56, raycast=False)],
                     [node("Title", [full(), text(title, 72, WHITE, bold=True)])]),
            ] + children),
        ], active=False)],
    }


def close_button(popup_type, y, path="Root/Panel/CloseButton"):
    return node("CloseButton", [rect([360, 120], [0, y]), image("button.png", GREY, sliced=48),
                                button(call(popup_type, "Close"))],
                [node("Label", [full(), text("close", 44, WHITE, bold=True)])])


# ---------------------------------------------------------------- daily reward

def daily_popup():
    views, cells = [], []
    positions = [(-300, 130), (-100, 130), (100, 130), (300, 130), (-200, -140), (0, -140), (200, -140)]
    for day, (x, y) in enumerate(positions):
        path = "Root/Panel/Days/Day%d" % (day + 1)
        views.append({"ref": path})
        cells.append(node("Day%d" % (day + 1), [
            rect([180, 250], [x, y]), image("button.png", CARD, sliced=48, raycast=False),
            {"$type": "DailyRewardView", "_dayText": {"ref": path + "/DayText"},
             "_earnedToggle": {"ref": path + "/Earned"}, "_todayToggle": {"ref": path + "/Today"},
             "_rewardPresentor": {"ref": path + "/Reward"}},
        ], [
            node("Today", [rect([196, 266]), image("button.png", GOLD, sliced=48, raycast=False)], active=False),
            label("DayText", "day %d" % (day + 1), 36, [0, 85], 170, GREY, True),
            node("Reward", [rect([170, 120], [0, -10]),
                            {"$type": "RewardPresentor", "_countText": {"ref": path + "/Reward/Count"}}], [
                node("Icon", [rect([80, 80], [0, 20]), image("coin.png", raycast=False)]),
                node("Count", [rect([170, 50], [0, -45]), text("x0", 38, INK, bold=True)]),
            ]),
            node("Earned", [full(), image("button.png", [0.3, 0.7, 0.35, 0.85], sliced=48, raycast=False)],
                 [node("Check", [rect([110, 110]), image("icon_check.png", raycast=False)])], active=False),
        ]))
    component = {"$type": "StickyFactorPopup", "_dailyRewardViews": views,
                 "_collectText": {"ref": "Root/Panel/CollectButton/Label"},
                 "_collectTextBg": {"ref": "Root/Panel/CollectButton"},
                 "_canCollectColor": GREEN, "_collectedColor": GREY,
                 "_timerText": {"ref": "Root/Panel/Timer"}}
    return popup("StickyFactorPopup",
                 "// The daily reward: seven days, today's reward collected with the button, then a countdown.",
                 component, [860, 980], "Daily reward", [
                     label("Subtitle", "Come back every day for a bigger reward.", 36, [0, 295], 780, GREY),
                     node("Days", [full()], cells),
                     label("Timer", "next reward in 00:00:00", 38, [0, -285], 760, GREY, True),
                     node("CollectButton", [rect([440, 130], [0, -400]), image("button.png", GREEN, sliced=48),
                                            button(call("StickyFactorPopup", "CollectButton"))],
                          [node("Label", [full(), text("collect!", 52, WHITE, bold=True)])]),
                 ])


# ---------------------------------------------------------------- quests

def quest_presentor(section, index, y):
    path = "Root/Panel/%s/Quest%d" % (section, index)
    return node("Quest%d" % index, [
        rect([800, 150], [0, y]), image("button.png", CARD, sliced=48, raycast=False),
        {"$type": "QuestPresentor", "_headerText": {"ref": path + "/Header"},
         "_progressBar": {"ref": path + "/Progress"}, "pricePresentor": {"ref": path + "/Reward"}},
    ], [
        label("Header", "Quest", 40, [-150, 35], 460, INK, True, "MiddleLeft"),
        node("Progress", [rect([460, 40], [-150, -30]), image(None, [0.8, 0.78, 0.74, 1], raycast=False),
                          {"$type": "QuestProgressBar", "_progressText": {"ref": path + "/Progress/Text"},
                           "_completed": {"ref": "%s/Collect" % path}, "_filling": {"ref": path + "/Progress/Fill"}}], [
            node("Fill", [full(), image(None, GOLD, raycast=False, type="Filled", fillMethod="Horizontal")]),
            node("Text", [full(), text("0/0", 32, INK, bold=True)]),
        ]),
        node("Reward", [rect([180, 60], [170, 35]),
                        {"$type": "RewardPresentor", "_countText": {"ref": path + "/Reward/Count"}}], [
            node("Icon", [rect([48, 48], [-45, 0]), image("coin.png", raycast=False)]),
            node("Count", [rect([120, 60], [35, 0]), text("x0", 36, INK, "MiddleLeft", True)]),
        ]),
        node("Collect", [rect([200, 90], [290, -20]), image("button.png", GREEN, sliced=40),
                         button(call("QuestPresentor", "EarnRewardButton", path))],
             [node("Label", [full(), text("collect", 36, WHITE, bold=True)])], active=False),
    ])


def quest_section(name, title, top, count):
    """A section over the whole panel: its title row at `top`, its quests below."""
    path = "Root/Panel/" + name
    presentors = [quest_presentor(name, i, top - 100 - 165 * i) for i in range(count)]
    return node(name, [full(),
                       {"$type": "QuestsSection", "_header": {"ref": path + "/Title/Time"},
                        "_questPresentors": [{"ref": "%s/Quest%d" % (path, i)} for i in range(count)]}], [
        node("Title", [rect([800, 70], [0, top])], [
            node("Label", [rect([400, 70], [-200, 0]), text(title, 46, BLUE, "MiddleLeft", True)]),
            node("Time", [rect([400, 70], [200, 0]), text("", 34, GREY, "MiddleRight"),
                          {"$type": "QuestsSectionHeader", "_time": {"ref": path + "/Title/Time"},
                           "_sectionHeaderTextFormat": "new in {0}h {1}m"}]),
        ]),
    ] + presentors)


def quests_popup():
    component = {"$type": "QuestsPopup", "_dailySecton": {"ref": "Root/Panel/Daily"},
                 "_weeklySecton": {"ref": "Root/Panel/Weekly"}}
    return popup("QuestsPopup",
                 "// The quests: the daily and the weekly section, each with the time to its next quests.",
                 component, [900, 1380], "Quests", [
                     quest_section("Daily", "Daily", 490, 3),
                     quest_section("Weekly", "Weekly", -70, 2),
                     close_button("QuestsPopup", -590),
                 ])


# ---------------------------------------------------------------- skins shop

def skin_cell(index, x, y):
    path = "Root/Panel/Skins/Cell%d" % index
    return node("Cell%d" % index, [
        rect([360, 400], [x, y]), image("button.png", CARD, sliced=48, raycast=False),
        {"$type": "SkinShopCell", "_icon": {"ref": path + "/Icon"},
         "_name": {"ref": path + "/Name"}, "_button": {"ref": path + "/Button"},
         "_buttonImage": {"ref": path + "/Button"}, "_buttonLabel": {"ref": path + "/Button/Label"},
         "_price": {"ref": path + "/Button/Price"}, "_selectedMarker": {"ref": path + "/Selected"}},
    ], [
        node("Selected", [rect([372, 412]), image("button.png", GOLD, sliced=48, raycast=False)], active=False),
        node("Back", [rect([360, 400]), image("button.png", CARD, sliced=48, raycast=False)]),
        node("Icon", [rect([170, 170], [0, 70]), image("knob.png", raycast=False)]),
        label("Name", "Skin", 40, [0, -45], 340, INK, True),
        node("Button", [rect([280, 100], [0, -130]), image("button.png", GREEN, sliced=40),
                        button(call("SkinShopCell", "Press", path))], [
            node("Label", [full(), text("select", 38, WHITE, bold=True)]),
            price(path + "/Button/Price", "Price", [10, 0]),
        ]),
    ])


def upgrade_row(name, title, item, y):
    path = "Root/Panel/Upgrades/" + name
    return node(name, [rect([800, 120], [0, y]), image("button.png", CARD, sliced=48, raycast=False)], [
        label("Title", title, 38, [-150, 18], 480, INK, True, "MiddleLeft"),
        node("Level", [rect([480, 50], [-150, -30]), text("", 30, GREY, "MiddleLeft"),
                       {"$type": "ShopItemUI", "Item": {"asset": item},
                        "PriceVisualizer": {"ref": path + "/Buy/Price"}, "Button": {"ref": path + "/Buy"},
                        "LevelText": {"ref": path + "/Level"}, "LevelTextFormat": "level {0} of {1}"}]),
        node("Buy", [rect([240, 90], [260, 0]), image("button.png", GREEN, sliced=40),
                     button(call("ShopItemUI", "Select", path + "/Level"))],
             [price(path + "/Buy/Price", "Price", [0, 0])]),
    ])


def skins_popup():
    cells = [skin_cell(i, x, y) for i, (x, y) in enumerate([(-195, 210), (195, 210), (-195, -210), (195, -210)])]
    component = {"$type": "SkinsPopup",
                 "_cells": [{"ref": "Root/Panel/Skins/Cell%d" % i} for i in range(4)],
                 "_pageText": {"ref": "Root/Panel/Pages/Text"},
                 "_shopItems": [{"ref": "Root/Panel/Upgrades/Health/Level"},
                                {"ref": "Root/Panel/Upgrades/Coins/Level"}],
                 "_currency": {"asset": "Resources/Currencies/Coins.json"}}
    arrow = lambda name, glyph, x, method: node(name, [rect([110, 90], [x, 0]), image("button.png", BLUE, sliced=40),
                                                       button(call("SkinsPopup", method))],
                                                [node("Label", [full(), text(glyph, 48, WHITE, bold=True)])])
    return popup("SkinsPopup",
                 "// The skins shop: pages of hero skins with a price or select button each, and the hero's upgrades.",
                 component, [900, 1560], "Skins", [
                     node("Skins", [rect([800, 840], [0, 195])], cells),
                     node("Pages", [rect([500, 90], [0, -280])], [
                         arrow("Previous", "<", -170, "PreviousPage"),
                         node("Text", [rect([200, 90]), text("1/2", 40, GREY, bold=True)]),
                         arrow("Next", ">", 170, "NextPage"),
                     ]),
                     node("Upgrades", [rect([800, 300], [0, -470])], [
                         upgrade_row("Health", "Hero health", "Resources/Shop/HeroHealth.json", 65),
                         upgrade_row("Coins", "Coins per win", "Resources/Shop/CoinsPerWin.json", -70),
                     ]),
                     close_button("SkinsPopup", -690),
                 ])


for make in (daily_popup, quests_popup, skins_popup):
    comment, tree = make()
    path = os.path.join(OUT, tree["name"] + ".json")
    with open(path, "w") as f:
        f.write(comment + "\n// Written by tools/make-meta-popups.py.\n")
        json.dump(tree, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", path)
