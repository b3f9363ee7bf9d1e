#include "app/Startup.h"

#include "app/AfterFirstFrame.h"
#include "app/CommandLine.h"
#include "app/FontConfigWarmUp.h"
#include "app/SRDM.h"
#include "app/SignalQuit.h"
#include "app/SingleInstance.h"
#include "app/StartModes.h"
#include "app/StartQueue.h"
#include "app/StartupWindows.h"
#include "app/UserMessages.h"
#include "audio/ConvertCommand.h"
#include "audio/engine/EarlyOutput.h"
#include "options/Env_Init_Form.h"
#include "services/TextMark.h"
#include "services/UsagePing.h"
#include "windows/AppIcon.h"
#include "windows/DisplayRefresh.h"
#include "windows/SRMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// How long a second start waits for a player that holds the lock but does not listen yet,
// and for the answer once it has handed over (the player answers when it is ready).
constexpr int kListenerWaitMs = 30000;
constexpr int kAnswerWaitMs = 60000;
constexpr int kOlderStartsWaitMs = 15000;

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A second start hands its first argument to the running player and asks it to come to the
// front. Its exit status says whether the player took it; nullopt when the player ended
// meanwhile and this process now holds the lock.
std::optional<int> SecondStart(int argc, char** argv, TInstanceLock& lock, TStartTicket& ticket,
                               const QString& instance, const QString& argument) {
    QCoreApplication app(argc, argv);
    // Older starts first; past the wait, the player still sorts what reaches it before it is
    // ready.
    ticket.WaitForOlderStarts(kOlderStartsWaitMs);
    switch (HandOff::handOver(lock, instance, HandOff::CopyData, argument, kListenerWaitMs,
                              kAnswerWaitMs)) {
    case HandOff::Delivery::Done:
        ticket.Release();
        HandOff::send(instance, HandOff::Restore, QString());
        return 0;
    case HandOff::Delivery::BecameFirst:
        ticket.Release();
        return std::nullopt;
    case HandOff::Delivery::NoAnswer:
        fprintf(stderr,
                "sorabi: the running player did not answer; \"%s\" may not have "
                "reached it\n",
                qPrintable(argument));
        return 1;
    case HandOff::Delivery::NoListener:
        break;
    }
    fprintf(stderr,
            "sorabi: another Sorabi holds the lock but takes nothing; \"%s\" was not "
            "handed over\n",
            qPrintable(argument));
    return 1;
}

void RunFirstRunDialog(TSRDM& dm) {
    TEnv_Init_Form form([&dm](const bool reset) { dm.WriteFirstRunSettings(reset); },
                        [&dm](const QString& text) { return dm._T(text); });
    form.RunInit(false);
}

// Qt ends the process with a page about platform plug-ins when it cannot reach a display;
// while the application object is made, that becomes one line and exit status 1.
QtMessageHandler previousHandler = nullptr;

void noDisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        fprintf(stderr, "sorabi: no display to open windows on (DISPLAY is not set)\n");
    else
        fprintf(stderr, "sorabi: cannot open the display \"%s\"\n", display.constData());
    std::_Exit(1);
}

void displayMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        noDisplay();
    if (context.category && qstrncmp(context.category, "qt.qpa", 6) == 0)
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

bool needsDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
}

void checkDisplay() {
    if (needsDisplay() && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        noDisplay();
}

} // namespace

int RunSorabi(int argc, char** argv) {
    const TCommandLine line = ParseCommandLine(argumentsOf(argc, argv));
    switch (line.action) {
    case TCommandLine::Help:
        fputs(qPrintable(CommandLineUsage()), stdout);
        return 0;
    case TCommandLine::Version:
        fputs(qPrintable(ProgramVersion()), stdout);
        return 0;
    case TCommandLine::Malformed:
        fprintf(stderr, "sorabi: %s\n%s", qPrintable(line.error), qPrintable(CommandLineUsage()));
        return 2;
    case TCommandLine::Convert: {
        // A command for scripts: no window, no single-instance test.
        QCoreApplication app(argc, argv);
        return sorabi::audio::RunConvertCommand(line.values[0], line.values[1]);
    }
    default:
        break;
    }
    // The lock is named after the executable, as the instance name always was.
    const QString instance = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName();
    // A command for the running player, as the shell integration sends it.
    if (line.action == TCommandLine::ShellCommand) {
        QCoreApplication app(argc, argv);
        if (HandOff::send(instance, HandOff::ShellCommand, line.values[0]))
            return 0;
        fprintf(stderr, "sorabi: no running player took the command\n");
        return 1;
    }
    // Files from a file manager: left in the store, then taken by the running player or by
    // this one as it starts.
    QStringList startArguments = line.values;
    if (line.action == TCommandLine::Enqueue || line.action == TCommandLine::EnqueuePlay) {
        {
            QCoreApplication app(argc, argv);
            TSettingsStore store(TSettingsStore::defaultPath());
            StartModes::WriteEnqueueList(store, line.values, QDir::currentPath());
        }
        startArguments = {line.action == TCommandLine::Enqueue ? StartModes::kAddMusicList
                                                               : StartModes::kAddMusicListPlay};
    }
    const QString runtime = HandOff::runtimeFolder();
    TStartTicket ticket(runtime.isEmpty()
                            ? QString()
                            : runtime + QLatin1Char('/') + instance + QStringLiteral(".starts"));
    TInstanceLock lock(instance);
    if (lock.tryLock()) {
        ticket.Release();
    } else if (const std::optional<int> status =
                   SecondStart(argc, argv, lock, ticket, instance, startArguments.value(0))) {
        return *status;
    }

    TFontConfigWarmUp fontConfig;

    // The windows move themselves and snap to each other, which needs global coordinates:
    // on a Wayland session the player runs through XWayland unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    checkDisplay();
    previousHandler = qInstallMessageHandler(displayMessages);
    // The display ticks repaint the same small boxes 25 times a second. Through X shared
    // memory each paint first waits for the server to have read the last one; sending the
    // few changed pixels over the connection costs both sides less. Read as the connection
    // opens, and kept from the programs the player starts.
    const bool noSharedMemorySetByUser = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (!noSharedMemorySetByUser)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    if (!noSharedMemorySetByUser)
        qunsetenv("QT_XCB_NO_MITSHM");
    qInstallMessageHandler(previousHandler);
    // The sound server is reached while the windows are made; the engine takes the output.
    // Not before the application object: making it mostly waits on the X server, and the
    // sound client's libraries, loaded meanwhile, held it up by 3 ms on two cores.
    sorabi::audio::StartEarlyOutput(sorabi::audio::OutputConfig::FromEnvironment());
    // Listening at once: a start racing this one waits here instead of finding nobody.
    THandOffServer handOff(instance);
    handOff.listen();
    TSignalQuit quitOnSignal;
    // A session that ends asks us to quit; the normal shutdown then saves everything.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    TUserMessages messages;
    TSRDM::Options options;
    options.arguments = startArguments;
    options.runFirstRunDialog = RunFirstRunDialog;
    TSRDM dm(options);
    dm.Translator().setCharsetProblemHandler(
        [&messages](const QString& title, const QString& text) {
            messages.Show(TUserMessages::Warning, title, text);
        });
    dm.DataModuleCreate();
    if (!dm.Store().keepsChanges())
        messages.Show(TUserMessages::Warning, dm.Title(),
                      dm._T(N_("설정 폴더에 쓸 수 없어 이번에 바꾼 설정은 저장되지 않습니다.")) +
                          QLatin1Char('\n') + dm.Store().path());
    if (const QString refused = dm.SkinLoader().Refusal(); !refused.isEmpty())
        messages.Show(TUserMessages::Warning, dm.Title(),
                      dm._T(N_("스킨 파일을 사용할 수 없어 기본 스킨을 사용합니다.")) +
                          QLatin1Char('\n') + refused);

    fontConfig.Wait();
    // The window translates itself and registers with the data module as it is made.
    TSRMainForm mainForm(dm);
    TDisplayRefresh display(dm);
    // The rest waits for the first frame; the mini mode shows the mini window first.
    TStartupWindows windows(dm, mainForm);
    if (dm.Env().ControlShowMode() == cmMini)
        windows.MakeMiniForm();
    QObject::connect(&dm, &TSRDM::powerOffFailed, &dm, [&messages, &dm](const QString& text) {
        messages.Show(TUserMessages::Warning, dm.Title(), text);
    });
    QObject::connect(&dm.Playback(), &TPlaybackController::streamOpenFailed, &dm,
                     [&dm, &messages](const QString& address) {
                         messages.Show(TUserMessages::Warning, dm.Title(),
                                       dm._T(N_("음악방송 주소에 연결할 수 없습니다.")) +
                                           QLatin1Char('\n') + address);
                     });
    // The usage ping once the window shows, never holding up the start (none without a server).
    QObject::connect(&dm.Layout(), &TWindowLayout::controlWindowShown, &dm,
                     [&dm] { UsagePing::Ping(dm.Env().ServerURL(), 3, &dm); });
    QObject::connect(&handOff, &THandOffServer::copyDataReceived, &dm, &TSRDM::HandleCopyData);
    QObject::connect(&handOff, &THandOffServer::shellCommandReceived, &dm,
                     &TSRDM::HandleShellCommand);
    QObject::connect(&handOff, &THandOffServer::restoreRequested, &dm, &TSRDM::RestoreMainForm);
    // Once the control window has painted: the other windows, then the player's own argument
    // and the windows open at the last exit, then what waited for the player. Taskbar
    // progress, the media-player interface and the disc watch, when there are buses, come last.
    TWindowLayout& layout = dm.Layout();
    bool started = false;
    QObject::connect(&layout, &TWindowLayout::controlWindowShown, &dm, [&] {
        RunAfterFirstFrame(layout.ControlWindow(), &dm, [&] {
            // The taskbar takes the icon when it comes; painting every size and sending it
            // with the window held up its first frame by about a millisecond. Window icons
            // show small, and the 256-pixel one would cost more than all the others
            // together; the installed icons have it.
            QApplication::setWindowIcon(SorabiIcon(128));
            windows.MakeRest();
            dm.FormInit();
            started = true;
            handOff.release();
            QMetaObject::invokeMethod(
                &dm,
                [&dm] {
                    dm.CreateTaskBar();
                    dm.CreateMpris();
                    dm.CreateCdWatch();
                },
                Qt::QueuedConnection);
        });
    });

    // The one box the start-up waits for, as the player always did, before any window shows.
    // The output has been opening on its own thread while the windows were made.
    if (!dm.BassReady()) {
        QMessageBox box(
            QMessageBox::Critical, QStringLiteral("Sorabi"),
            dm._T(N_("사용 가능한 오디오 장치가 없거나 오디오 장치가 응답하지 않습니다..")) +
                QLatin1Char('\n') +
                dm._T(N_("윈도우에서 제공하는 장치관리자를 이용하여 오디오 장치를 점검하시기 "
                         "바랍니다.")),
            QMessageBox::Ok);
        // The box's loop runs before the main one, which would not see a quit asked now.
        QObject::connect(&quitOnSignal, &TSignalQuit::received, &box, &QDialog::reject);
        box.exec();
        if (quitOnSignal.Received()) {
            dm.SkipShutdownWrites();
            return 0;
        }
    }

    // The control window of the stored mode, and only that one.
    layout.ShowAtStart();
    const int status = app.exec();
    // A quit in the start's first frame (a signal, the session ending) comes before the saved
    // list and windows were back; writing now would put an empty list over the user's.
    if (started)
        dm.DataModuleDestroy();
    else
        dm.SkipShutdownWrites();
    return status;
}
