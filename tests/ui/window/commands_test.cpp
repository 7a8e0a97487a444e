// "Create and Save" and "Exit" through the real widgets: the order of the command, the dialog's
// settings, refusals and failures in the error box, and the end of the message loop.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include "application.h"
#include "save_dialog.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/generator.h"
#include "uflgen/instance_text.h"
#include "uflgen/program_matrix.h"
#include "window_fixture.h"

namespace uflgen::test {
namespace {

// Drives the real window through its buttons and checks what the dialog, the error box, the file
// and the program's state show afterwards. A test queues its reply with AnswerDialog before the
// click, a path to accept or nullopt to cancel, and reads the recorded showings from m_dialogs and
// m_boxes once Click returns. The command parses the code, generates the matrix, asks for a file
// and then writes it, so what remains after a failure tells how far it got. Tests that must prove
// the matrix changed or stayed put a known instance there first with GenerateInstance. The last
// tests cover failures outside the command and the application's title.
class Commands : public WindowTest {};

TEST_F(Commands, SavesTheWorkedExampleForTheDefaultCode) {
    const QString path = QString::fromStdString(m_dir.File("332.txt"));
    AnswerDialog(path);
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_TRUE(m_boxes.empty());
    const std::string bytes = ReadFile(path.toStdString());
    EXPECT_EQ(bytes.size(), 16064u);
    // One row with its line end: fields of 5, 5 and 4 characters plus "\r\n" make 16. This literal
    // anchors the format, since the comparison below would also pass if the renderer itself were
    // wrong.
    EXPECT_EQ(bytes.substr(62, 16), "   36    1   3\r\n");
    EXPECT_EQ(bytes, RenderInstanceText(MakeInstance(332)));
}

TEST_F(Commands, SetsUpTheSaveDialogAsTheProgramNeedsIt) {
    // Cancelling is enough here, because the settings are recorded while the dialog shows.
    AnswerDialog(std::nullopt);
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_dialogs.size(), 1u);
    const DialogShowing& shown = m_dialogs[0];
    EXPECT_EQ(shown.nameFilters, QStringList{QStringLiteral("Text file (*.txt)")});
    EXPECT_EQ(shown.selectedNameFilter, QStringLiteral("Text file")) << "shown without its pattern";
    EXPECT_TRUE(shown.options.testFlag(QFileDialog::HideNameFilterDetails));
    // Without this option the dialog would ask before replacing a file, which the command must not
    // do.
    EXPECT_TRUE(shown.options.testFlag(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(shown.defaultSuffix.isEmpty());
    EXPECT_TRUE(shown.title.isEmpty());
    EXPECT_EQ(shown.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(shown.fileMode, QFileDialog::AnyFile);
    EXPECT_TRUE(shown.sizeGrip);
    EXPECT_EQ(shown.modality, Qt::ApplicationModal);
    for (const QString& initial : shown.initialSelection) {
        EXPECT_FALSE(initial.endsWith(QStringLiteral(".txt"))) << "no file name is offered at start";
    }
    // Its frame centred left to right on the screen, a third of the free height above it.
    const QRect free = m_form->screen()->availableGeometry();
    // Both margins use QRect's inclusive edges, so they compare directly. An odd amount of free
    // width leaves them one pixel apart.
    const int left = shown.frame.left() - free.left();
    const int right = free.right() - shown.frame.right();
    EXPECT_LE(std::abs(left - right), 1) << ::testing::PrintToString(shown.frame);
    const int above = shown.frame.top() - free.top();
    const int below = free.bottom() - shown.frame.bottom();
    // A third above means twice as much below. With 302 free pixels, 100 go above and 202 below:
    // 200 against 202, the largest difference that rounding down gives.
    EXPECT_LE(std::abs(above * 2 - below), 2) << ::testing::PrintToString(shown.frame);
    EXPECT_GT(above, 0);
}

TEST_F(Commands, OffersThePathChosenLastAtTheNextShowing) {
    const QString first = QString::fromStdString(m_dir.File("first.txt"));
    // Replies are used in order: the first click accepts this path, the second one cancels.
    AnswerDialog(first);
    AnswerDialog(std::nullopt);
    Click(m_form->SpeedButton1);
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_dialogs.size(), 2u);
    ASSERT_FALSE(m_dialogs[1].initialSelection.isEmpty());
    // Separators are normalised on both sides, as Windows may hand the path back with backslashes.
    EXPECT_EQ(QDir::fromNativeSeparators(m_dialogs[1].initialSelection.first()), QDir::fromNativeSeparators(first));
    EXPECT_EQ(m_form->SaveDialog1->FileName(), first) << "a cancel keeps the name chosen last";
}

TEST_F(Commands, RefusesABadCodeBeforeGeneratingOrAskingForAFile) {
    // A known instance and copies of matrix and random source make any generation visible: a
    // refused code must neither replace a cost nor draw a number.
    GenerateInstance(5);
    const CostMatrix before = ProgramMatrix();
    const RandomSource sourceBefore = ProgramRandomSource();
    m_form->Edit6->setText(QStringLiteral("332 "));
    Click(m_form->SpeedButton1);
    EXPECT_TRUE(m_dialogs.empty());
    ASSERT_EQ(m_boxes.size(), 1u);
    const BoxShowing& box = m_boxes[0];
    EXPECT_EQ(box.text, QStringLiteral("'332 ' is not a valid integer value."));
    EXPECT_EQ(box.title, TApplication::Instance()->Title());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    // A grab left over from the click on the window's button would keep the mouse from the box.
    EXPECT_FALSE(box.mouseGrabbed);
    EXPECT_EQ(ProgramMatrix(), before);
    EXPECT_EQ(ProgramRandomSource().State(), sourceBefore.State());
    EXPECT_EQ(m_form->Edit6->text(), QStringLiteral("332 ")) << "the program never changes the Code";
}

TEST_F(Commands, WrapsARefusedTextOfHundredsOfCharactersWithinTheScreenUnchanged) {
    // 301 characters without a space give ordinary word wrap no place to break the code.
    const QString longCode = QString(300, QLatin1Char('7')) + QStringLiteral("x");
    m_form->Edit6->setText(longCode);
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_boxes.size(), 1u);
    const BoxShowing& box = m_boxes[0];
    const QString expected = QLatin1Char('\'') + longCode + QStringLiteral("' is not a valid integer value.");
    // The code exactly as typed, wherever the text is read: no invisible break points added.
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(box.shownText, expected);
#ifdef _WIN32
    // Windows' message boxes copy their caption, text and buttons with Ctrl+C (Qt's do there only).
    EXPECT_TRUE(box.copied.contains(expected)) << box.copied.toStdString();
#endif
    // Both checks are needed: a box that cut its text could still fit the screen, and one that
    // showed it on a single line could run off it.
    EXPECT_TRUE(box.wholeTextShows);
    EXPECT_TRUE(box.availableArea.contains(box.frame)) << ::testing::PrintToString(box.frame);
}

TEST_F(Commands, ShowsEveryBoxOverTheWindow) {
    m_form->Edit6->setText(QStringLiteral("x"));
    Click(m_form->SpeedButton1);
    m_form->Edit6->setText(QStringLiteral("1"));
    // The first box comes from a refused code, before any dialog. This one comes from a valid code
    // whose chosen path is a folder, so the failure follows the dialog.
    AnswerDialog(QString::fromStdString(m_dir.Path().string()));  // after the dialog has closed
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_boxes.size(), 2u);
    for (const BoxShowing& box : m_boxes) {
        SCOPED_TRACE(box.text.toStdString());
        EXPECT_EQ(box.owner, m_form.get());
        const QPoint offset = box.frame.center() - m_form->frameGeometry().center();
        // The length is the sum of both distances, so 3 pixels across and 5 down still pass.
        EXPECT_LE(offset.manhattanLength(), 8) << ::testing::PrintToString(box.frame);
    }
}

TEST_F(Commands, LeaveNothingInTheUsersSettingsAndTakeNothingFromThem) {
    const std::filesystem::path config = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    // The test run must point this variable at an existing, empty folder: the listing below throws
    // if it is missing, and the first check expects no entries.
    ASSERT_FALSE(config.empty());
    const auto entries = [&config] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(config)) {
            names.push_back(entry.path().string());
        }
        return names;
    };
    // Each session shows one cancelled dialog, and a second one when saving. The two calls below
    // therefore make three showings, and index 2 is the one opened after the foreign history was
    // written.
    const auto session = [this](bool save) {
        AnswerDialog(std::nullopt);
        Click(m_form->SpeedButton1);
        if (save) {
            AnswerDialog(QString::fromStdString(m_dir.File("saved.txt")));
            Click(m_form->SpeedButton1);
        }
    };
    session(true);
    EXPECT_EQ(entries(), std::vector<std::string>{}) << "nothing is written";

    // The folder history another Qt program left: the dialog neither opens there nor rewrites it.
    const TempDir elsewhere;
    const std::string shared = (config / "QtProject.conf").string();
    const std::string history = "[FileDialog]\nlastVisited=file://" + elsewhere.Path().string() + "\nhistory=file://" +
                                elsewhere.Path().string() + "\nviewMode=Detail\n";
    WriteFile(shared, history);
    session(false);
    EXPECT_EQ(ReadFile(shared), history);
    EXPECT_EQ(entries(), std::vector<std::string>{shared});
    ASSERT_EQ(m_dialogs.size(), 3u);
    EXPECT_NE(m_dialogs[2].directory, QString::fromStdString(elsewhere.Path().string()));
    // Left behind, this file would break the check for an empty settings folder if the test ran
    // again.
    std::filesystem::remove(shared);
}

TEST_F(Commands, ShowsAnEmptyCodeWithNothingBetweenTheQuotes) {
    // An empty code is refused like any other bad text, not read as zero.
    m_form->Edit6->clear();
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("'' is not a valid integer value."));
}

TEST_F(Commands, WritesNothingAndShowsNothingOnCancel) {
    // Hexadecimal: 1 * 256 + 4 * 16 + 12 = 332, the instance compared below.
    m_form->Edit6->setText(QStringLiteral("$14C"));
    AnswerDialog(std::nullopt);
    Click(m_form->SpeedButton1);
    EXPECT_EQ(m_dialogs.size(), 1u);
    EXPECT_TRUE(m_boxes.empty());
    // Counts the folder's entries, so a file under any name would be noticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 0);
    EXPECT_EQ(ProgramMatrix(), MakeInstance(332)) << "the new matrix stays in memory";
}

TEST_F(Commands, ReplacesAnExistingFileWithoutAQuestion) {
    const std::string path = m_dir.File("existing.txt");
    // Longer than the 16064 bytes of an instance, so old characters would remain at the end if the
    // file were overwritten without being cut.
    WriteFile(path, std::string(40000, '#'));
    m_form->Edit6->setText(QStringLiteral("-7"));
    AnswerDialog(QString::fromStdString(path));
    Click(m_form->SpeedButton1);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(ReadFile(path), RenderInstanceText(MakeInstance(-7)));
}

TEST_F(Commands, KeepsANameWithoutExtensionAsChosen) {
    const std::string path = m_dir.File("instance");
    AnswerDialog(QString::fromStdString(path));
    Click(m_form->SpeedButton1);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The dialog's "*.txt" filter must not add an extension to the chosen name.
    EXPECT_FALSE(std::filesystem::exists(path + ".txt"));
}

TEST_F(Commands, ShowsAFileThatCannotBeCreatedAndGoesOn) {
    AnswerDialog(QString::fromStdString(m_dir.Path().string()));  // a folder: access denied
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("File access denied."));
    EXPECT_EQ(QApplication::activeWindow(), m_form.get()) << "the window is active again";
    EXPECT_TRUE(m_form->isVisible());

    // Here the parent folder does not exist, which must give a different message from a path that
    // is itself a folder.
    AnswerDialog(QString::fromStdString(m_dir.File("missing/x.txt")));
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].text, QStringLiteral("Invalid filename."));

    const std::string good = m_dir.File("after.txt");
    AnswerDialog(QString::fromStdString(good));
    Click(m_form->SpeedButton1);
    // The list is not cleared in this test, so an unchanged count of 2 means the last save showed
    // no box.
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(ReadFile(good), RenderInstanceText(MakeInstance(332))) << "the command works again";
}

TEST_F(Commands, EndsTheMessageLoopWithZeroOnExit) {
    // The timer fires only once exec runs the loop. A direct click would come before there is a
    // loop to end.
    QTimer::singleShot(0, m_form.get(), [this] { Click(m_form->SpeedButton2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_TRUE(m_boxes.empty()) << "no question is asked";
}

TEST_F(Commands, EndsTheMessageLoopWithZeroOnTheCloseBox) {
    QTimer::singleShot(0, m_form.get(), [this] { m_form->close(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(m_boxes.empty());
}

#ifndef _WIN32
TEST_F(Commands, ShowsAFullDiskKeepsTheNewMatrixAndSavesAgainAfterwards) {
    // On this Linux device opening succeeds and each write fails as on a full disk, so the failure
    // comes after the file is open.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // A different instance beforehand, so finding the matrix of -332 later proves that this
    // command generated it.
    GenerateInstance(1);
    m_form->Edit6->setText(QStringLiteral("-332"));
    AnswerDialog(QStringLiteral("/dev/full"));
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("I/O error 112."));
    EXPECT_EQ(ProgramMatrix(), MakeInstance(-332)) << "the new matrix stays in memory";
    EXPECT_TRUE(m_form->isVisible());

    const std::string good = m_dir.File("after-full.txt");
    AnswerDialog(QString::fromStdString(good));
    Click(m_form->SpeedButton1);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(ReadFile(good), RenderInstanceText(MakeInstance(-332)));
}

// Lowers this process's file size limit for one scope. SIGXFSZ is left as the program set it: a
// program that did not ignore it would be killed here, as the window program would be.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
};

TEST_F(Commands, ShowsAWriteCutShortMidwayAndGoesOn) {
    struct sigaction current {};
    // With a null new action this only reads the current handler. The assertion then stops the
    // test before a write could kill the whole test program.
    sigaction(SIGXFSZ, nullptr, &current);
    ASSERT_EQ(current.sa_handler, SIG_IGN) << "the application object ignores SIGXFSZ, or the write kills it";

    struct Case {
        rlim_t limit;
        const char* message;
    };
    // Both limits lie below the 16064 bytes of an instance. A write that crosses the limit stores
    // what fits and returns a short count, while one that starts at the limit fails outright; the
    // two cases expect different messages.
    const Case cases[] = {{4096, "I/O error 112."}, {5000, "Disk full."}};
    for (const Case& c : cases) {
        const std::string path = m_dir.File("limited-" + std::to_string(c.limit) + ".txt");
        AnswerDialog(QString::fromStdString(path));
        m_boxes.clear();
        {
            // The inner scope restores the limit before the checks, so it covers nothing but the
            // command.
            const FileSizeLimit limit(c.limit);
            Click(m_form->SpeedButton1);
        }
        ASSERT_EQ(m_boxes.size(), 1u) << c.limit;
        EXPECT_EQ(m_boxes[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(std::filesystem::file_size(path), c.limit) << "the file is left cut short, not deleted";
        EXPECT_EQ(ProgramMatrix(), MakeInstance(332));
    }
    const std::string good = m_dir.File("after-limit.txt");
    AnswerDialog(QString::fromStdString(good));
    m_boxes.clear();
    Click(m_form->SpeedButton1);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(ReadFile(good).size(), 16064u);
}
#endif

// An object of ours whose event handler fails: the application's event dispatch catches it.
class FailingReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw EInOutError(112);
        return QObject::event(event);
    }
};

TEST_F(Commands, ShowFailuresOfOtherEventHandlersInTheSameBox) {
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    // sendEvent delivers at once through the application object and does not take ownership, so
    // the event may live on the stack and the box is already recorded on return.
    QCoreApplication::sendEvent(&receiver, &event);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("I/O error 112."));
    EXPECT_EQ(m_boxes[0].title, TApplication::Instance()->Title());
}

// The folder goes first, then everything from the first dot, and then all but the first letter is
// lower-cased: "/opt/UFLGEN.EXE" gives "UFLGEN.EXE", "UFLGEN", "Uflgen". A dot in a folder name
// does not count, and a name that starts with a dot gives an empty title.
TEST(ApplicationTitleFromPath, KeepsTheNameUpToItsFirstDotWithTheRestLowerCased) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/uflgen", "uflgen"},
        {"uflgen", "uflgen"},
        {"/opt/UFLGEN.EXE", "Uflgen"},
        {"/opt/my.prog.v2", "my"},
        {"/home/u/.hidden", ""},
        {"/a.b/Gen", "Gen"},
        {"/x/BenchMarks", "Benchmarks"},
#ifdef _WIN32
        {"C:\\Program Files\\Uflgen\\UFLGEN.EXE", "Uflgen"},
#endif
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(ApplicationTitleFromPath(path), title) << path;
}

TEST(ApplicationTitle, ComesFromTheExecutableName) {
    EXPECT_EQ(TApplication::Instance()->Title().toStdString(),
              ApplicationTitleFromPath(QCoreApplication::applicationFilePath().toStdString()));
    // This is the test program's own name, so renaming that executable changes the expected title.
    EXPECT_EQ(TApplication::Instance()->Title(), QStringLiteral("window_tests"));
}

}  // namespace
}  // namespace uflgen::test
