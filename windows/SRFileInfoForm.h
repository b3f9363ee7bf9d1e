#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TSkinImage;

// The modal file-information window the playlist's menu opens for an entry: path, cover and
// the six tag texts. Without a cover the picture box shows the skin's picture frame.
class TSRFileInfoForm : public QDialog {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString&)>;
    // Paints the skin's "SRSKIN_PLAY_BG_IMAGES" into the picture box.
    using PaintSkinPicture = std::function<void(TSkinImage*)>;

    TSRFileInfoForm(Translate translate, PaintSkinPicture paintSkinPicture,
                    QWidget* parent = nullptr);

    // Fills the window from the file's tags and shows it modally; nothing happens when there
    // is no file at that path.
    void SetFileInfo(const QString& AFilePath);

    TSkinImage* Image1 = nullptr;
    QLabel* Label14 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label1 = nullptr;  // title
    QLabel* Label9 = nullptr;  // artist
    QLabel* Label10 = nullptr; // album
    QLabel* Label11 = nullptr; // genre
    QLabel* Label12 = nullptr; // year
    QLabel* Label13 = nullptr; // track
    QPushButton* Button_OK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormKeyDown(int key);
    void Button_OKClick() { close(); }

    Translate m_translate;
    PaintSkinPicture m_paintSkinPicture;
};
