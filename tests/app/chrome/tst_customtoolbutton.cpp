#include "chrome/customtoolbutton.h"

#include <QLabel>
#include <QLayout>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include <memory>

namespace {

QString pictureSheet(const QString &icon, const QString &shade)
{
    return "QPushButton{border-image: url(" + icon + ");background-color:" + shade + "}";
}

QString frameSheet(const QString &shade)
{
    return "QFrame#CustomToolButton{background-color:" + shade
        + "border:none;}QLabel{color:rgb(220,220,220);border:none;background-color:" + shade + "}";
}

const QString icon = QStringLiteral(":/osdimage/res/osdimage/btn_toolbar_new.png");

// A holder button as the main window builds it, with the tool button filling it.
struct Toolbar {
    QPushButton holder;
    CustomToolButton *button;

    Toolbar()
    {
        holder.setFixedSize(50, 68);
        holder.setFlat(true);
        button = new CustomToolButton(&holder);
        holder.show();
    }
    QPushButton *picture() const { return button->findChild<QPushButton *>("pushButton"); }
    QLabel *label() const { return button->findChild<QLabel *>("label"); }
};

// Counts of one object's signals, read through the signature strings that callers connect.
struct SignalCounts {
    QSignalSpy clicked;
    QSignalSpy clickedBool;
    QSignalSpy pressed;
    QSignalSpy released;

    explicit SignalCounts(QObject *object)
        : clicked(object, SIGNAL(clicked()))
        , clickedBool(object, SIGNAL(clicked(bool)))
        , pressed(object, SIGNAL(pressed()))
        , released(object, SIGNAL(released()))
    {
    }
};

} // namespace

class TestCustomToolButton : public QObject {
    Q_OBJECT

private slots:
    void designerForm();
    void signalsDeclared();
    void clickSignals_data();
    void clickSignals();
    void shades();
    void rightButtonOnFrame();
    void labelFitsItsText_data();
    void labelFitsItsText();
};

void TestCustomToolButton::designerForm()
{
    Toolbar bar;
    QCOMPARE(bar.button->objectName(), QStringLiteral("CustomToolButton"));
    QCOMPARE(bar.button->windowTitle(), QStringLiteral("Frame"));
    QCOMPARE(bar.button->size(), QSize(50, 68));
    QVERIFY(bar.picture());
    QCOMPARE(bar.picture()->minimumSize(), QSize(30, 30));
    QCOMPARE(bar.picture()->maximumSize(), QSize(30, 30));
    QCOMPARE(bar.picture()->autoRepeatInterval(), 300);
    QVERIFY(bar.picture()->text().isEmpty());
    QVERIFY(bar.label());
    QCOMPARE(bar.label()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    // Nothing is shaded before the first refresh.
    QCOMPARE(bar.label()->text(), QStringLiteral("TextLabel"));
    QVERIFY(bar.button->styleSheet().isEmpty());
    QVERIFY(bar.picture()->styleSheet().isEmpty());

    bar.button->setIconAndText(icon, QStringLiteral("清除"));
    QCOMPARE(bar.label()->text(), QStringLiteral("清除"));
    QCOMPARE(bar.picture()->styleSheet(), pictureSheet(icon, "rgb(69,69,69);"));
    QCOMPARE(bar.button->styleSheet(), frameSheet("rgb(69,69,69);"));
}

void TestCustomToolButton::signalsDeclared()
{
    const QMetaObject &meta = CustomToolButton::staticMetaObject;
    QStringList declared;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            declared << QString::fromLatin1(meta.method(i).methodSignature());
    }
    QCOMPARE(declared, QStringList({ "pressed()", "released()", "clicked(bool)", "clicked()" }));
}

void TestCustomToolButton::clickSignals_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("releases");

    QTest::newRow("picture") << "pushButton" << 1 << 2 << 2;
    QTest::newRow("label") << "label" << 1 << 1 << 1;
    QTest::newRow("empty area") << "CustomToolButton" << 1 << 1 << 1;
}

void TestCustomToolButton::clickSignals()
{
    QFETCH(QString, target);
    QFETCH(int, clicks);
    QFETCH(int, presses);
    QFETCH(int, releases);

    Toolbar bar;
    bar.button->setIconAndText(icon, QStringLiteral("清除"));
    auto *widget = target == bar.button->objectName() ? bar.button
                                                      : bar.button->findChild<QWidget *>(target);
    QVERIFY(widget);

    SignalCounts own(bar.button);
    SignalCounts holder(&bar.holder);
    // The empty area is the frame's top-left margin.
    const QPoint at = widget == bar.button ? QPoint(1, 1) : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);

    for (SignalCounts *counts : { &own, &holder }) {
        QCOMPARE(counts->clicked.count(), clicks);
        QCOMPARE(counts->clickedBool.count(), clicks);
        QCOMPARE(counts->clickedBool.first().first().toBool(), false);
        QCOMPARE(counts->pressed.count(), presses);
        QCOMPARE(counts->released.count(), releases);
    }
}

void TestCustomToolButton::shades()
{
    Toolbar bar;
    bar.button->setIconAndText(icon, QStringLiteral("导入"));

    const auto expectShade = [&](const char *shade) {
        QCOMPARE(bar.button->styleSheet(), frameSheet(shade));
        QCOMPARE(bar.picture()->styleSheet(), pictureSheet(icon, shade));
        QCOMPARE(bar.label()->text(), QStringLiteral("导入"));
    };

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(bar.button, &enter);
    expectShade("rgb(86,86,86);");

    QTest::mousePress(bar.label(), Qt::LeftButton);
    expectShade("rgb(48,48,48);");

    // A release shows the hovered shade wherever it happens; only leaving restores the normal.
    QTest::mouseRelease(bar.button, Qt::LeftButton, {}, QPoint(-20, -20));
    expectShade("rgb(86,86,86);");

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar.button, &leave);
    expectShade("rgb(69,69,69);");

    QTest::mousePress(bar.picture(), Qt::LeftButton);
    expectShade("rgb(48,48,48);");
    QTest::mouseRelease(bar.picture(), Qt::LeftButton);
    expectShade("rgb(86,86,86);");
}

void TestCustomToolButton::rightButtonOnFrame()
{
    Toolbar bar;
    bar.button->setIconAndText(icon, QStringLiteral("导出"));
    SignalCounts own(bar.button);

    QTest::mousePress(bar.button, Qt::RightButton, {}, QPoint(1, 1));
    QCOMPARE(bar.button->styleSheet(), frameSheet("rgb(48,48,48);"));
    QCOMPARE(own.pressed.count(), 1);
    QCOMPARE(own.clicked.count(), 0);

    QTest::mouseRelease(bar.button, Qt::RightButton, {}, QPoint(1, 1));
    QCOMPARE(bar.button->styleSheet(), frameSheet("rgb(86,86,86);"));
    QCOMPARE(own.released.count(), 1);
    QCOMPARE(own.clicked.count(), 1);
}

QTEST_MAIN(TestCustomToolButton)
void TestCustomToolButton::labelFitsItsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("defaultMargins");
    QTest::newRow("a text that fits keeps the form's margins") << QStringLiteral("导入") << true;
    QTest::newRow("a longer translation takes the margins' room")
        << QStringLiteral("Picture") << false;
}

void TestCustomToolButton::labelFitsItsText()
{
    QFETCH(QString, text);
    QFETCH(bool, defaultMargins);
    // The size of the desktop's usual font, so both texts fit the 50-pixel button.
    struct FontSize {
        const QFont saved = QApplication::font();
        FontSize()
        {
            QFont font = saved;
            font.setPointSize(9);
            QApplication::setFont(font);
        }
        ~FontSize() { QApplication::setFont(saved); }
    } fontSize;
    Toolbar bar;
    bar.button->setIconAndText(icon, QStringLiteral("Picture"));
    bar.button->setIconAndText(icon, text);
    QVERIFY(QTest::qWaitForWindowExposed(&bar.holder));

    const QMargins margins = bar.button->layout()->contentsMargins();
    QStyle *style = bar.button->style();
    const bool asDefault
        = margins.left() == style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, bar.button)
        && margins.right() == style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, bar.button);
    QCOMPARE(asDefault, defaultMargins);
    QVERIFY2(bar.label()->width() >= bar.label()->fontMetrics().horizontalAdvance(text),
             qPrintable(QString::number(bar.label()->width())));
}

#include "tst_customtoolbutton.moc"
