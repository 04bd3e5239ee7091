#pragma once

#include "widgettest.h"

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTest>

// Fixture of the model manager's dialog tests.
class DialogTest : public WidgetTest
{
protected:
    // Runs `dialog` twice, closing it with the button `cancelButton` and then with Escape: both
    // reject.
    static void expectCancelAndEscapeReject(QDialog &dialog, const QString &cancelButton)
    {
        whenModalShown([cancelButton](QWidget &shown) { shown.findChild<QPushButton *>(cancelButton)->click(); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "the cancel button";
        whenModalShown([](QWidget &shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "Escape";
    }
};
