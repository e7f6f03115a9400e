"""What the guide's pages show, written down apart from the program: per Goto
item the map frame's caption, the one map picture on show and a phrase of its
text; per cheat item a phrase of its page."""

GOTO = [
    # item, caption, picture, phrase of the text, lines
    ("mnuIntro", "Map", "PicBlank", "welcome", 1),
    ("mnuChap1", "Forest Frontier", "PicChap1", "shopping", 1),
    ("mnuChap2", "The Cave", "PicChap2", "level 3", 1),
    ("mnuChap3", "Forever Plain", "PicChap3", "Wistella", 1),
    ("mnuChap3Boss", "Chapter 3 Boss", "PicBoss1", "boss", 1),
    ("mnuChap4", "Into Kethmoor", "PicChap4", "Kethmoor", 1),
    ("mnuChap5", "Return to Plain", "PicChap5", "level 25", 1),
    ("mnuFinChap", "Morvax's Ambition", "PicBlank", "Morvax", 3),
]

MAPS = ["PicChap1", "PicChap2", "PicChap3", "PicChap4", "PicChap5", "PicBoss1", "PicBlank"]

# The picture each picture control shows, by the art module's names.
ART = {"PicBoss1": "boss", "PicChap5": "chap5", "PicBlank": "blank", "PicChap1": "chap1",
       "PicChap3": "chap3", "PicChap2": "chap2", "PicChap4": "chap4", "PicShop": "shop",
       "PicTresure": "treasure", "PicEnterance": "entrance", "PicExit": "exit"}

# The map's name as a screen reader hears it, per picture.
SHOWS = {"PicChap2": "The Cave: map of chapter 2", "PicBlank": "Map not selected"}

CHEATS = [
    # item, path through the Cheats menu, phrase, lines, shows the cheat page
    ("mnuLevel", ["mnuCheat", "mnuLevel"], "1->GAME(9)", 1, True),
    ("mnuOrinMagic", ["mnuCheat", "mnuAllMag", "mnuOrinMagic"], "1->GAME(17)", 10, False),
    ("mnuDaskmag", ["mnuCheat", "mnuAllMag", "mnuDaskmag"], "1->GAME2(17)", 10, False),
    ("mnuWistellaMagic", ["mnuCheat", "mnuAllMag", "mnuWistellaMagic"], "1->GAME3(17)", 10, True),
    ("mnuMoola", ["mnuCheat", "mnuMoola"], "999999->GAME4(5)", 1, True),
    ("mnuMovies", ["mnuCheat", "mnuMovies"], "Are you kiddin?! I'm not going to tell ya!", 1, True),
]
