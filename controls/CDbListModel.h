#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The rows and columns behind a report list: texts, one item data per row, column headings
// and alignments (IListControl::Align). Rows are only ever inserted, removed or reordered one
// by one, never reset, so the header keeps its column widths.
class CDbListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Out-of-range positions append; returns the position used.
    int InsertColumnAt(int column, const QString& heading, int align);
    bool RemoveColumnAt(int column);
    QString Heading(int column) const;
    bool SetHeading(int column, const QString& heading);
    int Align(int column) const;

    int InsertRowAt(int row, const QString& text);
    bool RemoveRowAt(int row);
    void RemoveAllRows();
    // Forgets the amount text kept with the cell.
    bool SetText(int row, int column, const QString& text);
    QString Text(int row, int column) const;
    // A cell's text and the plain text of the amount it shows (IListControl::SetItemAmountText).
    bool SetAmountText(int row, int column, const QString& text, const QString& amount);
    QString AmountText(int row, int column) const;
    bool SetRowData(int row, qint64 itemData);
    qint64 RowData(int row) const;

    // A check box in the first column of every row, ticked by the user or by SetChecked.
    void SetCheckable(bool checkable);
    bool SetChecked(int row, bool checked);
    bool IsChecked(int row) const;

    // Reorders the rows by the texts of a column; selection and current row follow their rows.
    void SortRows(int column, int sortType, bool ascending);

    // Every row, also those not yet shown to the views.
    int RowTotal() const { return static_cast<int>(m_rows.size()); }
    // Between these two, rows appended at the end (and their texts) reach the views in one
    // insertion when the last deferral ends, or before any other change; the calls nest.
    void BeginDeferredAppend();
    void EndDeferredAppend();
    // Shows the views the rows appended so far.
    void FlushAppended();

private:
    struct Column {
        QString heading;
        int align = 0;
    };
    struct Row {
        QStringList texts;
        // Only as long as the last amount cell: most lists keep none.
        QStringList amounts;
        qint64 data = 0;
        bool checked = false;
    };

    bool HasRow(int row) const { return row >= 0 && row < m_rows.size(); }

    // Rows from this one on are appended but not yet shown (only while deferring).
    bool IsPending(int row) const { return m_nDeferrals > 0 && row >= m_nShown; }
    // After a change that the views were told of, while deferring: every row is shown.
    void SyncShown()
    {
        if (m_nDeferrals > 0)
            m_nShown = RowTotal();
    }

    QList<Column> m_columns;
    QList<Row> m_rows;
    bool m_bCheckable = false;
    int m_nDeferrals = 0;
    int m_nShown = 0;
};
