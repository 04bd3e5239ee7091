// The data-query program. The station starts it with its application directory as
// the working directory; the result database lies there.
#include "reportwindow.h"

#include "hxapppaths.h"
#include "resultdbconstants.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ReportWindow window(hxAppPaths::join(QDir::currentPath(), QLatin1String(ResultDb::kFileName)));
    window.show();
    window.start();
    return app.exec();
}
