/*
 * Shows each distinct message once per run: the title and the text, with line breaks turned to
 * spaces, form one key that is logged as a warning, then appended to the SORABI_MESSAGE_LOG file
 * or else shown in a modeless box deleted on close.
 */
#include "app/UserMessages.h"

#include <QFile>
#include <QMessageBox>

void TUserMessages::Show(Icon icon, const QString& title, const QString& text) {
    const QString line =
        title + QLatin1Char('\t') + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (m_shown.contains(line))
        return;
    m_shown.insert(line);
    qWarning("%s", qPrintable(line));
    const QString log = qEnvironmentVariable("SORABI_MESSAGE_LOG");
    if (!log.isEmpty()) {
        QFile file(log);
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
        // A set log name replaces the box even when the file cannot be opened.
        return;
    }
    const QMessageBox::Icon boxIcon = icon == Critical  ? QMessageBox::Critical
                                      : icon == Warning ? QMessageBox::Warning
                                                        : QMessageBox::Information;
    auto* box = new QMessageBox(boxIcon, title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->show();
}
