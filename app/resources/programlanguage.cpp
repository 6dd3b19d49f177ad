#include "resources/programlanguage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QLatin1String kOption("--lang");
// The program's compiled-in translations, ":/translations/layerdesk_<language>.qm".
const QLatin1String kProgramTranslations(":/translations");
const QLatin1String kProgramCatalogue("layerdesk_");
// Qt's own texts of its dialogs and standard buttons, as Debian's qttranslations ship them.
const QLatin1String kQtCatalogue("qtbase_");

enum class Meaning { Chinese, English, NoLocale, Other };

Meaning meaningOf(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("C") || trimmed == QLatin1String("POSIX")
        || trimmed.startsWith(QLatin1String("C.")))
        return Meaning::NoLocale;
    switch (QLocale(trimmed).language()) {
    case QLocale::Chinese:
        return Meaning::Chinese;
    case QLocale::English:
        return Meaning::English;
    default:
        return Meaning::Other;
    }
}

// Loads the catalogue (a .qm file name without its suffix) from folder into a translator
// owned by app and installs it.
bool installCatalogue(QCoreApplication &app, const QString &catalogue, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(catalogue, folder) || !app.installTranslator(translator)) {
        qWarning() << "ProgramLanguage: no translation" << catalogue << "in" << folder;
        delete translator;
        return false;
    }
    return true;
}

} // namespace

ProgramLanguage::Language ProgramLanguage::choose(const QStringList &arguments,
                                                  const QStringList &uiLanguages, QString *warning)
{
    QString asked;
    bool askedSet = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == kOption && i + 1 < arguments.size()) {
            asked = arguments.at(++i);
            askedSet = true;
        } else if (argument.startsWith(kOption + QLatin1Char('='))) {
            asked = argument.mid(kOption.size() + 1);
            askedSet = true;
        } else if (argument == kOption && warning) {
            *warning = QStringLiteral("--lang needs a language: en or zh_CN");
        }
    }
    if (askedSet) {
        const Meaning meaning = meaningOf(asked);
        if (meaning == Meaning::Chinese)
            return Chinese;
        if (meaning == Meaning::English)
            return English;
        if (warning)
            *warning = QStringLiteral("--lang %1: unknown language, use en or zh_CN").arg(asked);
    }
    const Meaning system = meaningOf(uiLanguages.value(0));
    return system == Meaning::Chinese || system == Meaning::NoLocale ? Chinese : English;
}

ProgramLanguage::Language ProgramLanguage::forThisUser(const QStringList &arguments,
                                                       QString *warning)
{
    return choose(arguments, QLocale::system().uiLanguages(), warning);
}

bool ProgramLanguage::install(QCoreApplication &app, Language language)
{
    const QString name = localeName(language);
    QLocale::setDefault(QLocale(name));
    // Both languages have a catalogue: the English one translates every text, the Chinese one
    // the few whose source is not Chinese ("Open File", the picture filter, "OK").
    const bool complete = installCatalogue(app, kProgramCatalogue + name, kProgramTranslations);
    // Qt's texts are English without a translation, so only Chinese needs Qt's catalogue.
    const bool qtLoaded = installCatalogue(app, kQtCatalogue + name,
                                           QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    return complete && (qtLoaded || language == English);
}

QString ProgramLanguage::localeName(Language language)
{
    return language == Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}
