#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QHBoxLayout;

// Pieces the small dialogs of the login share.
namespace DialogParts {
// A fixed dialog frame with a caption and a close box.
inline constexpr Qt::WindowFlags kFixedDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The labels before the fields.
inline constexpr Qt::Alignment kFieldLabelAlignment = Qt::AlignRight | Qt::AlignVCenter;

// The default button (control 1) running onOk and "취소" (control 2) rejecting, on the right.
QHBoxLayout* OkCancelRow(QDialog* dialog, const QString& okCaption, const QString& okName, std::function<void()> onOk);
// At least minimum (the template's size), never resized.
void FixSize(QWidget* dialog, const QSize& minimum);
}
