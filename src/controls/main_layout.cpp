#include "controls/main_layout.h"

namespace controls {

using art::Picture;

// clang-format off
const std::array<ControlRow, 19> kMainControls{{
    // name            kind            container   left  top   width height caption        tooltip
    {"Framemap",     Kind::Frame,   "",          120,    0, 1935, 2295, "Map",         "", "", Picture::Blank, true, true},
    {"PicBoss1",     Kind::Picture, "Framemap",  120,  240, 1695, 1920, "", "",
     "Chapter 3 Boss: picture of the boss", Picture::Boss, false, false},
    {"PicChap5",     Kind::Picture, "Framemap",  120,  240, 1695, 1920, "", "",
     "Return to Plain: map of chapter 5", Picture::Chap5, false, true},
    {"PicBlank",     Kind::Picture, "Framemap",  120,  240, 1695, 1920, "", "It's a Map idiot!",
     "Map not selected", Picture::Blank, true, true},
    {"PicChap1",     Kind::Picture, "Framemap",  120,  240, 1695, 1920, "", "",
     "Forest Frontier: map of chapter 1", Picture::Chap1, false, true},
    {"PicChap3",     Kind::Picture, "Framemap",  120,  240, 1695, 1920, "", "",
     "Forever Plain: map of chapter 3", Picture::Chap3, false, true},
    {"PicChap2",     Kind::Picture, "Framemap",  120,  240, 1695, 1920, "", "",
     "The Cave: map of chapter 2", Picture::Chap2, false, true},
    {"PicChap4",     Kind::Picture, "Framemap",  120,  240, 1695, 1920, "", "",
     "Into Kethmoor: map of chapter 4", Picture::Chap4, false, true},
    {"Frame1",       Kind::Frame,   "",          120, 2400, 1935, 1695, "Legend",      "", "", Picture::Blank, true, true},
    {"PicShop",      Kind::Picture, "Frame1",    120,  240,  165,  135, "", "This represents Shops",
     "Shop marker", Picture::Shop, true, false},
    {"Label1",       Kind::Legend,  "Frame1",    480,  240,  450,  195, "Shops",       "", "", Picture::Blank, true, true},
    {"PicTresure",   Kind::Picture, "Frame1",    120,  600,  165,  135, "", "This represents Treasures",
     "Treasure marker", Picture::Treasure, true, false},
    {"Label2",       Kind::Legend,  "Frame1",    480,  600,  630,  195, "Treasure",    "", "", Picture::Blank, true, true},
    {"PicEnterance", Kind::Picture, "Frame1",    120,  960,  165,  135, "",
     "This represents the starting point in the chapter", "Entrance marker", Picture::Entrance, true, false},
    {"Label3",       Kind::Legend,  "Frame1",    480,  960,  735,  195, "Enterance",   "", "", Picture::Blank, true, true},
    {"PicExit",      Kind::Picture, "Frame1",    120, 1320,  165,  135, "", "This represents the Exit of that chapter",
     "Exit marker", Picture::Exit, true, false},
    {"Label4",       Kind::Legend,  "Frame1",    480, 1320,  255,  195, "Exit",        "", "", Picture::Blank, true, true},
    {"FrameDis",     Kind::Frame,   "",         2160,    0, 3735, 4095, "Discription", "", "", Picture::Blank, true, false},
    {"lbltxt",       Kind::Text,    "FrameDis",  240,  240, 3255, 3735, "None...",
     "A Discription of a currently selected map or and other...", "", Picture::Blank, true, true},
}};

// Only the Goto items carry check marks, and at start only the introduction's;
// every item starts enabled (the movies cheat disables its own item later).
const std::array<MenuRow, 20> kMenus{{
    // level name               caption                               shortcut  checkable checked enabled
    {1, "mnuFile",          "&File",                              "",       false, false, true},
    {2, "mnuExit",          "E&xit",                              "Ctrl+Q", false, false, true},
    {1, "mnuEdit",          "&Edit",                              "",       false, false, true},
    {2, "mnuGoto",          "G&oto to",                           "",       false, false, true},
    {3, "mnuIntro",         "&Introduction",                      "",       true,  true,  true},
    {3, "mnuChap1",         "Chapter &1: Forest Frontier",        "",       true,  false, true},
    {3, "mnuChap2",         "Chapter &2: The Cave",               "",       true,  false, true},
    {3, "mnuChap3",         "Chapter &3: Forever Plain",          "",       true,  false, true},
    {3, "mnuChap3Boss",     "Chapter 3 &Boss",                    "",       true,  false, true},
    {3, "mnuChap4",         "Chapter &4: Into Kethmoor",          "",       true,  false, true},
    {3, "mnuChap5",         "Chapter &5: Return to the plain",    "",       true,  false, true},
    {3, "mnuFinChap",       "&Final Chapter: Morvax's Ambition",  "",       true,  false, true},
    {1, "mnuCheat",         "&Cheats",                            "",       false, false, true},
    {2, "mnuLevel",         "Q&uick gain levels",                 "",       false, false, true},
    {2, "mnuAllMag",        "H&ave all Magics",                   "",       false, false, true},
    {3, "mnuOrinMagic",     "Ori&n",                              "",       false, false, true},
    {3, "mnuDaskmag",       "D&ask",                              "",       false, false, true},
    {3, "mnuWistellaMagic", "Wis&tella",                          "",       false, false, true},
    {2, "mnuMoola",         "I&nfinite Moola",                    "",       false, false, true},
    {2, "mnuMovies",        "U&nlock movies",                     "",       false, false, true},
}};
// clang-format on

} // namespace controls
