#pragma once

#include "dom.h"
#include "guide/cheats.h"
#include "guide/pages.h"
#include "menus.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// The guide's main window as a part of the page: the menu bar over a client
// area of 402 x 285 CSS pixels holding the three frames of the control table,
// the warning dialog and the page announcer.
class GuideWindow {
public:
    explicit GuideWindow(web::val root);
    ~GuideWindow();
    GuideWindow(const GuideWindow &) = delete;
    GuideWindow &operator=(const GuideWindow &) = delete;

private:
    void buildControls(web::val client);
    void buildMenus(web::val bar);
    void buildWarning();
    void Load();
    void UpdatePageView();
    void showGotoPage(const guide::PageRow &row);
    void runCheat(const guide::CheatRow &row);
    void finishCheat(const guide::CheatRow &row);
    void choose(const std::string &item);
    void keyDown(web::val event);
    void releaseOver(bool opensGotoMenu, web::val event);
    void popUpFromKeyboard();
    void setPageText(std::string_view text);
    std::string pageWords() const;
    void announceChange(const std::string &before);
    void exitGuide();

    web::val m_root;
    web::val m_framemapCaption = web::val::undefined();
    web::val m_lbltxt = web::val::undefined();
    web::val m_words = web::val::undefined();
    web::val m_announcer = web::val::undefined();
    web::val m_warning = web::val::undefined();
    std::map<std::string, web::val, std::less<>> m_controls;
    std::unique_ptr<web::Menus> m_menus;
    std::string m_caption;
    std::string m_text;
    std::function<void()> m_onYes;
    bool m_ended = false;

    guide::PageCode CurPage = guide::PageIntro;
    bool CheatWarned = false;
};
