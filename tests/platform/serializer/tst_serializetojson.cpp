#include "serializetojson.h"

#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtTest>

// An object with a property of every supported type, a read-only property and one
// of an unsupported type; the last two are not written.
class Sample : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int number MEMBER number)
    Q_PROPERTY(unsigned int count MEMBER count)
    Q_PROPERTY(bool flag MEMBER flag)
    Q_PROPERTY(double ratio MEMBER ratio)
    Q_PROPERTY(QByteArray bytes MEMBER bytes)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QPoint point MEMBER point)
    Q_PROPERTY(QSize size MEMBER size)
    Q_PROPERTY(QRect rect MEMBER rect)
    Q_PROPERTY(int readOnly READ readOnly)
    Q_PROPERTY(QStringList list MEMBER list)

public:
    int readOnly() const { return 42; }

    QString text = QStringLiteral("default");
    int number = -1;
    unsigned int count = 0;
    bool flag = false;
    double ratio = 0.5;
    QByteArray bytes;
    QColor color;
    QFont font;
    QPoint point;
    QSize size;
    QRect rect;
    QStringList list;
};

class Other : public QObject {
    Q_OBJECT
};

namespace {

Serializer::ObjectFactory sampleFactory()
{
    Serializer::ObjectFactory factory;
    factory.insert(QStringLiteral("Sample"), []() -> QObject * { return new Sample; });
    factory.insert(QStringLiteral("Other"), []() -> QObject * { return new Other; });
    return factory;
}

Sample *filledSample(QObject *parent, const QString &name, int seed)
{
    auto *sample = new Sample;
    sample->setObjectName(name);
    sample->text
        = QString::fromUtf8("zero \0 byte, \xC3\xBF and \xE4\xB8\xAD ", 22) + QString::number(seed);
    sample->number = -2147483647 - 1 + seed;
    sample->count = 4294967295u - static_cast<unsigned>(seed);
    sample->flag = true;
    sample->ratio = 1.0 / 3.0 + seed;
    sample->bytes = QByteArray::fromHex("00FF10805D") + QByteArray::number(seed);
    sample->color = QColor(10, 20, 30, 40 + seed);
    sample->font = QFont(QStringLiteral("DejaVu Sans"), 13 + seed, QFont::Bold, true);
    sample->point = QPoint(-5, 7 + seed);
    sample->size = QSize(640, 480 + seed);
    sample->rect = QRect(-1, 2, 300, 400 + seed);
    sample->list = QStringList { QStringLiteral("not written") };
    sample->setParent(parent);
    return sample;
}

// Class, name, written properties and children, recursively, as one comparable text.
QString describe(const QObject *object)
{
    QString text
        = QString::fromLatin1(object->metaObject()->className()) + '(' + object->objectName();
    if (const auto *sample = qobject_cast<const Sample *>(object)) {
        QDebug(&text) << sample->text << sample->number << sample->count << sample->flag
                      << sample->ratio << sample->bytes.toHex() << sample->color
                      << sample->font.toString() << sample->point << sample->size << sample->rect
                      << sample->list;
    }
    for (const QObject *child : object->children())
        text += ' ' + describe(child);
    return text + ')';
}

QByteArray document(const QJsonObject &root, int version = 1)
{
    QJsonObject top { { "format", "SerializeToJson" }, { "version", version }, { "root", root } };
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

QJsonObject entry(const QString &className, const QJsonArray &children = {},
                  const QJsonObject &properties = {})
{
    QJsonObject object { { "class", className } };
    if (!properties.isEmpty())
        object.insert("properties", properties);
    if (!children.isEmpty())
        object.insert("children", children);
    return object;
}

QByteArray nested(int depth)
{
    QJsonObject object = entry("Other");
    for (int i = 1; i < depth; ++i)
        object = entry("Other", QJsonArray { object });
    return document(object);
}

} // namespace

class TestSerializeToJson : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void rootOfAnotherClass();
    void malformedText_data();
    void malformedText();
    void partlyUsableText();
    void storedTextStaysReadable();
    void refusesTreesTooDeep();
};

void TestSerializeToJson::roundTrip()
{
    Sample root;
    root.setObjectName(QStringLiteral("root"));
    root.number = 99;
    Sample *first = filledSample(&root, QStringLiteral("first"), 1);
    filledSample(first, QString(), 2);
    auto *other = new Other;
    other->setObjectName(QStringLiteral("other"));
    other->setParent(&root);
    filledSample(other, QStringLiteral("inner"), 3);
    filledSample(&root, QStringLiteral("last"), 4);

    for (const auto format : { QJsonDocument::Compact, QJsonDocument::Indented }) {
        QByteArray text("old text is replaced");
        QVERIFY(SerializeToJson::saveJson(&root, text, format));
        Sample copy;
        QVERIFY(SerializeToJson::loadJson(&copy, text, sampleFactory()));
        QString expected = describe(&root);
        // Properties that are not written come back as the defaults.
        expected.replace(QStringLiteral("(\"not written\")"), QStringLiteral("()"));
        QCOMPARE(describe(&copy), expected);
    }
}

// The saved root's name and properties go to a root of the same class only.
void TestSerializeToJson::rootOfAnotherClass()
{
    Sample root;
    root.setObjectName(QStringLiteral("saved root"));
    filledSample(&root, QStringLiteral("child"), 0);
    QByteArray text;
    QVERIFY(SerializeToJson::saveJson(&root, text, QJsonDocument::Compact));

    Other target;
    target.setObjectName(QStringLiteral("target"));
    QVERIFY(SerializeToJson::loadJson(&target, text, sampleFactory()));
    QCOMPARE(target.objectName(), QStringLiteral("target"));
    QCOMPARE(target.children().size(), 1);
    QCOMPARE(target.children().first()->objectName(), QStringLiteral("child"));
}

void TestSerializeToJson::malformedText_data()
{
    QTest::addColumn<QByteArray>("text");
    Sample root;
    filledSample(&root, QStringLiteral("child"), 0);
    QByteArray good;
    SerializeToJson::saveJson(&root, good, QJsonDocument::Compact);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("SectionFormat");
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("last byte missing") << good.left(good.size() - 1);
    QTest::newRow("array at the top") << QByteArray("[1,2,3]");
    QTest::newRow("other format") << QByteArray(good).replace("SerializeToJson", "Serializer");
    QTest::newRow("later version") << document(entry("Sample", { entry("Sample") }), 2);
    QTest::newRow("version as text")
        << QByteArray(good).replace("\"version\":1", "\"version\":\"1\"");
    QTest::newRow("no root") << QByteArray("{\"format\":\"SerializeToJson\",\"version\":1}");
    QTest::newRow("class not text") << document(QJsonObject { { "class", 5 } });
    QTest::newRow("child without class")
        << document(entry("Sample", { QJsonObject { { "name", "x" } } }));
    QTest::newRow("child not an object") << document(entry("Sample", { 7 }));
    QTest::newRow("children not an array")
        << document(QJsonObject { { "class", "Sample" }, { "children", QJsonObject {} } });
    QTest::newRow("name not text")
        << document(entry("Sample", { QJsonObject { { "class", "Sample" }, { "name", 1 } } }));
    QTest::newRow("properties not an object") << document(
        entry("Sample", { QJsonObject { { "class", "Sample" }, { "properties", 1 } } }));
    QTest::newRow("objects nested too deep") << nested(SerializeToJson::maxDepth + 1);
    QTest::newRow("arrays nested 100000 deep") << QByteArray(100000, '[') + QByteArray(100000, ']');
    // Qt's parser keeps the first value of a repeated key allocated (the sanitizer run sees it).
    const QByteArray twice = QByteArray(good).replace(
        "\"version\":1", "\"version\":1,\"root\":{\"class\":\"Sample\"}");
    QTest::newRow("root named twice") << twice;
    QTest::newRow("root named twice, once escaped")
        << QByteArray(twice).replace(",\"root\":{", ",\"\\u0072oot\":{");
}

// Nothing is created, and nothing crashes.
void TestSerializeToJson::malformedText()
{
    QFETCH(QByteArray, text);
    Sample root;
    QVERIFY(!SerializeToJson::loadJson(&root, text, sampleFactory()));
    QVERIFY(root.children().isEmpty());
    QCOMPARE(root.number, -1);
}

// Unknown classes are skipped with what lies below them; values of the wrong kind,
// out of range, or for properties that do not exist are left out.
void TestSerializeToJson::partlyUsableText()
{
    const QJsonObject wrongValues { { "text", 5 },
                                    { "number", "12" },
                                    { "count", -1 },
                                    { "flag", 1 },
                                    { "ratio", "half" },
                                    { "bytes", "!!not base64" },
                                    { "color", "nocolour" },
                                    { "point", QJsonArray { 1 } },
                                    { "size", QJsonArray { 1, "2" } },
                                    { "rect", QJsonArray { 1, 2, 3, 4.5 } },
                                    { "readOnly", 7 },
                                    { "noSuchProperty", 1 },
                                    { "objectName", "x" } };
    const QJsonObject tree
        = entry("Sample",
                { entry("Unknown", { entry("Sample") }), entry("Sample", {}, wrongValues),
                  entry("Sample", {}, QJsonObject { { "number", 3e10 } }), entry("Nothing") });
    Serializer::ObjectFactory factory = sampleFactory();
    factory.insert(QStringLiteral("Nothing"), []() -> QObject * { return nullptr; });

    Sample root;
    QVERIFY(SerializeToJson::loadJson(&root, document(tree), factory));
    QCOMPARE(root.children().size(), 2);
    const Sample defaults;
    for (QObject *child : root.children()) {
        auto *sample = qobject_cast<Sample *>(child);
        QVERIFY(sample);
        QCOMPARE(describe(sample), describe(&defaults));
        QVERIFY(sample->dynamicPropertyNames().isEmpty());
    }
}

// A text of layout version 1, as the device keeps it, must read in every later version.
void TestSerializeToJson::storedTextStaysReadable()
{
    const QByteArray stored
        = R"({"format":"SerializeToJson","version":1,"root":{"class":"QObject",)"
          R"("children":[{"class":"Sample","name":"A","properties":{"text":"a\u0000]",)"
          R"("number":-7,"count":4000000000,"flag":true,"ratio":0.25,"bytes":"AP8Q",)"
          R"("color":"#80ff0000","point":[1,2],"size":[3,4],"rect":[5,6,7,8]},)"
          R"("children":[{"class":"Other"}]},{"class":"Sample"}]}})";
    QObject root;
    QVERIFY(SerializeToJson::loadJson(&root, stored, sampleFactory()));
    QCOMPARE(root.children().size(), 2);
    auto *a = qobject_cast<Sample *>(root.children().at(0));
    QVERIFY(a);
    QCOMPARE(a->objectName(), QStringLiteral("A"));
    QCOMPARE(a->text, QString::fromLatin1("a\0]", 3));
    QCOMPARE(a->number, -7);
    QCOMPARE(a->count, 4000000000u);
    QCOMPARE(a->flag, true);
    QCOMPARE(a->ratio, 0.25);
    QCOMPARE(a->bytes, QByteArray::fromHex("00FF10"));
    QCOMPARE(a->color, QColor(255, 0, 0, 128));
    QCOMPARE(a->point, QPoint(1, 2));
    QCOMPARE(a->size, QSize(3, 4));
    QCOMPARE(a->rect, QRect(5, 6, 7, 8));
    QCOMPARE(a->children().size(), 1);
    QVERIFY(qobject_cast<Other *>(a->children().first()));
    QCOMPARE(root.children().at(1)->objectName(), QString());
}

void TestSerializeToJson::refusesTreesTooDeep()
{
    QObject root;
    QObject *parent = &root;
    for (int level = 1; level < SerializeToJson::maxDepth; ++level) {
        auto *child = new Other;
        child->setParent(parent);
        parent = child;
    }
    QByteArray text;
    QVERIFY(SerializeToJson::saveJson(&root, text, QJsonDocument::Compact));
    QObject deepest;
    QVERIFY(SerializeToJson::loadJson(&deepest, text, sampleFactory()));

    (new Other)->setParent(parent);
    QVERIFY(!SerializeToJson::saveJson(&root, text, QJsonDocument::Compact));
    QVERIFY(text.isEmpty());
    QVERIFY(!SerializeToJson::saveJson(nullptr, text, QJsonDocument::Compact));
}

QTEST_GUILESS_MAIN(TestSerializeToJson)
#include "tst_serializetojson.moc"
