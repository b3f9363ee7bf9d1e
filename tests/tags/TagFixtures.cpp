/*
 * Builds test media by running external command-line tools and reporting their exit status. The
 * two ffmpeg helpers join dir and name with a slash and return that path only when ffmpeg exits
 * with 0. MakeTaggedMp3 encodes a generated one-second 440 Hz sine tone as MP3 and can attach
 * picture files as extra streams. MakePicture writes a single solid-colour frame. Mid3v2 edits the
 * tags of a file that already exists.
 */
#include "tests/tags/TagFixtures.h"

#include "tests/support/TestEnv.h"

namespace sorabi::test {

QString MakeTaggedMp3(const QString& dir, const QString& name, const QStringList& extra,
                      const QStringList& inputs) {
    const QString path = dir + QLatin1Char('/') + name;
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"),        QStringLiteral("-y"),
                     QStringLiteral("-f"),           QStringLiteral("lavfi"),
                     QStringLiteral("-i"),           QStringLiteral("sine=f=440:d=1")};
    // Input 0 is the lavfi sine source, and each picture becomes input i+1. The audio is therefore
    // mapped from 0:a, and each picture's video stream from i+1:v.
    for (const QString& input : inputs)
        args << QStringLiteral("-i") << input;
    args << QStringLiteral("-map") << QStringLiteral("0:a");
    for (int i = 0; i < inputs.size(); ++i)
        args << QStringLiteral("-map") << QStringLiteral("%1:v").arg(i + 1);
    args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame");
    // The pictures are stream-copied rather than re-encoded, and this option is only added when
    // there are pictures to copy.
    if (!inputs.isEmpty())
        args << QStringLiteral("-c:v") << QStringLiteral("copy");
    // The caller's extra options, such as metadata or -id3v2_version, go after the codec options,
    // and the output path goes last.
    args << extra << path;
    return runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

QString MakePicture(const QString& dir, const QString& name, const QString& colour, int w, int h) {
    const QString path = dir + QLatin1Char('/') + name;
    // For red, 40 and 30 the source reads color=c=red:s=40x30. -frames:v 1 writes a single image,
    // and ffmpeg picks the image format from the extension of name.
    const QStringList args{QStringLiteral("-hide_banner"),
                           QStringLiteral("-loglevel"),
                           QStringLiteral("error"),
                           QStringLiteral("-y"),
                           QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("color=c=%1:s=%2x%3").arg(colour).arg(w).arg(h),
                           QStringLiteral("-frames:v"),
                           QStringLiteral("1"),
                           path};
    return runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

bool Mid3v2(const QString& file, const QStringList& args) {
    // The file path is appended after the caller's options. The list is copied first, so the
    // caller's args stay unchanged.
    return runProgram(QStringLiteral("mid3v2"), QStringList(args) << file) == 0;
}

} // namespace sorabi::test
