#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The language of the program's texts and of Qt's own dialogs and buttons. The source
// texts are Chinese (simplified); English comes from the compiled-in translation.
class ProgramLanguage {
public:
    enum Language { Chinese, English };

    // The language named by "--lang NAME" or "--lang=NAME" in arguments (the last one
    // wins), else the first of the user's interface languages (QLocale::uiLanguages):
    // Chinese for a Chinese locale or none ("C", "POSIX" or empty), English otherwise.
    // A name that is neither Chinese nor English is ignored and described in *warning.
    static Language choose(const QStringList &arguments, const QStringList &uiLanguages,
                           QString *warning = nullptr);
    // choose() with the interface languages of this user's locale (QLocale::system()).
    static Language forThisUser(const QStringList &arguments, QString *warning = nullptr);

    // Installs the translators of language into app (parented to it): the program's own
    // English translation from the resources and Qt's translation of its dialogs from
    // QLibraryInfo::TranslationsPath, and makes the language's locale the default.
    // Returns false when a translation it needs could not be loaded; the texts it could
    // not load stay in Chinese or in Qt's English.
    static bool install(QCoreApplication &app, Language language);

    // The locale name of language: "zh_CN" or "en".
    static QString localeName(Language language);
};
