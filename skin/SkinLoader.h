#pragma once

#include "skin/FormRecord.h"
#include "skin/SkinDescriptor.h"
#include "skin/SkinLayout.h"
#include "skin/SkinPackage.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

class QLabel;
class QWidget;
class TSkinImage;

// Which sheet fills each window's sheet field for a skin type and interface language.
// Type 1 is the sea skin, 0 the default; 2 leaves the four control-window sheets empty;
// other types count as 0. With the default skin, Korean ("ko-KR" or "ko", any case, "_" or
// "-") picks the Korean playlist and equalizer sheets and every other language the English
// ones. Empty when the window has no sheet.
QString skinSheetName(TSRFormRecord form, int skinType, const QString& language);
inline QString skinNoteSheetName() {
    return QStringLiteral("NoteImage_bmp");
}

// The skin loader: opens the package once, keeps the six descriptors parsed and the selected
// sheets decoded, and cuts named images out of them into image controls. Errors of a
// malformed package end the operation with a message and leave the controls as they were.
class TSkinLoader {
public:
    // Opens the package and loads descriptors and sheets; on failure nothing changes.
    bool setSkinDataFileName(const QString& path, QString* error);
    QString SkinDataFileName() const { return m_package.path(); }
    bool isOpen() const { return m_package.isOpen(); }

    // The package at `path`; when it is missing or refused, the default skin built into the
    // program, and Refusal() names the file and the reason. False when neither opens.
    bool OpenPackageOrBuiltIn(const QString& path);
    QString Refusal() const { return m_refusal; }
    // The copy of the default package compiled into the program (a Qt resource).
    static QString BuiltInPackage() { return QStringLiteral(":/sorabi/SRSkin_No1.dll"); }

    int SkinType() const { return m_skinType; }
    QString language() const { return m_language; }
    // Stores the type and language and reloads the sheets that depend on them.
    bool setSkinType(int type, QString* error);
    bool setLanguage(const QString& language, QString* error);

    // The image of that name cut from the window's sheet. Missing (no error) when no item
    // carries the name, the window has no descriptor, or no package is open.
    TSkinDescriptor::Lookup cutImage(TSRFormRecord form, const QString& name, QImage* out,
                                     QString* error) const;

    // Cuts the image into the target and repaints it; a missing name repaints unchanged.
    bool DrawSkinData(TSRFormRecord form, const QString& name, TSkinImage* target,
                      QString* error) const;

    // Paints every skinned control of a window (found among its children by object name) with
    // its resting image for the state, in table order; for frControl first applies the font
    // block to the labels lbl_bps, lbl_Khz, lbl_Ext, lbl_Mode (FONT_1) and lbl_PlayTime,
    // lbl_MusicTime (FONT_2). All images are cut before any control changes, so an error
    // leaves the window as it was. frNone, frEnv and the lyrics windows paint nothing.
    bool LoadSkins(TSRFormRecord form, QWidget* window, const TSkinState& state,
                   QString* error) const;

    // An attribute of the skin's information block ("Name", "Ver", "Maker", ...).
    bool GetSkinInfo(const QString& attribute, QString* value, QString* error) const;

    const TSkinDescriptor& descriptor(TSRFormRecord form) const;
    // A window's sheet and the note strip are checked when the package or type changes but
    // decoded at their first use: windows never shown cost no memory.
    const QImage& sheet(TSRFormRecord form) const;
    const QImage& noteImage() const;

private:
    bool loadSheets(int type, const QString& language, QHash<int, QImage>* sheets,
                    QString* error) const;

    mutable TSkinPackage m_package; // let go of the module's bytes after each decode
    QHash<int, TSkinDescriptor> m_descriptors;
    mutable QHash<int, QImage> m_sheets; // decoded so far
    mutable QSet<int> m_inUse;           // forms whose sheet was asked for
    mutable QImage m_noteImage;
    mutable bool m_noteDecoded = false;
    int m_skinType = 0;
    QString m_language = QStringLiteral("ko-KR");
    QString m_refusal;
};

// Applies one font group's style to labels; unset parts stay as they are.
void applySkinFontStyle(const TSkinFontStyle& style, const QList<QLabel*>& labels);
