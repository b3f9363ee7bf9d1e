#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class TMyMPlayer;

// The "MP3 -> WAV" command: checks the file, asks where to save, shows the progress window
// while the player converts, and reports the outcome in a message box.
class TMusicConverter {
public:
    using Translate = std::function<QString(const QString&)>;
    // Asks for the target file; empty when the user cancelled.
    using ChooseTarget =
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;
    // Shows one message box (caption = the application title, an OK button).
    using ShowMessage = std::function<void(QWidget* parent, const QString& text, bool error)>;

    TMusicConverter(TMyMPlayer& player, Translate translate, QWidget* parent = nullptr);

    void SetChooseTarget(ChooseTarget choose) { chooseTarget_ = std::move(choose); }
    void SetShowMessage(ShowMessage show) { showMessage_ = std::move(show); }
    // Called with the progress window while a conversion runs (tests look at it).
    void SetProgressObserver(std::function<void(QWidget* form, int percent)> observer) {
        observer_ = std::move(observer);
    }

    void ConvertMusicFile(const QString& AMusicFile);

private:
    TMyMPlayer& player_;
    Translate translate_;
    QPointer<QWidget> parent_;
    ChooseTarget chooseTarget_;
    ShowMessage showMessage_;
    std::function<void(QWidget*, int)> observer_;
};
