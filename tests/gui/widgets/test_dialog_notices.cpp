/*
 * Runs the modal dialogs and notice functions for real and checks what they return, show and write
 * to standard output. A modal call blocks, so each test first arms an answer with AnswerNextModal
 * and then makes the call; the answer runs inside the dialog's own event loop, inspects the box
 * and closes it. Whether a question or an information box may be suppressed depends on a live
 * options window, reached through g_pOptionsWindow, and button sizes depend on the screen size in
 * the settings. The fixture sets that size anew for each test and fails a test that left a dialog
 * waiting.
 */
#include "engine/runtime/mp_settings.h"
#include "foundation/helper_exceptions.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using GUI::CDialog;
using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;

namespace {

// Compares the whole text and searches nested children too. The first match wins, and null means
// that no button has this text.
QPushButton* ButtonWithText(QWidget* box, const QString& text)
{
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Clicks the button with the given text of the next modal box.
void ClickNextModalButton(const QString& text, bool* seen = nullptr)
{
    // The text is captured by value because the lambda runs after this function has returned. The
    // flag behind seen has to live until then as well.
    AnswerNextModal([text, seen](QWidget* modal) {
        if (seen)
            *seen = true;
        QPushButton* b = ButtonWithText(modal, text);
        // A failed assertion leaves only the lambda, not the test. The click is then skipped and
        // the box stays open.
        ASSERT_NE(b, nullptr) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    });
}

class DialogTest : public ::testing::Test
{
protected:
    // Tests may change the screen size, so it is set again before each one.
    void SetUp() override { MP_InitSettings(4, 1920, 1080); }
    void TearDown() override
    {
        // Delivers events still pending before the watchdog is asked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_Watchdog.Fired()) << "a modal dialog was left waiting";
    }
    CModalWatchdog m_Watchdog;
};

} // namespace

TEST_F(DialogTest, ShowReportsHowTheDialogEnded)
{
    struct SCase
    {
        const char* name;
        std::function<void(CDialog*)> end;
        CDialog::EResult expected;
    };
    // Qt's codes for accept and reject keep their meaning; other codes given to done, such as 5 or
    // -1, count as a controlled close.
    const SCase cases[] = {
        { "accept", [](CDialog* d) { d->accept(); }, CDialog::eACCEPTED },
        { "reject", [](CDialog* d) { d->reject(); }, CDialog::eREJECTED },
        { "done(5)", [](CDialog* d) { d->done(5); }, CDialog::eCONTROLLED_CLOSED },
        { "done(-1)", [](CDialog* d) { d->done(-1); }, CDialog::eCONTROLLED_CLOSED },
        { "CloseControlled", [](CDialog* d) { d->CloseControlled(); }, CDialog::eCONTROLLED_CLOSED },
    };
    // One dialog serves all cases, so a result left over from the previous run would show up.
    CDialog dialog(nullptr);
    for (const SCase& c : cases) {
        // Has to be armed before Show, which returns only when the dialog has ended. That also
        // keeps the captured references valid.
        AnswerNextModal([&](QWidget* modal) {
            EXPECT_EQ(modal, &dialog);
            c.end(&dialog);
        });
        // The capture is closed before the checks, so that gtest's own failure output is not
        // swallowed.
        testing::internal::CaptureStdout();
        const CDialog::EResult result = dialog.Show();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.expected) << c.name;
        const std::string line =
            "GUI::CDialog::Show() -> Return value: " + CDialog::ResultName(c.expected).toStdString();
        EXPECT_NE(out.find(line), std::string::npos) << c.name << ": " << out;
    }
    // The dialog is reused: a plain reject after a controlled close is a reject again.
    AnswerNextModal([&](QWidget*) { dialog.reject(); });
    EXPECT_EQ(dialog.Show(), CDialog::eREJECTED);
}

TEST_F(DialogTest, CloseControlledOnHiddenDialogDoesNothing)
{
    CDialog dialog(nullptr);
    testing::internal::CaptureStdout();
    // On a hidden dialog the call writes nothing and must not be remembered, or the accept below
    // would come back as a controlled close.
    dialog.CloseControlled();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_FALSE(dialog.isVisible());
    // and it does not leak into the next run
    AnswerNextModal([&](QWidget*) { dialog.accept(); });
    EXPECT_EQ(dialog.Show(), CDialog::eACCEPTED);
}

TEST_F(DialogTest, CloseControlledWritesItsLine)
{
    CDialog dialog(nullptr);
    std::string out;
    AnswerNextModal([&](QWidget*) {
        // Capturing inside the answer keeps the text apart from the line that Show writes
        // afterwards. gtest allows only one stdout capture at a time.
        testing::internal::CaptureStdout();
        dialog.CloseControlled();
        out = testing::internal::GetCapturedStdout();
    });
    EXPECT_EQ(dialog.Show(), CDialog::eCONTROLLED_CLOSED);
    EXPECT_NE(out.find("GUI::CDialog::CloseControlled() -> Window closed."), std::string::npos) << out;
}

TEST_F(DialogTest, SecurityQueryAnswers)
{
    HDROptionsWindow options;
    // The window registers itself in the global pointer while it exists, and the query reads its
    // check boxes through that pointer.
    ASSERT_EQ(g_pOptionsWindow, &options);

    // Not asked: yes, nothing shown, nothing written.
    bool seen = false;
    // Should a box appear after all, this closes it so that the test cannot hang, and records that
    // it was seen.
    AnswerNextModal([&](QWidget* m) { seen = true; static_cast<QDialog*>(m)->done(-1); }, 200);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(GUI::SecurityQuery(nullptr, "T", "Q?", "Ja", "Nein", false, true));
    EXPECT_TRUE(testing::internal::GetCapturedStdout().empty());
    // Runs the event loop for a while, so that a box opened late would still be noticed.
    QTest::qWait(300);
    EXPECT_FALSE(seen);

    // Suppressed by the options window: yes with the suppression line.
    options.m_pAutoSafeBoxCheckBox->setChecked(false);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(GUI::SecurityQuery(nullptr, "T", "Q?", "Ja", "Nein", true, true));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("GUI::SecurityQuery() -> Security query suppressed."),
              std::string::npos);

    // Not suppressible: always asked, even with the option off.
    seen = false;
    ClickNextModalButton("Nein", &seen);
    // The last argument forbids suppression. A false result shows that the question was really
    // asked, since a suppressed one returns true.
    EXPECT_FALSE(GUI::SecurityQuery(nullptr, "T", "Q?", "Ja", "Nein", true, false));
    EXPECT_TRUE(seen);

    // With the option on again, both answers must come through as clicked.
    options.m_pAutoSafeBoxCheckBox->setChecked(true);
    ClickNextModalButton("Ja");
    EXPECT_TRUE(GUI::SecurityQuery(nullptr, "T", "Q?", "Ja", "Nein", true, true));
    ClickNextModalButton("Nein");
    EXPECT_FALSE(GUI::SecurityQuery(nullptr, "T", "Q?", "Ja", "Nein", true, true));

    // Escape answers no.
    AnswerNextModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });
    EXPECT_FALSE(GUI::SecurityQuery(nullptr, "T", "Q?", "Ja", "Nein", true, true));

    // The question box: question icon, both buttons, "no" is the default.
    AnswerNextModal([](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->windowTitle(), "Titel");
        EXPECT_EQ(box->text(), "Wirklich?");
        EXPECT_EQ(box->defaultButton(), ButtonWithText(box, "Nein"));
        EXPECT_EQ(box->styleSheet(), "QPushButton{min-width:80px; min-height: 20px}");
        // Closes the box without a click. The false result below shows that only the yes button
        // counts as agreement.
        box->done(-1);
    });
    EXPECT_FALSE(GUI::SecurityQuery(nullptr, "Titel", "Wirklich?", "Ja", "Nein", true, true));
}

TEST_F(DialogTest, SecurityQueryWithoutOptionsWindowIsNeverSuppressed)
{
    // Requires that no options window is alive, including any from an earlier test. Without one
    // there is no option to read, so even a suppressible question is asked.
    ASSERT_EQ(g_pOptionsWindow, nullptr);
    ClickNextModalButton("Nein");
    EXPECT_FALSE(GUI::SecurityQuery(nullptr, "T", "Q?", "Ja", "Nein", true, true));
}

TEST_F(DialogTest, LargeScreenQuestionStyle)
{
    // Replaces the size from SetUp for this test only.
    MP_InitSettings(4, 3840, 2160);
    AnswerNextModal([](QWidget* m) {
        // On the large screen the question buttons grow from 80 x 20 to 110 x 30 pixels, the
        // information button from 50 x 20 to 80 x 30.
        EXPECT_EQ(m->styleSheet(), "QPushButton{min-width:110px; min-height: 30px}");
        static_cast<QDialog*>(m)->done(-1);
    });
    GUI::SecurityQuery(nullptr, "T", "Q?", "Ja", "Nein", true, false);
    AnswerNextModal([](QWidget* m) {
        EXPECT_EQ(m->styleSheet(), "QPushButton{min-width:80px; min-height: 30px}");
        static_cast<QDialog*>(m)->done(-1);
    });
    GUI::Information(nullptr, "T", "Info", "Ok", true, false);
}

TEST_F(DialogTest, NoticesFollowShowAndTheOptionsWindow)
{
    HDROptionsWindow options;
    bool seen = false;

    // show false: nothing, even with the information option on.
    AnswerNextModal([&](QWidget* m) { seen = true; static_cast<QDialog*>(m)->done(-1); }, 200);
    // The show argument is decided first: false wins even though the option would allow the box.
    GUI::Information(nullptr, "T", "Info", "Ok", false, true);
    GUI::Warning(nullptr, "T", "Achtung", "Ok", false);
    QTest::qWait(300);
    EXPECT_FALSE(seen);

    // Shown: an information box with the one button, which is the default.
    AnswerNextModal([&](QWidget* m) {
        seen = true;
        // Cast to the project's own class to reach yesButton and noButton. A notice has only the
        // "no" button, whatever its text says.
        auto* box = dynamic_cast<HDRMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->yesButton(), nullptr);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->defaultButton(), box->noButton());
        EXPECT_EQ(box->styleSheet(), "QPushButton{min-width:50px; min-height: 20px}");
        QTest::mouseClick(box->noButton(), Qt::LeftButton);
    });
    GUI::Information(nullptr, "T", "Info", "Ok", true, true);
    EXPECT_TRUE(seen);

    // Suppressed: nothing shown, one line written.
    options.m_pAutoInfoBoxCheckBox->setChecked(false);
    seen = false;
    AnswerNextModal([&](QWidget* m) { seen = true; static_cast<QDialog*>(m)->done(-1); }, 200);
    testing::internal::CaptureStdout();
    GUI::Information(nullptr, "T", "Info", "Ok", true, true);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("GUI::Information() -> Information suppressed."),
              std::string::npos);
    QTest::qWait(300);
    EXPECT_FALSE(seen);

    // Warnings cannot be suppressed.
    AnswerNextModal([&](QWidget* m) {
        seen = true;
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        QTest::mouseClick(ButtonWithText(box, "Verstanden"), Qt::LeftButton);
    });
    GUI::Warning(nullptr, "T", "Achtung", "Verstanden", true);
    EXPECT_TRUE(seen);
}

TEST_F(DialogTest, MessageBoxButtons)
{
    {
        // An empty yes text means that no such button is created, so yesButton is null and callers
        // have to check it.
        HDRMessageBox box(nullptr, QMessageBox::Critical, "T", "Text", QString(), "Schließen");
        EXPECT_EQ(box.yesButton(), nullptr);
        ASSERT_NE(box.noButton(), nullptr);
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.defaultButton(), box.noButton());
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        // Closed without a click, or by its only button: never "yes".
        EXPECT_FALSE(box.isYesClicked());
        AnswerNextModal([&](QWidget*) { QTest::mouseClick(box.noButton(), Qt::LeftButton); });
        box.exec();
        EXPECT_FALSE(box.isYesClicked());
    }
    {
        HDRMessageBox box(nullptr, QMessageBox::Question, "T", "Text", "Ja", "Nein");
        ASSERT_NE(box.yesButton(), nullptr);
        EXPECT_EQ(box.buttonRole(box.yesButton()), QMessageBox::YesRole);
        EXPECT_EQ(box.buttonRole(box.noButton()), QMessageBox::NoRole);
        EXPECT_EQ(box.defaultButton(), box.noButton());
        // Moves the default from no to yes. Return presses the default button, so the same key now
        // agrees.
        box.setYesDefault();
        EXPECT_EQ(box.defaultButton(), box.yesButton());
        AnswerNextModal([&](QWidget*) { QTest::keyClick(&box, Qt::Key_Return); });
        box.exec();
        EXPECT_TRUE(box.isYesClicked());
    }
}

TEST_F(DialogTest, InputDialogAndInputText)
{
    HDRInputDialog dialog(nullptr, "Titel", "Name", "alt", "Übernehmen", "Abbrechen");
    // The label carries 50 trailing spaces, so code that reads labelText back gets more than the
    // text passed in.
    EXPECT_EQ(dialog.labelText(), "Name" + QString(50, ' '));
    EXPECT_EQ(dialog.textValue(), "alt");
    EXPECT_EQ(dialog.inputMode(), QInputDialog::TextInput);
    EXPECT_EQ(dialog.okButtonText(), "Übernehmen");
    EXPECT_EQ(dialog.cancelButtonText(), "Abbrechen");

    AnswerNextModal([](QWidget* m) {
        auto* edit = m->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Without the selection the typed text would be added to "alt" instead of replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, "Neuer Name");
        QTest::mouseClick(ButtonWithText(m, "OK!"), Qt::LeftButton);
    });
    EXPECT_EQ(GUI::InputText(nullptr, "T", "Name", "alt", "OK!", "Nein"), "Neuer Name");

    AnswerNextModal([](QWidget* m) { QTest::mouseClick(ButtonWithText(m, "Nein"), Qt::LeftButton); });
    const QString cancelled = GUI::InputText(nullptr, "T", "Name", "alt", "OK!", "Nein");
    // Cancelling returns a null string, which is stricter than an empty one: a non-null "" would
    // fail here. Callers can test isNull to recognise a cancel.
    EXPECT_TRUE(cancelled.isNull());
}

TEST_F(DialogTest, CriticalErrorReportsTheException)
{
    bool seen = false;
    AnswerNextModal([&](QWidget* m) {
        seen = true;
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Critical Error");
        // The box text is a fixed opening followed by the message of the exception, so a change to
        // either breaks this comparison.
        EXPECT_EQ(box->text(), "A system error has occurred: Invalid parameter detected");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->buttons().size(), 1);
        QTest::mouseClick(ButtonWithText(box, "Ok"), Qt::LeftButton);
    });
    GUI::ShowCriticalError(Helper::CExceptionInvalidParameter());
    EXPECT_TRUE(seen);

    seen = false;
    AnswerNextModal([&](QWidget* m) { seen = true; static_cast<QDialog*>(m)->done(-1); }, 200);
    // As with the other notices, a false last argument means that no box opens, even for a
    // critical message.
    GUI::ShowCriticalMessage(nullptr, "T", "x", "Ok", false);
    QTest::qWait(300);
    EXPECT_FALSE(seen);
}
