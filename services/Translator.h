#pragma once

#include "services/MoCatalog.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Looks texts up in the catalogue of one domain for the language in use. Catalogues live at
// <locale>/<code>/<domain>.mo, with the folder of the two-letter language as fall-back.
class TTranslator {
public:
    // Called when a catalogue does not declare UTF-8; translation is then off for the run.
    using CharsetProblem = std::function<void(const QString& title, const QString& text)>;

    TTranslator(QString localeDir, QString domain);

    void setCharsetProblemHandler(CharsetProblem handler) {
        m_onCharsetProblem = std::move(handler);
    }

    // Selects a language by code ("en-US", "en_US" or "" for the system's language).
    void UseLanguage(const QString& code);
    QString GetCurrentLanguage() const { return m_inUse; }
    QString translate(const QString& text) const;
    bool translationsOff() const { return m_off; }

    // The codes of the sub-folders that hold the domain's catalogue, lower-cased, plus
    // "ko-KR", sorted.
    QStringList GetListOfLanguages() const;

    // The system's language as a code with a hyphen ("ko-KR"); "en-US" for the C locale.
    static QString systemLanguage();
    // "en_US" -> "en-US".
    static QString normalizeCode(const QString& code);

private:
    QString catalogueFolderFor(const QString& code) const;

    QString m_localeDir;
    QString m_domain;
    QString m_inUse;
    std::optional<MoCatalog> m_catalog;
    bool m_off = false;
    CharsetProblem m_onCharsetProblem;
};

// The start-up choice: the stored code, unless an argument (with "_" read as "-") names an
// available code, the first such argument winning.
QString ChooseStartupLanguage(const QString& stored, const QStringList& arguments,
                              const QStringList& available);
