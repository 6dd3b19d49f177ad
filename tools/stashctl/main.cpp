// stashctl: stores files as sections of a device's software space, reads them back and
// inspects the stored image, over a simulated device kept in a file.
#include "stashctl.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("stashctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STASHCTL_VERSION));
    StashCtl ctl;
    return ctl.run(QCoreApplication::arguments());
}
