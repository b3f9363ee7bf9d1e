/*
 * Renders preview images of a skin package without showing any window. renderWindow builds a
 * hidden widget with one TSkinImage per control of a form and lets the loader paint it. It then
 * poses sliders, adds sample labels, grabs the result and paints everything outside the rounded
 * mask in the paper colour. renderContactSheet flows every bitmap of the package into a captioned
 * grid, and renderButtonStates shows each button's rest, over and down images side by side at
 * double size. writeSkinPreview drives them all, giving each window shot a freshly configured
 * loader and pasting every shot into one composite picture as well.
 */
#include "tools/SkinPreview.h"

#include "skin/SkinCatalogue.h"
#include "skin/SkinImage.h"
#include "skin/SkinPackage.h"
#include "tools/paint/Theme.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

const QColor kPaper(0x26, 0x27, 0x2b);
const QColor kInk(0xd8, 0xda, 0xde);

// Demo positions for the controls that move at run time.
void placeDemo(TSRFormRecord form, QWidget* window) {
    // Each lookup is dereferenced without a check, so the form's control list must contain every
    // name used below.
    auto image = [window](const char* name) {
        return window->findChild<TSkinImage*>(QLatin1String(name));
    };
    if (form == frControl) {
        // dx is how much wider the window is than 341 pixels. A 460-wide shot gives dx = 119, so
        // the volume thumb lands at x = 424 and keeps its distance from the right edge, while the
        // sync controls keep their left positions.
        const int dx = window->width() - 341;
        image("Image_Vol_Thumb")->move(305 + dx, 107);
        // The lit volume strip runs from 255 (plus dx) to 4 pixels past the thumb's x, a width of
        // 54; the sync strip starts at 11 and is 59 wide.
        image("Image_Vol_Top")->setGeometry(255 + dx, 109, 305 + 4 - 255, 5);
        image("Image_Sync_Thumb")->move(68, 107);
        image("Image_Sync_Top")->setGeometry(11, 109, 68 - 9, 5);
        image("Image_Lylic")->hide();
        image("Image_Play_BG")->hide();
    } else if (form == frMini) {
        image("Image_Vol_Top")->setGeometry(135, 31, 70, 3);
        image("Image_Btn_Lylic")->hide();
    } else if (form == frEQ) {
        // Thumb tops for the ten bands and then the master slider. Each lit strip starts 3 pixels
        // below its thumb and ends at y = 142, so a top of 80 gives a strip at y = 83 that is 59
        // high.
        const int tops[11] = {80, 72, 78, 92, 101, 106, 98, 86, 79, 74, 60};
        for (int i = 0; i < 11; ++i) {
            const QString prefix = i < 10 ? QStringLiteral("Image_EQ%1").arg(i + 1)
                                          : QStringLiteral("Image_EQ_Master");
            auto* thumb = window->findChild<TSkinImage*>(prefix + QLatin1String("_Thumb"));
            auto* top = window->findChild<TSkinImage*>(prefix + QLatin1String("_Slide_Top"));
            // Only y changes; x stays where the window layout put the control.
            thumb->move(thumb->x(), tops[i]);
            top->setGeometry(top->x(), tops[i] + 3, 4, 142 - tops[i] - 3);
        }
    } else if (form == frLyrics) {
        for (const char* hidden :
             {"Image_Button_Add", "Image_Button_Mod", "Image_Button_Rec", "Image_Button_Rep"})
            image(hidden)->hide();
    }
}

void addLabels(TSRFormRecord form, QWidget* window, const TSkinLoader& loader) {
    if (form != frControl)
        return;
    const int dx = window->width() - 341;
    // With fill set, the label is opaque on the fixed dark colour and sits exactly at r. Without
    // it, the label is transparent and shifted by dx like the volume controls.
    auto label = [window, dx](const char* name, QRect r, const QString& text, bool fill) {
        auto* l = new QLabel(text, window);
        l->setObjectName(QLatin1String(name));
        // The time labels keep their distance from the right edge.
        l->setGeometry(fill ? r : r.translated(dx, 0));
        QFont f = smallFont(8);
        l->setFont(f);
        l->setAutoFillBackground(fill);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(0x99, 0x99, 0x99));
        pal.setColor(QPalette::Window, QColor(4, 5, 5));
        l->setPalette(pal);
        l->raise();
    };
    label("lbl_PlayTime", {165, 105, 28, 12}, QStringLiteral("01:24"), false);
    label("lbl_MusicTime", {197, 105, 28, 12}, QStringLiteral("03:57"), false);
    label("lbl_bps", {80, 84, 16, 12}, QStringLiteral("320"), true);
    label("lbl_Khz", {129, 84, 16, 12}, QStringLiteral("44"), true);
    label("lbl_Ext", {163, 84, 20, 12}, QStringLiteral("MP3"), true);
    label("lbl_Mode", {188, 84, 34, 12}, QStringLiteral("STEREO"), true);
    auto* title = new QLabel(QStringLiteral("소라비 - Morning Tide"), window);
    title->setGeometry(94, 55, 128, 16);
    title->setFont(smallFont(12, true));
    title->setStyleSheet(QStringLiteral("color: white"));
    QString error;
    // The control window's skin is loaded again once the labels exist, with the same state
    // renderWindow passes; the error text is discarded.
    loader.LoadSkins(frControl, window, TSkinState{true, 0, 0, false, true}, &error);
}

} // namespace

QImage renderWindow(const TSkinLoader& loader, TSRFormRecord form, QSize size) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    const QSize design = skinDesignSize(form);
    window.resize(size);
    QPalette pal = window.palette();
    // Playlist and lyrics windows get a fixed colour when the loader's skin type is 1 and black
    // otherwise; every other form is black.
    pal.setColor(QPalette::Window, form == frPL || form == frLyrics
                                       ? loader.SkinType() == 1 ? QColor(0, 16, 77) : Qt::black
                                       : Qt::black);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    for (const TSkinControl& c : skinControls(form)) {
        auto* image = new TSkinImage(&window);
        image->setObjectName(c.object);
        // placeSkinControl maps each control from the form's design size to the requested size, so
        // one control list serves every size in the shots table.
        image->setGeometry(placeSkinControl(c, design, size));
        image->setAutoSize(c.flags & scAutoSize);
        image->setStretch(c.flags & scStretch);
        image->setCenter(c.flags & scCenter);
    }
    QString error;
    const TSkinState state{true, 0, 0, false, true};
    loader.LoadSkins(form, &window, state, &error);
    // The lyrics window also gets each control's resting image for this state, drawn after
    // LoadSkins and found by the object name set above.
    if (form == frLyrics)
        for (const TSkinControl& c : skinControls(form))
            loader.DrawSkinData(form, c.restingImage(state),
                                window.findChild<TSkinImage*>(c.object), &error);
    placeDemo(form, &window);
    addLabels(form, &window, loader);
    // MakeRoundForm gives the window the mask that the pixel loop below reads, so it has to run
    // before mask() is queried.
    MakeRoundForm(size.width(), size.height(), &window);
    QImage shot = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Outside the rounded outline the desktop shows through.
    const QRegion mask = window.mask();
    // The mask is tested one pixel at a time; a 341 x 167 shot makes 56,947 tests.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!mask.contains(QPoint(x, y)))
                shot.setPixel(x, y, kPaper.rgb());
    return shot;
}

// Returns an empty image when the package cannot be opened; bitmaps that fail to read are left out
// with no message.
QImage renderContactSheet(const TSkinLoader&, const QString& packagePath) {
    TSkinPackage package;
    QString error;
    if (!package.open(packagePath, &error))
        return {};
    QList<QPair<QString, QImage>> sheets;
    for (const QString& name : package.bitmapNames()) {
        QImage image;
        if (!package.readBitmap(name, &image, &error))
            continue;
        if (image.width() > 1300) {
            // Wrap a long strip into rows.
            const int rowWidth = 64 * 19;
            // This is ceiling division. A 3000-pixel strip with 1216-pixel rows gives (3000 +
            // 1215) / 1216 = 3 rows, each 4 pixels taller than the strip to leave a gap.
            const int rows = (image.width() + rowWidth - 1) / rowWidth;
            QImage wrapped(rowWidth, rows * (image.height() + 4), QImage::Format_RGB32);
            wrapped.fill(kPaper);
            QPainter p(&wrapped);
            for (int r = 0; r < rows; ++r)
                p.drawImage(QPoint(0, r * (image.height() + 4)),
                            image.copy(r * rowWidth, 0, rowWidth, image.height()));
            image = wrapped;
        }
        sheets.append({name, image});
    }
    const int columnWidth = 1300;
    // Cells flow left to right and wrap at 1300 pixels. Each cell adds 16 pixels of width and 30
    // of height for margin and caption.
    int x = 0, y = 0, rowHeight = 0;
    QList<QPoint> places;
    for (const auto& [name, image] : sheets) {
        const int w = image.width() + 16, h = image.height() + 30;
        // The x > 0 test lets a cell wider than the column start a row alone, instead of leaving
        // an empty row before it.
        if (x > 0 && x + w > columnWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        places.append(QPoint(x, y));
        x += w;
        rowHeight = qMax(rowHeight, h);
    }
    QImage sheet(columnWidth, y + rowHeight + 8, QImage::Format_RGB32);
    sheet.fill(kPaper);
    QPainter p(&sheet);
    p.setFont(smallFont(13, true));
    p.setPen(kInk);
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // The caption sits 8 by 6 pixels inside the cell, and the image starts 22 pixels below the
        // caption.
        const QPoint at = places[i] + QPoint(8, 6);
        p.drawText(QRect(at, QSize(600, 18)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1  %2 x %3")
                       .arg(sheets[i].first)
                       .arg(sheets[i].second.width())
                       .arg(sheets[i].second.height()));
        p.drawImage(at + QPoint(0, 22), sheets[i].second);
    }
    return sheet;
}

QImage renderButtonStates(const TSkinLoader& loader) {
    QList<QStringList> rows;
    for (const TSkinImageSpec& spec : skinImageCatalogue()) {
        if (!spec.name.endsWith(QLatin1String("_OVER")) &&
            !spec.name.endsWith(QLatin1String("_DOWN")))
            continue;
        // Both suffixes are 5 characters long, so dropping 5 leaves the base name;
        // SRSKIN_EQ_BUTTON_SAVE_OVER becomes SRSKIN_EQ_BUTTON_SAVE.
        QString base = spec.name.left(spec.name.size() - 5);
        // The mini close button's state images carry an extra L before the suffix. Its base is
        // folded onto the name without the L, and the state names below add it back.
        if (base == QLatin1String("SRSKIN_MINI_BUTTON_CLOSEL"))
            base = QStringLiteral("SRSKIN_MINI_BUTTON_CLOSE");
        // Only a repeat of the previous row is dropped. A button's _OVER and _DOWN entries
        // therefore collapse into one row only when they are adjacent in the catalogue.
        if (!rows.isEmpty() && rows.last().first() == base)
            continue;
        rows.append({base});
    }
    const int scale = 2, cell = 140;
    // The width fits two columns of four 140-pixel cells plus gaps, 1160 in all. The height gives
    // each pair of rows 76 pixels, rounding an odd count up.
    QImage out(4 * cell * 2 + 40, (rows.size() + 1) / 2 * 76 + 10, QImage::Format_RGB32);
    out.fill(kPaper);
    QPainter p(&out);
    p.setFont(smallFont(10));
    p.setPen(kInk);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString base = rows[i].first();
        const TSkinImageSpec* spec = nullptr;
        // The base name must itself be a catalogue entry to supply the form. With several matches
        // the last one wins, and a base with no match leaves its slot blank.
        for (const TSkinImageSpec& s : skinImageCatalogue())
            if (s.name == base)
                spec = &s;
        if (!spec)
            continue;
        // Even rows go in the left column and odd rows in the right one, 580 pixels apart; i / 2
        // picks the line.
        const int x0 = (i % 2) * (4 * cell + 20) + 6, y0 = int(i / 2) * 76 + 6;
        QString shortName = base;
        shortName.remove(QStringLiteral("SRSKIN_"));
        p.drawText(QRect(x0, y0, cell, 70), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   shortName);
        const bool mini = base == QLatin1String("SRSKIN_MINI_BUTTON_CLOSE");
        const QString names[3] = {
            base, mini ? base + QLatin1String("L_OVER") : base + QLatin1String("_OVER"),
            mini ? base + QLatin1String("L_DOWN") : base + QLatin1String("_DOWN")};
        for (int k = 0; k < 3; ++k) {
            QImage image;
            QString error;
            if (loader.cutImage(spec->form, names[k], &image, &error) !=
                    TSkinDescriptor::Lookup::Found ||
                image.isNull())
                continue;
            // Cell 0 holds the name, so state k goes in cell k + 1, drawn at twice its size.
            p.drawImage(
                QRect(x0 + cell * (k + 1), y0, image.width() * scale, image.height() * scale),
                image);
        }
    }
    return out;
}

bool writeSkinPreview(const QString& packagePath, const QString& dir, QString* error) {
    QDir().mkpath(dir);
    const QDir out(dir);
    struct Shot {
        TSRFormRecord form;
        int type;
        const char* language;
        QSize size;
        const char* file;
    };
    const Shot shots[] = {
        {frControl, 0, "ko-KR", {341, 167}, "main.png"},
        {frControl, 1, "ko-KR", {341, 167}, "main-sea.png"},
        {frControl, 0, "ko-KR", {460, 167}, "main-wide.png"},
        {frMini, 0, "ko-KR", {341, 44}, "mini.png"},
        {frMini, 1, "ko-KR", {420, 44}, "mini-sea-wide.png"},
        {frPL, 0, "ko-KR", {341, 260}, "playlist.png"},
        {frPL, 0, "en-us", {341, 260}, "playlist-en.png"},
        {frPL, 1, "ko-KR", {400, 260}, "playlist-sea.png"},
        {frEQ, 0, "ko-KR", {341, 167}, "eq.png"},
        {frEQ, 0, "en-us", {341, 167}, "eq-en.png"},
        {frEQ, 1, "ko-KR", {341, 167}, "eq-sea.png"},
        {frLyrics, 0, "ko-KR", {400, 200}, "lyrics.png"},
    };
    QImage composite(2 * 470 + 30, 6 * 280, QImage::Format_RGB32);
    composite.fill(kPaper);
    QPainter cp(&composite);
    cp.setFont(smallFont(12, true));
    cp.setPen(kInk);
    int index = 0;
    for (const Shot& s : shots) {
        // Each shot gets a new loader, so one shot's type and language never carry over to the
        // next.
        TSkinLoader loader;
        if (!loader.setSkinType(s.type, error) ||
            !loader.setLanguage(QLatin1String(s.language), error) ||
            !loader.setSkinDataFileName(packagePath, error))
            return false;
        const QImage shot = renderWindow(loader, s.form, s.size);
        shot.save(out.filePath(QLatin1String(s.file)));
        // Shots fill two columns and then move down a band; shot 5, for example, lands at (495,
        // 570).
        const QPoint at((index % 2) * 485 + 10, (index / 2) * 280 + 10);
        cp.drawText(QRect(at, QSize(460, 18)), Qt::AlignLeft, QLatin1String(s.file));
        cp.drawImage(at + QPoint(0, 22), shot);
        ++index;
    }
    cp.end();
    composite.save(out.filePath(QStringLiteral("windows.png")));
    TSkinLoader loader;
    if (!loader.setSkinDataFileName(packagePath, error))
        return false;
    renderContactSheet(loader, packagePath).save(out.filePath(QStringLiteral("contact.png")));
    renderButtonStates(loader).save(out.filePath(QStringLiteral("buttons.png")));
    // The alternate-scheme button sheet is optional. If the package cannot be set for type 1, the
    // file is skipped and the call still returns true.
    TSkinLoader sea;
    sea.setSkinType(1, error);
    if (sea.setSkinDataFileName(packagePath, error))
        renderButtonStates(sea).save(out.filePath(QStringLiteral("buttons-sea.png")));
    return true;
}
