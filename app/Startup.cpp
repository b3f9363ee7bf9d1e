#include "app/Startup.h"

#include "app/SRDM.h"
#include "app/SignalQuit.h"
#include "app/SingleInstance.h"
#include "app/StartModes.h"
#include "audio/ConvertCommand.h"
#include "options/Env_Init_Form.h"
#include "services/TextMark.h"
#include "windows/AppIcon.h"
#include "windows/SRMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A second start hands its first argument to the running player and asks it to come to the
// front. With no running main window to take it, it ends silently.
int SecondStart(int argc, char** argv, const QString& instance, const QString& argument) {
    QCoreApplication app(argc, argv);
    if (HandOff::send(instance, HandOff::CopyData, argument))
        HandOff::send(instance, HandOff::Restore, QString());
    return 0;
}

void RunFirstRunDialog(TSRDM& dm) {
    TEnv_Init_Form form([&dm](bool reset) { dm.WriteFirstRunSettings(reset); },
                        [&dm](const QString& text) { return dm._T(text); });
    form.RunInit(false);
}

} // namespace

int RunSorabi(int argc, char** argv) {
    const QStringList arguments = argumentsOf(argc, argv);
    // Commands for scripts run without a window and without the single-instance test.
    if (arguments.size() == 3 && arguments[0] == QLatin1String("--convert")) {
        QCoreApplication app(argc, argv);
        return sorabi::audio::RunConvertCommand(arguments[1], arguments[2]);
    }
    // The lock is named after the executable, as the instance name always was.
    const QString instance = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName();
    // A command for the running player, as the shell integration sends it.
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--shell-command")) {
        QCoreApplication app(argc, argv);
        if (HandOff::send(instance, HandOff::ShellCommand, arguments[1]))
            return 0;
        fprintf(stderr, "sorabi: no running player took the command\n");
        return 1;
    }
    // Files from a file manager: left in the store, then taken by the running player or by
    // this one as it starts.
    QStringList startArguments = arguments;
    if (arguments.size() >= 2 && (arguments[0] == QLatin1String("--enqueue") ||
                                  arguments[0] == QLatin1String("--enqueue-play"))) {
        {
            QCoreApplication app(argc, argv);
            TSettingsStore store(TSettingsStore::defaultPath());
            StartModes::WriteEnqueueList(store, arguments.mid(1), QDir::currentPath());
        }
        startArguments = {arguments[0] == QLatin1String("--enqueue")
                              ? StartModes::kAddMusicList
                              : StartModes::kAddMusicListPlay};
    }
    TInstanceLock lock(instance);
    if (!lock.tryLock())
        return SecondStart(argc, argv, instance, startArguments.value(0));

    QApplication app(argc, argv);
    QApplication::setWindowIcon(SorabiIcon());
    TSignalQuit quitOnSignal;
    // A session that ends asks us to quit; the normal shutdown then saves everything.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    TSRDM::Options options;
    options.arguments = startArguments;
    options.runFirstRunDialog = RunFirstRunDialog;
    TSRDM dm(options);
    dm.DataModuleCreate();
    if (!dm.MyMPlayer1.BassReady())
        QMessageBox::critical(
            nullptr, QStringLiteral("Sorabi"),
            dm._T(N_("사용 가능한 오디오 장치가 없거나 오디오 장치가 응답하지 않습니다..")) +
                QLatin1Char('\n') +
                dm._T(N_("윈도우에서 제공하는 장치관리자를 이용하여 오디오 장치를 점검하시기 "
                         "바랍니다.")));

    // The window translates itself and registers with the data module as it is made.
    TSRMainForm mainForm(dm);
    // Taskbar progress and the media-player interface, when the session has a bus.
    dm.CreateTaskBar();
    dm.CreateMpris();
    QObject::connect(&mainForm, &TSRMainForm::firstShown, &dm, &TSRDM::FormInit);

    THandOffServer handOff(instance);
    QObject::connect(&handOff, &THandOffServer::copyDataReceived, &dm, &TSRDM::HandleCopyData);
    QObject::connect(&handOff, &THandOffServer::shellCommandReceived, &dm,
                     &TSRDM::HandleShellCommand);
    QObject::connect(&handOff, &THandOffServer::restoreRequested, &dm, &TSRDM::RestoreMainForm);
    handOff.listen();

    mainForm.show();
    const int status = app.exec();
    dm.DataModuleDestroy();
    return status;
}
