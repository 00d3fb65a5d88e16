#pragma once
#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QLineEdit;

// The name and default attribute of a minor category. The keywords pass through unchanged.
// After OK the caller reads m_strName, m_nProp and m_strMemo.
class CDlgInput2 : public QDialog
{
    Q_OBJECT
public:
    CDlgInput2(int kind, const QString& name, int prop, const QString& memo, QWidget* parent = nullptr);

    // The attribute entries offered for a category kind: text and attribute code, in order.
    static QList<QPair<QString, int>> AttributeEntries(int kind);

    QWidget* m_pParent;
    QString m_strMemo;
    QString m_strName;
    int m_nProp;
    int m_nKind;

public slots:
    // An empty name keeps the dialog open, without a message.
    void accept() override;

private:
    QComboBox* m_comboProp;
    QLineEdit* m_editName;
    QLineEdit* m_editMemo;
};
