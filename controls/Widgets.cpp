#include "controls/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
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
    button->setAutoDefault(false);
    return button;
}

QLineEdit* NewEdit(QWidget* parent, const QString& objectName, int maxLength)
{
    auto* edit = Named(new QLineEdit(parent), objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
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

QComboBox* NewCombo(QWidget* parent, const QString& objectName)
{
    return Named(new QComboBox(parent), objectName);
}

QLabel* NewLabel(QWidget* parent, const QString& objectName, const QString& caption)
{
    return Named(new QLabel(caption, parent), objectName);
}

QCheckBox* NewCheck(QWidget* parent, const QString& objectName, const QString& caption)
{
    return Named(new QCheckBox(caption, parent), objectName);
}

QRadioButton* NewRadio(QWidget* parent, const QString& objectName, const QString& caption)
{
    return Named(new QRadioButton(caption, parent), objectName);
}

void SetControlId(QWidget* widget, int controlId)
{
    widget->setProperty("controlId", controlId);
}
