/*
 * Sends made-up mouse events to a list's header to check that CHeaderLock stops its dividers from
 * being dragged or double-clicked while a click on a heading still sorts. The helpers build a
 * two-column list and replay press, move and release at positions taken from the header's current
 * geometry. The first test runs the same drag unlocked, locked and unlocked again, so a pass under
 * the lock cannot come from missing the divider. The second covers a null header and headers that
 * are destroyed while a lock is on them.
 */
#include "controls/CDbListCtrl.h"
#include "controls/CHeaderLock.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A mouse event as the window system delivers it to the header's viewport.
void Mouse(QHeaderView* header, QEvent::Type type, int x, Qt::MouseButtons held)
{
    const QPointF at(x, header->viewport()->height() / 2);
    // Qt wants the button that caused the event, and a move has none. The buttons still down
    // travel separately in held, so a drag is a move with LeftButton held and a release passes
    // NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &event);
}

// Presses on the divider right of the first column, drags it 60 pixels and lets go; true when the
// divider cursor showed on the way.
bool DragFirstDivider(QHeaderView* header)
{
    // The last pixel inside section 0: starting at 0 and 40 wide, that is x = 39. It is worked out
    // on each call because earlier steps change the width.
    const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    Mouse(header, QEvent::MouseMove, divider, Qt::NoButton);
    // Read after the hover and before the press; the cursor may be set on the viewport or on the
    // header itself, so either counts.
    const bool dividerCursor = header->viewport()->cursor().shape() == Qt::SplitHCursor || header->cursor().shape() == Qt::SplitHCursor;
    Mouse(header, QEvent::MouseButtonPress, divider, Qt::LeftButton);
    Mouse(header, QEvent::MouseMove, divider + 60, Qt::LeftButton);
    Mouse(header, QEvent::MouseButtonRelease, divider + 60, Qt::NoButton);
    return dividerCursor;
}

void DoubleClickFirstDivider(QHeaderView* header)
{
    const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    // The second press of a double click arrives as MouseButtonDblClick, not as another press, so
    // the sequence is press, release, double click, release.
    Mouse(header, QEvent::MouseButtonPress, divider, Qt::LeftButton);
    Mouse(header, QEvent::MouseButtonRelease, divider, Qt::NoButton);
    Mouse(header, QEvent::MouseButtonDblClick, divider, Qt::LeftButton);
    Mouse(header, QEvent::MouseButtonRelease, divider, Qt::NoButton);
}

std::unique_ptr<CDbListCtrl> MakeList()
{
    auto list = std::make_unique<CDbListCtrl>();
    // 40 pixels is far too narrow for the long names below, so a fit to contents would visibly
    // change the width.
    list->InsertColumn(0, QStringLiteral("자산종류"), IListControl::AlignLeft, 40);
    list->InsertColumn(1, QStringLiteral("자산코드"), IListControl::AlignLeft, 150);
    for (const char* name : {"나", "가"})
        list->InsertItem(list->GetItemCount(), QString::fromUtf8(name) + QStringLiteral(" 아주 긴 자산 종류의 이름"));
    list->resize(400, 200);
    list->show();
    return list;
}
}

TEST(HeaderLock, DividersNeitherDragNorFitWhileHeadingsStillSort)
{
    std::unique_ptr<CDbListCtrl> list = MakeList();
    QHeaderView* header = list->header();

    // Unlocked, the same moves change the width: the test reaches the divider.
    EXPECT_TRUE(DragFirstDivider(header));
    // 40 pixels plus the drag of 60. This is an ASSERT because the checks under the lock prove
    // nothing if the drag does not work here.
    ASSERT_EQ(list->GetColumnWidth(0), 100);
    list->SetColumnWidth(0, 40);

    CHeaderLock lock;
    ASSERT_TRUE(lock.SubclassWindow(header));
    EXPECT_TRUE(lock.IsSubclassed());
    EXPECT_FALSE(lock.SubclassWindow(header)) << "locked once";
    EXPECT_FALSE(DragFirstDivider(header)) << "no divider cursor";
    EXPECT_EQ(list->GetColumnWidth(0), 40);
    DoubleClickFirstDivider(header);
    EXPECT_EQ(list->GetColumnWidth(0), 40) << "a double click does not fit the column";

    // A click on a heading still sorts.
    const int middle = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    // Half way across the second heading, well away from both dividers; press and release at the
    // same spot make a click.
    Mouse(header, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    Mouse(header, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    EXPECT_EQ(list->SortedColumn(), 1);

    // Let go, the header works again.
    lock.UnsubclassWindow();
    EXPECT_FALSE(lock.IsSubclassed());
    DragFirstDivider(header);
    EXPECT_EQ(list->GetColumnWidth(0), 100);
}

TEST(HeaderLock, MissingOrDestroyedHeader)
{
    CHeaderLock lock;
    EXPECT_FALSE(lock.SubclassWindow(nullptr));
    EXPECT_FALSE(lock.IsSubclassed());
    {
        // The list takes its header with it at the end of this block, while the lock outlives both
        // and has to notice.
        std::unique_ptr<CDbListCtrl> list = MakeList();
        ASSERT_TRUE(lock.SubclassWindow(list->header()));
    }
    EXPECT_FALSE(lock.IsSubclassed());
    // Letting go after the header has died must do no harm.
    lock.UnsubclassWindow();
    // A lock of its own deletes itself with its header.
    QPointer<CHeaderLock> owned = new CHeaderLock(true);
    {
        std::unique_ptr<CDbListCtrl> list = MakeList();
        ASSERT_TRUE(owned->SubclassWindow(list->header()));
    }
    // No event loop runs here, so the deferred deletion is delivered by hand before the QPointer
    // is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owned.isNull());
}
