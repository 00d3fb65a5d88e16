/*
 * Runs the print setup on small lists and checks what it stores, prints to PDF or shows in the
 * preview. PrintListWithSetup blocks while the dialog is open, so WhenModal has to be given the
 * steps for the dialog before that call, and the print dialog's answers have to be queued by then.
 * The call gives null after printing or cancelling and the print job when a preview was opened.
 * The font names depend on the locale of the process, so they are tested in child processes that
 * share the settings folder with the test and report through their output.
 */
#include "controls/CFontCombo.h"
#include "output/CListCtrlPrint.h"
#include "output/CListPrintSetup.h"
#include "output/CViewPrintPreview.h"
#include "tests/output/OutputFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/PrintDialogRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <array>

namespace {
// Both locales use UTF-8, so the language is what differs between them.
const char* const kKorean = "ko_KR.UTF-8";
const char* const kC = "C.UTF-8";

class ListPrintSetupTest : public OutputTest
{
protected:
    // Opens the settings anew on each call. A key that was not stored gives an invalid value,
    // which the cancel test relies on.
    static QVariant Stored(const char* key) { return QSettings().value(QStringLiteral("Print Setting/") + QString::fromLatin1(key)); }

    // The header, list and footer fonts as the setup chooses and stores them in a process under
    // the locale (the desktop's language picks the names of the font list once per process),
    // with the stored settings of the test. A null name expects the first entry of the list.
    static void ExpectFaces(const char* locale, const std::array<const char*, 3>& entries)
    {
        SCOPED_TRACE(locale);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks LANG and the single LC_ variables. LANGUAGE and FC_LANG are removed
        // because they could still bring in the language of the machine that runs the test.
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.remove(QStringLiteral("FC_LANG"));
        QProcess child;
        child.setProcessEnvironment(environment);
        // The child loads the settings in this folder and also stores the faces it chose there, so
        // a call leaves its names behind for the next one.
        child.start(QStringLiteral(PW_FACES_CHILD), {HomeFolder()});
        ASSERT_TRUE(child.waitForFinished(60000));
        // The child ends with 2 for a wrong number of arguments and with 3 when the page has no
        // such font box.
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Index, entry chosen, face stored, the family that face resolves to.
            const QStringList face = lines[i].split(QLatin1Char('\t'));
            // Empty parts are kept in this split, so a face that resolves to nothing still gives
            // four.
            ASSERT_EQ(face.size(), 4) << lines[i].toStdString();
            SCOPED_TRACE(lines[i].toStdString());
            // The name stored has to be the one shown, also where a missing face has given way to
            // the first entry.
            EXPECT_EQ(face[2], face[1]);
            if (!entries[i]) {
                EXPECT_EQ(face[0].toInt(), 0);
                continue;
            }
            EXPECT_EQ(face[1], QString::fromUtf8(entries[i]));
            // The stored name has to belong to an installed font; otherwise the child reports an
            // empty family here.
            EXPECT_EQ(face[3], face[1]);
        }
    }

    const QString pdf = HomeFile(QStringLiteral("list.pdf"));
};

TEST_F(ListPrintSetupTest, ShowsTheStoredSettingsAndPrintsWithTheEditedOnes)
{
    // Three cases in one: a header face expected not to be found, a list face given by its
    // beginning in small letters, and no footer face at all, which leaves the default.
    QSettings().setValue(QStringLiteral("Print Setting/csFtHead"), QStringLiteral("Arial"));
    QSettings().setValue(QStringLiteral("Print Setting/csFtPrint"), QStringLiteral("nanumgoth"));
    QSettings().setValue(QStringLiteral("Print Setting/iFtPrint"), 10);
    QSettings().setValue(QStringLiteral("Print Setting/rcMarginMM.top"), 15);
    QSettings().setValue(QStringLiteral("Print Setting/csPage"), QStringLiteral("쪽 _PAGE_"));
    MemoryList list;
    FillList(list, 3);
    // Answers are used in the order they are queued: OK for the printer setup opened from the
    // dialog, then the PDF file for the print itself.
    PrintDialogRecorder dialogs;
    dialogs.QueueOk();
    dialogs.QueuePdf(pdf);
    QString firstFont;
    WhenModal<CListPrintSetup>([&](CListPrintSetup& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("인쇄 설정"));
        // A face no longer installed gives way to the first font; one is found by its start.
        auto* headFont = Child<CFontCombo>(dialog, "headFontCombo");
        EXPECT_EQ(headFont->currentIndex(), 0);
        firstFont = headFont->currentText();
        EXPECT_EQ(Child<CFontCombo>(dialog, "listFontCombo")->currentText(), QStringLiteral("NanumGothic"));
        EXPECT_EQ(Child<CFontCombo>(dialog, "footFontCombo")->currentText(), QStringLiteral("NanumMyeongjo"));
        EXPECT_EQ(Child<QComboBox>(dialog, "listSizeCombo")->currentText(), QStringLiteral("10"));
        EXPECT_EQ(Child<QSpinBox>(dialog, "topMarginEdit")->value(), 15);
        EXPECT_EQ(Child<QSpinBox>(dialog, "leftMarginEdit")->value(), 10);
        EXPECT_EQ(Child<QLineEdit>(dialog, "pageTextEdit")->text(), QStringLiteral("쪽 _PAGE_"));
        // The title handed to the call is shown as the header text.
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, "headTextEdit")->toPlainText(), QStringLiteral("월간 목록"));

        ClickButton(dialog, "printerSetupButton");
        Child<QPlainTextEdit>(dialog, "footTextEdit")->setPlainText(QStringLiteral("하단 _DATE_"));
        Child<QComboBox>(dialog, "headSizeCombo")->setCurrentText(QStringLiteral("14"));
        ClickButton(dialog, "printButton");
    });
    // The steps above run inside this call, so firstFont has its value once it returns.
    EXPECT_EQ(PrintListWithSetup(nullptr, &list, QStringLiteral("월간 목록")), nullptr);

    ASSERT_EQ(dialogs.Requests().size(), 2);
    EXPECT_EQ(dialogs.Requests()[0].kind, PrintDialog::Kind::Setup);
    EXPECT_EQ(dialogs.Requests()[1].kind, PrintDialog::Kind::Print);
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(PageHas(pages[0], QStringLiteral("월간 목록"))) << pages[0].toStdString();
    EXPECT_TRUE(PageHas(pages[0], QStringLiteral("쪽 1")));
    EXPECT_TRUE(PageHas(pages[0], QStringLiteral("하단 2026/12/15")));
    // What the dialog ended with is stored, the title as the header text.
    EXPECT_EQ(Stored("csPageHead").toString(), QStringLiteral("월간 목록"));
    // The placeholder itself is stored, not the date printed for it, so a later print gets its own
    // date.
    EXPECT_EQ(Stored("csPageFooter").toString(), QStringLiteral("하단 _DATE_"));
    // Arial is replaced in the settings by the font that took its place.
    EXPECT_EQ(Stored("csFtHead").toString(), firstFont);
    EXPECT_EQ(Stored("iFtHead").toInt(), 14);
    EXPECT_EQ(Stored("rcMarginMM.top").toInt(), 15);
}

// The Nanum faces, listed under their Korean names under a Korean locale, are found under either
// locale, and what is stored under one is found under the other.
TEST_F(ListPrintSetupTest, DefaultFacesAreFoundUnderAKoreanOrACLocale)
{
    // Nothing is stored yet, so the first run uses the defaults and stores the Korean names. The
    // second has to find its fonts by those.
    ExpectFaces(kKorean, {"나눔고딕", "나눔고딕", "나눔명조"});
    ExpectFaces(kC, {"NanumGothic", "NanumGothic", "NanumMyeongjo"});
    // Back to the defaults, to go the other way: English names stored first, then looked up under
    // the Korean locale. The temporary object writes the change when it is destroyed, before the
    // child starts.
    QSettings().clear();
    ExpectFaces(kC, {"NanumGothic", "NanumGothic", "NanumMyeongjo"});
    ExpectFaces(kKorean, {"나눔고딕", "나눔고딕", "나눔명조"});
}

// A stored face is found by any of its names in any letter case; one that no installed font has
// is not taken for the font that would stand in for it (a Nanum face under a Korean locale).
TEST_F(ListPrintSetupTest, StoredFacesAreFoundUnderAKoreanOrACLocale)
{
    const auto store = [] {
        // Local to the function, so that its destructor has written the values before a child
        // reads them.
        QSettings settings;
        settings.setValue(QStringLiteral("Print Setting/csFtHead"), QStringLiteral("나눔명조"));
        settings.setValue(QStringLiteral("Print Setting/csFtPrint"), QStringLiteral("nanumgothic"));
        settings.setValue(QStringLiteral("Print Setting/csFtFoot"), QStringLiteral("Arial"));
    };
    store();
    ExpectFaces(kKorean, {"나눔명조", "나눔고딕", nullptr});
    // Stored again because the first child has overwritten the three faces with its own choice.
    store();
    ExpectFaces(kC, {"NanumMyeongjo", "NanumGothic", nullptr});
}

TEST_F(ListPrintSetupTest, WrongMarginsKeepTheDialogOpen)
{
    struct Case {
        const char* edit;
        int value;
        const char* message;
    };
    // The message for 301, one above the limit. The margin fields take that value, so the check is
    // left to the print button.
    const char* range = "0에서 300 사이의 정수를 입력하십시오.";
    // 200 and 290 are within 0 to 300 and pass the first check; they fail because the page has no
    // room left to print on.
    const char* noArea = "여백이 너무 커서 인쇄할 영역이 없습니다.";
    MemoryList list;
    FillList(list, 3);
    for (const Case& c : {Case{"topMarginEdit", 301, range}, Case{"rightMarginEdit", 301, range}, Case{"leftMarginEdit", 301, range},
                          Case{"bottomMarginEdit", 301, range}, Case{"leftMarginEdit", 200, noArea}, Case{"topMarginEdit", 290, noArea}}) {
        MessageBoxRecorder messages;
        bool stayedOpen = false;
        WhenModal<CListPrintSetup>([&](CListPrintSetup& dialog) {
            Child<QSpinBox>(dialog, c.edit)->setValue(c.value);
            ClickButton(dialog, "printButton");
            // Read between the two clicks: after Cancel the dialog would be closed in any case.
            stayedOpen = dialog.isVisible();
            // Ends the modal dialog; without it the call below would not return.
            ClickButton(dialog, "cancelButton");
        });
        EXPECT_EQ(PrintListWithSetup(nullptr, &list), nullptr);
        EXPECT_TRUE(stayedOpen) << c.edit;
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.edit;
    }
    // Cancelled: nothing printed, nothing stored.
    EXPECT_FALSE(Stored("rcMarginMM.left").isValid());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ListPrintSetupTest, CancelInThePrintDialogKeepsTheSettingsJustWritten)
{
    MemoryList list;
    FillList(list, 3);
    PrintDialogRecorder dialogs;
    // Cancels the print dialog, which comes after the setup has stored its settings, so the margin
    // of 25 must survive.
    dialogs.QueueCancel();
    WhenModal<CListPrintSetup>([](CListPrintSetup& dialog) {
        Child<QSpinBox>(dialog, "leftMarginEdit")->setValue(25);
        ClickButton(dialog, "printButton");
    });
    EXPECT_EQ(PrintListWithSetup(nullptr, &list), nullptr);
    EXPECT_EQ(Stored("rcMarginMM.left").toInt(), 25);
    // No title is given, so the header is the default text, stored with CR LF line breaks.
    EXPECT_EQ(Stored("csPageHead").toString(), QStringLiteral("This is the header of the file\r\nMultiline!\r\n"));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ListPrintSetupTest, PreviewThenPrintUsesTheHeaderSetInTheDialog)
{
    MemoryList list;
    FillList(list, 3);
    WhenModal<CListPrintSetup>([](CListPrintSetup& dialog) {
        Child<QPlainTextEdit>(dialog, "headTextEdit")->setPlainText(QStringLiteral("미리 본 제목"));
        ClickButton(dialog, "previewButton");
    });
    // The title given here is replaced by the header typed in the dialog, and the printout must
    // show the latter.
    CListCtrlPrint* job = PrintListWithSetup(nullptr, &list, QStringLiteral("처음 제목"));
    ASSERT_TRUE(job);
    // Turns null by itself when the window is deleted, which the end of the test waits for.
    QPointer<CViewPrintPreview> preview = job->PreviewWindow();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("페니웰 인쇄 미리보기"));
    // The main window is hidden while the preview is open and comes back after printing.
    EXPECT_FALSE(mainWindow.isVisible());

    // The list changes meanwhile; the printout is what was previewed.
    list.SetItemText(0, 1, QStringLiteral("바뀐 내용"));
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    ClickButton(*preview, "printButton");
    EXPECT_TRUE(mainWindow.isVisible());
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(PageHas(pages[0], QStringLiteral("미리 본 제목")));
    EXPECT_TRUE(PageHas(pages[0], Memo(0)));
    // The window may still exist right after the click, so events are processed until it has been
    // deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }));
}
}
