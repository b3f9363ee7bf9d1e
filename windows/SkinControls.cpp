/*
 * Builds one skin control from a window's skin table entry, and dresses a scroll bar with the
 * playlist skin's pictures. CreateSkinControl chooses a button or a plain picture from the flags,
 * then applies name, place and flags. PaintPlayListScrollBar cuts four pictures from the playlist
 * form and hands each to the bar's setter.
 */
#include "windows/SkinControls.h"

#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "windows/SkinScrollBar.h"

TSkinImage* CreateSkinControl(TSRDM& dm, TSRFormRecord form, const TSkinControl& skin,
                              QWidget* window, std::optional<QRect> place) {
    TSkinImage* image = nullptr;
    if (skin.flags & scButton) {
        auto* button = new TSkinButton(window);
        // The lambda holds dm by reference and form by value, so dm must outlive every call of the
        // drawer.
        button->setDrawer([&dm, form](TSkinImage* target, const QString& imageName) {
            dm.DrawSkinData(form, target, imageName);
        });
        // An empty image list gives QList::value's default, an empty base name.
        button->setBaseName(skin.images.value(0));
        image = button;
    } else {
        image = new TSkinImage(window);
    }
    image->setObjectName(skin.object);
    if (place)
        image->setGeometry(*place);
    image->setAutoSize(skin.flags & scAutoSize);
    image->setStretch(skin.flags & scStretch);
    image->setCenter(skin.flags & scCenter);
    if (skin.flags & scHidden)
        image->hide();
    return image;
}

void PaintPlayListScrollBar(TSRDM& dm, TSkinScrollBar* bar) {
    auto cut = [&dm](const char* name) {
        QImage image;
        QString error;
        // The error text is dropped; the image is returned as cutImage left it.
        dm.SkinLoader().cutImage(frPL, QLatin1String(name), &image, &error);
        return image;
    };
    bar->SetBGBmp(cut("SRSKIN_PL_SCROLL_BG"));
    bar->SetUPBmp(cut("SRSKIN_PL_SCROLL_UP"));
    bar->SetDNBmp(cut("SRSKIN_PL_SCROLL_DOWN"));
    bar->SetBarBmp(cut("SRSKIN_PL_SCROLL_THUMB"));
}
