/*
 * Factory functions for plain controls, plus the small behaviours they share. Each factory passes
 * its new widget through Named and then sets what differs, so the Qt parent owns the result. Edits
 * made through NewEdit, including the read-only and password ones, also get a validator that
 * rewrites line breaks. EmptyClickFilter is put on a list separately, by KeepChoiceOnEmptyClick.
 */
#include "controls/Widgets.h"

#include "store/PackedText.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

namespace {
// Every text that reaches the edit passes here before the edit takes it.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    // QValidator may change the input it is given. This one rewrites the text and always accepts
    // it, so a paste with line breaks is altered and not rejected.
    State validate(QString& input, int&) const override
    {
        // The parent is the edit being checked, as KeepOneLine sets it up. The echo mode is looked
        // up on every call, which lets NewPasswordEdit switch it after the validator is in place.
        const auto* edit = qobject_cast<const QLineEdit*>(parent());
        if (!edit || edit->echoMode() == QLineEdit::Normal)
            input = OneLineText(input);
        return Acceptable;
    }
};

// Swallows the presses that would land on no entry.
class EmptyClickFilter : public QObject
{
public:
    // As a child of the list the filter is deleted with it, so m_list stays valid for the filter's
    // life.
    explicit EmptyClickFilter(QListWidget* list) : QObject(list), m_list(list) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Returning true stops the event, so the list never sees the press and cannot clear its
        // selection. The position is in viewport coordinates, as indexAt expects, because the
        // filter sits on the viewport.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            return !m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget* m_list;
};

// Returns the widget with its own type, so a control can be created and named in one expression.
template <typename T>
T* Named(T* widget, const QString& objectName)
{
    widget->setObjectName(objectName);
    return widget;
}
}

QPushButton* NewButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* button = Named(new QPushButton(caption, parent), objectName);
    // Inside a QDialog Qt turns autoDefault on by itself, so it has to be switched off here.
    button->setAutoDefault(false);
    return button;
}

QPushButton* NewDefaultButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* button = Named(new QPushButton(caption, parent), objectName);
    button->setDefault(true);
    return button;
}

QPushButton* NewDialogButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* button = Named(new QPushButton(caption, parent), objectName);
    // Qt's own setting depends on a surrounding QDialog; setting it here makes it hold under any
    // parent.
    button->setAutoDefault(true);
    return button;
}

QLineEdit* NewEdit(QWidget* parent, const QString& objectName, int maxLength)
{
    auto* edit = Named(new QLineEdit(parent), objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    KeepOneLine(edit);
    return edit;
}

void KeepOneLine(QLineEdit* edit)
{
    // A second call changes nothing. The cast is dynamic_cast because OneLineValidator has no
    // Q_OBJECT, which qobject_cast needs. An edit holds one validator, so any other kind is
    // replaced below.
    if (dynamic_cast<const OneLineValidator*>(edit->validator()))
        return;
    edit->setValidator(new OneLineValidator(edit));
    // A text set before the rule came.
    const QString text = OneLineText(edit->text());
    // setText moves the cursor and clears the undo history, so it is called only when the text
    // really changes.
    if (text != edit->text())
        edit->setText(text);
}

QLineEdit* NewReadOnlyEdit(QWidget* parent, const QString& objectName, int width)
{
    auto* edit = NewEdit(parent, objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QLineEdit* NewPasswordEdit(QWidget* parent, const QString& objectName, int maxLength)
{
    auto* edit = NewEdit(parent, objectName, maxLength);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QComboBox* NewCombo(QWidget* parent, const QString& objectName, int minChars)
{
    auto* combo = Named(new QComboBox(parent), objectName);
    if (minChars > 0) {
        // Under Qt's content-based policies the minimum length is only a floor, and a long entry
        // would still widen the combo.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(minChars);
    }
    return combo;
}

QLabel* NewLabel(QWidget* parent, const QString& objectName, const QString& caption, Qt::Alignment alignment)
{
    auto* label = Named(new QLabel(caption, parent), objectName);
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

QCheckBox* NewCheck(QWidget* parent, const QString& objectName, const QString& caption)
{
    return Named(new QCheckBox(caption, parent), objectName);
}

QRadioButton* NewRadio(QWidget* parent, const QString& objectName, const QString& caption)
{
    return Named(new QRadioButton(caption, parent), objectName);
}

QListWidget* NewList(QWidget* parent, const QString& objectName)
{
    auto* list = Named(new QListWidget(parent), objectName);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void KeepChoiceOnEmptyClick(QListWidget* list)
{
    // Item views receive their mouse events on the viewport, so a filter on the list itself would
    // miss these presses.
    list->viewport()->installEventFilter(new EmptyClickFilter(list));
}

void SetControlId(QWidget* widget, int controlId)
{
    // Stored as a dynamic property, to be read back with property("controlId").
    widget->setProperty("controlId", controlId);
}

bool OnSomeScreen(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        // Any overlap is enough: on a screen spanning x 0 to 1919, a window starting at x 1900
        // counts and one starting at 2000 does not. The available area leaves out space taken by
        // task bars.
        if (screen->availableGeometry().intersects(rect))
            return true;
    }
    return false;
}
