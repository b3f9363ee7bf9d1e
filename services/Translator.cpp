/*
 * Picks a gettext .mo catalogue for a language code and translates through it. UseLanguage
 * normalizes the code, or takes the system's, finds a folder under the locale directory holding
 * <domain>.mo and loads it. translate returns the text unchanged whenever no catalogue is loaded,
 * translations are off or the catalogue has no entry. A catalogue that does not declare UTF-8 is
 * dropped, sets m_off and is reported through m_onCharsetProblem.
 */
#include "services/Translator.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

TTranslator::TTranslator(QString localeDir, QString domain)
    : m_localeDir(std::move(localeDir)), m_domain(std::move(domain)) {}

// "ko_KR " becomes "ko-KR"; the case is left as it is.
QString TTranslator::normalizeCode(const QString& code) {
    QString result = code.trimmed();
    result.replace(QLatin1Char('_'), QLatin1Char('-'));
    return result;
}

QString TTranslator::systemLanguage() {
    const QString name = QLocale::system().name();
    // The C and POSIX locales name no language, so they map to en-US.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QStringLiteral("en-US");
    return normalizeCode(name);
}

// Folder names compare without case, as language codes do.
QString TTranslator::catalogueFolderFor(const QString& code) const {
    const QString file = m_domain + QStringLiteral(".mo");
    const QDir dir(m_localeDir);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The full code is tried before its first two letters: for "de-AT" a folder "de-at" wins, else
    // "de"; within each, the first folder listed that holds the catalogue is used.
    for (const QString& candidate : {code, code.left(2)}) {
        if (candidate.isEmpty())
            continue;
        for (const QString& folder : folders) {
            if (folder.compare(candidate, Qt::CaseInsensitive) == 0 &&
                QFileInfo::exists(dir.filePath(folder + QLatin1Char('/') + file)))
                return dir.filePath(folder);
        }
    }
    return {};
}

void TTranslator::UseLanguage(const QString& code) {
    m_inUse = code.trimmed().isEmpty() ? systemLanguage() : normalizeCode(code);
    // The old catalogue goes before the search, so a language without a folder leaves texts
    // untranslated.
    m_catalog.reset();
    const QString folder = catalogueFolderFor(m_inUse);
    if (folder.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + m_domain + QStringLiteral(".mo");
    m_catalog = MoCatalog::fromFile(path);
    if (m_catalog && !m_catalog->declaresUtf8Charset()) {
        m_catalog.reset();
        m_off = true;
        if (m_onCharsetProblem)
            m_onCharsetProblem(QStringLiteral("Localization problem"),
                               QStringLiteral("The translation for the language code ") + m_inUse +
                                   QStringLiteral(" (in ") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(") does not have charset=utf-8 in its "
                                                  "Content-Type. Translations are turned off."));
    }
}

QString TTranslator::translate(const QString& text) const {
    if (m_off || !m_catalog || text.isEmpty())
        return text;
    const QString translated = m_catalog->lookup(text);
    // Only a null result falls back to the source text; any other result, even an empty one, is
    // used.
    return translated.isNull() ? text : translated;
}

QStringList TTranslator::GetListOfLanguages() const {
    QStringList codes;
    const QDir dir(m_localeDir);
    const QString file = m_domain + QStringLiteral(".mo");
    for (const QString& folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(dir.filePath(folder + QLatin1Char('/') + file)))
            codes << folder.toLower();
    }
    // ko-KR needs no catalogue, as the marked source texts are Korean, so it is always offered.
    codes << QStringLiteral("ko-KR");
    codes.sort(Qt::CaseInsensitive);
    return codes;
}

// The first argument matching an available code, case aside, wins over the stored choice; the
// normalized argument is returned, not the listed spelling, so "de_DE" against "de-de" yields
// "de-DE".
QString ChooseStartupLanguage(const QString& stored, const QStringList& arguments,
                              const QStringList& available) {
    for (const QString& argument : arguments) {
        const QString code = TTranslator::normalizeCode(argument);
        if (code.isEmpty())
            continue;
        for (const QString& candidate : available) {
            if (candidate.compare(code, Qt::CaseInsensitive) == 0)
                return code;
        }
    }
    return stored;
}
