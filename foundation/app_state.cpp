/*
 * Picks the interface language at start and keeps the choice on disk. initWithSystemLocale takes a
 * code from the stored file or the mapped system locale, replaces an unsupported one, loads its
 * translator and searches the supported list if that translator lacks the check text. setLocale
 * comes last: it records the code but loads no translator, so loading has to happen before it. The
 * instance is shared through an atomic pointer, with a mutex around creation and deletion.
 */
#include "foundation/app_state.h"

#include "foundation/app_paths.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <atomic>
#include <cstdio>

namespace {

std::atomic<CAppState*> s_pInstance{ nullptr };
QMutex s_InstanceLock;

// Texts that a usable translation file must translate.
const char* const c_szContext = "Program";
// QT_TRANSLATE_NOOP leaves the plain source text, so the translate calls must pass the same
// context.
const char* const c_szProductName = QT_TRANSLATE_NOOP("Program", "VERSION_NAME TARVO");
const char* const c_szNeutralName = QT_TRANSLATE_NOOP("Program", "VERSION_NAME_NEUTRAL TARVO");

struct SLocaleMapping
{
    const char* szFound;
    const char* szReplacement;
};

// MapSystemLocale applies every row in turn to the running result, so no replacement may be the
// search text of a later row.
const SLocaleMapping c_LocaleMappings[] = {
    { "de_AT", "de_DE" }, { "de_CH", "de_DE" }, { "de_LU", "de_DE" }, { "de_LI", "de_DE" },
    { "en_AU", "en_GB" }, { "en_BZ", "en_GB" }, { "en_CA", "en_GB" }, { "en_CB", "en_GB" },
    { "en_IN", "en_GB" }, { "en_IE", "en_GB" }, { "en_JM", "en_GB" }, { "en_NZ", "en_GB" },
    { "en_PH", "en_GB" }, { "en_ZA", "en_GB" }, { "en_TT", "en_GB" },
    { "fr_BE", "fr_FR" }, { "fr_CA", "fr_FR" }, { "fr_LU", "fr_FR" }, { "fr_CH", "fr_FR" },
    { "es_AR", "es_ES" }, { "es_BO", "es_ES" }, { "es_CL", "es_ES" }, { "es_CO", "es_ES" },
    { "es_CR", "es_ES" }, { "es_DE", "es_ES" }, { "es_EC", "es_ES" }, { "es_GT", "es_ES" },
    { "es_HN", "es_ES" }, { "es_MX", "es_ES" }, { "es_NI", "es_ES" }, { "es_PA", "es_ES" },
    { "es_PE", "es_ES" }, { "es_PR", "es_ES" }, { "es_PY", "es_ES" }, { "es_SV", "es_ES" },
    { "es_US", "es_ES" }, { "es_UY", "es_ES" }, { "es_VE", "es_ES" },
    { "it_CH", "it_IT" },
    { "pt_BR", "pt_PT" },
    { "nl_BE", "nl_NL" },
    { "ja_JP", "jp_JP" },
};

} // namespace

CAppState* CAppState::Instance()
{
    // Pairs with the release store below: a thread that sees the pointer also sees the finished
    // object.
    CAppState* state = s_pInstance.load(std::memory_order_acquire);
    if (state != nullptr)
        return state;
    QMutexLocker lock(&s_InstanceLock);
    // Another thread may have created the instance while this one waited. The mutex already orders
    // this read, so relaxed is enough.
    state = s_pInstance.load(std::memory_order_relaxed);
    if (state == nullptr) {
        state = new CAppState();
        s_pInstance.store(state, std::memory_order_release);
    }
    return state;
}

void CAppState::Release()
{
    QMutexLocker lock(&s_InstanceLock);
    // Pointers and references obtained earlier are invalid after this. Without an instance it
    // deletes null, which does nothing.
    delete s_pInstance.exchange(nullptr);
}

const QStringList& CAppState::SupportedLocales()
{
    static const QStringList s_Codes = {
        QStringLiteral("de_DE"), QStringLiteral("en_GB"), QStringLiteral("en_US"), QStringLiteral("fr_FR"),
        QStringLiteral("it_IT"), QStringLiteral("es_ES"), QStringLiteral("jp_JP"), QStringLiteral("ru_RU"),
        QStringLiteral("pl_PL"), QStringLiteral("pt_PT"), QStringLiteral("nl_NL"),
    };
    return s_Codes;
}

bool CAppState::IsSupportedLocale(const QString& code)
{
    return SupportedLocales().contains(code, Qt::CaseSensitive);
}

QString CAppState::MapSystemLocale(const QString& name)
{
    QString code = name;
    // Replaces matches anywhere in the name, ignoring case: "de_at" becomes "de_DE", while "sv_SE"
    // passes unchanged.
    for (const SLocaleMapping& m : c_LocaleMappings)
        code.replace(QLatin1String(m.szFound), QLatin1String(m.szReplacement), Qt::CaseInsensitive);
    return code;
}

QString CAppState::TranslationFilePath(const QString& code)
{
    return Helper::GetTranslationsFolder() + QStringLiteral("translation_") + code;
}

QString CAppState::LanguageFilePath()
{
    return Helper::GetUserFolder() + QStringLiteral("language.ini");
}

bool CAppState::hasTranslation(const QString& code)
{
    QTranslator translator;
    // A local translator keeps the probe away from the one in use.
    if (!translator.load(TranslationFilePath(code)) || translator.isEmpty())
        return false;
    return !translator.translate(c_szContext, c_szProductName).isEmpty();
}

void CAppState::init()
{
    initWithSystemLocale(QLocale::system().name());
}

void CAppState::initWithSystemLocale(const QString& systemLocale)
{
    m_bPreviewMode = true;
    m_bRealTimeMode = true;

    QString code;
    const QString languageFile = LanguageFilePath();
    // An existing file wins even if its code is missing or unsupported: the result is then en_GB,
    // not the system locale.
    if (QFileInfo::exists(languageFile)) {
        const Helper::CSettingsFile settings(languageFile);
        code = settings.value(QStringLiteral("locale")).toString();
    } else {
        code = MapSystemLocale(systemLocale);
    }
    if (!IsSupportedLocale(code))
        code = QStringLiteral("en_GB");

    (void)m_Translator.load(TranslationFilePath(code));
    // Tests the text rather than the result of load, so a file that loads but lacks this text also
    // starts the search.
    if (m_Translator.translate(c_szContext, c_szNeutralName).isEmpty()) {
        // The first usable file in list order wins. If there is none, code stays as it was and is
        // still stored.
        for (const QString& candidate : SupportedLocales()) {
            if (hasTranslation(candidate)) {
                code = candidate;
                (void)m_Translator.load(TranslationFilePath(code));
                break;
            }
        }
    }

    std::printf("Selected Locale: %s\n", code.toLocal8Bit().constData());
    std::fflush(stdout);
    // Also stores a fall-back, so the next start reads that code instead of the system locale.
    setLocale(code);
}

void CAppState::setLocale(const QString& code)
{
    if (!IsSupportedLocale(code))
        return;
    const QString languageFile = LanguageFilePath();
    QDir().mkpath(QFileInfo(languageFile).absolutePath());
    Helper::CSettingsFile settings(languageFile);
    settings.setValue(QStringLiteral("locale"), code);
    settings.save();
    m_strLocale = code;
}
