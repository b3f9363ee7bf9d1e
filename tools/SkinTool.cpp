// sorabi-skin: paints the default skin, packs and unpacks skin packages, checks them and
// renders previews. Runs headless (offscreen platform), so the build can run it.
#include "tools/SkinCheck.h"
#include "tools/SkinContent.h"
#include "tools/SkinPreview.h"

#include <QApplication>
#include <QTextStream>

namespace {

int usage() {
    // Printed for an unknown command or a wrong argument count. Exit code 2 keeps usage errors
    // apart from failures, which return 1.
    QTextStream(stderr)
        << "usage:\n"
           "  sorabi-skin paint OUT.dll [FOLDER]   paint the default skin\n"
           "  sorabi-skin pack FOLDER OUT.dll      pack a skin folder into a module\n"
           "  sorabi-skin unpack PACKAGE FOLDER    write a package's resources as files\n"
           "  sorabi-skin check PACKAGE            check a package against the catalogue\n"
           "  sorabi-skin preview PACKAGE DIR      contact sheet and window pictures\n";
    return 2;
}

int fail(const QString& error) {
    QTextStream(stderr) << "sorabi-skin: " << error << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen only when none is set, so an explicit QT_QPA_PLATFORM still
    // takes effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preview command builds and grabs widgets, which need a QApplication to exist first.
    QApplication app(argc, argv);
    // mid(1) drops the program name, so args[0] is the command.
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.first();
    QString error;
    // Each command is matched together with its argument count; any mismatch falls through to
    // usage at the end.
    if (command == QLatin1String("paint") && (args.size() == 2 || args.size() == 3)) {
        TSkinContent content;
        if (!paintDefaultSkin(&content, &error) || !writeSkinModule(content, args[1], &error))
            return fail(error);
        // The module is written before the optional folder, so a folder error still leaves the
        // module on disk.
        if (args.size() == 3 && !writeSkinFolder(content, args[2], &error))
            return fail(error);
        return 0;
    }
    if (command == QLatin1String("pack") && args.size() == 3) {
        TSkinContent content;
        if (!readSkinContent(args[1], &content, &error) ||
            !writeSkinModule(content, args[2], &error))
            return fail(error);
        return 0;
    }
    if (command == QLatin1String("unpack") && args.size() == 3) {
        TSkinContent content;
        if (!readSkinContent(args[1], &content, &error) ||
            !writeSkinFolder(content, args[2], &error))
            return fail(error);
        return 0;
    }
    if (command == QLatin1String("check") && args.size() == 2) {
        const QStringList problems = checkSkinPackage(args[1]);
        QTextStream out(stdout);
        for (const QString& problem : problems)
            out << problem << '\n';
        if (problems.isEmpty())
            out << args[1] << ": good\n";
        // Any reported problem makes the exit code 1.
        return problems.isEmpty() ? 0 : 1;
    }
    if (command == QLatin1String("preview") && args.size() == 3) {
        if (!writeSkinPreview(args[1], args[2], &error))
            return fail(error);
        return 0;
    }
    return usage();
}
