// stashctl: stores files as sections of a device's software space, reads them back and
// inspects the stored image, over a simulated device kept in a file.
#include "stashctl.h"

#include <QCoreApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
#if defined(__GLIBC__)
    // Section data go to and from the system's pages directly: with glibc's sliding threshold
    // a freed section would stay in the heap, and a read of several would hold two at once.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("stashctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STASHCTL_VERSION));
    StashCtl ctl;
    return ctl.run(QCoreApplication::arguments());
}
