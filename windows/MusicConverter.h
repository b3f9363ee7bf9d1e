#pragma once

#include "audio/WaveConversion.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class TSRDecodeForm;

// The "MP3 -> WAV" command: checks the file, asks where to save, shows the progress window
// while the conversion runs on its worker, and reports the outcome in a message box. One
// conversion at a time; closing the progress window or destroying the converter (the program
// quits) abandons it and removes the half-written target.
class TMusicConverter {
public:
    using Translate = std::function<QString(const QString&)>;
    // Asks for the target file; empty when the user cancelled.
    using ChooseTarget =
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;
    // Shows one message box (caption = the application title, an OK button).
    using ShowMessage = std::function<void(QWidget* parent, const QString& text, bool error)>;

    TMusicConverter(Translate translate, QWidget* parent = nullptr);
    ~TMusicConverter();

    void SetChooseTarget(ChooseTarget choose) { chooseTarget_ = std::move(choose); }
    void SetShowMessage(ShowMessage show) { showMessage_ = std::move(show); }
    // Called with the progress window at each step of a conversion (tests look at it).
    void SetProgressObserver(std::function<void(QWidget* form, int percent)> observer) {
        observer_ = std::move(observer);
    }

    // Returns at once; the outcome comes as a message when the conversion ends.
    void ConvertMusicFile(const QString& AMusicFile);
    bool Busy() const { return conversion_.Running(); }

private:
    QString Tr(const QString& text) const { return translate_ ? translate_(text) : text; }
    void Progress(int percent);
    void Finished(bool written, const QString& error);
    void CloseForm();

    Translate translate_;
    QPointer<QWidget> parent_;
    ChooseTarget chooseTarget_;
    ShowMessage showMessage_;
    std::function<void(QWidget*, int)> observer_;
    TWaveConversion conversion_;
    QPointer<TSRDecodeForm> form_;
    QString target_;
};
