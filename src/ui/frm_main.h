#pragma once

#include "guide/cheats.h"
#include "guide/pages.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <functional>

class QAction;
class QMenu;
class QGroupBox;
namespace ui {
class MapPicture;
class PageReader;
class PageText;
} // namespace ui

// The guide's working window: the map frame, the legend, the page text and
// the menus. It owns all of the program's run-time state.
class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmMain(QWidget *parent = nullptr);

    // Asks the user whether to cheat and returns true for Yes. The window's own
    // warning box by default; a test may put its own answer in its place.
    using CheatQuestion = std::function<bool(FrmMain *)>;
    void setCheatQuestion(CheatQuestion question) { m_askCheat = std::move(question); }

    // The warning box the window shows before the first cheat of a run.
    static bool askWithWarningBox(FrmMain *window);

    // Read-only views of the page state, for tests and screen readers.
    guide::PageCode curPage() const { return CurPage; }
    bool cheatWarned() const { return CheatWarned; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void Load();
    void UpdatePageView();
    void showGotoPage(const guide::PageRow &row);
    void runCheat(const guide::CheatRow &row);
    void setPageText(std::string_view text);
    // What a screen reader says of the page on show, and saying it when a
    // choice changed it.
    QString pageWords() const;
    void announceChange(const QString &before);
    // Hands the page on show to the screen reader's page object, with where
    // it stands: the Goto item's place, or the cheat's item.
    void updateReader(const QString &where);
    QString whereOf(const QAction *item) const;
    void popUpGotoMenu();
    void popUpGotoMenuFromKeyboard();

    guide::PageCode CurPage = guide::PageIntro;
    bool CheatWarned = false;            // set before the answer: a No still counts as warned
    bool m_greeted = false;              // the first page told, once the window was first active
    bool m_announceOnActivation = false; // a page changed behind the warning box

    CheatQuestion m_askCheat = &FrmMain::askWithWarningBox;
    QWidget *m_client = nullptr;
    QGroupBox *m_framemap = nullptr;
    ui::PageText *m_lbltxt = nullptr;
    ui::MapPicture *m_mapPicture = nullptr;
    ui::PageReader *m_reader = nullptr;
    QMenu *m_gotoMenu = nullptr;
    QHash<QString, QWidget *> m_controls;
    QSet<const QObject *> m_opensGotoMenu; // the surfaces with the right-button rule
    QHash<QString, QAction *> m_items;
};
