/*
 * Turns a list of read sections into files in one folder by planning first and moving last.
 * write() clears old staging folders, settles a file name for each section and stops before
 * creating anything if a folder or the like holds that name, then fills a fresh staging folder and
 * renames each file from there to its final name. Sections come either as bytes in memory or as
 * files already put aside on disk. isProtected() steers the naming, and the progress callback
 * hears of a file only after its rename.
 */
#include "sectionfolderwriter.h"

#include "devicesession.h"
#include "sectionfilename.h"
#include "sectionfilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <signal.h>
#include <sys/stat.h>

namespace {

const char *const stagingPrefix = ".stashctl-read-";

// The place of `path` with its folder resolved ("out/../x/a" and "x/a" are one place).
QString placeOf(const QString &path)
{
    // Only the folder is resolved, not the last part, so a link keeps its own place here;
    // sameFile() is what follows it. canonicalFilePath() is empty for a folder that does not
    // exist, and then the plain absolute path is used.
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

bool sameFile(const QString &a, const QString &b)
{
    // stat() follows links, so a symbolic or hard link to the device file has the same device and
    // inode numbers as the file itself. A path that does not exist matches nothing here, which is
    // why isProtected() also compares places.
    struct stat first { };
    struct stat second { };
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

SectionFolderWriter::SectionFolderWriter(const QString &dir, const QStringList &protectedFiles,
                                         Progress progress)
    : m_dir(dir)
    , m_protected(protectedFiles)
    , m_progress(std::move(progress))
{
}

bool SectionFolderWriter::isProtected(const QString &target, QString *which) const
{
    const QString place = placeOf(target);
    for (const QString &path : m_protected) {
        // Ignoring case costs at worst a needless change of name, while on a disk that ignores
        // case "Image.bin" and "image.bin" would be one file.
        if (place.compare(placeOf(path), Qt::CaseInsensitive) == 0 || sameFile(target, path)) {
            *which = path;
            return true;
        }
    }
    return false;
}

void SectionFolderWriter::removeLeftovers() const
{
    const QStringList entries = QDir(m_dir).entryList(
        { QLatin1String(stagingPrefix) + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden);
    for (const QString &entry : entries) {
        bool numbered = false;
        // In ".stashctl-read-1234-AbCdEf" the part after the prefix up to the next dash is the
        // process number, 1234.
        const qint64 pid = entry.mid(int(std::strlen(stagingPrefix)))
                               .section(QLatin1Char('-'), 0, 0)
                               .toLongLong(&numbered);
        // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does but
        // belongs to someone else. This process counts as alive too, so the folder in which
        // runRead() put its sections aside survives this sweep.
        const bool alive = numbered && pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!alive && !QFileInfo(QDir(m_dir).filePath(entry)).isSymLink())
            QDir(QDir(m_dir).filePath(entry)).removeRecursively();
    }
}

bool SectionFolderWriter::write(const QList<ReadSection> &sections, Failure &failure)
{
    removeLeftovers();

    // The names first, and what stands under them: nothing is written when one cannot be.
    struct Planned {
        const ReadSection *section = nullptr;
        QString name;
        bool shortened = false;
        QString instead; // the protected file the first name led to
    };
    QList<Planned> planned;
    SectionFileName names;
    for (const ReadSection &section : sections) {
        Planned plan;
        plan.section = &section;
        plan.name = names.forType(section.type, &plan.shortened);
        QString which;
        // Asking again for the same type yields a further name, since the earlier one counts as
        // given. `which` may change with each round, while `instead` keeps the first file hit, for
        // the message.
        while (isProtected(QDir(m_dir).filePath(plan.name), &which)) {
            if (plan.instead.isEmpty())
                plan.instead = which;
            plan.name = names.forType(section.type);
        }
        const QFileInfo info(QDir(m_dir).filePath(plan.name));
        // A link passes whatever it leads to, even a folder or nothing, because the rename
        // replaces the link itself.
        if (info.exists() && !info.isSymLink() && !info.isFile()) {
            failure = { ExitCode::OutputFailed,
                        QStringLiteral("cannot write %1: something other than a file is there")
                            .arg(QDir(m_dir).filePath(plan.name)) };
            return false;
        }
        planned << plan;
    }

    // Made inside the target folder so that both normally lie on one file system, where rename()
    // swaps a file in as a single step. The object removes the folder again when write() returns.
    QTemporaryDir staging(QDir(m_dir).filePath(QStringLiteral("%1%2-XXXXXX")
                                                   .arg(QLatin1String(stagingPrefix))
                                                   .arg(QCoreApplication::applicationPid())));
    if (!staging.isValid()) {
        failure = { ExitCode::OutputFailed,
                    QStringLiteral("cannot write into %1: %2").arg(m_dir, staging.errorString()) };
        return false;
    }
    QHash<const ReadSection *, qint64> sizes;
    for (const Planned &plan : qAsConst(planned)) {
        if (!plan.section->data) {
            // Put aside in this folder while the read ran: moved beside the others.
            sizes.insert(plan.section, QFileInfo(plan.section->stagedFile).size());
            if (std::rename(QFile::encodeName(plan.section->stagedFile).constData(),
                            QFile::encodeName(staging.filePath(plan.name)).constData())
                != 0) {
                failure = { ExitCode::OutputFailed,
                            QStringLiteral("cannot write %1: %2")
                                .arg(QDir(m_dir).filePath(plan.name),
                                     QString::fromLocal8Bit(std::strerror(errno))) };
                return false;
            }
            continue;
        }
        sizes.insert(plan.section, plan.section->data->size());
        bool replacedLink = false;
        if (!SectionFileWriter::write(staging.filePath(plan.name), *plan.section->data,
                                      replacedLink, failure, QDir(m_dir).filePath(plan.name)))
            return false;
    }

    // All are written: each goes in place by a rename, which replaces a file or a symbolic
    // link of its name and never follows the link.
    for (const Planned &plan : qAsConst(planned)) {
        const QString target = QDir(m_dir).filePath(plan.name);
        // Asked before the rename, after which an ordinary file stands there.
        const bool link = QFileInfo(target).isSymLink();
        if (std::rename(QFile::encodeName(staging.filePath(plan.name)).constData(),
                        QFile::encodeName(target).constData())
            != 0) {
            failure = { ExitCode::OutputFailed,
                        QStringLiteral("cannot write %1: %2")
                            .arg(target, QString::fromLocal8Bit(std::strerror(errno))) };
            return false;
        }
        if (plan.shortened)
            m_progress(QStringLiteral("the name of section \"%1\" is too long for a file: "
                                      "shortened to %2")
                           .arg(plan.section->type, plan.name));
        if (!plan.instead.isEmpty())
            m_progress(QStringLiteral("section \"%1\" would have written over %2: written as %3 "
                                      "instead")
                           .arg(plan.section->type, plan.instead, target));
        if (link)
            m_progress(QStringLiteral("replaced the symbolic link %1 by the section's file, "
                                      "leaving its target alone")
                           .arg(target));
        // With two versions, 1001 and 1002, the join closes and reopens the quotes: version
        // "1001", "1002".
        m_progress(
            QStringLiteral("wrote %1: %2 bytes (section \"%3\" version \"%4\")")
                .arg(target)
                .arg(sizes.value(plan.section))
                .arg(plan.section->type, plan.section->versions.join(QStringLiteral("\", \""))));
    }
    return true;
}
