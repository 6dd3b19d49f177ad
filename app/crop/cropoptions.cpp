/*
 * Builds the two labelled lists and translates their current index into a ratio or a zoom mode.
 * The position in the list is the only link between a text and its value, so the entries given to
 * makeList must keep the order of kRatios and kModes. The signals carry no value: whoever receives
 * one asks ratio or zoomMode for the choice, which is kept in the lists themselves.
 */
#include "crop/cropoptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <iterator>

namespace {

const QSize kListMinimum(80, 24);
constexpr int kLabelMinimumWidth = 60;
const char kLabelStyle[] = "QLabel{color:rgb(179,179,179);}";
const char kListStyle[] = "QComboBox{background:rgb(38,38,38);color:rgb(210,210,210);"
                          "border:1px solid rgb(22,22,22);padding:1px 4px;}"
                          "QComboBox QAbstractItemView{background:rgb(26,26,26);"
                          "color:rgb(210,210,210);selection-background-color:rgb(54,158,254);}";

// The ratios of the aspect list, in its order; the first is free.
const CropAspect::Ratio kRatios[] = { { 0, 0 }, { 16, 9 }, { 4, 3 }, { 1, 1 } };
const CropZoom::Mode kModes[]
    = { CropZoom::Mode::Fit, CropZoom::Mode::Actual, CropZoom::Mode::Double };

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(kLabelMinimumWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

// Adding entries to an empty list selects the first one, which is how free and fitted become the
// defaults.
QComboBox *makeList(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(entries);
    list->setMinimumSize(kListMinimum);
    list->setStyleSheet(QLatin1String(kListStyle));
    return list;
}

} // namespace

CropOptions::CropOptions(QWidget *parent, QGridLayout *grid, int column)
    : QObject(parent)
{
    aspectLabel = makeLabel(parent, "label_aspect", tr("比例:"));
    aspectList = makeList(
        parent, "comboBox_aspect",
        { tr("自由"), QStringLiteral("16:9"), QStringLiteral("4:3"), QStringLiteral("1:1") });
    zoomLabel = makeLabel(parent, "label_zoom", tr("缩放:"));
    zoomList = makeList(parent, "comboBox_zoom",
                        { tr("适应"), QStringLiteral("100%"), QStringLiteral("200%") });
    grid->addWidget(aspectLabel, 0, column);
    grid->addWidget(aspectList, 0, column + 1);
    grid->addWidget(zoomLabel, 1, column);
    grid->addWidget(zoomList, 1, column + 1);
    // activated is sent only when the user picks an entry, not when code sets the index, so
    // resetRatio does not reach these slots.
    connect(aspectList, SIGNAL(activated(int)), this, SLOT(on_comboBox_aspect_activated(int)));
    connect(zoomList, SIGNAL(activated(int)), this, SLOT(on_comboBox_zoom_activated(int)));
}

CropOptions::~CropOptions() = default;

CropAspect::Ratio CropOptions::ratio() const
{
    const int index = aspectList->currentIndex();
    // Index 0, -1 for no choice and an index past the table end in the same default ratio, which
    // is free.
    return index > 0 && index < int(std::size(kRatios)) ? kRatios[index] : CropAspect::Ratio();
}

CropZoom::Mode CropOptions::zoomMode() const
{
    const int index = zoomList->currentIndex();
    // The same guard as in ratio: whatever has no entry in kModes counts as fitted.
    return index > 0 && index < int(std::size(kModes)) ? kModes[index] : CropZoom::Mode::Fit;
}

void CropOptions::resetRatio()
{
    // Since nothing is emitted, a caller that keeps its own copy of the ratio has to reset that
    // copy itself.
    aspectList->setCurrentIndex(0);
}

void CropOptions::on_comboBox_aspect_activated(int)
{
    emit ratioChanged();
}

void CropOptions::on_comboBox_zoom_activated(int)
{
    emit zoomChanged();
}
