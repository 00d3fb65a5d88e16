// Another program for the drag-out test: a line edit that takes text drops. It writes on its
// standard output "ready x y w h" (its place on the screen) once shown, "over" each time a drag
// moves over it, and "dropped <text>" with what it holds after a drop, then empties itself.
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {
void Say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class Watcher : public QObject
{
public:
    explicit Watcher(QLineEdit& edit) : m_edit(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::DragMove) {
            Say(QStringLiteral("over"));
        } else if (event->type() == QEvent::Drop) {
            // After the edit has taken the drop.
            QTimer::singleShot(0, &m_edit, [this] {
                Say(QStringLiteral("dropped ") + m_edit.text());
                m_edit.clear();
            });
        }
        return false;
    }

private:
    QLineEdit& m_edit;
};
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("drop target"));
    edit.setGeometry(40, 300, 360, 40);
    Watcher watcher(edit);
    edit.installEventFilter(&watcher);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit))
        return 1;
    const QRect place(edit.mapToGlobal(QPoint(0, 0)), edit.size());
    Say(QStringLiteral("ready %1 %2 %3 %4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height()));
    return application.exec();
}
