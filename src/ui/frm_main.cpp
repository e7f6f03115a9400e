#include "frm_main.h"

#include "art/pictures.h"
#include "centre/place.h"
#include "guide/texts.h"
#include "look.h"
#include "main_layout.h"
#include "page_text.h"
#include "program_icon.h"
#include "reader_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>

FrmMain::FrmMain(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("FrmMain");
    setWindowTitle("Quorvane Strategy Guide");
    setWindowIcon(ui::programIcon()); // this window only: the splash has none
    buildControls();
    buildMenus();
    // The client area keeps its size below the menu bar as Qt lays it out.
    const int clientWidth = ui::toPixels(ui::kClientWidth);
    int barHeight = menuBar()->heightForWidth(clientWidth);
    if (barHeight < 0)
        barHeight = menuBar()->sizeHint().height();
    setFixedSize(clientWidth, ui::toPixels(ui::kClientHeight) + barHeight);
    Load();
}

void FrmMain::buildControls() {
    ui::installReaderInterfaces();
    m_client = new QWidget(this);
    m_client->setObjectName("client");
    m_client->setAccessibleName("Quorvane Strategy Guide");
    m_client->installEventFilter(this);
    m_opensGotoMenu.insert(m_client);
    setCentralWidget(m_client);

    for (const ui::ControlRow &row : ui::kMainControls) {
        QWidget *container =
            row.container.empty() ? m_client : m_controls.value(QString::fromUtf8(row.container));
        QWidget *control = nullptr;
        switch (row.kind) {
        case ui::Kind::Frame: {
            // Named by its current caption, as a screen reader reads it. The
            // map frame is of a class of its own from its start, before Qt
            // makes its interface.
            QGroupBox *frame =
                row.name == "Framemap" ? new ui::MapFrame(container) : new QGroupBox(container);
            frame->setTitle(QString::fromUtf8(row.caption));
            control = frame;
            break;
        }
        case ui::Kind::Picture: {
            auto *picture = new QLabel(container);
            picture->setPixmap(ui::crispPixmap(art::render(row.picture), devicePixelRatio()));
            picture->setAccessibleName(QString::fromUtf8(row.shows));
            control = picture;
            break;
        }
        case ui::Kind::Legend:
        case ui::Kind::Text: {
            // Named by its current text, as a screen reader reads it.
            QLabel *label =
                row.kind == ui::Kind::Text ? new ui::PageText(container) : new QLabel(container);
            label->setTextFormat(Qt::PlainText);
            label->setText(QString::fromUtf8(row.caption));
            control = label;
            break;
        }
        }
        control->setObjectName(QString::fromUtf8(row.name));
        control->setFocusPolicy(Qt::NoFocus);
        control->setGeometry(ui::toPixels(row));
        if (!row.tooltip.empty()) {
            control->setToolTip(QString::fromUtf8(row.tooltip));
            control->setAccessibleDescription(QString::fromUtf8(row.tooltip));
        }
        if (row.kind == ui::Kind::Legend)
            control->adjustSize();
        if (row.kind == ui::Kind::Text) {
            m_lbltxt = static_cast<ui::PageText *>(control);
            m_lbltxt->setWordWrap(true);
            m_lbltxt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_lbltxt->setAutoFillBackground(true);
        }
        if (!row.visibleAtStart)
            control->hide();
        // Every surface consumes its releases; those with the rule also act on them.
        control->installEventFilter(this);
        if (row.opensGotoMenu)
            m_opensGotoMenu.insert(control);
        m_controls.insert(QString::fromUtf8(row.name), control);
    }
    auto *framemap = static_cast<ui::MapFrame *>(m_controls.value("Framemap"));
    m_framemap = framemap;
    // Over the stacked pictures, read in their place.
    m_mapPicture = new ui::MapPicture(framemap);
    framemap->setPicture(m_mapPicture);
    m_mapPicture->follow(m_controls.value("PicBlank"));
    // A child of the window itself: the screen reader names no frame of the
    // client area before it, and at start it follows the window's name.
    m_reader = new ui::PageReader(this);
}

void FrmMain::buildMenus() {
    menuBar()->setNativeMenuBar(false);
    QMenu *open[4] = {nullptr, nullptr, nullptr, nullptr}; // the submenu at each level
    for (std::size_t i = 0; i < ui::kMenus.size(); ++i) {
        const ui::MenuRow &row = ui::kMenus[i];
        const bool hasSubmenu = controls::opensSubmenu(i);
        QAction *action = nullptr;
        if (hasSubmenu) {
            QMenu *menu = row.level == 1
                              ? menuBar()->addMenu(QString::fromUtf8(row.caption))
                              : open[row.level - 1]->addMenu(QString::fromUtf8(row.caption));
            menu->setObjectName(QString::fromUtf8(row.name));
            open[row.level] = menu;
            action = menu->menuAction();
        } else {
            action = open[row.level - 1]->addAction(QString::fromUtf8(row.caption));
        }
        action->setObjectName(QString::fromUtf8(row.name));
        if (!row.shortcut.empty())
            action->setShortcut(QKeySequence::fromString(QString::fromUtf8(row.shortcut)));
        action->setCheckable(row.checkable);
        action->setChecked(row.checkedAtStart);
        action->setEnabled(row.enabledAtStart);
        m_items.insert(QString::fromUtf8(row.name), action);
    }
    m_gotoMenu = findChild<QMenu *>("mnuGoto");

    for (const guide::PageRow &page : guide::kGotoPages) {
        QAction *item = m_items.value(QString::fromUtf8(page.item));
        connect(item, &QAction::triggered, this, [this, &page] { showGotoPage(page); });
    }

    for (const guide::CheatRow &cheat : guide::cheatPages())
        connect(m_items.value(QString::fromUtf8(cheat.item)), &QAction::triggered, this,
                [this, &cheat] { runCheat(cheat); });

    connect(m_items.value("mnuExit"), &QAction::triggered, this, [] { QCoreApplication::exit(0); });

    // Shift+F10 does what the Menu key does; Qt maps it to nothing of its own.
    auto *contextKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(contextKey, &QShortcut::activated, this, &FrmMain::popUpGotoMenuFromKeyboard);
    // F5 has the screen reader read the page again; the window's description names it.
    auto *again = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(again, &QShortcut::activated, this, [this] { m_reader->readAgain(); });
    setAccessibleDescription(QStringLiteral("F5 reads the page again."));
}

void FrmMain::Load() {
    centre::centreOnScreen(this);
    CheatWarned = false;
    CurPage = guide::PageIntro;
    setPageText(guide::texts::kIntro); // the introduction page's text
    updateReader(whereOf(m_items.value(QString::fromUtf8(guide::kGotoPages.front().item))));
}

void FrmMain::UpdatePageView() {
    const guide::PageCode page = CurPage;
    const std::optional<guide::PageView> view = guide::viewFor(page);
    if (!view)
        return;
    for (std::string_view name : guide::kMapPictures)
        m_controls.value(QString::fromUtf8(name))->setVisible(name == view->picture);
    m_mapPicture->follow(m_controls.value(QString::fromUtf8(view->picture)));
    for (const guide::PageRow &page : guide::kGotoPages)
        m_items.value(QString::fromUtf8(page.item))->setChecked(page.item == view->checkedItem);
}

void FrmMain::showGotoPage(const guide::PageRow &row) {
    const QString before = pageWords();
    m_framemap->setTitle(QString::fromUtf8(row.frameCaption));
    CurPage = row.code;
    setPageText(row.text);
    updateReader(whereOf(m_items.value(QString::fromUtf8(row.item))));
    // Told before the check marks change (nothing repaints in between), so
    // that the screen reader is on the page before the chosen item's new
    // state reaches it.
    announceChange(before);
    UpdatePageView();
}

void FrmMain::runCheat(const guide::CheatRow &row) {
    bool asked = false;
    if (!guide::passCheatGate(CheatWarned, [this, &asked] {
            asked = true;
            return m_askCheat(this);
        }))
        return;
    const QString before = pageWords();
    if (row.showsCheatPage) {
        CurPage = guide::PageCheat;
        UpdatePageView();
    }
    // Every Goto item loses its check mark (nothing repaints in between, so
    // the order does not show).
    for (const guide::PageRow &page : guide::kGotoPages)
        m_items.value(QString::fromUtf8(page.item))->setChecked(false);
    QAction *item = m_items.value(QString::fromUtf8(row.item));
    if (row.disablesItself)
        item->setEnabled(false);
    setPageText(row.text);
    m_framemap->setTitle("Map");
    updateReader(whereOf(item));
    // After the warning box, once the window is active again: the screen
    // reader names the window first as it comes back, and the page then stops
    // that. Told at once, it may come while the reader has left the box and
    // not yet come back to the window, and only its lines are heard.
    if (asked && !isActiveWindow())
        m_announceOnActivation = pageWords() != before;
    else
        announceChange(before);
}

QString FrmMain::pageWords() const {
    // The caption over the map, then the page text, each CR LF one line break.
    return m_framemap->title() + u'\n' + ui::PageText::spoken(m_lbltxt->text());
}

void FrmMain::announceChange(const QString &before) {
    // From the client area, which the screen reader is never on: what it is
    // saying (the key, the chosen item, the window's name) stops for the page.
    if (pageWords() != before)
        m_reader->announce(m_client);
}

void FrmMain::updateReader(const QString &where) {
    m_reader->setPage(m_framemap->title(), ui::PageText::spoken(m_lbltxt->text()).split(u'\n'),
                      where);
}

QString FrmMain::whereOf(const QAction *item) const {
    const auto caption = [](const QAction *action) {
        return QString(action->text()).remove(u'&');
    };
    const QList<QAction *> gotoItems = m_gotoMenu->actions();
    const qsizetype place = gotoItems.indexOf(item);
    if (place >= 0)
        return QStringLiteral("%1, page %2 of %3")
            .arg(caption(m_gotoMenu->menuAction()))
            .arg(place + 1)
            .arg(gotoItems.size());
    return QStringLiteral("Cheats, %1").arg(caption(item));
}

void FrmMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // The screen reader names the window as it first becomes active; the
    // page follows, once, from the window itself, so as not to cut the name.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (!m_greeted) {
        m_greeted = true;
        m_reader->announce(this);
    } else if (m_announceOnActivation) {
        // After the toolkit has told the reader of the activation itself.
        m_announceOnActivation = false;
        QTimer::singleShot(0, this, [this] { m_reader->announce(m_client); });
    }
}

bool FrmMain::askWithWarningBox(FrmMain *window) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(guide::kWarningTitle),
                    QString::fromUtf8(guide::kWarningPrompt), QMessageBox::Yes | QMessageBox::No,
                    window);
    box.setObjectName("CheatWarning");
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void FrmMain::setPageText(std::string_view text) {
    // A CR LF starts a new line in the label, with no empty line between.
    m_lbltxt->setPage(QString::fromUtf8(text));
}

void FrmMain::popUpGotoMenu() {
    m_gotoMenu->exec(QCursor::pos());
}

void FrmMain::popUpGotoMenuFromKeyboard() {
    // At the page text, whatever the pointer's place, with the first item ready for Enter.
    m_gotoMenu->setActiveAction(m_gotoMenu->actions().constFirst());
    m_gotoMenu->exec(m_lbltxt->mapToGlobal(QPoint(0, 0)));
}

void FrmMain::contextMenuEvent(QContextMenuEvent *event) {
    // The Menu key. The mouse's own rule acts on releases (eventFilter).
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    event->accept();
    popUpGotoMenuFromKeyboard();
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return QMainWindow::eventFilter(watched, event);
    // The release goes to the surface where the button went down.
    const auto *release = static_cast<QMouseEvent *>(event);
    if (release->button() == Qt::RightButton && m_opensGotoMenu.contains(watched))
        popUpGotoMenu();
    return true;
}

void FrmMain::closeEvent(QCloseEvent *event) {
    // No other window is left once the main window closes.
    event->accept();
    QCoreApplication::exit(0);
}
