#include "guide_window.h"

#include "art/embedded.h"
#include "controls/main_layout.h"
#include "guide/texts.h"
#include "picture.h"

#include <cctype>
#include <vector>

using web::val;

namespace {

int px(int twips) {
    return controls::toPixels(twips);
}

// Page texts break their lines with CR LF; the page breaks them with LF.
std::string withLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t n = 0; n < text.size(); ++n)
        if (!(text[n] == '\r' && n + 1 < text.size() && text[n + 1] == '\n'))
            out += text[n];
    return out;
}

} // namespace

GuideWindow::GuideWindow(val root) : m_root(std::move(root)) {
    val window = web::element("div", "window");
    window.set("id", "FrmMain");
    val bar = web::element("ul", "menubar");
    bar.set("id", "menubar");
    web::setAttr(bar, "aria-label", "Quorvane Strategy Guide");
    web::append(window, bar);
    // The page changes are told once each through a polite live region. It
    // comes before the menu bar, so that reading on from the page or from the
    // bar never meets this copy of the visible text; the page text itself is
    // what a reader reads.
    m_announcer = web::element("div", "announcer");
    m_announcer.set("id", "announcer");
    web::setAttr(m_announcer, "aria-live", "polite");
    web::setAttr(m_announcer, "aria-atomic", "true");
    window.call<void>("insertBefore", m_announcer, bar);

    val client = web::element("div", "client");
    client.set("id", "client");
    web::setStyle(client, "width", std::to_string(px(controls::kClientWidth)) + "px");
    web::setStyle(client, "height", std::to_string(px(controls::kClientHeight)) + "px");
    web::append(window, client);
    web::append(m_root, window);

    buildControls(client);
    buildMenus(bar);
    // Centred by its whole size, with the menu bar, as the desktop's window.
    const int menuBarHeight = bar["offsetHeight"].as<int>();
    web::centre(window, px(controls::kClientWidth), px(controls::kClientHeight) + menuBarHeight);
    buildWarning();

    web::listen(web::document(), "keydown", [this](val event) { keyDown(event); });
    // The browser's own context menu never opens over the guide: the
    // right button's release and the keyboard open the Goto menu instead.
    web::listen(window, "contextmenu", [](val event) { event.call<void>("preventDefault"); });
    Load();
    // The reader's place goes from the splash, now gone, to the window: it
    // takes the focus (it is not in the tab order), so that reading from
    // there goes through the menu bar to the introduction, and the menus give
    // the focus back to it when they close. Not the region, nor its heading:
    // a reader passes over the words that name something it can focus, and
    // does not say the role of the place it starts from.
    web::setAttr(window, "tabindex", "-1");
    window.call<void>("focus");
}

GuideWindow::~GuideWindow() = default;

void GuideWindow::buildControls(val client) {
    // The client area is the page: a region headed by the map frame's
    // caption, the page title.
    web::setAttr(client, "role", "region");
    web::setAttr(client, "aria-labelledby", "caption-Framemap");
    web::listen(client, "mouseup", [this](val event) { releaseOver(true, event); });

    for (const controls::ControlRow &row : controls::kMainControls) {
        const std::string name(row.name);
        val container = row.container.empty() ? client : m_controls.at(std::string(row.container));
        val control = val::undefined();
        switch (row.kind) {
        case controls::Kind::Frame: {
            control = web::element("div", "frame");
            const bool isMap = name == "Framemap";
            val caption = web::element(isMap ? "h2" : "span", "caption");
            caption.set("id", "caption-" + name);
            web::setText(caption, row.caption);
            web::append(control, caption);
            if (isMap) {
                m_framemapCaption = caption;
            } else {
                web::setAttr(control, "role", "group");
                web::setAttr(control, "aria-labelledby", "caption-" + name);
            }
            break;
        }
        case controls::Kind::Picture: {
            const auto &pixels =
                art::detail::kEmbeddedPictures[static_cast<std::size_t>(row.picture)];
            control = web::pictureCanvas(pixels);
            web::setAttr(control, "role", "img");
            web::setAttr(control, "aria-label", row.shows);
            break;
        }
        case controls::Kind::Legend:
            control = web::element("span", "legend");
            web::setText(control, row.caption);
            break;
        case controls::Kind::Text:
            control = web::element("div", "lbltxt");
            m_lbltxt = control;
            m_words = web::element("span");
            m_words.set("id", name + "-words");
            web::append(control, m_words);
            break;
        }
        control.set("id", name);
        if (row.kind == controls::Kind::Legend) {
            web::setStyle(control, "left", std::to_string(px(row.left)) + "px");
            web::setStyle(control, "top", std::to_string(px(row.top)) + "px");
        } else {
            web::place(control, px(row.left), px(row.top), px(row.width), px(row.height));
        }
        if (!row.tooltip.empty())
            web::setAttr(control, "title", row.tooltip);
        // The page text is named by its words, so that its tooltip is told as
        // its description and a reader reads what is on show.
        if (row.kind == controls::Kind::Text)
            web::setAttr(control, "aria-labelledby", name + "-words");
        if (!row.visibleAtStart)
            control.set("hidden", true);
        // Every control takes its own releases: one without the rule does
        // nothing, and none passes on to the frame or the window beneath.
        const bool rule = row.opensGotoMenu;
        web::listen(control, "mouseup", [this, rule](val event) { releaseOver(rule, event); });
        web::append(container, control);
        m_controls.emplace(name, control);
    }
}

void GuideWindow::buildMenus(val bar) {
    std::vector<web::MenuItemRow> entries;
    for (const controls::MenuRow &row : controls::kMenus)
        entries.push_back({row.level, row.name, row.caption, row.shortcut, row.checkable});
    m_menus = std::make_unique<web::Menus>(bar, m_root, entries, "mnuGoto",
                                           [this](const std::string &item) { choose(item); });
    for (const controls::MenuRow &row : controls::kMenus) {
        if (row.checkable)
            m_menus->setChecked(row.name, row.checkedAtStart);
        m_menus->setEnabled(row.name, row.enabledAtStart);
    }
}

void GuideWindow::buildWarning() {
    // The warning box: modal, Yes the default button, no icon. Escape and the
    // No button decline.
    m_warning = web::element("dialog", "warning");
    m_warning.set("id", "CheatWarning");
    web::setAttr(m_warning, "role", "alertdialog");
    web::setAttr(m_warning, "aria-labelledby", "warning-title");
    web::setAttr(m_warning, "aria-describedby", "warning-prompt");
    val title = web::element("div", "title");
    title.set("id", "warning-title");
    web::setText(title, guide::kWarningTitle);
    val prompt = web::element("p", "prompt");
    prompt.set("id", "warning-prompt");
    web::setText(prompt, guide::kWarningPrompt);
    val buttons = web::element("div", "buttons");
    auto button = [&](const char *id, const char *caption) {
        val made = web::element("button");
        made.set("id", id);
        made.set("type", "button");
        web::appendCaption(made, web::parseCaption(caption));
        web::append(buttons, made);
        return made;
    };
    val yes = button("warning-yes", "&Yes");
    val no = button("warning-no", "&No");
    web::setAttr(yes, "autofocus", "");
    web::append(m_warning, title);
    web::append(m_warning, prompt);
    web::append(m_warning, buttons);
    web::append(m_root, m_warning);

    auto answer = [this](bool accepted) {
        m_warning.call<void>("close");
        std::function<void()> onYes = std::move(m_onYes);
        m_onYes = nullptr;
        if (accepted && onYes)
            onYes();
    };
    web::listen(yes, "click", [answer](val) { answer(true); });
    web::listen(no, "click", [answer](val) { answer(false); });
    web::listen(m_warning, "cancel", [answer](val event) {
        event.call<void>("preventDefault");
        answer(false);
    });
    web::listen(m_warning, "keydown", [answer](val event) {
        const std::string key = event["key"].as<std::string>();
        if (key == "y" || key == "Y" || key == "n" || key == "N") {
            event.call<void>("preventDefault");
            event.call<void>("stopPropagation");
            answer(key == "y" || key == "Y");
        }
    });
}

void GuideWindow::Load() {
    CheatWarned = false;
    CurPage = guide::PageIntro;
    m_caption = "Map";
    setPageText(guide::texts::kIntro);
}

void GuideWindow::UpdatePageView() {
    const std::optional<guide::PageView> view = guide::viewFor(CurPage);
    if (!view)
        return;
    for (std::string_view name : guide::kMapPictures)
        m_controls.at(std::string(name)).set("hidden", name != view->picture);
    for (const guide::PageRow &page : guide::kGotoPages)
        m_menus->setChecked(page.item, page.item == view->checkedItem);
}

void GuideWindow::showGotoPage(const guide::PageRow &row) {
    const std::string before = pageWords();
    m_caption = std::string(row.frameCaption);
    web::setText(m_framemapCaption, m_caption);
    CurPage = row.code;
    setPageText(row.text);
    UpdatePageView();
    announceChange(before);
}

void GuideWindow::runCheat(const guide::CheatRow &row) {
    // The gate marks the run as warned before it asks; the page cannot wait
    // for an answer, so the click goes on from the dialog's Yes.
    bool asked = false;
    if (guide::passCheatGate(CheatWarned, [&asked] {
            asked = true;
            return false;
        })) {
        finishCheat(row);
        return;
    }
    if (!asked)
        return;
    m_onYes = [this, &row] {
        finishCheat(row);
    };
    m_warning.call<void>("showModal");
    web::byId("warning-yes").call<void>("focus");
}

void GuideWindow::finishCheat(const guide::CheatRow &row) {
    const std::string before = pageWords();
    if (row.showsCheatPage) {
        CurPage = guide::PageCheat;
        UpdatePageView();
    }
    for (const guide::PageRow &page : guide::kGotoPages)
        m_menus->setChecked(page.item, false);
    if (row.disablesItself)
        m_menus->setEnabled(row.item, false);
    setPageText(row.text);
    m_caption = "Map";
    web::setText(m_framemapCaption, m_caption);
    announceChange(before);
}

void GuideWindow::choose(const std::string &item) {
    if (m_ended)
        return;
    if (item == "mnuExit") {
        exitGuide();
        return;
    }
    for (const guide::PageRow &row : guide::kGotoPages)
        if (row.item == item) {
            showGotoPage(row);
            return;
        }
    for (const guide::CheatRow &row : guide::cheatPages())
        if (row.item == item) {
            runCheat(row);
            return;
        }
}

void GuideWindow::keyDown(val event) {
    if (m_ended || m_warning["open"].as<bool>())
        return;
    const std::string key = event["key"].as<std::string>();
    const bool ctrl = event["ctrlKey"].as<bool>();
    const bool alt = event["altKey"].as<bool>();
    const bool shift = event["shiftKey"].as<bool>();
    bool handled = true;
    if (ctrl && !alt && (key == "q" || key == "Q"))
        exitGuide();
    else if (key == "ContextMenu" || (shift && !ctrl && !alt && key == "F10"))
        popUpFromKeyboard();
    else if (key == "F10" && !ctrl && !alt)
        m_menus->focusBar();
    else if (alt && !ctrl && key.size() == 1)
        handled =
            m_menus->openByKey(static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))));
    else
        handled = false;
    if (handled)
        event.call<void>("preventDefault");
}

void GuideWindow::releaseOver(bool opensGotoMenu, val event) {
    event.call<void>("stopPropagation");
    if (m_ended)
        return;
    // The desktop's button codes: 1 left, 2 right, 4 middle.
    const int button = event["button"].as<int>();
    const int code = button == 0 ? 1 : button == 2 ? 2 : button == 1 ? 4 : 0;
    if (!opensGotoMenu || code != 2)
        return;
    m_menus->popUpContext(event["clientX"].as<double>(), event["clientY"].as<double>(), false);
}

void GuideWindow::popUpFromKeyboard() {
    // At the page text, wherever the pointer is, with the first item focused.
    val box = m_lbltxt.call<val>("getBoundingClientRect");
    m_menus->popUpContext(box["left"].as<double>(), box["top"].as<double>(), true);
}

void GuideWindow::setPageText(std::string_view text) {
    m_text = std::string(text);
    web::setText(m_words, withLineFeeds(text));
}

std::string GuideWindow::pageWords() const {
    return m_caption + "\n" + withLineFeeds(m_text);
}

void GuideWindow::announceChange(const std::string &before) {
    const std::string after = pageWords();
    if (after != before)
        web::setText(m_announcer, after);
}

void GuideWindow::exitGuide() {
    // A page cannot end its browser. An installed app's window, or one that a
    // script opened, closes; otherwise the guide ends in a page that can
    // start it again.
    m_ended = true;
    m_menus->closeAll();
    val window = val::global("window");
    const bool standalone =
        window.call<val>("matchMedia", std::string("(display-mode: standalone)"))["matches"]
            .as<bool>();
    if (standalone || !window["opener"].isNull())
        window.call<void>("close");
    web::setText(m_root, "");
    val ended = web::element("div", "ended");
    ended.set("id", "ended");
    val words = web::element("p");
    web::setText(words, "The Quorvane Strategy Guide has ended.");
    val again = web::element("a");
    again.set("href", "./");
    web::setText(again, "Start the guide again");
    web::append(ended, words);
    web::append(ended, again);
    web::append(m_root, ended);
    again.call<void>("focus");
}
