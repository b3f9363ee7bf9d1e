// What each command line asks for; the program's answers to them run in StartupProcessTest.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, EachLineAndWhatItAsksFor) {
    using A = TCommandLine;
    const struct {
        QStringList arguments;
        A::Action action;
        QStringList values;
    } cases[] = {
        {{}, A::Run, {}},
        {{"/home/u/a.mp3", "en_US"}, A::Run, {"/home/u/a.mp3", "en_US"}},
        {{"/AddMusicList"}, A::Run, {"/AddMusicList"}},
        {{"/addmuscListPlay"}, A::Run, {"/addmuscListPlay"}},
        {{"http://radio.example/live"}, A::Run, {"http://radio.example/live"}},
        {{"relative/dir"}, A::Run, {"relative/dir"}},
        {{"-"}, A::Run, {"-"}},
        {{"--", "-odd name.mp3"}, A::Run, {"-odd name.mp3"}},
        {{"--help"}, A::Help, {}},
        {{"-h"}, A::Help, {}},
        {{"a.mp3", "--help"}, A::Help, {}},
        {{"--version"}, A::Version, {}},
        {{"--", "--help"}, A::Run, {"--help"}},
        {{"--convert", "in.mp3", "out.wav"}, A::Convert, {"in.mp3", "out.wav"}},
        {{"--convert"}, A::Malformed, {}},
        {{"--convert", "in.mp3"}, A::Malformed, {}},
        {{"--convert", "a", "b", "c"}, A::Malformed, {}},
        {{"--shell-command", "/CL"}, A::ShellCommand, {"/CL"}},
        {{"--shell-command"}, A::Malformed, {}},
        {{"--enqueue", "a.mp3", "-b.mp3"}, A::Enqueue, {"a.mp3", "-b.mp3"}},
        {{"--enqueue"}, A::Malformed, {}},
        {{"--enqueue-play", "a.mp3"}, A::EnqueuePlay, {"a.mp3"}},
        {{"--enqueue-play"}, A::Malformed, {}},
        // Launchers pass "file://" addresses for %U: they arrive as local paths.
        {{"file:///home/u/%EC%9D%8C%EC%95%85%20%ED%8F%B4%EB%8D%94/a%25b.mp3"},
         A::Run,
         {"/home/u/음악 폴더/a%b.mp3"}},
        {{"file://localhost/tmp/a.mp3"}, A::Run, {"/tmp/a.mp3"}},
        {{"file://server/share/a.mp3"}, A::Run, {"file://server/share/a.mp3"}},
        {{"--enqueue", "file:///tmp/x%20y.ogg", "/tmp/z.mp3"},
         A::Enqueue,
         {"/tmp/x y.ogg", "/tmp/z.mp3"}},
        {{"--frobnicate"}, A::Malformed, {}},
        {{"-x"}, A::Malformed, {}},
        {{"a.mp3", "--verbose"}, A::Malformed, {}},
    };
    for (const auto& c : cases) {
        // Labels each failure with the arguments of its case joined by spaces.
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const TCommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        if (c.action == A::Malformed)
            EXPECT_FALSE(line.error.isEmpty());
        else
            EXPECT_EQ(line.values, c.values);
    }
    // The usage text must begin with the program's name.
    EXPECT_TRUE(CommandLineUsage().startsWith(QStringLiteral("Usage: sorabi")));
}
