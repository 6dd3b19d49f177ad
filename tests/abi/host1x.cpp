// A host program written against the 1.0 interface of stashhandle, datamodel and protocol.
// Built once against the 1.0 headers (tests/abi/baseline/include) and run on this build's
// libraries, it finds layouts that changed under the host: objects the library writes past
// the size the host gave them, and inline getters that read a moved member. Built once more
// against today's headers, it shows that 1.0 sources still compile.
//
//   host1x DEVICE-FILE    prints each check; exit 0 when all hold
#include "lvnservermessageproxy.h"
#include "sectionformat.h"
#include "simulateddevice.h"
#include "sourcedata.h"
#include "stashhandler.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

int failures = 0;

void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    std::fflush(stdout); // shown even when a later check crashes
    if (!ok)
        ++failures;
}

// An object of the size the host's headers give it, followed by guard bytes: the library's
// constructor, setters and destructor must leave the guard alone.
template<typename T> class Guarded {
public:
    template<typename... Args> explicit Guarded(Args &&...args)
    {
        std::memset(m_bytes, guardByte, sizeof m_bytes);
        m_object = new (m_bytes) T(static_cast<Args &&>(args)...);
    }
    T *operator->() { return m_object; }
    T &operator*() { return *m_object; }
    // Destroys the object; true when the guard bytes are untouched.
    bool destroyIntact()
    {
        const bool before = intact();
        m_object->~T();
        return before && intact();
    }

private:
    static constexpr unsigned char guardByte = 0xA5;
    static constexpr std::size_t guardSize = 256;
    bool intact() const
    {
        for (std::size_t i = sizeof(T); i < sizeof m_bytes; ++i) {
            if (m_bytes[i] != guardByte)
                return false;
        }
        return true;
    }
    alignas(T) unsigned char m_bytes[sizeof(T) + guardSize];
    T *m_object = nullptr;
};

// Runs the event loop until a handler's last report quits it, or for at most 10 seconds.
bool waitForReport(QCoreApplication &app)
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &app, [&]() {
        timedOut = true;
        app.quit();
    });
    watchdog.start(10000);
    app.exec();
    return !timedOut;
}

// The inline getters read the same values as the library's own property code.
bool gettersAgree(const SectionFormat &record)
{
    return record.getCheckSum() == record.property("CheckSum").toInt()
        && record.getAddr() == record.property("Addr").toInt()
        && record.getSrcLength() == record.property("SrcLength").toInt()
        && record.getDestLength() == record.property("DestLength").toInt()
        && record.getFileType() == record.property("FileType").toString()
        && record.getVersion() == record.property("Version").toString()
        && record.getDecompressProps() == record.property("DecompressProps").toString();
}

void checkRecords()
{
    Guarded<SectionFormat> record;
    record->setCheckSum(4660);
    record->setAddr(0x5002000);
    record->setSrcLength(57);
    record->setDestLength(61);
    record->setFileType(QStringLiteral("Greeting"));
    check(record->getCheckSum() == 4660 && record->getAddr() == 0x5002000
              && record->getSrcLength() == 57 && record->getDestLength() == 61
              && record->getFileType() == QStringLiteral("Greeting"),
          "SectionFormat's inline getters read what its setters wrote");
    check(gettersAgree(*record), "SectionFormat's inline getters agree with its properties");
    Guarded<SectionFormat> copy;
    copy->assignValues(*record);
    check(copy->getCheckSum() == 4660 && gettersAgree(*copy), "assignValues copies the values");
    check(copy.destroyIntact() && record.destroyIntact(), "SectionFormat keeps to its size");

    Guarded<SourceData> source;
    source->setContent(QStringLiteral("text"));
    source->setTextColor(Qt::red);
    Guarded<SourceData> assigned;
    *assigned = *source;
    check(assigned->getContent() == QStringLiteral("text") && assigned->getTextColor() == Qt::red,
          "SourceData copies its values");
    check(assigned.destroyIntact() && source.destroyIntact(), "SourceData keeps to its size");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: host1x DEVICE-FILE\n");
        return 2;
    }
    const QString deviceFile = QString::fromLocal8Bit(argv[1]);
    const QByteArray greeting("Hello from the host program. Hello from the host program.");
    // 1.0 sources take the address of the one-section store.
    const auto store = &StashHandler::writesoftspace;

    checkRecords();

    {
        Guarded<StashHandler> builder;
        check((*builder.*store)(greeting, SoftSpaceTypeVer { "Greeting", "1" }),
              "a section is stored through &StashHandler::writesoftspace");
        check(builder->builtHeader() && builder->builtHeader()->size() == 512
                  && builder->builtFileInfo() && !builder->builtFileInfo()->isEmpty(),
              "the inline accessors give the built image");
        check(builder->sectionList().size() == 1 && gettersAgree(*builder->sectionList().first()),
              "the records of the built table read the same inline and as properties");
        check(!builder->isSequenceRunning(), "no sequence runs");
        check(builder.destroyIntact(), "StashHandler keeps to its size");
    }

    // The device record is every request's user token: it must outlive both sequences.
    DevKeyInfo key;
    key.devKey = QStringLiteral("host");
    key.devIndex = 0;
    {
        SimulatedDevice device;
        if (!device.setStorageFile(deviceFile)) {
            std::fprintf(stderr, "cannot use %s\n", qPrintable(device.errorString()));
            return 1;
        }
        LVNServerMessageProxy proxy(&device);
        StashHandler writer(&proxy);
        check(writer.writesoftspace(greeting, SoftSpaceTypeVer { "Greeting", "1" }),
              "the section is stored for the device");
        QList<QByteArray *> image;
        writer.getListofResuit(image);
        QList<bool> results;
        QObject::connect(&writer, &StashHandler::signal_retureWriteResult, &app,
                         [&](QList<bool> steps) {
                             results = steps;
                             app.quit();
                         });
        writer.WriteHeader(key, *image.at(0));
        check(waitForReport(app) && results.size() == 5 && !results.contains(false),
              "the image is written to the device");
    }

    SimulatedDevice device;
    if (!device.setStorageFile(deviceFile))
        return 1;
    LVNServerMessageProxy proxy(&device);
    StashHandler reader(&proxy);
    reader.setDevbaseInfo(key);
    QByteArray readBack;
    bool readOk = false;
    QObject::connect(&reader, &StashHandler::signal_retureReadResult, &app,
                     [&](QList<QByteArray *> sections) {
                         if (!sections.isEmpty() && sections.first())
                             readBack = *sections.first();
                     });
    QObject::connect(&reader, &StashHandler::signal_readFinished, &app,
                     [&](bool ok, int failedStep) {
                         readOk = ok && failedStep == 0;
                         app.quit();
                     });
    reader.readsoftspace();
    check(waitForReport(app) && readOk && readBack == greeting, "the section reads back");
    check(reader.sectionList().size() == 1
              && reader.sectionList().first()->getCheckSum()
                  == reader.sectionList().first()->property("CheckSum").toInt(),
          "the record read from the device reads the same inline and as a property");

    std::printf("%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
