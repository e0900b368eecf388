#pragma once
// Application-wide state: the preview and real-time mode flags, the language
// of the user interface and the translator of all user texts. The one
// instance is g_Options.
//
// The user interface texts are German source texts; every other language
// comes from the translation files "translation_<code>" in the translations
// folder (Helper::GetTranslationsFolder). A file counts only when it
// translates the product name in the context "Program". The chosen language is
// kept as "locale" in "language.ini" in the user folder.

#include <QString>
#include <QStringList>
#include <QTranslator>

class CAppState
{
public:
    // Created on the first call (both flags true, no locale, empty translator).
    static CAppState* Instance();
    // Destroys the instance; the next Instance() creates a new one.
    static void Release();

    // Resets both flags, chooses the language (language.ini, else the system
    // locale), loads its translation file and writes the choice back.
    void init();
    // init() with the given system locale name in place of the system's.
    void initWithSystemLocale(const QString& systemLocale);
    // The project reset's start state: both modes on, the language chosen
    // and its translator loaded again.
    void Initialize() { init(); }

    // Stores a supported code and writes it to language.ini; other codes are
    // ignored.
    void setLocale(const QString& code);
    // Whether the translation file of code loads and translates the check text.
    static bool hasTranslation(const QString& code);

    // The supported codes, in the order of the fall-back search.
    static const QStringList& SupportedLocales();
    static bool IsSupportedLocale(const QString& code);
    // A system locale name with the regional variants mapped onto the
    // supported codes ("de_AT" -> "de_DE", "ja_JP" -> "jp_JP", ...). Not
    // checked against the supported list.
    static QString MapSystemLocale(const QString& name);
    // Path of the translation file of a code, without suffix.
    static QString TranslationFilePath(const QString& code);
    // Path of language.ini in the user folder.
    static QString LanguageFilePath();

    bool m_bPreviewMode = true;
    bool m_bRealTimeMode = true;
    QString m_strLocale;
    QTranslator m_Translator;

private:
    CAppState() = default;
    ~CAppState() = default;
    CAppState(const CAppState&) = delete;
    CAppState& operator=(const CAppState&) = delete;
};

#define g_Options (*CAppState::Instance())
