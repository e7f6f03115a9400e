// Random sessions against the real main window: every action a person can take
// on it, each checked against the guide model right after it runs.

#include "guide_model.h"
#include "page_facts.h"
#include "session_driver.h"
#include "ui/frm_main.h"
#include "ui/look.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <cstdio>
#include <deque>
#include <random>

namespace {

// Gives a flag as the text that differences() compares and prints, so a mismatch reads "expected
// yes, window has no".
QString yesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// What the model expects an action to have done besides the window's state.
struct Expected {
    // Can be true only for the two cheat kinds, and then only if the model says the question comes
    // before the item.
    bool asked = false;
    // Can be true only for a release; the surface pressed and the button decide it, not the place
    // of the release.
    bool popup = false;
};

// Applies the action to the model and says what else should be seen.
Expected expect(model::Guide &guide, const Action &a) {
    // Both flags start out false, so after a Goto or repaint action a question or a popup counts
    // as a difference.
    Expected e;
    switch (a.kind) {
    case Action::Kind::GotoFromMenuBar:
    case Action::Kind::GotoByKeys:
        guide.chooseGoto(a.item);
        break;
    case Action::Kind::CheatFromMenuBar:
    case Action::Kind::CheatByKeys:
        // Read before chooseCheat() moves the model on: the question belongs to the state the
        // window was in when the action began.
        e.asked = guide.asksBefore(a.item);
        guide.chooseCheat(a.item, a.answerYes);
        break;
    case Action::Kind::Release:
        // The press picks the surface: the toolkit grabs the mouse until the release.
        e.popup = model::releaseOpensGotoMenu(a.pressSurface, Qt::MouseButton(a.button));
        // Escape closes the popup and leaves the page alone, while AccessKey and Click both choose
        // the item. Without a popup the item is ignored, even if the action names one.
        if (e.popup && a.inPopup != Action::InPopup::Escape)
            guide.chooseGoto(a.item);
        break;
    // The model stays as it was, so the comparison that follows shows whether painting by itself
    // changed anything in the window.
    case Action::Kind::Repaint:
        break;
    }
    return e;
}

// Returns one line for each mismatch, and an empty list when window and model agree. The order
// counts: the first line becomes the test's failure message.
QStringList differences(const model::State &m, const Snapshot &s, const Expected &e,
                        const Observed &o) {
    QStringList diffs;
    // Adds a line only when the two texts differ. The three values go into one arg() call, so a
    // percent sign inside a caption is not taken for a placeholder.
    auto field = [&diffs](const char *name, const QString &expected, const QString &actual) {
        if (expected != actual)
            diffs << QStringLiteral("%1: expected %2, window has %3")
                         .arg(QLatin1String(name), expected, actual);
    };
    field("page code", QString::number(m.page), QString::number(s.page));
    // The window reports a list where the model holds one name. Joining makes two pictures shown
    // at once differ from the single name expected, and an empty list becomes an empty text.
    field("visible map pictures", m.picture, s.visiblePictures.join(u' '));
    field("checked Goto items", m.checkedItem, s.checkedItems.join(u' '));
    field("map frame caption", m.caption, s.caption);
    field("page text", m.text, s.text);
    field("cheat warned", yesNo(m.cheatWarned), yesNo(s.cheatWarned));
    field("movies item enabled", yesNo(m.moviesEnabled), yesNo(s.moviesEnabled));
    field("cheat question asked", yesNo(e.asked), yesNo(o.asked));
    field("Goto popup opened", yesNo(e.popup), yesNo(o.popupOpened));
    // These have no counterpart in the model: a single one fails the step even if every field
    // above agrees.
    for (const QString &problem : o.problems)
        diffs << problem;
    return diffs;
}

// Reads a whole number from the environment. An unset variable and one that does not parse, such
// as "12x", both give the fallback and set given to false; "0" is a number like any other and sets
// it to true.
qulonglong envNumber(const char *name, qulonglong fallback, bool *given = nullptr) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    if (given)
        *given = ok;
    return ok ? value : fallback;
}

} // namespace

// QtTest runs initTestCase() first and then the tests in the order declared, so the check that
// facts tell the pages apart comes before the random sessions that lean on it.
class RandomSessions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPageTextKeepsItsOwnFacts_data();
    void everyPageTextKeepsItsOwnFacts();
    void randomSessionsFollowTheModel();
};

// A message handler is a plain function with no object to hold state, so the handler it replaces
// is kept here for dropPlatformNoise() to pass other messages on to.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns on every popup that it cannot raise it or grab
// the keyboard for it; thousands of those would bury the report.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // Both the level and the opening words must match; the same words at another level are still
    // reported.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

void RandomSessions::initTestCase() {
    previousHandler = qInstallMessageHandler(dropPlatformNoise);
    ui::applyLook();
    // An animated menu takes several frames to appear in full; with the effects off it is there as
    // soon as it is shown.
    for (Qt::UIEffect effect : {Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo,
                                Qt::UI_AnimateTooltip, Qt::UI_FadeTooltip})
        QApplication::setEffectEnabled(effect, false);
}

// Each of the fourteen pages, shown in a fresh window, is told apart from every
// other page by its facts, so the random sessions can follow the text shown.
void RandomSessions::everyPageTextKeepsItsOwnFacts_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("page");
    for (const facts::Page &page : facts::pages())
        QTest::newRow(qPrintable(page.item)) << page.item << page.name;
}

void RandomSessions::everyPageTextKeepsItsOwnFacts() {
    QFETCH(QString, item);
    QFETCH(QString, page);
    FrmMain window;
    // Answers yes in place of a person, so that a cheat item gets to its page without waiting for
    // input.
    window.setCheatQuestion([](FrmMain *) { return true; });
    window.findChild<QAction *>(item)->trigger();
    const QString text = window.findChild<QLabel *>(QStringLiteral("lbltxt"))->text();
    // Comparing with a list of one fails if no page matches, if the wrong one does, or if a second
    // matches as well.
    QCOMPARE(facts::pagesMatching(text), QStringList{page});
}

void RandomSessions::randomSessionsFollowTheModel() {
    bool countGiven = false;
    // The random number is drawn in either case, but is used only when the variable holds no
    // number.
    const qulonglong seed = envNumber("QUORVANE_MODEL_SEED", std::random_device{}());
    // With nothing set, the run ends at 10000 actions or 60 seconds. With
    // QUORVANE_MODEL_ACTIONS=500000 alone, countGiven is true and maxSeconds becomes 0, which
    // means no time limit.
    const qulonglong maxActions = envNumber("QUORVANE_MODEL_ACTIONS", 10000, &countGiven);
    // A count of one's own runs as long as it takes, unless a time is given too.
    const qulonglong maxSeconds = envNumber("QUORVANE_MODEL_SECONDS", countGiven ? 0 : 60);
    std::printf("random sessions: seed %llu (replay with QUORVANE_MODEL_SEED=%llu), up to %llu "
                "actions%s\n",
                seed, seed, maxActions,
                maxSeconds ? qPrintable(QStringLiteral(" or %1 s").arg(maxSeconds)) : "");
    // Flushed at once, so the seed is already out if the process crashes or hangs later on.
    std::fflush(stdout);

    // One generator supplies both the session lengths and the actions. An extra draw anywhere
    // shifts all that follow, and an old seed then gives a different run.
    std::mt19937_64 rng(seed);
    SessionDriver driver;
    std::deque<QString> recent;
    QElapsedTimer clock;
    clock.start();
    qulonglong done = 0, sessions = 0, popups = 0, questions = 0;

    // Time is looked at only between sessions, so a session under way runs on past the limit. The
    // action count is also checked inside the session and is never exceeded.
    while (done < maxActions && (!maxSeconds || clock.elapsed() < qint64(maxSeconds) * 1000)) {
        ++sessions;
        QVERIFY2(driver.newWindow(), "the main window did not become active");
        model::Guide guide;
        recent.push_back(QStringLiteral("-- session %1: a new window").arg(sessions));
        const int length = std::uniform_int_distribution<int>(1, 300)(rng);
        // Step 0 takes no action: it compares the new window with a new model, with no question or
        // popup expected. A length of 3 thus means three actions and four comparisons.
        for (int step = 0; step <= length && done < maxActions; ++step) {
            Action action;
            Expected expected;
            Observed observed;
            if (step > 0) {
                action = driver.randomAction(rng);
                // Model and window each take the same action once before the snapshot below;
                // leaving either out would put them a step apart for the rest of the session.
                expected = expect(guide, action);
                observed = driver.run(action);
                ++done;
                recent.push_back(QStringLiteral("#%1 %2").arg(done).arg(action.describe()));
                popups += observed.popupOpened;
                questions += observed.asked;
            }
            // Keeps the last 20 entries, session headings included, so the report stays short
            // however long the run.
            while (recent.size() > 20)
                recent.pop_front();
            const QStringList diffs =
                differences(guide.state(), driver.snapshot(), expected, observed);
            if (diffs.isEmpty())
                continue;
            std::fprintf(stderr,
                         "\nThe window left the model at action %llu (session %llu, "
                         "step %d), seed %llu.\nReplay: QUORVANE_MODEL_SEED=%llu "
                         "QUORVANE_MODEL_ACTIONS=%llu\nLast actions:\n",
                         done, sessions, step, seed, seed, done);
            for (const QString &line : recent)
                std::fprintf(stderr, "  %s\n", qPrintable(line));
            std::fprintf(stderr, "Differences:\n");
            for (const QString &diff : diffs)
                std::fprintf(stderr, "  %s\n", qPrintable(diff));
            // QFAIL leaves the function, so the first step that differs ends the whole run and the
            // totals below are not printed.
            QFAIL(qPrintable(
                QStringLiteral("seed %1, action %2: %3").arg(seed).arg(done).arg(diffs.front())));
        }
    }
    std::printf("random sessions: %llu actions in %llu sessions, %.1f s; %llu popups opened, "
                "%llu cheat questions asked\n",
                done, sessions, double(clock.elapsed()) / 1000.0, popups, questions);
}

QTEST_MAIN(RandomSessions)
#include "tst_random_sessions.moc"
