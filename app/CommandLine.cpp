/*
 * Parses the program's arguments into one TCommandLine action and builds the usage and version
 * texts. Help and version are looked for first, anywhere before "--". After that, a leading
 * --convert, --shell-command, --enqueue or --enqueue-play picks the action and checks how many
 * arguments follow it. Anything else is a Run whose values are every argument, with dash options
 * refused until "--". File addresses become local paths for Enqueue, EnqueuePlay and Run, but not
 * for Convert or ShellCommand.
 */
#include "app/CommandLine.h"

#include <QUrl>

namespace {

bool isOption(const QString& argument) {
    // "-" alone and Windows-style switches ("/AddMusicList") are arguments, not options.
    return argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
}

// Launchers pass files as "file://" addresses (%U); the player takes local paths.
QStringList localPaths(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments) {
        // Only a valid file-scheme address with no host or "localhost" becomes a path; a plain
        // path or another scheme passes through as typed.
        QUrl url(argument, QUrl::StrictMode);
        const bool local = url.isValid() && url.isLocalFile() &&
                           (url.host().isEmpty() || url.host() == QLatin1String("localhost"));
        url.setHost(QString());
        paths << (local ? url.toLocalFile() : argument);
    }
    return paths;
}

TCommandLine malformed(const QString& error) {
    TCommandLine line;
    line.action = TCommandLine::Malformed;
    line.error = error;
    return line;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
    // Help and version win wherever they stand before "--".
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return {TCommandLine::Help, {}, {}};
        if (argument == QLatin1String("--version"))
            return {TCommandLine::Version, {}, {}};
    }
    // No arguments gives a default Run with no values.
    if (arguments.isEmpty())
        return {};
    const QString first = arguments.first();
    const QStringList rest = arguments.mid(1);
    // These options count only as the first argument; anywhere else they reach the loop below and
    // are refused as unknown options.
    if (first == QLatin1String("--convert")) {
        if (rest.size() != 2)
            return malformed(QStringLiteral("--convert takes a source file and a target file"));
        return {TCommandLine::Convert, rest, {}};
    }
    if (first == QLatin1String("--shell-command")) {
        if (rest.size() != 1)
            return malformed(QStringLiteral("--shell-command takes one text"));
        return {TCommandLine::ShellCommand, rest, {}};
    }
    if (first == QLatin1String("--enqueue") || first == QLatin1String("--enqueue-play")) {
        if (rest.isEmpty())
            return malformed(first + QStringLiteral(" takes at least one file"));
        // Everything after it is a file, whatever its name looks like.
        return {first == QLatin1String("--enqueue") ? TCommandLine::Enqueue
                                                    : TCommandLine::EnqueuePlay,
                localPaths(rest),
                {}};
    }
    TCommandLine line;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // Only the first "--" ends options; a later "--" is kept as a value.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Once options have ended, names such as "-x.mp3" are kept as files.
        if (!optionsEnded && isOption(argument))
            return malformed(QStringLiteral("unknown option ") + argument);
        line.values << argument;
    }
    line.values = localPaths(line.values);
    return line;
}

QString CommandLineUsage() {
    return QStringLiteral(
        "Usage: sorabi [FILE | FOLDER | ADDRESS] [LANGUAGE]\n"
        "       sorabi --enqueue FILE...\n"
        "       sorabi --enqueue-play FILE...\n"
        "       sorabi --convert IN OUT.wav\n"
        "       sorabi --shell-command TEXT\n"
        "       sorabi --help | --version\n"
        "\n"
        "Sorabi plays music files, folders, internet radio addresses (http, https, mms) and\n"
        "audio CDs (cdda://sr0/).\n"
        "Only one player runs per user: a second start hands its file, folder or address to\n"
        "the running player.\n"
        "\n"
        "  FILE | FOLDER | ADDRESS  play a folder; add a file, playlist or address\n"
        "  LANGUAGE                 interface language for this start, e.g. en-US or ko_KR\n"
        "  --enqueue FILE...        add to the playlist (starts Sorabi if needed)\n"
        "  --enqueue-play FILE...   replace the playlist with these and play\n"
        "  --convert IN OUT.wav     decode a music file to a WAV file, no window\n"
        "  --shell-command TEXT     send a shell command (/CL, PATH /#0..2) to the player\n"
        "  --                       what follows is a file even when it starts with '-'\n"
        "  -h, --help               show this text\n"
        "  --version                show the version\n");
}

QString VersionText() {
    QStringList parts = QStringLiteral(SORABI_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    QStringList numbers;
    for (int i = 0; i < 4; ++i)
        numbers << QString::number(parts.at(i).toInt());
    return numbers.join(QLatin1Char('.'));
}

QString ProgramVersion() {
    return QStringLiteral("sorabi " SORABI_VERSION "\n");
}
