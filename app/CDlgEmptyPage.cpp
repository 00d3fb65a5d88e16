/*
 * Sets up a blank dialog page with only an object name.
 */
#include "app/CDlgEmptyPage.h"

CDlgEmptyPage::CDlgEmptyPage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("emptyPage"));
}
