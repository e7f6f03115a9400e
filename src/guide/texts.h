/*
 * Holds the text of the pages as views onto string literals, which live as long as the program.
 * The Goto table keeps such views directly, while the cheat rows copy theirs into strings of their
 * own. Most texts are complete pages; the magic header halves and the note are fragments that
 * magicPage joins around a list name and its assignment lines.
 */
#pragma once

#include <string_view>

// The guide's own words. A text of several lines joins them with CR LF and
// has none after its last line; a quoted prompt or sign is framed by two
// apostrophes on each side.
namespace guide::texts {

// Adjacent literals are joined with nothing between them, so a piece that breaks off in
// mid-sentence must carry its own trailing space.
inline constexpr std::string_view kIntro =
    "Hi there, and welcome to my electronic strategy guide for Quorvane! I made the game, and I "
    "wrote this program for all of you who have a hard time getting through it, or who just "
    "plain stink at it. Go ahead and browse around. But be warned: using this thing to your "
    "advantage will dramatically reduce the fun of the game...";

inline constexpr std::string_view kChap1 =
    "Sadly, this is the only chapter of the game where you can go shopping, so stock up before "
    "you go on to chapter 3. In the full version of the game you can move back and forth "
    "between chapter 1 and chapter 2.";

inline constexpr std::string_view kChap2 =
    "Get to level 3 or higher before you enter the cave. The cave is full of treasures filled "
    "with items and money, so don't forget to collect them all. Before you leave the cave, go "
    "back a chapter to stock up on items, and make sure you have at least one magic spell "
    "learned.";

inline constexpr std::string_view kChap3 =
    "Hooray! A new member, Wistella, has joined your group! She can heal, so she will be very "
    "useful in battles. Before you leave chapter 3, make sure you are at least at level 12!!";

inline constexpr std::string_view kChap3Boss =
    "Wh-wh-whoa! This is your first battle with the boss. This boss relies on pure strength. "
    "Regular attacks are not worth it, because he has a slight resistance against physical "
    "attacks, so teach him a lesson with magic instead. If you are at level 12 or lower he may "
    "be hard to beat, but it's not impossible. To beat him soundly, be at level 18 or higher "
    "with 2 magic spells learned.";

inline constexpr std::string_view kChap4 =
    "You've made it to Kethmoor. Here, you won't find anything so just finish it as soon as "
    "possible.";

inline constexpr std::string_view kChap5 =
    "Run, Orin, run! Now wasn't that running effect awesome? You have returned to the plain, "
    "and nothing here is different except the enemies. Be at level 25 or higher, or have all "
    "the magic spells learned.";

// The two CR LF pairs split this text into three paragraphs; the other line breaks are in the
// source only and do not reach the page.
inline constexpr std::string_view kFinChap =
    "Woooooooooah! So you've made it to the last chapter. Now you will face Morvax, an evil "
    "sorcerer. Be careful: he has the ancient book, and he now has the power to cast the most "
    "powerful magic.\r\n"
    "He's resistant to almost everything, so don't bother trying to kill him. Just try to "
    "survive.\r\n"
    "Morvax really pisses Orin off, and Orin turns into something really awesome. (Doesn't he "
    "look like a character from some other series?) Once Orin has transformed into a mystic "
    "knight he is practically invincible: he can flick away Morvax's strongest magic with his "
    "little finger. Enjoy tormenting Morvax with Orin's new-found power!";

// Element 9 lies outside elements 17 to 24, which the magic pages set in the same three lists, so
// the two cheats do not overwrite each other.
inline constexpr std::string_view kLevels =
    "Do this just before you enter a battle, while the game shows ''Press Enter...''. Press "
    "''2nd'' then ''STAT'' and toggle down to the list GAME. Modify it so that it reads "
    "''1->GAME(9)''. The -> sign is located right next to the key 1. Do the same with GAME2, "
    "and with GAME3 as well if you are in chapter 3, but NEVER do it with GAME4!!!";

// This edits GAME4, the very list kLevels tells the reader to leave alone, so the list names in
// the two texts are not interchangeable.
inline constexpr std::string_view kMoney =
    "Do this just before you enter a battle, while the game shows ''Press Enter...''. Press "
    "''2nd'' then ''STAT'' and toggle down to the list GAME4. Modify it so that it reads "
    "''999999->GAME4(5)''. The -> sign is located right next to the key 1.";

// The whole page of the one cheat row that has disablesItself set.
inline constexpr std::string_view kMovies = "Are you kiddin?! I'm not going to tell ya!";

// The magic pages: the header names the list where the braces stand.
inline constexpr std::string_view kMagicHeaderBefore =
    "While the message ''Press Enter...'' is on the game's home screen, type ''2nd'' then "
    "''STAT''. From the List manager, toggle down to ";
// The leading space here and the trailing one in kMagicHeaderBefore set off the bare list name:
// "toggle down to GAME2 and press enter". No line break follows the colon, because magicPage puts
// CR LF before each assignment.
inline constexpr std::string_view kMagicHeaderAfter =
    " and press enter, then modify the list so that it looks like this:";
// Closes the page; magicPage adds the CR LF before it, so none belongs here.
inline constexpr std::string_view kMagicNote =
    "Notice that the ''->'' sign is found near the key 1.";

} // namespace guide::texts
